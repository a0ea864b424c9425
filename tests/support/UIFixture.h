#pragma once
// A fixture for UI tests: an event system, an overlay canvas over the 720 x 1280 screen with a
// graphic ray caster, rectangles placed by their centre in screen pixels, and taps and drags
// stepped frame by frame on the manual clock.
#include <string>

#include "engine/Canvas.h"
#include "engine/EventSystem.h"
#include "engine/Graphic.h"
#include "engine/GraphicRaycaster.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "tests/support/TestWorld.h"

class UITest : public WorldTest {
protected:
    static constexpr float Frame = 1.0f / 60;

    void SetUp() override {
        WorldTest::SetUp();
        events = engine::SceneObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        canvas = MakeCanvas("Canvas", 0);
    }

    engine::Canvas* MakeCanvas(const std::string& name, int order, const std::string& layer = "Default") {
        auto* c = engine::SceneObject::Create(name)->AddComponent<engine::Canvas>();
        c->sortingOrder = order;
        c->sortingLayerName = layer;
        c->GetSceneObject()->AddComponent<engine::GraphicRaycaster>();
        return c;
    }

    // A rectangle under the parent (the canvas when null), centred on a screen point.
    engine::RectTransform* MakeRect(const std::string& name, engine::Vector2 centre, engine::Vector2 size,
                                    engine::Transform* parent = nullptr) {
        auto* rect = engine::SceneObject::Create(name)->AddComponent<engine::RectTransform>();
        rect->SetParent(parent ? parent : canvas->GetTransform(), false);
        rect->SetLayout({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, size, {0, 0});
        Vector3 world = rect->Position();
        rect->SetPosition({centre.x, centre.y, world.z});
        return rect;
    }

    engine::Image* MakeImage(const std::string& name, engine::Vector2 centre, engine::Vector2 size,
                             engine::Transform* parent = nullptr) {
        return MakeRect(name, centre, size, parent)->GetSceneObject()->AddComponent<engine::Image>();
    }

    void Step(int frames = 1) { Runtime().StepFrames(frames, Frame); }

    void Tap(engine::Vector2 at, int finger = 0) {
        engine::Input::BeginTouch(finger, at);
        Step();
        engine::Input::EndTouch(finger);
        Step();
    }

    // Press at `from`, move there in `steps` frames, release.
    void Drag(engine::Vector2 from, engine::Vector2 to, int steps = 5, int finger = 0) {
        engine::Input::BeginTouch(finger, from);
        Step();
        for (int i = 1; i <= steps; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(steps);
            engine::Input::MoveTouch(finger, from + (to - from) * t);
            Step();
        }
        engine::Input::EndTouch(finger);
        Step();
    }

    using Vector3 = engine::Vector3;
    engine::EventSystem* events = nullptr;
    engine::Canvas* canvas = nullptr;
};
