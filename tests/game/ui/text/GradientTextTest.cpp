/*
 * Checks the gradient that recolours text vertices, first as a plain function and then as a
 * component on a label. ApplyGradient works in place on a triangle stream: it measures the bounds
 * of each group of vertices, or of the whole stream, and sets each colour from the vertex's place
 * within them. The component applies the same colouring while the label builds its mesh, so its
 * effect goes away when it is disabled.
 */
#include "game/ui/text/GradientText.h"

#include <gtest/gtest.h>

#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/Text.h"
#include "tests/support/MemoryFont.h"
#include "tests/support/TestWorld.h"

using engine::Color32;
using engine::UIVertex;

namespace {

class GradientTextTest : public WorldTest {};

// Quads as triangle streams of six vertices: a box from (x, 0) to (x + 10, 10) per character.
std::vector<UIVertex> Characters(int count) {
    // The order in a box is bottom left, top left, top right, top right, bottom right, bottom
    // left. The tests index by it: 0 is bottom left, 1 top left, 2 top right. Boxes are 10 wide
    // with gaps of 10, so two of them span x 0 to 30.
    std::vector<UIVertex> stream;
    for (int i = 0; i < count; ++i) {
        float x = static_cast<float>(i) * 20;
        engine::Vector3 bl{x, 0, 0}, tl{x, 10, 0}, tr{x + 10, 10, 0}, br{x + 10, 0, 0};
        for (engine::Vector3 p : {bl, tl, tr, tr, br, bl}) stream.push_back(UIVertex{p, Color32{1, 2, 3, 4}, {}});
    }
    return stream;
}

TEST_F(GradientTextTest, DirectionsRunFromTheStartColourToTheEndColour) {
    const Color32 white{255, 255, 255, 255}, black{0, 0, 0, 255};
    struct Case {
        GradientType type;
        Color32 bottomLeft, topLeft, topRight;
    } cases[] = {
        {GradientType::TopToDown, black, white, white},
        {GradientType::DownToTop, white, black, black},
        {GradientType::LeftToRight, white, white, black},
        {GradientType::RightToLeft, black, black, white},
        // Half way along the slope: 255 - 0.5 * 255 = 127.5, truncated.
        {GradientType::LeftSlope, {127, 127, 127, 255}, white, {127, 127, 127, 255}},
        {GradientType::RightSlope, black, {127, 127, 127, 255}, white},
    };
    // One box is enough, since its three checked corners tell all six directions apart. The slopes
    // start at a top corner and end at the opposite bottom one, which puts the other two corners
    // at the half-way colour.
    for (const Case& c : cases) {
        std::vector<UIVertex> stream = Characters(1);
        ApplyGradient(stream, GradientSettings{white, black, WholeType::Every, c.type, 6});
        EXPECT_EQ(stream[0].color, c.bottomLeft) << static_cast<int>(c.type);
        EXPECT_EQ(stream[1].color, c.topLeft) << static_cast<int>(c.type);
        EXPECT_EQ(stream[2].color, c.topRight) << static_cast<int>(c.type);
    }
}

TEST_F(GradientTextTest, EveryModeColoursFullGroupsAndWholeModeTheWholeText) {
    const Color32 from{200, 0, 0, 255}, to{0, 0, 200, 255}, untouched{1, 2, 3, 4};
    std::vector<UIVertex> stream = Characters(13);
    // Thirteen boxes make 78 vertices, so the resize to 80 leaves two that do not fill a group of
    // six. They must keep their old colour, and must not be read past the end as a full group.
    stream.resize(80, UIVertex{{300, 5, 0}, untouched, {}});
    ApplyGradient(stream, GradientSettings{from, to, WholeType::Every, GradientType::LeftToRight, 6});
    for (int group = 0; group < 13; ++group) {
        EXPECT_EQ(stream[static_cast<std::size_t>(group * 6)].color, from) << group;  // each box starts again
        EXPECT_EQ(stream[static_cast<std::size_t>(group * 6 + 2)].color, to) << group;
    }
    EXPECT_EQ(stream[78].color, untouched);
    EXPECT_EQ(stream[79].color, untouched);

    std::vector<UIVertex> whole = Characters(2);  // x from 0 to 30
    ApplyGradient(whole, GradientSettings{from, to, WholeType::Whole, GradientType::LeftToRight, 6});
    EXPECT_EQ(whole[0].color, from);
    // Red is 200 - 200 / 3 = 133.3 and blue 200 / 3 = 66.7; both are cut, not rounded, to 133 and
    // 66.
    EXPECT_EQ(whole[2].color, (Color32{133, 0, 66, 255}));  // x 10: a third of the way
    // Index 10 is the bottom right corner of the second box, at x 30, the far end of the shared
    // bounds.
    EXPECT_EQ(whole[10].color, to);
}

TEST_F(GradientTextTest, AFlatBoxGivesTheStartColour) {
    const Color32 from{10, 20, 30, 40}, to{250, 250, 250, 250};
    // All six points coincide, so width and height are zero and a position within the box cannot
    // be found by division. The expected answer is the start colour, with its alpha of 40.
    std::vector<UIVertex> stream(6, UIVertex{{5, 5, 0}, Color32{}, {}});
    for (GradientType type : {GradientType::TopToDown, GradientType::LeftToRight, GradientType::LeftSlope}) {
        ApplyGradient(stream, GradientSettings{from, to, WholeType::Every, type, 6});
        for (const UIVertex& v : stream) EXPECT_EQ(v.color, from);
    }
}

TEST_F(GradientTextTest, TheEffectRecoloursATextMeshWhileEnabled) {
    auto* go = engine::SceneObject::Create("Label");
    auto* text = go->AddComponent<engine::Text>();
    text->SetFont(MemoryFont());
    text->SetFontSize(10);
    text->SetText("ab");
    auto* gradient = go->AddComponent<GradientText>();
    gradient->OneColor = {255, 0, 0, 255};
    gradient->TwoColor = {0, 0, 255, 255};
    // The colours are plain fields, so the rebuild is asked for once they are set. Group size and
    // direction keep their defaults, which run from OneColor at the top to TwoColor at the bottom.
    text->SetVerticesDirty();
    const engine::UIMesh& mesh = text->GetMesh();
    ASSERT_EQ(mesh.vertices.size(), 12u);  // the triangle stream, six a character
    float top = mesh.vertices[1].position.y, bottom = mesh.vertices[0].position.y;
    ASSERT_GT(top, bottom);
    EXPECT_EQ(mesh.vertices[1].color, (Color32{255, 0, 0, 255}));
    EXPECT_EQ(mesh.vertices[0].color, (Color32{0, 0, 255, 255}));
    gradient->SetEnabled(false);
    // Without the effect the mesh is back to four vertices a character in the text's own white, so
    // both the layout and the colours are restored.
    EXPECT_EQ(text->GetMesh().vertices.size(), 8u);
    EXPECT_EQ(text->GetMesh().vertices[0].color, (Color32{255, 255, 255, 255}));
}

}  // namespace
