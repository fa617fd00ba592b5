#include "game/QvnMain.h"

// Pending: the game's start-up (data, Lua host, screens, the frame-rate cap) comes with the game-start issue; nothing is started yet.
void CQvnMain::Initialize() {}

// Pending: the game's step (screens, day loop, match) comes with the game-start issue.
void CQvnMain::FrameMove(float) {}

// Pending: the screen system names its current screen; there is none yet.
const char* CQvnMain::GetCurrentScreenName() const { return ""; }
