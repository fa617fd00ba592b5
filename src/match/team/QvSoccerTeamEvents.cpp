// The one entry through which the 3-D match books what happens to a player
// of the team: its statistics, the club match record, the trait a goal has
// just earned, and the score-dependent state of the pitch.
#include "Lua/QvnTraits.h"
#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "core/QvELog.h"
#include "game/QvnMain.h"
#include "match/QvnSimMain.h"
#include "match/QvnTeamStats.h"
#include "match/ball/QvBall.h"
#include "match/ball/QvKickDesc.h"
#include "match/pitch/QvCamp.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/states/QvMatchClock.h"
#include "match/team/QvSoccerTeam.h"
#include "match/view/QvScoreBoard.h"
#include "matchsim/QvnPartePartido.h"
#include "matchsim/QvnPartido.h"

namespace {
CQvnPartido* CurrentMatch() { return g_pQvnMain ? g_pQvnMain->m_pPartidoActual : nullptr; }

int32_t ScoringRun(CQvnJugador* jugador)
{
    return jugador->m_pStats ? CQvnStatsPath(jugador->m_pStats, "PartidosMarcandoConsecutivos").Get() : 0;
}

bool HasTrait(CQvnJugador* jugador, const char* name)
{
    return jugador && jugador->m_pTraits && jugador->m_pTraits->Has(name);
}

// The pitch's score state after an event: the plate kind of each booking.
int32_t PlateKind(int32_t kind)
{
    switch (kind)
    {
    case E_SIM_EVENT_TAMARILLA: return 9;
    case E_SIM_EVENT_TROJA: return 10;
    case E_SIM_EVENT_GOL: return 5;
    default: return 6;
    }
}

CQvScoreBoard* ScoreBoard() { return g_pQvnSimMain ? g_pQvnSimMain->m_pScoreBoard : nullptr; }
} // namespace

const char* CQvSoccerTeam::ChooseAnnouncedTrait(bool hadCanonero, bool hasCanonero, bool hadHatTrick, bool hasHatTrick,
                                                bool hasEnRacha, int32_t scoringRun, bool teamHadAbrelatas,
                                                bool hasAbrelatas)
{
    if (!hadCanonero && hasCanonero)
        return "canonero";
    if (!hadHatTrick && hasHatTrick)
        return "hat_trick";
    // The run is only looked at without the trait.
    if (!hasEnRacha && scoringRun == 4)
        return "en_racha";
    if (!teamHadAbrelatas && hasAbrelatas)
        return "abrelatas";
    return nullptr;
}

void CQvSoccerTeam::RecordMatchEvent(int32_t kind, const CQvSoccerPlayer* player, const CQvSoccerPlayer* other)
{
    if (m_pStats)
        m_pStats->m_arrEvents.Append(
            CQvSimMatchEvent(kind, g_pMatchClock ? g_pMatchClock->m_iMinute : 0, player, other));

    CQvnPartido* match = CurrentMatch();
    CQvnPartePartido* period = match ? match->GetUltimaParte() : nullptr;
    if (match)
        for (CQvnEquipo* club : {match->GetEquipoLocal(), match->GetEquipoVisitante()})
            if (club)
                club->GetRendimientoTitulares(match);
    if (period && g_pMatchClock)
        period->m_iMinuto = g_pMatchClock->GetDisplayMinute();

    CQvnJugador* jugador = player ? player->m_pJugador : nullptr;
    // The shoot-out's kicks are the penalties window's to store, all at once
    // when it is decided: a goal booked here as well would count twice.
    const bool shootOutGoal =
        (kind == E_SIM_EVENT_GOL || kind == E_SIM_EVENT_GOL_PENALTI) && g_pQvnSimMain && g_pQvnSimMain->m_iPeriod == 4;
    if (period && jugador && !shootOutGoal)
    {
        switch (kind)
        {
        case E_SIM_EVENT_TAMARILLA: period->RegistrarAmarilla(jugador); break;
        case E_SIM_EVENT_TROJA: period->RegistrarRoja(jugador); break;
        case E_SIM_EVENT_LESION: period->RegistrarLesion(jugador); break;
        // The match record keeps no own goals: the match state books a penalty kick's goal with kind 5.
        case E_SIM_EVENT_GOL_PENALTI: period->RegistrarGol(jugador, 1, true, nullptr); break;
        case E_SIM_EVENT_GOL:
        {
            CQvSoccerPlayer* previous = g_pCamp ? g_pCamp->m_pPreviousToucher : nullptr;
            const int32_t kickKind = g_pBall ? g_pBall->GetLastKickKind() : 0;
            const bool assisted = previous && previous != player && previous->m_pTeam == this &&
                                  player->m_lstTimedEntries.empty() && kickKind != 21 && kickKind != 22;
            bool teamHadAbrelatas = false;
            for (int32_t i = 0; i < m_tPlayers.Size(); ++i)
                teamHadAbrelatas = teamHadAbrelatas || HasTrait(m_tPlayers.m_arrPlayers[i]->m_pJugador, "abrelatas");
            const bool hadHatTrick = HasTrait(jugador, "hat_trick");
            const bool hadCanonero = HasTrait(jugador, "canonero");
            period->RegistrarGol(jugador, 0, true, assisted ? previous->m_pJugador : nullptr);
            const bool hasEnRacha = HasTrait(jugador, "en_racha");
            const char* trait = ChooseAnnouncedTrait(
                hadCanonero, HasTrait(jugador, "canonero"), hadHatTrick, HasTrait(jugador, "hat_trick"), hasEnRacha,
                hasEnRacha ? 0 : ScoringRun(jugador), teamHadAbrelatas, HasTrait(jugador, "abrelatas"));
            if (trait)
            {
                LogPrintf("#*[RecordMatchEvent] %s: rasgo %s\n", player->GetName(), trait);
                if (CQvScoreBoard* board = ScoreBoard())
                    board->ShowTraitOverlay(trait, player->GetName());
            }
            break;
        }
        default: break;
        }
    }

    const bool booking = kind == E_SIM_EVENT_TAMARILLA || kind == E_SIM_EVENT_TROJA || kind == E_SIM_EVENT_GOL ||
                         kind == E_SIM_EVENT_GOL_PENALTI;
    if (!booking || !player || player->CountMatchEvents(E_SIM_EVENT_TAMARILLA) > 1)
        return;
    CQvCamp* camp = g_pCamp;
    if (!camp)
        return;
    for (const CQvSoccerTeam* team : camp->m_pTeams)
        if (team && team->GetSubstitutionRequest())
            return;
    camp->ApplyTeamFatigue();
    camp->ComputeMatchBalance(PlateKind(kind));
    camp->RefreshTeamRatings();
    if (CQvScoreBoard* board = ScoreBoard())
        board->ShowTeams();
}

void CQvSoccerTeam::RecordGoal(int32_t kind, CQvSoccerPlayer* scorer, CQvSoccerPlayer*)
{
    // The team's own rule picks the assistant; the rival goalkeeper receives the goal.
    const CQvSoccerTeam* rival = GetRivalTeam();
    RecordMatchEvent(kind, scorer, rival ? rival->m_pGoalkeeper : nullptr);
}

int32_t CQvSoccerTeam::GetStatisticTotal() const
{
    // The period record keeps the team's chances: its shots.
    return m_pStats ? m_pStats->GetShots() : m_iShotCount;
}

void CQvSoccerTeam::RegisterKick(CQvSoccerPlayer* kicker, const CQvKickDesc& kick)
{
    ShowClearPlate(kicker, kick);
    if (kick.m_iTrajectoryMode == CQvKickDesc::kShot)
        IncKickCount();
}
