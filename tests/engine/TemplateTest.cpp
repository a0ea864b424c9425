/*
 * Parses JSON object trees into templates and checks both the template and the copies made from
 * it. Two small script components register their fields by name, so the parser can fill them and
 * turn {"ref": id} entries into pointers. The tests follow one tree from parsing, where nothing
 * wakes, through Instantiate, where references must land inside the new copy. Others feed
 * malformed trees, which yield no template, and faulty components or fields, which are logged
 * while the template is still made. The fixture's log is what the error counts are read from.
 */
#include "engine/Template.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/Application.h"
#include "engine/ComponentFields.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/Texture.h"
#include "engine/Find.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "tests/support/TestWorld.h"

using engine::Ref;
using engine::SceneObject;
using engine::Transform;

namespace {

// Has one field of each kind the tree below fills: number, string, vector, object reference,
// component reference and a list of references. A field is reachable from JSON only under the name
// given to it in Fields.
struct TemplateSeeker : engine::Script {
    float speed = 0;
    std::string label;
    engine::Vector3 offset;
    Ref<SceneObject> target;
    Ref<Transform> anchor;
    std::vector<Ref<SceneObject>> route;
    // Not registered in Fields, so it is purely a count of Awake calls: 0 in a template, 1 in a
    // woken copy.
    int awakes = 0;

    static void Fields(engine::FieldTable<TemplateSeeker>& t) {
        t.Field("speed", &TemplateSeeker::speed)
            .Field("label", &TemplateSeeker::label)
            .Field("offset", &TemplateSeeker::offset)
            .Field("target", &TemplateSeeker::target)
            .Field("anchor", &TemplateSeeker::anchor)
            .Field("route", &TemplateSeeker::route);
    }

protected:
    void Awake() override { ++awakes; }
};
ENGINE_COMPONENT(TemplateSeeker);

struct TemplateBeacon : engine::Script {
    int strength = 1;
    // The JSON names an object id here too; {"ref": 1} must resolve to the TemplateSeeker on
    // object 1, not to the object itself.
    Ref<TemplateSeeker> follower;
    static void Fields(engine::FieldTable<TemplateBeacon>& t) {
        t.Field("strength", &TemplateBeacon::strength).Field("follower", &TemplateBeacon::follower);
    }
};
ENGINE_COMPONENT(TemplateBeacon);

// Takes the string's characters without a terminating zero, so the parser sees exactly the JSON
// text.
engine::Bytes B(const std::string& s) { return engine::Bytes(s.begin(), s.end()); }

// A root whose seeker points at a grandchild defined after it, and a grandchild whose beacon
// points back at the root's seeker.
const char* kTree = R"({"root": {"id": 1, "name": "Board", "layer": 3,
  "components": [{"type": "TemplateSeeker", "fields": {"speed": 2.5, "label": "root", "offset": [1, 2, 3],
      "target": {"ref": 4}, "anchor": {"ref": 2}, "route": [{"ref": 2}, {"ref": 4}]}}],
  "children": [
    {"id": 2, "name": "Row", "position": [0, 1, 0], "children": [
      {"id": 4, "name": "Tile", "position": [5, 0, 0], "euler": [0, 0, 90], "active": false,
       "components": [{"type": "TemplateBeacon", "fields": {"strength": 7, "follower": {"ref": 1}}}]}]},
    {"id": 3, "name": "Hint", "tag": "EditorOnly", "scale": [2, 2, 2]}]}})";

}  // namespace

class TemplateTest : public WorldTest {};

TEST_F(TemplateTest, ParsesNestedTreeOutsideTheScenesWithoutWakingIt) {
    auto t = engine::Template::Parse("Board", B(kTree));
    ASSERT_TRUE(t);
    SceneObject* root = t->Root();
    ASSERT_TRUE(root);
    // Board, Row, Tile and Hint.
    EXPECT_EQ(t->ObjectCount(), 4);
    EXPECT_TRUE(engine::World::Get().IsAssetObject(root));
    EXPECT_FALSE(root->ActiveInHierarchy());
    // Even with true as the second argument the search must not return the template's root,
    // because a template lives outside the scenes.
    EXPECT_EQ(SceneObject::Find("Board", true), nullptr);
    auto* seeker = root->GetComponent<TemplateSeeker>();
    ASSERT_TRUE(seeker);
    EXPECT_EQ(seeker->awakes, 0);
    EXPECT_FLOAT_EQ(seeker->speed, 2.5f);
    EXPECT_EQ(seeker->label, "root");
    Transform* tile = root->GetTransform()->Find("Row/Tile");
    ASSERT_TRUE(tile);
    // Object 4 comes later in the text than the field that refers to it, so a reference cannot be
    // settled while the fields are first read; it has to wait until the whole tree exists.
    EXPECT_EQ(seeker->target.Get(), tile->GetSceneObject());
    EXPECT_EQ(seeker->anchor.Get(), root->GetTransform()->Find("Row"));
    ASSERT_EQ(seeker->route.size(), 2u);
    EXPECT_EQ(tile->GetComponent<TemplateBeacon>()->follower.Get(), seeker);
    EXPECT_FALSE(tile->GetSceneObject()->ActiveSelf());
    EXPECT_EQ(root->GetTransform()->Find("Hint")->GetSceneObject()->Tag(), "EditorOnly");
}

TEST_F(TemplateTest, CopiesPointReferencesIntoTheCopyAndWakeIt) {
    auto t = engine::Template::Parse("Board", B(kTree));
    ASSERT_TRUE(t);
    SceneObject* a = SceneObject::Instantiate(t->Root());
    SceneObject* b = SceneObject::Instantiate(t->Root());
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->ActiveInHierarchy());
    EXPECT_EQ(a->Layer(), 3);
    auto* seeker = a->GetComponent<TemplateSeeker>();
    // The template's own count stayed at 0, so the 1 comes from waking this copy, and from waking
    // it just once.
    EXPECT_EQ(seeker->awakes, 1);
    EXPECT_EQ(seeker->offset, engine::Vector3(1, 2, 3));
    Transform* tile = a->GetTransform()->Find("Row/Tile");
    ASSERT_TRUE(tile);
    EXPECT_EQ(seeker->target.Get(), tile->GetSceneObject());
    // route[1] is {"ref": 4}: references held in a list are redirected to the copy just like
    // single ones.
    EXPECT_EQ(seeker->route[1].Get(), tile->GetSceneObject());
    EXPECT_EQ(tile->GetComponent<TemplateBeacon>()->follower.Get(), seeker);
    EXPECT_EQ(tile->GetComponent<TemplateBeacon>()->strength, 7);
    // Waking the copy does not switch on a child that the tree marked inactive.
    EXPECT_FALSE(tile->GetSceneObject()->ActiveSelf());
    // The angle is compared with a tolerance because it is read back from a rotation and may
    // differ in the last digits.
    EXPECT_NEAR(tile->LocalEulerAngles().z, 90.0f, 1e-3f);
    // Two copies never share a reference, and the template is untouched by either.
    EXPECT_NE(b->GetComponent<TemplateSeeker>()->target.Get(), seeker->target.Get());
    EXPECT_EQ(t->Root()->GetComponent<TemplateSeeker>()->target.Get(), t->Root()->GetTransform()->Find("Row/Tile")->GetSceneObject());
    // A copy of a copy still points into itself.
    SceneObject* c = SceneObject::Instantiate(a);
    EXPECT_EQ(c->GetComponent<TemplateSeeker>()->target.Get(), c->GetTransform()->Find("Row/Tile")->GetSceneObject());
}

TEST_F(TemplateTest, TemplateObjectsCannotBeMovedIntoAScene) {
    auto t = engine::Template::Parse("Board", B(kTree));
    SceneObject* holder = SceneObject::Create("Holder");
    // The call is refused with one logged error and leaves the holder without children, so a
    // template cannot leak into a scene through reparenting.
    t->Root()->GetTransform()->SetParent(holder->GetTransform());
    EXPECT_EQ(holder->GetTransform()->ChildCount(), 0);
    EXPECT_EQ(log.Count(engine::LogType::Error, "template objects stay"), 1);
}

TEST_F(TemplateTest, BadTreesAreRefusedAndBadPartsLeftOut) {
    // The first five rows break the tree itself: no JSON, no root, id 1 used twice, children that
    // are not a list, a position of two numbers. They give no template. The last four have a sound
    // tree with an unknown component, a value of the wrong type, a reference to the absent id 9
    // and an unknown field. Those still give a template and log one error holding the text in
    // error; a null there skips the log check.
    struct Case {
        const char* json;
        bool made;
        const char* error;
    } cases[] = {
        {"not json", false, nullptr},
        {R"({"objects": []})", false, nullptr},
        {R"({"root": {"id": 1, "children": [{"id": 1}]}})", false, nullptr},
        {R"({"root": {"children": {"id": 2}}})", false, nullptr},
        {R"({"root": {"position": [1, 2]}})", false, nullptr},
        {R"({"root": {"components": [{"type": "NoSuchComponent"}]}})", true, "NoSuchComponent"},
        {R"({"root": {"components": [{"type": "TemplateSeeker", "fields": {"speed": "fast"}}]}})", true, "does not fit"},
        {R"({"root": {"components": [{"type": "TemplateSeeker", "fields": {"target": {"ref": 9}}}]}})", true, "does not fit"},
        {R"({"root": {"components": [{"type": "TemplateSeeker", "fields": {"colour": 1}}]}})", true, "no field colour"},
    };
    for (const Case& c : cases) {
        // Cleared for each row, so that a count of 1 cannot include errors from the rows before.
        log.Clear();
        std::string error;
        auto t = engine::Template::Parse("T", B(c.json), &error);
        EXPECT_EQ(static_cast<bool>(t), c.made) << c.json;
        if (!c.made) {
            EXPECT_FALSE(error.empty()) << c.json;
        }
        if (c.error) {
            EXPECT_EQ(log.Count(engine::LogType::Error, c.error), 1) << c.json;
        }
    }
    // A deep chain is refused, not recursed into without end.
    std::string deep;
    // Opens 100 nested child lists around an empty object, and the second loop closes them in
    // step, so the text is well formed and only its depth can be the reason for refusal.
    for (int i = 0; i < 100; ++i) deep += R"({"children": [)";
    deep += "{}";
    for (int i = 0; i < 100; ++i) deep += "]}";
    EXPECT_FALSE(engine::Template::Parse("Deep", B(R"({"root": )" + deep + "}")));
}

// Labels and images name their font and sprite by resource path; copies share them.
TEST_F(TemplateTest, LabelsAndImagesNameTheirFontAndSpriteByPath) {
    // Must come before Parse: the missing font is already reported before a copy is made, so
    // resource paths are looked up during parsing.
    engine::Application::SetDataPath(TILEGAME_CONTENT_DIR);
    auto t = engine::Template::Parse("T", B(R"({"root": {"id": 1, "components": [
        {"type": "Image", "fields": {"sprite": "UI/Atlases/Common/Icons#Icon_140_Heart"}}], "children": [
        {"id": 2, "name": "Label", "components": [{"type": "Text", "fields": {"font": "Fonts/DejaVuSans", "text": "12"}}]},
        {"id": 3, "name": "Broken", "components": [{"type": "Text", "fields": {"font": "Fonts/NoSuchFont"}}]}]}})"));
    ASSERT_TRUE(t);
    // The message names the object, component and field, which is how the faulty entry is found in
    // a large tree.
    EXPECT_EQ(log.Count(engine::LogType::Error, "Broken.Text.font does not fit"), 1);
    SceneObject* copy = SceneObject::Instantiate(t->Root());
    const auto& sprite = copy->GetComponent<engine::Image>()->GetSprite();
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->Name(), "Icon_140_Heart");
    auto* label = copy->GetTransform()->Find("Label")->GetSceneObject()->GetComponent<engine::Text>();
    ASSERT_TRUE(label->GetFont());
    // A width above zero shows that the font is usable for measuring, not merely present.
    EXPECT_GT(label->PreferredWidth(), 0);
    // The object and its Text survive a font that cannot be found; only the font is left unset.
    EXPECT_FALSE(copy->GetTransform()->Find("Broken")->GetSceneObject()->GetComponent<engine::Text>()->GetFont());
}
