// A club's strip as a background (drawn in the club's colours by a shader)
// and the club's detail card: shield, name, rating, division, country and the
// qualities of its three lines.
#pragma once

#include <cstdint>

#include "ui/controls/QvEUIIcon.h"

class CQvEUILabel;
class CQvnEquipo;
class CQvnUIMediaJugador;
class CQvnUIShield;

class CQvnUITeamBackFrame : public CQvEUIIcon
{
public:
    explicit CQvnUITeamBackFrame(const CQvnEquipo* club = nullptr, bool stripOnly = true, bool masked = false);

    // Null is the current user's club. Strip only: the background alone in the
    // club's colours; otherwise the club's strip over it. Sized: the element
    // takes the picture's size.
    void Set(const CQvnEquipo* club, bool stripOnly, bool sized, bool masked);

    static int32_t GetTypeId();
};

class CQvnUITeamDetailFrame : public CQvEUIIcon
{
public:
    explicit CQvnUITeamDetailFrame(CQvnEquipo* club = nullptr, bool flag = false);

    // The flag is not used.
    void Set(CQvnEquipo* club, bool flag = false);

    CQvnUIShield* GetShield() const { return m_pShield; }
    CQvnUIMediaJugador* GetRating() const { return m_pRating; }
    CQvEUILabel* GetNameLabel() const { return m_pName; }
    CQvEUILabel* GetDivisionLabel() const { return m_pDivision; }
    CQvEUILabel* GetCountryLabel() const { return m_pCountry; }
    // Lines 0 defence, 1 midfield, 2 attack.
    CQvEUILabel* GetLineLabel(int32_t line) const { return line >= 0 && line < 3 ? m_apLines[line] : nullptr; }
    CQvnUITeamBackFrame* GetBackFrame() const { return m_pBackFrame; }

    static int32_t GetTypeId();

private:
    CQvnUIShield* m_pShield = nullptr;
    CQvnUIMediaJugador* m_pRating = nullptr;
    CQvEUILabel* m_pName = nullptr;
    CQvEUILabel* m_pDivision = nullptr;
    CQvEUILabel* m_pCountry = nullptr;
    CQvEUILabel* m_apLines[3] = {nullptr, nullptr, nullptr};
    CQvnUITeamBackFrame* m_pBackFrame = nullptr;
};
