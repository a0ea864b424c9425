/*
 * Checks each half's id on its own, so the left picture can change while the right one keeps its
 * old sprite, or the reverse.
 */
#include "game/ui/widgets/SceneBackgroundElementView.h"

#include "game/assets/loaders/RSpriteLoader.h"
#include "game/core/TypeUtils.h"

void SceneBackgroundElementView::SetBackground(SpriteId spriteId) {
    if (TypeUtils::IsEnumDefined(spriteId)) RSpriteLoader::SetSprite(BackgroundLeft.Get(), spriteId);
    const auto right = static_cast<SpriteId>(static_cast<int>(spriteId) + 1);
    if (TypeUtils::IsEnumDefined(right)) RSpriteLoader::SetSprite(BackgroundRight.Get(), right);
}
