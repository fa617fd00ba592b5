#pragma once
// The collective-training screen: the sessions of the week.
// Until it is built the screen shows its background and its bars.
#include "screens/QvnUIScreen.h"

class CQvnScrEntrenamientoColectivo : public CQvnUIScreen
{
public:
    CQvnScrEntrenamientoColectivo() : CQvnUIScreen("Scr_EntrenamientoColectivo") {}
    // Pending: builds the screen's elements, then the bars.
    void Init() override { InitBars(); }
    CQvEString GetBackground() const override { return QvnScreenBackground("background_entrenamiento_1200"); }
    int32_t GetCategory() const override { return 1; }
};
