#include "match/QvCampSide.h"

bool CQvCampSide::IsInAreaBig(const CQvEVector3&) const
{
    // Pending: the point against the side's penalty-area box, with the pitch geometry.
    return false;
}

bool CQvCampSide::IsBallInPenaltyArea() const
{
    // Pending: the ball against the side's penalty-area box, with the pitch geometry.
    return false;
}
