#pragma once
// The manager-offers screen: the clubs that want the manager.
// Until it is built the screen shows its background and its bars.
#include "screens/QvnUIScreen.h"

class CQvnScrOfertasManager : public CQvnUIScreen
{
public:
    CQvnScrOfertasManager() : CQvnUIScreen("Scr_OfertasManager") {}
    // Pending: builds the screen's elements, then the bars.
    void Init() override { InitBars(); }
};
