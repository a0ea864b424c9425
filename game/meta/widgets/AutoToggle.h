#pragma once
// The switches of the settings screen and the meta screens. An AutoToggle drives one setting
// (sound effects, music, both, vibration) and shows whether it is on; an ObjToggle shows one of
// two objects and reports changes.
#include <cstdint>
#include <functional>

#include "engine/Component.h"
#include "engine/ComponentFields.h"
#include "engine/Object.h"
#include "engine/SceneObject.h"
#include "engine/Toggle.h"
#include "game/core/EnumRegistry.h"
#include "game/ui/widgets/EventTriggerListener.h"

class AutoToggle : public engine::Script {
public:
    enum class Type : std::int32_t { None = 0, SoundEffect = 1, Music = 2, MusicAndSoundEffect = 3, Shake = 4, Push = 5 };

    // The button and the toggle: those on the component's own object when the template names none.
    engine::Ref<EventTriggerListener> btn;
    engine::Ref<engine::Toggle> tog;
    engine::Ref<engine::SceneObject> openGo, closeGo;
    Type type = Type::None;

    // True while the setting is off.
    bool IsEnable() const;
    void SetIsEnable(bool value);
    // Shows openGo while the setting is on, closeGo while it is off.
    void Init();
    void OnEvent();
    void OnValueChange(bool value);

    static void Fields(engine::FieldTable<AutoToggle>& t);

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void OnClick(engine::SceneObject*, engine::PointerEventData&) { OnEvent(); }
    void SyncToggle();
    bool _listens = false;
};
GAME_ENUM(AutoToggle::Type, None, SoundEffect, Music, MusicAndSoundEffect, Shake, Push)
ENGINE_COMPONENT(AutoToggle);

class ObjToggle : public engine::Script {
public:
    engine::Ref<engine::SceneObject> open, close;
    std::function<void(bool)> onValueChanged;

    bool isOn() const { return _isOn; }
    void SetIsOn(bool value);

    static void Fields(engine::FieldTable<ObjToggle>& t) {
        t.Field("open", &ObjToggle::open).Field("close", &ObjToggle::close).Field("isOn", &ObjToggle::_isOn);
    }

protected:
    void OnEnable() override { SetIsOn(_isOn); }

private:
    bool _isOn = false;
};
ENGINE_COMPONENT(ObjToggle);
