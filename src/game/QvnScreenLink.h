#pragma once
// What the game core needs of the screens and of the interface around them
// (loading root, navigation bar, header, tutorial, cursor, the 3-D match and
// its commentary). Those live in higher layers, which install themselves
// here at start-up; until they do, the core runs without them.
#include <cstdint>
#include <functional>

#include "core/QvEString.h"

class CQvnUser;

// One screen of the registry.
class IQvnScreen
{
public:
    using ExitDone = std::function<void(const CQvEString& name)>;

    IQvnScreen() = default;
    virtual ~IQvnScreen() = default;
    IQvnScreen(const IQvnScreen&) = delete;
    IQvnScreen& operator=(const IQvnScreen&) = delete;

    virtual void Initialize() {}
    virtual void Reset() {}
    virtual void Enter() {}
    // Screens with an exit animation call `done` when it ends.
    virtual void Exit(const ExitDone& done) { done(m_sScreenName); }
    virtual void LeaveNotice() {}
    virtual void Continue() {}
    virtual void FirstEntryNotice(CQvnUser* /*user*/) {}
    virtual CQvEString GetBackgroundName() const { return "background_loop_1200\\background_loop_1200"; }
    virtual int32_t GetBackgroundKind() const { return 1; }

    // Element side.
    virtual void SetEnabled(bool enabled) { m_bEnabled = enabled; }
    virtual void SetPopup(bool popup) { m_bPopup = popup; }
    virtual void StopAnimations() {}
    // Removes and deletes the windows the screen opened, last first.
    virtual void RemoveWindows() {}
    // Removes and deletes every child element.
    virtual void DeleteChildren() {}

    // The end of a change: no longer busy, no pop-up, enabled.
    void Ready()
    {
        m_bBusy = false;
        SetPopup(false);
        SetEnabled(true);
    }
    void MakeBusy()
    {
        m_bBusy = true;
        SetPopup(true);
        SetEnabled(false);
    }

    CQvEString m_sScreenName;
    bool m_bBusy = false;
    bool m_bPopup = false;
    bool m_bEnabled = true;
};

// The interface around the screens. Every operation does nothing until a
// front end is installed.
class IQvnFrontEnd
{
public:
    virtual ~IQvnFrontEnd() = default;

    // Creates the screen object of a registry name; null when there is none.
    virtual IQvnScreen* CreateScreen(const char* /*name*/) { return nullptr; }
    virtual void SetMaxFrameRate(int32_t /*fps*/) {}
    virtual void GetWindowSize(uint32_t& width, uint32_t& height)
    {
        width = 1920;
        height = 1080;
    }
    // Mouse position and render-target size, in pixels.
    virtual void GetMouse(float& x, float& y, float& width, float& height)
    {
        x = y = 0.0f;
        width = 1920.0f;
        height = 1080.0f;
    }

    // Start-up of the interface: sounds, atlases, widget looks, loading root
    // and cross-fade icon, navigation bar, console, positioning tables,
    // anti-aliasing pass, commentary, statistics.
    virtual void StartUp() {}
    virtual void LoadUISound(const CQvEString& /*name*/, const CQvEString& /*path*/) {}
    virtual void ShutDown() {}

    // Loading root, cross-fade icon and background.
    virtual void ShowLoadingRoot(bool /*show*/) {}
    virtual void RaiseLoadingRoot() {}
    // Empties the root without deleting its children and puts the icon back.
    virtual void ClearLoadingRoot() {}
    virtual void AddToLoadingRoot(IQvnScreen* /*screen*/) {}
    virtual void RemoveFromLoadingRoot(IQvnScreen* /*screen*/) {}
    virtual void SetBackgroundKinds(int32_t /*kind*/) {}
    // The root shows image `name` over the texture rectangle; the icon keeps
    // the old background and fades out.
    virtual void CrossFadeBackground(const CQvEString& /*name*/, int32_t /*kind*/, float /*u0*/, float /*v0*/,
                                     float /*u1*/, float /*v1*/)
    {
    }

    // Navigation bar, header pop-up, tutorial, cursor.
    virtual void HideNavBar() {}
    virtual void AttachNavBar(IQvnScreen* /*screen*/) {}
    // True when the bar is attached to the screen and performed its continue.
    virtual bool NavBarContinue(IQvnScreen* /*screen*/) { return false; }
    virtual void DismissHeaderPopup(IQvnScreen* /*except*/) {}
    virtual void RemoveHeaderPopup() {}
    virtual void StartTutorial(IQvnScreen* /*screen*/, CQvnUser* /*user*/) {}
    virtual void SetCursor(int32_t /*type*/) {}
    virtual void PurgeAmbientEffects() {}

    // Calls "CreateLoadScreen" and presents a few frames before a match loads.
    virtual void ShowMatchLoading() {}
    // The 3-D match and its commentary.
    virtual void StartMatch() {}
    virtual void FinishMatch() {}
    virtual void UpdateMatch(float /*seconds*/) {}
    virtual float GetSceneTimeScale() { return 1.0f; }
    virtual void UpdateCommentary(float /*seconds*/) {}
    // Whether weather effects are allowed (the renderer's shaders).
    virtual bool WeatherEffectsAllowed() { return true; }
};

IQvnFrontEnd& QvnFrontEnd();
// Null puts back the default that does nothing.
void QvnSetFrontEnd(IQvnFrontEnd* frontEnd);
