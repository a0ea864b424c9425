#include "game/ui/screens/UICommandParams.h"

#include "game/data/DataManager.h"
#include "game/data/tables/TableTemplates.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/log/LogManager.h"
#include "game/ui/screens/UISignalManager.h"

namespace {

// The record may be copied before a button runs: the close keeps the box's name, not the record.
std::function<void()> CloseBox(UIDefine::Name box) {
    return [box] { UISignalManager::Instance()->CloseUISignal.Dispatch(box); };
}

}  // namespace

OpenMessageBoxCommandParam::OpenMessageBoxCommandParam(MessageBoxDictType id, std::function<void()> confirmAction,
                                                       std::function<void()> cancelAction, const std::string& title,
                                                       const std::string& content, const std::string& warning,
                                                       const std::string& confirmLabel, const std::string& cancelLabel,
                                                       std::int32_t amount, bool isClose) {
    DataManager* data = ManagerMediator::DataManager();
    const auto* row = data ? data->GetTableData<TableTemplateMessageBox>(static_cast<int>(id)) : nullptr;
    if (!row) {
        LogManager::LogError("无效的MessageBoxDictType:", static_cast<int>(id));
        return;
    }
    TitleString = title.empty() ? row->Title() : title;
    ContentString1 = content.empty() ? row->Content1() : content;
    CurrencyTypeCount = amount;
    ContentString2 = content.empty() ? row->Content2() : content;
    WarningContentString = warning.empty() ? row->WarningContent() : warning;
    MessageBoxUIName = row->UIName;
    std::function<void()> close = CloseBox(MessageBoxUIName);
    if (confirmAction) {
        const bool closes = row->IsClose && isClose;
        ConfirmAction = [confirmAction = std::move(confirmAction), close, closes] {
            confirmAction();
            if (closes) close();
        };
    } else {
        ConfirmAction = close;
    }
    CancelAction = cancelAction ? std::move(cancelAction) : close;
    ConfirmString = confirmLabel.empty() ? row->ConfirmText() : confirmLabel;
    CancelString = cancelLabel.empty() ? row->CancelText() : cancelLabel;
}
