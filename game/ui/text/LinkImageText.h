#pragma once
// The rich label: a text whose quad tags show inline sprite pictures over their first
// character, drawn grey or with a gradient. The pictures are image children created on first
// need and kept for reuse.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Text.h"
#include "game/ui/text/GradientText.h"

class Regex;

namespace engine {
class Image;
}

class LinkImageText : public engine::Text {
public:
    bool IsGrey = false;
    bool IsUseGradient = false;
    engine::Color32 StartColor{255, 255, 255, 255};
    engine::Color32 EndColor{0, 0, 0, 255};
    WholeType Whole = WholeType::Every;
    GradientType m_GradientType = GradientType::TopToDown;
    std::int32_t m_Everyword = 6;

    static const Regex& s_ImageRegex();

    const std::string& OutputText() const { return m_OutputText; }
    const std::vector<engine::Ref<engine::Image>>& ImagesPool() const { return m_ImagesPool; }
    const std::vector<std::int32_t>& ImagesVertexIndex() const { return m_ImagesVertexIndex; }

    void SetVerticesDirty() override;

    void CopyFrom(const LinkImageText& original, const engine::CloneMap& map);
    static void Fields(engine::FieldTable<LinkImageText>& t);

protected:
    void OnPopulateMesh(engine::VertexHelper& vh) override;

private:
    void UpdateQuadImage();

    std::string m_OutputText;
    std::vector<engine::Ref<engine::Image>> m_ImagesPool;
    std::vector<std::int32_t> m_ImagesVertexIndex;
    bool _updating = false;
};
