/*
 * Runs each scheme change as a routine that loads, waits and touches the material only if the
 * loader field still holds its own load, so that field decides which change wins.
 */
#include "game/presentation/models/TuZhuangHelper.h"

#include "engine/Material.h"
#include "game/frame/context/ContextEntranceUtils.h"

void TuZhuangHelper::ChangeTuZhuang(engine::Renderer* baseRenderer, const std::string& texturePath) {
    ContextEntranceUtils::StaticStartRoutine(ChangeTuZhuangAsync(engine::Ref<TuZhuangHelper>(this), baseRenderer, texturePath));
}

// Static and given handles, since the helper or the renderer may end during the wait.
engine::Routine TuZhuangHelper::ChangeTuZhuangAsync(engine::Ref<TuZhuangHelper> self, engine::Ref<engine::Renderer> baseRenderer,
                                                    std::string texturePath) {
    // An empty path leaves before the release, so the current loader is kept.
    if (!self || !baseRenderer || texturePath.empty()) co_return;
    AbstractResourceLoader::Release(self->_tuZhuangTextureLoader);
    std::shared_ptr<RTextureLoader> loader = RTextureLoader::Load(texturePath);
    // Stored before the wait, because the check after it compares this field with the local
    // loader.
    self->_tuZhuangTextureLoader = loader;
    if (!loader) co_return;
    co_await AbstractResourceLoader::WaitForCompleteAsync(loader);
    // A newer change (or the helper's end) released this load: its texture is not the scheme.
    if (!self || self->_tuZhuangTextureLoader != loader || !baseRenderer) co_return;
    std::shared_ptr<engine::Texture2D> texture = loader->Asset();
    if (!texture) co_return;
    if (std::shared_ptr<engine::Material> material = baseRenderer->GetMaterial()) material->SetTexture(MainTexName, texture);
}

void TuZhuangHelper::OnDestroy() { AbstractResourceLoader::Release(_tuZhuangTextureLoader); }
