#pragma once
// The end-of-competition screen: the champion and the cup.
// Until it is built the screen shows its background and its bars.
#include "screens/QvnUIScreen.h"

class CQvnScrFinalCompeticion : public CQvnUIScreen
{
public:
    CQvnScrFinalCompeticion() : CQvnUIScreen("Scr_FinalCompeticion") {}
    // Pending: builds the screen's elements, then the bars.
    void Init() override { InitBars(); }
    CQvEString GetBackground() const override { return QvnScreenBackground("background_copa_1200"); }
};
