#pragma once
// The new-game screen: the clubs, the managers' slots and profiles, the mode.
// Until it is built the screen shows its background and its bars.
#include "screens/QvnUIScreen.h"

class CQvnScrNuevaPartida : public CQvnUIScreen
{
public:
    CQvnScrNuevaPartida() : CQvnUIScreen("Scr_NuevaPartida") {}
    // Pending: builds the screen's elements, then the bars.
    void Init() override { InitBars(); }
};
