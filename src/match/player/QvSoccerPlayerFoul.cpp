// A tackle's "ROBO": the ball won cleanly, a foul, a miss or a dodge; and the
// foul's consequences: the card, the notices, the fall, the sounds and the
// switch to the restart.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "audio/QvESoundManager.h"
#include "core/QvECrc32.h"
#include "core/QvEHelpers.h"
#include "core/QvELog.h"
#include "game/QvnMain.h"
#include "match/QvCommentaryManager.h"
#include "match/QvJugadaEnCurso.h"
#include "match/QvnSimMain.h"
#include "match/QvnTeamStats.h"
#include "match/ball/QvBall.h"
#include "match/pitch/QvCamp.h"
#include "match/pitch/QvCampSide.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/player/QvSoccerPlayerQueries.h"
#include "match/states/QvMatchClock.h"
#include "match/states/QvMatchStates.h"
#include "match/team/QvSoccerTeam.h"
#include "match/view/QvCamera.h"
#include "match/view/QvScoreBoard.h"
#include "matchsim/QvnPartido.h"

using namespace qvplayer;

namespace {

constexpr int32_t kShootOut = 4;
// A holder this near the tackler (m) falls, or dodges a missed tackle.
constexpr float kContactReach = 0.75f;
// Match seconds between two fouls.
constexpr int32_t kFoulSpacing = 5;

// The clock in whole match seconds: the foul spacing must not wrap with the minute.
int32_t MatchSeconds() { return g_pMatchClock ? g_pMatchClock->m_iMinute * 60 + g_pMatchClock->m_iSecond : 0; }

int32_t DisplayMinute() { return g_pMatchClock ? g_pMatchClock->GetDisplayMinute() : 0; }

// Down and up again: the fall, then the get-up (or the injury).
void KnockDown(CQvSoccerPlayer& victim, bool faceDown, const char* second)
{
    victim.ResetAnimationQueue();
    victim.m_tAnimQueue.QueueAnim(HashName(faceDown ? "GOLPEADO_BOCAABAJO" : "GOLPEADO_BOCAARRIBA"), 0, 0, 0.2f,
                                  FLT_MAX);
    victim.m_tAnimQueue.QueueAnim(HashName(second), 0, 0, 0.2f, FLT_MAX);
}

void PlaySound(const char* name)
{
    if (g_pSoundManager)
        g_pSoundManager->PlaySound(name, 1.0f);
}

// 0 the local side, 1 the visitor, by the fixture's clubs.
int32_t FixtureSideOf(const CQvSoccerTeam* team)
{
    const CQvnPartido* fixture = g_pQvnMain ? g_pQvnMain->m_pPartidoActual : nullptr;
    if (fixture && team && team->m_pEquipo)
        return team->m_pEquipo == fixture->GetEquipoLocal() ? 0 : 1;
    return team && g_pCamp && team == g_pCamp->m_pTeams[1] ? 1 : 0;
}

bool IsHuman(const CQvSoccerTeam* team)
{
    return team && g_pCamp && (g_pCamp->GetHumanTeam(0) == team || g_pCamp->GetHumanTeam(1) == team);
}

// The human side's notice: the substitution screen is asked for its club.
void NotifyHumanSide(const CQvSoccerTeam* team)
{
    if (g_pQvMatchGameState && team)
        g_pQvMatchGameState->RequestSubstitution(team->m_pEquipo);
}

void ShowPlate(const CQvSoccerTeam* team, int32_t kind)
{
    if (g_pQvnSimMain && g_pQvnSimMain->m_pScoreBoard)
        g_pQvnSimMain->m_pScoreBoard->ShowMatchEventPlate(FixtureSideOf(team), kind);
}

// The scoreboard blinks the incident's icon on the player's side: 0 a
// yellow card (both yellow icons on a second one), 1 a red card, 2 an injury.
void BlinkIncident(CQvSoccerPlayer* player, int32_t incident, bool secondYellow)
{
    CQvScoreBoard* board = g_pQvnSimMain ? g_pQvnSimMain->m_pScoreBoard : nullptr;
    if (!board || !player || !player->m_pTeam)
        return;
    const int32_t side = player->m_pTeam->m_iSide;
    board->AddBlinking(board->GetIncidentIcon(side, incident), player);
    if (incident == 0 && secondYellow)
        board->AddBlinking(board->GetIncidentIcon(side, 0, 1), player);
}

} // namespace

void CQvSoccerPlayer::TryTackle(const SAnimEvent& event, float distSq)
{
    CQvBall* ball = g_pBall;
    CQvCamp* camp = g_pCamp;
    CQvSoccerPlayer* holder = ball ? ball->GetOwner() : nullptr;
    if (!holder || holder->m_iBallBone != 0 || holder->m_pTeam == m_pTeam || !(distSq < 4.0f) || !QvBallIsPlaying() ||
        (g_pQvnSimMain && g_pQvnSimMain->m_iPeriod == kShootOut))
        return;

    if (m_pTeam && m_pTeam->m_pStats)
        ++m_pTeam->m_pStats->m_iTackles;
    const bool clean = AnimCarries("ENTRADA_LIMPIA");
    float reach = GetDuelValue(holder->m_fRegate, holder->m_fVelocidad);
    const CQvEVector3 b = ball->GetPosition();
    CQvCampSide* ownSide = camp ? camp->GetSideOf(this) : nullptr;
    const bool inOwnArea = ownSide && ownSide->IsInAreaBig(b);

    float p = m_pTeam && m_pTeam->m_tTacticMod.entrada == 0 ? 0.45f : 0.3f;
    if (inOwnArea)
        p *= 0.25f;
    if (DisplayMinute() < 3)
        p = 0.0f;

    // What keeps the tackle from reaching the ball.
    CQvCampSide* holderSide = camp ? camp->GetSideOf(holder) : nullptr;
    if (camp && holderSide && holderSide->IsInAreaBig(b) && !camp->IsShotGoal(this, false, false))
        reach = 0.0f;
    // The holder's side is playing a combination through him and his mates.
    const CQvSoccerTeam* comboTeam = g_tJugadaEnCurso.GetFirstStepTeam();
    if (comboTeam && comboTeam != m_pTeam)
        reach = 0.0f;
    if (IsAnyRehearsedPlayRunning())
        reach = 0.0f;
    CQvEVector3 toBall(b.x - m_tPosition.x, 0.0f, b.z - m_tPosition.z);
    if (Dot(m_tFacing, Normalised(toBall)) < -0.7071068f && distSq > 1.0f)
    {
        reach = 0.0f;
        LogPrintf("Robo cancelado por estar detras y lejos\n");
    }
    if (IsTeamCardActive(m_pTeam, 4) &&
        (AnimCarries("PASS") || AnimCarries("PASS_LONG") || AnimCarries("PASS_1TOUCH_SHORT")))
        reach = 0.0f;
    reach *= 1.25f;

    const float now = QvMatchTime();
    const float holderDistSq = (holder->GetPosition() - m_tPosition).LengthSq();
    const bool close = holderDistSq < kContactReach * kContactReach;
    if (distSq < reach * reach)
    {
        LogPrintf("#*[ROBO] %s robando a %.02f\n", GetName(), std::sqrt(distSq));
        if (CQvCamera* camera = QvBallCamera())
            camera->EndBulletTime();
        const float r = RandomUnit();
        const int32_t lastFoul = camp ? camp->m_iFoulThrottle : 0;
        if (r >= p || p > 1.0f || !(MatchSeconds() > lastFoul))
        {
            const bool busy = holder->IsAnimationBusy();
            const bool briefly = holder->m_fTimeWithBall < 1.0f;
            DoOwnerBall(false);
            m_iBallBone = 0;
            if (!clean)
                ReleaseBall(true);
            m_tKick.Reset();
            const CQvEVector3 velocity = m_tFacing * (GetMaxSpeed() * 1.75f * m_fSpeedFactor);
            m_tKick.m_vVelocity = velocity;
            m_tKick.m_vTarget = ball->GetPosition() + velocity * 0.1f;
            m_tKick.m_sAnimation = event.m_strAnimation.c_str();
            m_tKick.m_iKickKind = 27;
            ball->Kick(this, m_tKick);
            if (close)
            {
                const bool faceDown = (RandomNext() & 1u) != 0;
                KnockDown(*holder, faceDown, faceDown ? "WAKEUP_BOCAABAJO_FAST" : "WAKEUP_BOCAARRIBA_FAST");
            }
            SayComment(busy || briefly ? "RECUP_AN" : "REGMAL");
            return;
        }
        // A foul.
        if (camp)
            camp->m_iFoulThrottle = MatchSeconds() + kFoulSpacing;
        int32_t card = 0;
        bool extra = false;
        if (g_pQvMatchGameState)
        {
            if (g_pQvMatchGameState->IsRedCardFoul(this, holder, !clean))
                card = 2;
            else if (g_pQvMatchGameState->IsYellowCardFoul(this, holder, !clean))
                card = 1;
            extra = g_pQvMatchGameState->IsInjuryFoul(this, holder, !clean);
        }
        if (m_pTeam && m_pTeam->m_pStats)
            ++m_pTeam->m_pStats->m_iFouls;
        CommitFoul(holder, card, extra);
        return;
    }

    if (close && !holder->IsAnimationBusy() && holder->m_fTimeWithBall > 1.0f)
    {
        // The holder goes past him.
        if (RandomUnit() < 0.2f)
            SayComment("REGENR");
        else
            SayComment((RandomNext() & 1u) != 0 ? "REGBIE" : "REGBIR");
        if (RandomUnit() < 0.1f)
            holder->QueueAnimation("SALTO", 0.2f);
        return;
    }
    holder->m_arrTackleAttempts.Append(std::make_pair(this, now));
}

void CQvSoccerPlayer::CommitFoul(CQvSoccerPlayer* victim, int32_t card, bool injury)
{
    CQvCamp* camp = g_pCamp;
    CQvBall* ball = g_pBall;
    if (!victim)
        return;
    // 1. The pitch keeps the last foul for the restart.
    if (camp)
    {
        camp->m_pInfringer = this;
        camp->m_iInfringementCard = card;
        camp->m_bInfringementTackle = injury;
    }
    // A new foul: the restart comments it once.
    m_bFoulCommented = false;
    const int32_t priorYellows = m_pTeam ? m_pTeam->CountMatchEventsOfJugador(E_SIM_EVENT_TAMARILLA, m_pJugador) : 0;

    // 2, 3. The human sides hear of a send-off and of an injury.
    if (IsHuman(m_pTeam) && (card == 2 || (card == 1 && priorYellows == 1)))
        NotifyHumanSide(m_pTeam);
    if (injury)
    {
        if (IsHuman(victim->m_pTeam))
        {
            victim->m_pTeam->SetPendingInjured(victim->m_pJugador);
            NotifyHumanSide(victim->m_pTeam);
        }
        else if (g_pQvMatchGameState)
        {
            g_pQvMatchGameState->m_bInjuryChange = true;
            g_pQvMatchGameState->m_pInjuredPlayer = victim;
        }
    }

    // 4. The card.
    // The card and the injury go with the team's match events, in play-graph mode too: no marker keeps them.
    if (card == 0)
    {
        if (m_pTeam && m_pTeam->m_pStats)
            m_pTeam->m_pStats->m_arrEvents.Append(
                CQvSimMatchEvent(E_SIM_EVENT_FALTA_NORMAL, DisplayMinute(), this, victim));
    }
    else if (card == 1)
    {
        if (camp)
            ++camp->m_iYellowCards;
        if (priorYellows >= 1)
            m_bSentOff = true;
        if (m_pTeam)
            m_pTeam->RecordMatchEvent(E_SIM_EVENT_TAMARILLA, this, victim);
        ShowPlate(m_pTeam, E_SIM_EVENT_TAMARILLA);
        BlinkIncident(this, 0, priorYellows >= 1);
        if (priorYellows >= 1)
            ShowPlate(m_pTeam, E_SIM_EVENT_TROJA);
    }
    else if (card == 2)
    {
        if (camp)
            ++camp->m_iYellowCards;
        if (m_pTeam)
            m_pTeam->RecordMatchEvent(E_SIM_EVENT_TROJA, this, victim);
        m_bSentOff = true;
        ShowPlate(m_pTeam, E_SIM_EVENT_TROJA);
        BlinkIncident(this, 1, false);
    }

    // 5, 6. The victim falls, face down on an odd draw.
    const bool faceDown = (RandomNext() & 1u) != 0;
    const char* second = injury ? (faceDown ? "LESION_BOCAABAJO" : "LESION_BOCAARRIBA")
                                : (faceDown ? "WAKEUP_BOCAABAJO" : "WAKEUP_BOCAARRIBA");
    KnockDown(*victim, faceDown, second);

    // 7. The crowd, and the injury's record.
    if (!injury)
        PlaySound("grito_falta");
    else
    {
        if (victim->m_pTeam)
            victim->m_pTeam->RecordMatchEvent(E_SIM_EVENT_LESION, victim, nullptr);
        ShowPlate(victim->m_pTeam, E_SIM_EVENT_LESION);
        BlinkIncident(victim, 2, false);
        PlaySound("grito_falta_lesion");
    }

    // 8. The victim loses the ball.
    if (ball && ball->GetOwner() == victim)
    {
        ball->SetOwner(nullptr);
        victim->m_fLastOrderTime = QvMatchTime();
    }

    // 9. The offender turns to him and protests.
    ResetAnimationQueue();
    m_tAnimQueue.QueueAnimAt(victim->GetPosition(), "ROT");
    QueueAnimation("PROTESTA", 0.2f);

    // 10. The free kick.
    if (g_pQvMatchGameState && g_pQvKickOffGameState)
        g_pQvMatchGameState->ChangeState(g_pQvKickOffGameState);

    // 11. The whistle's side.
    PlaySound(FixtureSideOf(m_pTeam) == 1 ? "falta_visitante" : "falta_local");
}
