#pragma once
// The half-time screen: the score, the events and the watch and simulate actions.
// Until it is built the screen shows its background and its bars.
#include "screens/QvnUIScreen.h"

class CQvnScrMitadPartido : public CQvnUIScreen
{
public:
    CQvnScrMitadPartido() : CQvnUIScreen("Scr_MitadPartido") {}
    // Pending: builds the screen's elements, then the bars.
    void Init() override { InitBars(); }
    CQvEString GetBackground() const override { return QvnScreenBackground("background_entrenamiento_1200"); }
};
