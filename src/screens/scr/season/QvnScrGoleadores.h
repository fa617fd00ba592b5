#pragma once
// The screen of the top scorers: its whole content is its Lua half's, built from
// its "OnScreenEnter"; the program gives it the bars.
#include "core/QvnScreenName.h"
#include "screens/frame/QvnUIScreen.h"

class CQvnScrGoleadores : public CQvnUIScreen
{
public:
    CQvnScrGoleadores() : CQvnUIScreen(QvnScreenName::kGoleadores) {}
    void Init() override { InitBars(); }
    CQvEString GetBackground() const override { return QvnScreenBackground("background_competiciones_1200"); }
};
