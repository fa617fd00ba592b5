#pragma once
// The rival-scouting screen: the next rival's report and line-up.
// Until it is built the screen shows its background and its bars.
#include "screens/QvnUIScreen.h"

class CQvnScrVerRival : public CQvnUIScreen
{
public:
    // One object per name: "Scr_VerRival", "Scr_VerRivalPartido" or "Scr_VerRivalPrevio".
    explicit CQvnScrVerRival(const char* name) : CQvnUIScreen(name) {}
    // Pending: builds the screen's elements, then the bars.
    void Init() override { InitBars(); }
    CQvEString GetBackground() const override { return QvnScreenBackground("background_entrenamiento_1200"); }
    int32_t GetCategory() const override { return 0; }
};
