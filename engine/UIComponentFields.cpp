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
#include "engine/Shadow.h"
#include "engine/Text.h"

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

}  // namespace

bool DescribeUIComponents() {
    DescribeComponent<Image>();
    DescribeComponent<Text>();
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
            .Field("cullingMask", &Camera::cullingMask);
    }
    return true;
}

}  // namespace engine
