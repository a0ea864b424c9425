#pragma once
// A two-colour gradient over a text's vertices, per character or over the whole text.
#include <cstdint>
#include <vector>

#include "engine/Color.h"
#include "engine/Graphic.h"

enum class WholeType : std::int32_t { Every = 0, Whole = 1 };
enum class GradientType : std::int32_t { TopToDown = 0, DownToTop = 1, LeftToRight = 2, RightToLeft = 3, LeftSlope = 4, RightSlope = 5 };

struct GradientSettings {
    engine::Color32 startColor{255, 255, 255, 255};
    engine::Color32 endColor{0, 0, 0, 255};
    WholeType whole = WholeType::Every;
    GradientType type = GradientType::TopToDown;
    int everyword = 6;
};

// Colours the triangle stream in place. In Every mode each full group of `everyword` vertices
// is coloured against its own box and a short trailing group stays as it was. A box of zero
// width or height gives the start colour where its direction divides by it.
void ApplyGradient(std::vector<engine::UIVertex>& stream, const GradientSettings& settings);
// Replaces the builder's mesh by the triangle stream.
void SetTriangleStream(engine::VertexHelper& vh, const std::vector<engine::UIVertex>& stream);

class GradientText : public engine::BaseMeshEffect {
public:
    engine::Color32 OneColor{255, 255, 255, 255};
    engine::Color32 TwoColor{0, 0, 0, 255};
    WholeType m_Whole = WholeType::Every;
    GradientType m_GradientType = GradientType::TopToDown;
    std::int32_t m_Everyword = 6;

    void ModifyMesh(engine::VertexHelper& vh) override;
    static void Fields(engine::FieldTable<GradientText>& t);
};
