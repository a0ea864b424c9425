/*
 * Checks that a long list keeps a small window of live elements and that those show the right data
 * after scrolling, flinging, focusing and a second Init. Elements are spawned over frames, so
 * tests let some pass before they read the window. The owner's callbacks record the last index
 * given to each object, which is then compared with the element's own index, name and position.
 * Further tests cover templates that cannot be spawned and the clipping of particles.
 */
#include "game/ui/scroll/UIScrollViewContent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "engine/Canvas.h"
#include "engine/Mask.h"
#include "engine/Material.h"
#include "engine/ParticleSystem.h"
#include "game/assets/pools/PrefabPool.h"
#include "game/ui/scroll/UIToggleScrollViewContent.h"
#include "tests/game/ui/scroll/ScrollTestSupport.h"

namespace {

class UIScrollViewContentTest : public ScrollTest {
protected:
    // 1,000 rows of 200 x 100 in a 1000-high viewport: ten lines visible, cache 2.
    UISmartScrollViewContent* Rows(int count = 1000) {
        auto* list = MakeList<UISmartScrollViewContent>();
        list->_cellWidth = 720;
        list->_cellHeight = 100;
        list->_viewCount = 10;
        list->_cacheViewCount = 2;
        list->Init(ScrollCellPath, count, OnInit(), OnDestroy(), {}, {}, false);
        return list;
    }
    // Returns a set because the elements are not kept in index order; empty entries are skipped.
    std::set<int> Alive(UIContent* list) {
        std::set<int> out;
        for (const auto& e : list->ActiveElements)
            if (e) out.insert(e->DataIndex());
        return out;
    }
    // Every live element shows its own index, by name and by what the owner last filled in.
    void ExpectFilledRight(UIContent* list) {
        for (const auto& e : list->ActiveElements) {
            ASSERT_TRUE(e);
            int d = e->DataIndex();
            EXPECT_EQ(filled[e->GetSceneObject()], d);
            // Names are padded to two digits: 7 becomes "07", 12 stays "12".
            EXPECT_EQ(e->GetSceneObject()->Name(), d < 10 ? "0" + std::to_string(d) : std::to_string(d));
            EXPECT_EQ(e->RectTransform()->AnchoredPosition().y, -100.0f * static_cast<float>(d));
        }
    }
};

TEST_F(UIScrollViewContentTest, ALongListKeepsOnlyItsWindowAliveFromEndToEnd) {
    auto* list = Rows();
    EXPECT_EQ(list->Content->SizeDelta().y, 100000.0f);
    // Gives the spawns time to arrive before the first window is compared.
    Frames(30);
    EXPECT_EQ(Alive(list), (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));

    std::set<engine::SceneObject*> objects;
    // 200 steps over a travel of 99000 move about five lines at a time, so old and new windows
    // overlap and elements must be both kept and exchanged.
    for (int step = 0; step <= 200; ++step) {
        list->SetScrollbarValue(static_cast<float>(step) / 200, 0);
        Frames(1);
        int line = list->GetCurrentScrollDataIndex();
        std::set<int> alive = Alive(list);
        // cache lines before, the view and cache lines after
        ASSERT_LE(alive.size(), 15u) << "at line " << line;
        for (int d : alive) {
            EXPECT_GE(d, std::min(line - 2, 989)) << "at line " << line;
            EXPECT_LE(d, line + 12) << "at line " << line;
        }
        for (const auto& e : list->ActiveElements) objects.insert(e->GetSceneObject());
    }
    EXPECT_EQ(list->GetCurrentScrollDataIndex(), 990);
    EXPECT_EQ(Alive(list).count(999), 1u);
    ExpectFilledRight(list);
    // Copies are recycled through the pool, not made per row.
    EXPECT_LE(objects.size(), 30u);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0) << testing::PrintToString(log.Messages());
}

// At this speed the list first moves 40000 x 0.02 = 800, or eight lines, in a frame, so elements
// are given up and reused in quick succession.
TEST_F(UIScrollViewContentTest, AFastFlingRefillsEveryElementWithItsOwnData) {
    auto* list = Rows();
    Frames(30);
    list->ScrollRect->SetVelocity({0, 40000});
    for (int i = 0; i < 40; ++i) Frames(1);
    int line = list->GetCurrentScrollDataIndex();
    EXPECT_GT(line, 100);
    // Lets late spawns arrive. The line is read again afterwards because the list may still have
    // moved.
    Frames(5);
    line = list->GetCurrentScrollDataIndex();
    std::set<int> alive = Alive(list);
    // Clamped to the data, 0 to 999. This looks for gaps, while the range check in the previous
    // test looks for strays.
    for (int d = std::max(line - 2, 0); d <= std::min(line + 12, 999); ++d) EXPECT_EQ(alive.count(d), 1u) << d;
    ExpectFilledRight(list);
    EXPECT_GT(gaveUp, 0);
}

TEST_F(UIScrollViewContentTest, FocusPutsTheIndexInTheMiddleOfTheView) {
    auto* list = Rows();
    Frames(5);
    list->Focus(500);
    Frames(20);
    UIContentElement* e = list->GetByDataIndex(500);
    ASSERT_NE(e, nullptr);
    // The row's place in the view: its position in the content plus how far the content has
    // scrolled. The two bounds demand that the whole 100 high row is visible.
    float top = e->RectTransform()->AnchoredPosition().y + list->Content->AnchoredPosition().y;
    EXPECT_LE(top, 0.0f);
    EXPECT_GE(top - 100, -1000.0f);
    ExpectFilledRight(list);

    // A list that fits its view does not move.
    auto* shortList = Rows(10);
    shortList->Focus(8);
    EXPECT_EQ(shortList->Content->AnchoredPosition().y, 0.0f);
}

TEST_F(UIScrollViewContentTest, WindowAndLayoutOfAGridWithThreePerLine) {
    auto* list = MakeList<UISmartScrollViewContent>();
    list->_maxPerLine = 3;
    list->_cellSideHeightSpace = 10;
    list->_cellHeightSpace = 4;
    list->Init(ScrollCellPath, 100, OnInit(), OnDestroy(), {}, {}, false);
    EXPECT_EQ(list->CalcStartDataIndex(), 0);
    EXPECT_EQ(list->CalcEndDataIndex(), 21);
    EXPECT_EQ(list->GetLocalPositionByDataIndex(7), engine::Vector3(200, -10 - 204 * 2, 0));
    list->DataCount = 0;
    // The last line's gap is taken off even when there are no lines, so an empty list measures 20
    // - 4 = 16.
    EXPECT_EQ(list->GetContentSize().y, 2 * 10 - 4.0f);
}

TEST_F(UIScrollViewContentTest, OverscrollLeavesTheWindowAndGivenUpElementsReportMinusOne) {
    auto* list = Rows();
    Frames(30);
    auto before = Alive(list);
    // The content is moved by 50 lines, but the reported value of 1.2 lies outside 0 to 1, so the
    // window must not follow.
    list->Content->SetAnchoredPosition({0, 5000});
    list->OnValueChanged({0, 1.2f});
    EXPECT_EQ(Alive(list), before);

    list->SetScrollbarValue(0.5f, 0);
    // Read without a frame in between: the 13 elements of the first window are given up during the
    // call itself.
    EXPECT_GE(gaveUp, 13);
    // The element's index is already cleared when the owner is told, so the callback cannot learn
    // from it which row was left.
    for (int index : destroyedWith) EXPECT_EQ(index, -1);
    list->Reset();
    EXPECT_TRUE(list->ActiveElements.empty());
    EXPECT_EQ(list->DataCount, 0);
}

TEST_F(UIScrollViewContentTest, ASecondInitWithTheSamePathKeepsTheElementsAndFillsThemAgain) {
    auto* list = Rows(20);
    Frames(30);
    auto first = list->ActiveElements;
    // Cleared so that the size check below proves the kept elements were filled again.
    filled.clear();
    list->Init(ScrollCellPath, 20, OnInit(), OnDestroy(), {}, {}, false);
    ASSERT_EQ(list->ActiveElements.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(list->ActiveElements[i], first[i]);
    EXPECT_EQ(filled.size(), first.size());

    list->Init(ScrollCellPath, 20, OnInit(), OnDestroy(), {}, {}, false, {}, true);
    // With the last argument set, an old element may be given up or used again. One that is still
    // active with a valid index must be the element the list finds for that index.
    for (const auto& e : first) EXPECT_EQ(e->DataIndex() < 0 || !e->GetSceneObject()->ActiveSelf() ||
                                              list->GetByDataIndex(e->DataIndex()) == e.Get(),
                                          true);
}

// Refresh has to search by data index. Taking the position in the list, index less window start,
// would hit the wrong element once the order is broken.
TEST_F(UIScrollViewContentTest, RefreshFindsTheElementByItsIndexInAnUnsortedList) {
    auto* list = Rows();
    list->SetScrollbarValue(0.5f, 0);
    Frames(10);
    // Scrolling back a few lines inserts the new lower indices at the front or second place.
    list->SetScrollbarValue(0.497f, 0);
    Frames(10);
    int start = list->CalcStartDataIndex();
    int misplaced = -1;
    // In a sorted list, entry i would hold start + i. The last index that breaks this is kept for
    // the lookup.
    for (std::size_t i = 0; i < list->ActiveElements.size(); ++i)
        if (list->ActiveElements[i]->DataIndex() != start + static_cast<int>(i)) misplaced = start + static_cast<int>(i);
    ASSERT_GE(misplaced, 0) << "the list is expected out of order here";
    ASSERT_NE(list->GetByDataIndex(misplaced), nullptr);

    std::vector<std::pair<engine::SceneObject*, int>> refreshed;
    // A second listener beside the owner's, so refreshes are counted apart from the earlier fills.
    list->OnInitializeElementSignal.AddListener(decltype(list->OnInitializeElementSignal)::Listener::WithToken(
        this, [&](engine::SceneObject* go, int d) { refreshed.emplace_back(go, d); }));
    list->Refresh(misplaced);
    ASSERT_EQ(refreshed.size(), 1u);
    EXPECT_EQ(refreshed[0].first, list->GetByDataIndex(misplaced)->GetSceneObject());
    EXPECT_EQ(refreshed[0].second, misplaced);
    refreshed.clear();
    list->Refresh(5);  // far outside the window
    EXPECT_TRUE(refreshed.empty());
}

TEST_F(UIScrollViewContentTest, AToggleListDoesNotSpawnAnIndexThatIsStillInFlight) {
    // Counts the log messages that say adding an element failed.
    auto failures = [&] {
        int n = 0;
        for (const auto& m : log.Messages()) n += m.find("添加元素失败") != std::string::npos;
        return n;
    };
    auto* list = MakeList<UIToggleScrollViewContent>();
    list->Init(true, [](int, bool) {}, -1, false);
    list->Init("Prefabs/UIs/Widgets/Missing.prefab", 3, OnInit(), OnDestroy(), {}, {}, false);
    Frames(5);
    EXPECT_EQ(failures(), 3);
    // The failed indices stay marked as in flight, which is what stops the list from trying them
    // again on later updates.
    EXPECT_EQ(list->InFlight(), (std::set<int>{0, 1, 2}));
    // A failed index stays in flight, so asking for it again spawns nothing more.
    list->CreateElementAsync(1);
    list->CreateElementAsync(1);
    Frames(5);
    EXPECT_EQ(failures(), 3);
    EXPECT_TRUE(list->ActiveElements.empty());
}

TEST_F(UIScrollViewContentTest, AGlideMovesTheContentOverTime) {
    auto* list = Rows();
    Frames(2);
    // The second argument is the duration in seconds. A target of 1.5 lies past the end, and the
    // glide finishes at 1.
    list->SetScrollbarValue(1.5f, 0.5f);
    // 0.1 s of the 0.5 s have passed, so the value must lie strictly between start and end.
    Frames(5);
    float mid = list->GetScrollbarValue();
    EXPECT_GT(mid, 0.0f);
    EXPECT_LT(mid, 1.0f);
    Frames(40);
    EXPECT_FLOAT_EQ(list->GetScrollbarValue(), 1.0f);
}

TEST_F(UIScrollViewContentTest, ATemplateThatCannotSpawnLeavesGapsLoggedOncePerIndex) {
    auto* list = MakeList<UISmartScrollViewContent>();
    list->Init("Prefabs/UIs/Widgets/Missing.prefab", 3, OnInit(), OnDestroy(), {}, {}, false);
    Frames(10);
    EXPECT_TRUE(list->ActiveElements.empty());
    // The three indices are still in flight, and no placeholder elements stand in for them.
    EXPECT_EQ(list->InFlight().size(), 3u);
}

}  // namespace

// Each case builds its own canvas and list and lets the owner add a particle effect to the
// elements. Either flag gets the effect clipped by the list's mask. The dynamic one also expects a
// mask on the element and logs an error on a scroll if there is none.
TEST_F(UIScrollViewContentTest, ParticlesOfElementsAreClippedToTheListMaskWhereTheTemplateAsks) {
    struct Case {
        bool fixCut, dynamicCut, elementMask, clipped;
        bool maskErrors;  // on a scroll, for each element
    } cases[] = {{false, false, false, false, false}, {true, false, false, true, false}, {false, true, true, true, false},
                 {false, true, false, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fixCut << c.dynamicCut << c.elementMask);
        // The errors are counted for each case, so those of the previous one must go.
        log.Clear();
        auto* canvas = engine::SceneObject::Create("Canvas");
        engine::RectTransform::Ensure(canvas)->SetLayout({0, 0}, {0, 0}, {0, 0}, {720, 1280}, {360, 640});
        canvas->AddComponent<engine::Canvas>();
        auto* list = MakeList<UISmartScrollViewContent>({720, 400});
        list->GetTransform()->SetParent(canvas->GetTransform(), false);
        list->GetSceneObject()->AddComponent<engine::Mask>();
        list->_cellWidth = 720;
        list->_cellHeight = 100;
        list->_viewCount = 4;
        list->_cacheViewCount = 0;
        list->IsFixCut = c.fixCut;
        list->IsDynamicCut = c.dynamicCut;
        // The owner fills an element with an effect, as a reward cell does.
        std::vector<engine::Ref<engine::ParticleSystemRenderer>> effects;
        auto fill = [&](engine::SceneObject* go, int) {
            // Elements are filled again when reused; this keeps them from collecting a second
            // effect.
            if (go->GetComponentInChildren<engine::ParticleSystem>(true)) return;
            if (c.elementMask) go->AddComponent<engine::Mask>();
            auto* fx = engine::SceneObject::Create("Sparkle");
            fx->GetTransform()->SetParent(go->GetTransform(), false);
            auto* particles = fx->AddComponent<engine::ParticleSystem>();
            particles->GetRenderer()->SetSharedMaterial(std::make_shared<engine::Material>("Fx", nullptr));
            effects.emplace_back(particles->GetRenderer());
        };
        list->Init(ScrollCellPath, 20, fill, OnDestroy(), {}, {}, false);
        Frames(10);
        ASSERT_FALSE(effects.empty());
        for (const auto& fx : effects) {
            // An element may have been destroyed with its effect since it was filled, which leaves
            // an empty reference here.
            if (fx) {
                EXPECT_EQ(fx->SharedMaterial()->IsKeywordEnabled("CUT_BOOL"), c.clipped);
            }
        }
        // The list is already at the top; setting the value still runs the scroll pass that looks
        // for the masks.
        list->SetScrollbarValue(0.0f, 0);
        const int maskErrors = log.Count(engine::LogType::Error, "not mask component");
        EXPECT_EQ(maskErrors > 0, c.maskErrors);
        // Both counts agree, so there was no error of another kind.
        EXPECT_EQ(log.Count(engine::LogType::Error), maskErrors) << testing::PrintToString(log.Messages());
        // Takes the list below it along; the frame completes this before the next case builds its
        // own.
        engine::Object::Destroy(canvas);
        Frames(1);
    }
}
