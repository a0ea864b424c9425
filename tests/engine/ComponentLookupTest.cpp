// Finding components by a base type or an interface: the answer for one component type must not
// carry over to another, and the pointer handed back is the component's own, seen as that type.
#include <gtest/gtest.h>

#include <vector>

#include "engine/EventHandlers.h"
#include "engine/SceneObject.h"
#include "engine/Component.h"
#include "tests/support/TestWorld.h"

namespace {

class Shape : public engine::Script {};
class Box : public Shape {};
class Ball : public Shape {};
class Plain : public engine::Script {};
// Its Shape part does not start where the object does.
struct Tagged {
    virtual ~Tagged() = default;
    int tag = 7;
};
class TaggedBox : public Tagged, public Shape {};
class Clicked : public engine::Script, public engine::IPointerClickHandler {
public:
    void OnPointerClick(engine::PointerEventData&) override {}
};

using ComponentLookupTest = WorldTest;

TEST_F(ComponentLookupTest, ABaseTypeOrAnInterfaceFindsEachComponentTypeByItsOwnAnswer) {
    auto* boxes = engine::SceneObject::Create("Boxes");
    Box* box = boxes->AddComponent<Box>();
    auto* plain = engine::SceneObject::Create("Plain");
    plain->AddComponent<Plain>();
    auto* mixed = engine::SceneObject::Create("Mixed");
    Clicked* clicked = mixed->AddComponent<Clicked>();
    Ball* ball = mixed->AddComponent<Ball>();
    TaggedBox* tagged = mixed->AddComponent<TaggedBox>();

    // Asked in turns, so that every type is answered once before it is asked again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(boxes->GetComponent<Shape>(), box);
        EXPECT_EQ(boxes->GetComponent<engine::IPointerClickHandler>(), nullptr);
        EXPECT_EQ(plain->GetComponent<Shape>(), nullptr);
        EXPECT_EQ(plain->GetComponent<engine::IPointerClickHandler>(), nullptr);
        EXPECT_EQ(mixed->GetComponent<Shape>(), ball);
        EXPECT_EQ(mixed->GetComponent<engine::IPointerClickHandler>(), static_cast<engine::IPointerClickHandler*>(clicked));
        EXPECT_EQ(mixed->GetComponents<Shape>(), (std::vector<Shape*>{ball, static_cast<Shape*>(tagged)}));
        EXPECT_EQ(mixed->GetComponents<Box>(), std::vector<Box*>{});
        EXPECT_EQ(mixed->GetComponent<TaggedBox>()->tag, 7);
    }
}

}  // namespace
