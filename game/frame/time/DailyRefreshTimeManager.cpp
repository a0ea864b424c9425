/*
 * Keeps a list of observers, each pairing one time of day with actions and the stamp of their last
 * run. Registration stores the entry; from then on the per-frame Tick compares each stamp with the
 * latest refresh moment the clock has passed, calls the action when the stamp is older, then
 * stamps it with server time. Registration needs a server time that is already set, and a logout
 * empties the actions, so they must be registered again after the next login.
 */
#include "game/frame/time/DailyRefreshTimeManager.h"

#include "game/frame/log/LogManager.h"

void DailyRefreshTimeManager::AddObserver(std::string_view timeString, Action refreshAction,
                                          std::int64_t lastRefreshTimeFunc) {
    // The key is the decimal text of a fresh GUID. It is drawn before the clock check, so a
    // refused registration uses one up too.
    std::string name = std::to_string(_guidGenerator.GenerateGUID(ObjectType::Observer, 0));
    if (_clock.ServerTime() == SystemTimeManager::InvalidTime) {
        LogManager::LogError("服务器时间未初始化，说明还未登陆，那你不能在这个时刻注册，改到OnHumanLogin去注册");
        return;
    }
    // With now as the stamp, the moment already passed counts as seen. Registered at 10:00 for
    // 05:00, the action skips today's 05:00 and first runs at 05:00 tomorrow.
    if (lastRefreshTimeFunc == SystemTimeManager::InvalidTime) lastRefreshTimeFunc = _clock.ServerTime();
    // Parsing comes before any change to the list, so a text that throws leaves the observers as
    // they were.
    std::vector<WeekTimeSpanOfDay> times{WeekTimeSpanOfDay{false, 0, TimeSpan::Parse(timeString)}};
    RefreshData::RefreshAction action{lastRefreshTimeFunc, std::move(refreshAction)};
    for (auto& [observer, data] : _observers) {
        if (observer == name) {
            data.TimeSpans = std::move(times);
            data.ActionPairs.push_back(std::move(action));
            return;
        }
    }
    RefreshData data;
    data.TimeSpans = std::move(times);
    data.ActionPairs.push_back(std::move(action));
    _observers.emplace_back(std::move(name), std::move(data));
}

void DailyRefreshTimeManager::AddZeroObserver(Action refreshAction, std::int64_t lastRefreshTimeFunc) {
    AddObserver(_zeroTime, std::move(refreshAction), lastRefreshTimeFunc);
}

std::int64_t DailyRefreshTimeManager::RefreshMoment(const WeekTimeSpanOfDay& time) const {
    // The latest occurrence at or before server time, so the result is never in the future.
    return time.IsWeek ? _clock.GetLastResetTime(time.WeekDay, time.TimeSpan) : _clock.GetLastResetTime(time.TimeSpan);
}

void DailyRefreshTimeManager::Tick() {
    // Walked by index, each entry looked up again after an action: an action that adds an
    // observer or logs out must not leave the walk on moved entries.
    for (std::size_t o = 0; o < _observers.size(); ++o) {
        for (std::size_t t = 0; _observers[o].second.Valid() && t < _observers[o].second.TimeSpans.size(); ++t) {
            for (std::size_t a = 0; a < _observers[o].second.ActionPairs.size(); ++a) {
                RefreshData& data = _observers[o].second;
                if (data.ActionPairs[a].LastRefreshTime >= RefreshMoment(data.TimeSpans[t])) continue;
                // A copy, because a logout inside the action clears ActionPairs and would destroy
                // the function object while it runs.
                Action action = data.ActionPairs[a].Action;
                if (action) action();
                // After such a logout the slot no longer exists, and there is nothing left to
                // stamp.
                if (a < _observers[o].second.ActionPairs.size())
                    _observers[o].second.ActionPairs[a].LastRefreshTime = _clock.ServerTime();
            }
        }
    }
}

void DailyRefreshTimeManager::OnHumanLogout() {
    for (auto& [name, data] : _observers) data.OnHumanLogout();
}

const DailyRefreshTimeManager::RefreshData* DailyRefreshTimeManager::Find(const std::string& observerName) const {
    for (const auto& [name, data] : _observers)
        if (name == observerName) return &data;
    return nullptr;
}

std::int64_t DailyRefreshTimeManager::GetNextRefreshIntervalTime(const std::string& observerName) const {
    const RefreshData* data = Find(observerName);
    // Times outlive a logout, so an observer without actions still gets an answer here.
    if (!data || !data->Valid()) return SystemTimeManager::InvalidTime;
    return _clock.GetCurrentTimeToTargerTime(data->TimeSpans.front().TimeSpan);
}

std::int64_t CentreServerDailyRefreshTimeManager::GetNextRefreshTime(const std::string& observerName) const {
    const RefreshData* data = Find(observerName);
    if (!data || !data->Valid()) return SystemTimeManager::InvalidTime;
    std::int64_t now = _clock.ServerTime();
    for (const auto& time : data->TimeSpans) {
        std::int64_t moment = _clock.GetLastResetTime(time.TimeSpan);
        // Both comparisons are strict: a stamp equal to the moment has seen it, and a moment equal
        // to now does not count yet.
        for (const auto& action : data->ActionPairs)
            if (action.LastRefreshTime < moment && moment < now) return moment;
    }
    return SystemTimeManager::InvalidTime;
}
