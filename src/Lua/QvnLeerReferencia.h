#pragma once
// Asks for a held script object's slot in the registry, where every call on
// it finds it: a hint at its address where the registry's layout is known,
// else a read of it, the value dropped at once.
// Done for a batch of objects ahead of calls on them, the batch's reads
// arrive in about the time of one, where the calls would wait for each.
class CQvnLuaSerializableObject;

void QvnLeerReferencia(CQvnLuaSerializableObject* objeto);

// Asks for the cache lines [desde, hasta) of a held table, counted from its
// header: a table made at its size keeps its array part right after it, so
// a caller that knows which slots its calls will read asks for those lines
// (the sample world's statistics keep counter k of their list in slot k + 1,
// on line 1 + k / 4: see game/scripts/QvnRegistros.lua). Only a hint, at the
// table's address as the handle took it (Lua never moves a table); nothing
// is read.
void QvnAnticiparLineas(CQvnLuaSerializableObject* objeto, int desde, int hasta);
