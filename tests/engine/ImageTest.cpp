/*
 * Checks the geometry that UI images produce: corner positions, texture coordinates and covered
 * area for sliced, partly filled, aspect-preserving and raw images. A test builds an image through
 * the fixture, or a raw image by itself, changes its settings and reads GetMesh(), which has to
 * reflect the settings made so far. Positions are compared in the rectangle's own space, so the
 * pivot decides where zero lies. Area() backs up the checks on corners, because a mesh can have
 * the right bounds and still leave gaps or overlap itself.
 */
#include "engine/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/Texture.h"
#include "tests/support/TestWorld.h"

using engine::Image;
using engine::Vector2;

namespace {

class ImageTest : public WorldTest {
protected:
    // A 100 x 60 rectangle with its pivot at the lower-left corner.
    Image* Make(Vector2 size = {100, 60}) {
        // With the pivot at zero, mesh positions run from 0 to the size, so the tests can read
        // them as distances from the lower-left corner. A test that needs another origin sets the
        // pivot again.
        auto* image = engine::SceneObject::Create("Image")->AddComponent<Image>();
        image->GetRectTransform()->SetPivot({0, 0});
        image->GetRectTransform()->SetSizeDelta(size);
        return image;
    }
    // A 30 x 30 sprite in the upper-right of a 60 x 60 texture with a 10-pixel frame.
    static std::shared_ptr<engine::Sprite> Framed() {
        // The rectangle starts at pixel 30 of 60, so the sprite's uvs run from 0.5 to 1 on both
        // axes, and a 10-pixel border is 10/60 of the uv range. An offset rectangle exposes code
        // that takes uvs from the whole texture.
        auto texture = std::make_shared<engine::Texture2D>("Frame", 60, 60);
        return std::make_shared<engine::Sprite>("Frame", texture, engine::Rect(30, 30, 30, 30), Vector2(0.5f, 0.5f),
                                                engine::Vector4(10, 10, 10, 10));
    }
    // Area covered by the mesh's triangles.
    static float Area(const engine::UIMesh& mesh) {
        float area = 0;
        for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            auto p = [&](std::size_t k) { return mesh.vertices[mesh.indices[i + k]].position; };
            // Half the absolute cross product of two edges, so winding does not matter. (0,0),
            // (100,0), (100,60) gives |100 * 60 - 100 * 0| / 2 = 3000. Overlapping triangles count
            // twice, which is why an exact total also rules out overlap.
            area += std::fabs((p(1).x - p(0).x) * (p(2).y - p(0).y) - (p(2).x - p(0).x) * (p(1).y - p(0).y)) / 2;
        }
        return area;
    }
};

}  // namespace

TEST_F(ImageTest, SlicedKeepsTheFrameAndStretchesTheMiddle) {
    Image* image = Make();
    image->SetSprite(Framed());
    image->SetType(Image::Type::Sliced);
    const auto& mesh = image->GetMesh();
    // Nine quads of four vertices; neighbouring quads do not share corners.
    ASSERT_EQ(mesh.vertices.size(), 36u);
    // Sets fold the repeated corners into the distinct grid lines, four on each axis. The
    // comparison of floats is exact, so the mesh must compute these values without rounding drift.
    std::set<float> xs, ys, us, vs;
    for (const engine::UIVertex& v : mesh.vertices) {
        xs.insert(v.position.x);
        ys.insert(v.position.y);
        us.insert(v.uv0.x);
        vs.insert(v.uv0.y);
    }
    EXPECT_EQ(xs, (std::set<float>{0, 10, 90, 100}));
    EXPECT_EQ(ys, (std::set<float>{0, 10, 50, 60}));
    // The grid lines in uv space: 0.5, 0.667, 0.833 and 1. The border keeps its share of the
    // texture while the middle third is stretched over 80 x 40 units.
    EXPECT_EQ(us, (std::set<float>{0.5f, 0.5f + 10.0f / 60, 1 - 10.0f / 60, 1}));
    EXPECT_EQ(vs, us);
    EXPECT_FLOAT_EQ(Area(mesh), 6000);
    // The preferred width of a sliced image is its left and right borders, 10 + 10, and not the
    // sprite's width of 30.
    EXPECT_FLOAT_EQ(image->PreferredWidth(), 20);

    image->SetFillCenter(false);
    // Eight quads remain. The missing middle is 100 - 20 by 60 - 20, which leaves 6000 - 3200 =
    // 2800 of area.
    EXPECT_EQ(image->GetMesh().vertices.size(), 32u);
    EXPECT_FLOAT_EQ(Area(image->GetMesh()), 6000 - 80 * 40);

    // A rectangle narrower than the frame shrinks the frame in proportion.
    image->GetRectTransform()->SetSizeDelta({10, 60});
    xs.clear();
    for (const engine::UIVertex& v : image->GetMesh().vertices) xs.insert(v.position.x);
    // Borders of 10 + 10 must fit into 10, so both are scaled by 10/20 to 5. They meet at x = 5
    // and the two inner grid lines become one.
    EXPECT_EQ(xs, (std::set<float>{0, 5, 10}));

    // Without a frame a sliced image is a simple one.
    image->SetSprite(nullptr);
    // The type is still Sliced and the centre is still switched off, yet the single quad is drawn
    // whole.
    EXPECT_EQ(image->GetMesh().vertices.size(), 4u);
}

TEST_F(ImageTest, HorizontalAndVerticalFillsCutFromTheirOrigin) {
    struct Row {
        Image::FillMethod method;
        int origin;
        float amount;
        float x0, y0, x1, y1;
    } rows[] = {
        {Image::FillMethod::Horizontal, 0, 0.25f, 0, 0, 25, 60},
        {Image::FillMethod::Horizontal, 1, 0.25f, 75, 0, 100, 60},
        {Image::FillMethod::Vertical, 0, 0.5f, 0, 0, 100, 30},
        {Image::FillMethod::Vertical, 1, 0.5f, 0, 30, 100, 60},
    };
    // Origin 0 is the left or bottom edge and 1 the right or top. A quarter of the width 100 from
    // the right therefore spans 75 to 100, and half of the height 60 from the top spans 30 to 60.
    for (const Row& row : rows) {
        Image* image = Make();
        image->SetSprite(Framed());
        image->SetType(Image::Type::Filled);
        image->SetFillMethod(row.method);
        image->SetFillOrigin(row.origin);
        image->SetFillAmount(row.amount);
        const auto& v = image->GetMesh().vertices;
        ASSERT_EQ(v.size(), 4u);
        // Vertex 0 is the lower-left corner and vertex 2 the upper-right, so these two describe
        // the whole quad.
        EXPECT_FLOAT_EQ(v[0].position.x, row.x0);
        EXPECT_FLOAT_EQ(v[0].position.y, row.y0);
        EXPECT_FLOAT_EQ(v[2].position.x, row.x1);
        EXPECT_FLOAT_EQ(v[2].position.y, row.y1);
        // The sprite is cut with the rectangle: uvs run over the same part of the sprite.
        EXPECT_FLOAT_EQ(v[0].uv0.x, 0.5f + 0.5f * row.x0 / 100);
        // For the fill from the bottom, y1 = 30 gives 0.5 + 0.5 * 30 / 60 = 0.75, half way up the
        // sprite's part of the texture.
        EXPECT_FLOAT_EQ(v[2].uv0.y, 0.5f + 0.5f * row.y1 / 60);
    }
    Image* empty = Make();
    empty->SetType(Image::Type::Filled);
    empty->SetFillAmount(0);
    // A fill of zero gives no vertices at all, rather than a quad without area.
    EXPECT_TRUE(empty->GetMesh().vertices.empty());
}

TEST_F(ImageTest, RadialFillSweepsFromItsOriginInItsDirection) {
    Image* image = Make({100, 100});
    image->SetType(Image::Type::Filled);
    image->SetFillMethod(Image::FillMethod::Radial360);
    // On a square each eighth of the sweep covers an eighth of the area.
    for (float amount : {0.125f, 0.5f, 0.625f, 1.0f}) {
        image->SetFillAmount(amount);
        // An eighth is the triangle between the centre, the middle of a side and a corner: 50 * 50
        // / 2 = 1250 of 10000. The amount 0.625 ends inside a third quadrant, so whole and partly
        // covered quadrants are both exercised.
        EXPECT_NEAR(Area(image->GetMesh()), 10000 * amount, 0.05f) << amount;
    }
    EXPECT_EQ(image->GetMesh().vertices.size(), 16u);  // a full sweep is one quad a quadrant

    struct Row {
        int origin;
        bool clockwise;
        float minX, maxX, minY, maxY;  // bounds of a quarter sweep
    } rows[] = {
        {2, true, 50, 100, 50, 100},   // from the top, clockwise: upper right
        {2, false, 0, 50, 50, 100},    // from the top, counter-clockwise: upper left
        {0, true, 0, 50, 0, 50},       // from the bottom, clockwise: lower left
        {1, true, 50, 100, 0, 50},     // from the right, clockwise: lower right
    };
    // A quarter sweep fills exactly one 50 x 50 quadrant, so its bounds alone tell the origin and
    // the direction.
    image->SetFillAmount(0.25f);
    for (const Row& row : rows) {
        image->SetFillOrigin(row.origin);
        image->SetFillClockwise(row.clockwise);
        // The start values lie far outside the rectangle, so the first vertex replaces them; an
        // empty mesh would leave them in place and fail the checks.
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        for (const engine::UIVertex& v : image->GetMesh().vertices) {
            minX = std::min(minX, v.position.x);
            maxX = std::max(maxX, v.position.x);
            minY = std::min(minY, v.position.y);
            maxY = std::max(maxY, v.position.y);
        }
        EXPECT_NEAR(minX, row.minX, 1e-3f) << row.origin << row.clockwise;
        EXPECT_NEAR(maxX, row.maxX, 1e-3f) << row.origin << row.clockwise;
        EXPECT_NEAR(minY, row.minY, 1e-3f) << row.origin << row.clockwise;
        EXPECT_NEAR(maxY, row.maxY, 1e-3f) << row.origin << row.clockwise;
        // A triangle across the quadrant would have the same bounds but only 1250 of area; 2500
        // shows that the quadrant is full.
        EXPECT_NEAR(Area(image->GetMesh()), 2500, 0.05f);
    }
}

TEST_F(ImageTest, PreserveAspectAndNativeSize) {
    Image* image = Make({100, 100});
    // A centred pivot puts zero in the middle of the rectangle. The 2:1 sprite keeps the full
    // width of 100 and gets a height of 50, so y runs from -25 to 25.
    image->GetRectTransform()->SetPivot({0.5f, 0.5f});
    auto texture = std::make_shared<engine::Texture2D>("Wide", 20, 10);
    image->SetSprite(std::make_shared<engine::Sprite>("Wide", texture, engine::Rect(0, 0, 20, 10), Vector2(0.5f, 0.5f)));
    image->SetPreserveAspect(true);
    const auto& v = image->GetMesh().vertices;
    EXPECT_FLOAT_EQ(v[0].position.y, -25);
    EXPECT_FLOAT_EQ(v[1].position.y, 25);
    EXPECT_FLOAT_EQ(v[0].position.x, -50);

    // Spreads the anchors first, so that SetNativeSize has to bring them back together as well as
    // write the size.
    image->GetRectTransform()->SetAnchorMax({1, 1});
    image->SetNativeSize();
    EXPECT_EQ(image->GetRectTransform()->SizeDelta(), Vector2(20, 10));
    EXPECT_EQ(image->GetRectTransform()->AnchorMax(), image->GetRectTransform()->AnchorMin());
    // This sprite has no border, so the preferred size is its full pixel size.
    EXPECT_FLOAT_EQ(image->PreferredWidth(), 20);
    EXPECT_FLOAT_EQ(image->PreferredHeight(), 10);
}

TEST_F(ImageTest, RawImageDrawsItsUvRectangle) {
    auto* raw = engine::SceneObject::Create("Raw")->AddComponent<engine::RawImage>();
    raw->SetTexture(std::make_shared<engine::Texture2D>("Sheet", 64, 32));
    raw->SetUvRect({0.5f, 0, 0.5f, 0.25f});
    const auto& v = raw->GetMesh().vertices;
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[0].uv0, Vector2(0.5f, 0));
    EXPECT_EQ(v[2].uv0, Vector2(1, 0.25f));
    raw->SetNativeSize();
    // The native size counts only the part shown: 64 * 0.5 = 32 by 32 * 0.25 = 8.
    EXPECT_EQ(raw->GetRectTransform()->SizeDelta(), Vector2(32, 8));
}
