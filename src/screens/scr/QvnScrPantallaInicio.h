#pragma once
// The title screen: its menu, the background video and the entry animation, which unlocks the screen.
// Until it is built the screen shows its background only.
#include "screens/QvnUIScreen.h"

class CQvnScrPantallaInicio : public CQvnUIScreen
{
public:
    CQvnScrPantallaInicio() : CQvnUIScreen("Scr_PantallaInicio") {}
    // Pending: builds the title's elements and plays its entrance, which unlocks the screen.
    void Init() override {}
    CQvEString GetBackground() const override { return QvnScreenBackground("background_loading_screen"); }
};
