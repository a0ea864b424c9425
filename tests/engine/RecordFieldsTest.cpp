/*
 * Reads nested records from a JSON template into a component and copies them from one object tree
 * to another. Each record type lists its members in a static function, and the component lists its
 * own fields the same way, so lists, maps, optional values and references inside records are all
 * reached by name. A template is parsed first and then instantiated, and references must end up in
 * the new tree. A value that does not fit leaves its whole field at the default and logs one
 * error.
 */
#include "engine/RecordFields.h"

#include <gtest/gtest.h>

#include "engine/SceneObject.h"
#include "engine/Template.h"
#include "tests/support/TestWorld.h"

namespace {

struct Step {
    float delay = 0;
    std::string name = "none";
    engine::Ref<engine::Transform> at;
    static void RecordFields(engine::RecordTable<Step>& t) {
        t.Field("delay", &Step::delay).Field("name", &Step::name).Field("at", &Step::at);
    }
};

struct Sequence {
    bool loop = false;
    // The steps are held by pointer, so copying the list alone would share them between two
    // holders. A copy of the component has to make new steps.
    std::vector<std::shared_ptr<Step>> steps;
    static void RecordFields(engine::RecordTable<Sequence>& t) {
        t.Field("loop", &Sequence::loop).Field("steps", &Sequence::steps);
    }
};

struct RecordHolder : engine::Script {
    std::vector<Sequence> sequences;
    std::map<std::string, engine::Ref<engine::Transform>> points;
    std::optional<engine::AnimationCurve> curve;
    static void Fields(engine::FieldTable<RecordHolder>& t) {
        t.Field("sequences", &RecordHolder::sequences).Field("points", &RecordHolder::points).Field("curve", &RecordHolder::curve);
    }
};
ENGINE_COMPONENT(RecordHolder);

engine::Bytes B(const std::string& s) { return engine::Bytes(s.begin(), s.end()); }

// The second step and the second sequence leave members out on purpose, to show that these keep
// the defaults of their struct. The refs are the ids of the two children.
const char* kHolder = R"({"root": {"id": 1, "name": "Holder",
  "components": [{"type": "RecordHolder", "fields": {
      "sequences": [{"loop": true, "steps": [{"delay": 0.5, "name": "first", "at": {"ref": 2}}, {"delay": 1}]}, {}],
      "points": {"Left": {"ref": 2}, "Right": {"ref": 3}},
      "curve": {"keys": [[0, 0], [1, 1]], "postWrapMode": "PingPong"}}}],
  "children": [{"id": 2, "name": "L"}, {"id": 3, "name": "R"}]}})";

class RecordFieldsTest : public WorldTest {};

TEST_F(RecordFieldsTest, NestedRecordsMapsAndCurvesAreReadAndCopiedIntoTheNewTree) {
    std::string error;
    auto t = engine::Template::Parse("Holder", B(kHolder), &error);
    ASSERT_TRUE(t) << error;
    engine::SceneObject* copy = engine::SceneObject::Instantiate(t->Root());
    auto* holder = copy->GetComponent<RecordHolder>();
    ASSERT_TRUE(holder);
    ASSERT_EQ(holder->sequences.size(), 2u);
    const Sequence& s = holder->sequences[0];
    EXPECT_TRUE(s.loop);
    ASSERT_EQ(s.steps.size(), 2u);
    EXPECT_EQ(s.steps[0]->delay, 0.5f);
    EXPECT_EQ(s.steps[0]->name, "first");
    // The reference was written as id 2 and must point to the child of this copy, not to the one
    // in the template.
    EXPECT_EQ(s.steps[0]->at.Get(), copy->GetTransform()->Find("L"));
    EXPECT_EQ(s.steps[1]->name, "none");  // left out: the default
    EXPECT_FALSE(s.steps[1]->at);
    EXPECT_FALSE(holder->sequences[1].loop);
    EXPECT_TRUE(holder->sequences[1].steps.empty());
    ASSERT_EQ(holder->points.size(), 2u);
    EXPECT_EQ(holder->points.at("Right").Get(), copy->GetTransform()->Find("R"));
    ASSERT_TRUE(holder->curve);
    // Time 1.5 lies half a unit past the last key and turns back to 0.5, where the curve is 0.5. A
    // curve that held its last key would give 1.
    EXPECT_NEAR(holder->curve->Evaluate(1.5f), 0.5f, 1e-5f);

    // A copy of the copy points into its own tree and shares no step with the first.
    engine::SceneObject* again = engine::SceneObject::Instantiate(copy);
    auto* second = again->GetComponent<RecordHolder>();
    EXPECT_EQ(second->sequences[0].steps[0]->at.Get(), again->GetTransform()->Find("L"));
    EXPECT_NE(second->sequences[0].steps[0].get(), s.steps[0].get());
    // s still refers to the first holder, so a step shared by both would show the 9 there.
    second->sequences[0].steps[0]->delay = 9;
    EXPECT_EQ(s.steps[0]->delay, 0.5f);
}

TEST_F(RecordFieldsTest, AValueThatDoesNotFitIsRefusedWholeAndLogged) {
    // In turn: text for a number, a name the record does not list, a number for a reference, and a
    // curve key without its value.
    struct Case {
        const char* fields;
    } cases[] = {
        {R"({"sequences": [{"steps": [{"delay": "soon"}]}]})"},
        {R"({"sequences": [{"unknown": 1}]})"},
        {R"({"points": {"Left": 3}})"},
        {R"({"curve": {"keys": [[0]]}})"},
    };
    for (const Case& c : cases) {
        log.Clear();
        const std::string text = std::string(R"({"root": {"id": 1, "components": [{"type": "RecordHolder", "fields": )") +
                                 c.fields + "}]}}";
        auto t = engine::Template::Parse("Bad", B(text));
        // Parsing succeeds even with a bad field, so the object is still made and only that field
        // suffers.
        ASSERT_TRUE(t) << c.fields;
        auto* holder = engine::SceneObject::Instantiate(t->Root())->GetComponent<RecordHolder>();
        EXPECT_TRUE(holder->sequences.empty()) << c.fields;
        EXPECT_TRUE(holder->points.empty()) << c.fields;
        EXPECT_FALSE(holder->curve) << c.fields;
        // The log was cleared before parsing, so this covers parsing and instantiating together:
        // the error must be reported once, not by both.
        EXPECT_EQ(log.Count(engine::LogType::Error), 1) << c.fields;
    }
}

}  // namespace
