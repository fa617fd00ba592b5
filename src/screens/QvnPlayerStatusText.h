// A player's squad status as the squad screen names it ("new", "listed for
// transfer", "on loan", "leaving" ...) and the colour it is shown in; the
// player tables sort by it.
#pragma once

#include "core/QvEString.h"
#include "core/math/QvEMath.h"

class CQvnEquipo;
class CQvnJugador;

// The first rule that holds for the player, seen from the current manager's
// club: its translated text, its colour (the default grey when none but the
// last holds). A youth player promoted into the line-up is "promoted" on the
// squad screen and "promoted from the youth team" everywhere else.
CQvEString GetPlayerStatus(CQvnJugador* player, bool onSquadScreen, CQvEColor& colour);
// The status on the screen shown.
CQvEString GetPlayerStatusText(CQvnJugador* player);
// He leaves the club with another club's accepted offer, or he goes in exchange
// in one of the club's own.
bool IsPlayerSold(const CQvnJugador* player, const CQvnEquipo* club);
