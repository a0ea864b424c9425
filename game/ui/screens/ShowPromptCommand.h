#pragma once
// The floating message: the "Prompt" UI effect with the text on its rich label, wrapped once it
// would be wider than the screen less 400 pixels.
#include <string>

#include "game/frame/context/CommandBase.h"

class ShowPromptCommand : public CommandBase {
public:
    static inline int _textMaxWidth = 1000;
    std::string Content;

    void Execute(const std::string& content);
    void Execute();
};

// A one-off speech bubble with a text at a transform, through the "QiPao" UI effect.
namespace engine {
class Transform;
}

class QiPaoCommand : public CommandBase {
public:
    std::string Content;
    engine::Transform* Parent = nullptr;

    void Execute(const std::string& content, engine::Transform* parent);
    void Execute();
};
