#include "ai/conditions/QvIsRandomTimeCondition.h"

#include <cmath>

#include "bt/LeafRegistry.h"
#include "match/states/QvMatchClock.h"

namespace {
const myBT::LeafClass<CQvSoccerPlayer, CQvIsRandomTimeCondition, float, float, float, float>
    s_tRegistration("CQvIsRandomTimeCondition");
} // namespace

bool IsInRange(float value, float lower, float upper) { return lower <= value && value <= upper; }

CQvIsRandomTimeCondition::CQvIsRandomTimeCondition(myBT::Subject<CQvSoccerPlayer>* owner, const char* name,
                                                   float minimum, float maximum, float period, float factor)
    : Condition(owner, name), m_fWindowStart(minimum), m_fWindowEnd(maximum), m_fPeriod(period)
{
    if (factor == 1.0f)
        return;
    const float end = minimum + (maximum - minimum) * factor;
    m_fWindowEnd = end;
    if (end > period)
    {
        m_fWindowStart = minimum - (end - period);
        m_fWindowEnd = period;
    }
}

bool CQvIsRandomTimeCondition::Evaluate(float)
{
    // No clock, no match time to sit in a window.
    if (!g_pMatchClock || !(m_fPeriod > 0.0f))
        return false;
    return IsInRange(std::fmod(g_pMatchClock->GetTime(), m_fPeriod), m_fWindowStart, m_fWindowEnd);
}
