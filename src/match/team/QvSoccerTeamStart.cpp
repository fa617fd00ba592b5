// The team's start at every match load: its players created or re-used and
// bound to the club's line-up, its copies of the tactic, its man-marking,
// its disc texture, and the reset before players are placed again.
#include <cfloat>

#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "club/QvnTactica.h"
#include "core/QvECrc32.h"
#include "core/QvELog.h"
#include "core/QvEProfiler.h"
#include "core/QvEventManager.h"
#include "game/QvnMain.h"
#include "match/QvnSimMain.h"
#include "match/pitch/QvCamp.h"
#include "match/pitch/QvCampSide.h"
#include "match/pitch/QvGoal.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/team/QvSoccerTeam.h"
#include "match/view/QvnTacticGraph.h"
#include "matchsim/QvnMarcajes.h"
#include "matchsim/QvnPartido.h"

namespace {
constexpr int32_t kLineup = 11;

CQvnPartido* CurrentFixture() { return g_pQvnMain ? g_pQvnMain->m_pPartidoActual : nullptr; }

float ClampFactor(float value) { return value < 0.1f ? 0.1f : (value > 2.0f ? 2.0f : value); }

bool IsSupported(const TQvEDArray<QVN_ESQUEMA>& schemes, int32_t scheme)
{
    for (QVN_ESQUEMA e : schemes)
        if (e == scheme)
            return true;
    return false;
}

// The tactic's style; the custom style (4) gives the tactic's custom style instead.
int32_t TacticEstilo(const CQvnEquipo* club)
{
    const CQvnTactica& tactic = club->m_tTactica;
    return tactic.m_iEstiloJuego == E_ESTILO_JUEGO_PERSONALIZADO ? tactic.m_iEstiloJuegoPers : tactic.m_iEstiloJuego;
}
} // namespace

int32_t CQvSoccerTeam::GetPlayedEsquema() const
{
    const int32_t scheme = m_pEquipo ? m_pEquipo->m_tTactica.m_iNumPredefEsquema : QVN_ESQPREDEF_442;
    if (scheme == QVN_ESQ_PERSONALIZADO || IsSupported(m_arrSupportedEsquemas, scheme))
        return scheme;
    return QVN_ESQPREDEF_442;
}

int32_t CQvSoccerTeam::GetDemarcacionParaIndice(int32_t lineupIndex) const
{
    // An unsupported scheme plays as scheme 1: its demarcations go with its cells.
    const int32_t scheme = GetPlayedEsquema();
    if (scheme == QVN_ESQ_PERSONALIZADO && m_pEquipo)
        return m_pEquipo->m_tTactica.GetDemarcacionParaIndice(lineupIndex);
    return CQvnTactica::GetDemarcacionFromEsquema(scheme, lineupIndex);
}

void CQvSoccerTeam::Start()
{
    CQvEProfileScope scope("CQvSoccerTeam::Start");
    CQvCamp* camp = g_pCamp;
    if (camp)
        m_pRivalGoal = camp->m_apGoals[0] != m_pOwnGoal ? camp->m_apGoals[0] : camp->m_apGoals[1];
    m_bHasMediocentroOrganizador = m_bHasMediocentroDefensivo = false;
    m_pGoalkeeper = nullptr;

    CQvnPartido* fixture = CurrentFixture();
    if (fixture)
        m_pEquipo = m_iSide == 0 ? fixture->GetEquipoLocal() : fixture->GetEquipoVisitante();
    if (!m_pEquipo)
    {
        LogPrintf("#?[CQvSoccerTeam::Start] El equipo %d no tiene club: no salen jugadores\n", m_iSide);
        return;
    }
    m_iEstilo = TacticEstilo(m_pEquipo);
    m_bAlternateKit = m_iSide == 1 && fixture && fixture->GetEquipacionEquipoVisitante() == 1;
    const int32_t tacticScheme = m_pEquipo->m_tTactica.m_iNumPredefEsquema;
    if (GetPlayedEsquema() != tacticScheme)
        LogPrintf("#?[CQvSoccerTeam::Start] %s: el esquema %d no se juega en el partido; se usa el 1\n",
                  m_pEquipo->m_sNombreLargo.c_str(), tacticScheme);

    RestoreSetAside();
    while (m_tPlayers.Size() < kLineup)
        AddPlayer(new CQvSoccerPlayer);

    m_tPlayersByDepth = m_tPlayers;
    m_tTacticMod = m_pEquipo->m_tTactica.GetTacticMod(m_iEstilo);
    BuildCustomCells();

    for (int32_t i = 0; i < kLineup; ++i)
    {
        CQvSoccerPlayer* player = m_tPlayers.m_arrPlayers[i];
        CQvnJugador* jugador = m_pEquipo->GetJugadorPorTitularidad(static_cast<uint32_t>(i));
        if (!jugador)
            LogPrintf("#?[CQvSoccerTeam::Start] %s no tiene jugador titular %d: sale sin jugador y se retira\n",
                      m_pEquipo->m_sNombreLargo.c_str(), i);
        BindPlayer(player, jugador, i, i);
        // As specified every player starts without earlier goals in this match.
        player->m_uPriorGoals = 0;
    }

    m_tPlayersByBallTime = m_tPlayers;
    m_pPassReceiver = nullptr;
    m_fPassArrivalTime = kLowest;
    m_vPassTarget = CQvEVector3(0.0f, 0.0f, 0.0f);
    m_fLastTackleTime = kLowest;
    m_fOffsideLine = 0.0f;

    for (int32_t i = 0; i < m_tPlayers.Size(); ++i)
        m_tPlayers.m_arrPlayers[i]->Start();

    // The draw is kept in the generator's sequence.
    const bool firstTeam = (RandomNext() & 1u) != 0;
    if (g_pQvnSimMain && camp)
        g_pQvnSimMain->m_pKickOffTeam =
            camp->m_arrTeams.count > (firstTeam ? 0u : 1u) ? camp->m_arrTeams[firstTeam ? 0 : 1] : nullptr;
    // The board keeps no team of its own: the draw decides only who waits at the centre.

    if (CQvEvent<CQvEVector3>* reset = CQvEventManager::GetEvent<CQvEVector3>("IN_RESET"))
        reset->Fire(CQvEVector3(0.0f, 0.0f, 0.0f));

    // The statistics run over the whole fixture (StartStats, from the load state).
    // A graph of an earlier period goes with its nodes; the next play builds a new one.
    delete m_pTacticGraph;
    m_pTacticGraph = nullptr;

    m_iPenaltiesTaken = 0;
    ResetKickOffState();
    m_pHoldingPlayer = nullptr;
    // The players sent off earlier in the match record leave the pitch with the unavailable ones.
    WithdrawUnavailablePlayers();
    ReplaceInjuredGoalkeeper();
    // The hand of this period replaces the last one.
    CreateCards();

    m_bBulletTimeActive = m_bBallTowardsRivalGoal = m_bBallTowardsOwnGoal = false;
    m_bMessagesCancelled = m_bRehearsedPlayOnShot = m_bRehearsedPlayOnMarking = false;
    m_bPressCardFlag = m_bSidePlayCardFlag = false;
    m_fMaxPlayerSpeed = GetMaxSpeedInList(&m_tPlayers);
    m_fLastSlowdownTime = 0.0f;
    m_arrSimEvents.SetCount(0);
    m_lstKickMessageRefs.clear();
    m_lstQueuedMessages.clear();
    m_tBallPursuers.Clear();
    ReleaseDeadBallTables();
    m_pPendingInjured = nullptr;
    m_vecMarkingGroups.clear();
    ApplyVeteranInfluence();

    m_bRehearsedPlayPending = false;
    m_iKickCount = 0;
    GetOwnCorners(m_vOwnCornerA, m_vOwnCornerB);
    m_mapPlayerEstimates.clear();
    ResetRegistries();
    m_iRecentWindow = 5;
    m_vecRecentTimes.clear();
    m_strDiscTexture = "";
    m_fDiscAlpha = 1.0f;
    m_bDiscHighlight = true;
    m_pDiscHighlightPlayer = nullptr;
}

void CQvSoccerTeam::PlacePlayer(CQvSoccerPlayer* player, int32_t demarcacion, int32_t lineupIndex)
{
    if (!player)
        return;
    CQvSoccerPlayer::SFormationSlot& slot = player->m_tFormationSlot;
    const int32_t scheme = GetPlayedEsquema();
    const int32_t customScheme = m_arrCustomEsquemas.count ? m_arrCustomEsquemas[0] : QVN_ESQPREDEF_442;
    auto setCells = [player](int32_t column, int32_t row, int32_t wantedColumn, int32_t wantedRow) {
        player->m_uGridColumn = static_cast<uint32_t>(column);
        player->m_uGridRow = static_cast<uint32_t>(row);
        player->m_uWantedColumn = static_cast<uint32_t>(wantedColumn);
        player->m_uWantedRow = static_cast<uint32_t>(wantedRow);
    };
    slot.m_fFormationOffsetU = slot.m_fFormationOffsetV = 0.0f;
    if (scheme == QVN_ESQ_PERSONALIZADO)
    {
        if (demarcacion == QVN_DEMARCACION_PORTERO)
        {
            slot.m_iEsquema = customScheme;
            slot.m_iLineupIndex = 0;
            m_pGoalkeeper = player;
            setCells(0, 5, 0, 5);
            return;
        }
        int32_t x = 0, y = 0;
        m_pEquipo->m_tTactica.GetCasilla(lineupIndex, x, y);
        SSchemeCellMatch match;
        if (FindMatchByWantedCell(m_arrCustomCells, x, y, match) &&
            IsSupported(m_arrSupportedEsquemas, match.m_iEsquema))
        {
            slot.m_iEsquema = match.m_iEsquema;
            slot.m_iLineupIndex = match.m_iLineupIndex;
            setCells(match.m_tBestCell.x, match.m_tBestCell.y, match.m_tWantedCell.x, match.m_tWantedCell.y);
            slot.m_fFormationOffsetU = static_cast<float>(match.m_tBestCell.x - match.m_tWantedCell.x) / 12.0f;
            slot.m_fFormationOffsetV = static_cast<float>(match.m_tBestCell.y - match.m_tWantedCell.y) / 11.0f;
        }
        else
        {
            slot.m_iEsquema = customScheme;
            slot.m_iLineupIndex = lineupIndex;
        }
        return;
    }
    slot.m_iLineupIndex = lineupIndex;
    slot.m_iEsquema = scheme;
    if (demarcacion == QVN_DEMARCACION_PORTERO)
        m_pGoalkeeper = player;
    int32_t x = 0, y = 0;
    CQvnTactica::GetCasillaFromEsquema(scheme, lineupIndex, x, y);
    setCells(x, y, x, y);
}

void CQvSoccerTeam::ApplyMarcajes()
{
    for (int32_t i = 0; i < m_tPlayers.Size(); ++i)
    {
        CQvSoccerPlayer* p = m_tPlayers.m_arrPlayers[i];
        p->m_pMarkedRival = nullptr;
        p->m_bUsePairedFactor = p->m_bUseMarkedFactor = false;
        p->m_fPairedFactor = p->m_fMarkedFactor = 0.0f;
    }
    CQvnPartido* fixture = CurrentFixture();
    CQvSoccerTeam* rival = GetRivalTeam();
    Lock lock(*this);
    m_vecMarkingGroups.clear();
    if (!fixture || !m_pEquipo)
        return;
    CQvnMarcajes& marking = fixture->GetMarcajes();
    // A copy: every read of the record may drop pairs that no longer hold.
    const CQvnMarcajes::TLista pairs = marking.GetMarcajes(m_pEquipo == fixture->GetEquipoLocal());
    for (const CQvnMarcajes::SMarcaje& pair : pairs)
    {
        CQvSoccerPlayer* marker = FindPlayerByJugador(pair.marcador);
        CQvSoccerPlayer* marked = rival ? rival->FindPlayerByJugador(pair.marcado) : nullptr;
        if (!marker || !marked)
            continue;
        marker->m_pMarkedRival = marked;
        marker->m_bUsePairedFactor = true;
        marker->m_fPairedFactor = ClampFactor(marking.GetRendimientoComoMarcador(pair.marcador));
    }
    for (int32_t i = 0; i < m_tPlayers.Size(); ++i)
    {
        CQvSoccerPlayer* p = m_tPlayers.m_arrPlayers[i];
        if (p->m_pJugador && marking.IsMarcado(p->m_pJugador))
        {
            p->m_bUseMarkedFactor = true;
            p->m_fMarkedFactor = ClampFactor(marking.GetRendimientoComoMarcado(p->m_pJugador));
        }
    }
    if (!rival)
        return;
    for (int32_t i = 0; i < rival->m_tPlayers.Size(); ++i)
    {
        CQvSoccerPlayer* r = rival->m_tPlayers.m_arrPlayers[i];
        if (!r->m_pJugador || !marking.IsMarcado(r->m_pJugador))
            continue;
        SMarkingGroup group;
        group.m_iShape = 0;
        group.m_pMarked = r;
        group.m_pTeam = this;
        m_vecMarkingGroups.push_back(group);
    }
}

void CQvSoccerTeam::ChooseDiscTexture() { SetDiscTexture(g_pCamp ? g_pCamp->ChooseDiscTexture(this) : "ChapaAB"); }

void CQvSoccerTeam::ReleaseDeadBallTables()
{
    if (!m_pCampSide)
        return;
    for (int32_t table = 0; table < CQvCampSide::kSetPieceTables; ++table)
        for (CQvDeadBallPosition& spot : m_pCampSide->GetTable(table))
            spot.m_pPlayer = nullptr;
}

void CQvSoccerTeam::Reset()
{
    m_bHasMediocentroOrganizador = m_bHasMediocentroDefensivo = false;
    m_bMarkingAlarm = m_bRehearsedPlayPending = false;
    m_pGoalkeeper = m_pRematador = m_pDiscHighlightPlayer = nullptr;
    m_vBallReachPoint = CQvEVector3(0.0f, 0.0f, 0.0f);
    m_fBallReachStamp = m_fPassArrivalTime = kLowest;
    m_tBallPursuers.Clear();
    if (m_pEquipo)
    {
        m_iEstilo = TacticEstilo(m_pEquipo);
        m_tTacticMod = m_pEquipo->m_tTactica.GetTacticMod(m_iEstilo);
    }
    ReleaseDeadBallTables();
    m_mapPlayerEstimates.clear();
    ResetRegistries();
}
