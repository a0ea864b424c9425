/*
 * Checks looking up objects by name, path, tag and component type, and what survives when a scene
 * is unloaded. Inactive objects are skipped unless the caller passes true. Child builds the small
 * hierarchies that the path queries walk, and the later tests spread objects over more than one
 * scene.
 */
#include "engine/Find.h"

#include <gtest/gtest.h>

#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "tests/support/TestWorld.h"

using engine::SceneObject;

namespace {

// SpecialMarker derives from it, so a search for Marker has to count both.
struct Marker : engine::Component {};
struct SpecialMarker : Marker {};

SceneObject* Child(SceneObject* parent, const char* name) {
    SceneObject* o = SceneObject::Create(name);
    o->GetTransform()->SetParent(parent->GetTransform(), false);
    return o;
}

}  // namespace

class FindTest : public WorldTest {};

TEST_F(FindTest, ByNameAndPathActiveOnlyUnlessAsked) {
    // Two chains A/B/C exist, one at the root and one under Other. A query that fits both shows
    // which is preferred.
    SceneObject* a = SceneObject::Create("A");
    SceneObject* b = Child(a, "B");
    SceneObject* c = Child(b, "C");
    SceneObject* other = SceneObject::Create("Other");
    SceneObject* nestedA = Child(other, "A");
    SceneObject* nestedC = Child(Child(nestedA, "B"), "C");

    struct Case {
        const char* query;
        SceneObject* active;  // with every object active
    } cases[] = {
        {"C", c}, {"A/B/C", c}, {"/A/B/C", c}, {"Other/A/B/C", nestedC}, {"/B", nullptr}, {"A/C", nullptr},
        {"", nullptr},
    };
    // A leading slash ties the path to a root object, so "/B" finds nothing. "A/C" fails because a
    // path can't skip a level.
    for (const Case& k : cases) EXPECT_EQ(SceneObject::Find(k.query), k.active) << k.query;

    b->SetActive(false);
    EXPECT_EQ(SceneObject::Find("A/B/C"), nestedC);  // the inactive chain is passed over
    // The nested chain doesn't count here, since its A is not a root.
    EXPECT_EQ(SceneObject::Find("/A/B/C"), nullptr);
    EXPECT_EQ(SceneObject::Find("/A/B/C", true), c);
    EXPECT_EQ(SceneObject::Find("B", true), b);
    // The outer C was never switched off itself. Its inactive parent is enough to hide it.
    EXPECT_EQ(SceneObject::Find("C"), nestedC);
}

TEST_F(FindTest, ByTagAndTypeAcrossScenes) {
    SceneObject* first = SceneObject::Create("first");
    first->SetTag("Player");
    first->AddComponent<Marker>();
    // The new scene becomes the active one, so second is created in it without being told.
    engine::Scene* extra = engine::SceneManager::CreateScene("Extra", true);
    SceneObject* second = SceneObject::Create("second");
    second->SetTag("Player");
    second->AddComponent<SpecialMarker>();
    EXPECT_EQ(second->GetScene(), extra);

    EXPECT_EQ(SceneObject::FindObjectsWithTag("Player"), (std::vector<SceneObject*>{first, second}));
    EXPECT_EQ(engine::FindObjectsOfType<Marker>().size(), 2u);
    EXPECT_EQ(engine::FindObjectOfType<SpecialMarker>()->GetSceneObject(), second);

    first->SetActive(false);
    EXPECT_EQ(SceneObject::FindWithTag("Player"), second);
    EXPECT_EQ(SceneObject::FindWithTag("Player", true), first);
    EXPECT_EQ(engine::FindObjectsOfType<Marker>().size(), 1u);
    EXPECT_EQ(engine::FindObjectsOfType<Marker>(true).size(), 2u);
}

TEST_F(FindTest, ObjectsKeptAcrossLoadsSurviveTheirScene) {
    SceneObject* kept = SceneObject::Create("kept");
    SceneObject* keptChild = Child(kept, "child");
    SceneObject* dropped = SceneObject::Create("dropped");
    engine::Ref<SceneObject> droppedRef(dropped);
    // Fetched before anything is kept, so it still names the scene that the objects were created
    // in.
    engine::Scene* main = engine::SceneManager::ActiveScene();
    // Keeping a child keeps its whole root.
    engine::Object::DontDestroyOnLoad(keptChild);
    EXPECT_NE(kept->GetScene(), main);
    EXPECT_EQ(keptChild->GetScene(), kept->GetScene());

    // Kept and its child have already moved to another scene, so they stay. Dropped goes with the
    // scene, and its Ref turns false.
    engine::SceneManager::UnloadScene(main);
    EXPECT_FALSE(droppedRef);
    EXPECT_EQ(SceneObject::Find("kept/child"), keptChild);
}
