#pragma once
// A speech bubble that pops in and out by itself: first shown a delay after it starts, then
// shown and hidden for random times in the authored ranges, on game time. With _isAuto the
// cycle starts again each time the object becomes active and pauses while it is inactive.
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/ComponentFields.h"
#include "engine/Object.h"
#include "game/ui/tween/TweenBase.h"

class QiPao : public engine::Script {
public:
    float _delayTime = 3;
    float _showMinTime = 3;
    float _showMaxTime = 5;
    float _hideMinTime = 2;
    float _hideMaxTime = 4;
    bool _isAuto = false;
    bool _isUseEnum = true;
    engine::Ref<Tween> _tween;
    std::string _content;
    std::function<void()> _startAction;
    std::function<void()> _endAction;

    void BeginCycle();
    // Cancels the cycle and puts the bubble back to its start scale.
    void Stop();
    void Show();
    void Hide();
    // The step waiting to run ("Show" or "Hide"), empty when idle.
    const std::string& Pending() const { return _pending; }

    void CopyFrom(const QiPao& original, const engine::CloneMap& map);
    static void Fields(engine::FieldTable<QiPao>& t) {
        t.Field("_delayTime", &QiPao::_delayTime)
            .Field("_showMinTime", &QiPao::_showMinTime)
            .Field("_showMaxTime", &QiPao::_showMaxTime)
            .Field("_hideMinTime", &QiPao::_hideMinTime)
            .Field("_hideMaxTime", &QiPao::_hideMaxTime)
            .Field("_isAuto", &QiPao::_isAuto)
            .Field("_isUseEnum", &QiPao::_isUseEnum)
            .Field("_tween", &QiPao::_tween)
            .Field("_content", &QiPao::_content)
            .Method("Show", &QiPao::Show)
            .Method("Hide", &QiPao::Hide);
    }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Schedule(const char* step, float delay);
    bool _started = false;
    std::string _pending;
    float _due = 0;
};
ENGINE_COMPONENT(QiPao);
