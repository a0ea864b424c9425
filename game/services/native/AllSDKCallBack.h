#pragma once
// Placed in the first scene: when created it reads the device id and sets the language.
#include "engine/Component.h"
#include "engine/ComponentFields.h"

class AllSDKCallBack : public engine::Script {
protected:
    void Awake() override;
};
ENGINE_COMPONENT(AllSDKCallBack);
