#include "ai/conditions/QvReachConditions.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "ai/conditions/QvConditionSupport.h"
#include "bt/LeafRegistry.h"
#include "core/QvELocks.h"
#include "match/ball/QvBall.h"
#include "match/pitch/QvCamp.h"
#include "match/pitch/QvCampSide.h"
#include "match/pitch/QvGoal.h"
#include "match/player/QvSoccerPlayerQueries.h"
#include "match/team/QvSoccerTeam.h"

using namespace qvcond;
using qvplayer::DistSq;
using qvplayer::DistSq2D;
using qvplayer::Dot3;
using qvplayer::Normalised;

namespace {
const myBT::LeafClass<CQvSoccerPlayer, CQvBalonInterceptableCondition>
    s_tBalonInterceptable("CQvBalonInterceptableCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvBalonAltoCercaHaciaJugadorCondition, float, float, bool>
    s_tBalonAltoCercaHaciaJugador("CQvBalonAltoCercaHaciaJugadorCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvPuedoEntrarRivalConBalonCondition>
    s_tPuedoEntrarRivalConBalon("CQvPuedoEntrarRivalConBalonCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvPuedoLlegarAreaSinSerEntradoCondition>
    s_tPuedoLlegarAreaSinSerEntrado("CQvPuedoLlegarAreaSinSerEntradoCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvCompaneroCercaParaRemateCondition>
    s_tCompaneroCercaParaRemate("CQvCompaneroCercaParaRemateCondition");

constexpr float kDegrees = 57.2957763671875f;
constexpr float kRadians = 0.017453292f;

// The set piece of the designated player's side is under way: its last kick
// was a team pass (kinds 2 to 5) of his side.
bool IsSetPieceKickOfTeam(CQvBall& ball, const CQvSoccerPlayer* designated)
{
    ball.m_csLock.Enter();
    const int32_t kind = ball.GetLastKick().m_iPassKind;
    const bool ofTeam = designated && SameTeam(ball.GetLastKicker(), designated) && kind >= 2 && kind <= 5;
    ball.m_csLock.Leave();
    return ofTeam;
}

// Degrees between two unit vectors; the cosine is kept within [-1, 1] so
// that a direction lying exactly on the other gives 0, not a failed acos.
float Degrees(const CQvEVector3& a, const CQvEVector3& b)
{
    return std::acos(std::clamp(Dot3(a, b), -1.0f, 1.0f)) * kDegrees;
}

// The direction turned about the vertical axis by the angle, normalised.
CQvEVector3 TurnAboutVertical(const CQvEVector3& v, float degrees)
{
    const float c = std::cos(degrees * kRadians), s = std::sin(degrees * kRadians);
    return Normalised(CQvEVector3(v.x * c + v.z * s, v.y, -v.x * s + v.z * c));
}

// The crossing of two ground segments, in (z, x); false when they do not cross.
bool CrossGround(const CQvEVector3& a, const CQvEVector3& b, const CQvEVector3& c, const CQvEVector3& d,
                 CQvEVector3& out)
{
    const float rz = b.z - a.z, rx = b.x - a.x, sz = d.z - c.z, sx = d.x - c.x;
    const float denominator = rz * sx - rx * sz;
    if (denominator == 0.0f)
        return false;
    const float t = ((c.z - a.z) * sx - (c.x - a.x) * sz) / denominator;
    const float u = ((c.z - a.z) * rx - (c.x - a.x) * rz) / denominator;
    if (t < 0.0f || t > 1.0f || u < 0.0f || u > 1.0f)
        return false;
    out = CQvEVector3(a.x + t * rx, 0.0f, a.z + t * rz);
    return true;
}

// The point of the ground segment from p to d nearest the point q.
CQvEVector3 NearestOnGround(const CQvEVector3& p, const CQvEVector3& d, const CQvEVector3& q)
{
    const CQvEVector3 along(d.x - p.x, 0.0f, d.z - p.z);
    const float lengthSq = along.LengthSq();
    const float t =
        lengthSq > 0.0f ? std::clamp(((q.x - p.x) * along.x + (q.z - p.z) * along.z) / lengthSq, 0.0f, 1.0f) : 0.0f;
    return CQvEVector3(p.x + t * along.x, 0.0f, p.z + t * along.z);
}

// The time the player needs to the point taken on the ground.
float TimeOnGround(const CQvSoccerPlayer* player, CQvEVector3 point)
{
    point.y = 0.0f;
    return player->GetTimeToReach(point);
}

bool InsideArea(const CQvCampSide* side, const CQvEVector3& point) { return side && side->IsInAreaBig(point); }

// A post of the goal on the ground; false when the goal has no posts.
bool GroundPosts(const CQvGoal* goal, CQvEVector3& a, CQvEVector3& b)
{
    if (!goal || !goal->m_pLeftPost || !goal->m_pRightPost)
        return false;
    a = goal->m_pLeftPost->m_tSegment.a;
    b = goal->m_pRightPost->m_tSegment.a;
    a.y = b.y = 0.0f;
    return true;
}
} // namespace

bool CQvBalonInterceptableCondition::Evaluate(float)
{
    CQvSoccerPlayer* player = GetOwner();
    CQvBall* ball = g_pBall;
    if (!player || !ball)
        return false;
    const CQvCamp* camp = qvplayer::Camp();
    if (camp && camp->m_bSetPieceMode && IsSetPieceKickOfTeam(*ball, camp->m_pDesignatedPlayer) &&
        player != camp->m_pDesignatedPlayer)
        return false;
    if (ball->GetOwner())
        return false;
    const CQvKickDesc& kick = ball->GetLastKick();
    if (kick.m_pReceiver == player)
        return true;
    const float sinceKick = Now() - ball->m_fLastKickTime;
    if (sinceKick > 4.0f || (sinceKick > 3.0f && ball->GetSpeed() < 5.0f))
        return true;
    const CQvSoccerPlayer* kicker = ball->GetLastKicker();
    if ((kick.m_pReceiver && kick.m_pReceiver != player && SameTeam(kick.m_pReceiver, player)) ||
        (kicker && kicker != player && SameTeam(kicker, player) && kick.m_iTrajectoryMode == CQvKickDesc::kShot))
        return false;
    const CQvEVector3 b = ball->GetPosition();
    const CQvEVector3 velocity = ball->m_tFlight.velocity;
    const float s = std::sqrt(velocity.x * velocity.x + velocity.z * velocity.z);
    if (s <= 1.0f && DistSq(player->GetPosition(), b) <= 625.0f)
    {
        // A ball at rest is met where it lies, if his zone allows it there.
        CQvEVector3 x = b;
        player->ClampTargetToZone(x);
        return x == b;
    }
    CQvEVector3 t(0.0f, 0.0f, 0.0f);
    if (b.y > 2.0f)
    {
        if (!ball->GetFirstPathPointBelow(0.5f, t))
            t = CQvEVector3(0.0f, 0.0f, 0.0f);
    }
    else
        player->GetBallLineInterceptPoint(t, CQvEVector3(velocity.x, 0.0f, velocity.z));
    // A loose ball that nobody has touched since it was placed has no course
    // to race against: not interceptable.
    if (!player->IsBallInterceptable(t))
        return false;
    CQvEVector3 clamped = t;
    player->ClampTargetToZone(clamped);
    if (!(clamped == t))
        return false;
    player->m_tBallInterceptionPoint = t;
    return true;
}

bool CQvBalonAltoCercaHaciaJugadorCondition::Evaluate(float)
{
    const CQvSoccerPlayer* player = GetOwner();
    const CQvBall* ball = g_pBall;
    const CQvSoccerPlayer* kicker = ball ? ball->GetLastKicker() : nullptr;
    if (!player || !kicker || kicker == player)
        return false;
    if (m_bCreationZone && (!player->m_pTeam || player->m_pTeam->GetAreaOfPoint(ball->GetLastKick().m_vTarget) != 2))
        return false;
    const CQvEVector3& at = player->GetPosition();
    if (DistSq(at, kicker->GetPosition()) < 400.0f)
        return false;
    const TQvEDArray<CQvEVector3>& path = ball->m_arrPath;
    if (path.count < 2)
        return false;
    // A ball high enough and near enough is rare: looked at before its path.
    if (!(ball->GetPosition().y > m_fHeight && DistSq2D(ball->GetPosition(), at) < m_fRadius * m_fRadius))
        return false;
    bool approaches = false;
    for (uint32_t k = 1; k < path.count && !approaches; ++k)
        approaches = DistSq2D(path[k], at) < DistSq2D(path[k - 1], at);
    return approaches;
}

bool CQvPuedoEntrarRivalConBalonCondition::Evaluate(float)
{
    const CQvSoccerPlayer* player = GetOwner();
    const CQvSoccerPlayer* holder = g_pBall ? g_pBall->GetOwner() : nullptr;
    if (!player || !holder || !player->m_pTeam)
        return false;
    float a = 15.0f;
    if (player->m_pTeam->GetAreaOfPoint(g_pBall->GetGroundPosition()) == 1)
        a = holder->m_iGait == 2 || holder->m_iGait == 3 || holder->GetSpeed() <= 3.0f ? 135.0f : 90.0f;
    // His facing as his update takes it from his animations on the main thread.
    const CQvEVector3 f = holder->GetVelocity();
    const CQvEVector3 u = Normalised(player->GetPosition() - holder->GetPosition());
    if (!(Degrees(u, TurnAboutVertical(f, a)) < 2.0f * a) || !(Degrees(u, TurnAboutVertical(f, -a)) < 2.0f * a))
        return false;
    if (a <= 30.0f)
        return true;
    return DistSq(player->GetPosition(), holder->GetPosition() + f * 2.0f) < 25.0f ||
           DistSq(player->GetPosition(), holder->GetPosition()) < 1.0f;
}

bool CQvPuedoLlegarAreaSinSerEntradoCondition::Evaluate(float)
{
    CQvSoccerPlayer* player = GetOwner();
    if (!player)
        return false;
    // A passer's plan in another tree job asks this of its receiver too: the
    // cache on the subject is read and written under a lock, the run measured outside it.
    static std::mutex s_tCacheLock;
    const float now = Now();
    {
        std::lock_guard<std::mutex> lock(s_tCacheLock);
        if (!(now > player->m_fReachAreaTime))
            return player->m_bReachAreaFlag;
    }
    const bool result = [player] {
        const CQvSoccerTeam* rivals = player->GetRivalTeam();
        const CQvCampSide* side = rivals ? rivals->m_pCampSide : nullptr;
        if (!side)
            return false;
        const CQvEVector3 a = side->GetPenaltyAreaCornerA();
        const CQvEVector3 b = side->GetPenaltyAreaCornerB();
        const float g = qvplayer::RivalGoalCentre(player->m_pTeam).z;
        const CQvEVector3 p = player->GetPosition();
        const CQvEVector3 n = player->GetNearestRivalGoalPoint();
        CQvEVector3 d(0.0f, 0.0f, 0.0f);
        const bool sideEntry =
            CrossGround(p, n, a, CQvEVector3(a.x, 0.0f, g), d) || CrossGround(p, n, b, CQvEVector3(b.x, 0.0f, g), d);
        if (!sideEntry && !CrossGround(p, n, a, b, d))
            d = CQvEVector3(0.0f, 0.0f, 0.0f);
        d.y = 0.0f;
        SPlayerList check;
        if (sideEntry)
        {
            SPlayerList near;
            player->GetRivalsNear(near, d, std::sqrt(DistSq(p, d)), false);
            for (int32_t i = 0; i < near.Size(); ++i)
                if (!qvplayer::IsKeeperSlot(rivals, near.m_arrPlayers[i]))
                    check.Add(near.m_arrPlayers[i]);
        }
        else
            player->GetRivalsAhead(check);
        const float toD = TimeOnGround(player, d);
        for (int32_t i = 0; i < check.Size(); ++i)
        {
            const CQvSoccerPlayer* rival = check.m_arrPlayers[i];
            const CQvEVector3 k = NearestOnGround(p, d, rival->GetPosition());
            const bool onRun = DistSq2D(k, p) <= DistSq2D(d, p) && DistSq2D(k, d) <= DistSq2D(p, d);
            if (onRun && !(TimeOnGround(rival, k) > TimeOnGround(player, k)))
                return false;
            if (!(TimeOnGround(rival, d) > toD))
                return false;
        }
        return true;
    }();
    std::lock_guard<std::mutex> lock(s_tCacheLock);
    player->m_bReachAreaFlag = result;
    player->m_fReachAreaTime = now + 0.5f;
    return result;
}

bool CQvCompaneroCercaParaRemateCondition::Evaluate(float)
{
    CQvSoccerPlayer* player = GetOwner();
    CQvSoccerTeam* team = player ? player->m_pTeam : nullptr;
    const CQvSoccerTeam* rivals = player ? player->GetRivalTeam() : nullptr;
    if (!team || !rivals)
        return false;
    SPlayerList near;
    if (player->GetTeammatesInRadius(near, 20.0f) == 0)
        return false;
    CQvEVector3 postA, postB;
    if (!GroundPosts(qvplayer::RivalGoal(team), postA, postB))
        return false;
    const CQvCampSide* area = rivals->m_pCampSide;
    const CQvEVector3 at = player->GetPosition();
    const CQvEVector3 ground(at.x, 0.0f, at.z);
    if (player->IsNoRivalInTriangle(postA, postB, ground) && InsideArea(area, at))
        return false;
    const CQvEVector3 v = Normalised(player->m_tVelocity);
    // Local (key, player) pairs: other trees weigh the same team-mates at once.
    std::pair<float, CQvSoccerPlayer*> candidates[SPlayerList::kCapacity];
    int32_t count = 0;
    for (int32_t i = 0; i < near.Size(); ++i)
    {
        CQvSoccerPlayer* mate = near.m_arrPlayers[i];
        const CQvEVector3 m = mate->GetPosition();
        if (!InsideArea(area, m) || !InsideArea(area, at) || !mate->IsShotAngleOpen() ||
            mate->GetGoalMouthAngle() * kDegrees < 15.0f || Degrees(v, Normalised(m - at)) > 120.0f ||
            player->IsAnyRivalInTriangle(postA, postB, CQvEVector3(m.x, 0.0f, m.z)) || DistSq(m, at) < 64.0f ||
            !(std::fabs(m.x) < std::fabs(at.x)))
            continue;
        candidates[count++] = {DistSq(m, mate->GetNearestRivalGoalPoint()), mate};
    }
    std::stable_sort(candidates, candidates + count, [](const auto& x, const auto& y) { return x.first < y.first; });
    // The finisher is the team's: written under its lock.
    CQvSoccerTeam::Lock lock(*team);
    team->m_pRematador = count > 0 ? candidates[0].second : nullptr;
    return count > 0;
}
