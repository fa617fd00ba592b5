#pragma once
// The promotion screen: a panel of the manager's league's promotions and
// relegations and, when its second division plays a promotion play-off, a
// panel of the play-off beside it; the Lua half fills both.
#include "core/QvnScreenName.h"
#include "screens/frame/QvnUIScreen.h"

class CQvnScrPromocion : public CQvnUIScreen
{
public:
    CQvnScrPromocion() : CQvnUIScreen(QvnScreenName::kPromocion) {}

    void Init() override;
    void OnScreenEnter() override;
    void OnScreenExit(const tDoneFunction& done) override;

    // Whether the current manager's league plays a play-off in its second division.
    static bool HasPlayoff();

    CQvEUIElement* m_pPanel = nullptr;
    // Shown only with a play-off.
    CQvEUIElement* m_pPlayoffPanel = nullptr;
};
