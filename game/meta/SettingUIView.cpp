/*
 * Drives the settings popup: row labels, a native ad, a close button that appears late, a support
 * mail and the way to the language list. Showing and hiding mirror each other for the ad, the
 * PopupWindow signal and IsHide. The support link is built in steps, from the address and a
 * shortened user token to a formatted mailto text that is finally percent-encoded.
 */
#include "game/meta/SettingUIView.h"

#include <cstdlib>

#include "engine/Application.h"
#include "game/core/CompositeFormat.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/context/GameSignalManager.h"
#include "game/frame/time/TaskQueueManager.h"
#include "game/level/models/GameModel.h"
#include "game/meta/MetaScreens.h"
#include "game/services/ads/GameADManager.h"
#include "game/services/report/GameReportManager.h"

namespace {

// Number of characters from the end of the user token that go into the mail subject.
constexpr std::size_t kTokenTail = 8;

void PopupWindow(bool open) { GameSignalManager::Instance()->CommandSignalManager.PopupWindow.Dispatch(open); }

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

}  // namespace

void SettingUIView::InitAfterShow() {
    MatchBaseUIView::InitAfterShow();
    MetaScreens::SetTexts(*this, {{"Panel/Ribbon/Title", LanguageId::SettingTitle},
                                  {"Panel/Rows/Music/Name", LanguageId::Music},
                                  {"Panel/Rows/Sound/Name", LanguageId::SoundEffects},
                                  {"Panel/Rows/Shake/Name", LanguageId::Vibration},
                                  {"Panel/Rows/Language/Name", LanguageId::Language},
                                  {"Panel/supportBtn/Text", LanguageId::Support}});
    GameModel::Instance()->ShowNative("setting");
    PopupWindow(true);
    // Hidden until the delayed task below shows it; without a task manager no task is queued.
    MetaScreens::SetShown(closeBtn, false);
    // The language list is a screen of its own.
    MetaScreens::SetShown(languageBtn, UIDefine::IsBuilt(UIDefine::Name::SelectLanguage));
    // Must be reset before the task is queued, since the task shows the button only while this is
    // false.
    IsHide = false;
    // The button of this view, while it lives; a popup hidden meanwhile keeps it hidden.
    engine::Ref<SettingUIView> self(this);
    if (TaskQueueManager* tasks = ManagerMediator::TaskQueueManager())
        tasks->DelayAction([self] {
            if (self && !IsHide) MetaScreens::SetShown(self->closeBtn, true);
        }, CloseButtonDelaySeconds);
}

void SettingUIView::OnHide() {
    MatchBaseUIView::OnHide();
    // Tells a task still pending that the popup has closed, for a hidden view may still exist.
    IsHide = true;
    GameModel::Instance()->HideNative();
    PopupWindow(false);
}

std::string SettingUIView::SupportAddress() {
    const char* value = std::getenv(SupportAddressSetting);
    // A variable that is set but empty counts as unset and gives the default address.
    return value && *value ? std::string(value) : std::string(DefaultSupportAddress);
}

std::string SettingUIView::AbsoluteUri(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Unsigned, so that bytes from 0x80 up pass the range test below and give valid indexes
        // into kHex.
        const auto c = static_cast<unsigned char>(text[i]);
        // A percent sign followed by two hex digits is taken as an existing escape and kept: "%20"
        // stays, while the sign in "50%" becomes "%25".
        const bool escapeSign = c == '%' && !(i + 2 < text.size() && IsHex(text[i + 1]) && IsHex(text[i + 2]));
        // Control characters, the space, non-ASCII bytes and the listed punctuation are escaped.
        // Separators such as ':', '?' and '=' pass through, so a whole link can be given.
        const bool outside = c <= 0x20 || c >= 0x7F || c == '"' || c == '<' || c == '>' || c == '\\' || c == '^' ||
                             c == '`' || c == '{' || c == '|' || c == '}';
        if (outside || escapeSign) {
            out += '%';
            // The high four bits come first, then the low four: a space, 0x20, becomes "%20".
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string SettingUIView::SupportMailUrl(const std::string& userToken) {
    // A token of 8 characters or fewer is used whole; "abcdefghij" is cut to "cdefghij".
    const std::string tail = userToken.size() > kTokenTail ? userToken.substr(userToken.size() - kTokenTail) : userToken;
    const std::string subject = engine::Application::ProductName() + ":" + tail;
    // Encoding comes after formatting, so a space in the product name is escaped along with the
    // rest.
    return AbsoluteUri(CompositeFormat::Format("mailto:{0}?subject={1}", SupportAddress(), subject));
}

void SettingUIView::Support() {
    // Before the report start knows the token the subject ends at ":"; the mail still opens.
    engine::Application::OpenURL(SupportMailUrl(GameReportManager::Instance()->UserToken()));
}

void SettingUIView::SetLanguage() {
    // The current ad is closed before the language screen opens, as that screen may request one of
    // its own.
    com::quenn::game::GameADManager::Instance()->CloseCurrentMRECAd();
    MetaScreens::Open(UIDefine::Name::SelectLanguage);
}

void SettingUIMediator::OnRegister() {
    SettingUIView* view = View();
    if (!view) return;
    ListenView();
    auto& actions = ViewEventTriggerActions.emplace();
    actions[view->closeBtn.Get()] = [] {
        MetaScreens::Close(UIDefine::Name::Setting);
        // The interstitial is requested after the close call, so the popup is dismissed first.
        GameModel::Instance()->ShowInterstitalAD("closeSetting");
    };
    // Support is static and needs no view, unlike the language action, which looks its view up at
    // tap time.
    actions[view->supportBtn.Get()] = [] { SettingUIView::Support(); };
    actions[view->languageBtn.Get()] = [this] {
        if (SettingUIView* v = View()) v->SetLanguage();
    };
    // Drops the entry that buttons not found would share under the key nullptr.
    actions.erase(nullptr);
    MatchBaseUIMediator::OnRegister();
}
