/*
 * Shows the coin and heart counts and animates their changes. Enabled bars of each kind stand in a
 * shared queue, newest last. A change message reaches every listening bar, but only the newest
 * asks for the fly-in effect, whose callback then rewrites the text of all queued bars. An empty
 * argument to Refresh skips the effect and writes the count at once.
 */
#include "game/meta/BarCoin.h"

#include <algorithm>
#include <string>

#include "game/frame/context/GameSignalManager.h"
#include "game/level/models/GameModel.h"
#include "game/level/models/PlayerModel.h"
#include "game/meta/MetaScreens.h"
#include "toolkit/Message.h"

namespace {

GameSignalManager::CommandManager& Signals() { return GameSignalManager::Instance()->CommandSignalManager; }

// The shop for hearts opens at 4 or fewer; with 5 it stays closed.
constexpr int kHeartsToOffer = 4;

template <class Bar>
void Remove(std::vector<engine::Ref<Bar>>& queue, const Bar* bar) {
    // Also drops references whose bar is gone, so the queue cleans itself on each call.
    std::erase_if(queue, [bar](const engine::Ref<Bar>& r) { return !r || r.Get() == bar; });
}

template <class Bar>
Bar* Newest(std::vector<engine::Ref<Bar>>& queue) {
    std::erase_if(queue, [](const engine::Ref<Bar>& r) { return !r; });
    return queue.empty() ? nullptr : queue.back().Get();
}

template <class Bar>
void ShowCount(std::vector<engine::Ref<Bar>>& queue, GameItem item) {
    const std::string count = std::to_string(PlayerModel::Instance()->GetItemCnt(item));
    for (const engine::Ref<Bar>& bar : queue)
        if (bar && bar->valueTxt) bar->valueTxt->SetText(count);
}

}  // namespace

// --- coins ---

int BarCoin::ParticleCount(int changeValue) {
    // Steps by size: 10 gives 5, 11 gives 10, 21 gives 15. A loss is below 10 and gives 5.
    if (changeValue <= 10) return 5;
    if (changeValue <= 20) return 10;
    return 15;
}

BarCoin* BarCoin::CurBarCoin() { return Newest(BarQueue); }

void BarCoin::CoinTexts() { ShowCount(BarQueue, GameItem::Coin); }

// Listening from Awake: a change in the frame the bar first shows still flies in.
void BarCoin::Awake() {
    Message::AddListener(GameItem::Coin, Halvex::MessageListener::Bind(this, &BarCoin::Refresh));
    _listens = true;
}

void BarCoin::Start() {
    // Coins are bought in the shop; without it the entry stays hidden.
    MetaScreens::SetShown(addBtn, !GameModel::Instance()->IsIOSVersion() && UIDefine::IsBuilt(UIDefine::Name::Shop));
}

void BarCoin::OnEnable() {
    Refresh({});
    // Removed before being added, so a bar shown again moves to the newest place and is never
    // queued twice.
    Remove(BarQueue, this);
    BarQueue.emplace_back(this);
    // Shared by all coin bars: the one enabled last sets it.
    if (icon) GameModel::Instance()->CoinTransform = icon->GetTransform();
}

void BarCoin::OnDisable() { Remove(BarQueue, this); }

void BarCoin::OnDestroy() {
    Remove(BarQueue, this);
    // Removal needs a binding to the same object and method as in Awake. The flag skips it for a
    // bar whose Awake never ran.
    if (_listens) Message::RemoveListener(GameItem::Coin, Halvex::MessageListener::Bind(this, &BarCoin::Refresh));
    _listens = false;
}

void BarCoin::Refresh(const std::any& arg) {
    // The pointer form of any_cast returns null for an empty or different value instead of
    // throwing.
    const auto* change = std::any_cast<ItemChangeData>(&arg);
    if (!change) {
        if (valueTxt) valueTxt->SetText(std::to_string(PlayerModel::Instance()->GetItemCnt(GameItem::Coin)));
        return;
    }
    // One fly-in per change: the newest counter asks, the others wait for its end.
    BarCoin* current = CurBarCoin();
    // A disabled bar still listens but has left the queue, so it stops here too.
    if (current != this) return;
    Signals().ShowCoinEffectSignal.Dispatch(icon ? icon->GetTransform() : nullptr, ParticleCount(change->changeValue),
                                            [] { CoinTexts(); }, GameItem::Coin);
}

// --- hearts ---

BarHeart* BarHeart::CurBarHeart() { return Newest(BarQueue); }

void BarHeart::HeartTexts() { ShowCount(BarQueue, GameItem::Heart); }

void BarHeart::Awake() {
    Message::AddListener(GameItem::Heart, Halvex::MessageListener::Bind(this, &BarHeart::Refresh));
    _listens = true;
}

void BarHeart::Start() {
    // Undone in OnDestroy with an equal binding, so the button does not keep calling a destroyed
    // bar.
    if (addBtn) addBtn->OnClickDelegate.Add(EventTriggerListener::PointerDelegate::Handler::Bind(this, &BarHeart::OnAddClick));
}

void BarHeart::OnEnable() {
    Refresh({});
    Remove(BarQueue, this);
    BarQueue.emplace_back(this);
}

void BarHeart::OnDisable() { Remove(BarQueue, this); }

void BarHeart::OnDestroy() {
    Remove(BarQueue, this);
    if (_listens) Message::RemoveListener(GameItem::Heart, Halvex::MessageListener::Bind(this, &BarHeart::Refresh));
    _listens = false;
    if (addBtn) addBtn->OnClickDelegate.Remove(EventTriggerListener::PointerDelegate::Handler::Bind(this, &BarHeart::OnAddClick));
}

void BarHeart::Refresh(const std::any& arg) {
    const auto* change = std::any_cast<ItemChangeData>(&arg);
    if (!change) {
        if (valueTxt) valueTxt->SetText(std::to_string(PlayerModel::Instance()->GetItemCnt(GameItem::Heart)));
        return;
    }
    if (CurBarHeart() != this) return;
    // Passes the change itself as the amount, with no steps as for coins. The callback captures
    // nothing, so it does not depend on this bar still existing.
    Signals().ShowCoinEffectSignal.Dispatch(icon ? icon->GetTransform() : nullptr, change->changeValue, [] { HeartTexts(); },
                                            GameItem::Heart);
}

void BarHeart::ClickHandler() {
    if (GameModel::Instance()->IsIOSVersion()) return;
    if (PlayerModel::Instance()->GetItemCnt(GameItem::Heart) > kHeartsToOffer) return;
    MetaScreens::Open(UIDefine::Name::BuyProps, {GameItem::Heart, icon ? icon->GetTransform() : nullptr});
}
