#pragma once
// Applies the code patch downloaded for this app version, once, at the very start of the game
// root's start-up. The patch runtime only checks and records a patch; nothing in it is run. A
// missing or empty file is the normal case and silent; a refused one costs one warning and the
// game starts unpatched.
#include "game/core/Singleton.h"

class CodePatchLoader : public Singleton<CodePatchLoader> {
public:
    void Inject();
};
