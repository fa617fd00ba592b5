// What the ball play asks of the match-time interface and of the play under
// way, shared by the ball-play files of the footballer.
#pragma once

#include <cstdint>

class CQvSoccerPlayer;
class CQvSoccerTeam;
struct CQvKickDesc;

namespace qvballplay {
// Whether the team's tactic card of that kind (0..9) is in play.
bool IsCardActive(const CQvSoccerTeam* team, int32_t kind);
// Whether the match shows its debug display.
bool IsDebugDisplayOn();
// Whether the play under way still runs.
bool IsPlayUnderWayRunning();
// Whether the pass check accepts the pass the kick describes.
bool IsPassable(CQvSoccerPlayer* passer, CQvKickDesc& kick);
} // namespace qvballplay
