#pragma once
// The draw screen: the pots and the pairings as they are drawn.
// Until it is built the screen shows its background and its bars.
#include "screens/QvnUIScreen.h"

class CQvnScrSorteoCompeticiones : public CQvnUIScreen
{
public:
    CQvnScrSorteoCompeticiones() : CQvnUIScreen("Scr_SorteoCompeticiones") {}
    // Pending: builds the screen's elements, then the bars.
    void Init() override { InitBars(); }
    CQvEString GetBackground() const override { return QvnScreenBackground("background_sorteos_1200"); }
};
