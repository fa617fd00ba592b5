#pragma once
// The navigation bar at the bottom-right of the management screens and the
// holder through which the screens, the screen switch and the day loop reach
// it. The bar follows the current screen: from the screen's name alone it
// shows its back, continue or main-menu button, offers the screen's sibling
// screens as swap buttons, and runs the screen flow of the game (which
// screens are steps of the day loop, which are free screens of the main
// menu, which are tabs of one another).
#include <cstdint>

#include "core/QvEDArray.h"
#include "core/QvEString.h"
#include "game/QvnHelpOverlay.h"
#include "screens/assistant/QvnSIPController.h"
#include "ui/QvEUIElement.h"

class CQvEUIButton;
class CQvEUIIcon;
class CQvEUILabel;
class CQvnUIBoxButton;
class CQvnUIRoundButton;
class CQvnUIScreen;

// Navigation flags of a screen name, from its kind in the screen table: a screen of the main menu, a step of
// the day loop left with "continue", and the new-game screen (both).
void GetNavScreenFlags(const char* name, bool& mainMenu, bool& continueScreen, bool& newGame);
// False on the screens that show no action button.
bool HasNavButtons(const char* name);
// The sibling screens the swap buttons offer on a screen, in button order.
void GetSwapScreens(const char* name, TQvEDArray<CQvEString>& list);

class CQvnUIMainNavButtons : public CQvEUIElement
{
public:
    static constexpr int32_t kSwapButtons = 7;

    CQvnUIMainNavButtons();
    ~CQvnUIMainNavButtons() override;

    // The bar's buttons and the swap groups; once, after construction.
    void Build();
    // Makes the bar the screen's bar.
    void SetScreen(CQvnUIScreen* screen);
    // Hides the bar, takes it out of its screen and forgets the screen.
    void Detach();
    // The bar's action for its current screen, as if its action button were clicked.
    void Proceed();
    // Allows continuing (or going back) only when the screen's task is done; animated, with a fade.
    void EnableContinue(bool enabled, bool animated);
    // The help button's action run from code.
    void ShowHelp();
    // One of the back, continue and main-menu buttons is enabled and shown up to the root.
    bool IsActionAvailable() const;
    // The current screen has a help overlay picture.
    bool HasHelpOverlay() const;
    TQvEDArray<CQvEString> GetSwapList() const;

    static void OnNavButtonClick(CQvEUIElement* button, void* bar);
    static void OnSwapButtonClick(CQvEUIElement* button, void* bar);
    static void OnHelpButtonClick(CQvEUIElement* button, void* bar);

    CQvnUIBoxButton* GetBackButton() const { return m_pBackButton; }
    CQvnUIBoxButton* GetContinueButton() const { return m_pContinueButton; }
    CQvEUIButton* GetMenuButton() const { return m_pMenuButton; }
    CQvEUILabel* GetMenuTitle() const { return m_pMenuTitle; }
    CQvEUILabel* GetMenuSubtitle() const { return m_pMenuSubtitle; }
    CQvnUIRoundButton* GetHelpButton() const { return m_pHelpButton; }
    CQvnUIBoxButton* GetSwapButton(uint32_t i) const
    {
        return i < m_arrSwapButtons.count ? m_arrSwapButtons[i] : nullptr;
    }
    const TQvEDArray<TQvEDArray<CQvEString>>& GetSwapGroups() const { return m_arrSwapGroups; }

    // The screen the bar follows, or null.
    CQvnUIScreen* m_pScreen = nullptr;

private:
    void UpdateMenuCaption(const char* name);
    void UpdateSwapButtons(const char* name);
    // The shown button and the others hidden by the flags of the screen's name; false without action buttons.
    bool ShowActionButtons(const char* name);

    int32_t m_iSwapButtonCount;
    TQvEDArray<CQvEString> m_arrSwapList;
    TQvEDArray<TQvEDArray<CQvEString>> m_arrSwapGroups;
    CQvnUIBoxButton* m_pBackButton = nullptr;
    CQvnUIBoxButton* m_pContinueButton = nullptr;
    CQvEUIButton* m_pMenuButton = nullptr;
    CQvEUILabel* m_pMenuTitle = nullptr;
    CQvEUILabel* m_pMenuSubtitle = nullptr;
    CQvnUIRoundButton* m_pHelpButton = nullptr;
    CQvEUIIcon* m_pMenuExtraIcon = nullptr;
    TQvEDArray<CQvnUIBoxButton*> m_arrSwapButtons;
};

class CQvnMainNavigation : public IQvnHelpOverlay
{
public:
    // The bar, made and built; once.
    void Create();
    // The bar leaves its screen and is deleted (the interface's end).
    void Destroy();
    // The bar hides and leaves its screen.
    void Detach();
    // The bar's continue action for the current screen.
    void Proceed();
    // The assistant follows the screen: its messages evaluated and its staff frame on it.
    void AttachMessages(CQvnUIScreen* screen);
    bool IsCurrentScreen(const CQvnUIScreen* screen) const;
    // The bar has a current screen.
    bool HasScreen() const;
    // The assistant's help action: the overlay of the screen the bar follows.
    bool ToggleCurrentScreenHelp() override;

    CQvnUIMainNavButtons* m_pNavButtons = nullptr;
    CQvnSIPController m_tMessages;
};

// The one holder of the running game.
CQvnMainNavigation& QvnMainNavigation();
