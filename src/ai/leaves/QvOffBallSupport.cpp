#include "ai/leaves/QvOffBallSupport.h"

#include <cfloat>
#include <cmath>
#include <vector>

#include "bt/LeafRegistry.h"
#include "match/ball/QvBall.h"
#include "match/pitch/QvCamp.h"
#include "match/pitch/QvCampSide.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/player/QvSoccerPlayerQueries.h"
#include "match/states/QvMatchClock.h"
#include "match/team/QvSoccerTeam.h"

namespace qvoffball {

namespace {
const CQvEVector3 kZero(0.0f, 0.0f, 0.0f);
constexpr float kPitchLength = 104.9f;
} // namespace

int32_t SideOf(const CQvSoccerPlayer* player)
{
    return player && player->m_pTeam ? player->m_pTeam->GetDefendedSide() : 0;
}

float TowardsOwnGoal(const CQvSoccerPlayer* player) { return SideOf(player) == 0 ? 1.0f : -1.0f; }

float OwnGoalZ(const CQvSoccerPlayer* player) { return qvplayer::OwnGoalCentre(player ? player->m_pTeam : nullptr).z; }

float RivalGoalZ(const CQvSoccerPlayer* player)
{
    return qvplayer::RivalGoalCentre(player ? player->m_pTeam : nullptr).z;
}

float GoalSpan(const CQvSoccerPlayer* player)
{
    const float span = std::fabs(OwnGoalZ(player) - RivalGoalZ(player));
    return span > 0.0f ? span : kPitchLength;
}

CQvEVector3 BallPoint() { return g_pBall ? g_pBall->GetPosition() : kZero; }

CQvSoccerPlayer* BallHolder() { return g_pBall ? g_pBall->GetOwner() : nullptr; }

float Now() { return g_pMatchClock ? g_pMatchClock->GetTime() : 0.0f; }

float DistSq(const CQvEVector3& a, const CQvEVector3& b) { return (a - b).LengthSq(); }

bool IsOneOf(int32_t demarcation, std::initializer_list<int32_t> list)
{
    for (int32_t d : list)
        if (d == demarcation)
            return true;
    return false;
}

CQvEVector3 ExpectedBallPoint()
{
    const CQvBall* ball = g_pBall;
    if (!ball)
        return kZero;
    if (const CQvSoccerPlayer* holder = ball->GetOwner())
        return holder->GetPosition();
    const CQvEVector3 position = ball->GetPosition();
    if (!ball->GetLastKicker())
        return position;
    if (position.y > 2.0f)
    {
        CQvEVector3 landing;
        return ball->GetFirstPathPointBelow(0.3f, landing) ? ClampToPitch(landing, 0.5f) : position;
    }
    if (Now() < ball->GetLastKick().m_fArrivalTime)
        return ball->GetLastKick().m_vTarget;
    return position;
}

void ClampToZone(CQvSoccerPlayer* player, CQvEVector3& target)
{
    if (player)
        player->ClampTargetToZone(target);
}

bool AvoidOffside(CQvSoccerPlayer* player, CQvEVector3& target)
{
    if (!player)
        return false;
    CQvEVector3 probe = target;
    if (!player->LimitAdvanceTarget(probe))
        return false;
    // Within the check's quarter of a second the kept point answers at once.
    if (player->m_tAdvanceTarget == target)
        return false;
    target = player->m_tAdvanceTarget;
    return true;
}

CQvEVector3 ClampToPitch(const CQvEVector3& point, float margin)
{
    return g_pCamp ? g_pCamp->ClampToPitch(point, margin) : qvplayer::ClampToPitch(point, margin);
}

void OneOffExit(CQvSoccerPlayer* player)
{
    if (player)
        player->m_bHarnessRequest = false;
}

namespace {

const SPlayerList* RivalsOf(const CQvSoccerPlayer* player)
{
    const CQvSoccerTeam* rival = player ? player->GetRivalTeam() : nullptr;
    return rival ? &rival->m_tPlayers : nullptr;
}

CQvSoccerPlayer* NearestOf(const SPlayerList* list, const CQvEVector3& point, const CQvSoccerPlayer* except)
{
    if (!list)
        return nullptr;
    CQvSoccerPlayer* best = nullptr;
    float bestSq = FLT_MAX;
    for (int32_t i = 0; i < list->Size(); ++i)
    {
        CQvSoccerPlayer* p = list->m_arrPlayers[i];
        if (!p || p == except)
            continue;
        const float d = DistSq(p->GetPosition(), point);
        if (d < bestSq)
        {
            bestSq = d;
            best = p;
        }
    }
    return best;
}

} // namespace

CQvSoccerPlayer* GetRivalToWatch(const CQvSoccerPlayer* player)
{
    if (!player)
        return nullptr;
    const CQvSoccerTeam* rivalTeam = player->GetRivalTeam();
    CQvSoccerPlayer* holder = BallHolder();
    if (holder && holder->m_pTeam == rivalTeam && rivalTeam)
        return holder;
    if (!holder && g_pBall)
    {
        const CQvKickDesc& kick = g_pBall->GetLastKick();
        CQvSoccerPlayer* receiver = kick.m_pReceiver;
        if (receiver && rivalTeam && receiver->m_pTeam == rivalTeam && Now() - kick.m_fArrivalTime < 1.0f)
            return receiver;
    }
    return NearestOf(RivalsOf(player), BallPoint(), nullptr);
}

CQvSoccerPlayer* GetMostAdvancedRival(const CQvSoccerPlayer* player)
{
    const SPlayerList* rivals = RivalsOf(player);
    if (!rivals)
        return nullptr;
    const float toOwn = TowardsOwnGoal(player);
    CQvSoccerPlayer* best = nullptr;
    for (int32_t i = 0; i < rivals->Size(); ++i)
    {
        CQvSoccerPlayer* p = rivals->m_arrPlayers[i];
        if (p && (!best || p->GetPosition().z * toOwn > best->GetPosition().z * toOwn))
            best = p;
    }
    return best;
}

CQvSoccerPlayer* GetNearestRivalExceptHolder(const CQvSoccerPlayer* player)
{
    return player ? NearestOf(RivalsOf(player), player->GetPosition(), BallHolder()) : nullptr;
}

CQvSoccerPlayer* GetCoveredTeammate(const CQvSoccerPlayer* player)
{
    if (!player || !player->m_pTeam || !g_pBall)
        return nullptr;
    CQvSoccerPlayer* holder = g_pBall->GetOwner();
    if (holder)
        return holder->m_pTeam == player->m_pTeam ? holder : nullptr;
    CQvSoccerPlayer* kicker = g_pBall->GetLastKicker();
    return kicker && kicker->m_pTeam == player->m_pTeam ? kicker : nullptr;
}

CQvSoccerPlayer* GetTeammateOfDemarcation(const CQvSoccerPlayer* player, int32_t demarcation)
{
    if (!player || !player->m_pTeam)
        return nullptr;
    CQvSoccerPlayer* best = nullptr;
    float bestDepth = -FLT_MAX;
    const SPlayerList& mates = player->m_pTeam->m_tPlayers;
    for (int32_t i = 0; i < mates.Size(); ++i)
    {
        CQvSoccerPlayer* p = mates.m_arrPlayers[i];
        if (!p || p == player || p->m_iDemarcacion != demarcation)
            continue;
        const float depth = player->GetDistanceToOwnGoalLine(p->GetPosition());
        if (depth > bestDepth)
        {
            bestDepth = depth;
            best = p;
        }
    }
    return best;
}

bool GetMarkingPoint(const CQvSoccerPlayer* player, CQvEVector3& out)
{
    const CQvSoccerPlayer* rival = player ? player->m_pMarkedRival : nullptr;
    if (!rival || !player->m_pTeam)
        return false;
    const CQvEVector3 r = rival->GetPosition();
    const CQvCampSide* side = player->m_pTeam->m_pCampSide;
    CQvEVector3 towards;
    if (side && side->IsInAreaBig(r))
        towards = CQvEVector3(0.0f, 0.0f, TowardsOwnGoal(player));
    else
    {
        CQvEVector3 goalPoint;
        player->m_pTeam->GetNearestOwnGoalPoint(goalPoint, r);
        towards = qvplayer::Normalised(goalPoint - r);
    }
    out = r + towards * 1.25f;
    return true;
}

bool IsPointPassable(const CQvSoccerPlayer* player, const CQvEVector3& point, const CQvEVector3& origin)
{
    const SPlayerList* rivals = RivalsOf(player);
    if (!player || !rivals)
        return true;
    TQvEDArray<CQvEVector3> one;
    one.Append(point);
    return player->FilterReachableTargets(one, *rivals, origin, false).count == 1;
}

bool EvaluateCondition(CQvSoccerPlayer* player, const char* className, const char* nodeName, float dt)
{
    if (!player)
        return false;
    myBT::TreeNodeLeaf<CQvSoccerPlayer>* leaf = myBT::LeafRegistry<CQvSoccerPlayer>::Instance().Create(
        className, player, nodeName, std::vector<myBT::SLeafParam>{});
    auto* condition = dynamic_cast<myBT::Condition<CQvSoccerPlayer>*>(leaf);
    const bool value = condition && condition->Evaluate(dt);
    delete leaf;
    return value;
}

void PostToMainThread(std::function<void()> job)
{
    if (g_pCamp)
        g_pCamp->PostMainThreadJob(std::move(job));
}

} // namespace qvoffball
