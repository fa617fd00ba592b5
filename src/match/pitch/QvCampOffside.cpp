// Every touch of the ball: the toucher history, the two-step offside rule
// (flagged when a teammate touches the ball, called when a flagged player is
// the next to touch it) and the praise of a pass that gained much ground.
#include <cmath>

#include "core/QvELog.h"
#include "core/QvETranslate.h"
#include "match/QvCommentaryManager.h"
#include "match/QvnSimMain.h"
#include "match/ball/QvBall.h"
#include "match/pitch/QvCamp.h"
#include "match/pitch/QvGoal.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/states/QvMatchClock.h"
#include "match/states/QvMatchStates.h"
#include "match/team/QvSoccerTeam.h"
#include "match/view/QvScoreBoard.h"

namespace {

constexpr float kGoodPassRange = 25.0f;
constexpr float kGoodPassGain = 15.0f;

float Distance(const CQvEVector3& a, const CQvEVector3& b) { return (a - b).Length(); }

// The goal the team attacks: its rival's own goal, else the other goal of the pitch.
const CQvGoal* AttackedGoal(const CQvCamp& camp, const CQvSoccerTeam* team)
{
    if (team && team->m_pRivalGoal)
        return team->m_pRivalGoal;
    return camp.GetGoal(DefendedSide(team) == 0 ? 1 : 0);
}

const CQvSoccerTeam* RivalOf(const CQvCamp& camp, const CQvSoccerTeam* team)
{
    for (const CQvSoccerTeam* other : camp.m_pTeams)
        if (other && other != team)
            return other;
    return nullptr;
}

} // namespace

bool CQvSoccerPlayer::IsInOffsidePosition() const
{
    const CQvCamp* camp = g_pCamp;
    const CQvSoccerTeam* rival = camp ? RivalOf(*camp, m_pTeam) : nullptr;
    if (!rival)
        return false;
    const float z = GetPosition().z;
    const float line = rival->m_fOffsideLine;
    // Level with the line is onside.
    return DefendedSide(rival) == 1 ? line > z : z > line;
}

void CQvCamp::OnBallTouched(CQvSoccerPlayer* player)
{
    if (!player)
        return;
    CQvBall* ball = g_pBall;
    CQvSoccerTeam* team = player->m_pTeam;
    const bool ordinaryBall = ball && ball->GetLastKick().m_iCheckKind == CQvKickDesc::kAimOrdinary;
    if (player != m_pLastToucher)
    {
        const bool playing = QvBallIsPlaying();
        if (player->m_bOffside && ordinaryBall && playing)
        {
            CQvnSimMain* sim = g_pQvnSimMain;
            if (sim && sim->m_pScoreBoard)
                sim->m_pScoreBoard->ShowEventPlate(Translate("SIM_OFFSIDE"), player->GetPosition(), 1.5f, 0.5f, 0.5f);
            if (g_pCommentaryManager)
                g_pCommentaryManager->AddComment(CQvCommentaryMessage("FUEJUE"));
            LogPrintf("%s fuera de juego\n", player->GetName());
            if (ball && ball->GetOwner() == player)
            {
                ball->m_iAvailable = ball->m_iCapacity;
                ball->SetOwner(nullptr);
                player->m_fReleaseTime = g_pMatchClock ? g_pMatchClock->GetTime() : 0.0f;
            }
            m_pInfringer = player;
            m_iInfringementCard = 0;
            m_bInfringementTackle = false;
            player->QueueAnimation("PROTESTA", 0.2f);
            if (g_pQvMatchGameState && g_pQvKickOffGameState)
                g_pQvMatchGameState->ChangeState(g_pQvKickOffGameState);
        }
        else if (m_pLastToucher && ball && ball->GetLastKick().m_pReceiver == player)
        {
            // A pass that brought the ball much nearer the rival goal.
            const CQvGoal* goal = AttackedGoal(*this, team);
            if (goal)
            {
                const float receiver = Distance(player->GetPosition(), goal->GetPosition());
                const float passer = Distance(m_pLastToucher->GetPosition(), goal->GetPosition());
                if (receiver < kGoodPassRange && passer - receiver > kGoodPassGain && g_pCommentaryManager)
                    g_pCommentaryManager->AddComment(CQvCommentaryMessage("PASBUE"));
            }
        }
        m_pPreviousToucher = m_pLastToucher;
        m_pLastToucher = player;
        player->ClearBallTargets();
    }
    if (team)
        team->m_pLastOnBall = player;

    // Who stands offside now: the toucher's team recomputes, the rival's flags go.
    for (CQvSoccerTeam* each : m_pTeams)
    {
        if (!each)
            continue;
        for (int32_t i = 0; i < each->m_tPlayers.m_iCount; ++i)
            if (CQvSoccerPlayer* p = each->m_tPlayers.m_arrPlayers[i])
                p->m_bOffside = each == team && ordinaryBall && p->IsInOffsidePosition();
    }
}
