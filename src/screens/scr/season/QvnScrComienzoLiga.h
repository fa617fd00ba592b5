#pragma once
// The start of a league: its title picture sliding in over a background of
// the manager's stadium level; the rest is the Lua half's. At stadium level
// 2 the Lua half's "label" texts are turned in depth.
#include "core/QvnScreenName.h"
#include "screens/frame/QvnUIScreen.h"

class CQvEUIIcon;

class CQvnScrComienzoLiga : public CQvnUIScreen
{
public:
    CQvnScrComienzoLiga() : CQvnUIScreen(QvnScreenName::kComienzoLiga) {}

    void Init() override;
    void OnScreenEnter() override;
    void OnScreenExit(const tDoneFunction& done) override;
    // The picture of the current manager's stadium level: levels 1 to 4 their own, any other level 5's.
    CQvEString GetBackground() const override;

    // The background of a stadium level.
    static CQvEString BackgroundOfLevel(int32_t level);
    // The current manager's stadium level; 0 without one.
    static int32_t CurrentStadiumLevel();
    // Every child of the screen whose name begins with "label" turned by 0.9 rad about the vertical axis
    // through its centre.
    void TurnLabels();

    CQvEUIIcon* m_pTexts = nullptr;
};
