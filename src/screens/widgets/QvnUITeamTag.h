// Name tags of a club: its shield and its name as an edit label, over the
// club's strip (the older tag) or over a coloured band with an extra text.
// Renaming the club in one tag renames it in every tag of the club.
#pragma once

#include <cstdint>

#include "core/QvEString.h"
#include "ui/QvEUIFrame.h"
#include "ui/controls/QvEUIIcon.h"

class CQvEUILabel;
class CQvnEquipo;
class CQvnUIEditLabel;
class CQvnUIShield;
class CQvnUITeamBackFrame;

class CQvnUITeamTagOld : public CQvEUIIcon
{
public:
    explicit CQvnUITeamTagOld(CQvnEquipo* club = nullptr, bool highlighted = false);

    // Builds the parts on first use and shows the club.
    void Set(CQvnEquipo* club, int32_t tabOrder = 0);
    // The name in "hn18": 1 golden, 2 grey, otherwise white.
    void SetNameStyle(int32_t type);
    // The right-aligned layout: strip at the right edge, shield on it, name before it.
    void Layout();

    CQvnUIShield* GetShield() const { return m_pShield; }
    CQvnUIEditLabel* GetName() const { return m_pName; }
    CQvnUITeamBackFrame* GetBackFrame() const { return m_pBackFrame; }

    static int32_t GetTypeId();

private:
    CQvnEquipo* m_pClub = nullptr;
    CQvnUIShield* m_pShield = nullptr;
    CQvnUIEditLabel* m_pName = nullptr;
    CQvnUITeamBackFrame* m_pBackFrame = nullptr;
    bool m_bHighlighted = false;
    bool m_bLaidOut = false;
};

class CQvnUITeamTag : public CQvEUIFrame
{
public:
    // Modes: 1 the highlight band, 3 unclipped (the shield stands out), 4 narrower.
    CQvnUITeamTag(CQvnEquipo* club, bool leftAligned = true, int32_t mode = 0, const CQvEString& text = CQvEString(),
                  int32_t tabOrder = 0, const CQvEColor& colour = CQvEColor(0.0f, 0.0f, 0.0f, 0.0f));

    void Set(CQvnEquipo* club, int32_t mode = 0, const CQvEString& text = CQvEString(), int32_t tabOrder = 0,
             const CQvEColor& colour = CQvEColor(0.0f, 0.0f, 0.0f, 0.0f));

    CQvnUIShield* GetShield() const { return m_pShield; }
    CQvEUIFrame* GetShieldFrame() const { return m_pShieldFrame; }
    CQvnUIEditLabel* GetName() const { return m_pName; }
    CQvEUILabel* GetText() const { return m_pText; }

    static int32_t GetTypeId();

private:
    void SetBackground(int32_t mode, const CQvEColor& colour);

    CQvnEquipo* m_pClub = nullptr;
    CQvnUIShield* m_pShield = nullptr;
    CQvEUIFrame* m_pShieldFrame = nullptr;
    CQvnUIEditLabel* m_pName = nullptr;
    CQvEUILabel* m_pText = nullptr;
};

// The renaming handler of a tag's name label (its origin is the club): the
// club takes the caption, and so do the labels of every other tag of the
// club, whose handlers run once each.
void QvnRenameClubFromTag(CQvEUIElement* label, void*);
