/*
 * Turns the kind given as the first parameter into a language text id, splits that text into parts
 * and spreads them over the column's entries, then restacks the column. The mediator only maps the
 * quit area to closing.
 */
#include "game/ui/screens/MessageTextBoxUIView.h"

#include <string>

#include "game/core/RectTransformHelper.h"
#include "game/data/language/LanguageManager.h"
#include "game/frame/log/LogManager.h"

using Type = MessageTextBoxUIView::MessageTextBoxType;

// Kinds may share a text: CenterCity, YuanShuai and ZhenYing all use 44025. A new kind needs a row
// here, or SetText logs an error for it.
const std::map<Type, int> MessageTextBoxUIView::LanguageIds{
    {Type::CenterCity, 44025},  {Type::Warning, 44007},        {Type::MingJiang_Warning, 44008},
    {Type::ZhuangJiaConster_Warning, 44010}, {Type::BossMaQiNuo_Warning, 44009}, {Type::TankZhiHuan, 44011},
    {Type::NvShen, 44015},      {Type::JiFenDuiHuan, 44012},   {Type::World, 44013},
    {Type::YuanShuai, 44025},   {Type::ZhenYing, 44025},       {Type::TeJiZhiHuan, 44017},
    {Type::FanJiZhan, 44022},   {Type::BeiSai, 44018},         {Type::KuaFuSai, 44019},
    {Type::ZhanDiRanking, 44023}, {Type::TuanXiao, 44024},     {Type::JiaLiNingGuiZeShuoMing, 44026},
    {Type::JiaLiNingChanLiangAdd, 44027}, {Type::BattlefieldAdviser, 44028}, {Type::QuartetForHegemony, 44033},
};

void MessageTextBoxUIView::InitAfterShow() {
    UIBaseUIView::InitAfterShow();
    // A box opened without a kind shows the Warning text, 44007.
    SetText(ShowParams.GetParam<Type>(0, Type::Warning));
}

void MessageTextBoxUIView::SetText(Type type) {
    auto id = LanguageIds.find(type);
    // An unknown kind returns before any entry is changed, so the texts and their visibility stay
    // as they were.
    if (id == LanguageIds.end()) {
        const std::string* name = EnumTableOf<Type>().NameOf(type);
        LogManager::LogError("LanguageIds not type: ", name ? *name : std::to_string(static_cast<int>(type)),
                             "  please add!!");
        return;
    }
    const std::vector<std::string> parts = LanguageManager::ToContentArray(id->second);
    // The loop follows the entries, not the parts: with two entries, one part hides the second
    // entry, and of three parts the third is not shown.
    for (std::size_t i = 0; i < WarningTipTexts.size(); ++i) {
        engine::Text* entry = WarningTipTexts[i].Get();
        if (!entry) continue;
        const bool shown = i < parts.size();
        if (shown) LanguageManager::SetText(entry, parts[i]);
        EngineEx::MySetActive(entry->GetSceneObject(), shown);
    }
    // Stacking comes after the loop, once the texts and the visibility of the entries are settled.
    RectTransformHelper::SortChildrenPositionVertically(Content.Get(), true, 0, 0, 0, 0, true);
}

bool MessageTextBoxUIMediator::BuildActions(Actions& actions) {
    auto* view = dynamic_cast<MessageTextBoxUIView*>(GetUIView());
    if (!view) return false;
    actions[view->Quit.Get()] = [this] { CloseBox(); };
    return true;
}
