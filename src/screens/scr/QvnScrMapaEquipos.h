#pragma once
// The team map: the countries, their competitions and clubs.
// Until it is built the screen shows its background and its bars.
#include "screens/QvnUIScreen.h"

class CQvnScrMapaEquipos : public CQvnUIScreen
{
public:
    CQvnScrMapaEquipos() : CQvnUIScreen("Scr_MapaEquipos") {}
    // Pending: builds the screen's elements, then the bars.
    void Init() override { InitBars(); }
    CQvEString GetBackground() const override { return QvnScreenBackground("background_map_1200"); }
};
