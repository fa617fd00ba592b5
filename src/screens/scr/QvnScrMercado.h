#pragma once
// The transfer-market screen: the listed players and the offers.
// Until it is built the screen shows its background and its bars.
#include "screens/QvnUIScreen.h"

class CQvnScrMercado : public CQvnUIScreen
{
public:
    CQvnScrMercado() : CQvnUIScreen("Scr_Mercado") {}
    // Pending: builds the screen's elements, then the bars.
    void Init() override { InitBars(); }
    CQvEString GetBackground() const override { return QvnScreenBackground("background_fichajes_1200"); }
    int32_t GetCategory() const override { return 3; }
};
