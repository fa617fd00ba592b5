#pragma once
// Asks for a held script object's slot in the registry, where every call on
// it finds it: a hint at its address where the registry's layout is known,
// else a read of it, the value dropped at once.
// Done for a batch of objects ahead of calls on them, the batch's reads
// arrive in about the time of one, where the calls would wait for each.
#include "Lua/QvnLuaSerializableObject.h"

struct lua_State;

void QvnLeerReferencia(CQvnLuaSerializableObject* objeto);

// Asks for the cache lines [desde, hasta) of a held table, counted from its
// header: a table made at its size keeps its array part right after it, so
// a caller that knows which slots its calls will read asks for those lines
// (the sample world's statistics keep counter k of their list in slot k + 1,
// on line 1 + k / 4: see game/scripts/QvnRegistros.lua). Only a hint, at the
// table's address as the handle took it (Lua never moves a table); nothing
// is read.
void QvnAnticiparLineas(CQvnLuaSerializableObject* objeto, int desde, int hasta);

// The header's line alone, at the handle's kept address: no look-up.
inline void QvnAnticiparCabecera(const CQvnLuaSerializableObject* objeto)
{
    if (objeto)
        objeto->AnticiparLineas(0, 1);
}

// The same hints for a batch of objects asked for in a row: the registry's
// place is looked up once for the batch, each object's slot read there at
// its hint (so nothing is read through an address kept across calls). Only
// while nothing runs between the hints: no script, no new reference.
class CQvnAnticipoLote
{
public:
    CQvnAnticipoLote();
    // QvnLeerReferencia's hint.
    void Referencia(const CQvnLuaSerializableObject* objeto) const;
    // QvnAnticiparLineas's hint on the array's lines [desde, hasta).
    void Lineas(const CQvnLuaSerializableObject* objeto, int desde, int hasta) const;

private:
    // The registry's slot of the reference, or null.
    const char* Ranura(const CQvnLuaSerializableObject* objeto) const;

    lua_State* m_pL = nullptr;
    const char* m_pRanuras = nullptr; // the registry's slot 1
    int m_iRanuras = 0;
};
