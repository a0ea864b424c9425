#pragma once
// Calls registered actions once each time a time of day (or of a weekday) comes round on a
// game clock. Each action remembers when it last ran; at the first tick after a refresh moment
// it has not seen, it runs once, however many moments it missed.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/core/GuidGenerator.h"
#include "game/frame/time/SystemTimeManager.h"
#include "game/frame/time/TimeSpan.h"

class DailyRefreshTimeManager {
public:
    using Action = std::function<void()>;

    // One refresh time: daily, or weekly on WeekDay (1 Monday to 7 Sunday).
    struct WeekTimeSpanOfDay {
        bool IsWeek = false;
        int WeekDay = 0;
        ::TimeSpan TimeSpan;
    };

    struct RefreshData {
        struct RefreshAction {
            std::int64_t LastRefreshTime = 0;
            std::function<void()> Action;
        };
        std::vector<RefreshAction> ActionPairs;
        bool IsDaily = false;
        std::vector<WeekTimeSpanOfDay> TimeSpans;
        bool Valid() const { return !TimeSpans.empty(); }
        void OnHumanLogout() { ActionPairs.clear(); }
    };

    // The clock and the generator must outlive the manager.
    DailyRefreshTimeManager(SystemTimeManager& clock, GuidGenerator& guidGenerator)
        : DailyRefreshTimeManager(clock, guidGenerator, SystemTimeManager::ZeroTime) {}
    virtual ~DailyRefreshTimeManager() = default;

    // A last refresh time of InvalidTime means now: the action first runs at the next refresh
    // moment. A time text that does not parse throws std::invalid_argument.
    void AddObserver(std::string_view timeString, Action refreshAction,
                     std::int64_t lastRefreshTimeFunc = SystemTimeManager::InvalidTime);
    void AddZeroObserver(Action refreshAction, std::int64_t lastRefreshTimeFunc = SystemTimeManager::InvalidTime);
    // An action's exception is not caught: the tick ends there and the action runs again next tick.
    void Tick();
    // Drops every action; the observers and their times stay.
    void OnHumanLogout();
    void OnLoadTable() {}
    // Seconds to the next occurrence of the observer's first time of day; InvalidTime for none.
    std::int64_t GetNextRefreshIntervalTime(const std::string& observerName) const;

protected:
    DailyRefreshTimeManager(SystemTimeManager& clock, GuidGenerator& guidGenerator, std::string zeroTime)
        : _clock(clock), _guidGenerator(guidGenerator), _zeroTime(std::move(zeroTime)) {}

    const RefreshData* Find(const std::string& observerName) const;
    std::int64_t RefreshMoment(const WeekTimeSpanOfDay& time) const;

    SystemTimeManager& _clock;
    GuidGenerator& _guidGenerator;
    std::string _zeroTime;
    // Observers by name, in order of registration.
    std::vector<std::pair<std::string, RefreshData>> _observers;
};

// The twin on the centre-server clock, with its zero time three seconds after midnight.
class CentreServerDailyRefreshTimeManager : public DailyRefreshTimeManager {
public:
    CentreServerDailyRefreshTimeManager(CentreServerSystemTimeManager& clock, GuidGenerator& guidGenerator)
        : DailyRefreshTimeManager(clock, guidGenerator, SystemTimeManager::ZeroRefreshTime) {}

    // The first passed daily moment that some action of the observer has not seen yet;
    // InvalidTime when there is none.
    std::int64_t GetNextRefreshTime(const std::string& observerName) const;
};
