// A match player plays for a club player: the team binds the two, reads the
// club attributes through the club's effect lists into the match ratings,
// and turns the play counted in its statistics into the club's fatigue.
#include <cmath>

#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "club/QvnTactica.h"
#include "match/QvnTeamStats.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/team/QvSoccerTeam.h"

namespace {
float Rating(CQvnJugador* jugador, int32_t attribute)
{
    // min(99, value + bonus) through the effects of the attribute's name.
    return jugador ? static_cast<float>(jugador->GetParametro(attribute, true)) / 100.0f : 0.0f;
}

float BicycleFactor(int32_t rank)
{
    return rank == 0 || rank == 1 || rank == 3 || rank == 4 || rank == 5 ? 2.0f : 0.0f;
}
} // namespace

void CQvSoccerTeam::ApplyRatings(CQvSoccerPlayer* player) const
{
    CQvnJugador* j = player->m_pJugador;
    player->m_fVelocidad = Rating(j, E_PARAM_VELOCIDAD);
    player->m_fDefensa = Rating(j, E_PARAM_DEFENSA);
    player->m_fPase = Rating(j, E_PARAM_PASE);
    player->m_fRegate = Rating(j, E_PARAM_REGATE);
    player->m_fTiro = Rating(j, E_PARAM_TIRO);
    player->m_fAgresividad = Rating(j, E_PARAM_AGRESIVIDAD);
    player->m_fCalidad = j ? j->GetCalidad(QVN_DEMARCACION_INDEFINIDA, true, false) : 0.0f;
    const float rendimiento = j && m_pEquipo ? m_pEquipo->GetRendimientoJugador(j) : 0.0f;
    player->m_fRendimientoInicial = rendimiento;
    player->m_fRendimientoOptimo = j && m_pEquipo ? m_pEquipo->GetRendimientoOptimoJugador(j) : 0.0f;
    player->m_fRendimiento = rendimiento;
}

namespace {
// Steps 3 to 5 of the binding, shared with the rebinding.
void BindRecords(CQvSoccerTeam& team, CQvSoccerPlayer* p)
{
    CQvnJugador* j = p->m_pJugador;
    team.ApplyRatings(p);
    for (int32_t& counter : p->m_aiStats)
        counter = 0;
    // The club model keeps no match booking of its own: he comes on without one.
    p->m_uBookings = 0;
    p->m_iTiroAttr = j ? static_cast<int32_t>(j->GetParametro(E_PARAM_TIRO, true)) : 0;
    p->m_iRank = j ? j->GetRank(false) : 0;
    p->m_fBicycleFactor = BicycleFactor(p->m_iRank);
    p->m_iRol = j ? j->m_iRol : E_ROL_LIBRE;
    p->m_iConduccion = j ? j->m_iModificadorConduccion : 0;
    p->m_iPases = j ? j->m_iModificadorPase : 0;
    p->m_iTiros = j ? j->m_iModificadorTiro : 0;
    p->ComputeEstilo();
    if (p->m_iDemarcacion == QVN_DEMARCACION_MEDIOCENTROORGANIZADOR)
        team.m_bHasMediocentroOrganizador = true;
    if (p->m_iDemarcacion == QVN_DEMARCACION_MEDIOCENTRODEFENSIVO)
        team.m_bHasMediocentroDefensivo = true;
}
} // namespace

void CQvSoccerTeam::BindPlayer(CQvSoccerPlayer* player, CQvnJugador* jugador, int32_t slot, int32_t lineupIndex)
{
    if (!player)
        return;
    const int32_t d = GetDemarcacionParaIndice(lineupIndex);
    PlacePlayer(player, d, lineupIndex);
    player->m_iDemarcacion = d;
    player->m_iLineupIndex0 = lineupIndex;
    player->m_iCurrentLineupIndex = slot;
    player->m_iFirstLineupIndex = lineupIndex;
    player->m_pJugador = jugador;
    player->m_strName = jugador ? jugador->m_sNombreC : CQvEString();
    player->m_pTeam = this;
    player->m_iAgentId = lineupIndex + (m_iSide == 1 ? 11 : 0);
    BindRecords(*this, player);
    player->ComputeZones();
}

void CQvSoccerTeam::RebindPlayer(CQvSoccerPlayer* player, CQvnJugador* jugador)
{
    if (!player)
        return;
    player->m_pJugador = jugador;
    player->m_strName = jugador ? jugador->m_sNombreC : CQvEString();
    BindRecords(*this, player);
}

void CQvSoccerTeam::RefreshRatings()
{
    for (int32_t i = 0; i < m_tPlayers.Size(); ++i)
        ApplyRatings(m_tPlayers.m_arrPlayers[i]);
}

void CQvSoccerTeam::RefreshPlayerRatings() { RefreshRatings(); }

void CQvSoccerTeam::ApplyFatigueSince(int32_t) { UpdateFatigue(); }

void CQvSoccerTeam::UpdateFatigue()
{
    if (!m_pStats || !m_pEquipo)
        return;
    for (const auto& [id, w] : m_pStats->m_mapStepDistance)
    {
        CQvnJugador* j = m_pEquipo->GetJugadorPorID(id);
        CQvSoccerPlayer* p = j ? FindPlayerByJugador(j) : nullptr;
        if (!p)
            continue;
        const float k = static_cast<float>(CQvnTactica::GetEsfuerzoRol(p->m_iDemarcacion, p->m_iRol));
        const float load = static_cast<float>(GetRunningLoad(p->m_iDemarcacion, p->m_iRol));
        // A demarcation or role without an intensity or a load tires nobody.
        if (k <= 0.0f || load <= 0.0f)
            continue;
        const float perMinute = load / (k * 90.0f);
        float total = load;
        if (const CQvSoccerPlayer* marked = p->m_pMarkedRival)
            total += 0.5f * static_cast<float>(GetRunningLoad(marked->m_iDemarcacion, marked->m_iRol));
        const auto counted = m_pStats->m_mapMatchDistance.find(id);
        const float before = counted == m_pStats->m_mapMatchDistance.end() ? 0.0f : 9.0f * counted->second;
        float now = 9.0f * w;
        if (before + now >= total)
            now = std::max(0.0f, total - before);
        // Form 0 would make the increase infinite.
        const float form = std::max(1.0f, static_cast<float>(j->GetFormaEfectiva()));
        const float increase = std::pow(form, -1.47f) * (now / perMinute);
        if (increase > 0.0f)
            j->GetCansancio().Increase(increase);
    }
    m_pStats->AccumulateDistances();
    m_pStats->ResetStepDistances();
}

void CQvSoccerPlayer::ComputeEstilo()
{
    const CQvnEquipo* club = m_pTeam ? m_pTeam->m_pEquipo : nullptr;
    if (!club)
        return;
    const int32_t source = club->m_tTactica.m_iEstiloJuego;
    if (source >= E_ESTILO_JUEGO_POSESION && source <= E_ESTILO_JUEGO_MIXTO)
    {
        m_iEstilo = m_pTeam->GetEstilo();
        const TTacticMod& mod = m_pTeam->m_tTacticMod;
        m_iConduccion = mod.conduccion;
        m_iPases = mod.pases;
        m_iTiros = mod.tiro;
        m_iFinalizacion = mod.finalizacion;
        return;
    }
    if (source != E_ESTILO_JUEGO_PERSONALIZADO)
        return;
    if (m_iPases == 0 && (m_iConduccion == 1 || m_iConduccion == 2))
        m_iEstilo = E_ESTILO_JUEGO_POSESION;
    else if (m_iPases == 1 && (m_iConduccion == 0 || m_iConduccion == 1))
        m_iEstilo = E_ESTILO_JUEGO_CONTRA_ATAQUE;
    else if ((m_iPases == 1 || m_iPases == 2) && m_iConduccion == 2)
        m_iEstilo = E_ESTILO_JUEGO_DIRECTO;
    else
        m_iEstilo = E_ESTILO_JUEGO_MIXTO;
    UpdateFinalizacion();
}

void CQvSoccerPlayer::UpdateFinalizacion()
{
    if (m_iEstilo == 2 || m_iEstilo == 3)
        m_iFinalizacion = 2;
    else if (m_iEstilo == 0 || m_iEstilo == 1)
        m_iFinalizacion = 1;
}
