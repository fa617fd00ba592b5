#include "scene/trees/QvEInterception.h"

#include <cmath>

#include "core/math/QvEGeometryHelpers.h"

namespace {

float DotInterception(const CQvEVector3& a, const CQvEVector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

} // namespace

bool SolvePursuitMeeting(const CQvEVector3& targetPosition, const CQvEVector3& targetVelocity,
                         const CQvEVector3& pursuerPosition, float pursuerSpeed, CQvEVector3& runVelocity, float& time)
{
    if (!(pursuerSpeed > 0.0f))
        return false;
    const CQvEVector3 d = targetPosition - pursuerPosition;
    const double c = DotInterception(d, d);
    if (c == 0.0)
    {
        time = 0.0f;
        runVelocity = CQvEVector3(0.0f, 0.0f, 0.0f);
        return true;
    }
    // (v.v - s^2) t^2 + 2 (d.v) t + d.d = 0, in double: the roots of near-equal speeds cancel badly in float.
    const double a = double(DotInterception(targetVelocity, targetVelocity)) - double(pursuerSpeed) * pursuerSpeed;
    const double b = 2.0 * DotInterception(d, targetVelocity);
    double t = -1.0;
    if (std::fabs(a) < 1e-12)
    {
        if (b < 0.0)
            t = -c / b;
    }
    else
    {
        const double disc = b * b - 4.0 * a * c;
        if (disc < 0.0)
            return false;
        const double root = std::sqrt(disc);
        const double t1 = (-b - root) / (2.0 * a);
        const double t2 = (-b + root) / (2.0 * a);
        const double lo = t1 < t2 ? t1 : t2, hi = t1 < t2 ? t2 : t1;
        t = lo > 0.0 ? lo : hi;
    }
    if (!(t > 0.0) || !std::isfinite(t))
        return false;
    time = float(t);
    runVelocity = (d + targetVelocity * time) / time;
    return true;
}

bool FindInterceptionPoint(const CQvEVector3& a, const CQvEVector3& b, const CQvEVector3& i, float margin, float limit,
                           float interceptorSpeed, float runnerSpeed, CQvEVector3& point, float& time)
{
    point = CQvEVector3(0.0f, 0.0f, 0.0f);
    if (!(runnerSpeed > 0.0f) || !(interceptorSpeed > 0.0f) || limit < margin)
        return false;
    const CQvEVector3 path = b - a;
    // How much sooner the interceptor gets to the point of the path at fraction f.
    auto lead = [&](float f) {
        const CQvEVector3 x = a + path * f;
        return ApproxSqrt((x - a).LengthSq()) / runnerSpeed - ApproxSqrt((x - i).LengthSq()) / interceptorSpeed;
    };
    if (!(lead(1.0f) >= margin))
        return false;
    float lo = 0.0f, hi = lead(0.0f) >= margin ? 0.0f : 1.0f;
    for (int32_t round = 0; round < 100 && hi - lo >= 0.05f; ++round)
    {
        const float mid = (lo + hi) * 0.5f;
        if (lead(mid) >= margin)
            hi = mid;
        else
            lo = mid;
    }
    point = a + path * hi;
    // Back towards a, a tenth of the way at a time, while the lead stays above the limit.
    float f = hi;
    for (int32_t round = 0; round < 100 && f > 0.0f && lead(f) > limit; ++round)
        f = f - hi * 0.1f > 0.0f ? f - hi * 0.1f : 0.0f;
    time = ApproxSqrt((a + path * f - i).LengthSq()) / interceptorSpeed;
    return true;
}
