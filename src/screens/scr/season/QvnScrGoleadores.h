#pragma once
// The screen of the top scorers: its whole content is its Lua half's, built from
// its "OnScreenEnter"; the program gives it the bars.
#include "screens/frame/QvnUIScreen.h"

class CQvnScrGoleadores : public CQvnUIScreen
{
public:
    CQvnScrGoleadores() : CQvnUIScreen("Scr_Goleadores") {}
    void Init() override { InitBars(); }
    CQvEString GetBackground() const override { return QvnScreenBackground("background_competiciones_1200"); }
};
