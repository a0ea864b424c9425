/*
 * Checks numbers of a loaded role against their ranges and puts each one found outside back to the
 * value of a freshly made RoleSetting. The names of the reset fields are returned, and
 * GameRecord's LoadRecord uses them to decide whether to set the stored text aside and to log
 * them. An empty list means nothing was changed.
 */
#include "game/data/save/RecordRanges.h"

#include <limits>

namespace {

template <class T>
void Check(std::vector<std::string>& out, const char* name, T& field, T low, T high, T fallback) {
    // Both bounds belong to the range: with low 0 a value of 0 passes, while -1 is replaced and
    // its name noted.
    if (field >= low && field <= high) return;
    field = fallback;
    out.emplace_back(name);
}

}  // namespace

namespace RecordRanges {

std::vector<std::string> ResetOutOfRange(RoleSetting& role) {
    const RoleSetting fresh;
    std::vector<std::string> out;
    constexpr int most = std::numeric_limits<int>::max();
    Check(out, "Level", role.Level, 1, MaxLevel, fresh.Level);
    const struct {
        const char* name;
        int RoleSetting::*field;
    } counts[] = {{"PlayLevelTimes", &RoleSetting::PlayLevelTimes},
                  {"PiggyCoin", &RoleSetting::PiggyCoin},
                  {"GoldCoin", &RoleSetting::GoldCoin},
                  {"Star", &RoleSetting::Star},
                  {"Hint", &RoleSetting::Hint},
                  {"Freeze", &RoleSetting::Freeze},
                  {"Undo", &RoleSetting::Undo},
                  {"Shuffle", &RoleSetting::Shuffle},
                  {"Heart", &RoleSetting::Heart},
                  {"HaveGotLevelChest", &RoleSetting::HaveGotLevelChest},
                  {"todayAppLaunchCount", &RoleSetting::todayAppLaunchCount},
                  {"todayAddCoinFreeCount", &RoleSetting::todayAddCoinFreeCount},
                  {"LTVTotalCount", &RoleSetting::LTVTotalCount},
                  {"IsRecharge", &RoleSetting::IsRecharge},
                  {"RechargeTotal", &RoleSetting::RechargeTotal}};
    // The upper bound is the largest int and cannot be exceeded, so only negative counts are
    // reset.
    for (const auto& c : counts) Check(out, c.name, role.*c.field, 0, most, fresh.*c.field);
    const struct {
        const char* name;
        std::int64_t RoleSetting::*field;
    } times[] = {{"LunchTime", &RoleSetting::LunchTime},
                 {"NotificationTime", &RoleSetting::NotificationTime},
                 {"NotificationShortTime", &RoleSetting::NotificationShortTime},
                 {"HeartRecoverStartTime", &RoleSetting::HeartRecoverStartTime},
                 {"InfiniteHeartStartTime", &RoleSetting::InfiniteHeartStartTime}};
    // T is spelled out because the literal 0 is an int and would clash with the std::int64_t of
    // the fields in deduction.
    for (const auto& t : times) Check<std::int64_t>(out, t.name, role.*t.field, 0, MaxStamp, fresh.*t.field);
    return out;
}

}  // namespace RecordRanges
