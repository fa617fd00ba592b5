// Where a footballer aims a penalty, where he stands to receive a short
// restart, and how he takes up and finishes the steps of set pieces and
// rehearsed plays that his team queues for him.
#include <cmath>

#include "bt/TreeNodeLeaf.h"
#include "core/QvECrc32.h"
#include "core/math/QvEGeometry.h"
#include "match/QvnSimMain.h"
#include "match/ball/QvBall.h"
#include "match/pitch/QvCamp.h"
#include "match/pitch/QvGoal.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/team/QvSoccerTeam.h"

namespace {

CQvCamp* CampSoccerPlayerTargets()
{
    return g_pQvnSimMain && g_pQvnSimMain->m_pCamp ? g_pQvnSimMain->m_pCamp : g_pCamp;
}

// Whether the generator's next state is odd.
bool NextIsOdd() { return (RandomNext() & 1u) != 0; }

} // namespace

CQvEVector3& CQvSoccerPlayer::GetPenaltyKickTarget(CQvEVector3& out)
{
    const CQvGoal* goal = m_pTeam ? m_pTeam->m_pRivalGoal : nullptr;
    CQvCamp* camp = CampSoccerPlayerTargets();
    if (!goal || !goal->m_pLeftPost || !goal->m_pRightPost || !goal->m_pCrossbar)
    {
        out = goal ? CQvEVector3(goal->GetPosition().x, 1.0f, goal->GetPosition().z) : GetPosition();
        m_tShotTarget = out;
        return out;
    }
    const CQvEVector3 a = goal->m_pLeftPost->m_tSegment.a;
    const CQvEVector3 b = goal->m_pRightPost->m_tSegment.a;
    const CQvEVector3 barA = goal->m_pCrossbar->m_tSegment.a;
    const CQvEVector3 barB = goal->m_pCrossbar->m_tSegment.b;
    const float h = barA.y;
    auto onBar = [&](float f) { return barA + (barB - barA) * f; };

    const float u0 = RandomUnit();
    const int32_t kind = camp ? camp->GetPenaltyKind(this) : 4;
    CQvEVector3 p;
    float height = 0.0f;
    switch (kind)
    {
    case 1:
        p = NextIsOdd() ? a : b;
        p.x *= 1.02f;
        height = RandomRange(0.5f, h - 0.3f);
        break;
    case 2:
        p = onBar(RandomRange(0.05f, 0.95f));
        height = p.y * 1.05f;
        break;
    case 3:
        if (u0 < 0.2f)
        {
            p = a + (b - a) * RandomRange(-2.0f, 3.0f);
            height = h + RandomRange(2.0f, 5.0f);
        }
        else if (u0 < 0.6f)
        {
            p = NextIsOdd() ? a : b;
            p.x *= RandomRange(1.1f, 1.2f);
            height = RandomRange(0.5f, h - 0.3f);
        }
        else
        {
            p = onBar(RandomRange(0.05f, 0.95f));
            height = p.y * RandomRange(1.2f, 1.6f);
        }
        break;
    default:
        p = a + (b - a) * (0.2f + 0.6f * RandomUnit());
        height = RandomRange(0.5f, h - 0.3f);
        break;
    }
    out = CQvEVector3(p.x, height, p.z);
    m_tShotTarget = out;
    return out;
}

CQvEVector3& CQvSoccerPlayer::GetRestartReceiverPoint(CQvEVector3& out, float x, float y, float z, int32_t& result,
                                                      int32_t kind)
{
    result = 0;
    const float s = x > 0.0f ? 1.0f : (x < 0.0f ? -1.0f : 0.0f);
    const bool side1 = m_pTeam && m_pTeam->GetDefendedSide() == 1;
    // Along z: towards the rival goal for side 1 with a plus sign.
    auto along = [&](float v) { return side1 ? z + v : z - v; };
    const uint32_t j = RandomNext() % 10u;
    if (kind == 1)
    {
        const CQvEVector3 first(x - s * (5.0f + 4.0f * RandomUnit()), y, along(RandomRange(0.5f, 2.0f)));
        const CQvEVector3 second(x - s * (5.0f + 3.0f * RandomUnit()), y, along(RandomRange(6.0f, 9.0f)));
        out = j > 6 ? second : first;
    }
    else if (kind == 2)
    {
        const CQvEVector3 ca(x - s * RandomRange(5.0f, 8.0f), y, along(RandomRange(-2.0f, 2.0f)));
        const CQvEVector3 cb(x - s * RandomRange(6.0f, 9.0f), y, along(RandomRange(5.0f, 10.0f)));
        const CQvEVector3 cc(x - s * RandomRange(6.0f, 9.0f), y, along(-RandomRange(4.0f, 7.0f)));
        out = j <= 4 ? cb : (j <= 7 ? ca : cc);
    }
    else
    {
        const CQvEVector3 cc(x - s * RandomRange(7.0f, 9.0f), y, along(-RandomRange(0.5f, 2.0f)));
        const CQvEVector3 cb(x - s * RandomRange(6.0f, 9.0f), y, along(RandomRange(5.0f, 10.0f)));
        out = j <= 6 ? cc : cb;
    }
    return out;
}

void CQvSoccerPlayer::ChooseThrowInTarget(SThrowInTarget& out, const CQvEVector3& spot, int32_t third)
{
    // The thrower picks a point near the line for the team's receiver to run to.
    int32_t result = 0;
    out.m_pPlayer = nullptr;
    GetRestartReceiverPoint(out.m_vPoint, spot.x, 0.0f, spot.z, result, third);
}

void CQvSoccerPlayer::SetOneOffAction(myBT::TreeNodeLeaf<CQvSoccerPlayer>* action)
{
    if (!action)
        return;
    if (m_pOneOffAction)
    {
        m_pOneOffAction->OnExit(false);
        m_pOneOffAction->PropagateHook();
        delete m_pOneOffAction;
    }
    m_pOneOffAction = action;
    action->OnEnter();
}

SQueuedMessage* CQvSoccerPlayer::GetSetPieceAction(int32_t& kind, bool& shot) const
{
    kind = m_pSetPieceAction ? m_pSetPieceAction->m_iKind : 0;
    shot = m_pSetPieceAction && m_bShotPending;
    return m_pSetPieceAction;
}

void CQvSoccerPlayer::StartSetPieceStep(SQueuedMessage* message, bool interrupt, bool start, bool force)
{
    if (!message)
        return;
    if (interrupt || start)
    {
        FinishSetPieceStep(m_pSetPieceAction);
        if (start)
            message->m_iKind = 5;
        m_pSetPieceAction = message;
    }
    else if (force)
    {
        message->m_iKind = 5;
        m_pSetPieceAction = message;
    }

    m_tKick.Reset();
    m_tKick.m_pOrder = message;
    if (message->m_pTarget)
    {
        m_tKick.m_pReceiver = message->m_pTarget;
        m_tKick.m_vTarget = message->m_pTarget->GetPosition();
    }
    else if (message->m_tPoint != CQvEVector3(0.0f, 0.0f, 0.0f))
    {
        CQvCamp* camp = CampSoccerPlayerTargets();
        m_tKick.m_vTarget = camp ? camp->ClampToPitch(message->m_tPoint, 1.0f) : message->m_tPoint;
    }
}

void CQvSoccerPlayer::FinishSetPieceStep(SQueuedMessage* message)
{
    if (!message)
        return;
    if (m_pTeam)
    {
        CQvSoccerTeam::Lock lock(*m_pTeam);
        if (!m_pTeam->m_bMessagesCancelled)
        {
            for (SQueuedMessage* next : message->m_lstFollowUps)
                if (next && next->m_iKind != 3)
                    next->m_iKind = 2;
            for (SQueuedMessage* cancelled : message->m_lstPrerequisites)
                if (cancelled)
                    cancelled->m_iKind = 3;
            for (SQueuedMessage* ref : message->m_lstDependents)
                if (ref)
                    m_pTeam->m_lstKickMessageRefs.push_back(ref);
        }
    }
    message->m_iKind = 3;
}

// ---------------------------------------------------------------------------
// His queued messages

SQueuedMessage* CQvSoccerPlayer::FindQueuedMessage(int32_t type, bool match)
{
    if (!m_pTeam)
        return nullptr;
    CQvSoccerTeam::Lock lock(*m_pTeam);
    for (SQueuedMessage& message : m_lstQueuedMessages)
        if (message.m_iKind == 2 && (!match || message.m_iStep == type))
            return &message;
    return nullptr;
}

SQueuedMessage* CQvSoccerPlayer::FindKickMessage() { return FindQueuedMessage(9, false); }

bool CQvSoccerPlayer::IsActiveQueuedMessage(const SQueuedMessage* message)
{
    return m_pTeam && m_pTeam->IsActiveQueuedMessage(message, m_lstQueuedMessages);
}

SQueuedMessage* CQvSoccerPlayer::GetCurrentSetPieceMessage()
{
    SQueuedMessage* current = m_pTeam ? m_pTeam->GetActiveTeamMessage() : nullptr;
    if (!current || m_pTeam->HasSetPieceAction(current))
        return FindKickMessage();
    return current;
}

SQueuedMessage* CQvSoccerPlayer::QueueNodeMessage(const SQueuedMessage& node)
{
    if (!m_pTeam)
        return nullptr;
    CQvSoccerTeam::Lock lock(*m_pTeam);
    m_lstQueuedMessages.push_back(node);
    m_lstQueuedMessages.back().m_pOwner = this;
    return &m_lstQueuedMessages.back();
}
