/*
 * Changes a stored setting from a button or a toggle and shows the result with two objects. The
 * boolean passed through these methods means off: SetIsEnable(true) mutes or stops vibration. A
 * click inverts the current state through OnEvent, while the toggle hands over its own value
 * through OnValueChange; both store the setting and then refresh the objects through Init. Start
 * adds the listeners and OnDestroy removes them, with _listens telling whether Start has run.
 */
#include "game/meta/widgets/AutoToggle.h"

#include "game/assets/audio/AudioManager.h"
#include "game/frame/ManagerMediator.h"
#include "game/level/models/PlayerModel.h"
#include "toolkit/VibrationHelper.h"

namespace {

void Mute(AudioManager::AudioSetType group, bool mute) {
    // Without an audio manager nothing is applied here; the caller has already stored the flag in
    // the player model.
    if (AudioManager* audio = ManagerMediator::AudioManager()) audio->SetMute(group, mute);
}

}  // namespace

void AutoToggle::Fields(engine::FieldTable<AutoToggle>& t) {
    t.Field("btn", &AutoToggle::btn)
        .Field("tog", &AutoToggle::tog)
        .Field("openGo", &AutoToggle::openGo)
        .Field("closeGo", &AutoToggle::closeGo)
        .Field("type", &AutoToggle::type);
}

bool AutoToggle::IsEnable() const {
    PlayerModel* player = PlayerModel::Instance();
    switch (type) {
        case Type::Music:
        // The combined type reads the music flag alone. SetIsEnable writes both flags, so one
        // click brings them to the same value even if they differed before.
        case Type::MusicAndSoundEffect: return player->MuteMusic();
        case Type::SoundEffect: return player->MuteSoundEffect();
        case Type::Shake: return !Halvex::VibrationHelper::Instance()->vibrate();
        case Type::None:
        case Type::Push: break;
    }
    // None and Push read as off, and SetIsEnable has no branch for them, so a click leaves their
    // display unchanged.
    return true;
}

void AutoToggle::SetIsEnable(bool value) {
    PlayerModel* player = PlayerModel::Instance();
    const bool sounds = type == Type::SoundEffect || type == Type::MusicAndSoundEffect;
    const bool music = type == Type::Music || type == Type::MusicAndSoundEffect;
    if (sounds) {
        player->SetMuteSoundEffect(value);
        Mute(AudioManager::AudioSetType::Short, value);
    }
    if (music) {
        player->SetMuteMusic(value);
        Mute(AudioManager::AudioSetType::Music, value);
    }
    if (type == Type::Shake) {
        Halvex::VibrationHelper* haptics = Halvex::VibrationHelper::Instance();
        // The helper keeps the on state, the opposite of value, hence the negation here and in
        // IsEnable.
        haptics->vibrate(!value);
        // Feedback that vibration is on again.
        if (!value) haptics->Shake();
    }
}

void AutoToggle::Init() {
    const bool off = IsEnable();
    if (openGo) openGo->SetActive(!off);
    if (closeGo) closeGo->SetActive(off);
}

void AutoToggle::SyncToggle() {
    if (tog) tog->SetIsOn(IsEnable());
}

void AutoToggle::OnEvent() {
    SetIsEnable(!IsEnable());
    Init();
}

void AutoToggle::OnValueChange(bool value) {
    SetIsEnable(value);
    Init();
}

void AutoToggle::Awake() {
    if (!btn) btn = GetSceneObject()->GetComponent<EventTriggerListener>();
    if (!tog) tog = GetSceneObject()->GetComponent<engine::Toggle>();
}

void AutoToggle::Start() {
    if (btn) btn->OnClickDelegate.Add(EventTriggerListener::PointerDelegate::Handler::Bind(this, &AutoToggle::OnClick));
    if (tog) tog->onValueChanged += engine::Event<bool>::Handler::Bind(this, &AutoToggle::OnValueChange);
    _listens = true;
    SyncToggle();
    Init();
}

void AutoToggle::OnEnable() {
    Init();
    // Before the first frame the listeners are not there yet; Start sets the toggle then.
    if (_listens) SyncToggle();
}

void AutoToggle::OnDestroy() {
    // An object destroyed before its Start has registered nothing, so there is nothing to remove.
    if (!_listens) return;
    if (btn) btn->OnClickDelegate.Remove(EventTriggerListener::PointerDelegate::Handler::Bind(this, &AutoToggle::OnClick));
    if (tog) tog->onValueChanged -= engine::Event<bool>::Handler::Bind(this, &AutoToggle::OnValueChange);
}

void ObjToggle::SetIsOn(bool value) {
    // Stored before the callback runs, so a handler that asks isOn() gets the new value. OnEnable
    // also comes through here, so the callback fires on enabling even without a change.
    _isOn = value;
    if (open) open->SetActive(value);
    if (close) close->SetActive(!value);
    if (onValueChanged) onValueChanged(value);
}
