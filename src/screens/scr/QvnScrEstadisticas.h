#pragma once
// The statistics screen: the ranked players of the competition.
// Until it is built the screen shows its background and its bars.
#include "screens/QvnUIScreen.h"

class CQvnScrEstadisticas : public CQvnUIScreen
{
public:
    CQvnScrEstadisticas() : CQvnUIScreen("Scr_Estadisticas") {}
    // Pending: builds the screen's elements, then the bars.
    void Init() override { InitBars(); }
    CQvEString GetBackground() const override { return QvnScreenBackground("background_competiciones_1200"); }
    int32_t GetCategory() const override { return 4; }
};
