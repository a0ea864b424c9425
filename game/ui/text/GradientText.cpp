/*
 * Recolours mesh vertices by where they lie inside a bounding box. ModifyMesh pulls the triangle
 * stream from the builder, ApplyGradient chooses the boxes and vertex ranges, and Colour blends
 * each vertex before the stream is written back. ApplyGradient needs no component, so
 * LinkImageText calls it from its own mesh step.
 */
#include "game/ui/text/GradientText.h"

#include <algorithm>

#include "engine/ComponentFields.h"

namespace {
[[maybe_unused]] const bool registered = (engine::DescribeComponent<GradientText>(), true);

struct Box {
    float minX, minY, maxX, maxY;
    explicit Box(const engine::UIVertex& v)
        : minX(v.position.x), minY(v.position.y), maxX(v.position.x), maxY(v.position.y) {}
    void Add(const engine::UIVertex& v) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y);
        maxY = std::max(maxY, v.position.y);
    }
};

float Ratio(float part, float whole) { return whole == 0 ? 0.0f : part / whole; }

// Gives 0 at the start colour and 1 at the end colour for a point inside the box. With a box 10
// wide and 20 high, LeftSlope gives the top right corner (0 + 10) / 30, about 0.33, and the bottom
// right corner 30 / 30 = 1.
float Weight(const Box& b, float x, float y, GradientType type) {
    float w = b.maxX - b.minX, h = b.maxY - b.minY;
    switch (type) {
        case GradientType::TopToDown: return Ratio(b.maxY - y, h);
        case GradientType::DownToTop: return Ratio(y - b.minY, h);
        case GradientType::LeftToRight: return Ratio(x - b.minX, w);
        case GradientType::RightToLeft: return Ratio(b.maxX - x, w);
        case GradientType::LeftSlope: return Ratio((b.maxY - y) + (x - b.minX), w + h);
        case GradientType::RightSlope: return Ratio((b.maxY - y) + (b.maxX - x), w + h);
    }
    return 0;
}

// Blends in float so a falling channel works too, then truncates: from 255 to 0 at 0.5 is 127.5,
// stored as 127.
std::uint8_t Channel(std::uint8_t from, std::uint8_t to, float f) {
    float v = static_cast<float>(from) + f * (static_cast<float>(to) - static_cast<float>(from));
    return static_cast<std::uint8_t>(std::clamp(static_cast<int>(v), 0, 255));
}

void Colour(std::vector<engine::UIVertex>& stream, std::size_t begin, std::size_t end, const Box& box,
            const GradientSettings& s) {
    for (std::size_t i = begin; i < end; ++i) {
        engine::UIVertex& v = stream[i];
        float f = Weight(box, v.position.x, v.position.y, s.type);
        // The blend replaces the vertex's former colour, alpha included; nothing is multiplied in.
        v.color = engine::Color32{Channel(s.startColor.r, s.endColor.r, f), Channel(s.startColor.g, s.endColor.g, f),
                                  Channel(s.startColor.b, s.endColor.b, f), Channel(s.startColor.a, s.endColor.a, f)};
    }
}
}  // namespace

void ApplyGradient(std::vector<engine::UIVertex>& stream, const GradientSettings& s) {
    if (stream.empty()) return;
    Box box(stream[0]);
    if (s.whole == WholeType::Whole) {
        // The box has to span the whole stream before the first vertex is coloured, hence two
        // passes.
        for (const engine::UIVertex& v : stream) box.Add(v);
        Colour(stream, 0, stream.size(), box, s);
        return;
    }
    // Zero would divide by zero in the modulo below, and a negative count would become huge in the
    // cast.
    if (s.everyword <= 0) return;
    const auto group = static_cast<std::size_t>(s.everyword);
    for (std::size_t i = 0; i < stream.size(); ++i) {
        box.Add(stream[i]);
        // With groups of 6, i = 5 colours vertices 0 to 5 and restarts the box at vertex 6, so one
        // group's extent never leaks into the next.
        if ((i + 1) % group == 0) {
            Colour(stream, i + 1 - group, i + 1, box, s);
            if (i + 1 < stream.size()) box = Box(stream[i + 1]);
        }
    }
}

void SetTriangleStream(engine::VertexHelper& vh, const std::vector<engine::UIVertex>& stream) {
    vh.Clear();
    vh.AddUIVertexTriangleStream(stream);
}

void GradientText::Fields(engine::FieldTable<GradientText>& t) {
    t.Field("OneColor", &GradientText::OneColor)
        .Field("TwoColor", &GradientText::TwoColor)
        .Field("m_Whole", &GradientText::m_Whole)
        .Field("m_GradientType", &GradientText::m_GradientType)
        .Field("m_Everyword", &GradientText::m_Everyword);
}

void GradientText::ModifyMesh(engine::VertexHelper& vh) {
    if (!IsActiveAndEnabled()) return;
    std::vector<engine::UIVertex> stream = vh.GetUIVertexStream();
    if (stream.empty()) return;
    ApplyGradient(stream, GradientSettings{OneColor, TwoColor, m_Whole, m_GradientType, m_Everyword});
    SetTriangleStream(vh, stream);
}
