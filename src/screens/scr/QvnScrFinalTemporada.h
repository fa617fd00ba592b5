#pragma once
// The end-of-season screen: the season's verdict.
// Until it is built the screen shows its background and its bars.
#include "screens/QvnUIScreen.h"

class CQvnScrFinalTemporada : public CQvnUIScreen
{
public:
    CQvnScrFinalTemporada() : CQvnUIScreen("Scr_FinalTemporada") {}
    // Pending: builds the screen's elements, then the bars.
    void Init() override { InitBars(); }
};
