#pragma once
// The clubs-in-competitions screen's entry and exit.
// Its Init is the shared one, its Lua half's "Init" and the bars.
#include "screens/QvnUIScreen.h"

class CQvnScrEquiposEnCompeticiones : public CQvnUIScreen
{
public:
    CQvnScrEquiposEnCompeticiones() : CQvnUIScreen("Scr_EquiposEnCompeticiones") {}
    // Pending: the clubs-in-competitions screen's entry and exit; the screen base's until they are built.
    void Init() override { InitLuaAndBars(); }
};
