/*
 * Builds a message-box record from the table row of its type, with non-empty arguments replacing
 * the row's texts. It also settles what the two buttons do, so a view can bind the actions as they
 * are and needs no closing logic of its own.
 */
#include "game/ui/screens/UICommandParams.h"

#include "game/data/tables/TableTemplates.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/log/LogManager.h"
#include "game/ui/screens/UISignalManager.h"

namespace {
// Keeps the name by value and fetches the signal manager only when the action runs.
std::function<void()> CloseBox(UIDefine::Name name) {
    return [name] { UISignalManager::Instance()->CloseUISignal.Dispatch(name); };
}
}  // namespace

OpenMessageBoxCommandParam::OpenMessageBoxCommandParam(MessageBoxDictType type, std::function<void()> confirmAction,
                                                       std::function<void()> cancelAction, const std::string& title,
                                                       const std::string& content, const std::string& warning,
                                                       const std::string& confirm, const std::string& cancel,
                                                       int count, bool isClose) {
    DataManager* data = ManagerMediator::DataManager();
    const TableTemplateMessageBox* row = data ? data->GetTableData<TableTemplateMessageBox>(static_cast<int>(type)) : nullptr;
    // A missing data manager ends here too: the error is logged and the record keeps its default
    // fields.
    if (!row) {
        const std::string* name = EnumTableOf<MessageBoxDictType>().NameOf(type);
        LogManager::LogError("无效的MessageBoxDictType:", name ? *name : std::to_string(static_cast<int>(type)));
        return;
    }
    TitleString = title.empty() ? row->Title() : title;
    ContentString1 = content.empty() ? row->Content1() : content;
    CurrencyTypeCount = count;
    // One content argument replaces both content texts of the row, while an empty one takes each
    // from its own column.
    ContentString2 = content.empty() ? row->Content2() : content;
    WarningContentString = warning.empty() ? row->WarningContent() : warning;
    ConfirmString = confirm.empty() ? row->ConfirmText() : confirm;
    CancelString = cancel.empty() ? row->CancelText() : cancel;
    MessageBoxUIName = row->UIName;
    // The box's name is taken now: the record is copied into the screen's parameters, so the
    // actions must not point back at it.
    std::function<void()> close = CloseBox(MessageBoxUIName);
    if (confirmAction) {
        // The row and the caller must both agree: a row with IsClose set and isClose false leaves
        // the box open after the confirm action.
        const bool closes = row->IsClose && isClose;
        ConfirmAction = [confirmAction = std::move(confirmAction), closes, close] {
            confirmAction();
            if (closes) close();
        };
    } else {
        // With no confirm action the button just closes the box, whatever the two flags say.
        ConfirmAction = close;
    }
    // Unlike confirm, a given cancel action is not followed by a close, so a caller who wants the
    // box gone must close it in that action.
    CancelAction = cancelAction ? std::move(cancelAction) : close;
}
