#pragma once
// The tactics screen: the style, the lines and the roles.
// Until it is built the screen shows its background and its bars.
#include "screens/QvnUIScreen.h"

class CQvnScrTacticas : public CQvnUIScreen
{
public:
    // One object per name: "Scr_Tacticas", "Scr_TacticasPartido" or "Scr_TacticasPrevio".
    explicit CQvnScrTacticas(const char* name) : CQvnUIScreen(name) {}
    // Pending: builds the screen's elements, then the bars.
    void Init() override { InitBars(); }
    CQvEString GetBackground() const override { return QvnScreenBackground("background_entrenamiento_1200"); }
    int32_t GetCategory() const override { return 0; }
};
