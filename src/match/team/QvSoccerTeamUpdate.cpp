// The match team's frame: the shared records its players' trees read in the
// next frame (nearest to the ball, depth order and offside line, who reaches
// the ball first, the marking alarm, the ball's trend, the marking shapes),
// and the pass in flight its kickers announce.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "core/QvEMergeSort.h"
#include "core/QvEProfiler.h"
#include "match/QvnSimMain.h"
#include "match/ball/QvBall.h"
#include "match/ball/QvBallFlight.h"
#include "match/pitch/QvCamp.h"
#include "match/pitch/QvCampSide.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/player/QvSoccerPlayerQueries.h"
#include "match/states/QvMatchClock.h"
#include "match/states/QvMatchStates.h"
#include "match/team/QvSoccerTeam.h"
#include "render/QvEDebugRender.h"
#include "scene/trees/QvEInterception.h"

using namespace qvplayer;

namespace {

constexpr float kReachRefresh = 0.1f;
constexpr float kHighBall = 2.0f;
constexpr float kUnreachableBall = 3.0f;
constexpr float kNoReach = 10000.0f;
constexpr float kOutsideZones = 5000.0f;
constexpr float kPathStep = 1.0f / 60.0f;

bool IsPlaying() { return QvBallIsPlaying(); }

bool IsPreparingRestart()
{
    return g_pQvMatchGameState && g_pQvKickOffGameState &&
           g_pQvMatchGameState->GetSM()->m_pCurrent == g_pQvKickOffGameState;
}

// The list sorted as qsort sorts it, twice a frame a team, by a float of each player (the
// comparison's first key): a consistent order unless one of them is not a number.
template <class Key, class Compare> void SortPlayers(SPlayerList& list, int32_t count, Key key, Compare compare)
{
    CQvSoccerPlayer* tmp[SPlayerList::kCapacity];
    if (count < 2 || count > SPlayerList::kCapacity)
        return;
    bool numbers = true;
    for (int32_t i = 0; i < count; ++i)
        numbers &= !std::isnan(key(list.m_arrPlayers[i]));
    qvsort::SortAsQsort(list.m_arrPlayers, static_cast<size_t>(count), compare, tmp, numbers);
}

int CompareSortKey(const CQvSoccerPlayer* a, const CQvSoccerPlayer* b)
{
    const float ka = a->m_fSortKey;
    const float kb = b->m_fSortKey;
    return ka < kb ? -1 : (kb < ka ? 1 : 0);
}

// Somewhat more than the farthest the ball's path moves from one sample to the next; negative when
// some sample is not a number.
float PathStepBound(const TQvEDArray<CQvEVector3>& path)
{
    float most = 0.0f;
    for (uint32_t k = 1; k < path.count; ++k)
    {
        const float d = (path[k] - path[k - 1]).LengthSq();
        if (!(d >= 0.0f))
            return -1.0f;
        most = std::max(most, d);
    }
    return std::sqrt(most) * 1.01f + 1e-4f;
}

// The ball-reach time of one player, and whether it beats the best so far. stepBound: the path's
// PathStepBound.
void EstimateReach(CQvSoccerTeam& team, CQvSoccerPlayer& p, const CQvBall& ball, float stepBound, float& best)
{
    const CQvSoccerPlayer* holder = ball.GetOwner();
    if (holder)
    {
        CQvEVector3 run;
        float t = 0.0f;
        const CQvEVector3 holderVelocity = holder->m_tVelocity;
        if (SolvePursuitMeeting(holder->GetPosition(), holderVelocity, p.GetPosition(), p.GetMaxSpeed(), run, t))
        {
            p.m_fBallReachTime = t;
            if (t < best)
            {
                best = t;
                const float l = run.Length();
                team.m_vBallReachPoint = p.GetPosition() + (l > 1e-7f ? run / l : run) * t;
            }
        }
        else
            p.m_fBallReachTime = (p.GetPosition() - ball.GetPosition()).LengthSq() + kNoReach;
        return;
    }
    p.m_fBallReachTime = FLT_MAX;
    const TQvEDArray<CQvEVector3>& path = ball.m_arrPath;
    bool found = false;
    // Neither changes along the path: read once, not once a sample.
    const CQvEVector3 at = p.GetPosition();
    const float maxSpeed = p.GetMaxSpeed();
    for (uint32_t k = 0; k < path.count; ++k)
    {
        const float t = static_cast<float>(k + 1) * kPathStep;
        if (!(t < best))
            break;
        const CQvEVector3& sample = path[k];
        if (sample.y > kUnreachableBall)
            continue;
        const CQvEVector3 d = sample - at;
        // A sample well beyond his run in that time (the margin far above any rounding) fails the
        // test below as well: most of the path is, and the root and the division are left out.
        const float run = maxSpeed * t + 0.5f;
        const float far = run * 1.01f + 0.01f;
        if (run >= 0.0f && d.LengthSq() > far * far)
        {
            // Each later sample comes nearer by at most the ball's step while his run grows by a
            // step's pace: the samples that cannot close the gap (with a margin) fail too.
            if (stepBound >= 0.0f && maxSpeed >= 0.0f)
            {
                const float closing = stepBound + 1.02f * maxSpeed * kPathStep + 1e-4f;
                const float skip = 0.98f * (d.Length() - far) / closing;
                if (skip >= 1.0f)
                    k += static_cast<uint32_t>(std::min(skip, 1e6f));
            }
            continue;
        }
        const float needed = std::max(d.Length() - 0.5f, 0.0f) / t;
        if (!(needed > maxSpeed))
        {
            p.m_fBallReachTime = t;
            found = true;
            if (t < best)
            {
                best = t;
                team.m_vBallReachPoint = sample;
            }
            break;
        }
    }
    if (!found)
    {
        const CQvEVector3 last = path.count > 0 ? path[path.count - 1] : ball.GetPosition();
        p.m_fBallReachTime = (p.GetPosition() - last).LengthSq() + kNoReach;
    }
}

} // namespace

void CQvSoccerTeam::Update(float dt)
{
    CQvEProfileScope scope("CQvSoccerTeam::Update");
    CQvBall* ball = g_pBall;
    CQvCamp* camp = g_pCamp;
    const float now = QvMatchTime();
    const int32_t count = m_tPlayers.Size();
    const CQvEVector3 b = ball ? ball->GetPosition() : CQvEVector3(0.0f, 0.0f, 0.0f);

    // 2. Nearest to the ball; equal distances keep the earlier player.
    float nearest = FLT_MAX;
    for (int32_t i = 0; i < count; ++i)
    {
        CQvSoccerPlayer* p = m_tPlayers.m_arrPlayers[i];
        const float d = (p->GetPosition() - b).LengthSq();
        if (d < nearest)
        {
            nearest = d;
            m_pNearestToBall = p;
        }
    }

    // 3. Depth order and the offside line.
    m_tPlayersByDepth = m_tPlayers;
    const float rivalGoalZ = m_pRivalGoal ? GetRivalTeam() ? GetRivalTeam()->GetOwnGoalCentre().z : 0.0f : 0.0f;
    for (int32_t i = 0; i < count; ++i)
        m_tPlayersByDepth.m_arrPlayers[i]->m_fSortKey =
            std::fabs(m_tPlayersByDepth.m_arrPlayers[i]->GetPosition().z - rivalGoalZ);
    if (count >= 2)
    {
        SortPlayers(
            m_tPlayersByDepth, count, [](const CQvSoccerPlayer* p) { return p->m_fSortKey; },
            [](const CQvSoccerPlayer* x, const CQvSoccerPlayer* y) { return CompareSortKey(x, y); });
        const float line = m_tPlayersByDepth.m_arrPlayers[count - 2]->GetPosition().z;
        if (GetOwnGoalCentre().z < 0.0f)
            m_fOffsideLine = std::min({line, 0.0f, b.z});
        else
            m_fOffsideLine = std::max({line, 0.0f, b.z});
    }

    // 4. The offside trap shows its line while the rival has the ball: across
    // the pitch at his most advanced player, half a metre towards our goal.
    const CQvSoccerTeam* rival = GetRivalTeam();
    const CQvSoccerPlayer* ballPlayer = ball ? ball->GetOwner() : nullptr;
    if (g_pDebugRender && rival && ballPlayer && ballPlayer->m_pTeam == rival && IsPlaying() && IsCardActive(6) &&
        rival->m_tPlayersByDepth.Size() > 0)
    {
        const float towardsOwnGoal = GetOwnGoalCentre().z < 0.0f ? -1.0f : 1.0f;
        const float z = rival->m_tPlayersByDepth.m_arrPlayers[0]->GetPosition().z + 0.5f * towardsOwnGoal;
        const float w = qvpitch::kHalfWidth;
        const CQvEVector3 line[4] = {CQvEVector3(-w, 0.05f, z - 0.05f), CQvEVector3(w, 0.05f, z - 0.05f),
                                     CQvEVector3(-w, 0.05f, z + 0.05f), CQvEVector3(w, 0.05f, z + 0.05f)};
        const float z2 = z + towardsOwnGoal;
        const CQvEVector3 band[4] = {CQvEVector3(-w, 0.05f, z), CQvEVector3(w, 0.05f, z), CQvEVector3(-w, 0.05f, z2),
                                     CQvEVector3(w, 0.05f, z2)};
        g_pDebugRender->AddSquareNoTex(0.0f, line, CQvEColor(1.0f, 1.0f, 0.0f, 1.0f));
        g_pDebugRender->AddSquareNoTex(0.0f, band, CQvEColor(1.0f, 1.0f, 0.0f, 0.25f));
    }

    // 5. Who reaches the ball first, and where.
    const CQvSoccerPlayer* holder = ball ? ball->GetOwner() : nullptr;
    const bool rivalAlone = holder && holder->m_pTeam != this && holder->IsNearerRivalGoalThanRivals();
    if (ball && IsPlaying() && (now - m_fBallReachStamp > kReachRefresh || rivalAlone || m_fPassArrivalTime == kLowest))
    {
        m_vBallReachPoint = ball->GetGroundPosition();
        if (b.y > kHighBall)
        {
            for (uint32_t k = 0; k < ball->m_arrPath.count; ++k)
                if (!(ball->m_arrPath[k].y > kHighBall))
                {
                    m_vBallReachPoint = ball->m_arrPath[k];
                    break;
                }
        }
        m_fBallReachStamp = now;
        float best = FLT_MAX;
        const float stepBound = ball->GetOwner() ? -1.0f : PathStepBound(ball->m_arrPath);
        for (int32_t i = 0; i < count; ++i)
        {
            CQvSoccerPlayer* p = m_tPlayers.m_arrPlayers[i];
            if (p == m_pPassReceiver && m_fPassArrivalTime > now)
            {
                p->m_fBallReachTime = 0.0f;
                continue;
            }
            EstimateReach(*this, *p, *ball, stepBound, best);
            CQvCampSide* side = camp ? camp->GetSideOf(p) : nullptr;
            const bool keeperOut = p->m_iDemarcacion == QVN_DEMARCACION_PORTERO && side &&
                                   !(m_vBallReachPoint.x >= side->m_tPenaltyBox.m_fMinX - 5.0f &&
                                     m_vBallReachPoint.x <= side->m_tPenaltyBox.m_fMaxX + 5.0f &&
                                     m_vBallReachPoint.z >= side->m_tPenaltyBox.m_fMinZ - 5.0f &&
                                     m_vBallReachPoint.z <= side->m_tPenaltyBox.m_fMaxZ + 5.0f);
            if (p->IsAnimationBusy() || now - p->m_fLastKickTime < 1.0f || keeperOut)
                p->m_fBallReachTime += kNoReach;
            else if (!p->IsPointInMyZones(m_vBallReachPoint))
                p->m_fBallReachTime += kOutsideZones;
        }
        m_tPlayersByBallTime = m_tPlayers;
        if (m_tPlayersByBallTime.Size() >= 2)
            SortPlayers(
                m_tPlayersByBallTime, m_tPlayersByBallTime.Size(),
                [](const CQvSoccerPlayer* p) { return p->m_fBallReachTime; },
                [](const CQvSoccerPlayer* x, const CQvSoccerPlayer* y) { return ComparePlayersByBallTime(x, y); });
    }

    // 6. The man-marking alarm.
    CQvSoccerPlayer* designated = camp ? camp->m_pDesignatedPlayer : nullptr;
    if (designated && designated->m_pTeam != this)
    {
        for (int32_t i = 0; i < count; ++i)
        {
            CQvSoccerPlayer* p = m_tPlayers.m_arrPlayers[i];
            if (p->m_pSetPieceMarkTarget && p->m_pSetPieceMarkTarget->GetBallArea() != 3)
                p->m_pSetPieceMarkTarget = nullptr;
        }
        const float reference = camp->m_fLength > 0.0f ? camp->m_fLength : 104.9f;
        if ((b - GetOwnGoalCentre()).Length() > reference / 1.8f || IsPreparingRestart() ||
            (holder && holder == m_pGoalkeeper))
            m_bMarkingAlarm = false;
        if (!m_bMarkingAlarm)
        {
            for (int32_t i = 0; i < count; ++i)
                m_tPlayers.m_arrPlayers[i]->m_pSetPieceMarkTarget = nullptr;
            camp->m_pDesignatedPlayer = nullptr;
            camp->m_bSetPieceMode = false;
        }
    }

    // 7. The active tactic cards.
    UpdateCards(dt);

    // 8. The diagnostic report.
    if (camp && camp->m_bDiagnostic)
        BuildDiagnosticReport();

    // 9. The ball's trend along the pitch over its predicted flight.
    m_bBallTowardsRivalGoal = m_bBallTowardsOwnGoal = false;
    if (ball && ball->m_arrPath.count >= 20)
    {
        const uint32_t n = ball->m_arrPath.count;
        auto z = [&](uint32_t k) { return ball->m_arrPath[std::min(k, n - 1)].z; };
        const float d = z(20) - z(0);
        const float a =
            (std::fabs(z(5) - z(0)) + std::fabs(z(10) - z(5)) + std::fabs(z(15) - z(10)) + std::fabs(z(20) - z(15))) /
            5.0f;
        const int32_t side = GetDefendedSide();
        m_bBallTowardsRivalGoal = a > 0.2f && ((d > 0.0f && side == 1) || (d < 0.0f && side == 0));
        m_bBallTowardsOwnGoal = a > 0.2f && ((d < 0.0f && side == 1) || (d > 0.0f && side == 0));
    }

    // 10. Kick messages that can no longer be served.
    if (HasPendingKickMessage() && (m_bRehearsedPlayPending || !IsPlaying()))
        CancelAllQueuedMessages();
    m_bRehearsedPlayPending = false;

    // 11. The marking shapes.
    UpdateMarkingShapes();

    // 12. Recent times older than the window go; exactly the window's age stays.
    const float oldest = now - static_cast<float>(m_iRecentWindow);
    m_vecRecentTimes.erase(
        std::remove_if(m_vecRecentTimes.begin(), m_vecRecentTimes.end(), [oldest](float t) { return t < oldest; }),
        m_vecRecentTimes.end());

    // 13. The highlighted disc follows the player the rival keeper would press.
    if (camp && camp->m_iDiscOption == 1 && m_bDiscHighlight)
    {
        const CQvSoccerTeam* rival = GetRivalTeam();
        if (rival && rival->m_pGoalkeeper)
            m_pDiscHighlightPlayer = rival->m_pGoalkeeper->GetRivalToPress();
    }
}

void CQvSoccerTeam::SetPassTarget(CQvSoccerPlayer* receiver, const CQvEVector3& target, float t, int32_t kind)
{
    const float now = QvMatchTime();
    m_pPassReceiver = receiver;
    m_fPassArrivalTime = now + t;
    if (receiver)
    {
        receiver->m_fPassDueTime = m_fPassArrivalTime;
        const float speed = receiver->GetMaxSpeed();
        const float run = speed > 0.0f ? (target - receiver->GetPosition()).Length() / speed : FLT_MAX;
        if (run > t - 1.0f || !IsPlaying())
            receiver->m_fRushUntil = m_fPassArrivalTime;
    }
    m_iPassKind = kind;
    m_vPassTarget = target;
}

void CQvSoccerTeam::UpdateMarkingShapes()
{
    for (SMarkingGroup& group : m_vecMarkingGroups)
        group.UpdateShape();
}
