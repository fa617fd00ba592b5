#pragma once
// The save and load screens: the saved games' list and slots.
// Until it is built the screen shows its background and its bars.
#include "screens/QvnUIScreen.h"

class CQvnScrLoadPartida : public CQvnUIScreen
{
public:
    // "Scr_LoadPartida" loads, "Scr_SavePartida" saves.
    CQvnScrLoadPartida(const char* name, bool save) : CQvnUIScreen(name), m_bSave(save) {}
    // Pending: builds the screen's elements, then the bars.
    void Init() override { InitBars(); }
    CQvEString GetBackground() const override { return QvnScreenBackground("background_competiciones_1200"); }

    bool m_bSave;
};
