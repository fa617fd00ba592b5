#pragma once
// Reads a held script object's slot in the registry, where every call on it
// finds it, and drops the value at once (Lua gives no address to hint at).
// Done for a batch of objects ahead of calls on them, the batch's reads
// arrive in about the time of one, where the calls would wait for each.
class CQvnLuaSerializableObject;

void QvnLeerReferencia(CQvnLuaSerializableObject* objeto);

// Asks for the cache lines [desde, hasta) of a held table, counted from its
// header: a table made at its size keeps its array part right after it, so
// a caller that knows which slots its calls will read asks for those lines
// (the sample world's statistics keep counter k of their list in slot k + 1,
// on line 1 + k / 4: see game/scripts/QvnRegistros.lua). Only a hint; nothing
// is read but the registry slot.
void QvnAnticiparLineas(CQvnLuaSerializableObject* objeto, int desde, int hasta);
