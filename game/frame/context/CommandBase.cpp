#include "game/frame/context/CommandBase.h"

#include "game/frame/CommonManager.h"

::DataManager* CommandBase::DataManager() const { return CommonManager ? CommonManager->DataManager() : nullptr; }
