#pragma once
// The match-day hub: the next match, its menus and the play action.
// Until it is built the screen shows its background and its bars.
#include "screens/QvnUIScreen.h"

class CQvnScrDiaPartido : public CQvnUIScreen
{
public:
    CQvnScrDiaPartido() : CQvnUIScreen("Scr_DiaPartido") {}
    // Pending: builds the screen's elements, then the bars.
    void Init() override { InitBars(); }
    CQvEString GetBackground() const override { return QvnScreenBackground("background_main_1200"); }
    int32_t GetCategory() const override { return 7; }
};
