#pragma once
// The frame around the screens, as the game core's switch drives it: the
// loading root (the top-level element that holds the current screen and
// shows the background) with its cross-fade icon, the navigation bar, the
// header and the assistant's tutorial. Installed at start-up.
#include <cstdint>

#include "game/QvnScreenFrame.h"
#include "ui/QvEUIElement.h"

class CQvEUIIcon;

class CQvnUIScreenFrame : public IQvnScreenFrame
{
public:
    CQvnUIScreenFrame() = default;
    ~CQvnUIScreenFrame() override;
    CQvnUIScreenFrame(const CQvnUIScreenFrame&) = delete;
    CQvnUIScreenFrame& operator=(const CQvnUIScreenFrame&) = delete;

    // Makes the loading root (shown at the top of the interface, (0, -60), 1920 x 1200, the picture
    // "background_loading_screen") and its hidden cross-fade icon; once.
    void Create();
    // Deletes the root and what it still holds (the screens have left it before).
    void Destroy();

    void ShowLoadingRoot(bool show) override;
    void RaiseLoadingRoot() override;
    void ClearLoadingRoot() override;
    void AddToLoadingRoot(IQvnScreen* screen) override;
    void RemoveFromLoadingRoot(IQvnScreen* screen) override;
    void SetBackgroundKinds(int32_t kind) override;
    void CrossFadeBackground(const CQvEString& name, int32_t kind, float u0, float v0, float u1, float v1) override;

    void HideNavBar() override;
    void AttachNavBar(IQvnScreen* screen) override;
    bool NavBarContinue(IQvnScreen* screen) override;
    void DismissHeaderPopup(IQvnScreen* except) override;
    void RemoveHeaderPopup() override;
    void StartTutorial(IQvnScreen* screen, CQvnUser* user) override;

    CQvEUIElement* GetLoadingRoot() const { return m_tRoot.Get(); }
    CQvEUIElement* GetCrossFadeIcon() const { return m_tCrossFade.Get(); }

private:
    CQvEUIElementRef m_tRoot;
    CQvEUIElementRef m_tCrossFade;
};

// The frame of the running game, installed as the core's screen frame by QvnStartUpScreens.
CQvnUIScreenFrame& QvnUIScreenFrame();

// The screens' part of the interface's start-up and end: the frame made and installed, then removed.
void QvnStartUpScreens();
void QvnShutDownScreens();
