#pragma once
// The promotion screen: the promoted and relegated clubs and the play-off.
// Until it is built the screen shows its background and its bars.
#include "screens/QvnUIScreen.h"

class CQvnScrPromocion : public CQvnUIScreen
{
public:
    CQvnScrPromocion() : CQvnUIScreen("Scr_Promocion") {}
    // Pending: builds the screen's elements, then the bars.
    void Init() override { InitBars(); }
};
