#pragma once
// The full-screen picture behind the UI, on the scene canvas: two halves, left and right,
// whose sprites are consecutive ids of the sprite table.
#include "engine/Component.h"
#include "engine/ComponentFields.h"
#include "engine/Image.h"
#include "engine/Object.h"
#include "game/data/tables/TableEnums.h"

class SceneBackgroundElementView : public engine::Script {
public:
    engine::Ref<engine::Image> BackgroundLeft;
    engine::Ref<engine::Image> BackgroundRight;

    // The left half gets spriteId, the right half spriteId + 1; an id that is not in the table
    // leaves its half as it is.
    void SetBackground(SpriteId spriteId);

    static void Fields(engine::FieldTable<SceneBackgroundElementView>& t) {
        t.Field("BackgroundLeft", &SceneBackgroundElementView::BackgroundLeft)
            .Field("BackgroundRight", &SceneBackgroundElementView::BackgroundRight);
    }
};
ENGINE_COMPONENT(SceneBackgroundElementView);
