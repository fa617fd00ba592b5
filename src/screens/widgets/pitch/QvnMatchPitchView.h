// A club's line-up on a pitch drawn in perspective (the pre-match, half-time
// and full-time screens): a small shirt for each starter at his place in the
// tactic, the club's playing style over the pitch, and each player's marks of
// the match (bookings, sendings-off, injuries, substitutions).
#pragma once

#include "core/math/QvEMath.h"

class CQvEUIElement;
class CQvnEquipo;
class CQvnJugador;
class CQvnPartido;

// Builds the view on a plain element for the club's current line-up.
void BuildMatchPitch(CQvEUIElement* view, CQvnEquipo* club, const CQvnPartido* match, bool home, bool mirrored,
                     bool badge);
// The player's marks around his point of the view.
void AddPlayerMarks(CQvEUIElement* view, CQvnEquipo* club, const CQvnPartido* match, CQvnJugador* player,
                    const CQvEVector2& point);
