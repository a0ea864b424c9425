/*
 * Shows and removes the panel's tanks, with ManagerMediator's actor manager making and destroying
 * them. Each show routine takes down the tank in its field, stores the new one there and only then
 * waits for its model, so the field names the latest request. DestroyTanks empties both fields
 * when the panel hides.
 */
#include "game/presentation/demo/PresentationDemoUIView.h"

#include <utility>

#include "engine/SceneObject.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/log/LogManager.h"
#include "game/presentation/actors/ActorObjectManager.h"
#include "game/ui/screens/UIModel.h"

engine::Routine PresentationDemoUIView::ShowUI3DTankAsync(TransformHelper::TransformData transformData,
                                                          std::string prefabResourcePath) {
    ::ActorObjectManager* actors = ManagerMediator::ActorObjectManager();
    if (!actors) co_return;
    // The field is emptied before the destroy call, so it never points at a tank that is being
    // taken down.
    if (UI3DTank) actors->DestroyObjectImmediately(std::exchange(UI3DTank, nullptr));
    if (!GetActorShow()) {
        LogManager::LogError("没有找到RawImage");
        co_return;
    }
    auto tank = actors->CreateUI3DTankActor(prefabResourcePath, UIModel::Instance()->GetUI3DActorCamera(UIName), transformData);
    UI3DTank = tank;
    co_await tank->InstantiateAsync(true, ManagerMediator::UIModelPreloadedPrefabPoolManager(), PrefabPriority::High);
    // Replaced or hidden meanwhile: the newer request or the hide has the image.
    if (UI3DTank != tank || !tank->Active()) co_return;
    // The image is fetched again after the wait, not kept across it, and is activated only once it
    // has its texture.
    if (engine::RawImage* image = GetActorShow()) {
        image->SetTexture(UI3DRenderTexture());
        EngineEx::MySetActive(image->GetSceneObject(), true);
    }
}

engine::Routine PresentationDemoUIView::ShowUI2DTankAsync(std::string prefabResourcePath) {
    ::ActorObjectManager* actors = ManagerMediator::ActorObjectManager();
    if (!actors) co_return;
    if (UI2DTank) actors->DestroyObjectImmediately(std::exchange(UI2DTank, nullptr));
    auto tank = actors->CreateUI2DTankActor(prefabResourcePath, TankStand.Get());
    UI2DTank = tank;
    co_await tank->InstantiateAsync(true, ManagerMediator::UIModelPreloadedPrefabPoolManager(), PrefabPriority::High);
}

void PresentationDemoUIView::DestroyTanks() {
    ::ActorObjectManager* actors = ManagerMediator::ActorObjectManager();
    // Both fields are cleared while this list is built, before either tank is destroyed.
    for (std::shared_ptr<IActorController> tank : {std::shared_ptr<IActorController>(std::exchange(UI3DTank, nullptr)),
                                                   std::shared_ptr<IActorController>(std::exchange(UI2DTank, nullptr))}) {
        if (!tank) continue;
        if (actors) actors->DestroyObjectImmediately(tank);
        else tank->Destroy();
    }
}

void PresentationDemoUIView::OnHide() {
    DestroyTanks();
    UIView::OnHide();
}
