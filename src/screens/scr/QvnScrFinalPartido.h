#pragma once
// The full-time screen: the score, the events, the ratings and the shoot-out.
// Until it is built the screen shows its background and its bars.
#include "screens/QvnUIScreen.h"

class CQvnScrFinalPartido : public CQvnUIScreen
{
public:
    CQvnScrFinalPartido() : CQvnUIScreen("Scr_FinalPartido") {}
    // Pending: builds the screen's elements, then the bars.
    void Init() override { InitBars(); }
    CQvEString GetBackground() const override { return QvnScreenBackground("background_entrenamiento_1200"); }
};
