#include "ai/conditions/QvPassingOptionConditions.h"

#include <algorithm>
#include <memory>

#include "ai/conditions/QvConditionSupport.h"
#include "ai/conditions/QvIsRandomTimeCondition.h"
#include "ai/leaves/QvComboLeaves.h"
#include "ai/leaves/QvLeafByName.h"
#include "bt/LeafRegistry.h"
#include "match/QvTemporaryConditions.h"
#include "match/ball/QvBall.h"
#include "match/ball/QvKickDesc.h"
#include "match/pitch/QvCamp.h"
#include "match/pitch/QvCampSide.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/player/QvSoccerPlayerInteract.h"
#include "match/states/QvMatchClock.h"
#include "match/team/QvSoccerTeam.h"

namespace {
template <class Leaf> using Registered = myBT::LeafClass<CQvSoccerPlayer, Leaf>;
const Registered<CQvAlgunCompaneroCercanoPasableCondition> s_t1("CQvAlgunCompaneroCercanoPasableCondition");
const Registered<CQvHayAlgunCompMasAdelantadoCondition> s_t2("CQvHayAlgunCompMasAdelantadoCondition");
const Registered<CQvPuedoPasarToqueCondition> s_t3("CQvPuedoPasarToqueCondition");
const Registered<CQvAmIPassTargetCondition> s_t4("CQvAmIPassTargetCondition");
const Registered<CQvSoyCompaneroMasProximoAPoseedorBalonCondition>
    s_t5("CQvSoyCompaneroMasProximoAPoseedorBalonCondition");
const Registered<CQvSoyCentralMasCercanoBalonCondition> s_t6("CQvSoyCentralMasCercanoBalonCondition");
const Registered<CQvDeboIrBalonDeEntreLosQuePodemosCondition> s_t7("CQvDeboIrBalonDeEntreLosQuePodemosCondition");
const Registered<CQvPermanenciaMarcajeCondition> s_t8("CQvPermanenciaMarcajeCondition");
const Registered<CQvIrPorBalonPendienteCondition> s_t9("CQvIrPorBalonPendienteCondition");

constexpr float kFrame = 1.0f / 60.0f;
constexpr int32_t kTriangulationCard = 9;
constexpr int32_t kBallPursuitOrder = 5;

// The player's update asks whether he is the pass target outside any tree.
bool AmIPassTargetRule(const CQvSoccerPlayer& player) { return IsPassTarget(&player); }
[[maybe_unused]] const bool s_bRuleInstalled = (TemporaryConditions().AmIPassTarget = &AmIPassTargetRule, true);

float Now() { return g_pMatchClock ? g_pMatchClock->GetTime() : 0.0f; }

// Where the ball will be played.
CQvEVector3 BallPoint() { return g_pBall ? g_pBall->GetTargetPosition() : CQvEVector3(0.0f, 0.0f, 0.0f); }

float DistSq(const CQvEVector3& a, const CQvEVector3& b) { return (a - b).LengthSq(); }

int32_t SideIndex(const CQvSoccerPlayer* p)
{
    return p && p->m_pTeam && p->m_pTeam->m_pCampSide ? p->m_pTeam->m_pCampSide->GetSide() : -1;
}

bool CanPassFirstTime(CQvSoccerPlayer* p, float dt)
{
    static const qvleaves::CQvNamedCondition s_tCanPass("CQvCanPassCondition", "",
                                                        {{false, "1"}, {false, "15"}, {false, "1"}});
    return s_tCanPass.Evaluate(p, dt);
}

} // namespace

bool IsTriangulationGateOpen(CQvSoccerPlayer* subject)
{
    return subject && CQvIsRandomTimeCondition::IsNow(0.0f, 1.0f, 2.0f, 1.0f) &&
           qvballplay::IsCardActive(subject->m_pTeam, kTriangulationCard);
}

bool CQvAlgunCompaneroCercanoPasableCondition::Evaluate(float)
{
    CQvSoccerPlayer* p = GetOwner();
    if (!p || !p->m_pTeam || IsTriangulationGateOpen(p))
        return false;
    CQvKickDesc kick;
    const SPlayerList& mates = p->m_pTeam->m_tPlayers;
    for (int32_t i = 0; i < mates.Size(); ++i)
    {
        CQvSoccerPlayer* mate = mates.m_arrPlayers[i];
        if (!mate || mate == p)
            continue;
        const float d = DistSq(mate->GetPosition(), p->GetPosition());
        if (!(d < 100.0f))
            continue;
        kick.m_pReceiver = mate;
        if (!qvballplay::IsPassable(p, kick))
            continue;
        if (d > 16.0f)
            return true;
    }
    return false;
}

bool CQvHayAlgunCompMasAdelantadoCondition::Evaluate(float)
{
    CQvSoccerPlayer* p = GetOwner();
    if (!p || !p->m_pTeam || IsTriangulationGateOpen(p))
        return false;
    SPlayerList ahead;
    p->GetTeammatesAhead(ahead);
    const float mine = p->GetDistanceToRivalGoalLine(p->GetPosition());
    for (int32_t i = 0; i < ahead.Size(); ++i)
        if (ahead.m_arrPlayers[i] && p->GetDistanceToRivalGoalLine(ahead.m_arrPlayers[i]->GetPosition()) < mine)
            return true;
    return false;
}

bool CQvPuedoPasarToqueCondition::Evaluate(float dt)
{
    CQvSoccerPlayer* p = GetOwner();
    const CQvSoccerPlayer* last = g_pCamp ? g_pCamp->m_pLastToucher : nullptr;
    if (!p || !p->m_pTeam || !last || last->m_pTeam != p->m_pTeam)
        return false;
    if (IsComboStepFor(p))
        return CanPassFirstTime(p, dt);
    const float now = Now();
    if (!(now > p->m_fTouchPassTime))
        return p->m_uFirstTouchFlag ? CanPassFirstTime(p, dt) : false;
    p->m_fTouchPassTime = now + 1.0f;
    if (p->m_pTeam->CountRecentEvents() >= 2)
    {
        p->m_uFirstTouchFlag = 0;
        return false;
    }
    float f = p->m_fPase;
    const float e = p->GetCurrentFactor() * f;
    float q = 1.0f;
    if (e >= 0.75f)
        q = std::min(f + 0.15f, 1.0f);
    else if (e < 0.65f)
        f = f * f;
    p->m_uFirstTouchFlag = CQvIsRandomTimeCondition::IsNow(0.0f, f, q, 1.0f) ? 1 : 0;
    return p->m_uFirstTouchFlag ? CanPassFirstTime(p, dt) : false;
}

bool CQvAmIPassTargetCondition::Evaluate(float) { return IsPassTarget(GetOwner()); }

bool IsPassTarget(const CQvSoccerPlayer* p)
{
    const CQvSoccerTeam* team = p ? p->m_pTeam : nullptr;
    if (!team)
        return false;
    CQvSoccerTeam::Lock lock(*team);
    const CQvEVector3& t = team->m_vPassTarget;
    // A NaN component counts as set.
    const bool set = !(t.x == 0.0f && t.y == 0.0f && t.z == 0.0f);
    return team->m_pPassReceiver == p && Now() < team->m_fPassArrivalTime && set;
}

bool CQvSoyCompaneroMasProximoAPoseedorBalonCondition::Evaluate(float)
{
    const CQvSoccerPlayer* p = GetOwner();
    const CQvSoccerPlayer* holder = g_pBall ? g_pBall->GetOwner() : nullptr;
    if (!p || !p->m_pTeam || !holder || holder == p || SideIndex(holder) != SideIndex(p))
        return false;
    const CQvEVector3 ball = BallPoint();
    const float mine = DistSq(ball, p->GetPosition());
    const SPlayerList& mates = p->m_pTeam->m_tPlayers;
    for (int32_t i = 0; i < mates.Size(); ++i)
    {
        const CQvSoccerPlayer* mate = mates.m_arrPlayers[i];
        if (!mate || mate == p || mate == holder || mate == p->m_pTeam->m_pGoalkeeper)
            continue;
        if (DistSq(ball, mate->GetPosition()) < mine)
            return false;
    }
    return true;
}

bool CQvSoyCentralMasCercanoBalonCondition::Evaluate(float)
{
    const CQvSoccerPlayer* p = GetOwner();
    if (!p || !p->m_pTeam || (p->m_iDemarcacion != 32 && p->m_iDemarcacion != 16))
        return false;
    SPlayerList backs, more;
    p->GetTeammatesOfDemarcacion(backs, 32);
    p->GetTeammatesOfDemarcacion(more, 16);
    for (int32_t i = 0; i < more.Size(); ++i)
        backs.Add(more.m_arrPlayers[i]);
    if (backs.Size() == 0)
        return true;
    CQvEVector3 reference = BallPoint();
    reference.y = 0.0f;
    if (p->m_pTeam->GetAreaOfPoint(reference) == 1)
    {
        const CQvEVector3 ball = reference;
        p->m_pTeam->GetNearestOwnGoalPoint(reference, ball);
    }
    const float mine = DistSq(reference, p->GetPosition());
    for (int32_t i = 0; i < backs.Size(); ++i)
        if (backs.m_arrPlayers[i] && DistSq(reference, backs.m_arrPlayers[i]->GetPosition()) < mine)
            return false;
    return true;
}

bool CQvDeboIrBalonDeEntreLosQuePodemosCondition::Evaluate(float dt)
{
    CQvSoccerPlayer* p = GetOwner();
    if (!p)
        return false;
    const float now = Now();
    if (!(now > p->m_fNextGoForBallTime))
        return p->m_bGoForBall;
    p->m_fNextGoForBallTime = now + 0.01f;
    p->m_bGoForBall = false;
    static const qvleaves::CQvNamedCondition s_tBeforeAskers("CQvLlegoAntesTodosSePreguntanCortarOppCondition",
                                                             "LlegoAntesTodosSePreguntanCortarOpp",
                                                             {{false, "1.0"}, {false, "0.0"}});
    static const qvleaves::CQvNamedCondition s_tMateGoing("CQvAlgunCompaneroYendoPorBalonCondition",
                                                          "AlgunCompaneroYendoPorBalon", {{false, "1.0"}});
    static const qvleaves::CQvNamedCondition s_tBeforePursuers(
        "CQvLlegoAntesQueBallPursuersCondition", "LlegoAntesQueBallPursuers", {{false, "1.0"}, {false, "0.0"}});
    if (!s_tBeforeAskers.Evaluate(p, dt))
        return false;
    const bool mateGoing = s_tMateGoing.Evaluate(p, dt);
    const bool first = s_tBeforePursuers.Evaluate(p, dt);
    if (mateGoing && !first)
        return false;
    p->m_fNextGoForBallTime = now + 0.75f;
    p->m_bGoForBall = true;
    return true;
}

bool CQvPermanenciaMarcajeCondition::Evaluate(float dt)
{
    CQvSoccerPlayer* p = GetOwner();
    if (!p || !g_pBall)
        return false;
    const CQvSoccerPlayer* kicker = g_pBall->GetLastKicker();
    static const qvleaves::CQvNamedCondition s_tBallFree("CQvIsBallFreeCondition", "IsBallFree");
    static const qvleaves::CQvNamedCondition s_tRivalControls("CQvBalonControladoPorRivalCondition",
                                                              "BalonControladoPorRival");
    static const qvleaves::CQvNamedCondition s_tOtherCuts("CQvAlgunOtroCortarOponenteConBalonCondition",
                                                          "AlgunOtroCortarOponenteConBalon");
    if (s_tBallFree.Evaluate(p, dt) && kicker && kicker->m_pTeam != p->m_pTeam)
        return true;
    return s_tRivalControls.Evaluate(p, dt) && s_tOtherCuts.Evaluate(p, dt);
}

bool CQvIrPorBalonPendienteCondition::Evaluate(float)
{
    CQvSoccerPlayer* p = GetOwner();
    if (!p || !p->m_pTeam)
        return false;
    CQvSoccerTeam::Lock lock(*p->m_pTeam);
    const SQueuedMessage* order = qvcond::FirstActiveOrderHeld(p->m_lstQueuedMessages);
    return order && order->m_iStep == kBallPursuitOrder && qvcond::IsActiveOrderHeld(order, p->m_lstQueuedMessages);
}
