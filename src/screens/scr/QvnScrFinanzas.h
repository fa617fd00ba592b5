#pragma once
// The finances screen: the accounts and the graph.
// Until it is built the screen shows its background and its bars.
#include "screens/QvnUIScreen.h"

class CQvnScrFinanzas : public CQvnUIScreen
{
public:
    CQvnScrFinanzas() : CQvnUIScreen("Scr_Finanzas") {}
    // Pending: builds the screen's elements, then the bars.
    void Init() override { InitBars(); }
    CQvEString GetBackground() const override { return QvnScreenBackground("background_finanzas_1200"); }
    int32_t GetCategory() const override { return 4; }
};
