#pragma once
// The player-search screen: the criteria, the searches and the tracking list.
// Until it is built the screen shows its background and its bars.
#include "screens/QvnUIScreen.h"

class CQvnScrBusquedaJugadores : public CQvnUIScreen
{
public:
    CQvnScrBusquedaJugadores() : CQvnUIScreen("Scr_BusquedaJugadores") {}
    // Pending: builds the screen's elements, then the bars.
    void Init() override { InitBars(); }
    CQvEString GetBackground() const override { return QvnScreenBackground("background_fichajes_1200"); }
    int32_t GetCategory() const override { return 3; }
};
