#pragma once
// Marker for templates: keeps the particle effects of its object out of the clipping that
// RectTransformHelper::SetElementMask applies inside a scroll view.
#include "engine/Component.h"
#include "engine/ComponentFields.h"

class RuleOutHelper : public engine::Behaviour {};
ENGINE_COMPONENT(RuleOutHelper);
