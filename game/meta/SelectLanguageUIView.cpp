/*
 * Runs the start-up decision between the language list and Home, and the list itself. The Preload
 * mediator listens for the load messages and forwards them to its view, which decides once both
 * load flags are set. The list collects the player's choice in _selectItem and writes it to the
 * player record only when it hides. That hide sends ShowLangADFinish, which brings a waiting
 * Preload on to Home.
 */
#include "game/meta/SelectLanguageUIView.h"

#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "game/data/language/LanguageManager.h"
#include "game/data/remote/GameRemoteConfigManager.h"
#include "game/data/tables/TableTemplates.h"
#include "game/frame/context/ContextEntranceUtils.h"
#include "game/frame/log/LogManager.h"
#include "game/level/models/GameModel.h"
#include "game/level/models/PlayerModel.h"
#include "game/meta/MetaScreens.h"
#include "game/services/ads/AdHelper.h"
#include "game/services/ads/GameADManager.h"
#include "game/ui/ResourceManager.h"
#include "toolkit/Message.h"
#include "toolkit/MsgType.h"

using com::quenn::game::GameADManager;
using ZqSDK::AdHelper;

// --- Preload ---

void PreloadUIView::InitAfterShow() {
    MatchBaseUIView::InitAfterShow();
    HasDecided = false;
    if (engine::SceneObject* manager = engine::SceneObject::Find(GameManagerName)) engine::Object::DontDestroyOnLoad(manager);
    ContextEntranceUtils::SetCanShellDestory(true);
    GameModel::Instance()->InitGameReport();
    MetaScreens::SetTexts(*this, {{"Loading", LanguageId::Loading}});
}

void PreloadUIView::OnLoadEnd(const std::any&) {
    GameModel* game = GameModel::Instance();
    LogManager::LogWarning("OnLoadEnd is called : ", game->IsLoadRemoteConfigFinish, ", ", game->IsLoadLangAdFinish);
    // Either message may come first; the earlier one finds the other flag still unset and returns.
    if (HasDecided || !game->IsLoadRemoteConfigFinish || !game->IsLoadLangAdFinish) return;
    // Set before a screen opens, so a further load message cannot open a second one.
    HasDecided = true;
    const int rate = engine::Random::Range(0, 100);
    const int autoShowLang = GameRemoteConfigManager::Instance()->RemoteData().AutoShowLang;
    LogManager::LogWarning("AutoShowLang rate = ", rate, ", AutoShowLang = ", autoShowLang);
    PlayerModel* player = PlayerModel::Instance();
    // AutoShowLang acts as a percentage: at 30 a roll of 29 offers the list and a roll of 30 does
    // not. At 0 no roll passes.
    if (rate >= autoShowLang) {
        // Later starts preload the main native ad instead of the language one.
        player->GameRecordRole()->HaveSetLang = true;
        player->SaveRole();
    }
    // A passed roll also needs the language ad to be available. Without it the player goes Home,
    // and HaveSetLang is left untouched.
    if (rate < autoShowLang && AdHelper::Instance()->IsAvabile(ZqSDK::ZqAdType::MREC_Lang))
        MetaScreens::Open(UIDefine::Name::SelectLanguage);
    else
        GotoHome();
}

void PreloadUIView::OnShowLangEnd(const std::any&) { GotoHome(); }

void PreloadUIView::GotoHome() {
    MetaScreens::Close(UIDefine::Name::Preload);
    MetaScreens::Open(UIDefine::Name::Home);
}

void PreloadUIMediator::OnRegister() {
    if (!View()) return;
    ListenView();
    // Remembers that the listeners were added; OnRegister can return above without adding them,
    // and OnRemove then has nothing to take away.
    _listens = true;
    // Both load messages share one handler, since the decision reads the flags in GameModel and
    // not the message's parameter.
    Message::AddListener(MsgType::LoadRemoteConfigFinish, Halvex::MessageListener::Bind(this, &PreloadUIMediator::OnLoadEnd));
    Message::AddListener(MsgType::LoadLangADFinish, Halvex::MessageListener::Bind(this, &PreloadUIMediator::OnLoadEnd));
    Message::AddListener(MsgType::ShowLangADFinish, Halvex::MessageListener::Bind(this, &PreloadUIMediator::OnShowLangEnd));
    MatchBaseUIMediator::OnRegister();
}

void PreloadUIMediator::OnRemove() {
    MatchBaseUIMediator::OnRemove();
    if (!_listens) return;
    _listens = false;
    // Removal binds the same object and methods again, so these three lines must mirror the ones
    // in OnRegister.
    Message::RemoveListener(MsgType::LoadRemoteConfigFinish, Halvex::MessageListener::Bind(this, &PreloadUIMediator::OnLoadEnd));
    Message::RemoveListener(MsgType::LoadLangADFinish, Halvex::MessageListener::Bind(this, &PreloadUIMediator::OnLoadEnd));
    Message::RemoveListener(MsgType::ShowLangADFinish, Halvex::MessageListener::Bind(this, &PreloadUIMediator::OnShowLangEnd));
}

void PreloadUIMediator::OnLoadEnd(const std::any& param) {
    // The mediator is the listener, not the view; a message that arrives without a view is
    // dropped.
    if (PreloadUIView* view = View()) view->OnLoadEnd(param);
}

void PreloadUIMediator::OnShowLangEnd(const std::any& param) {
    if (PreloadUIView* view = View()) view->OnShowLangEnd(param);
}

// --- SelectLanguage ---

void SelectLanguageUIView::InitAfterShow() {
    MatchBaseUIView::InitAfterShow();
    MetaScreens::SetTexts(*this, {{"Panel/Ribbon/Title", LanguageId::SelectLanguageTitle}, {"Panel/Confirm/Text", LanguageId::Confirm}});
    // The view outlives a close by its cache time: the items of the last show go, and so does
    // the choice, so that closing without a tap stores nothing.
    if (Container) {
        // Counts down so that the remaining indexes stay valid even if a child leaves the
        // container at once.
        for (int i = Container->ChildCount() - 1; i >= 0; --i) {
            engine::SceneObject* old = Container->GetChild(i)->GetSceneObject();
            old->SetActive(false);  // out of the grid's layout until it is gone
            engine::Object::Destroy(old);
        }
    }
    // CreateOneItem derives grid positions from this list's size, so it must be empty before the
    // first item.
    _itemList.clear();
    _selectItem = nullptr;
    const auto& rows = TableTemplateLanguageCountry::DataList;
    LogManager::LogWarning("SelectLanguageUIView.InitAfterShow : ", static_cast<int>(rows.size()));
    const std::string& current = PlayerModel::Instance()->GameRecordRole()->Language;
    // Two passes put the current language first and preselect it; the others follow in table
    // order. If no row matches, nothing is preselected.
    for (const auto& row : rows)
        if (row->English == current) _selectItem = CreateOneItem(row);
    for (const auto& row : rows)
        if (row->English != current) CreateOneItem(row);
    if (Container) {
        // Rounds up to whole lines: 5 items in 2 columns need 3 lines, and the content is then 10
        // + 3 * 94 = 292 high.
        const int lines = (static_cast<int>(_itemList.size()) + Columns - 1) / Columns;
        Container->SetSizeDelta({Container->SizeDelta().x, CellGap + static_cast<float>(lines) * (CellSize.y + CellGap)});
    }
    // When this check holds, no ad is requested and the list's lower edge is moved instead.
    if (GameRemoteConfigManager::Instance()->CheckNextVersion()) {
        if (Scroll) {
            auto* area = Scroll->GetSceneObject()->GetComponent<engine::RectTransform>();
            if (area) area->SetOffsetMin({area->OffsetMin().x, NextVersionScrollBottom});
        }
    } else {
        GameADManager::Instance()->ShowMREC("mrec_lang", ZqSDK::ZqAdType::MREC_Lang, "language");
    }
}

// Returns null when the container, the created object or its item component is absent; callers
// must accept that.
LanguageItemControl* SelectLanguageUIView::CreateOneItem(const std::shared_ptr<LanguageItemVO>& row) {
    engine::SceneObject* go = Container ? quenn::game::ResourceManager::Instance()->CreateObjectByTemplate(ItemTemplate, Container.Get()) : nullptr;
    if (!go) {
        LogManager::LogError("SelectLanguageUIView: no language item from ", ItemTemplate);
        return nullptr;
    }
    LogManager::LogWarning("SelectLanguageUIView.InitAfterShow : ", go->Name());
    auto* item = go->GetComponent<LanguageItemControl>();
    if (!item) return nullptr;
    // Two columns from the top left of the list, in creation order.
    const int index = static_cast<int>(_itemList.size());
    if (auto* cell = dynamic_cast<engine::RectTransform*>(go->GetTransform())) {
        const float x = static_cast<float>(index % Columns) * (CellSize.x + CellGap) + CellSize.x / 2;
        const float y = CellGap + static_cast<float>(index / Columns) * (CellSize.y + CellGap) + CellSize.y / 2;
        // Anchored to the container's top left, where downward is negative, hence -y.
        cell->SetLayout({0, 1}, {0, 1}, {0.5f, 0.5f}, CellSize, {x, -y});
    }
    item->SetData(row, [this](LanguageItemControl* clicked) { ClickItem(clicked); });
    // Appended only after the position is worked out, so index is the number of items before this
    // one.
    _itemList.emplace_back(item);
    return item;
}

// Changes only the selection and the highlights; saving waits for OnHide.
void SelectLanguageUIView::ClickItem(LanguageItemControl* item) {
    if (!item || !item->Data()) return;
    _selectItem = item;
    // Compares by the English name, so every other item is deselected in the same pass.
    for (const auto& entry : _itemList)
        if (entry) entry->Selected(entry->Data() && entry->Data()->English == item->Data()->English);
}

void SelectLanguageUIView::OnHide() {
    MatchBaseUIView::OnHide();
    GameADManager::Instance()->CloseCurrentMRECAd();
    // The choice is either the tapped item or the row preselected for the current language.
    if (LanguageItemControl* chosen = _selectItem.Get(); chosen && chosen->Data()) {
        PlayerModel* player = PlayerModel::Instance();
        player->GameRecordRole()->Language = chosen->Data()->English;
        player->GameRecordRole()->HaveSetLang = true;
        player->SaveRole();
        // The record is saved before the running texts switch to the new language.
        LanguageManager::ChangeLanguage(chosen->Data()->English);
    }
    // Sent on every hide, with or without a choice, because Preload moves on to Home only through
    // this message.
    Message::Send(MsgType::ShowLangADFinish);
}

void SelectLanguageUIMediator::OnRegister() {
    SelectLanguageUIView* view = View();
    if (!view) return;
    ListenView();
    auto& actions = ViewEventTriggerActions.emplace();
    actions[view->Confirm.Get()] = [] {
        MetaScreens::PlaySound(AudioId::Button);
        MetaScreens::Close(UIDefine::Name::SelectLanguage);
    };
    actions.erase(nullptr);
    MatchBaseUIMediator::OnRegister();
}
