// The interception estimates that several players' trees ask for in one frame
// with the same inputs (every teammate of the rival's marker asks how each of
// the others would cut him off): worked out once a frame, then kept.
#pragma once

#include <cstdint>

#include "core/math/QvEMath.h"

namespace qvplayer {

// FindInterceptionPoint's answer and time for these inputs in the frame of
// the match time `frame`: the kept one when every input, the frame included,
// is the same bit for bit as when it was worked out, else worked out anew.
// Like FindInterceptionPoint, `time` is left as it was when false. Kept per
// thread, a few dozen answers, the newest in place of another.
bool KeptInterceptionTime(float frame, const CQvEVector3& a, const CQvEVector3& b, const CQvEVector3& i, float margin,
                          float limit, float interceptorSpeed, float runnerSpeed, float& time);
// How many answers this thread has worked out rather than taken as kept.
uint64_t CountInterceptionsWorkedOut();

} // namespace qvplayer
