#pragma once
// The game's ad layer. So far: the flags of the language screen's native ad that the game
// root's pause handling reads.
#include "game/core/Singleton.h"

namespace com::quenn::game {

class GameADManager : public Singleton<GameADManager> {
public:
    bool MrecLangIsShowing = false;  // the language screen's native ad is showing
    bool MrecIsClicked = false;      // that ad was clicked
};

}  // namespace com::quenn::game
