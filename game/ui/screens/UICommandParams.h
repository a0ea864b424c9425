#pragma once
// Payloads of the UI signals. The commands that take them name them as their CommandParam.
#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/core/EnumRegistry.h"
#include "game/core/EnumRegistry.h"
#include "game/data/tables/TableTypes.h"

class UILoadState;

// A screen to open, with the parameters its view reads and a call once it is shown.
struct OpenUICommandParam {
    UIDefine::Name UIName = static_cast<UIDefine::Name>(-1);
    std::vector<std::any> ShowParams;
    std::function<void(UILoadState*)> FinishCallback;
};

// The rows of the "message_box" table.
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
    // From a "message_box" row: each empty text takes the row's (the content fills both content
    // lines); confirm runs its action and then closes the box when the row and isClose both say
    // so, or only closes it without one; cancel closes it without an action. An unknown row is
    // logged and leaves the record empty.
    explicit OpenMessageBoxCommandParam(MessageBoxDictType id, std::function<void()> confirmAction = {},
                                        std::function<void()> cancelAction = {}, const std::string& title = {},
                                        const std::string& content = {}, const std::string& warning = {},
                                        const std::string& confirmLabel = {}, const std::string& cancelLabel = {},
                                        std::int32_t amount = 0, bool isClose = true);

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
