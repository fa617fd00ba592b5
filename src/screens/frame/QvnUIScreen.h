#pragma once
// The base of every management screen: an element over the whole 1920 x 1080
// canvas, registered under its name (QvnScreenName), with the
// operations the screen switch calls and their defaults, the keys of the
// screens and the bridge to the screen's Lua half (the scripts' table UI).
#include <cstdint>

#include "Lua/Lua/LuaParams.h"
#include "core/QvEString.h"
#include "core/math/QvEMath.h"
#include "game/QvnScreenLink.h"
#include "ui/QvEUIElement.h"

class CQvnDrawDescriptor;
class CQvnUIOverlay;
class CQvnUser;

class CQvnUIScreen : public CQvEUIElement, public IQvnScreen
{
public:
    using tDoneFunction = IQvnScreen::ExitDone;

    explicit CQvnUIScreen(const char* name);
    ~CQvnUIScreen() override;

    // --- the element's operations ---
    // Locked, every event is swallowed; Escape, Delete and Backspace go back, Space continues.
    bool OnInput(const SQvEUIInput& input) override;
    // The current screen takes the keyboard while no other element holds it.
    void FrameMove(float dt) override;
    void SetEnabled(bool enabled) override;

    // --- the screen's operations ---
    // Builds the screen's elements from scratch (on entry and on every refresh).
    virtual void Init() = 0;
    // Stops the animations of the screen element itself (a screen being torn down).
    void Reset() override;
    virtual void OnScreenEnter();
    // Calls `done` with the screen's name at once; a screen with an exit animation calls it at its end.
    virtual void OnScreenExit(const tDoneFunction& done);
    virtual void OnScreenLeave() {}
    virtual void OnScreenContinue() {}
    virtual void OnNavigateBack() {}
    virtual void ShowAssistantNotice(CQvnUser* /*user*/) {}
    // The current screen built again.
    virtual void Refresh();
    // Name editing of the edit labels has ended on this screen.
    virtual void OnEditingFinished() {}
    virtual void RefreshTexts() {}
    virtual CQvEString GetBackground() const;
    virtual int32_t GetBackgroundMode() const { return 1; }
    // The employee who speaks on the screen: 0 technical staff .. 4 board, 6 nobody, 7 the match-day hub.
    int32_t GetCategory() const override { return 6; }
    void RunAutomatedTask(CQvnUser* /*user*/) override {}
    virtual bool OnContinueKey();
    virtual bool OnBackKey();
    // "UI.CallScreen('<screen>', '<method>')"; its results are dropped.
    virtual void CallLua(const char* method);
    // Runs a Lua text (a call on an object of a Lua half); its results are dropped, an error is reported.
    static void RunLuaChunk(const char* chunk);
    // "return UI.CheckScreen('<screen>', '<method>')": false unless it yields true.
    virtual bool CheckLua(const char* method);
    // A call of the Lua half's method to which the caller adds its arguments and which it then runs; for a
    // method the Lua half does not have, a call that does nothing.
    virtual CLuaCall PrepareLuaCall(const char* method);
    // A field of the screen's Lua table (the one UI.Screen(name) returns): a game object as a Lua object of
    // that class (nil for none), an element as a reference that reads nil once it is gone, a boolean, a small
    // integer, or an owned copy of a draw.
    void SetLuaField(const char* key, void* object, const char* typeName);
    void SetLuaField(const char* key, const CQvEUIElement* element);
    // The element as a reference of that Lua class.
    void SetLuaField(const char* key, const CQvEUIElement* element, const char* luaType);
    void SetLuaField(const char* key, bool value);
    void SetLuaField(const char* key, uint8_t value);
    void SetLuaField(const char* key, const CQvnDrawDescriptor* draw);

    // The two shared Init bodies: the top bar and the navigation bar; the Lua half's "Init" first.
    void InitBars();
    void InitLuaAndBars();
    // Unlocked, no popup, enabled: a screen's own entry animation ends with it.
    void Unlock();
    bool IsLocked() const { return m_bLocked; }
    // The screen's help overlay, grown from the point; asked to leave when it is shown.
    void ShowOverlay(const CQvEVector2& origin);
    // Removes the overlay at once; false when there was none.
    bool HideOverlay();

    // --- the core's view of a screen ---
    void Initialize() final { Init(); }
    void Enter() final { OnScreenEnter(); }
    void Exit(const ExitDone& done) final { OnScreenExit(done); }
    void LeaveNotice() final { OnScreenLeave(); }
    void Continue() final { OnScreenContinue(); }
    void FirstEntryNotice(CQvnUser* user) final { ShowAssistantNotice(user); }
    CQvEString GetBackgroundName() const final { return GetBackground(); }
    int32_t GetBackgroundKind() const final { return GetBackgroundMode(); }
    // A screen's mark does not hide the other screen of a change, which the manager's popup rule would.
    void SetPopup(bool popup) final;
    bool IsEnabled() const final { return CQvEUIElement::m_bEnabled; }
    bool IsPopup() const final { return CQvEUIElement::m_bPopup; }
    void StopAnimations() final { CQvEUIElement::StopAnimations(); }
    void RemoveWindows() final { DeleteAllChildren(); }
    void DeleteChildren() final { DeleteAllChildren(); }
    CQvEUIElement* GetElement() final { return this; }

    // The help overlay while it is shown.
    CQvnUIOverlay* m_pOverlay = nullptr;
    // Set while the edit labels' name-editing mode is on.
    bool m_bEditing = false;

protected:
    // Every child element deleted, last first, through the interface manager (at the end of the frame: a
    // handler of one of them may be running).
    void DeleteAllChildren();
    // The screens' standard entrance, and their standard exit followed by the completion (the ease of
    // every screen animation).
    void PlayScreenIn();
    void PlayScreenOut(const tDoneFunction& done);
    // Completes the change that left this screen: `done` with the screen's name. An empty completion is a
    // fault of the caller; the change then ends as if it had been called.
    void CompleteExit(const tDoneFunction& done);
};

// The overlay's leaving animation has ended: the current screen is unlocked and drops it.
void OnOverlayClosed(CQvEUIElement* overlay);

// "<folder>\<folder>": the form of every background name.
CQvEString QvnScreenBackground(const char* folder);
