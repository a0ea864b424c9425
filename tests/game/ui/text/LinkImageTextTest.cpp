/*
 * Checks a label that draws pictures inside its text. SetText finds the quad tags, readies one
 * pooled Image for each and notes which vertex each picture hangs on; building the mesh then uses
 * up those notes and flattens the tag's own quad so that it does not show. The same label can
 * colour its mesh with a gradient or in grey, and the last test covers which of them wins and how
 * the grey is switched from outside.
 */
#include "game/ui/text/LinkImageText.h"

#include <gtest/gtest.h>

#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "game/core/RectTransformHelper.h"
#include "game/core/TextUtils.h"
#include "tests/support/MemoryFont.h"
#include "tests/support/TestWorld.h"

using engine::Color32;

namespace {

class LinkImageTextTest : public WorldTest {
protected:
    LinkImageText* NewLabel() {
        auto* go = engine::SceneObject::Create("Label");
        // A layer other than the default lets the tests see that pictures take over the layer of
        // their label.
        go->SetLayer(5);
        engine::RectTransform::Ensure(go)->SetSizeDelta({400, 100});
        auto* label = go->AddComponent<LinkImageText>();
        label->SetFont(MemoryFont());
        label->SetFontSize(10);
        // With overflow the line does not wrap at the 400 wide rectangle, so the long tags stay on
        // one line.
        label->SetHorizontalOverflow(engine::HorizontalWrapMode::Overflow);
        return label;
    }
    static std::string Quad(const char* name, const char* size) {
        return std::string("<quad name=") + name + " size=" + size + " width=1 />";
    }
};

TEST_F(LinkImageTextTest, TwoInlineSpritesSitOnTheirTagCharacters) {
    LinkImageText* label = NewLabel();
    const std::string first = Quad("Icon_140_Gold", "20");
    label->SetText("a" + first + "b" + Quad("Icon_140_Heart", "12.5"));
    ASSERT_EQ(label->ImagesPool().size(), 2u);
    // Each tag's first character: position 1, and 2 + the first tag's length.
    const int second = 2 + static_cast<int>(first.size());
    // The noted vertex is the last of the four in the character's quad, hence 4 * position + 3.
    // The first tag is 43 characters long, so the second starts at 45 and notes vertex 183. The
    // list has to be read before GetMesh, which empties it.
    ASSERT_EQ(label->ImagesVertexIndex(), (std::vector<std::int32_t>{4 * 1 + 3, 4 * second + 3}));

    // The generator's quads before the collapse, to place the pictures against.
    engine::TextGenerator generator;
    ASSERT_TRUE(generator.Populate(label->OutputText(), label->GetGenerationSettings(label->GetRectTransform()->GetRect())));
    const engine::VertexHelper& plain = generator.Vertices();
    const engine::UIMesh& mesh = label->GetMesh();
    struct Expect {
        int vertex;
        float size;
    } expects[] = {{4 * 1 + 3, 20}, {4 * second + 3, 12.5f}};
    // A picture is a square of the tag's size, which may be a fraction. Its centre lies half its
    // size to the right of the noted vertex and a fixed 7 above it: size 20 moves it by 10 and
    // size 12.5 by 6.25, with the same 7 for both.
    for (std::size_t i = 0; i < 2; ++i) {
        engine::Image* image = label->ImagesPool()[i].Get();
        ASSERT_TRUE(image);
        EXPECT_TRUE(image->IsEnabled());
        EXPECT_EQ(image->GetSceneObject()->Layer(), 5);
        EXPECT_EQ(image->GetRectTransform()->Parent(), label->GetRectTransform());
        EXPECT_EQ(image->GetRectTransform()->SizeDelta(), (engine::Vector2{expects[i].size, expects[i].size}));
        const engine::UIVertex last = plain.GetVertex(expects[i].vertex);
        EXPECT_FLOAT_EQ(image->GetRectTransform()->AnchoredPosition().x, last.position.x + expects[i].size / 2);
        EXPECT_FLOAT_EQ(image->GetRectTransform()->AnchoredPosition().y, last.position.y + 7);
    }
    // The tag's first character collapses onto its first vertex: its quad is one point.
    const engine::Vector3 corner = plain.GetVertex(4).position;
    for (int k = 4; k < 8; ++k) EXPECT_EQ(mesh.vertices[static_cast<std::size_t>(k)].position, corner);
    // The generator's own quad has a real extent, which proves that the collapse was done by the
    // label.
    EXPECT_NE(plain.GetVertex(6).position, corner);
    EXPECT_TRUE(label->ImagesVertexIndex().empty());
}

TEST_F(LinkImageTextTest, PicturesAreReusedAndSpareOnesDisabled) {
    LinkImageText* label = NewLabel();
    label->SetText(Quad("A", "10") + Quad("B", "10"));
    ASSERT_EQ(label->ImagesPool().size(), 2u);
    // The raw pointers are kept to compare identity later: the pool has to hand back the same
    // objects in the same order.
    engine::Image* keep = label->ImagesPool()[0].Get();
    engine::Image* spare = label->ImagesPool()[1].Get();

    // With one tag left the second picture is only disabled. The pool stays at two, so a longer
    // text can take it up again without creating a new object.
    label->SetText("x" + Quad("A", "10"));
    ASSERT_EQ(label->ImagesPool().size(), 2u);
    EXPECT_TRUE(keep->IsEnabled());
    EXPECT_FALSE(spare->IsEnabled());

    label->SetText(Quad("A", "10") + Quad("B", "10") + Quad("C", "30%"));
    ASSERT_EQ(label->ImagesPool().size(), 3u);
    EXPECT_EQ(label->ImagesPool()[0].Get(), keep);
    EXPECT_EQ(label->ImagesPool()[1].Get(), spare);
    EXPECT_TRUE(spare->IsEnabled());
    // A size with a percent sign reads as the number before it.
    EXPECT_EQ(label->ImagesPool()[2]->GetRectTransform()->SizeDelta(), (engine::Vector2{30, 30}));
    // Three children after three texts with five tags in all: no picture was created twice.
    EXPECT_EQ(label->GetRectTransform()->ChildCount(), 3);
}

TEST_F(LinkImageTextTest, GreyWinsOverTheGradientAndMakeGreyRebuilds) {
    LinkImageText* label = NewLabel();
    label->IsUseGradient = true;
    label->StartColor = {255, 0, 0, 255};
    label->EndColor = {0, 0, 255, 255};
    label->SetText("ab");
    const engine::UIMesh& coloured = label->GetMesh();
    // Six vertices a character, not four: the gradient turns the quads into a triangle stream.
    ASSERT_EQ(coloured.vertices.size(), 12u);
    EXPECT_EQ(coloured.vertices[1].color, (Color32{255, 0, 0, 255}));  // top left
    EXPECT_EQ(coloured.vertices[0].color, (Color32{0, 0, 255, 255}));  // bottom left

    // The call is given only the rectangle and has to find the label on it. No rebuild is asked
    // for here, so MakeGrey must cause it itself, or the next GetMesh would still show the
    // gradient.
    RectTransformHelper::MakeGrey(label->GetRectTransform(), true, 0);
    EXPECT_TRUE(label->IsGrey);
    for (const engine::UIVertex& v : label->GetMesh().vertices) EXPECT_EQ(v.color, (Color32{209, 209, 209, 255}));

    // Grey leaves the gradient settings alone, so switching it off brings the start colour back.
    TextUtils::MakeGrey(label, false);
    EXPECT_EQ(label->GetMesh().vertices[1].color, (Color32{255, 0, 0, 255}));
    // A plain text cannot draw grey and is left alone.
    auto* plainText = engine::SceneObject::Create("Plain")->AddComponent<engine::Text>();
    TextUtils::MakeGrey(plainText, true);
    // Neither of the last two calls has a result to check; they only have to return for a text
    // without grey and for null.
    TextUtils::MakeGrey(nullptr, true);
}

}  // namespace
