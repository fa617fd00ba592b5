#pragma once
// Where a chaser meets a moving target, and where a defender cuts off a
// runner's straight path. A non-positive speed has no answer.
#include "core/math/QvEMath.h"

// A pursuer at constant speed running straight to meet a target moving at
// constant velocity: the earliest t > 0 with |target + velocity t - pursuer|
// = speed t. True with that time and the run velocity (its length the
// speed); a target already reached gives time 0 and no run.
bool SolvePursuitMeeting(const CQvEVector3& targetPosition, const CQvEVector3& targetVelocity,
                         const CQvEVector3& pursuerPosition, float pursuerSpeed, CQvEVector3& runVelocity, float& time);

// A runner goes from a to b at runnerSpeed; the interceptor starts at i. The
// point of the path nearest a that the interceptor reaches at least `margin`
// seconds before the runner, found by bisection to 5 % of the path; from
// there the point steps back towards a by tenths while the interceptor's
// lead stays above `limit`, and `time` is the interceptor's time to where it
// stops. False, with the point cleared and the time untouched, when a speed
// is not positive, the limit is below the margin or even at b the lead is
// short of the margin. Distances use ApproxSqrt, as the callers are tuned to.
bool FindInterceptionPoint(const CQvEVector3& a, const CQvEVector3& b, const CQvEVector3& i, float margin, float limit,
                           float interceptorSpeed, float runnerSpeed, CQvEVector3& point, float& time);
