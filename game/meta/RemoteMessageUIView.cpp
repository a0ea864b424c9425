/*
 * Fills a popup from the current remote message and moves that message's stored status in
 * PlayerModel forward. Showing it branches on IsNormal: a normal message hides the reward area,
 * while a gift message copies its rewards into itemRewards, which a later claim hands to the
 * player. The mediator turns taps on the two buttons into a close or a claim. Show and hide
 * dispatch PopupWindow with true and false, so the two calls must stay paired.
 */
#include "game/meta/RemoteMessageUIView.h"

#include <string>

#include "engine/Image.h"
#include "game/assets/loaders/RSpriteLoader.h"
#include "game/data/DataManager.h"
#include "game/data/language/LanguageManager.h"
#include "game/data/remote/RemoteMessageManager.h"
#include "game/data/tables/TableTemplates.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/context/GameSignalManager.h"
#include "game/frame/log/LogManager.h"
#include "game/level/models/PlayerModel.h"
#include "game/meta/MetaScreens.h"
#include "game/services/analytics/SpriteManager.h"
#include "platform/tween/Shortcuts.h"
#include "platform/tween/Tween.h"

namespace {

GameSignalManager::CommandManager& Signals() { return GameSignalManager::Instance()->CommandSignalManager; }

// The root stays at scale zero for this long; with the three scale steps the pop takes 0.95 in
// all.
constexpr float kPopDelay = 0.3f;

// A cell shows the item's icon from the item table and "x" with the count.
void FillCell(engine::SceneObject* cell, const ItemReward& line) {
    DataManager* data = ManagerMediator::DataManager();
    // Without a row the icon keeps the sprite it has, but the count below is still written.
    const auto* row = data ? data->GetTableData<TableTemplateItem>(static_cast<int>(line.gameItem)) : nullptr;
    engine::Transform* icon = cell->GetTransform()->Find("Icon");
    if (auto* image = icon ? icon->GetComponent<engine::Image>() : nullptr; image && row)
        RSpriteLoader::SetSprite(image, row->SpriteId);
    engine::Transform* count = cell->GetTransform()->Find("Count");
    if (auto* label = count ? count->GetComponent<engine::Text>() : nullptr) label->SetText("x" + std::to_string(line.value));
}

// Read afresh on each call, because showing and claiming both change the stored value.
int Status() { return PlayerModel::Instance()->RemoteMessageStatus(); }

}  // namespace

void RemoteMessageUIView::InitAfterShow() {
    MatchBaseUIView::InitAfterShow();
    RemoteMessageManager* message = RemoteMessageManager::Instance();
    MetaScreens::SetLabel(TitleText, message->Title);
    MetaScreens::SetLabel(InfoText, "    " + message->Info);
    if (message->IsNormal) {
        MetaScreens::SetShown(ClaimBtn, false);
        MetaScreens::SetShown(itemRoot, false);
    } else {
        MetaScreens::SetShown(ClaimBtn, true);
        // The status lives in PlayerModel, so a gift claimed in an earlier show comes up with its
        // button already locked.
        ShowClaimed(Status() == static_cast<int>(RemoteMessageStatusType::Claimed));
        MetaScreens::SetShown(itemRoot, true);
        // A copy held by the view: ClaimReward grants exactly the list this show was built from.
        itemRewards = message->GiftList;
        LogManager::LogWarning("RemoteMessage GiftList count = ", static_cast<int>(itemRewards.size()));
        // The loop runs over cells, not rewards. With four cells and two rewards, cells 2 and 3
        // are switched off; with six rewards the last two get no cell but stay in itemRewards.
        for (std::size_t i = 0; i < items.size(); ++i) {
            engine::SceneObject* cell = items[i].Get();
            if (!cell) continue;
            const bool shown = i < itemRewards.size();
            cell->SetActive(shown);
            if (!shown) continue;
            const ItemReward& line = itemRewards[i];
            LogManager::LogWarning("RemoteMessage  i = ", static_cast<int>(i), ", key = ", static_cast<int>(line.gameItem),
                                   ", count = ", line.value);
            FillCell(cell, line);
        }
        if (engine::Transform* root = itemRoot ? itemRoot->GetTransform() : nullptr) {
            // Stops a pop still running from an earlier show, which would scale the same root
            // against the new one.
            tween::Tweens::KillTarget(root);
            root->SetLocalScale({0, 0, 0});
            tween::Sequence pop = tween::Tweens::NewSequence();
            pop.AppendInterval(kPopDelay);
            // The scale overshoots from 0 to 1.2, dips to 0.9 and settles at 1.0.
            pop.Append(tween::DoScale(root, 1.2f, 0.2f));
            pop.Append(tween::DoScale(root, 0.9f, 0.25f));
            pop.Append(tween::DoScale(root, 1.0f, 0.2f));
            // Ties the whole sequence to the root, so that KillTarget here and in OnHide finds it.
            pop.SetTarget(root);
        }
    }
    // Only Received becomes Readed. Reopening a read or claimed message therefore neither sets the
    // status back nor sends a second Msg_Read.
    if (Status() == static_cast<int>(RemoteMessageStatusType::Received)) {
        PlayerModel::Instance()->SetRemoteMessageStatus(static_cast<int>(RemoteMessageStatusType::Readed));
        SpriteManager::GetSingleton()->SendRemoteMessageEvent("Msg_Read", PlayerModel::Instance()->RemoteMessageID());
    }
    Signals().PopupWindow.Dispatch(true);
}

void RemoteMessageUIView::OnHide() {
    MatchBaseUIView::OnHide();
    // The pop may still be waiting or running when the popup goes.
    if (engine::Transform* root = itemRoot ? itemRoot->GetTransform() : nullptr) tween::Tweens::KillTarget(root);
    Signals().PopupWindow.Dispatch(false);
}

void RemoteMessageUIView::ShowClaimed(bool claimed) {
    MetaScreens::SetInteractable(ClaimBtn, !claimed);
    MetaScreens::SetLabel(ClaimBtnText, LanguageManager::GetText(claimed ? LanguageId::HaveClaimed : LanguageId::Claim));
}

void RemoteMessageUIView::ClaimReward() {
    LogManager::LogWarning("RemoteMessageStatus = ", Status());
    // A repeated tap stops here, before any reward is granted again.
    if (Status() == static_cast<int>(RemoteMessageStatusType::Claimed)) return;
    PlayerModel* player = PlayerModel::Instance();
    // Read once, so the reward source and the event carry the same id.
    const int id = player->RemoteMessageID();
    MetaScreens::SetInteractable(ClaimBtn, false);
    // The source text joins the id to a fixed prefix: id 12 gives "MsgGift12".
    player->GetRewardList(itemRewards, "MsgGift" + std::to_string(id));
    player->SetRemoteMessageStatus(static_cast<int>(RemoteMessageStatusType::Claimed));
    SpriteManager::GetSingleton()->SendRemoteMessageEvent("Msg_Claim", id);
    ShowClaimed(true);
}

void RemoteMessageUIMediator::OnRegister() {
    RemoteMessageUIView* view = View();
    if (!view) return;
    ListenView();
    // Starts from an empty table, so nothing from an earlier registration remains.
    auto& actions = ViewEventTriggerActions.emplace();
    actions[view->Quit.Get()] = [] {
        MetaScreens::PlaySound(AudioId::Close);
        MetaScreens::Close(UIDefine::Name::RemoteMessage);
    };
    // Looks the view up at tap time instead of keeping the pointer from registration.
    actions[view->ClaimBtn.Get()] = [this] {
        if (RemoteMessageUIView* v = View()) v->ClaimReward();
    };
    // A button that was not found has the key nullptr; its entry is dropped before the base class
    // registers.
    actions.erase(nullptr);
    MatchBaseUIMediator::OnRegister();
}
