/*
 * Draws text with images set into it. When the vertices are marked dirty, UpdateQuadImage converts
 * the text, finds its quad tags, and prepares one child image and one vertex index per tag.
 * OnPopulateMesh later uses those indexes to place the images, hide the quads beneath them and
 * apply grey or the gradient. Entry i of m_ImagesVertexIndex belongs to entry i of m_ImagesPool,
 * so both must keep the order of the tags.
 */
#include "game/ui/text/LinkImageText.h"

#include <charconv>

#include "engine/Application.h"
#include "engine/ComponentFields.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "game/assets/loaders/RSpriteLoader.h"
#include "game/core/Regex.h"
#include "game/core/StringUtils.h"
#include "game/core/Utf16.h"
#include "game/data/DataManager.h"
#include "game/data/tables/TableEnums.h"
#include "game/frame/ManagerMediator.h"

namespace {
[[maybe_unused]] const bool registered = (engine::DescribeComponent<LinkImageText>(), true);

// The grey every vertex takes: the game's light grey (0.82) in bytes.
constexpr engine::Color32 GreyVertex{209, 209, 209, 255};

// A size like "40" or "40.5"; "40%" reads as the number before the sign.
float ReadSize(std::string_view text) {
    if (!text.empty() && text.back() == '%') text.remove_suffix(1);
    // Text that does not parse leaves the value at 0, since from_chars writes only on success.
    float value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}
}  // namespace

const Regex& LinkImageText::s_ImageRegex() {
    // Group 1 is the sprite name, group 2 the size and group 3 the width. The name matches lazily,
    // so it ends at the first " size=" that fits instead of running on into a later tag.
    static const Regex regex(R"(<quad name=(.+?) size=(\d*\.?\d+%?) width=(\d*\.?\d+%?) />)", true);
    return regex;
}

void LinkImageText::Fields(engine::FieldTable<LinkImageText>& t) {
    t.Field("IsGrey", &LinkImageText::IsGrey)
        .Field("IsUseGradient", &LinkImageText::IsUseGradient)
        .Field("StartColor", &LinkImageText::StartColor)
        .Field("EndColor", &LinkImageText::EndColor)
        .Field("Whole", &LinkImageText::Whole)
        .Field("GradientType", &LinkImageText::m_GradientType)
        .Field("m_Everyword", &LinkImageText::m_Everyword);
}

void LinkImageText::CopyFrom(const LinkImageText& o, const engine::CloneMap& map) {
    Text::CopyFrom(o, map);
    IsGrey = o.IsGrey;
    IsUseGradient = o.IsUseGradient;
    StartColor = o.StartColor;
    EndColor = o.EndColor;
    Whole = o.Whole;
    m_GradientType = o.m_GradientType;
    m_Everyword = o.m_Everyword;
    // The copy's images are its own children; it finds none until it needs them.
}

void LinkImageText::SetVerticesDirty() {
    Text::SetVerticesDirty();
    // Replacing the text with its conversion marks the mesh dirty again.
    if (_updating) return;
    // The nested call made by SetText still reaches the base class; only the update is skipped,
    // which stops endless recursion.
    _updating = true;
    UpdateQuadImage();
    _updating = false;
}

void LinkImageText::UpdateQuadImage() {
    m_OutputText = StringUtils::UITextToRichText(text());
    SetText(m_OutputText);
    m_ImagesVertexIndex.clear();
    const auto matches = s_ImageRegex().Matches(m_OutputText);
    std::size_t ordinal = 0;
    for (const Regex::Match& match : matches) {
        // The match offset counts UTF-8 bytes, while the index allows four vertices per UTF-16
        // unit. A tag after a single "万" begins at byte 3 but at unit 1, so its quad is vertices 4
        // to 7 and the stored index is 7.
        const auto position = static_cast<std::int32_t>(Utf16::Length(std::string_view(m_OutputText).substr(0, match.groups[0].begin)));
        m_ImagesVertexIndex.push_back(4 * position + 3);
        // Destroyed images go first, so the size test counts live ones. At most one image is added
        // per tag, which is enough for m_ImagesPool[ordinal] to exist: with three tags and one
        // image, the first two passes add one each.
        std::erase_if(m_ImagesPool, [](const engine::Ref<engine::Image>& image) { return !image; });
        if (m_ImagesPool.size() < matches.size()) {
            engine::SceneObject* go = engine::SceneObject::Create("Image");
            go->SetLayer(GetSceneObject()->Layer());
            engine::RectTransform* rt = engine::RectTransform::Ensure(go);
            auto* image = go->AddComponent<engine::Image>();
            if (rt->Parent() != GetRectTransform()) rt->SetParent(GetRectTransform(), false);
            rt->SetLocalPosition(engine::Vector3::zero());
            rt->SetLocalRotation(engine::Quaternion::identity());
            rt->SetLocalScale(engine::Vector3::one());
            m_ImagesPool.emplace_back(image);
        }
        engine::Image* image = m_ImagesPool[ordinal].Get();
        // The size group sets both sides, so the image is square.
        const float size = ReadSize(match.Group(m_OutputText, 2));
        image->GetRectTransform()->SetSizeDelta({size, size});
        image->SetEnabled(true);
        DataManager* data = ManagerMediator::DataManager();
        // Outside play mode, or before the data is registered, the image is still sized and
        // enabled but no sprite is requested.
        if (engine::Application::IsPlaying() && data && data->IsRegisterComplete()) {
            auto id = StringUtils::ToEnum<SpriteId>(match.Group(m_OutputText, 1), static_cast<SpriteId>(-1));
            RSpriteLoader::SetSprite(image, id, false, nullptr);
        }
        ++ordinal;
    }
    // Surplus images are disabled rather than destroyed, ready for a text with more tags.
    for (std::size_t i = ordinal; i < m_ImagesPool.size(); ++i)
        if (m_ImagesPool[i]) m_ImagesPool[i]->SetEnabled(false);
}

void LinkImageText::OnPopulateMesh(engine::VertexHelper& vh) {
    Text::OnPopulateMesh(vh);
    const int count = vh.CurrentVertCount();
    for (std::size_t i = 0; i < m_ImagesVertexIndex.size() && i < m_ImagesPool.size(); ++i) {
        const int v = m_ImagesVertexIndex[i];
        // The mesh can hold fewer vertices than the tag's position implies; such an image keeps
        // its previous place.
        if (v >= count || !m_ImagesPool[i]) continue;
        const engine::UIVertex last = vh.GetVertex(v);
        engine::RectTransform* rt = m_ImagesPool[i]->GetRectTransform();
        // Half the width is added so that an image with a centred pivot starts at the quad's last
        // vertex: x = 100 and width 40 give 120.
        rt->SetAnchoredPosition({last.position.x + rt->GetRect().width / 2, last.position.y + 7});
        const engine::UIVertex first = vh.GetVertex(v - 3);
        // Pulling the other three corners onto the first leaves a quad without area, so nothing of
        // it shows behind the image. The vertices stay in the mesh, which keeps the gradient's
        // groups aligned.
        for (int k = v - 2; k <= v; ++k) {
            engine::UIVertex moved = vh.GetVertex(k);
            moved.position = first.position;
            vh.SetVertex(k, moved);
        }
    }
    // The indexes serve one mesh build; UpdateQuadImage fills them again.
    m_ImagesVertexIndex.clear();
    if (!IsGrey && !IsUseGradient) return;
    std::vector<engine::UIVertex> stream = vh.GetUIVertexStream();
    // Grey wins when both options are set, and it also makes each vertex fully opaque.
    if (IsGrey) {
        for (engine::UIVertex& vertex : stream) vertex.color = GreyVertex;
    } else {
        ApplyGradient(stream, GradientSettings{StartColor, EndColor, Whole, m_GradientType, m_Everyword});
    }
    SetTriangleStream(vh, stream);
}
