/*
 * Decides when the next reminder is due and registers it with a randomly drawn text. Init hands
 * ResetNotification to LocalPushMgr, which runs it on the main thread once the push SDK has
 * started. Two times in the player record steer the plan: a daily anchor and a short time half an
 * hour after the last short plan. Both reminder kinds end in NotificationMessage.
 */
#include "game/services/push/GooglePlayNotificationManager.h"

#include "engine/Random.h"
#include "game/data/language/LanguageManager.h"
#include "game/frame/log/LogManager.h"
#include "game/frame/time/DateTime.h"
#include "game/level/models/PlayerModel.h"
#include "game/services/push/LocalPushMgr.h"

namespace com::velmora::ChannelSDK {
namespace {

using ZqSDK::push::Scripts::LocalPushMgr;

constexpr TimeSpan Day(24, 0, 0);
constexpr TimeSpan HalfHour(0, 30, 0);

}  // namespace

void GooglePlayNotificationManager::Init() { LocalPushMgr::Instance()->Init(&GooglePlayNotificationManager::ResetNotification); }

void GooglePlayNotificationManager::ResetNotification() {
    PlayerModel* player = PlayerModel::Instance();
    const DateTime now = DateTime::Now();
    const DateTime anchor = player->NotificationTime();
    // The minimum date means no anchor was saved yet; the first one is set a day ahead. This case
    // and the next also fall through to the half-hour reminder.
    if (anchor == PlayerModel::MinDateTime()) {
        player->SetNotificationTime(now + Day);
    } else if (anchor < now) {
        // Whole days forward until it is no longer behind, saved once.
        const std::int64_t behind = (now - anchor).Ticks();
        // Division rounded up: an anchor 53 hours behind gives 3 days and lands 19 hours ahead,
        // while one exactly 48 hours behind gives 2 and lands on now.
        const std::int64_t days = (behind + TimeSpan::TicksPerDay - 1) / TimeSpan::TicksPerDay;
        player->SetNotificationTime(anchor + TimeSpan(days * TimeSpan::TicksPerDay));
    } else if (player->NotificationShortTime() < now) {
        // Reached when the anchor is not behind and the short time has passed: the reminder is set
        // for the anchor itself. Cancelling comes first, or it would remove the new reminder too.
        CleanNotification();
        SetOneNotificaion(static_cast<int>(LocalPushMgr::PushType::Game),
                          static_cast<int>((anchor - now).Ticks() / TimeSpan::TicksPerSecond));
        return;
    }
    player->SetNotificationShortTime(now + HalfHour);
    CleanNotification();
    // 1800 seconds is HalfHour, matching the short time just saved.
    SetOneNotificaion(static_cast<int>(LocalPushMgr::PushType::Game), 1800);
}

void GooglePlayNotificationManager::CleanNotification() { LocalPushMgr::Instance()->UnregisterAll(); }

void GooglePlayNotificationManager::SetOneNotificaion(int id, int seconds) {
    const int titleIndex = engine::Random::Range(0, static_cast<int>(Titles.size()));
    const int bodyIndex = engine::Random::Range(0, static_cast<int>(Notices.size()));
    // Text and emoji share an index, so the paired arrays must keep the same order and length:
    // body index 1 joins NotificationInfo2 with 🎁.
    const std::string title = LanguageManager::GetText(Titles[titleIndex]) + EmojiTitles[titleIndex];
    const std::string body = LanguageManager::GetText(Notices[bodyIndex]) + EmojiInfos[bodyIndex];
    NotificationMessage(id, title, body, seconds);
}

void GooglePlayNotificationManager::NotificationMessage(int id, const std::string& title, const std::string& message,
                                                        int seconds) {
    LogManager::LogWarning("Init Android notification ShowNotification called : secondes = ", seconds);
    LocalPushMgr* push = LocalPushMgr::Instance();
    push->Unregister(id);
    push->Register(id, title, message, seconds);
}

void GooglePlayNotificationManager::SetLangNotification() {
    // Replaces only the reminder with the Lang id; CleanNotification is not called here.
    SetOneNotificaion(static_cast<int>(LocalPushMgr::PushType::Lang), 5);
}

}  // namespace com::velmora::ChannelSDK
