// The conditions as the match ships them until their leaves exist: the rules
// that the leaves' descriptions give outright, and none of the rest.
#include "match/QvTemporaryConditions.h"

#include "match/QvBall.h"
#include "match/QvCamp.h"
#include "match/QvMatchClock.h"
#include "match/QvSoccerPlayer.h"
#include "match/QvSoccerTeam.h"

namespace {

float Now() { return g_pMatchClock ? g_pMatchClock->GetTime() : 0.0f; }

bool IsOutfieldRival(const CQvSoccerPlayer& subject, const CQvSoccerPlayer* other)
{
    return other && other->m_pTeam != subject.m_pTeam && other->m_iDemarcacion != QVN_DEMARCACION_PORTERO;
}

bool DefaultHasBallMyTeam(const CQvSoccerPlayer& subject)
{
    // Pending: evaluates the "HasBallMyTeam" leaf once with the frame step, with the leaves on the ball; until
    // then its rule on the ball's owner.
    const CQvSoccerPlayer* owner = g_pBall ? g_pBall->GetOwner() : nullptr;
    return owner && owner != &subject && owner->m_pTeam == subject.m_pTeam;
}

bool DefaultBalonControladoRival(const CQvSoccerPlayer& subject)
{
    // Pending: evaluates the "BalonControladoRival" leaf once with the frame step, with the leaves on the ball;
    // until then its rule.
    const CQvBall* ball = g_pBall;
    if (!ball)
        return false;
    if (ball->GetOwner())
        return IsOutfieldRival(subject, ball->GetOwner());
    const CQvSoccerPlayer* toucher = g_pCamp ? g_pCamp->m_pLastToucher : nullptr;
    return IsOutfieldRival(subject, toucher) && Now() < ball->m_fLastKickTime + 1.5f &&
           ball->GetLastKick().m_vTarget != CQvEVector3(0.0f, 0.0f, 0.0f);
}

bool DefaultAmIPassTarget(const CQvSoccerPlayer& subject)
{
    // The pass-target leaf puts itself in this rule's place when the program starts; its rule without it.
    const CQvSoccerTeam* team = subject.m_pTeam;
    return team && team->m_pPassReceiver == &subject && Now() < team->m_fPassArrivalTime &&
           team->m_vPassTarget != CQvEVector3(0.0f, 0.0f, 0.0f);
}

bool DefaultIsInDanger(const CQvSoccerPlayer&)
{
    // The pressure leaf puts itself in this rule's place when the program starts; nobody is in danger without it.
    return false;
}

bool DefaultPuedoLlegarArea(const CQvSoccerPlayer&)
{
    // Pending: evaluates the "PuedoLlegarAreaSinSerEntrado" leaf once with the frame step, with the leaves on
    // advancing towards goal; false until then.
    return false;
}

bool DefaultIsBusy(const CQvSoccerPlayer& subject)
{
    // Pending: evaluates the busy condition leaf once with the frame step, with the leaves on fouls and
    // knock-downs; until then the "BUSY" event of his animation.
    return subject.IsAnimationBusy();
}

// A constant, so that the installed copy is set before any start-up code may replace entries.
constexpr SQvTemporaryConditions kDefaults = {DefaultHasBallMyTeam, DefaultBalonControladoRival, DefaultAmIPassTarget,
                                              DefaultIsInDanger,    DefaultPuedoLlegarArea,      DefaultIsBusy};

SQvTemporaryConditions g_tInstalled = kDefaults;

} // namespace

SQvTemporaryConditions& TemporaryConditions() { return g_tInstalled; }

const SQvTemporaryConditions& DefaultTemporaryConditions() { return kDefaults; }
