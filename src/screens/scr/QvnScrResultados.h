#pragma once
// The results' entry, exit and assistant notice.
// Its Init is the shared one, its Lua half's "Init" and the bars.
#include "screens/QvnUIScreen.h"

class CQvnScrResultados : public CQvnUIScreen
{
public:
    CQvnScrResultados() : CQvnUIScreen("Scr_Resultados") {}
    // Pending: the results' entry, exit and assistant notice; the screen base's until they are built.
    void Init() override { InitLuaAndBars(); }
    CQvEString GetBackground() const override { return QvnScreenBackground("background_competiciones_1200"); }
    int32_t GetCategory() const override { return 0; }
};
