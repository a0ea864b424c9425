#pragma once
// The install-attribution start: once an install was started it starts at every run; a new
// install is started only within its first 24 hours.
#include <string>

#include "game/core/Singleton.h"

namespace com::quenn::game {

class AttributionManager : public Singleton<AttributionManager> {
public:
    std::string ApiKey;

    void Init();
    void GetApiKey();
    void InitConnect();
};

}  // namespace com::quenn::game
