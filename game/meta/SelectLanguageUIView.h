#pragma once
// The start-up screens of the language choice. Preload waits until the remote configuration
// and the language screen's native ad have both settled, then offers the language list (by
// the remote chance "AutoShowLang") or goes on to Home. SelectLanguage lists the languages,
// the player's first, and stores the chosen one as it closes; the texts follow at once.
#include <any>
#include <vector>

#include "engine/Object.h"
#include "engine/RectTransform.h"
#include "engine/ScrollRect.h"
#include "game/level/models/MatchContext.h"
#include "game/meta/LanguageItemControl.h"
#include "game/ui/AutoUIInject.h"
#include "game/ui/widgets/EventTriggerListener.h"

class PreloadUIView : public MatchBaseUIView {
public:
    static constexpr const char* GameManagerName = "GameManager";

    void InitAfterShow() override;
    // On the remote configuration's or the language ad's message: decides once both have come.
    void OnLoadEnd(const std::any& param);
    // On the language screen's close.
    void OnShowLangEnd(const std::any& param);
    void GotoHome();

    // A show decides once; a later start-up message is ignored.
    bool HasDecided = false;

    static void InjectFields(AutoUIInjectTable<PreloadUIView>&) {}
};
AUTO_UI_INJECT(PreloadUIView);

class PreloadUIMediator : public MatchBaseUIMediator {
public:
    void OnRegister() override;
    void OnRemove() override;

private:
    PreloadUIView* View() const { return dynamic_cast<PreloadUIView*>(GetView()); }
    void OnLoadEnd(const std::any& param);
    void OnShowLangEnd(const std::any& param);
    bool _listens = false;
};

class SelectLanguageUIView : public MatchBaseUIView {
public:
    static constexpr const char* ItemTemplate = "Prefabs/UIs/Match/home/Prefabs/LanguageItem";
    static constexpr float NextVersionScrollBottom = 150;
    // The list's grid.
    static constexpr int Columns = 2;
    static constexpr engine::Vector2 CellSize{290, 84};
    static constexpr float CellGap = 10;

    engine::Ref<EventTriggerListener> Confirm;
    engine::Ref<engine::RectTransform> Container;
    engine::Ref<engine::ScrollRect> Scroll;
    std::vector<engine::Ref<LanguageItemControl>> _itemList;
    engine::Ref<LanguageItemControl> _selectItem;

    void InitAfterShow() override;
    void OnHide() override;
    LanguageItemControl* CreateOneItem(const std::shared_ptr<LanguageItemVO>& row);
    void ClickItem(LanguageItemControl* item);

    static void InjectFields(AutoUIInjectTable<SelectLanguageUIView>& t) {
        t.Field("Confirm", &SelectLanguageUIView::Confirm, AutoUIInject::Path("Panel/Confirm"))
            .Field("Container", &SelectLanguageUIView::Container, AutoUIInject::Path("Panel/Scroll/Viewport/Container"))
            .Field("Scroll", &SelectLanguageUIView::Scroll, AutoUIInject::Path("Panel/Scroll"));
    }
};
AUTO_UI_INJECT(SelectLanguageUIView);

class SelectLanguageUIMediator : public MatchBaseUIMediator {
public:
    void OnRegister() override;

private:
    SelectLanguageUIView* View() const { return dynamic_cast<SelectLanguageUIView*>(GetView()); }
};
