#pragma once
// The line-up screen: the starters, the substitutes and the pitch.
// Until it is built the screen shows its background and its bars.
#include "screens/QvnUIScreen.h"

class CQvnScrAlineacion : public CQvnUIScreen
{
public:
    // One object per name: "Scr_Alineacion", "Scr_AlineacionPartido" or "Scr_AlineacionPrevio".
    explicit CQvnScrAlineacion(const char* name) : CQvnUIScreen(name) {}
    // Pending: builds the screen's elements, then the bars.
    void Init() override { InitBars(); }
    CQvEString GetBackground() const override { return QvnScreenBackground("background_entrenamiento_1200"); }
    int32_t GetCategory() const override { return 0; }
};
