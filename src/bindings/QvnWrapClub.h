#pragma once
// What the club model's Lua classes share: the list of footballers they push
// and the handle through which a script holds a club's finances.
#include <cstdint>

#include "Lua/Lua/LuaParams.h"
#include "core/QvEDArray.h"

class CQvnEquipo;
class CQvnJugador;
class CQvnFinanzasEquipo;
class CQvnLuaSerializableObject;

// A new table of n values at 1..n, the i-th (0-based) pushed by push(item, i)
// on a cursor of its own; counts one pushed value. Nothing is read from the
// model between the pushes but what push reads.
template <class Push> void LuaPushList(CLuaParams& params, uint32_t n, Push push)
{
    lua_State* L = params.m_pL;
    lua_checkstack(L, 4);
    lua_createtable(L, static_cast<int>(n), 0);
    for (uint32_t i = 0; i < n; ++i)
    {
        CLuaParams item(L, 0, 1, true, 0);
        push(item, i);
        if (item.m_iPushed == 0)
            lua_pushnil(L);
        lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
    ++params.m_iPushed;
}

// A new table holding the footballers at 1..n in the list's order, each a
// reference of class "Jugador"; counts one pushed value.
void LuaPushJugadorList(CLuaParams& params, const TQvEDArray<CQvnJugador*>& jugadores);

// A club's finances as a script holds them: the club and which of its
// finance objects. A change of management replaces that object, and the
// handle then names no finances, so a stale one reads as a null object and
// never reaches freed memory.
struct SQvnFinanzasRef
{
    int32_t idEquipo = -1;
    const CQvnEquipo* equipo = nullptr;
    uint64_t serie = 0;
};

// A script value the program holds by reference (a club's stadium or
// statistics), pushed as it is; nil when none.
void LuaPushHeld(CLuaParams& params, CQvnLuaSerializableObject* held);

// Pushes the club's current finances as an owned handle of class "Finanzas".
void LuaPushFinanzas(CLuaParams& params, CQvnEquipo* equipo);
// The finance object the handle names, or null when the club is gone or its
// finances were replaced since.
CQvnFinanzasEquipo* QvnFinanzasDe(const SQvnFinanzasRef& ref);
// The club of a handle that still holds, or null.
CQvnEquipo* QvnEquipoDe(const SQvnFinanzasRef& ref);

// One weekly sheet of a club's finances, held the same way: by club and
// week, looked up again at each call.
struct SQvnSemanaRef
{
    SQvnFinanzasRef finanzas;
    uint32_t semana = 0;
};

// Which of a weekly sheet's records a reference names.
enum EQvnRegistroSemana : int32_t
{
    QVN_REGISTRO_VENTA = 0,
    QVN_REGISTRO_SALARIO,
    QVN_REGISTRO_CONTRATO,
    QVN_REGISTRO_ESTADIO,
    QVN_REGISTRO_LESION,
    QVN_REGISTRO_TAQUILLA,
    QVN_REGISTRO_INTERNACIONAL,
    QVN_REGISTRO_SPONSOR,
};

// A record of a sheet as a script holds it: (club, week, list, index),
// looked up again at each call, so a list that grew or finances that were
// replaced leave it naming nothing rather than moved memory.
struct SQvnRegistroRef
{
    SQvnSemanaRef semana;
    EQvnRegistroSemana lista = QVN_REGISTRO_VENTA;
    uint32_t indice = 0;
};

// A finance record in Lua: the script's own copy, or a reference into a sheet.
template <class T> struct TQvnRegistro
{
    bool bCopia = true;
    T tCopia{};
    SQvnRegistroRef tRef;
};

// The record a reference names (of the list's own type), or null.
void* QvnRegistroDe(const SQvnRegistroRef& ref);

// Pushes an owned copy of a record under its class.
template <class T> void LuaPushRegistro(CLuaParams& params, const T& value, const char* className)
{
    TQvnRegistro<T> registro;
    registro.tCopia = value;
    LuaPushOwnedCopy(params, &registro, className);
}
