// After the substitution screen the team keeps its match players and binds
// them again to the club players who now stand in the line-up; a custom
// tactic's line-up is placed on the cells of the predefined schemes.
#include <algorithm>
#include <vector>

#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "core/QvELog.h"
#include "game/QvnMain.h"
#include "match/pitch/QvCamp.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/team/QvSoccerTeam.h"
#include "matchsim/QvnPartePartido.h"
#include "matchsim/QvnPartido.h"

namespace {
constexpr int32_t kLineupSoccerTeamSubstitutions = 11;
constexpr int32_t kPredefinedSchemes = 14;

CQvnPartido* CurrentMatchSoccerTeamSubstitutions() { return g_pQvnMain ? g_pQvnMain->m_pPartidoActual : nullptr; }

int32_t JugadorId(const CQvSoccerPlayer* player)
{
    return player && player->m_pJugador ? static_cast<int32_t>(player->m_pJugador->m_uId) : 0;
}

// His model set up again for his club player and demarcation (kit, face, goalkeeper's gloves).
void RedressModel(CQvSoccerPlayer* player)
{
    if (player)
        player->SetupModel(false);
}

struct SEligible
{
    CQvnJugador* m_pJugador;
    int32_t m_iSquadIndex;
};
} // namespace

void CQvSoccerTeam::ApplySubstitutions()
{
    if (!m_pEquipo)
        return;
    const int32_t formerKeeper = JugadorId(m_pGoalkeeper);
    const TQvEDArray<SPlayerStatsSnapshot> snapshot = SnapshotPlayers();
    Reset();
    for (int32_t i = 0; i < m_tPlayers.Size(); ++i)
        if (CQvSoccerPlayer* p = m_tPlayers.m_arrPlayers[i])
            p->ResetMatchState();
    BuildCustomCells();

    // The club players taken off in this period do not come back.
    CQvnPartido* match = CurrentMatchSoccerTeamSubstitutions();
    std::vector<const CQvnJugador*> out;
    CQvnPartePartido* period = match ? match->GetUltimaParte() : nullptr;
    if (period && g_pCamp && g_pCamp->m_bRecordMatchEvents)
        for (const SCambioPartido& c : period->GetCambios(m_iSide == 0))
            if (c.jugadorSale)
                out.push_back(c.jugadorSale);

    std::vector<SEligible> eligible;
    for (uint32_t k = 0; k < m_pEquipo->m_arrJugadores.count; ++k)
    {
        CQvnJugador* j = m_pEquipo->m_arrJugadores[k];
        if (!j)
            continue;
        const bool substituted = std::find(out.begin(), out.end(), j) != out.end();
        if ((j->CanPlayPartido(match) && !substituted) || j == GetPendingInjured())
            eligible.push_back({j, static_cast<int32_t>(k)});
    }
    for (int32_t i = 0; i < m_tOffPitchPlayers.Size(); ++i)
    {
        const CQvnJugador* gone = m_tOffPitchPlayers.m_arrPlayers[i]->m_pJugador;
        auto at =
            std::find_if(eligible.begin(), eligible.end(), [gone](const SEligible& e) { return e.m_pJugador == gone; });
        if (at != eligible.end())
            eligible.erase(at);
    }

    SPlayerList unbound;
    for (int32_t i = 0; i < m_tPlayers.Size(); ++i)
    {
        CQvSoccerPlayer* p = m_tPlayers.m_arrPlayers[i];
        if (static_cast<size_t>(i) >= eligible.size())
        {
            // Fewer club players can play than there are places: this one stays without one.
            LogPrintf("#?[ApplySubstitutions] %s: ningun jugador disponible para el puesto %d: se retira\n",
                      m_pEquipo->m_sNombreLargo.c_str(), i);
            BindPlayer(p, nullptr, i, i);
            unbound.Add(p);
            continue;
        }
        const int32_t k = eligible[static_cast<size_t>(i)].m_iSquadIndex;
        CQvnJugador* j = m_pEquipo->GetJugadorPorTitularidad(static_cast<uint32_t>(k));
        BindPlayer(p, j, i, k);
        // The counters follow the club player: whoever stays in the team keeps his own.
        if (j && SnapshotHasJugador(snapshot, static_cast<int32_t>(j->m_uId)))
            RestorePlayerStats(snapshot, j, p);
        RedressModel(p);
    }
    for (int32_t i = 0; i < m_tPlayers.Size(); ++i)
        m_tPlayers.m_arrPlayers[i]->RebuildBehaviour();
    m_pHoldingPlayer = nullptr;

    if (m_pGoalkeeper && JugadorId(m_pGoalkeeper) != formerKeeper)
    {
        RedressModel(m_pGoalkeeper);
        // The former goalkeeper, still on the pitch, changes into an outfield kit.
        for (const SPlayerStatsSnapshot& record : snapshot)
            if (record.m_iDemarcacion == QVN_DEMARCACION_PORTERO)
                for (int32_t i = 0; i < m_tPlayers.Size(); ++i)
                    if (JugadorId(m_tPlayers.m_arrPlayers[i]) == record.m_iJugadorId)
                        RedressModel(m_tPlayers.m_arrPlayers[i]);
    }
    for (int32_t i = 0; i < unbound.Size(); ++i)
    {
        unbound.m_arrPlayers[i]->m_bWithdrawn = true;
        unbound.m_arrPlayers[i]->LeavePitch();
    }
    ReplaceInjuredGoalkeeper();
    m_fMaxPlayerSpeed = GetMaxSpeedInList(&m_tPlayers);
    ApplyVeteranInfluence();
}

void CQvSoccerTeam::RestorePlayerStats(TQvEDArray<SPlayerStatsSnapshot> snapshot, const CQvnJugador* jugador,
                                       CQvSoccerPlayer* player)
{
    if (!jugador || !player)
        return;
    for (const SPlayerStatsSnapshot& record : snapshot)
        if (record.m_iJugadorId == static_cast<int32_t>(jugador->m_uId))
            ApplyStatsSnapshot(player, record);
}

void CQvSoccerTeam::BuildCustomCells()
{
    m_arrCustomCells.SetCount(0);
    m_arrCustomEsquemas.SetCount(0);
    if (!m_pEquipo || m_pEquipo->m_tTactica.m_iNumPredefEsquema != QVN_ESQ_PERSONALIZADO)
        return;
    const CQvnTactica& tactic = m_pEquipo->m_tTactica;
    std::vector<TQvEDArray<SSchemeCellMatch>> matches;
    std::vector<int32_t> exactCount(kPredefinedSchemes, 0);
    for (int32_t i = 0; i < kLineupSoccerTeamSubstitutions; ++i)
    {
        const int32_t d = tactic.GetDemarcacionParaIndice(i);
        if (d == QVN_DEMARCACION_PORTERO)
            continue;
        int32_t x = 0, y = 0;
        tactic.GetCasilla(i, x, y);
        TQvEDArray<QVN_ESQUEMA> exact;
        matches.push_back(CollectSchemeCellMatches(d, x, y, i, exact));
        for (QVN_ESQUEMA s : exact)
            if (s >= 0 && s < kPredefinedSchemes)
                ++exactCount[static_cast<size_t>(s)];
    }
    // Most exact matches first; on a tie the higher scheme first.
    std::vector<int32_t> order;
    for (int32_t s = 0; s < kPredefinedSchemes; ++s)
        order.push_back(s);
    std::sort(order.begin(), order.end(), [&exactCount](int32_t a, int32_t b) {
        const int32_t ca = exactCount[static_cast<size_t>(a)];
        const int32_t cb = exactCount[static_cast<size_t>(b)];
        return ca != cb ? ca > cb : a > b;
    });
    for (int32_t s : order)
        m_arrCustomEsquemas.Append(static_cast<QVN_ESQUEMA>(s));

    for (const TQvEDArray<SSchemeCellMatch>& indexMatches : matches)
    {
        SSchemeCellMatch record;
        record.m_iEsquema = QVN_ESQ_PERSONALIZADO;
        record.m_iDemarcacion = QVN_DEMARCACION_INDEFINIDA;
        if (HasExactMatch(indexMatches))
            FirstExactMatchByPreference(indexMatches, m_arrCustomEsquemas, record);
        else
            FirstMatchByPreference(indexMatches, m_arrCustomEsquemas, record);
        m_arrCustomCells.Append(record);
    }
}

void CQvSoccerTeam::Substitute(CQvSoccerPlayer* out, CQvnJugador* in)
{
    if (!out || !in || !m_tPlayers.Contains(out))
    {
        LogPrintf("#?[Substitute] cambio sin jugador en el campo o sin jugador que entre: se ignora\n");
        return;
    }
    const CQvnPartido* match = CurrentMatchSoccerTeamSubstitutions();
    const bool local = m_iSide == 0;
    const bool inSquad = m_pEquipo && m_pEquipo->GetTitularidadJugador(in) >= 0;
    bool sentOff = false, substituted = false;
    if (match)
    {
        for (const SEventoPartido& e : match->GetExpulsados(local))
            sentOff = sentOff || e.jugador == in;
        for (const SCambioPartido& c : match->GetCambios(local))
            substituted = substituted || c.jugadorSale == in;
    }
    if (!inSquad || sentOff || substituted || FindPlayerByJugador(in))
    {
        LogPrintf("#?[Substitute] %s no puede entrar por %s (%s): se ignora\n", in->m_sNombreC.c_str(), out->GetName(),
                  !inSquad ? "no es de la plantilla"
                           : (sentOff ? "expulsado" : (substituted ? "ya sustituido" : "ya en el campo")));
        return;
    }
    RebindPlayer(out, in);
    RedressModel(out);
    m_fMaxPlayerSpeed = GetMaxSpeedInList(&m_tPlayers);
}
