/*
 * Checks the record that describes one effect, both built by hand and read from table rows. Type
 * and body point are kept as text and read through getters that turn the text into an enum value,
 * with -1 for a type that does not parse; the type setter writes the text back. The tests follow a
 * record from its empty state through loading, answers drawn from its path, copying and clearing.
 */
#include "game/presentation/EffectDatabase.h"

#include <gtest/gtest.h>

#include "game/data/tables/TableTemplates.h"
#include "tests/game/data/TableTestSupport.h"
#include "tests/support/TestWorld.h"

namespace {

class EffectDatabaseTest : public WorldTest {};

// One table row as text cells. The cells are matched to columns by position, so their order must
// not change; the tests vary the id, type and fade and share the rest.
DataPacker::Row EffectRow(const std::string& id, const std::string& type, const std::string& fade) {
    return {id, "Buff_Fire", "fire", "Prefabs/Effects/Buff_Fire", type, "FX_Center", "0.25", "2", "1", "0.5", "-2", fade, "", "0"};
}

TEST_F(EffectDatabaseTest, ANewRecordIsAnEmptyDescription) {
    EffectDatabase d;
    EXPECT_EQ(static_cast<int>(d.EffectType()), -1);
    EXPECT_EQ(static_cast<int>(d.BodyPoint()), -1);
    EXPECT_EQ(d.UISortingLayerType(), SortingLayerType::Default);
    EXPECT_FALSE(d.IsFadeOut());
    EXPECT_FALSE(d.IsUIEffect());
    EXPECT_EQ(d.EffectScale, engine::Vector3::one());
}

TEST_F(EffectDatabaseTest, RowsReadTheirColumnsAndTheFadeCellDecidesTheFade) {
    TestDataManager data;
    data.Load({{"effect", {EffectRow("1", "BornInWorld", "0"), EffectRow("2", "FollowBodyPoint", "1"),
                           EffectRow("3", "BindToBodyPoint", "-1"), EffectRow("4", "NoSuchType", "")}}});
    struct Case {
        int id;
        int type;
        bool fade;
    } cases[] = {{1, 4, false}, {2, 1, true}, {3, 0, true}, {4, -1, true}};
    // The cells 1 and -1 both turn the fade on and 0 turns it off, so what counts is being zero,
    // not being one.
    for (const Case& c : cases) {
        auto* row = data.GetTableData<TableTemplateEffect>(c.id);
        ASSERT_TRUE(row) << c.id;
        EffectDatabase& d = *row->EffectDatabaseValue;
        EXPECT_EQ(static_cast<int>(d.EffectType()), c.type) << c.id;
        EXPECT_EQ(d.IsFadeOut(), c.fade) << c.id;
        EXPECT_EQ(d.BodyPoint(), BodyPoint::FX_Center) << c.id;
        EXPECT_FLOAT_EQ(d.DelayTime, 0.25f);
        EXPECT_FLOAT_EQ(d.DurationTime, 2);
        EXPECT_EQ(d.PositionOffset, engine::Vector3(1, 0.5f, -2));
        EXPECT_TRUE(d.CameraShakeResourcePath.empty());
    }
    // A name that does not parse keeps reading -1, and a set type is read back with its name.
    EffectDatabase& bad = *data.GetTableData<TableTemplateEffect>(4)->EffectDatabaseValue;
    // Row 4 was read once in the loop; a second read must still give -1.
    EXPECT_EQ(static_cast<int>(bad.EffectType()), -1);
    bad.SetEffectType(EffectType::FollowBodyPoint);
    EXPECT_EQ(bad._effectTypeString, "FollowBodyPoint");
    EXPECT_EQ(bad.EffectType(), EffectType::FollowBodyPoint);
}

TEST_F(EffectDatabaseTest, UITemplatesAndTheEffectName) {
    struct Case {
        const char* path;
        bool ui;
        const char* name;
    } cases[] = {
        {"Prefabs/UIEffects/Other_AddEnergy", true, "Other_AddEnergy"},
        {"Prefabs/UIs/Widgets/Glow.prefab", true, "Glow"},
        {"Prefabs/Effects/Buff_Fire.prefab", false, "Buff_Fire"},
        {"Buff_Smoke", false, "Buff_Smoke"},
    };
    // The folder decides, not the name: UIEffects and UIs count as UI, Effects does not. The name
    // is the last part of the path without its extension.
    for (const Case& c : cases) {
        EffectDatabase d;
        d.EffectResourcePath = c.path;
        EXPECT_EQ(d.IsUIEffect(), c.ui) << c.path;
        EXPECT_EQ(d.EffectName(), c.name) << c.path;
    }
}

TEST_F(EffectDatabaseTest, ClearEmptiesTheDescriptionAndACopySharesNothing) {
    EffectDatabase d;
    d.EffectResourcePath = "Prefabs/Effects/Buff_Fire";
    d.SetEffectType(EffectType::BornInWorld);
    d._bodyPointString = "CloseUp";
    // Read before the clear, so that Clear has to reset a value that was already parsed and not
    // just the text.
    ASSERT_EQ(d.BodyPoint(), BodyPoint::CloseUp);
    d.PositionOffset = {1, 2, 3};
    d.SetIsFadeOut(true);
    d.SetUISortingLayerType(SortingLayerType::UIForeground);

    auto copy = std::static_pointer_cast<EffectDatabase>(d.DeepCopy());
    copy->PositionOffset.x = 9;
    EXPECT_EQ(d.PositionOffset.x, 1);
    EXPECT_EQ(copy->EffectType(), EffectType::BornInWorld);
    EXPECT_EQ(copy->_isFadeOut, 1);

    d.Clear();
    EXPECT_EQ(static_cast<int>(d.EffectType()), -1);
    EXPECT_EQ(static_cast<int>(d.BodyPoint()), -1);
    EXPECT_TRUE(d.EffectResourcePath.empty());
    EXPECT_FALSE(d.IsFadeOut());
    EXPECT_EQ(d.PositionOffset, engine::Vector3::zero());
    // The sorting layer is not part of what Clear empties.
    EXPECT_EQ(d.UISortingLayerType(), SortingLayerType::UIForeground);
}

}  // namespace
