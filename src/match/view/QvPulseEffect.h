// The pulse a kick leaves on the grass at its target: a shrinking ring for a
// long pass under direct assault (kick kind 14), a growing one for a through
// ball to the most advanced player (kind 16).
#pragma once

struct CQvKickDesc;

// Hands the kick's pulse to the pitch's field effects; other kinds make none.
void AddKickPulseEffect(const CQvKickDesc& kick);
