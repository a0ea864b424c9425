/*
 * Rolls the chest's rewards once when the popup is shown, displays that list, and grants the same
 * list on closing, so the display and the grant can't differ by a second roll. Quit and the claim
 * button share one path, OpenChest, so leaving by Quit forfeits nothing.
 */
#include "game/meta/GetBoxUIView.h"

#include "game/frame/context/GameSignalManager.h"
#include "game/level/models/PlayerModel.h"
#include "game/meta/GetRewardUIView.h"
#include "game/meta/MetaScreens.h"

void GetBoxUIView::InitAfterShow() {
    UIView::InitAfterShow();
    MetaScreens::SetTexts(*this, {{"Panel/Ribbon/Title", LanguageId::ChestTitle}, {"Panel/claimBtn/Text", LanguageId::Claim}});
    chestType = ShowParams.GetParam<ChestType>(0, ChestType::LevelChest);
    HasOpened = false;
    MetaScreens::SetShown(levelChest, chestType == ChestType::LevelChest);
    MetaScreens::SetShown(starChest, chestType == ChestType::StarChest);
    itemRewards = PlayerModel::Instance()->RandomOpenChestRewards(chestType);
    // The fixed cells of the template, found once.
    if (items.empty() && itemRoot)
        for (RewardItem* cell : itemRoot->GetComponentsInChildren<RewardItem>(true)) items.emplace_back(cell);
    for (std::size_t j = 0; j < items.size(); ++j) {
        if (!items[j]) continue;
        // With 3 rewards and 5 cells, cells 0 to 2 are filled and the last two are hidden.
        const bool shown = j < itemRewards.size();
        items[j]->GetSceneObject()->SetActive(shown);
        if (shown) items[j]->Init(itemRewards[j].gameItem, itemRewards[j].value);
    }
    // Hidden before the pop-in starts, because its callback shows the button again.
    MetaScreens::SetShown(claimBtn, false);
    engine::Ref<GetBoxUIView> self(this);
    PopInRewards(itemRoot ? itemRoot->GetTransform() : nullptr, [self] {
        if (self) MetaScreens::SetShown(self->claimBtn, true);
    });
    // OnHide sends the matching false.
    GameSignalManager::Instance()->CommandSignalManager.PopupWindow.Dispatch(true);
}

void GetBoxUIView::OnHide() {
    UIView::OnHide();
    GameSignalManager::Instance()->CommandSignalManager.PopupWindow.Dispatch(false);
}

void GetBoxUIView::OpenChest() {
    if (HasOpened) return;
    // Set first, so a second click on either button grants nothing more.
    HasOpened = true;
    MetaScreens::Close(UIDefine::Name::GetBox);
    // Runs after Close, so hiding the popup must leave itemRewards and chestType untouched.
    PlayerModel::Instance()->GetOpenChestRewards(itemRewards, chestType);
}

void GetBoxUIMediator::OnRegister() {
    auto* view = dynamic_cast<GetBoxUIView*>(GetUIView());
    if (!view) return;
    ListenView();
    auto& actions = ViewEventTriggerActions.emplace();
    engine::Ref<GetBoxUIView> self(view);
    auto open = [self] {
        if (self) self->OpenChest();
    };
    actions[view->Quit.Get()] = open;
    actions[view->claimBtn.Get()] = open;
    actions.erase(nullptr);
    UIMediator::OnRegister();
}
