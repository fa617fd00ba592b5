#pragma once
// The standings screen: the group's table and its choices.
// Until it is built the screen shows its background and its bars.
#include "screens/QvnUIScreen.h"

class CQvnScrClasificacion : public CQvnUIScreen
{
public:
    CQvnScrClasificacion() : CQvnUIScreen("Scr_Clasificacion") {}
    // Pending: builds the screen's elements, then the bars.
    void Init() override { InitBars(); }
    CQvEString GetBackground() const override { return QvnScreenBackground("background_competiciones_1200"); }
    int32_t GetCategory() const override { return 4; }
};
