#pragma once
// The navigation bar at the bottom-right of the management screens and the
// holder through which the screens reach it. The screen base calls only the
// operations below; the bar's buttons and its screen flow are not built yet.
#include "ui/QvEUIElement.h"

class CQvnUIScreen;

// Navigation flags of a screen name: a screen of the main menu, a step of
// the day loop left with "continue", and the new-game screen (both).
void GetNavScreenFlags(const char* name, bool& mainMenu, bool& continueScreen, bool& newGame);

class CQvnUIMainNavButtons : public CQvEUIElement
{
public:
    // Makes the bar the screen's bar.
    void SetScreen(CQvnUIScreen* screen);
    // The bar's action for its current screen, as if its action button were clicked.
    void Proceed();
    // One of the back, continue and main-menu buttons is enabled and shown up to the root.
    bool IsActionAvailable() const;

    CQvnUIScreen* m_pScreen = nullptr;
};

class CQvnMainNavigation
{
public:
    // The bar has a current screen.
    bool HasScreen() const;

    CQvnUIMainNavButtons* m_pNavButtons = nullptr;
};

// The one holder of the running game.
CQvnMainNavigation& QvnMainNavigation();
