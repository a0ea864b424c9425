/*
 * Keeps named countdowns and reports the whole seconds left to their delegates. Adding a countdown
 * calls its delegate at once, stores an entry in a static list and stamps its start time; Tick
 * then makes a pass over the running entries once more than a second has gone by. A countdown past
 * its duration gets one last call and is marked over, but stays in the list until it is removed.
 * Time comes from the real-time clock, not from the tick's argument.
 */
#include "game/frame/time/CountDownTimeManager.h"

#include <cmath>
#include <iterator>
#include <limits>
#include <utility>

#include "engine/Time.h"
#include "game/core/TextForm.h"
#include "game/frame/log/LogManager.h"

std::vector<std::shared_ptr<CountDownTimeManager::TimeCalc>> CountDownTimeManager::TimeCalc::TimeCalcList;

namespace {

// The whole part, saturated to the int range; 0 for not a number.
int WholeSeconds(float seconds) {
    if (std::isnan(seconds)) return 0;
    // As a float this constant rounds up to 2147483648, so the test catches each value too large
    // for the cast, whose result would be undefined.
    if (seconds >= 2147483647.0f) return std::numeric_limits<int>::max();
    if (seconds <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(seconds);
}

float Now() { return engine::Time::RealtimeSinceStartup(); }

}  // namespace

std::string CountDownTimeDefine::ToString(CountDownType type) { return TextForm::Join(type); }

std::shared_ptr<CountDownTimeManager::TimeCalc> CountDownTimeManager::TimeCalc::GetTimeCalc(const std::string& key) {
    for (const auto& calc : TimeCalcList)
        if (calc->key == key) return calc;
    return nullptr;
}

bool CountDownTimeManager::AddEveryDelegateToTimeCalc(const std::string& key, float duration,
                                                      TimeCalcIntDelegate intDelegate) {
    // A key names one countdown: adding it again drops the old one, even if the new duration is
    // then refused.
    if (TimeCalc::ContainsKey(key)) RemoveFromTimeCalc(key);
    if (TimeCalc::ContainsKey(key)) return false;
    // Runs before the entry exists, and for a zero or negative duration too. During this call
    // GetCalcTime for the key gives -1.
    if (intDelegate) intDelegate(WholeSeconds(duration));
    // Written as a negation so that a duration that is not a number is refused as well.
    if (!(duration > 0)) return false;
    auto calc = std::make_shared<TimeCalc>();
    calc->key = key;
    calc->OverTimeDuration = duration;
    calc->TimeCalcInt_Delegate = std::move(intDelegate);
    TimeCalc::TimeCalcList.push_back(std::move(calc));
    StartCalc(key);
    return true;
}

bool CountDownTimeManager::AddEveryDelegateToTimeCalc(CountDownType key, float duration,
                                                      TimeCalcIntDelegate intDelegate) {
    return AddEveryDelegateToTimeCalc(CountDownTimeDefine::ToString(key), duration, std::move(intDelegate));
}

std::string CountDownTimeManager::AddEveryDelegateToTimeCalc(float duration, TimeCalcIntDelegate intDelegate) {
    if (!_guidGenerator) {
        LogManager::LogError("CountDownTimeManager has no GuidGenerator");
        return {};
    }
    std::string key = std::to_string(_guidGenerator->GenerateGUID(ObjectType::CountDown, 0));
    AddEveryDelegateToTimeCalc(key, duration, std::move(intDelegate));
    // The key is returned even when the duration started no countdown; removing it then just gives
    // false.
    return key;
}

bool CountDownTimeManager::RemoveFromTimeCalc(const std::string& key) {
    // The shared pointer keeps the entry alive through the erase, even if the caller's key refers
    // to the entry's own string.
    auto calc = TimeCalc::GetTimeCalc(key);
    if (!calc) return false;
    StopCalc(key);
    auto& list = TimeCalc::TimeCalcList;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (*it == calc) {
            list.erase(it);
            break;
        }
    }
    return true;
}

bool CountDownTimeManager::RemoveFromTimeCalc(CountDownType key) {
    return RemoveFromTimeCalc(CountDownTimeDefine::ToString(key));
}

// Gives -1 for an unknown or stopped countdown. One that ran out keeps its start time, so its
// elapsed time goes on growing past the duration.
float CountDownTimeManager::GetCalcTime(const std::string& key) const {
    auto calc = TimeCalc::GetTimeCalc(key);
    if (!calc || calc->StartTime < 0) return -1;
    return Now() - calc->StartTime;
}

// Also revives a countdown that ran out or was stopped, counting from zero again.
void CountDownTimeManager::StartCalc(const std::string& key) {
    if (auto calc = TimeCalc::GetTimeCalc(key)) {
        calc->IsOverTime = false;
        calc->StartTime = Now();
    }
}

void CountDownTimeManager::StopCalc(const std::string& key) {
    if (auto calc = TimeCalc::GetTimeCalc(key)) {
        calc->IsOverTime = true;
        calc->StartTime = -1;
    }
}

void CountDownTimeManager::Tick(float) {
    float now = Now();
    if (now - _timeCalcLastTime <= 1) return;
    // The pass walks a copy, so delegates may add or remove countdowns without upsetting the loop.
    // The copy also shares ownership, so a delegate that removes its own countdown is not
    // destroyed while it runs.
    std::vector<std::shared_ptr<TimeCalc>> stepped;
    for (const auto& calc : TimeCalc::TimeCalcList)
        if (calc->DelegateMode == 1 && calc->StartTime >= 0 && !calc->IsOverTime) stepped.push_back(calc);
    // A delegate's exception leaves the pass; the last-pass time stays, so the pass runs again.
    for (const auto& calc : stepped) {
        now = Now();
        // The mark is set before the call, so this is the last one. With a duration of 5, an
        // elapsed 1.2 reports 5 - 1 = 4, and 5.3 is over and reports 0; a late pass at 7.5 reports
        // -2.
        if (now - calc->StartTime > calc->OverTimeDuration) calc->IsOverTime = true;
        if (calc->TimeCalcInt_Delegate)
            calc->TimeCalcInt_Delegate(WholeSeconds(calc->OverTimeDuration) - WholeSeconds(GetCalcTime(calc->key)));
    }
    _timeCalcLastTime = now;
}
