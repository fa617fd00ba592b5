#pragma once
// The screen of the advanced tactics: its whole content is its Lua half's, built from
// its "OnScreenEnter"; the program gives it the bars.
#include "core/QvnScreenName.h"
#include "screens/frame/QvnUIScreen.h"

class CQvnScrTacticasAvanzadas : public CQvnUIScreen
{
public:
    CQvnScrTacticasAvanzadas() : CQvnUIScreen(QvnScreenName::kTacticasAvanzadas) {}
    void Init() override { InitBars(); }
};
