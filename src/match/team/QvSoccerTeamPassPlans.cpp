// The ball holder's kick: which of the team's plans runs follows from the
// tactic cards in force, the holder's play style and where he stands. The
// choice and every plan it runs hold the team's lock, so that the choices of
// one team's players run one at a time. Also the helpers the plans share.
#include <algorithm>
#include <cmath>
#include <vector>

#include "bt/LeafRegistry.h"
#include "core/QvECrc32.h"
#include "match/QvTemporaryConditions.h"
#include "match/ball/QvBall.h"
#include "match/pitch/QvCamp.h"
#include "match/pitch/QvCampSide.h"
#include "match/player/QvSoccerPlayerQueries.h"
#include "match/states/QvMatchClock.h"
#include "match/team/QvPassPlans.h"
#include "match/team/QvSoccerTeam.h"
#include "match/view/QvSidePlayCard.h"

using namespace qvplayer;

namespace qvplans {
void SortWithKeys(SPlayerList& list, float* keys, bool descending)
{
    struct SKeyed
    {
        float key;
        CQvSoccerPlayer* player;
    };
    const int32_t n = list.Size();
    SKeyed keyed[SPlayerList::kCapacity];
    for (int32_t i = 0; i < n; ++i)
        keyed[i] = {keys[i], list.m_arrPlayers[i]};
    std::stable_sort(keyed, keyed + n, [descending](const SKeyed& a, const SKeyed& b) {
        return descending ? a.key > b.key : a.key < b.key;
    });
    for (int32_t i = 0; i < n; ++i)
    {
        list.m_arrPlayers[i] = keyed[i].player;
        keys[i] = keyed[i].key;
    }
}

int32_t Share(int32_t n, float share, bool atLeastOne)
{
    const int32_t kept = static_cast<int32_t>(std::floor(static_cast<float>(n) * share));
    return atLeastOne && n > 0 ? std::max(kept, 1) : kept;
}

void RemoveAll(SPlayerList& list, const SPlayerList& removed)
{
    for (int32_t i = 0; i < removed.Size(); ++i)
        list.Remove(removed.m_arrPlayers[i], true);
}

SPlayerList GroupPlayers(const TReceiverGroup& group)
{
    SPlayerList out;
    for (const auto& entry : group)
        out.Add(entry.second.first);
    return out;
}

namespace {
// A zone of the pitch by relative length u (from the negative-z goal line) and width v.
SZona RelativeZone(float u0, float u1, float v0, float v1)
{
    SZona zone;
    const CQvCamp* camp = Camp();
    CQvEVector3 c[4];
    const float u[4] = {u1, u1, u0, u0}, v[4] = {v0, v1, v1, v0};
    for (int32_t i = 0; i < 4; ++i)
    {
        if (camp && camp->m_pCorners)
            camp->GetRelativePoint(camp->GetZone(CQvCamp::kWholePitchZone), u[i], v[i], c[i]);
        else
            c[i] = CQvEVector3(30.0f - 60.0f * v[i], 0.0f, -52.45f + 104.9f * u[i]);
    }
    zone.SetCorners(c[0], c[1], c[2], c[3]);
    return zone;
}
} // namespace

SZona PitchThird(int32_t index)
{
    switch (index)
    {
    case 0: return RelativeZone(0.0f, 0.33f, 0.0f, 1.0f);
    case 1: return RelativeZone(0.33f, 0.66f, 0.0f, 1.0f);
    default: return RelativeZone(0.66f, 1.0f, 0.0f, 1.0f);
    }
}

SZona GoalFrontZone(int32_t side)
{
    // Side 0 attacks the negative-z goal.
    return side == 0 ? RelativeZone(0.0f, 0.19f, 0.18f, 0.82f) : RelativeZone(0.81f, 1.0f, 0.18f, 0.82f);
}

bool InsidePitch(const CQvEVector3& point)
{
    const CQvCamp* camp = Camp();
    if (camp && camp->m_pCorners)
        return camp->IsInsidePitch(point.x, point.y, point.z);
    return std::fabs(point.x) <= 30.0f && std::fabs(point.z) <= 52.45f;
}

CQvEVector3 NearestTouchlineFoot(const CQvEVector3& point)
{
    CQvEVector3 a, b;
    TouchlineFeet(point, a, b);
    return DistSq(a, point) < DistSq(b, point) ? a : b;
}

CQvKickDesc EstimatePassKick(CQvSoccerPlayer* passer, CQvSoccerPlayer* receiver, bool lead)
{
    if (g_pBall)
        return g_pBall->MakeThroughPass(passer, receiver, lead);
    CQvKickDesc kick;
    kick.m_pReceiver = receiver;
    kick.m_iTrajectoryMode = CQvKickDesc::kLob;
    if (receiver)
        kick.m_vTarget = receiver->GetPosition();
    return kick;
}

CQvEVector3 EstimatePassTarget(CQvSoccerPlayer* passer, CQvSoccerPlayer* receiver, bool lead)
{
    return EstimatePassKick(passer, receiver, lead).m_vTarget;
}

void PredictRivals(const CQvSoccerTeam* team, float t, CQvEVector3 (&out)[SPlayerList::kCapacity])
{
    const CQvSoccerTeam* rival = team ? team->GetRivalTeam() : nullptr;
    for (int32_t i = 0; rival && i < rival->m_tPlayers.Size(); ++i)
        if (const CQvSoccerPlayer* p = rival->m_tPlayers.m_arrPlayers[i])
            out[i] = p->m_bInRun ? p->GetPredictedPosition() : PredictedPosition(p, t);
}

void FilterUnblockedReceivers(const CQvSoccerPlayer* passer, SPlayerList& out, const SPlayerList& rivals,
                              const SPlayerList& mates, const CQvEVector3& origin, bool predicted, float* measures)
{
    passer->FilterUnblockedReceivers(out, rivals, mates, origin, predicted, measures);
}

TQvEDArray<CQvEVector3> FilterReachableTargets(const CQvSoccerPlayer* passer, const TQvEDArray<CQvEVector3>& points,
                                               const SPlayerList& blockers, const CQvEVector3& origin, bool predicted)
{
    return passer->FilterReachableTargets(points, blockers, origin, predicted);
}

CQvSoccerPlayer* ChooseForwardReceiver(CQvSoccerPlayer* player, bool& found, bool useList, const SPlayerList* list)
{
    return player->ChooseForwardReceiver(found, useList, list ? *list : SPlayerList());
}

CQvEVector3 ApplyPassError(CQvSoccerPlayer* passer, const CQvEVector3& target)
{
    return passer->ApplyPassError(target);
}

CQvEVector3 ApplyThroughBallError(CQvSoccerPlayer* passer, const CQvEVector3& reference, const CQvEVector3& target)
{
    return passer->ApplyThroughBallError(reference, target);
}

void PlayClearanceLeaf(CQvSoccerPlayer* player)
{
    // The clearance leaf, made by its registered name, updated once and destroyed.
    std::vector<myBT::SLeafParam> params(1);
    params[0].m_cType = 's';
    params[0].m_sText = "SHOOT";
    myBT::TreeNodeLeaf<CQvSoccerPlayer>* leaf =
        myBT::LeafRegistry<CQvSoccerPlayer>::Instance().Create("CQvDespejeAction", player, "Despeje", params);
    if (!leaf)
        return;
    leaf->Update(g_pMatchClock ? g_pMatchClock->GetDeltaTime() : 1.0f / 60.0f);
    delete leaf;
}

bool CanReachAreaUntackled(CQvSoccerPlayer* receiver) { return receiver && PuedoLlegarAreaSinSerEntrado(*receiver); }
} // namespace qvplans

using namespace qvplans;

namespace {
// Whether the point lies in the penalty area the team attacks.
bool InRivalBigArea(const CQvSoccerTeam* team, const CQvEVector3& point)
{
    const CQvSoccerTeam* rival = team->GetRivalTeam();
    const CQvCampSide* side = rival ? rival->m_pCampSide : nullptr;
    if (!side)
        if (CQvCamp* camp = Camp())
            side = camp->GetSide(1 - team->GetDefendedSide());
    return side && side->IsInAreaBig(point);
}

// The last resort: the ball to the nearest player, rival or teammate.
void FallBackToNearest(CQvKickDesc& kick, const CQvSoccerPlayer* player)
{
    kick.Reset();
    if (CQvSoccerPlayer* nearest = player->GetNearestPlayer())
    {
        kick.m_pReceiver = nearest;
        kick.m_vTarget = nearest->GetPosition();
    }
    kick.m_bCancelIfUnconfirmed = true;
}
} // namespace

bool CQvSoccerTeam::IsPassCardActive(int32_t kind) const { return IsCardActive(kind); }

bool CQvSoccerTeam::GetSidePlayTargets(CQvSoccerPlayer*& second, CQvSoccerPlayer*& first) const
{
    const CQvSidePlayCard* card = GetActiveSidePlayCard();
    second = card ? card->GetLeftWingPlayer() : nullptr;
    first = card ? card->GetTargetPlayer() : nullptr;
    return card != nullptr;
}

bool CQvSoccerTeam::ChooseBallPlay(CQvSoccerPlayer* player, CQvKickDesc& kick, bool plainPass)
{
    Lock lock(*this);
    kick.Reset();
    kick.m_iTrajectoryMode = CQvKickDesc::kPass;
    if (!player || player->m_pTeam != this)
        return false;
    if (IsPassCardActive(8))
    {
        PlanClearance(kick, player);
        return true;
    }
    const CQvEVector3 at = player->GetPosition();
    const bool inRivalArea = InRivalBigArea(this, at);
    bool ok = false;
    bool styleRules = false;
    if (IsPassCardActive(3) && !inRivalArea)
    {
        if (player->m_iDemarcacion == QVN_DEMARCACION_PORTERO)
            PlanShortPass(kick, player, ok, false);
        else
            PlanSidePlayPass(kick, player, ok);
        if (ok)
            return true;
        styleRules = true;
    }
    else if (IsPassCardActive(2) && player->GetAreaOfPoint(at) != 3)
        PlanLongPass(kick, player, ok, true);
    else if (IsPassCardActive(5))
        PlanThroughBall(kick, player, ok, true);
    else if (IsPassCardActive(4))
        PlanPossessionPass(kick, player, ok);
    else
        styleRules = true;
    if (ok)
        return true;

    if (styleRules)
    {
        const int32_t style = plainPass ? 0 : player->m_iEstilo;
        const bool ownHalf = IsInOwnHalf(at);
        // The through ball counts when its receiver can reach the area untackled.
        auto throughBall = [&] {
            bool found = false;
            if (ownHalf || inRivalArea)
                return false;
            PlanThroughBall(kick, player, found, false);
            return found && kick.m_pReceiver && CanReachAreaUntackled(kick.m_pReceiver);
        };
        switch (style)
        {
        case 1:
            if (throughBall())
                return true;
            PlanShortPass(kick, player, ok, false);
            if (!ok)
                PlanForwardKick(kick, player, ok, false, nullptr);
            return true;
        case 2:
            if (throughBall())
                return true;
            if (inRivalArea)
            {
                PlanShortPass(kick, player, ok, false);
                if (ok)
                    return true;
            }
            PlanForwardKick(kick, player, ok, false, nullptr);
            return true;
        case 3:
            if (!ownHalf)
            {
                if (player->CountRivalsNearPoint(4.0f, at) < 2)
                    PlanShortPass(kick, player, ok, false);
                else
                    PlanLongPass(kick, player, ok, true);
                if (ok)
                    return true;
            }
            PlanForwardKick(kick, player, ok, false, nullptr);
            return true;
        default:
            PlanShortPass(kick, player, ok, false);
            if (ok)
                return true;
            break;
        }
    }
    FallBackToNearest(kick, player);
    return false;
}

bool CQvSoccerTeam::ChooseLongPassPlay(CQvSoccerPlayer* player, CQvKickDesc& kick)
{
    Lock lock(*this);
    kick.Reset();
    if (!player || player->m_pTeam != this)
        return false;
    if (IsPassCardActive(8))
    {
        PlanClearance(kick, player);
        return true;
    }
    const bool directAssault = IsPassCardActive(2) && player->GetAreaOfPoint(player->GetPosition()) != 3;
    if (!directAssault && !IsPassCardActive(4) && !IsPassCardActive(5) && !IsPassCardActive(3))
    {
        bool ok = false;
        PlanLongPass(kick, player, ok, false);
        return ok;
    }
    return ChooseBallPlay(player, kick, false);
}
