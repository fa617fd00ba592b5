#pragma once
// The pre-match hub: the two clubs and the watch and simulate actions.
// Until it is built the screen shows its background and its bars.
#include "screens/QvnUIScreen.h"

class CQvnScrPrevioPartido : public CQvnUIScreen
{
public:
    CQvnScrPrevioPartido() : CQvnUIScreen("Scr_PrevioPartido") {}
    // Pending: builds the screen's elements, then the bars.
    void Init() override { InitBars(); }
    CQvEString GetBackground() const override { return QvnScreenBackground("background_entrenamiento_1200"); }
};
