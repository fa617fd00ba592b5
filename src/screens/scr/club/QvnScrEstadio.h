#pragma once
// The stadium screen: the club's stadium in 3-D, and its build mode, in
// which the manager queues the stands' upgrades and places, moves and
// removes facilities. The Lua half owns the buttons, the panels and every
// rule of the stadium; this half owns the 3-D view and the traffic between
// the view and the Lua half.
#include "core/QvnScreenName.h"
#include "screens/frame/QvnUIScreen.h"

class CQvnStadiumScene;

class CQvnScrEstadio : public CQvnUIScreen
{
public:
    CQvnScrEstadio() : CQvnUIScreen(QvnScreenName::kEstadio) {}

    // The facility being dragged, drawn over the interface.
    void DrawAfterChildren() override { DrawHeldFacility(); }
    void DrawHeldFacility();
    void Init() override;
    void ShowAssistantNotice(CQvnUser* user) override;
    // The 3-D stadium stands behind the screen's elements: no picture.
    int32_t GetBackgroundMode() const override { return 0; }

    static void OnEnterBuildMode(CQvEUIElement* sender, void* screen);
    static void OnExitBuildMode(CQvEUIElement* sender, void* screen);
    static void OnHelp(CQvEUIElement* sender, void* screen);

    // The screen's view; null before its Init, without a stadium, or once
    // the view has left the screen.
    CQvnStadiumScene* GetScene() const;

    // The assistant's notice of the screen.
    static constexpr uint32_t kNoticeMessage = 19001;

private:
    void EnterBuildMode();
    // Leaves build mode: the works applied (accept) or dropped; the view rebuilt from the stadium.
    void ExitBuildMode(bool apply);
    // A new view of the stadium's description as the Lua stadium gives it now.
    void RebuildScene();
    void GiveBarsBack();

    // Followed, so that it reads null once the element tree has deleted the view.
    CQvEUIElementRef m_tScene;
};
