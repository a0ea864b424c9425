#pragma once
// The planning rules of the reminder notifications: the game reminder (id 2), re-planned at
// every start of the push SDK, and the language reminder (id 1), planned 5 s ahead when the app
// leaves while the language screen's native ad is up. Every planning cancels all pending
// notifications first. The texts are drawn at random from the language table.
#include <array>
#include <string>

#include "game/data/language/LanguageType.h"

namespace com::velmora::ChannelSDK {

class GooglePlayNotificationManager {
public:
    static constexpr std::array<LanguageId, 5> Titles{LanguageId::NotificationTitle1, LanguageId::NotificationTitle2,
                                                      LanguageId::NotificationTitle3, LanguageId::NotificationTitle4,
                                                      LanguageId::NotificationTitle5};
    static constexpr std::array<const char*, 5> EmojiTitles{"🍇🍉💎🍌🀄🍒👓🥕🌽", "🥰", "❤", "💖", "🀄🀄"};
    static constexpr std::array<LanguageId, 5> Notices{LanguageId::NotificationInfo1, LanguageId::NotificationInfo2,
                                                       LanguageId::NotificationInfo3, LanguageId::NotificationInfo4,
                                                       LanguageId::NotificationInfo5};
    static constexpr std::array<const char*, 5> EmojiInfos{"", "🎁", "🍭🍭", "", "🍭🍭"};

    // Starts the push SDK; its start report plans the game reminder.
    static void Init();
    static void ResetNotification();
    static void CleanNotification();
    static void SetOneNotificaion(int id, int seconds);
    static void NotificationMessage(int id, const std::string& title, const std::string& message, int seconds);
    static void SetLangNotification();
};

// The iOS counterpart: nothing calls it, and it does nothing.
class IOSNotificationManager {
public:
    static void Init() {}
    static void ResetNotification() {}
    static void CleanNotification() {}
    static void NotificationMessage(int, const std::string&, const std::string&, int) {}
};

}  // namespace com::velmora::ChannelSDK
