#pragma once
// The help-text box: a language text of its kind split at "|" into the entries of a scrolled
// column, stacked from the top; entries without a part are hidden. The quit area closes it
// through the mediator.
#include <map>
#include <vector>

#include "engine/RectTransform.h"
#include "game/core/EnumRegistry.h"
#include "game/ui/screens/UIBaseUIView.h"

class MessageTextBoxUIView : public UIBaseUIView {
public:
    enum class MessageTextBoxType {
        CenterCity = 0, Warning = 1, MingJiang_Warning = 2, ZhuangJiaConster_Warning = 3, BossMaQiNuo_Warning = 4,
        TankZhiHuan = 5, NvShen = 6, JiFenDuiHuan = 7, World = 8, YuanShuai = 9, ZhenYing = 10, TeJiZhiHuan = 11,
        FanJiZhan = 12, BeiSai = 13, KuaFuSai = 14, ZhanDiRanking = 15, TuanXiao = 16, JiaLiNingGuiZeShuoMing = 17,
        JiaLiNingChanLiangAdd = 18, BattlefieldAdviser = 19, QuartetForHegemony = 20,
    };
    // The language text of each kind.
    static const std::map<MessageTextBoxType, int> LanguageIds;

    engine::Ref<EventTriggerListener> Quit;
    engine::Ref<engine::RectTransform> Content;
    std::vector<engine::Ref<engine::Text>> WarningTipTexts;

    void InitAfterShow() override;
    void SetText(MessageTextBoxType type);

    static void InjectFields(AutoUIInjectTable<MessageTextBoxUIView>& t) {
        t.Field("Quit", &MessageTextBoxUIView::Quit)
            .Field("Content", &MessageTextBoxUIView::Content, AutoUIInject::Path("Panel/Scroll View/Viewport/Content"))
            .Field("WarningTipTexts", &MessageTextBoxUIView::WarningTipTexts,
                   AutoUIInject::Range("Panel/Scroll View/Viewport/Content/WarningTipText?", 0, 2));
    }
};
AUTO_UI_INJECT(MessageTextBoxUIView);
GAME_ENUM(MessageTextBoxUIView::MessageTextBoxType, CenterCity, Warning, MingJiang_Warning, ZhuangJiaConster_Warning,
          BossMaQiNuo_Warning, TankZhiHuan, NvShen, JiFenDuiHuan, World, YuanShuai, ZhenYing, TeJiZhiHuan, FanJiZhan,
          BeiSai, KuaFuSai, ZhanDiRanking, TuanXiao, JiaLiNingGuiZeShuoMing, JiaLiNingChanLiangAdd, BattlefieldAdviser,
          QuartetForHegemony)

class MessageTextBoxUIMediator : public UIBaseUIMediator {
protected:
    bool BuildActions(Actions& actions) override;
};
