#pragma once
// The shop screen: one scroll list of everything for sale or to claim, rebuilt on every show
// and after every completed purchase. The special-offer packs of the period come first, then
// the shop rows in id order (ad removal in its fixed cell), the booster packs and, once hearts
// are in play, the infinite-heart packs.
#include "engine/Object.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/ScrollRect.h"
#include "game/level/models/MatchContext.h"
#include "game/meta/ShopItem.h"
#include "game/meta/TemplateCells.h"
#include "game/ui/AutoUIInject.h"
#include "game/ui/widgets/EventTriggerListener.h"

class TableTemplateShop;

class ShopUIView : public MatchBaseUIView {
public:
    static constexpr float TallTopShift = 60;
    static constexpr float TallListTop = -350;
    static constexpr float CellSpacing = 16;

    engine::Ref<EventTriggerListener> Quit;
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::RectTransform> TopObj, listRect;
    engine::Ref<engine::SceneObject> largeCell, smallCell;
    // The large cells and the small ones.
    TemplateCells Pool2, Pool3;
    engine::Ref<ShopItem> itemRemoveAd;
    bool isShowAll = true;

    void InitAfterShow() override;
    void OnHide() override;
    void InitList(bool showAll);
    // The shown cells of the list, top to bottom.
    std::vector<ShopItem*> ShownCells() const;

    static void InjectFields(AutoUIInjectTable<ShopUIView>& t) {
        using V = ShopUIView;
        t.Field("Quit", &V::Quit, AutoUIInject::Path("Top/Quit"))
            .Field("TopObj", &V::TopObj, AutoUIInject::Path("Top"))
            .Field("scrollRect", &V::scrollRect, AutoUIInject::Path("List"))
            .Field("listRect", &V::listRect, AutoUIInject::Path("List"))
            .Field("largeCell", &V::largeCell, AutoUIInject::Path("Templates/LargeCell"))
            .Field("smallCell", &V::smallCell, AutoUIInject::Path("Templates/SmallCell"));
    }

private:
    engine::RectTransform* Content() const;
    ShopItem* NewCell(TemplateCells& pool);
    // Stacks the shown cells from the top and sizes the content to them.
    void LayoutList();
    bool _placed = false;
    engine::Vector2 _topPosition, _listTop;
};
AUTO_UI_INJECT(ShopUIView);

class ShopUIMediator : public MatchBaseUIMediator {
public:
    void OnRegister() override;
    void OnRemove() override;

private:
    ShopUIView* View() const { return dynamic_cast<ShopUIView*>(GetView()); }
    void OnBuyCompleted(TableTemplateShop* row, bool ok);
};
