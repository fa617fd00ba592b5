#pragma once
// The board screen: the objectives and the match bonus.
// Until it is built the screen shows its background and its bars.
#include "screens/QvnUIScreen.h"

class CQvnScrJuntaDirectiva : public CQvnUIScreen
{
public:
    CQvnScrJuntaDirectiva() : CQvnUIScreen("Scr_JuntaDirectiva") {}
    // Pending: builds the screen's elements, then the bars.
    void Init() override { InitBars(); }
    CQvEString GetBackground() const override { return QvnScreenBackground("background_finanzas_1200"); }
    int32_t GetCategory() const override { return 4; }
};
