// Two small frames: a striped block of equal rows on which caption and value
// pairs line up, and the card that shows one player as the script's
// "CreateProcard" builds it.
#pragma once

#include "core/QvEDArray.h"
#include "ui/QvEUIFrame.h"

class CQvnEquipo;
class CQvnJugador;

class CQvnUIRowFrame : public CQvEUIFrame
{
public:
    CQvnUIRowFrame(float width, float rowHeight, uint32_t rows);

    void Init(float width, float rowHeight, uint32_t rows);
    // Row index from the top; null past the last.
    CQvEUIElement* GetRow(uint32_t index) const { return index < m_arrRows.count ? m_arrRows[index] : nullptr; }
    uint32_t GetRowCount() const { return m_arrRows.count; }

private:
    TQvEDArray<CQvEUIElement*> m_arrRows;
};

class CQvnUIPlayerCard : public CQvEUIFrame
{
public:
    explicit CQvnUIPlayerCard(CQvnEquipo* team = nullptr);

    // Rebuilds the card for another player through the script (null: the empty card).
    virtual void SetPlayer(CQvnJugador* player);
    // Builds the card again for the player it shows (after his data changed).
    void Refresh();
    virtual void SetBackgroundAlpha(float alpha);
    virtual void SetBackgroundGrey(float grey);

    void SetTeam(CQvnEquipo* team) { m_pTeam = team; }

private:
    // The player shown; a marker at first, so that the first SetPlayer builds, also with null.
    const void* m_pPlayer;
    CQvnEquipo* m_pTeam = nullptr;
    float m_fGrey = 1.0f;
};
