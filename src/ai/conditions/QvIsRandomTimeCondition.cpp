#include "ai/conditions/QvIsRandomTimeCondition.h"

#include <cmath>

#include "bt/LeafRegistry.h"
#include "match/states/QvMatchClock.h"

namespace {
const myBT::LeafClass<CQvSoccerPlayer, CQvIsRandomTimeCondition, float, float, float, float>
    s_tRegistration("CQvIsRandomTimeCondition");
} // namespace

bool IsInRange(float value, float lower, float upper) { return lower <= value && value <= upper; }

namespace {
struct SWindow
{
    float m_fStart;
    float m_fEnd;
};

SWindow MakeWindow(float minimum, float maximum, float period, float factor)
{
    if (factor == 1.0f)
        return SWindow{minimum, maximum};
    const float end = minimum + (maximum - minimum) * factor;
    if (end > period)
        return SWindow{minimum - (end - period), period};
    return SWindow{minimum, end};
}

bool IsInWindow(const SWindow& window, float period)
{
    // No clock, no match time to sit in a window.
    if (!g_pMatchClock || !(period > 0.0f))
        return false;
    return IsInRange(std::fmod(g_pMatchClock->GetTime(), period), window.m_fStart, window.m_fEnd);
}
} // namespace

CQvIsRandomTimeCondition::CQvIsRandomTimeCondition(myBT::Subject<CQvSoccerPlayer>* owner, const char* name,
                                                   float minimum, float maximum, float period, float factor)
    : Condition(owner, name), m_fPeriod(period)
{
    const SWindow window = MakeWindow(minimum, maximum, period, factor);
    m_fWindowStart = window.m_fStart;
    m_fWindowEnd = window.m_fEnd;
}

bool CQvIsRandomTimeCondition::Evaluate(float) { return IsInWindow(SWindow{m_fWindowStart, m_fWindowEnd}, m_fPeriod); }

bool CQvIsRandomTimeCondition::IsNow(float minimum, float maximum, float period, float factor)
{
    return IsInWindow(MakeWindow(minimum, maximum, period, factor), period);
}
