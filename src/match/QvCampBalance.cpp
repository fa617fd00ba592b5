#include "match/QvCamp.h"

void CQvCamp::ComputeMatchBalance(int32_t)
{
    // Pending: the forecast balance of the 3-D match against the period simulation.
}
