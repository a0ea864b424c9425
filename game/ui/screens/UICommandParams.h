#pragma once
// Payloads of the UI signals. The commands that take them name them as their CommandParam.
#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/data/tables/TableSeams.h"

class UILoadState;

// A screen to open, with the parameters its view reads and a call once it is shown.
struct OpenUICommandParam {
    UIDefine::Name UIName = static_cast<UIDefine::Name>(-1);
    std::vector<std::any> ShowParams;
    std::function<void(UILoadState*)> FinishCallback;
};

// What a message box shows and does; the message-box views read it as their show parameter 0.
struct OpenMessageBoxCommandParam {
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
