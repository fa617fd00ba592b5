#pragma once
// The club card of the new game's selection tables: the club's shield, name,
// stars, division, objective, budget and the strength of its three lines on a
// card that the right column shows mirrored. A card without a club, or with
// the surprise club (id -1), shows the surprise text only.
#include <cstdint>

#include "ui/QvEUIElement.h"

class CQvnEquipo;

class CQvnUISelectorEquipo : public CQvEUIElement
{
public:
    // The size the card's layout is drawn for.
    static constexpr float kWidth = 680.0f;
    static constexpr float kHeight = 136.0f;

    explicit CQvnUISelectorEquipo(CQvnEquipo* club = nullptr);

    // Builds the card afresh (its earlier children deleted): the left column's layout or its mirror.
    void Build(bool left, bool highlighted);
    void SetEquipo(CQvnEquipo* club) { m_pEquipo = club; }
    // Shrinks the built card, all of it, to that width when it is wider.
    void FitTo(float width);
    CQvnEquipo* GetEquipo() const { return m_pEquipo; }

    // The division's text key for a division index: 0 first, 1 second, any other the third.
    static const char* DivisionKey(uint32_t division);
    // The budget in millions: the cash of a club with a manager, else its initial budget figure.
    static int64_t BudgetMillions(CQvnEquipo* club, bool useCash);

    static int32_t GetTypeId();

    CQvnEquipo* m_pEquipo = nullptr;
};
