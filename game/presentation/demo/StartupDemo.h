#pragma once
// The start-up demo: after the boot it plays a start-up that opens the loading screen before the
// remote configuration and the language ad have answered (the remote configuration offers the
// language list every time), chooses Japanese on the list when it is offered and goes back to
// the first language through the settings, then opens the rating prompt and the leaderboard
// popup by their names, taps through them as a player would, and taps Home's rank entry, which
// shows the games service's leaderboard. Last it opens the level start popup by its name, taps
// its magic-wand button (the wand's explanation, closed again) and its play button. Each step logs one line ("StartupDemo: <seconds> s
// <step>"); it prints "StartupDemo: done" at Home, and a demo run (`tilegame --demo startup`)
// then quits.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/ComponentFields.h"
#include "engine/Routine.h"
#include "game/ui/UIDefine.h"

class LanguageItemControl;

class StartupDemo : public engine::Script {
public:
    static constexpr const char* LogPrefix = "StartupDemo: ";
    static constexpr float BootTimeoutSeconds = 120;
    // Game seconds a step may take to show its result; the services answer in real time.
    static constexpr float StepTimeoutSeconds = 120;
    // After a step: the popups' animations and the buttons' click interval.
    static constexpr float SettleSeconds = 0.6f;
    static constexpr const char* ChosenLanguage = "JAPANESE";

    struct Step {
        const char* Name;
        // Null: the step always runs.
        bool (StartupDemo::*Applies)() const;
        void (StartupDemo::*Run)();
        // What the step waits for.
        bool (StartupDemo::*Reached)() const;
        // Null: nothing to check once it is reached.
        void (StartupDemo::*Check)();
    };
    static const std::vector<Step>& Timeline();

    // Makes the demo object (kept across loads); its run starts with its first frame.
    static StartupDemo* Begin(bool quitWhenDone);
    bool Succeeded() const { return _succeeded; }
    bool Finished() const { return _finished; }

    static void Fields(engine::FieldTable<StartupDemo>& t) { (void)t; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine RunAsync();
    void Finish(bool succeeded);
    void Fail(const std::string& what);
    // Asks for a touch on the centre of a button; the run waits until the button is up and takes
    // clicks, touches it and lifts the finger the next frame.
    void Tap(UIDefine::Name screen, const char* path);
    bool TapWhenShown();
    void TapEntry(const std::string& language);
    static LanguageItemControl* Entry(const std::string& language);
    static bool Active(UIDefine::Name screen);

    // The steps.
    bool LanguageListOffered() const;
    bool LanguageChanged() const;
    void OpenPreload();
    bool PreloadShown() const;
    void AskAsAtAStart();
    bool PreloadDecided() const;
    void NoteOffer();
    void ChooseLanguage();
    bool ChosenMarked() const;
    void ConfirmChoice();
    bool BackAtHome() const;
    void CheckChosenLanguage();
    void OpenSettings();
    bool SettingsShown() const;
    void OpenLanguageFromSettings();
    bool LanguageListShown() const;
    void ChooseFirstLanguage();
    bool FirstLanguageMarked() const;
    void ConfirmFirstLanguage();
    bool LanguageListClosed() const;
    void CheckFirstLanguage();
    void CloseSettings();
    bool SettingsClosed() const;
    void OpenRatingPrompt();
    bool RatingPromptShown() const;
    void RateLater();
    void RateNow();
    bool RatingPromptClosed() const;
    void CheckStorePageOpened();
    void OpenLeaderboardPopup();
    bool LeaderboardPopupShown() const;
    void CloseLeaderboardPopup();
    bool LeaderboardPopupClosed() const;
    void TapRankEntry();
    bool LeaderboardShown() const;
    void CheckNoScreenOpened();
    void OpenStartLevel();
    bool StartLevelShown() const;
    void CheckStartLevel();
    void OpenMagicWand();
    bool MagicWandShown() const;
    void CloseMagicWand();
    bool MagicWandClosed() const;
    void Play();
    bool StartLevelClosed() const;
    void CheckMagicWandUsed();

    bool _quitWhenDone = false;
    bool _finished = false;
    bool _succeeded = false;
    bool _failed = false;
    bool _touching = false;
    bool _tapPending = false;
    UIDefine::Name _tapScreen = UIDefine::Name::Home;
    const char* _tapPath = "";
    bool _offered = false;
    bool _changed = false;
    std::string _firstLanguage;
    std::size_t _urlsBefore = 0;
    int _leaderboardShowsBefore = 0;
    int _magicWandUses = 0;
    bool _pausedBefore = false;
};
ENGINE_COMPONENT(StartupDemo);
