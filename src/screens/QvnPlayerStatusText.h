// A player's squad status as the squad screen names it ("new", "listed for
// transfer", "on loan", "leaving" ...); the player tables sort by it.
#pragma once

#include "core/QvEString.h"

class CQvnJugador;

CQvEString GetPlayerStatusText(CQvnJugador* player);
