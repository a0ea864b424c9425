#pragma once
// Takes the blurred screenshot behind popups: the UI 2D camera's blur on for one drawn frame,
// the screen read at the end of that frame, the blur off again, the texture handed over.
#include <functional>
#include <memory>

#include "engine/Component.h"
#include "engine/ComponentFields.h"
#include "engine/Routine.h"

namespace engine {
class Texture2D;
}

class ScreenBehaviourHelper : public engine::Script {
public:
    using TextureAction = std::function<void(std::shared_ptr<engine::Texture2D>)>;

    void CalcScreenShotWithBlur(TextureAction setTexture2DAction);

    static void Fields(engine::FieldTable<ScreenBehaviourHelper>&) {}

private:
    engine::Routine ScreenShot();
    TextureAction _setTexture2DAction;
};
ENGINE_COMPONENT(ScreenBehaviourHelper);
