// What the 3-D match writes into the match record for one player, in place
// of what the period simulation had given him, and what the record already
// credits to him.
#include <algorithm>

#include "game/QvnMain.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/states/QvMatchClock.h"
#include "match/team/QvSoccerTeam.h"
#include "matchsim/QvnPartePartido.h"
#include "matchsim/QvnPartido.h"

namespace {
CQvnPartido* CurrentMatch() { return g_pQvnMain ? g_pQvnMain->m_pPartidoActual : nullptr; }

CQvnPartePartido* CurrentPeriod()
{
    CQvnPartido* match = CurrentMatch();
    return match ? match->GetUltimaParte() : nullptr;
}

// The period's list of a kind other than substitutions; null for any other kind.
TEventos* EventList(CQvnPartePartido* period, int32_t kind, bool local)
{
    switch (kind)
    {
    case 0: return &period->GetAmarillas(local);
    case 1: return &period->GetRojas(local);
    case 2: return &period->GetLesionados(local);
    case 4: return &period->GetGoleadores(local);
    default: return nullptr;
    }
}

// A substitution the match made: he went off and nobody came on in the record.
bool IsOpenSubstitution(const SCambioPartido& c, const CQvnJugador* jugador)
{
    return c.jugadorSale == jugador && c.jugadorEntra == nullptr;
}

// The local side's lists for the home team (side 0), the visitor's otherwise.
bool IsLocalSide(const CQvSoccerTeam* team) { return !team || team->m_iSide == 0; }
} // namespace

bool CQvSoccerPlayer::RegisterMatchEvent(int32_t kind, CQvnJugador* jugador)
{
    CQvnPartePartido* period = CurrentPeriod();
    if (!period || !jugador)
        return false;
    const bool local = IsLocalSide(m_pTeam);
    const int32_t minute = g_pMatchClock ? g_pMatchClock->m_iMinute : 0;
    if (kind == 3)
    {
        TCambios& list = period->GetCambios(local);
        auto found = std::find_if(list.begin(), list.end(),
                                  [jugador](const SCambioPartido& c) { return IsOpenSubstitution(c, jugador); });
        const bool replaced = found != list.end();
        if (replaced)
            list.erase(found);
        list.push_back({jugador, nullptr, minute});
        return replaced;
    }
    TEventos* list = EventList(period, kind, local);
    if (!list)
        return false;
    auto found =
        std::find_if(list->begin(), list->end(), [jugador](const SEventoPartido& e) { return e.jugador == jugador; });
    const bool replaced = found != list->end();
    if (replaced)
        list->erase(found);
    list->push_back({jugador, minute, 0, nullptr});
    return replaced;
}

bool CQvSoccerPlayer::HasMatchEvent(int32_t kind, const CQvnJugador* jugador) const
{
    CQvnPartePartido* period = CurrentPeriod();
    if (!period || !jugador)
        return false;
    const bool local = IsLocalSide(m_pTeam);
    if (kind == 3)
    {
        const TCambios& list = period->GetCambios(local);
        return std::any_of(list.begin(), list.end(),
                           [jugador](const SCambioPartido& c) { return IsOpenSubstitution(c, jugador); });
    }
    const TEventos* list = EventList(period, kind, local);
    return list && CQvnPartePartido::IsInside(jugador, *list);
}

uint32_t CQvSoccerPlayer::CountMatchEvents(int32_t kind) const
{
    const CQvnPartido* match = CurrentMatch();
    if (!match || !m_pJugador)
        return 0;
    const bool local = IsLocalSide(m_pTeam);
    TEventos events;
    switch (kind)
    {
    case 0: events = match->GetAmarillas(local); break;
    case 1: events = match->GetRojas(local); break;
    case 2: events = match->GetLesionados(local); break;
    // The whole match's sent-off players, where registering writes a substitution.
    case 3: events = match->GetExpulsados(local); break;
    case 4: events = match->GetGoleadores(local); break;
    default: return 0;
    }
    return static_cast<uint32_t>(CQvnPartePartido::TimesInside(m_pJugador, events));
}
