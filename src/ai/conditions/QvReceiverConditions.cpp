#include "ai/conditions/QvReceiverConditions.h"

#include "bt/LeafRegistry.h"
#include "match/ball/QvBall.h"
#include "match/pitch/QvCamp.h"
#include "match/player/QvSoccerPlayerQueries.h"
#include "match/team/QvPassPlans.h"
#include "match/team/QvSoccerTeam.h"

namespace {
const myBT::LeafClass<CQvSoccerPlayer, CQvCanPassCondition, float, float, bool> s_tCanPass("CQvCanPassCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvPaseInterceptableCondition>
    s_tPaseInterceptable("CQvPaseInterceptableCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvFilterPassableMatesCondition>
    s_tFilterPassableMates("CQvFilterPassableMatesCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvLowPassCondition> s_tLowPass("CQvLowPassCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvBallThroughPointsCondition>
    s_tBallThroughPoints("CQvBallThroughPointsCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvPrueba1Condition> s_tPrueba1("CQvPrueba1Condition");
const myBT::LeafClass<CQvSoccerPlayer, CQvPruebaPasesRasosCondition>
    s_tPruebaPasesRasos("CQvPruebaPasesRasosCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvPruebaTiroAPuertaCondition>
    s_tPruebaTiroAPuerta("CQvPruebaTiroAPuertaCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvPruebaCorreccionPaseHuecoCondition>
    s_tPruebaCorreccionPaseHueco("CQvPruebaCorreccionPaseHuecoCondition");

// The team-mates (not he) whose predicted positions lie beyond him towards the goal he attacks.
void TeammatesAhead(const CQvSoccerPlayer& player, SPlayerList& out)
{
    out.Clear();
    if (!player.m_pTeam)
        return;
    player.GetPlayersAheadPredicted(out, player.m_pTeam->m_tPlayers, player.GetPosition(), false);
    out.Remove(&player, true);
}

// A pass of the description's defaults to the team-mate's feet.
CQvKickDesc PassTo(CQvSoccerPlayer* mate, int32_t trajectoryMode)
{
    CQvKickDesc kick;
    kick.m_vTarget = mate->GetPosition();
    kick.m_pReceiver = mate;
    kick.m_sAnimation = "PASS";
    kick.m_iTrajectoryMode = trajectoryMode;
    return kick;
}
} // namespace

bool CQvCanPassCondition::Evaluate(float)
{
    CQvSoccerPlayer* player = GetOwner();
    return player && player->FindPassReceiver(player->m_tKick.m_pReceiver, player->m_tKick, m_fMinDistance,
                                              m_fMaxDistance, m_bRestrict);
}

bool CQvPaseInterceptableCondition::Evaluate(float)
{
    CQvSoccerPlayer* player = GetOwner();
    if (CQvSoccerPlayer* mate = player ? player->GetNearestTeammate(0.0f) : nullptr)
    {
        CQvKickDesc kick = PassTo(mate, CQvKickDesc::kLob);
        kick.m_bClearanceComment = true;
        player->RequestKick(kick);
    }
    return true;
}

bool CQvFilterPassableMatesCondition::Evaluate(float)
{
    CQvSoccerPlayer* player = GetOwner();
    if (!player || !player->m_pTeam)
        return true;
    SPlayerList mates = player->m_pTeam->m_tPlayers;
    mates.Remove(player, true);
    SPlayerList rivals, passable;
    player->GetPlayersInRadius(rivals, 5.0f);
    // The blocking measures stay in the call.
    float measures[SPlayerList::kCapacity] = {};
    qvplans::FilterUnblockedReceivers(player, passable, rivals, mates, player->GetPosition(), false, measures);
    return true;
}

bool CQvLowPassCondition::Evaluate(float)
{
    CQvSoccerPlayer* player = GetOwner();
    if (!player || !player->m_pTeam)
        return true;
    SPlayerList ahead, open, risky;
    TeammatesAhead(*player, ahead);
    player->m_pTeam->SplitReceiversByLane(player->GetPosition(), ahead, open, risky, false);
    return true;
}

bool CQvBallThroughPointsCondition::Evaluate(float)
{
    CQvSoccerPlayer* player = GetOwner();
    if (!player)
        return true;
    SPlayerList ahead;
    TeammatesAhead(*player, ahead);
    for (int32_t i = 0; i < ahead.Size(); ++i)
        qvplayer::ClampToPitch(qvplans::EstimatePassTarget(player, ahead.m_arrPlayers[i], true), 4.0f);
    return true;
}

bool CQvPrueba1Condition::Evaluate(float)
{
    const CQvSoccerPlayer* player = GetOwner();
    const CQvSoccerTeam* rivals = player ? player->GetRivalTeam() : nullptr;
    SPlayerList ahead;
    if (rivals)
        player->GetPlayersAhead(ahead, rivals->m_tPlayers, player->GetPosition(), true, false);
    return true;
}

bool CQvPruebaPasesRasosCondition::Evaluate(float)
{
    CQvSoccerPlayer* player = GetOwner();
    if (!player || !player->m_pTeam || !g_pBall)
        return true;
    SPlayerList byBall = player->m_pTeam->m_tPlayers;
    SortPlayersByDistance(byBall, g_pBall->GetGroundPosition(), false);
    byBall.Remove(player, true);
    // A side of one has nobody to pass to.
    if (byBall.Size() > 0)
        player->RequestKick(PassTo(byBall.m_arrPlayers[0], CQvKickDesc::kPass));
    return true;
}

bool CQvPruebaTiroAPuertaCondition::Evaluate(float)
{
    CQvSoccerPlayer* player = GetOwner();
    if (CQvCamp* camp = qvplayer::Camp(); camp && player)
        camp->IsShotGoal(player, false, false);
    return true;
}

bool CQvPruebaCorreccionPaseHuecoCondition::Evaluate(float)
{
    CQvSoccerPlayer* player = GetOwner();
    if (!player || !player->m_pTeam)
        return true;
    bool found = false;
    CQvKickDesc kick;
    player->m_pTeam->PlanThroughBall(kick, player, found, true);
    if (found)
        player->RequestKick(kick);
    return true;
}
