/*
 * Runs the bubble as a two-step loop on named timed calls: Show schedules Hide, and Hide schedules
 * Show again. Both go through Schedule, which records the step and its due time, so OnEnable can
 * tell what was interrupted and when it should run. BeginCycle enters the loop, and Stop leaves
 * it.
 */
#include "game/ui/effects/QiPao.h"

#include <algorithm>

#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/SceneObject.h"

void QiPao::CopyFrom(const QiPao& o, const engine::CloneMap& map) {
    _delayTime = o._delayTime;
    _showMinTime = o._showMinTime;
    _showMaxTime = o._showMaxTime;
    _hideMinTime = o._hideMinTime;
    _hideMaxTime = o._hideMaxTime;
    _isAuto = o._isAuto;
    _isUseEnum = o._isUseEnum;
    _tween = engine::FieldCodec<engine::Ref<Tween>>::Copy(o._tween, map);
    _content = o._content;
}

void QiPao::Start() {
    _started = true;
    BeginCycle();
}

void QiPao::OnEnable() {
    // The first activation is Start's.
    if (!_started) return;
    if (_isAuto) {
        BeginCycle();
        return;
    }
    // The engine drops timed calls while a behaviour is inactive; without _isAuto the cycle was
    // not meant to notice, so the pending step comes back at its own time.
    if (!_pending.empty()) Invoke(_pending, std::max(0.0f, _due - engine::Time::Seconds()));
}

void QiPao::OnDisable() {
    // With nothing pending, the BeginCycle of the next enable skips Stop, so the start and end
    // actions survive the inactive spell.
    if (_isAuto) _pending.clear();
}

void QiPao::Schedule(const char* step, float delay) {
    _pending = step;
    _due = engine::Time::Seconds() + delay;
    Invoke(step, delay);
}

void QiPao::BeginCycle() {
    // Stop also drops both actions, so callers restarting a waiting cycle have to set them after
    // this call.
    if (!_pending.empty()) Stop();
    Schedule("Show", _delayTime);
}

void QiPao::Stop() {
    CancelInvoke("Show");
    CancelInvoke("Hide");
    _pending.clear();
    if (Tween* tween = _tween.Get()) {
        const engine::Vector4& from = tween->TweenData.From;
        tween->GetTransform()->SetLocalScale({from.x, from.y, from.z});
        tween->KillActing();
    }
    _startAction = nullptr;
    _endAction = nullptr;
}

void QiPao::Show() {
    if (_startAction) _startAction();
    if (Tween* tween = _tween.Get()) tween->PerformActing();
    Schedule("Hide", engine::Random::Range(_showMinTime, _showMaxTime));
}

void QiPao::Hide() {
    if (_endAction) _endAction();
    if (Tween* tween = _tween.Get()) tween->PerformReverseActing();
    Schedule("Show", engine::Random::Range(_hideMinTime, _hideMaxTime));
}
