#pragma once
// The settings popup: the music, sound-effect and vibration switches (AutoToggle components of
// its template), the language button and the support button, which opens a mail to support
// with the install's short token in the subject. The close button shows after 3 s.
#include <string>

#include "engine/Object.h"
#include "game/level/models/MatchContext.h"
#include "game/ui/AutoUIInject.h"
#include "game/ui/widgets/EventTriggerListener.h"

class SettingUIView : public MatchBaseUIView {
public:
    static constexpr const char* SupportAddressSetting = "TILEGAME_SUPPORT_EMAIL";
    static constexpr const char* DefaultSupportAddress = "support@tilegame.example";
    static constexpr float CloseButtonDelaySeconds = 3;

    engine::Ref<EventTriggerListener> closeBtn, supportBtn, languageBtn;
    // True while the popup is not shown.
    static inline bool IsHide = true;

    void InitAfterShow() override;
    void OnHide() override;

    // Opens the support mail.
    static void Support();
    void SetLanguage();

    // The support address: the setting, else ours.
    static std::string SupportAddress();
    // "mailto:<address>?subject=<product>:<last 8 characters of the token>", in its absolute form.
    static std::string SupportMailUrl(const std::string& userToken);
    // A text made a valid URI: what a URI cannot hold is %-escaped as UTF-8, reserved characters kept.
    static std::string AbsoluteUri(const std::string& text);

    static void InjectFields(AutoUIInjectTable<SettingUIView>& t) {
        using V = SettingUIView;
        t.Field("closeBtn", &V::closeBtn, AutoUIInject::Path("Panel/closeBtn"))
            .Field("supportBtn", &V::supportBtn, AutoUIInject::Path("Panel/supportBtn"))
            .Field("languageBtn", &V::languageBtn, AutoUIInject::Path("Panel/Rows/Language"));
    }
};
AUTO_UI_INJECT(SettingUIView);

class SettingUIMediator : public MatchBaseUIMediator {
public:
    void OnRegister() override;

private:
    SettingUIView* View() const { return dynamic_cast<SettingUIView*>(GetView()); }
};
