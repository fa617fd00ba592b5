#pragma once
// The status of a footballer in a line-up table: injury, suspension, cards
// and, during a match, his substitution arrow. One table, shared by the
// footballer's script class and the line-up tables' rows.
class CLuaParams;
class CQvnJugador;

// Pushes {semanas, text, icon, arrow} for him (one pushed value). Without a
// current match his suspension record reads as empty and there are no cards
// or substitutions.
void LuaPushTableStatus(CLuaParams& params, CQvnJugador* jugador, bool enPartido);
