#pragma once
// Payloads of the UI signals. The commands that take them name them as their CommandParam.
#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/core/EnumRegistry.h"
#include "game/data/tables/TableSeams.h"

class UILoadState;

// A screen to open, with the parameters its view reads and a call once it is shown.
struct OpenUICommandParam {
    UIDefine::Name UIName = static_cast<UIDefine::Name>(-1);
    std::vector<std::any> ShowParams;
    std::function<void(UILoadState*)> FinishCallback;
};

// The ids of the rows of the "message_box" table.
enum class MessageBoxDictType : std::int32_t {
    LoginError = 1, Reconnect = 2, SeverClose = 3, SeverClosing = 4, FunctionUnavailable = 5, LogOut = 6,
    DataLoadingError = 7, GoodLuckBoxBuy = 8, BeginnerSkip = 9, FangChenMi1 = 10, FangChenMi2 = 11,
    ForceUpdate = 12, MessageBox3 = 13, ExitTishi = 14,
};
GAME_ENUM(MessageBoxDictType, LoginError, Reconnect, SeverClose, SeverClosing, FunctionUnavailable, LogOut,
          DataLoadingError, GoodLuckBoxBuy, BeginnerSkip, FangChenMi1, FangChenMi2, ForceUpdate, MessageBox3, ExitTishi)

// What a message box shows and does; the message-box views read it as their show parameter 0.
struct OpenMessageBoxCommandParam {
    OpenMessageBoxCommandParam() = default;
    // From a row of the message-box table: every empty text is the row's, in the current
    // language. Confirm runs the caller's action and closes the box when both the row and the
    // caller say so (without an action it just closes); cancel is the caller's action, or a
    // close. A missing row is logged and leaves the record empty.
    OpenMessageBoxCommandParam(MessageBoxDictType type, std::function<void()> confirmAction = {},
                               std::function<void()> cancelAction = {}, const std::string& title = {},
                               const std::string& content = {}, const std::string& warning = {},
                               const std::string& confirm = {}, const std::string& cancel = {}, int count = 0,
                               bool isClose = true);

    std::string TitleString;
    std::string ContentString1;
    std::int32_t CurrencyTypeCount = 0;
    std::string ContentString2;
    std::string WarningContentString;
    std::function<void()> ConfirmAction;
    std::function<void()> CancelAction;
    std::string ConfirmString;
    std::string CancelString;
    UIDefine::Name MessageBoxUIName = static_cast<UIDefine::Name>(-1);
};

struct AddExpPromptCommandParam {
    std::int64_t AddExp = 0;
};

struct ZhanLiChangePromptCommandParam {
    std::int32_t TotalValue = 0;
    std::int32_t ChangeValue = 0;
    float DelayTime = 0;
};
