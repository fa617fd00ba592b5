#pragma once
// The sporting-director screen: the offers and the analyses.
// Until it is built the screen shows its background and its bars.
#include "screens/QvnUIScreen.h"

class CQvnScrDireccionDeportiva : public CQvnUIScreen
{
public:
    CQvnScrDireccionDeportiva() : CQvnUIScreen("Scr_DireccionDeportiva") {}
    // Pending: builds the screen's elements, then the bars.
    void Init() override { InitBars(); }
    CQvEString GetBackground() const override { return QvnScreenBackground("background_fichajes_1200"); }
    int32_t GetCategory() const override { return 3; }
};
