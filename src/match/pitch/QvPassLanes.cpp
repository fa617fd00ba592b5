#include "match/pitch/QvPassLanes.h"

#include <algorithm>
#include <cmath>

#include "match/pitch/QvCamp.h"
#include "match/player/QvSoccerPlayerQueries.h"

namespace qvlanes {

float BlockingHalfLength(const CQvEVector3& at, const CQvEVector3& facing, const CQvEVector3& origin)
{
    const CQvEVector3 toOrigin = qvplayer::Normalised(CQvEVector3(origin.x - at.x, 0.0f, origin.z - at.z));
    return qvplayer::AngleDegrees(facing, toOrigin) < 60.0f ? 1.25f : 0.6f;
}

SLane MakeLane(const CQvEVector3& origin, const CQvEVector3& target)
{
    const CQvEVector2 o = Vector3ToPitch2(origin);
    const CQvEVector2 t = Vector3ToPitch2(target);
    CQvEVector2 line(t.x - o.x, t.y - o.y);
    const float length = std::sqrt(line.x * line.x + line.y * line.y);
    line = length > 1e-7f ? CQvEVector2(line.x / length, line.y / length) : CQvEVector2(0.0f, 1.0f);
    // Square to the pass line.
    return SLane{o, t, CQvEVector2(-line.y, line.x)};
}

bool IsLaneCutBy(const SLane& lane, const CQvEVector2& c, float w, float* crossingKey)
{
    const CQvEVector2& o = lane.m_tOrigin;
    const CQvEVector2& t = lane.m_tTarget;
    const CQvEVector2& across = lane.m_tAcross;
    const CQvEVector2 a(c.x - across.x * w, c.y - across.y * w);
    const CQvEVector2 b(c.x + across.x * w, c.y + across.y * w);
    auto cross = [](const CQvEVector2& p, const CQvEVector2& q, const CQvEVector2& s) {
        return (q.x - p.x) * (s.y - p.y) - (q.y - p.y) * (s.x - p.x);
    };
    // Proper or touching crossing of the two segments.
    const float d1 = cross(a, b, o), d2 = cross(a, b, t), d3 = cross(o, t, a), d4 = cross(o, t, b);
    const bool cut = ((d1 <= 0.0f && d2 >= 0.0f) || (d1 >= 0.0f && d2 <= 0.0f)) &&
                     ((d3 <= 0.0f && d4 >= 0.0f) || (d3 >= 0.0f && d4 <= 0.0f)) && !(d1 == 0.0f && d2 == 0.0f);
    if (cut && crossingKey)
    {
        // Where along a-b the pass line crosses it.
        const float denominator = d3 - d4;
        const float s = denominator != 0.0f ? std::clamp(d3 / denominator, 0.0f, 1.0f) : 0.5f;
        const float fromNearer = std::min(s, 1.0f - s) * 2.0f * w;
        *crossingKey = fromNearer * fromNearer;
    }
    return cut;
}

bool IsLaneCut(const CQvEVector3& origin, const CQvEVector3& target, const CQvEVector3& at, const CQvEVector3& facing,
               float* crossingKey)
{
    return IsLaneCutBy(MakeLane(origin, target), Vector3ToPitch2(at), BlockingHalfLength(at, facing, origin),
                       crossingKey);
}

} // namespace qvlanes
