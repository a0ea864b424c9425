/*
 * Advances a stored Euler angle by frame time and writes it back, and sets a marker's x in
 * proportion to a slider's value.
 */
#include "game/meta/widgets/AutoRotation.h"

#include "engine/Time.h"

void AutoRotation::Start() { angle = GetTransform()->EulerAngles(); }

void AutoRotation::Update() {
    const float step = engine::Time::DeltaTime() * speed;
    angle.z += isForward ? step : -step;
    GetTransform()->SetEulerAngles(angle);
}

void SliderFollow::Follow() {
    if (!slider || !target) return;
    auto* bar = dynamic_cast<engine::RectTransform*>(slider->GetTransform());
    // With width 300, maximum 10 and value 4, x becomes 120; a maximum of 0 would divide by zero.
    if (!bar || slider->MaxValue() == 0) return;
    engine::Vector2 at = target->AnchoredPosition();
    at.x = bar->SizeDelta().x / slider->MaxValue() * slider->Value();
    target->SetAnchoredPosition(at);
}
