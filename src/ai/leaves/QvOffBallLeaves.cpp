#include "ai/leaves/QvOffBallLeaves.h"

#include <cfloat>
#include <cmath>

#include "ai/leaves/QvOffBallSupport.h"
#include "bt/LeafRegistry.h"
#include "core/QvETranslate.h"
#include "match/QvQueuedMessage.h"
#include "match/QvnSimMain.h"
#include "match/ball/QvBall.h"
#include "match/pitch/QvCamp.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/player/QvSoccerPlayerQueries.h"
#include "match/team/QvSoccerTeam.h"
#include "match/view/QvScoreBoard.h"
#include "match/view/QvSidePlayCard.h"
#include "match/view/QvnMatchEventPlate.h"
#include "render/QvEDebugRender.h"

using namespace qvoffball;

namespace {
const myBT::LeafClass<CQvSoccerPlayer, CQvDesmarcarseAction> s_tDesmarcarse("CQvDesmarcarseAction");
const myBT::LeafClass<CQvSoccerPlayer, CQvDelanteroCentroPosDefensivaAction>
    s_tDelantero("CQvDelanteroCentroPosDefensivaAction");
const myBT::LeafClass<CQvSoccerPlayer, CQvIrPosicionPrototipoAction, float, bool>
    s_tPrototipo("CQvIrPosicionPrototipoAction");
const myBT::LeafClass<CQvSoccerPlayer, CQvMantenerPosicionAction> s_tMantener("CQvMantenerPosicionAction");
const myBT::LeafClass<CQvSoccerPlayer, CQvAndarVelLittleAction> s_tLittle("CQvAndarVelLittleAction");
const myBT::LeafClass<CQvSoccerPlayer, CQvAndarVelNormalAction> s_tNormal("CQvAndarVelNormalAction");
const myBT::LeafClass<CQvSoccerPlayer, CQvAndarVelGreatAction> s_tGreat("CQvAndarVelGreatAction");
const myBT::LeafClass<CQvSoccerPlayer, CQvAndarVelBlazingAction> s_tBlazing("CQvAndarVelBlazingAction");

const CQvEVector3 kZero(0.0f, 0.0f, 0.0f);
constexpr float kNever = 3.4028235e38f;

bool Listed(const TQvEDArray<E_DEMARCACION>& list, int32_t demarcation)
{
    for (uint32_t i = 0; i < list.count; ++i)
        if (static_cast<int32_t>(list[i]) == demarcation)
            return true;
    return false;
}

bool IsDefender(const CQvSoccerPlayer* p) { return p->m_pTeam && Listed(p->m_pTeam->m_arrDefensas, p->m_iDemarcacion); }
bool IsMidfielder(const CQvSoccerPlayer* p) { return p->m_pTeam && Listed(p->m_pTeam->m_arrMedios, p->m_iDemarcacion); }
bool IsForward(const CQvSoccerPlayer* p)
{
    return p->m_pTeam && Listed(p->m_pTeam->m_arrDelanteros, p->m_iDemarcacion);
}

bool IsKeeper(const CQvSoccerPlayer* p) { return p && p->m_iDemarcacion == 0x1; }

// A direction towards free space among the players within 20 m, away from
// them from the wanted heading u; false when nobody stands within 20 m.
bool FindFreeSpace(const CQvSoccerPlayer* p, const CQvEVector3& u, CQvEVector3& out)
{
    CQvEVector3 push(0.0f, 0.0f, 0.0f);
    bool any = false;
    for (const CQvSoccerTeam* team : {p->m_pTeam, p->GetRivalTeam()})
    {
        if (!team)
            continue;
        for (int32_t i = 0; i < team->m_tPlayers.Size(); ++i)
        {
            const CQvSoccerPlayer* q = team->m_tPlayers.m_arrPlayers[i];
            if (!q || q == p)
                continue;
            CQvEVector3 away = p->GetPosition() - q->GetPosition();
            away.y = 0.0f;
            const float d = away.Length();
            if (d >= 20.0f)
                continue;
            any = true;
            push = push + qvplayer::Normalised(away) * ((20.0f - d) / 20.0f);
        }
    }
    if (!any)
        return false;
    out = qvplayer::Normalised(u + push);
    return true;
}

// His demarcation is one of the side-play card's wings.
bool IsSidePlayDemarcation(const CQvSoccerPlayer* p)
{
    int32_t index = 0;
    return IsLeftWingDemarcation(p->m_iDemarcacion) || MakeRightWingDemarcations().Find(p->m_iDemarcacion, index);
}

uint32_t ScaleColour(uint32_t argb, float f)
{
    auto channel = [&](int shift) { return static_cast<uint32_t>(((argb >> shift) & 0xFF) * f) << shift; };
    return channel(24) | channel(16) | channel(8) | channel(0);
}

} // namespace

void CQvDesmarcarseAction::OnEnter()
{
    if (CQvSoccerPlayer* p = GetOwner())
        p->m_fRunReplanTime = 0.0f;
}

void CQvDesmarcarseAction::OnExit(bool)
{
    if (CQvSoccerPlayer* p = GetOwner())
        p->m_fRunReplanTime = 0.0f;
}

int32_t CQvDesmarcarseAction::Update(float)
{
    CQvSoccerPlayer* p = GetOwner();
    if (!p)
        return 0;
    // Other trees read his run fields while this one plans them.
    myBT::Subject<CQvSoccerPlayer>::Lock lock(*p);
    const float now = Now();
    const CQvSoccerPlayer* holder = BallHolder();
    const CQvEVector3 ball = BallPoint();
    const CQvEVector3 at = p->GetPosition();
    const bool receiver = g_pBall && g_pBall->GetLastKick().m_pReceiver == p;
    const bool ballNear = holder && !IsKeeper(holder) && !receiver &&
                          (DistSq(ball, at) < 100.0f || DistSq(ball, p->m_tRunTarget) < 100.0f);
    if (ballNear && p->m_fRunReplanTime - now > 0.5f)
        p->m_fRunReplanTime = 0.0f;
    bool near = false;
    if (now > p->m_fRunReplanTime)
    {
        p->m_fRunReplanTime = now + (IsDefender(p) ? 1.5f : 2.0f);
        CQvEVector3 run = p->m_tDemarcacionPoint;
        if (!holder || !IsKeeper(holder))
        {
            const float d = IsMidfielder(p) ? 3.0f : (IsDefender(p) ? 0.0f : 7.5f);
            run = run + p->GetAttackDirection() * d;
        }
        if (IsKeeper(holder) && !(p->m_pTeam && p->m_pTeam->IsInOwnHalf(p->m_tDemarcacionPoint)))
            run.z += TowardsOwnGoal(p) * 5.0f;
        run = ClampToPitch(run, 1.0f);
        ClampToZone(p, run);
        if (!p->IsInOwnHalf())
            AvoidOffside(p, run);
        if (ballNear)
        {
            CQvEVector3 v;
            if (FindFreeSpace(p, qvplayer::Normalised(run - at), v))
                run = at + v * 10.0f;
            near = DistSq(ball, at) < 64.0f;
        }
        run = ClampToPitch(run, 1.0f);
        AvoidOffside(p, run);
        p->m_tRunTarget = run;
    }
    int32_t haste = 3;
    if (IsForward(p) && DistSq(at, p->m_tRunTarget) > 100.0f && p->CountRivalsNearPoint(12.5f, p->m_tRunTarget) < 3)
        haste = 4;
    else if (near)
        haste = 4;
    else if (qvplayer::IsTeamCardActive(p->m_pTeam, 3) && IsSidePlayDemarcation(p))
        haste = 4;
    else if (p->GetDistanceToRivalGoalLine(at) > p->GetDistanceToRivalGoalLine(ball))
        haste = 4;
    if (p->m_tRunTarget == kZero)
    {
        p->m_tRunTarget = p->m_tDemarcacionPoint;
        p->m_fRunReplanTime = 0.0f;
    }
    // Compared as a match time: after the first 1.25 s, whenever a re-plan is pending.
    if (DistSq(ball, p->m_tRunTarget) < 144.0f && p->m_fRunReplanTime > 1.25f)
        p->m_fRunReplanTime = 0.0f;
    p->GoTo(p->m_tRunTarget, haste);
    return 0;
}

int32_t CQvDelanteroCentroPosDefensivaAction::Update(float dt)
{
    CQvSoccerPlayer* p = GetOwner();
    if (!p)
        return 0;
    const int32_t side = SideOf(p);
    CQvEVector3 x(0.0f, 0.0f, TowardsOwnGoal(p) * (0.5f - 0.2015f) * GoalSpan(p));
    if (g_pCamp)
        g_pCamp->GetRelativePoint(g_pCamp->m_aZones[15], side == 1 ? 0.2015f : 0.7985f, 0.0f, x);
    const float s = 3.0f * (1.0f - std::fabs(p->GetPosition().z - BallPoint().z) / GoalSpan(p));
    const CQvEVector3& d = p->m_tDemarcacionPoint;
    const CQvEVector3 t = ClampToPitch(CQvEVector3(d.x, d.y, x.z + TowardsOwnGoal(p) * s), 0.5f);
    const bool hurry =
        EvaluateCondition(p, "CQvEntreTresCompanerosMasRetrasadosCondition", "EntreTresCompanerosMasRetrasados", dt) ||
        EvaluateCondition(p, "CQvMasRivalesQueCompanerosIniciacionCondition", "EntreTresCompanerosMasRetrasados", dt);
    p->GoTo(t, hurry ? 5 : 3);
    return 0;
}

void CQvIrPosicionPrototipoAction::OnEnter()
{
    if (CQvSoccerPlayer* p = GetOwner())
        p->SetSetPieceAction(p->FindQueuedMessage(m_bMateHasBall ? 4 : 3, true));
    m_fRetargetTime = kNever;
    m_bGiveUp = false;
}

void CQvIrPosicionPrototipoAction::OnExit(bool)
{
    CQvSoccerPlayer* p = GetOwner();
    SQueuedMessage* order = p ? p->GetSetPieceAction() : nullptr;
    if (!order)
        return;
    if (order->m_iStep == 4 ||
        (order->m_iStep == 3 && (DistSq(p->GetPosition(), order->m_tPoint) < 9.0f || order->m_iKind == 1)))
        p->FinishSetPieceStep(order);
}

int32_t CQvIrPosicionPrototipoAction::Update(float dt)
{
    CQvSoccerPlayer* p = GetOwner();
    // The order lists change while the trees run: no order, nothing to carry out.
    SQueuedMessage* order = p && p->m_pTeam ? p->GetSetPieceAction() : nullptr;
    if (!order)
        return 1;
    const float now = Now();
    const CQvSoccerPlayer* holder = BallHolder();
    const bool playing = QvBallIsPlaying();
    const bool mateHolds = holder && holder->m_pTeam == p->m_pTeam;
    int32_t state = 0;
    {
        CQvSoccerTeam::Lock lock(*p->m_pTeam);
        state = order->m_iKind;
    }
    if ((!holder || !IsKeeper(holder)) && playing && !m_bGiveUp && (!m_bMateHasBall || mateHolds) && state != 3)
    {
        if (now > m_fRetargetTime)
            m_bGiveUp = true;
        CQvEVector3 target = order->m_tPoint;
        if (DistSq(p->GetPosition(), target) < 4.0f && m_fRetargetTime == kNever)
        {
            if (holder == p)
                m_bGiveUp = true;
            else
                m_fRetargetTime = now + 4.0f;
        }
        target = ClampToPitch(target, 1.0f);
        const CQvEVector3 from = p->GetPosition();
        if (now - p->m_fLastPlateTime > 7.0f)
        {
            p->m_fLastPlateTime = now;
            QvnShowPlayerPlate(p, "SIM_COMMAND_SEEK");
        }
        PostToMainThread([from, target] {
            if (!g_pDebugRender)
                return;
            g_pDebugRender->AddCurvedArrow(0.0f, from, target, ScaleColour(0xFFFFFFFF, 0.2f), "flecha-mov-jugador",
                                           0.05f, 0.5f, 0.0f, false, false, 0);
            g_pDebugRender->AddCurvedArrow(0.0f, from, target, ScaleColour(0xFFFF6E02, 0.8f), "flecha-mov-jugador",
                                           0.15f, 0.5f, 0.0f, false, false, 0);
        });
        p->GoTo(target, holder == p ? 3 : 4);
        return 0;
    }
    if (!m_bMateHasBall && !m_bGiveUp)
        return 1;
    if (EvaluateCondition(p, "CQvBetweenTwoSeekCommandsCondition", "BetweenTwoSeekCommands", dt))
    {
        p->FinishSetPieceStep(order);
        p->SetSetPieceAction(p->FindQueuedMessage(3, true));
        m_bGiveUp = false;
        m_fRetargetTime = kNever;
        return 1;
    }
    if (!playing)
        p->m_pTeam->CancelAllQueuedMessages();
    CQvSoccerTeam::Lock lock(*p->m_pTeam);
    order->m_iKind = SQueuedMessage::kCancelled;
    return 1;
}

namespace {

// Where the ground line through d along dir meets the circle of radius r about c,
// the crossing nearer his own goal line; false when they do not meet.
bool CrossCircleNearOwnGoal(const CQvSoccerPlayer* p, const CQvEVector3& d, const CQvEVector3& dir,
                            const CQvEVector3& c, float r, CQvEVector3& out)
{
    const CQvEVector3 a(d.x - dir.x * 200.0f, 0.0f, d.z - dir.z * 200.0f);
    const CQvEVector3 e(dir.x * 400.0f, 0.0f, dir.z * 400.0f);
    const float fx = a.x - c.x, fz = a.z - c.z;
    const float qa = e.x * e.x + e.z * e.z;
    const float qb = 2.0f * (fx * e.x + fz * e.z);
    const float qc = fx * fx + fz * fz - r * r;
    const float disc = qb * qb - 4.0f * qa * qc;
    if (qa <= 0.0f || disc < 0.0f)
        return false;
    const float root = std::sqrt(disc);
    const CQvEVector3 p1 = a + e * ((-qb - root) / (2.0f * qa));
    const CQvEVector3 p2 = a + e * ((-qb + root) / (2.0f * qa));
    out = p->GetDistanceToOwnGoalLine(p1) <= p->GetDistanceToOwnGoalLine(p2) ? p1 : p2;
    return true;
}

} // namespace

int32_t CQvMantenerPosicionAction::Update(float)
{
    CQvSoccerPlayer* p = GetOwner();
    if (!p || !p->m_pTeam)
        return 0;
    CQvSoccerTeam* team = p->m_pTeam;
    const float now = Now();
    const CQvEVector3 at = p->GetPosition();
    const CQvEVector3& d = p->m_tDemarcacionPoint;
    if (now > p->m_fHoldReplanTime)
    {
        p->m_fHoldReplanTime = now + 0.3f;
        CQvEVector3 hold = kZero;
        const CQvEVector3 e = ExpectedBallPoint();
        if (p->GetDistanceToOwnGoalLine(at) < p->GetDistanceToOwnGoalLine(e))
        {
            const CQvEVector3 t(e.x, at.y, at.z);
            hold = t;
            CQvEVector3 copy = t;
            ClampToZone(p, copy);
            const bool inside = copy == t;
            if (inside)
            {
                // The line holder is the team's: negotiated under the team's lock.
                CQvSoccerTeam::Lock lock(*team);
                CQvSoccerPlayer* holder = team->m_pLineHolder;
                if (!holder)
                    team->m_pLineHolder = p;
                else if (holder != p)
                {
                    const CQvSoccerTeam* rival = p->GetRivalTeam();
                    const CQvSoccerPlayer* n = BallHolder();
                    if (!n && rival)
                        n = rival->m_pNearestToBall;
                    const CQvEVector3 theirs(e.x, holder->GetPosition().y, holder->GetPosition().z);
                    const bool a = !n || p->ReachesBefore(n, t);
                    const bool b = !n || holder->ReachesBefore(n, theirs);
                    bool takeOver = false;
                    if (a && !b)
                        takeOver = true;
                    else if (a == b)
                        takeOver = DistSq(holder->GetPosition(), e) > DistSq(at, e);
                    if (takeOver)
                        team->m_pLineHolder = p;
                    else
                        hold.x = 0.75f * d.x + 0.25f * e.x;
                }
            }
            else
            {
                hold.x = 0.75f * d.x + 0.25f * e.x;
                SPlayerList mates;
                p->GetTeammatesNear(mates, hold, 7.0f, false);
                if (mates.Size())
                {
                    const float s = hold.x - at.x < 0.0f ? -1.0f : 1.0f;
                    const CQvSoccerPlayer* alongside = nullptr;
                    for (int32_t i = 0; i < mates.Size() && !alongside; ++i)
                        if (std::fabs(mates.m_arrPlayers[i]->GetPosition().x - at.x) < 2.0f)
                            alongside = mates.m_arrPlayers[i];
                    if (!alongside)
                    {
                        TQvEDArray<CQvEVector3> candidates;
                        for (int32_t k = 0; k < 5; ++k)
                            candidates.Append(CQvEVector3(hold.x + 3.0f * s + 0.6f * k, hold.y, hold.z));
                        CQvEVector3 free;
                        team->ChooseFreePoint(free, mates, candidates);
                        if (free != kZero)
                            hold = free;
                    }
                    else
                    {
                        // A team-mate alongside his path: stop 3 m short of him across the pitch.
                        const CQvEVector3 c = alongside->GetPosition();
                        const float sx = hold.x - at.x, sz = hold.z - at.z;
                        const float len = sx * sx + sz * sz;
                        const float u = len > 0.0f ? ((c.x - at.x) * sx + (c.z - at.z) * sz) / len : 0.0f;
                        if (u > 0.0f && u < 1.0f)
                        {
                            hold.x = c.x - 3.0f * s;
                            hold.y = c.y;
                        }
                    }
                }
            }
        }
        else
        {
            hold = d;
            if (DistSq(d, at) <= 25.0f)
            {
                CQvEVector3 cross;
                if (CrossCircleNearOwnGoal(p, d, p->GetAttackDirection(), at, 5.0f, cross))
                {
                    hold.z = cross.z;
                    hold.x = at.x + 5.0f * (d.x - at.x < 0.0f ? -1.0f : 1.0f);
                }
            }
            hold = ClampToPitch(hold, 1.0f);
            CQvSoccerTeam::Lock lock(*team);
            if (team->m_pLineHolder == p)
                team->m_pLineHolder = nullptr;
        }
        p->m_tHoldTarget = hold;
    }
    CQvEVector3 t = p->m_tHoldTarget;
    ClampToZone(p, t);
    int32_t haste = team->GetLineHolder() == p ? 4 : 3;
    if (DistSq(at, t) < 25.0f && std::fabs(at.z - t.z) > 6.0f)
        haste = 3;
    p->GoTo(t, haste);
    return 0;
}

void CQvAndarVelAction::OnEnter()
{
    if (CQvSoccerPlayer* p = GetOwner())
        m_tTarget = ClampToPitch(p->GetPosition() + p->GetAttackDirection() * 60.0f, 2.0f);
}

int32_t CQvAndarVelAction::Update(float)
{
    CQvSoccerPlayer* p = GetOwner();
    if (!p || DistSq(p->GetPosition(), m_tTarget) < 9.0f)
        return 1;
    p->GoTo(m_tTarget, m_iHaste);
    return 0;
}
