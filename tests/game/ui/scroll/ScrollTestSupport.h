/*
 * Builds a scroll list of a chosen type and records what it does with its elements. SetUp provides
 * the templates, MakeList wires the scroll rect, content and list together, and the test then sets
 * cell sizes and calls Init with the two callbacks. These write into the fixture's fields, so the
 * fixture has to outlive the list's use of them.
 */
#pragma once
// A list under test: a 720 x 1000 scroll rect with a content rectangle hanging from its top,
// the shipped cell templates and a pool manager from the service hub.
#include <map>
#include <string>
#include <vector>

#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/ScrollRect.h"
#include "game/frame/ClientSDKManager.h"
#include "tests/game/assets/loaders/LoaderTestSupport.h"

inline constexpr const char* ScrollCellPath = "Prefabs/UIs/Widgets/UIScrollCell.prefab";
inline constexpr const char* ToggleCellPath = "Prefabs/UIs/Widgets/UIToggleCell.prefab";

class ScrollTest : public LoaderTest {
protected:
    void SetUp() override {
        LoaderTest::SetUp();
        CopyContent(ScrollCellPath);
        CopyContent(ToggleCellPath);
        // Called for its side effect; the result is not needed.
        ClientSDKManager::Instance();
    }

    template <class L>
    L* MakeList(engine::Vector2 viewSize = {720, 1000}) {
        engine::SceneObject* root = engine::SceneObject::Create("List");
        auto* rect = engine::RectTransform::Ensure(root);
        rect->SetLayout({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, viewSize, {0, 0});
        auto* scroll = root->AddComponent<engine::ScrollRect>();
        engine::SceneObject* content = engine::SceneObject::Create("Content");
        content->GetTransform()->SetParent(root->GetTransform(), false);
        auto* contentRect = engine::RectTransform::Ensure(content);
        contentRect->SetLayout({0, 1}, {0, 1}, {0, 1}, viewSize, {0, 0});
        scroll->content = contentRect;
        // On by default, so a test can fling the list by setting a velocity.
        scroll->inertia = true;
        L* list = root->AddComponent<L>();
        list->Content = contentRect;
        list->ScrollRect = scroll;
        return list;
    }

    // Steps of 0.02 s, so 50 frames make one second.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Runtime().Step(0.02f);
    }

    // What the owner last filled each element object with.
    std::map<engine::SceneObject*, int> filled;
    int gaveUp = 0;
    std::vector<int> destroyedWith;
    auto OnInit() {
        return [this](engine::SceneObject* go, int i) { filled[go] = i; };
    }
    auto OnDestroy() {
        return [this](engine::SceneObject* go, int i) {
            // Overwrites the old entry, so an element used again without a refill would show up
            // with the wrong index.
            filled[go] = i;
            destroyedWith.push_back(i);
            ++gaveUp;
        };
    }
};
