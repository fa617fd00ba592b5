#pragma once
// The set-piece takers screen: the takers of each kind.
// Until it is built the screen shows its background and its bars.
#include "screens/QvnUIScreen.h"

class CQvnScrTiradores : public CQvnUIScreen
{
public:
    CQvnScrTiradores() : CQvnUIScreen("Scr_Tiradores") {}
    // Pending: builds the screen's elements, then the bars.
    void Init() override { InitBars(); }
    CQvEString GetBackground() const override { return QvnScreenBackground("background_entrenamiento_1200"); }
    int32_t GetCategory() const override { return 0; }
};
