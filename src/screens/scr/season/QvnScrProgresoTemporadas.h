#pragma once
// The screen of the seasons' progress: its whole content is its Lua half's, built from
// its "OnScreenEnter"; the program gives it the bars.
#include "core/QvnScreenName.h"
#include "screens/frame/QvnUIScreen.h"

class CQvnScrProgresoTemporadas : public CQvnUIScreen
{
public:
    CQvnScrProgresoTemporadas() : CQvnUIScreen(QvnScreenName::kProgresoTemporadas) {}
    void Init() override { InitBars(); }
    CQvEString GetBackground() const override { return QvnScreenBackground("background_competiciones_1200"); }
};
