// Every UI component type registered by name for templates, with the field tables of the
// canvas, camera and rectangle components kept apart from their classes. The canvas calls it
// when the program starts, so a UI template can name any of them even when no code of the
// program names the type (the engine is a static library: an unnamed file would be left out).
#include "engine/UIComponentFields.h"

#include <nlohmann/json.hpp>

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/ComponentFields.h"
#include "engine/GraphicRaycaster.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/Shadow.h"
#include "engine/Text.h"
#include "engine/Texture.h"
#include "engine/Font.h"

namespace engine {
namespace {

// A rectangle field read through its setter, so the layout follows at once.
ComponentField RectField(std::string name, void (RectTransform::*set)(Vector2)) {
    ComponentField f;
    f.name = std::move(name);
    f.read = [set](Component& c, const nlohmann::json& j, const TemplateRefs&) {
        float v[2] = {};
        if (!detail::ReadFloats(j, v, 2)) return false;
        (static_cast<RectTransform&>(c).*set)(Vector2(v[0], v[1]));
        return true;
    };
    // The type's own copy hook copies the layout.
    f.copy = [](const Component&, Component&, const CloneMap&) {};
    return f;
}

// An asset field given by resource path, set through the component's setter; copies share the
// asset through the type's own copy.
template <class C, class A>
ComponentField AssetField(std::string name, void (C::*set)(std::shared_ptr<A>),
                          std::shared_ptr<A> (*load)(const std::string& path)) {
    ComponentField f;
    f.name = std::move(name);
    f.read = [set, load](Component& c, const nlohmann::json& j, const TemplateRefs&) {
        if (!j.is_string()) return false;
        std::shared_ptr<A> asset = load(j.get<std::string>());
        if (!asset) return false;
        (static_cast<C&>(c).*set)(std::move(asset));
        return true;
    };
    f.copy = [](const Component&, Component&, const CloneMap&) {};
    return f;
}

std::shared_ptr<Font> LoadFont(const std::string& path) { return Resources::Load<Font>(path); }

// "Atlas/Path#name" names a sprite of an atlas; a plain path the first sprite at that path.
std::shared_ptr<Sprite> LoadSprite(const std::string& path) {
    std::size_t hash = path.find('#');
    if (hash == std::string::npos) return Resources::Load<Sprite>(path);
    auto atlas = Resources::Load<SpriteAtlas>(path.substr(0, hash));
    return atlas ? atlas->GetSprite(path.substr(hash + 1)) : nullptr;
}

}  // namespace

bool DescribeUIComponents() {
    ComponentType& image = DescribeComponent<Image>();
    if (!image.FindField("sprite")) image.fields.push_back(AssetField("sprite", &Image::SetSprite, &LoadSprite));
    ComponentType& text = DescribeComponent<Text>();
    if (!text.FindField("font")) text.fields.push_back(AssetField("font", &Text::SetFont, &LoadFont));
    ComponentTypes::Register<RawImage>();
    ComponentTypes::Register<Shadow>();
    ComponentTypes::Register<Outline>();
    ComponentTypes::Register<GraphicRaycaster>();
    ComponentType& rect = ComponentTypes::Register<RectTransform>();
    if (rect.fields.empty()) {
        rect.fields.push_back(RectField("anchorMin", &RectTransform::SetAnchorMin));
        rect.fields.push_back(RectField("anchorMax", &RectTransform::SetAnchorMax));
        rect.fields.push_back(RectField("pivot", &RectTransform::SetPivot));
        rect.fields.push_back(RectField("sizeDelta", &RectTransform::SetSizeDelta));
        rect.fields.push_back(RectField("anchoredPosition", &RectTransform::SetAnchoredPosition));
    }
    ComponentType& canvas = ComponentTypes::Register<Canvas>();
    if (canvas.fields.empty()) {
        FieldTable<Canvas>(canvas)
            .Field("renderMode", &Canvas::renderMode)
            .Field("worldCamera", &Canvas::worldCamera)
            .Field("planeDistance", &Canvas::planeDistance)
            .Field("sortingLayerName", &Canvas::sortingLayerName)
            .Field("sortingOrder", &Canvas::sortingOrder)
            .Field("overrideSorting", &Canvas::overrideSorting);
    }
    ComponentType& scaler = ComponentTypes::Register<CanvasScaler>();
    if (scaler.fields.empty()) {
        FieldTable<CanvasScaler>(scaler)
            .Field("uiScaleMode", &CanvasScaler::uiScaleMode)
            .Field("scaleFactor", &CanvasScaler::scaleFactor)
            .Field("referenceResolution", &CanvasScaler::referenceResolution)
            .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
    }
    ComponentType& group = ComponentTypes::Register<CanvasGroup>();
    if (group.fields.empty()) {
        FieldTable<CanvasGroup>(group)
            .Field("alpha", &CanvasGroup::alpha)
            .Field("interactable", &CanvasGroup::interactable)
            .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    }
    ComponentType& camera = ComponentTypes::Register<Camera>();
    if (camera.fields.empty()) {
        FieldTable<Camera>(camera)
            .Field("orthographic", &Camera::orthographic)
            .Field("orthographicSize", &Camera::orthographicSize)
            .Field("fieldOfView", &Camera::fieldOfView)
            .Field("depth", &Camera::depth)
            .Field("cullingMask", &Camera::cullingMask)
            .Field("clearFlags", &Camera::clearFlags)
            .Field("backgroundColor", &Camera::backgroundColor);
    }
    return true;
}

}  // namespace engine
