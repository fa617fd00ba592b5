// A match player and the rival goal: how well placed he is for a shot, the
// free lane of a fan of rays, the point of the goal he shoots at, and the
// blocking and rebound points of the defence.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "core/QvECrc32.h"
#include "core/QvELog.h"
#include "core/math/QvEGeometry.h"
#include "core/math/QvEGeometryHelpers.h"
#include "core/math/QvEHitInfo.h"
#include "match/ball/QvBall.h"
#include "match/pitch/QvCamp.h"
#include "match/pitch/QvGoal.h"
#include "match/player/QvSoccerPlayerQueries.h"
#include "match/team/QvSoccerTeam.h"

using namespace qvplayer;

namespace {
constexpr int32_t kRayCount = 30;
constexpr float kRayLength = 1000.0f;
constexpr float kBlockerRadius = 2.0f;
constexpr float kBlockerMinDistance = 2.5f;

CQvEVector3 FlatSoccerPlayerShot(CQvEVector3 v)
{
    v.y = 0.0f;
    return v;
}

const CQvEVector3& FirstPost(const CQvGoal* goal) { return goal->m_pLeftPost->m_tSegment.a; }
const CQvEVector3& SecondPost(const CQvGoal* goal) { return goal->m_pRightPost->m_tSegment.a; }

// The two corners of the goal line of the side's goal.
void GoalLineCorners(int32_t side, CQvEVector3& a, CQvEVector3& b)
{
    const float z = side == 0 ? 52.45f : -52.45f;
    a = CQvEVector3(30.0f, 0.0f, z);
    b = CQvEVector3(-30.0f, 0.0f, z);
    if (const CQvCamp* camp = Camp())
    {
        const SZona& pitch = camp->GetZone(CQvCamp::kWholePitchZone);
        camp->GetRelativePoint(pitch, side == 0 ? 1.0f : 0.0f, 0.0f, a);
        camp->GetRelativePoint(pitch, side == 0 ? 1.0f : 0.0f, 1.0f, b);
    }
}

float RandomUnit15() { return static_cast<float>(RandomNext() & 0x7FFF) / 32767.0f; }

// Where the line through o along e meets the plane through p0 with normal n.
bool LinePlane(const CQvEVector3& n, const CQvEVector3& p0, const CQvEVector3& e, const CQvEVector3& o,
               CQvEVector3& out)
{
    return IntersectLinePlane(n, p0, e, o, out);
}
} // namespace

// ---- Shot geometry

float CQvSoccerPlayer::GetGoalMouthAngle() const
{
    const CQvGoal* goal = RivalGoal(m_pTeam);
    if (!goal)
        return 0.0f;
    const CQvEVector3 a = Normalised(FlatSoccerPlayerShot(FirstPost(goal) - m_tPosition));
    const CQvEVector3 b = Normalised(FlatSoccerPlayerShot(SecondPost(goal) - m_tPosition));
    return std::acos(std::clamp(Dot3(a, b), -1.0f, 1.0f));
}

bool CQvSoccerPlayer::IsShotAngleOpen() const
{
    const CQvGoal* goal = RivalGoal(m_pTeam);
    if (!goal)
        return false;
    const CQvEVector3& first = FirstPost(goal);
    const CQvEVector3& second = SecondPost(goal);
    const CQvEVector3& post = DistSq(first, m_tPosition) < DistSq(second, m_tPosition) ? first : second;
    const CQvEVector3 u = Normalised(post - goal->GetPosition());
    const CQvEVector3 v = Normalised(post - m_tPosition);
    return std::acos(std::clamp(Dot3(u, v), -1.0f, 1.0f)) * 57.29578f >= 30.0f;
}

float CQvSoccerPlayer::GetShotAngleAtNearPost() const
{
    const CQvGoal* goal = RivalGoal(m_pTeam);
    if (!goal)
        return 0.0f;
    const CQvEVector3& first = FirstPost(goal);
    const CQvEVector3& second = SecondPost(goal);
    const CQvEVector3 c =
        FlatSoccerPlayerShot(DistSq2D(first, m_tPosition) <= DistSq2D(second, m_tPosition) ? first : second);
    CQvEVector3 ka, kb;
    GoalLineCorners(1 - SideOf(m_pTeam), ka, kb);
    const CQvEVector3 k = FlatSoccerPlayerShot(DistSq2D(ka, c) <= DistSq2D(kb, c) ? ka : kb);
    const CQvEVector3 toCorner = Normalised(k - c), toPlayer = Normalised(FlatSoccerPlayerShot(m_tPosition) - c);
    return std::acos(std::clamp(Dot3(toCorner, toPlayer), -1.0f, 1.0f));
}

float CQvSoccerPlayer::GetShootingZoneValue() const
{
    if (GetAreaOfPoint(m_tPosition) != 3)
        return 0.0f;
    CQvCamp* camp = Camp();
    if (!camp)
        return 0.2f;
    const int32_t side = SideOf(m_pTeam);
    const int32_t rivalSide = 1 - side;
    CQvCampSide* rival = camp->GetSide(rivalSide);
    // Zones 8 and 9 lie at the positive-z end, which side 1 attacks; 10 and 11 at the other.
    if (rival && rival->GetGoalAreaZone().ContainsXZ(m_tPosition))
        return 1.0f;
    if (camp->GetZone(side == 1 ? 8 : 10).ContainsXZ(m_tPosition))
        return 0.85f;
    if (rival && rival->IsInAreaBig(m_tPosition))
        return 0.7f;
    if (camp->GetZone(side == 1 ? 9 : 11).ContainsXZ(m_tPosition))
        return 0.35f;
    return 0.2f;
}

bool GetGoalLineBlockPoint(const CQvSoccerPlayer* player, const CQvSoccerPlayer* other, CQvEVector3& out)
{
    if (!player || !other)
        return false;
    // The vertical plane through the other and the goal: its normal lies flat, across the line joining them.
    const CQvEVector3 d = OwnGoalCentre(player->m_pTeam) - other->m_tPosition;
    const CQvEVector3 normal(-d.z, 0.0f, d.x);
    return LinePlane(normal, other->m_tPosition, CQvEVector3(1.0f, 0.0f, 0.0f), player->m_tPosition, out);
}

CQvEVector3& GetReboundPoint(CQvEVector3& out, const CQvSoccerPlayer* player)
{
    const CQvSoccerTeam* team = player ? player->m_pTeam : nullptr;
    const CQvSoccerPlayer* keeper = team ? team->m_pGoalkeeper : nullptr;
    CQvCamp* camp = Camp();
    if (!keeper || !camp)
    {
        out = CQvEVector3(0.0f, 0.0f, 0.0f);
        return out;
    }
    const int32_t side = SideOf(keeper->m_pTeam);
    const CQvCampSide* own = camp->GetSide(side);
    const CQvCampSide* rival = camp->GetSide(1 - side);
    if (!own || !rival)
    {
        out = CQvEVector3(0.0f, 0.0f, 0.0f);
        return out;
    }
    const CQvEVector3& kp = keeper->m_tPosition;
    const float line = side == 0 ? 52.45f : -52.45f;
    auto deeper = [&](const CQvEVector3& corner) { return std::fabs(kp.z - line) < std::fabs(corner.z - line); };
    CQvEVector3 c1, c2;
    if (deeper(own->GetGoalAreaCornerA()))
    {
        c1 = own->GetGoalAreaCornerA();
        c2 = own->GetGoalAreaCornerB();
    }
    else if (deeper(own->GetPenaltyAreaCornerA()))
    {
        c1 = own->GetPenaltyAreaCornerA();
        c2 = own->GetPenaltyAreaCornerB();
    }
    else
    {
        c1 = rival->GetPenaltyAreaCornerA();
        c2 = rival->GetPenaltyAreaCornerB();
    }
    const CQvEVector3 e1 = Normalised(c1 - kp), e2 = Normalised(c2 - kp);
    const CQvEVector3 f = Normalised(keeper->GetVelocity());
    const float r = RandomRange(0.0f, 1.0f);
    const float w = std::fabs(Dot3(f, e1)) > std::fabs(Dot3(f, e2)) ? 0.2f + 0.1f * r : 0.7f + 0.1f * r;
    out = own->GetGoalAreaCornerA() * w + own->GetGoalAreaCornerB() * (1.0f - w);
    return out;
}

// ---- The free lane

int32_t ChooseShotLaneRay(const CQvRayCastingHelper* rays, int32_t count, bool& free)
{
    free = false;
    if (!rays || count <= 0)
        return 0;
    uint32_t least = 10000;
    for (int32_t i = 0; i < count; ++i)
        least = std::min(least, rays[i].m_uHitCount);
    if (least == 0)
    {
        // The longest run of consecutive free rays; its middle (the earlier of two).
        free = true;
        int32_t bestStart = -1, bestLength = 0;
        for (int32_t i = 0; i < count;)
        {
            if (rays[i].m_uHitCount != 0)
            {
                ++i;
                continue;
            }
            int32_t j = i;
            while (j < count && rays[j].m_uHitCount == 0)
                ++j;
            if (j - i > bestLength)
            {
                bestStart = i;
                bestLength = j - i;
            }
            i = j;
        }
        return bestStart + (bestLength - 1) / 2;
    }
    int32_t chosen = 0;
    float farthest = -1.0f;
    for (int32_t i = 0; i < count; ++i)
        if (rays[i].m_fNearestHitDist > farthest && rays[i].m_fNearestHitDist > 0.0f)
        {
            farthest = rays[i].m_fNearestHitDist;
            chosen = i;
        }
    return chosen;
}

CQvEVector3 CQvSoccerPlayer::FindShotLanePoint(float spreadDegrees, bool centred) const
{
    const CQvEVector3 p = m_tPosition;
    const CQvEVector3 g = RivalGoalCentre(m_pTeam);
    const CQvEVector3 o = OwnGoalCentre(m_pTeam);
    const CQvEVector3 d = Normalised(g - p);
    const float base = std::atan2(d.z, d.x);
    const float spread = spreadDegrees * 2.0f * 3.1415927f / 360.0f;
    const float step = spread / static_cast<float>(kRayCount);
    const int32_t side = SideOf(m_pTeam);
    // The fan opens to one side only, by the team's end and the half of the width he stands in.
    const bool turnNegative = (side == 0 && p.x >= 0.0f) || (side == 1 && p.x < 0.0f);

    CQvEVector3 blockers[SPlayerList::kCapacity];
    int32_t blockerCount = 0;
    const CQvSoccerTeam* rivals = GetRivalTeam();
    if (const SPlayerList* list = PlayersOf(rivals))
        for (int32_t i = 0; i < list->Size(); ++i)
        {
            const CQvSoccerPlayer* r = list->m_arrPlayers[i];
            if (r && !IsKeeperSlot(rivals, r) && (r->m_tPosition - p).Length() > kBlockerMinDistance)
                blockers[blockerCount++] = r->m_tPosition;
        }

    CQvRayCastingHelper rays[kRayCount];
    for (int32_t i = 0; i < kRayCount; ++i)
    {
        const float offset = static_cast<float>(i) * step;
        const float theta = turnNegative ? base - offset + (centred ? spread / 2.0f : 0.0f)
                                         : base + offset - (centred ? spread / 2.0f : 0.0f);
        CQvRayCastingHelper& ray = rays[i];
        ray.m_tDirection = Normalised(CQvEVector3(std::cos(theta), p.y, std::sin(theta)));
        const SSegment3D segment(p, p + ray.m_tDirection * kRayLength);
        float best = 10000.0f;
        for (int32_t b = 0; b < blockerCount; ++b)
        {
            CQvEHitInfo hit;
            if (!segment.IntersectSphere(blockers[b], kBlockerRadius, hit))
                continue;
            ++ray.m_uHitCount;
            const float dist = (hit.m_vPoint - p).Length();
            if (dist < best)
            {
                best = dist;
                ray.m_tNearestHit = hit.m_vPoint;
            }
        }
        if (ray.m_uHitCount != 0)
            ray.m_fNearestHitDist = best;
        else
            ray.m_tNearestHit = CQvEVector3(0.0f, 0.0f, 0.0f);
    }

    bool free = false;
    const int32_t chosen = ChooseShotLaneRay(rays, kRayCount, free);
    CQvEVector3 result = p;
    if (free)
        result = p + rays[chosen].m_tDirection * (0.5f * std::min((g - p).Length(), (o - p).Length()));
    else
        result = (p + rays[chosen].m_tNearestHit) * 0.5f;
    return qvplayer::ClampToPitch(result, 0.5f);
}

// ---- The shot's target

bool CQvSoccerPlayer::IsGoalOpen() const
{
    if (m_tPosition.x < -12.0f || m_tPosition.x > 12.0f)
        return false;
    const CQvGoal* goal = RivalGoal(m_pTeam);
    if (!goal || !g_pBall || std::fabs(m_tPosition.z - goal->GetPosition().z) > 12.0f)
        return false;
    const CQvEVector3& a = FirstPost(goal);
    const CQvEVector3& b = SecondPost(goal);
    const CQvEVector3& c = g_pBall->GetPosition();
    if (const SPlayerList* rivals = PlayersOf(GetRivalTeam()))
        for (int32_t i = 0; i < rivals->Size(); ++i)
            if (const CQvSoccerPlayer* r = rivals->m_arrPlayers[i])
            {
                const CQvEVector3& q = r->m_tPosition;
                if (PointInTriangle(a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z, q.x, q.y, q.z))
                    return false;
            }
    return true;
}

CQvEVector3 CQvSoccerPlayer::GetBestDestinyGoal(bool log, bool allowEpicMiss, bool skipOpenGoalTest, bool commit)
{
    const CQvGoal* goal = RivalGoal(m_pTeam);
    if (!goal)
    {
        m_tShotTarget = RivalGoalCentre(m_pTeam);
        return m_tShotTarget;
    }
    const CQvEVector3 c = goal->GetPosition();
    const CQvEVector3& first = FirstPost(goal);
    const CQvEVector3& second = SecondPost(goal);

    // The goal's mouth as the shooter sees it: the posts projected on the
    // vertical plane through the centre that faces him.
    const CQvEVector3 n = Normalised(CQvEVector3(m_tPosition.x - c.x, 0.0f, m_tPosition.z - c.z));
    const CQvEVector3 a = first - n * Dot3(first - c, n);
    const CQvEVector3 b = second - n * Dot3(second - c, n);
    const CQvSoccerTeam* rivals = GetRivalTeam();
    const CQvSoccerPlayer* keeper = rivals ? rivals->m_pGoalkeeper : nullptr;
    SSegment3D(a, b).ClosestPoint(keeper ? keeper->m_tPosition : c, m_tShotKeeperPoint);
    const CQvEVector3 k = m_tShotKeeperPoint;
    m_fShotDistSqA = DistSq(k, a);
    m_fShotDistSqB = DistSq(k, b);
    const bool farA = m_fShotDistSqA > m_fShotDistSqB;
    m_tShotFarPoint = farA ? a : b;

    const float r = RandomUnit15();
    CQvCamp* camp = Camp();
    const bool scores = camp && camp->IsShotGoal(this, false, commit);

    enum EKind
    {
        TOP_CORNER,
        INSIDE,
        EPIC_MISS,
        POST,
        CROSSBAR,
        WIDE,
        OVER,
        CHOOSE
    };
    EKind kind = CHOOSE;
    if (camp && camp->m_pDesignatedPlayer == this)
        kind = TOP_CORNER;
    else if (camp && camp->m_bSetPieceMode)
        kind = scores ? INSIDE : CHOOSE;
    else
        kind = scores ? TOP_CORNER : CHOOSE;
    if (kind == CHOOSE)
    {
        if (!skipOpenGoalTest && IsGoalOpen())
            kind = INSIDE;
        else if (r < 0.1f && allowEpicMiss)
            kind = EPIC_MISS;
        else if (r < 0.15f)
            kind = POST;
        else if (r < 0.2f)
            kind = CROSSBAR;
        else if (r < 0.6f)
            kind = WIDE;
        else
            kind = OVER;
    }

    const SSegment3D& bar = goal->m_pCrossbar->m_tSegment;
    const float h = bar.a.y;
    auto randomPost = [&]() -> const CQvEVector3& { return (RandomNext() & 1u) ? first : second; };
    const char* text = "";
    CQvEVector3& t = m_tShotTarget;
    switch (kind)
    {
    case TOP_CORNER:
        t = farA ? first : second;
        t.x *= 0.75f;
        t.y = h - 0.5f;
        text = "dispara a la escuadra";
        break;
    case INSIDE:
        t = k + (m_tShotFarPoint - k) * RandomRange(0.2f, 0.95f);
        t.y = RandomRange(0.5f, h - 0.3f);
        text = "dispara al interior de la porteria";
        break;
    case EPIC_MISS:
        t = k + (m_tShotFarPoint - k) * RandomRange(-2.0f, 3.0f);
        t.y = h + RandomRange(4.0f, 10.0f);
        text = "realiza un fallo epico";
        break;
    case POST:
        t = randomPost();
        t.y = RandomRange(0.5f, h - 0.3f);
        text = "dispara al poste";
        break;
    case CROSSBAR:
        t = bar.a + (bar.b - bar.a) * RandomRange(0.05f, 0.95f);
        text = "dispara al larguero";
        break;
    case WIDE:
        t = randomPost();
        t.x *= RandomRange(1.1f, 1.2f);
        t.y = RandomRange(0.5f, h - 0.3f);
        text = "dispara al lado del poste";
        break;
    case OVER:
    case CHOOSE:
        t = bar.a + (bar.b - bar.a) * RandomRange(0.05f, 0.95f);
        t.y *= RandomRange(1.2f, 1.6f);
        text = "dispara encima del larguero";
        break;
    }
    if (log)
        LogPrintf("[CQvSoccerPlayer::GetBestDestinyGoal] %s %s\n", GetName(), text);
    return t;
}
