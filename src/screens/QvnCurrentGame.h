// What the game's widgets read of the game in progress: the current
// manager's club, the match on screen and the screen shown. Each answers
// null (or empty) when no game runs.
#pragma once

class CQvEString;
class CQvnEquipo;
class CQvnPartido;

CQvnEquipo* QvnCurrentEquipo();
// The match the match-day screens show (the club model's current match).
const CQvnPartido* QvnCurrentPartido();
// The name of the screen shown; empty without a game.
const CQvEString& QvnCurrentScreenName();
