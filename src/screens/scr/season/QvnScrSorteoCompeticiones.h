#pragma once
// A competition's draw: the Lua half draws the pots and groups of the draw
// the day step handed over, which the screen keeps while it is shown; a
// click anywhere, or Space while the continue button is hidden, hurries the
// draw's animation.
#include "core/QvnScreenName.h"
#include "screens/frame/QvnUIScreen.h"

class CQvnDrawDescriptor;

class CQvnScrSorteoCompeticiones : public CQvnUIScreen
{
public:
    CQvnScrSorteoCompeticiones() : CQvnUIScreen(QvnScreenName::kSorteoCompeticiones) {}
    ~CQvnScrSorteoCompeticiones() override;

    void Init() override;
    CQvEString GetBackground() const override { return QvnScreenBackground("background_sorteos_1200"); }
    bool OnContinueKey() override;
    // The header's title: the draw's competition, in capitals.
    CQvEString GetTitle() const;

    CQvEUIElement* m_pOverlay = nullptr;
    // Taken from the property bag, owned by the screen until the next draw replaces it.
    CQvnDrawDescriptor* m_pDrawDescriptor = nullptr;
};
