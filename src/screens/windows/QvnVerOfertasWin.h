// The offers made for one player, one row each: the offering club, fee,
// salary, years, the players given in exchange (links to their cards) or
// the loan mark, and the offer's state; an offer for one of the manager's
// own players that waits for his answer carries Accept and Cancel buttons.
// The list is built again from the club model after every answer and the
// window closes itself when nothing is left to show.
#pragma once

#include "screens/windows/QvnUIBoxWindow.h"

class CQvnJugador;
class CQvnOferta;
class CQvnUIScrollFrame;

class CQvnVerOfertasWin : public CQvnUIBoxWindow
{
public:
    static constexpr float kRowStep = 155.0f;
    static constexpr float kRowHeight = 120.0f;

    explicit CQvnVerOfertasWin(CQvnJugador* jugador);
    ~CQvnVerOfertasWin() override;

    void Fill();
    // A new list shown centred, growing from the point; null when it had nothing to show.
    static CQvnVerOfertasWin* Show(CQvnJugador* jugador, const CQvEVector2& from);
    // Listed: no analysis, a state the list shows (0, 1, 2, 6, 7), and while being sent only the manager's own.
    static bool IsListed(const CQvnOferta* oferta);
    CQvnUIScrollFrame* GetList() const { return m_pList; }
    CQvnJugador* GetPlayer() const { return m_pJugador; }
    // The player, while the game still holds him under his id: the list can
    // outlive him (a game loaded or a new one started under it).
    CQvnJugador* GetLivePlayer() const;
    uint32_t GetNumShown() const { return m_uShown; }

private:
    static void OnAcceptOffer(CQvEUIElement* button, void* window);
    static void OnRejectOffer(CQvEUIElement* button, void* window);
    static void OnPlayerLinkClick(CQvEUIElement* link, void* window);
    void Answer(CQvEUIElement* button, bool accept);

    CQvnUIScrollFrame* m_pList = nullptr;
    CQvnJugador* m_pJugador;
    uint32_t m_uJugador = 0;
    uint32_t m_uShown = 0;
};
