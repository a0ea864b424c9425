#pragma once
// A leftover of an older game on the same framework: asking for it only creates its object.
#include "game/core/Singleton.h"

class ZiYuanKuangBuilder : public PersistentSingleton<ZiYuanKuangBuilder> {
public:
    void Init() {}
};
