#include "ai/leaves/QvOrderLeaves.h"

#include <algorithm>
#include <cfloat>

#include "ai/leaves/QvOffBallSupport.h"
#include "bt/LeafRegistry.h"
#include "match/ball/QvBall.h"
#include "match/pitch/QvCamp.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/player/QvSoccerPlayerQueries.h"
#include "match/states/QvMatchClock.h"
#include "match/team/QvSoccerTeam.h"
#include "match/view/QvFieldEffect.h"
#include "match/view/QvPlayerCrownEffect.h"
#include "match/view/QvnMatchEventPlate.h"

namespace {
const myBT::LeafClass<CQvSoccerPlayer, CQvMarcajePrototipoAction> s_tMarcaje("CQvMarcajePrototipoAction");
const myBT::LeafClass<CQvSoccerPlayer, CQvPerseguirBalonPrototipoAction, float>
    s_tPerseguir("CQvPerseguirBalonPrototipoAction");
const myBT::LeafClass<CQvSoccerPlayer, CQvGoToPassTargetAction> s_tGoToPassTarget("CQvGoToPassTargetAction");

constexpr float kMarkingSeconds = 6.5f;
constexpr int32_t kMarkingOrder = 2;
constexpr int32_t kPursuitOrder = 5;
constexpr int32_t kHasteGreat = 4;
constexpr int32_t kHasteBlazing = 5;

float Now() { return g_pMatchClock ? g_pMatchClock->GetTime() : 0.0f; }

CQvCamp* Camp() { return g_pCamp; }

bool IsGoalkeeper(const CQvSoccerPlayer* p) { return p && p->m_iDemarcacion == QVN_DEMARCACION_PORTERO; }

bool HasOrIsReceivingBall(const CQvSoccerPlayer* p)
{
    if (!g_pBall)
        return false;
    const CQvSoccerPlayer* owner = g_pBall->GetOwner();
    return owner == p || (!owner && g_pBall->GetLastKick().m_pReceiver == p);
}

// His current order, taken under the team's lock so that the order handling
// cannot finish it half-way.
void FinishCurrentOrder(CQvSoccerPlayer* p)
{
    if (!p->m_pTeam)
        return;
    CQvSoccerTeam::Lock lock(*p->m_pTeam);
    if (SQueuedMessage* order = p->GetSetPieceAction())
        p->FinishSetPieceStep(order);
}

bool HasMarkingPoint(CQvSoccerPlayer* p, CQvEVector3& out)
{
    if (!p->m_pTeam || !p->m_pMarkedRival)
        return false;
    p->m_pTeam->GetMarkingPosition(out, p);
    return out.x != 0.0f || out.y != 0.0f || out.z != 0.0f;
}
// The possession card shows the pass he runs onto, ball to him, for this frame, and crowns him until
// the ball arrives. Drawing and the pitch's effect list belong to the main thread.
void ShowPossessionPass(CQvSoccerPlayer* p, const CQvBall& ball)
{
    const CQvEVector3 from(ball.GetPosition().x, 0.0f, ball.GetPosition().z);
    CQvEVector3 along = p->GetPosition() - from;
    along.y = 0.0f;
    const float length = along.Length();
    const CQvEVector3 to = length > 0.0f ? p->GetPosition() - along * (1.25f / length) : p->GetPosition();
    const float lasts = ball.GetArrivalTime() - Now();
    qvoffball::PostToMainThread([p, from, to, lasts] {
        DrawPlanarArrow(CQvEVector3(from.x, 0.05f, from.z), CQvEVector3(to.x, 0.05f, to.z), 0.0f, 0x20000000u,
                        "flecha-jugadas", 1.0f, 1.0f, false, -1);
        DrawPlanarArrow(CQvEVector3(from.x, 0.15f, from.z), CQvEVector3(to.x, 0.15f, to.z), 0.0f,
                        CQvEColor(1.0f, 0.0f, 0.0f, 0.6f).ToARGB(), "flecha-jugadas", 1.0f, 1.0f, false, -1);
        if (g_pCamp && !g_pCamp->FindFieldEffect(CQvPlayerCrownEffect::kKind, p))
            g_pCamp->GetFieldEffects().push_back(new CQvPlayerCrownEffect(lasts, p));
    });
}
} // namespace

bool GetPursuitLeadPoint(const CQvEVector3* path, uint32_t count, float distanceSq, CQvEVector3& out)
{
    if (distanceSq < 16.0f || !path || count == 0)
        return false;
    const float f = std::clamp(distanceSq, 16.0f, 400.0f) / 400.0f;
    const float lead = (1.0f - f) * 0.5f + f * 1.5f;
    const uint32_t n = static_cast<uint32_t>(lead * 60.0f);
    out = path[n >= 1 && n <= count ? n - 1 : count - 1];
    out.y = 0.0f;
    return true;
}

void CQvMarcajePrototipoAction::OnEnter()
{
    m_fDuration = kMarkingSeconds;
    m_fEndTime = Now() + m_fDuration;
    CQvSoccerPlayer* p = GetOwner();
    if (!p || !p->m_pTeam)
        return;
    // The order handling may have finished the order since the guard saw
    // it: then there is no order and no rival, and Update ends at once.
    CQvSoccerTeam::Lock lock(*p->m_pTeam);
    SQueuedMessage* order = p->FindQueuedMessage(kMarkingOrder, true);
    p->SetSetPieceAction(order);
    p->m_pMarkedRival = order ? order->m_pTarget : nullptr;
    QvnAnnounceOrder(p, "SIM_COMMAND_MARK", true);
}

int32_t CQvMarcajePrototipoAction::Update(float)
{
    CQvSoccerPlayer* p = GetOwner();
    if (!p)
        return myBT::STATUS_SUCCESS;
    const CQvSoccerPlayer* holder = g_pBall ? g_pBall->GetOwner() : nullptr;
    const bool playing = QvBallIsPlaying();
    if (!HasOrIsReceivingBall(p) && Now() <= m_fEndTime && p->m_pMarkedRival && !IsGoalkeeper(holder) && playing)
    {
        CQvEVector3 target;
        if (!HasMarkingPoint(p, target))
        {
            FinishCurrentOrder(p);
            p->m_pMarkedRival = nullptr;
            return myBT::STATUS_SUCCESS;
        }
        p->GoTo(target, kHasteGreat);
        return myBT::STATUS_RUNNING;
    }
    p->m_pMarkedRival = nullptr;
    if (!playing && p->m_pTeam && p->m_pTeam->m_bBulletTimeActive)
        p->m_pTeam->CancelAllQueuedMessages();
    return myBT::STATUS_SUCCESS;
}

void CQvMarcajePrototipoAction::OnExit(bool)
{
    CQvSoccerPlayer* p = GetOwner();
    if (!p)
        return;
    FinishCurrentOrder(p);
    p->m_pMarkedRival = nullptr;
}

void CQvPerseguirBalonPrototipoAction::OnEnter()
{
    m_fEndTime = Now() + m_fDuration;
    CQvSoccerPlayer* p = GetOwner();
    if (!p || !p->m_pTeam)
        return;
    CQvSoccerTeam::Lock lock(*p->m_pTeam);
    p->SetSetPieceAction(p->FindQueuedMessage(kPursuitOrder, true));
    QvnAnnounceOrder(p, "SIM_COMMAND_BALLPURSUE", true);
}

int32_t CQvPerseguirBalonPrototipoAction::Update(float)
{
    CQvSoccerPlayer* p = GetOwner();
    CQvBall* ball = g_pBall;
    if (!p || !ball)
        return myBT::STATUS_SUCCESS;
    const CQvSoccerPlayer* holder = ball->GetOwner();
    const bool playing = QvBallIsPlaying();
    SQueuedMessage* order = p->GetSetPieceAction();
    bool finished = false;
    if (order && p->m_pTeam)
    {
        CQvSoccerTeam::Lock lock(*p->m_pTeam);
        finished = order->m_iKind == SQueuedMessage::kCancelled;
    }
    const bool holderOk = !holder || (!IsGoalkeeper(holder) && holder->m_pTeam != p->m_pTeam);
    // No order (finished since the guard) means nothing is left to do.
    if (order && !HasOrIsReceivingBall(p) && Now() <= m_fEndTime && holderOk && playing && !finished)
    {
        const CQvEVector3 d = ball->GetPosition() - p->GetPosition();
        CQvEVector3 target;
        if (GetPursuitLeadPoint(ball->m_arrPath.data, ball->m_arrPath.count, d.LengthSq(), target))
        {
            if (CQvCamp* camp = Camp())
                target = camp->ClampToPitch(target, 1.0f);
            p->GoTo(target, kHasteGreat);
        }
        else
            p->PursueAgent(ball, kHasteGreat);
        return myBT::STATUS_RUNNING;
    }
    if (order && p->m_pTeam)
    {
        CQvSoccerTeam::Lock lock(*p->m_pTeam);
        order->m_iKind = SQueuedMessage::kCancelled;
        p->FinishSetPieceStep(order);
    }
    if (!playing && p->m_pTeam)
        p->m_pTeam->CancelAllQueuedMessages();
    return myBT::STATUS_SUCCESS;
}

int32_t CQvGoToPassTargetAction::Update(float)
{
    CQvSoccerPlayer* p = GetOwner();
    CQvSoccerTeam* team = p ? p->m_pTeam : nullptr;
    if (!team)
        return myBT::STATUS_FAILURE;
    if (g_pBall && qvplayer::IsTeamCardActive(team, 4))
        ShowPossessionPass(p, *g_pBall);
    // A side-play pass to him sets no mark of its own: nothing in the match reads one.
    CQvEVector3 target;
    bool flag = false;
    {
        CQvSoccerTeam::Lock lock(*team);
        target = team->m_vPassTarget;
        flag = team->m_iPassKind != 0;
    }
    p->GoTo(target, kHasteBlazing);
    const bool arrived = p->IsAtTarget();
    if (arrived && !flag && g_pBall)
    {
        const CQvEVector3 away = p->GetPosition() - g_pBall->GetPosition();
        const CQvEVector3 v = g_pBall->GetVelocity();
        if (away.x * v.x + away.y * v.y + away.z * v.z < 0.0f)
        {
            CQvSoccerTeam::Lock lock(*team);
            team->m_fPassArrivalTime = Now();
        }
    }
    return arrived ? myBT::STATUS_SUCCESS : myBT::STATUS_RUNNING;
}
