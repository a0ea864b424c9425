#pragma once
// The red-packet screens' toast: a text on a background that rises from below the middle of
// the screen towards its top in 2 s and then hides. The last one made is the one shown.
#include <string>

#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Object.h"
#include "engine/Text.h"
#include "platform/tween/Tween.h"

namespace RedPacket {

class BubbleManager : public engine::Script {
public:
    static inline engine::Ref<BubbleManager> Instance;

    engine::Ref<engine::Text> tipsText;
    engine::Ref<engine::Image> tipsBG;
    tween::Tween tipsAnim;

    void ShowTips(const std::string& tips);
    void ShowNoEnoughMoney() { ShowTips("金币不足"); }

protected:
    void Awake() override;
    void Hide();
};

}  // namespace RedPacket
