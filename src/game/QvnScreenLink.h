#pragma once
// What the game core needs of the screens and of the interface that holds
// them (window, start-up, cursor). The frame around the screens and the 3-D
// match have ports of their own (QvnScreenFrame.h, QvnMatchView.h). Those
// live in higher layers, which install themselves here at start-up; until
// they do, the core runs without them.
#include <cstdint>
#include <functional>

#include "core/QvEString.h"
#include "core/QvnPort.h"

class CQvEUIElement;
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
    // The employee who speaks on the screen (0 technical staff .. 4 board, 6 nobody, 7 the match-day hub),
    // for the assistant.
    virtual int32_t GetCategory() const { return 6; }
    // The user's employee does the screen's job for him (the assistant's automated screens).
    virtual void RunAutomatedTask(CQvnUser* /*user*/) {}

    // Element side.
    virtual void SetEnabled(bool enabled) { m_bEnabledMark = enabled; }
    virtual void SetPopup(bool popup) { m_bPopupMark = popup; }
    virtual bool IsEnabled() const { return m_bEnabledMark; }
    virtual bool IsPopup() const { return m_bPopupMark; }
    virtual void StopAnimations() {}
    // Removes and deletes the windows the screen opened, last first.
    virtual void RemoveWindows() {}
    // Removes and deletes every child element.
    virtual void DeleteChildren() {}
    // The interface element the scripts reach the screen through; null for a
    // screen that has none.
    virtual CQvEUIElement* GetElement() { return nullptr; }

    // The end of a change: no longer locked, no pop-up, enabled.
    void Ready()
    {
        m_bLocked = false;
        SetPopup(false);
        SetEnabled(true);
    }
    void MakeBusy()
    {
        m_bLocked = true;
        SetPopup(true);
        SetEnabled(false);
    }

    CQvEString m_sScreenName;
    // The screen takes part in a change (or is held by its help overlay): it swallows its input.
    bool m_bLocked = false;

private:
    bool m_bPopupMark = false;
    bool m_bEnabledMark = true;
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
    // A mod's interface images join the game's (its folder "MODS\<name>\textures").
    virtual void LoadModImages(const CQvEString& /*folder*/) {}
    // Every club with a picture "<prefix><id as five digits>.png" shows it as its shield.
    virtual void LoadCustomShields(const CQvEString& /*prefix*/) {}
    // A message window with an OK button over the screens.
    virtual void ShowMessageDialog(const CQvEString& /*title*/, const CQvEString& /*text*/) {}
    virtual void ShutDown() {}

    // Cursor and ambient effects.
    virtual void SetCursor(int32_t /*type*/) {}
    virtual void PurgeAmbientEffects() {}

    // The application's quit request and its text tables read again.
    virtual void Quit() {}
    virtual void ReloadTextTables() {}

    // The product of the two capability counts the application measured at start-up (the title's video
    // plays from 8 up); 0 without an application.
    virtual uint32_t GetSystemCapacity() const { return 0; }
    // The program's command line as it was started.
    virtual CQvEString GetCommandLine() const { return CQvEString(); }
    // Draws and shows that many frames at once (what a handler showed stays on screen during a long step).
    virtual void PresentFrames(int32_t /*count*/) {}
    // The configuration's "show_overlay" set and the configuration file written.
    virtual void SetShowOverlay(bool /*on*/) {}
};

// Null puts back the default that does nothing.
inline IQvnFrontEnd& QvnFrontEnd() { return TQvnPort<IQvnFrontEnd>::Get(); }
inline void QvnSetFrontEnd(IQvnFrontEnd* frontEnd) { TQvnPort<IQvnFrontEnd>::Set(frontEnd); }
