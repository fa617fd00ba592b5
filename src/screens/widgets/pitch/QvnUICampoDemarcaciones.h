// A small pitch that shows demarcations as numbered markers: for a player,
// all fourteen with his rating in each (his natural one, those he can also
// play and the one he plays now); for a club, its eleven starters at their
// places with their ratings, telling which one the pointer is over.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "core/QvEString.h"
#include "ui/QvEUIElement.h"

class CQvnEquipo;
class CQvnJugador;

class CQvnUICampoDemarcaciones : public CQvEUIElement
{
public:
    struct SIcon
    {
        // 0 natural demarcation, 1 one he can play, 2 any other.
        int32_t level = 2;
        int32_t number = 0;
        int32_t demarcation = 0;
        CQvEUIElement* marker = nullptr;
        CQvEUIElement* selected = nullptr;
    };

    CQvnUICampoDemarcaciones();

    // A marker for the demarcation, at the club's tactic slot when a club is
    // shown and the slot is not -1, else at the demarcation's own place.
    SIcon AddIcon(int32_t demarcation, int32_t number, int32_t level, int32_t slot, bool selected);
    void ShowPlayer(CQvnJugador* player);
    void ShowEsquema(CQvnEquipo* club);
    // The pitch in a titled box (the default title when the one given is empty).
    static CQvEUIElement* BuildContainer(CQvnUICampoDemarcaciones* pitch, const CQvEString& title);

    // The number a marker shows for a rating: percent, rounded half away from zero.
    static int32_t RatingNumber(float rating);
    // The level of a player's marker at a demarcation.
    static int32_t LevelOf(CQvnJugador* player, int32_t demarcation);

    CQvnEquipo* m_pClub = nullptr;
    CQvnJugador* m_pPlayer = nullptr;
    CQvnJugador* m_pPlayerOver = nullptr;
    TQvEDArray<SIcon> m_arrIcons;

private:
    // The markers go at once, or fade out and go when the fade ends.
    void ClearMarkers(bool atOnce);
    void FadeInMarkers();
    static void OnMarkerEnter(CQvEUIElement* marker, void* pitch);
    static void OnMarkerExit(CQvEUIElement* marker, void* pitch);
};
