// A label that turns into a text input while the screen is in name-editing
// mode. Every edit label belongs to one list, sorted by tab order, and the
// mode is switched for all of them at once: a backdrop then blocks the
// pointer everywhere but over the labels, a banner slides in, and Tab, Enter
// and the arrows move between the labels. The player-name label renames its
// player and refreshes his table row.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "ui/controls/QvEUIIcon.h"

class CQvEUIInputText;
class CQvnJugador;

class CQvnUIEditLabel : public CQvEUIElement
{
public:
    explicit CQvnUIEditLabel(const char* text = nullptr);
    // Leaves the list; a label that was editing ends the edit mode.
    ~CQvnUIEditLabel() override;

    // Font, input and the label's place in the list by its tab order.
    void Init(bool strict, int32_t maxLength, float width);
    // Shows (and widens) or takes away the input; leaving it keeps a typed
    // text as the caption. True when the pointer was over the label.
    bool SetEditing(bool on);
    // Name-editing mode for the whole screen; true when some label was under the pointer.
    static bool SetEditMode(bool on);
    // The mode is on (its backdrop is shown).
    static bool IsEditMode();
    void SetOrigin(void* origin) { m_pOrigin = origin; }
    // A listed label moves to its new place in the list.
    void SetTabOrder(int32_t tabOrder);
    void* GetOrigin() const { return m_pOrigin; }
    CQvEUIInputText* GetInput() const { return m_pInput; }
    bool IsEditing() const { return m_bEditing; }

    // The first label of the list toggles the mode on a right click.
    void FrameMove(float dt) override;
    // Tab, Enter and the arrows step through the labels; Escape ends the mode.
    bool OnInput(const SQvEUIInput& input) override;
    // Neither the label nor its input is clipped by its parents.
    bool OwnClipBox(CQvEBox2& box) const override;

    // Every edit label, in tab order.
    static const TQvEDArray<CQvnUIEditLabel*>& GetList();
    static int32_t GetTypeId();

    int32_t m_iTabOrder = 0;
    // Set on every label while a caption is copied between the labels of one origin.
    bool m_bBusy = false;

private:
    static void OnInputKillFocus(CQvEUIElement* input, void* label);
    // The label that a step from this one lands on (this one when no other qualifies).
    CQvnUIEditLabel* Step(bool backwards);
    void Insert();
    void Leave();

    bool m_bEditing = false;
    CQvEUIInputText* m_pInput = nullptr;
    void* m_pOrigin = nullptr;
};

// The edit label of a player's name in the squad tables.
class CQvnUIEditPlayerName : public CQvnUIEditLabel
{
public:
    CQvnUIEditPlayerName(CQvnJugador* player, int32_t tabOrder);

    // Renames the player (the short name: the first three characters) and refreshes his row.
    static void OnNameChanged(CQvEUIElement* label, void* userData);
    static int32_t GetTypeId();
};

// The edit mode's backdrop: over the whole interface, it lets the pointer
// reach the edit labels only.
class CQvnUIMyTeamFrame : public CQvEUIIcon
{
public:
    CQvnUIMyTeamFrame();

    // Nothing under the pointer but the backdrop, unless the pointer is over an edit label or its input.
    CQvEBox2 GetHitBox() const override;
    // The pointer's events are the backdrop's; it never takes the focus.
    bool OnInput(const SQvEUIInput& input) override;

    static int32_t GetTypeId();
};
