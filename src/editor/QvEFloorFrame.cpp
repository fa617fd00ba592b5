// The floor's per-frame update.
#include "editor/QvEFloor.h"

bool CQvEFloor::FrameMove(float dt)
{
    // Pending: the visible window, the quicksand ripples, the beetles, ambient effects and the walk grid.
    (void)dt;
    return false;
}

void CQvEFloor::BakeColourMap()
{
    // Pending: bakes one texel a tile of base colour, lit tint and noise, blurred.
}
