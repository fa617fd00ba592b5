#pragma once
// The start-of-league screen: the competition's title and its clubs.
// Until it is built the screen shows its background and its bars.
#include "screens/QvnUIScreen.h"

class CQvnScrComienzoLiga : public CQvnUIScreen
{
public:
    CQvnScrComienzoLiga() : CQvnUIScreen("Scr_ComienzoLiga") {}
    // Pending: builds the screen's elements, then the bars.
    void Init() override { InitBars(); }
    // Pending: the picture of the current user's stadium level, "background_comienzo_liga_1200-nivel1" to "-nivel5".
    CQvEString GetBackground() const override { return QvnScreenBackground("background_comienzo_liga_1200-nivel1"); }
};
