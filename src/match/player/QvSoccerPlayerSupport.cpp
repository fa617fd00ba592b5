// Support for the teammate on the ball: where the play will be a moment from
// now, the point a player runs to for a short pass, and whether another
// teammate can cut off the rival on the ball; with the point-set helpers of
// the free-space search.
#include <cmath>
#include <cstring>

#include "match/ball/QvBall.h"
#include "match/pitch/QvCamp.h"
#include "match/pitch/QvGoal.h"
#include "match/pitch/QvPassLanes.h"
#include "match/player/QvKeptInterception.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/player/QvSoccerPlayerQueries.h"
#include "match/player/QvSoccerPlayerRuns.h"
#include "match/states/QvMatchClock.h"
#include "match/team/QvSoccerTeam.h"

using namespace qvplayer;

namespace {

const CQvEVector3 kZero(0.0f, 0.0f, 0.0f);
const CQvEVector3 kUp(0.0f, 1.0f, 0.0f);

float Now() { return g_pMatchClock ? g_pMatchClock->GetTime() : 0.0f; }

// The pitch's thirds along the length: end third A (0.66..1 of the length
// from z = -52.45), the middle third, end third B.
void ThirdOf(const CQvEVector3& p, float& zMin, float& zMax)
{
    const float u = (p.z + 52.45f) / 104.9f;
    const float a = 0.66f, b = 0.33f;
    const float lo = u >= a && u <= 1.0f ? a : (u >= b && u <= a ? b : 0.0f);
    const float hi = lo == a ? 1.0f : (lo == b ? a : b);
    zMin = -52.45f + 104.9f * lo;
    zMax = -52.45f + 104.9f * hi;
}

// The fan of directions: count unit ground directions spread evenly over
// the angle, centred on the direction.
TQvPoints MakeDirectionFan(const CQvEVector3& direction, float angleDeg, int32_t count)
{
    TQvPoints out;
    if (!(angleDeg > 0.0f) || angleDeg > 360.0f || count <= 0)
        return out;
    const CQvEVector3 d = Normalised(CQvEVector3(direction.x, 0.0f, direction.z));
    if (count == 1)
    {
        out.Append(d);
        return out;
    }
    const float spread = angleDeg * 3.14159265f / 180.0f;
    for (int32_t i = 0; i < count; ++i)
    {
        CQvEQuaternion q;
        q.FromAxisAngle(kUp, spread * static_cast<float>(i) / static_cast<float>(count - 1) - spread * 0.5f);
        CQvEVector3 v = d;
        v.Rotate(q);
        out.Append(Normalised(v));
    }
    return out;
}

} // namespace

CQvEVector3& CQvSoccerPlayer::GetPlayReference(CQvEVector3& out, float k, CQvEVector3& direction,
                                               CQvSoccerPlayer*& mate, bool& onBall) const
{
    mate = nullptr;
    direction = kZero;
    onBall = false;
    out = kZero;
    const CQvBall* ball = g_pBall;
    if (!ball)
        return out;
    CQvSoccerPlayer* owner = ball->GetOwner();
    CQvSoccerPlayer* kicker = ball->GetLastKicker();
    if (owner == this || (!owner && kicker == this))
    {
        onBall = true;
        return out;
    }
    CQvSoccerPlayer* holder = owner ? owner : kicker;
    if (holder && m_pTeam && holder->m_pTeam == m_pTeam)
    {
        const float s = holder->GetCurrentGaitSpeed();
        const CQvEVector3 a = holder->GetAttackDirection();
        out = s < 3.0f ? holder->GetPosition() : holder->GetPosition() + a * (s * k * 0.75f);
        direction = a;
        mate = holder;
    }
    else
    {
        // Where the ball itself will be.
        direction = GetAttackDirection();
        if (ball->m_arrPath.count > 60)
            out = ball->m_arrPath[60];
        else
            out = ball->GetPosition() + direction * (ball->GetSpeed() * 0.75f);
    }
    out.y = 0.0f;
    return out;
}

CQvEVector3& CQvSoccerPlayer::GetShortPassSupportPoint(CQvEVector3& out)
{
    return GetShortPassSupportPoint(out, SSupportRunValues{});
}

CQvEVector3& CQvSoccerPlayer::GetShortPassSupportPoint(CQvEVector3& out, const SSupportRunValues& values)
{
    CQvEVector3 ref, dir;
    CQvSoccerPlayer* mate = nullptr;
    bool onBall = false;
    GetPlayReference(ref, values.m_fHorizon, dir, mate, onBall);
    CQvEVector3 side;
    CQvEVector3 sidePoint;
    GetNearerSidePoint(sidePoint, ref.x, ref.y, ref.z, dir.x, dir.z, side);
    TQvEDArray<float> distances;
    distances.Append(values.m_fNear);
    distances.Append(values.m_fFar);
    TQvPoints candidates = SampleRing(ref, side, values.m_fSpread, 8, distances);
    candidates = KeepPointsWithin(candidates, m_tPosition, values.m_fReach * GetMaxSpeed());

    float zMin = 0.0f, zMax = 0.0f;
    ThirdOf(m_tPosition, zMin, zMax);
    TQvPoints ahead;
    if (m_pTeam)
    {
        // Teammates' fields: written under the team's lock.
        CQvSoccerTeam::Lock lock(*m_pTeam);
        m_pTeam->UpdatePredictedPositions(m_pTeam->m_tPlayers, values.m_fHorizon, false);
        for (int32_t i = 0; i < m_pTeam->m_tPlayers.Size(); ++i)
        {
            const CQvSoccerPlayer* p = m_pTeam->m_tPlayers.m_arrPlayers[i];
            const CQvEVector3 at = p->GetPredictedPosition();
            if (p != this && p != mate && at.z >= zMin && at.z <= zMax)
                ahead.Append(at);
        }
    }
    const CQvEVector3 f = m_tPosition + GetAttackDirection() * (0.625f * GetMaxSpeed());
    ahead = FilterPointsAhead(ahead, f);
    if (ahead.count)
    {
        // Never beyond the teammate nearest to f who is already ahead in this third.
        const TQvPoints sorted = SortPointsByDistance(ahead, f);
        candidates = FilterPointsByRivalGoalLine(candidates, sorted[0], false);
    }

    const CQvSoccerPlayer* owner = g_pBall ? g_pBall->GetOwner() : nullptr;
    if ((owner && owner->m_iDemarcacion == QVN_DEMARCACION_PORTERO) || candidates.count == 0 || onBall)
    {
        out = m_tDemarcacionPoint + GetAttackDirection() * 3.0f;
        m_bInRun = false;
        return out;
    }
    CQvEVector3 a = ref + side * 8.0f;
    a.y = 0.0f;
    ChooseUnmarkingPoint(out, candidates, 1.25f, a, ref, mate, 0);
    m_bInRun = true;
    return out;
}

namespace {

// Every teammate of a rival's marker asks the same of the others in a frame:
// each interceptor's answer is kept with what it was worked out from, bit for
// bit, and taken again while all of that is the same. Kept per thread, for
// the last few teams asked.
struct SCutAnswer
{
    const CQvSoccerPlayer* m_pPlayer = nullptr;
    float m_afInputs[4] = {};
    bool m_bFound = false;
    float m_fValue = 0.0f;
};

struct SCutAnswers
{
    const CQvSoccerTeam* m_pTeam = nullptr;
    float m_afInputs[8] = {};
    SCutAnswer m_aAnswers[SPlayerList::kCapacity];
};

bool SameBits(const float* a, const float* b, size_t count) { return std::memcmp(a, b, count * sizeof(float)) == 0; }

SCutAnswers& CutAnswersOf(const CQvSoccerTeam* team)
{
    constexpr uint32_t kTeams = 4;
    thread_local SCutAnswers t_aAnswers[kTeams];
    thread_local uint32_t t_uNext = 0;
    for (SCutAnswers& answers : t_aAnswers)
        if (answers.m_pTeam == team)
            return answers;
    SCutAnswers& answers = t_aAnswers[t_uNext];
    t_uNext = (t_uNext + 1) % kTeams;
    answers = SCutAnswers{};
    answers.m_pTeam = team;
    return answers;
}

} // namespace

bool CQvSoccerPlayer::CanTeammateCutRival(CQvSoccerPlayer* rival)
{
    if (!rival || !m_pTeam)
        return false;
    const CQvGoal* own = OwnGoal(m_pTeam);
    const CQvEVector3 a = rival->GetPosition();
    const CQvEVector3 g = own ? own->GetNearestGoalPoint(a) : OwnGoalCentre(m_pTeam);
    const float rivalSpeed = ApproxSqrt(rival->GetGaitSpeed(3, false));
    const float now = Now();
    SCutAnswers& kept = CutAnswersOf(m_pTeam);
    const float inputs[8] = {now, a.x, a.y, a.z, g.x, g.y, g.z, rivalSpeed};
    if (!SameBits(kept.m_afInputs, inputs, 8))
    {
        std::memcpy(kept.m_afInputs, inputs, sizeof(inputs));
        for (SCutAnswer& answer : kept.m_aAnswers)
            answer.m_pPlayer = nullptr;
    }
    // The outfield teammates but him, in the team's order (his first entry
    // left out, the goalkeepers and empty places skipped).
    const CQvSoccerPlayer* recorded[SPlayerList::kCapacity];
    float values[SPlayerList::kCapacity];
    int32_t count = 0;
    bool skipped = false, result = false;
    const SPlayerList& players = m_pTeam->m_tPlayers;
    for (int32_t i = 0; i < players.Size(); ++i)
    {
        CQvSoccerPlayer* k = players.m_arrPlayers[i];
        if (k == this && !skipped)
        {
            skipped = true;
            continue;
        }
        if (!k || k->m_iDemarcacion == QVN_DEMARCACION_PORTERO)
            continue;
        const CQvEVector3 at = k->GetPosition();
        const float speed = ApproxSqrt(k->GetGaitSpeed(4, false));
        const float own[4] = {at.x, at.y, at.z, speed};
        SCutAnswer& answer = kept.m_aAnswers[i];
        if (answer.m_pPlayer != k || !SameBits(answer.m_afInputs, own, 4))
        {
            float value = 0.0f;
            answer.m_bFound = qvplayer::KeptInterceptionTime(now, a, g, at, 0.1f, 1.5f, speed, rivalSpeed, value);
            answer.m_fValue = value;
            answer.m_pPlayer = k;
            std::memcpy(answer.m_afInputs, own, sizeof(own));
        }
        recorded[count] = k;
        values[count++] = answer.m_fValue;
        result = result || answer.m_bFound;
    }
    // Recorded as the estimate itself records it, in the same order.
    m_pTeam->RecordEstimates(recorded, values, count, now);
    return result;
}

CQvEVector3& CQvSoccerPlayer::GetNearerSidePoint(CQvEVector3& out, float x, float height, float z, float offX,
                                                 float offZ, CQvEVector3& direction) const
{
    const CQvEVector3 first(x + offZ, 0.0f, z - offX);
    const CQvEVector3 second(x - offZ, 0.0f, z + offX);
    out = DistSq2D(first, m_tPosition) < DistSq2D(second, m_tPosition) ? first : second;
    direction = Normalised(out - CQvEVector3(x, height, z));
    return out;
}

TQvPoints CQvSoccerPlayer::SampleRing(const CQvEVector3& centre, const CQvEVector3& direction, float angleDeg,
                                      int32_t count, const TQvEDArray<float>& distances) const
{
    TQvPoints out;
    const TQvPoints fan = MakeDirectionFan(direction, angleDeg, count);
    for (uint32_t d = 0; d < distances.count; ++d)
        for (uint32_t i = 0; i < fan.count; ++i)
            out.Append(centre + fan[i] * distances[d]);
    return out;
}

TQvPoints CQvSoccerPlayer::KeepPointsWithin(const TQvPoints& points, const CQvEVector3& centre, float r) const
{
    TQvPoints out;
    for (uint32_t i = 0; i < points.count; ++i)
        if ((points[i] - centre).LengthSq() < r * r)
            out.Append(points[i]);
    return out;
}

TQvPoints CQvSoccerPlayer::KeepPointsAwayFrom(TQvPoints points, TQvPoints others, float minDist) const
{
    if (others.count == 0)
        return points;
    TQvPoints out;
    for (uint32_t i = 0; i < points.count; ++i)
    {
        bool away = true;
        for (uint32_t j = 0; j < others.count && away; ++j)
            away = (points[i] - others[j]).LengthSq() > minDist * minDist;
        if (away)
            out.Append(points[i]);
    }
    return out;
}

TQvPoints CQvSoccerPlayer::FilterPointsByRivalGoalLine(const TQvPoints& points, const CQvEVector3& reference,
                                                       bool ahead) const
{
    TQvPoints out;
    const float line = GetDistanceToRivalGoalLine(reference);
    for (uint32_t i = 0; i < points.count; ++i)
    {
        const float d = GetDistanceToRivalGoalLine(points[i]);
        if (ahead ? d < line : d > line)
            out.Append(points[i]);
    }
    return out;
}

TQvPoints CQvSoccerPlayer::FilterPointsAhead(const TQvPoints& points, const CQvEVector3& reference) const
{
    return FilterPointsByRivalGoalLine(points, reference, true);
}

TQvPoints CQvSoccerPlayer::FilterReachableTargets(const TQvPoints& points, const SPlayerList& blockers,
                                                  const CQvEVector3& origin, bool predicted) const
{
    const SPlayerList list = blockers;
    TQvPoints out;
    if (points.count == 0)
        return points;
    // Each blocker's place and segment are the same for every point: worked out once.
    CQvEVector2 at[SPlayerList::kCapacity];
    float half[SPlayerList::kCapacity];
    for (int32_t j = 0; j < list.Size(); ++j)
    {
        const CQvSoccerPlayer* r = list.m_arrPlayers[j];
        const CQvEVector3 place = PositionOf(r, predicted);
        at[j] = Vector3ToPitch2(place);
        half[j] = qvlanes::BlockingHalfLength(place, r->GetVelocity(), origin);
    }
    bool anyCut = false;
    for (uint32_t i = 0; i < points.count; ++i)
    {
        const qvlanes::SLane lane = qvlanes::MakeLane(origin, points[i]);
        bool cut = false;
        for (int32_t j = 0; j < list.Size() && !cut; ++j)
            cut = qvlanes::IsLaneCutBy(lane, at[j], half[j]);
        if (cut)
            anyCut = true;
        else
            out.Append(points[i]);
    }
    return anyCut ? out : points;
}
