#pragma once
// The service command of the game signals. Nothing dispatches its signal and it does nothing;
// it stays bound as the pattern for service messages.
#include <any>
#include <functional>

#include "game/frame/context/CommandBase.h"

class SendCGMessageCommand : public CommandBase {
public:
    struct CommandParam {
        std::any Message;
        std::function<void()> ResponseCallback;
        bool IgnoreMinSendMessageInterval = false;
        bool IgnoreReconnect = false;
    };

    void Execute(const CommandParam& /*param*/) {}
};
