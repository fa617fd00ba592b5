#include "Lua/QvnStats.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include <lua.hpp>

#include "Lua/Lua/Lua.h"
#include "Lua/Lua/LuaInternal.h"
#include "Lua/Lua/LuaKeptMethods.h"
#include "Lua/QvnLua2JObject.h"
#include "gamedata/QvnJObject.h"

namespace {
// Pushes the table that holds keys[from] of the path, and down the rest of
// the keys new tables to the last, which holds the value. Each holds one
// key: made with its one node, it is laid out as an empty table is after
// that key's write (same node, same free slot), so `pairs` later gives the
// same order, with no resize.
void PushNewTables(lua_State* L, const char* const* keys, uint32_t from, uint32_t n, int32_t value)
{
    lua_createtable(L, 0, 1);
    lua_pushinteger(L, value);
    LuaSafeSetField(L, -2, keys[n - 1]);
    for (uint32_t j = n - 2; j >= from; --j)
    {
        lua_createtable(L, 0, 1);
        lua_insert(L, -2);
        LuaSafeSetField(L, -2, keys[j]);
    }
}

// From the table on top, pushes each table that keys[1] to keys[n - 2]
// lead to, and stops at the first value that is not one (pushed too):
// returns the key it stopped at, n - 1 when every one led to a table.
// `plana` says whether the table on top has no metatable (known by the
// caller, or false), and says it of the last table pushed: a table without
// one is read raw, its metatable looked at once.
uint32_t PushTablesOnTheWay(lua_State* L, const char* const* keys, uint32_t n, bool& plana)
{
    LuaRoom(L, static_cast<int>(n) + 4);
    uint32_t i = 1;
    for (; i + 1 < n; ++i)
    {
        if (plana)
        {
            LuaPushName(L, keys[i]);
            lua_rawget(L, -2);
        }
        else
            LuaSafeGetField(L, -1, keys[i]);
        if (!lua_istable(L, -1))
            break;
        plana = !lua_getmetatable(L, -1);
        if (!plana)
            lua_pop(L, 1);
    }
    return i;
}

// A statistic at the end of its range stays there.
int32_t Sumar(int32_t value, int32_t amount)
{
    return static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(value) + amount, INT32_MIN, INT32_MAX));
}

// A counter's number as LuaNumberToInt reads it: a whole number in range,
// the usual one, as it is.
[[gnu::always_inline]] inline int32_t Entero(lua_Number n)
{
    if (n > -2147483648.0 && n < 2147483647.0)
    {
        const auto i = static_cast<int32_t>(n);
        if (static_cast<lua_Number>(i) == n)
            return i;
    }
    return LuaNumberToInt(n);
}

// The value on top as the program reads a counter (popped).
int32_t LeerContador(lua_State* L)
{
    const int32_t value = LuaNumberToInt(lua_tonumber(L, -1));
    lua_pop(L, 1);
    LuaNoteRead(L);
    return value;
}

// With the table that keys[0] leads to on top (left there), adds amount to
// the counter at the end of the path, as Get and Set would: down the tables
// on the way, new ones from the first key that holds none. `plana`: the
// caller found no metatable on that table.
void SumarEnTabla(lua_State* L, const char* const* keys, uint32_t n, int32_t amount, bool plana = false)
{
    const int base = lua_gettop(L);
    int32_t value = 0;
    const uint32_t i = PushTablesOnTheWay(L, keys, n, plana);
    if (i + 1 < n)
    {
        // keys[i] led to no table: what it holds is the value, and new
        // tables from keys[i] to keys[n - 2] hold the sum.
        if (!lua_isnil(L, -1))
            value = LeerContador(L);
        else
            lua_pop(L, 1);
        PushNewTables(L, keys, i + 1, n, Sumar(value, amount));
        LuaSafeSetField(L, -2, keys[i]);
    }
    else if (const int tabla = lua_gettop(L); plana || !lua_getmetatable(L, tabla))
    {
        // A plain table runs nothing when read or written: the counter is
        // read and written raw, under one push of its name.
        LuaPushName(L, keys[n - 1]);
        lua_pushvalue(L, -1);
        lua_rawget(L, tabla);
        if (!lua_isnil(L, -1))
            value = LeerContador(L);
        else
            lua_pop(L, 1);
        lua_pushinteger(L, Sumar(value, amount));
        lua_rawset(L, tabla);
    }
    else
    {
        lua_pop(L, 1); // the metatable
        LuaSafeGetField(L, tabla, keys[n - 1]);
        if (!lua_isnil(L, -1))
            value = LeerContador(L);
        else
            lua_pop(L, 1);
        lua_pushinteger(L, Sumar(value, amount));
        LuaSafeSetField(L, tabla, keys[n - 1]);
    }
    lua_settop(L, base);
}

// No statistics table under the first key: Reset builds it,
// {key2 = {... {keyn = value}}}.
void ResetWithNewTables(CQvnStats& stats, const char* const* keys, uint32_t n, int32_t value)
{
    CQvnScriptCall reset(stats, "Reset");
    reset.PushName(keys[0]);
    lua_State* L = reset.State();
    if (L)
    {
        LuaRoom(L, static_cast<int>(n) + 4);
        PushNewTables(L, keys, 1, n, value);
        ++reset.Args().m_iPushed;
    }
    reset.Run();
}
} // namespace

CQvnStatsPath::CQvnStatsPath(CQvnStats* stats, const char* key) : m_pStats(stats) { m_arrKeys.Append(key); }

CQvnStatsPath::CQvnStatsPath(CQvnStats* stats, std::initializer_list<const char*> keys) : m_pStats(stats)
{
    for (const char* key : keys)
        m_arrKeys.Append(key);
}

int32_t CQvnStatsPath::Get() const { return m_pStats ? m_pStats->Get(*this) : 0; }

void CQvnStatsPath::Set(int32_t value) const
{
    if (m_pStats)
        m_pStats->Set(*this, value);
}

void CQvnStatsPath::Add(int32_t amount) const
{
    if (m_pStats)
        m_pStats->Add(*this, amount);
}

CQvnStats::CQvnStats() : CQvnLuaSerializableObject("QvnStats") {}

void CQvnStats::Clear(bool flag)
{
    if (LimpiarEnTabla(flag))
        return;
    CQvnScriptCall call(*this, "Clear");
    call.PushBool(flag);
    call.Run();
}

int32_t CQvnStats::Get(const CQvnStatsPath& path)
{
    if (path.m_arrKeys.count == 0)
        return 0;
    int32_t value = 0;
    if (LeerEnTabla(path, value))
        return value;
    CQvnScriptCall call(*this, "Get");
    call.PushName(path.m_arrKeys[0]);
    if (!call.Run() || !call.HasResult())
        return 0;
    lua_State* L = call.State();
    // Down the path while the value reached is a table; the walk stops at
    // the first value that is not one.
    for (uint32_t i = 1; i < path.m_arrKeys.count && lua_istable(L, -1); ++i)
    {
        LuaSafeGetField(L, -1, path.m_arrKeys[i]);
        lua_remove(L, -2);
    }
    if (lua_isnil(L, -1))
        return 0;
    return call.ReadInt();
}

void CQvnStats::Set(const CQvnStatsPath& path, int32_t value, bool enTabla)
{
    const uint32_t n = path.m_arrKeys.count;
    if (n == 0)
        return;
    const char* const* keys = path.m_arrKeys.data();
    if (n == 1)
    {
        if (enTabla && EscribirSola(SEscritura{2, value, {keys[0], nullptr, nullptr}}))
            return;
        CQvnScriptCall call(*this, "Reset");
        call.PushName(keys[0]);
        call.PushInteger(value);
        call.Run();
        return;
    }

    {
        CQvnScriptCall get(*this, "Get");
        get.PushName(keys[0]);
        if (get.Run() && get.HasResult() && lua_istable(get.State(), -1))
        {
            lua_State* L = get.State();
            bool plana = false;
            const uint32_t i = PushTablesOnTheWay(L, keys, n, plana);
            if (i + 1 < n)
            {
                // keys[i] led to no table: new tables from keys[i] to keys[n - 2].
                lua_pop(L, 1);
                PushNewTables(L, keys, i + 1, n, value);
                LuaSafeSetField(L, -2, keys[i]);
            }
            else
            {
                lua_pushinteger(L, value);
                LuaSafeSetField(L, -2, keys[n - 1]);
            }
            return;
        }
    }

    ResetWithNewTables(*this, keys, n, value);
}

void CQvnStats::Add(const CQvnStatsPath& path, int32_t amount, bool enTabla)
{
    const uint32_t n = path.m_arrKeys.count;
    if (n == 0)
        return;
    const char* const* keys = path.m_arrKeys.data();
    if (enTabla && n <= 3 &&
        EscribirSola(SEscritura{static_cast<int32_t>(n == 1 ? 1 : n + 1),
                                amount,
                                {keys[0], n > 1 ? keys[1] : nullptr, n > 2 ? keys[2] : nullptr}}))
        return;
    if (n == 1)
    {
        CQvnScriptCall call(*this, "Add");
        call.PushName(keys[0]);
        call.PushInteger(amount);
        call.Run();
        return;
    }
    // Reads and writes as Get and then Set would, with one call of Get:
    // the tables it leads to are read once, and the counter is written in
    // the one it was read from (or Reset builds them).
    int32_t value = 0;
    {
        CQvnScriptCall get(*this, "Get");
        get.PushName(keys[0]);
        if (get.Run() && get.HasResult())
        {
            lua_State* L = get.State();
            if (lua_istable(L, -1))
            {
                SumarEnTabla(L, keys, n, amount);
                return;
            }
            if (!lua_isnil(L, -1))
                value = get.ReadInt();
        }
    }
    ResetWithNewTables(*this, keys, n, Sumar(value, amount));
}

namespace {
// The keys of the statistics' tables below the object's own (a path's
// competition or position, the others' names), read in place in those
// tables' hash parts as Lua 5.1 lays them out: a string is its header, 24
// bytes on a 64-bit build, then its bytes; a table's node is its value then
// its key and the next node of its chain. Known to hold for the state once
// a table made for the purpose is read so; nothing is read so otherwise.
namespace en_sitio {
using namespace qv_lua_kept;
static_assert(sizeof(void*) == 8, "the layout read here is a 64-bit build's");
constexpr size_t kCabeceraCadena = 24;
constexpr size_t kTipoCadena = sizeof(void*);
constexpr size_t kHashCadena = 12;
constexpr size_t kLargoCadena = 16;
constexpr size_t kNodosTabla = kFlagsOffset + 1; // log2 of the hash part's size
constexpr size_t kNodo = 40;
constexpr size_t kValorClave = 16, kTipoClave = 24, kSiguiente = 32;

// The string's value in a key of table t's hash part, as a raw read finds
// it: the node's value, or null when no node holds that key.
inline char* NodoDe(const void* t, const void* cadena)
{
    const uint8_t log2 = *(static_cast<const uint8_t*>(t) + kNodosTabla);
    uint32_t hash;
    std::memcpy(&hash, static_cast<const char*>(cadena) + kHashCadena, sizeof hash);
    char* n = static_cast<char*>(const_cast<void*>(ReadPointer(t, kNodeOffset))) +
              static_cast<size_t>(hash & ((1u << log2) - 1)) * kNodo;
    while (n)
    {
        if (ReadInt(n, kTipoClave) == LUA_TSTRING && ReadPointer(n, kValorClave) == cadena)
            return n;
        n = static_cast<char*>(const_cast<void*>(ReadPointer(n, kSiguiente)));
    }
    return nullptr;
}

// A table's value of a string key that holds a table with no metatable: that
// table, else null.
inline const void* TablaPlanaEn(const void* t, const void* cadena)
{
    const char* v = NodoDe(t, cadena);
    if (!v || ReadInt(v, kValueTypeOffset) != LUA_TTABLE)
        return nullptr;
    const void* tabla = ReadPointer(v, 0);
    return ReadPointer(tabla, kMetatableOffset) ? nullptr : tabla;
}

// The number a raw read of the key finds in t, written as a raw write of a
// number does (Lua's write of a key clears the table's flags): null, with
// nothing done, when the key holds no number.
inline char* NumeroEn(const void* t, const void* cadena)
{
    char* v = NodoDe(t, cadena);
    return v && ReadInt(v, kValueTypeOffset) == LUA_TNUMBER ? v : nullptr;
}
inline void EscribirNumero(const void* t, char* v, lua_Number n)
{
    std::memcpy(v, &n, sizeof n);
    *(static_cast<uint8_t*>(const_cast<void*>(t)) + kFlagsOffset) = 0;
}

// The Lua strings of the keys the writes used: a text of the program's code
// by its address alone, any other one (a competition's key, kept by each
// match) by its bytes. Each held by a reference of the registry for as long
// as it is kept, so its address is its string's.
struct SCadena
{
    const char* texto = nullptr; // a text of the code's, or null
    const char* lua = nullptr;   // the string's bytes
    size_t largo = 0;
    int ref = LUA_NOREF;
    uint32_t hash = 0;
    uint64_t generacion = 0;
};
constexpr size_t kCadenas = 256; // a power of two
// Places looked at from a key's own, the next ones in turn.
constexpr size_t kSondas = 4;
SCadena s_aFijas[kCadenas];
SCadena s_aOtras[kCadenas];
uint32_t s_uTurno = 0;
// Whether this state's strings and tables are read as above: -1 not looked
// at yet for the generation, 0 no, 1 yes.
int s_iLeible = -1;
uint64_t s_uLeibleGeneracion = 0;

inline size_t PlazaFija(const char* texto)
{
    const auto a = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(texto));
    return static_cast<size_t>((a * 0x9E3779B97F4A7C15ull) >> 56) & (kCadenas - 1);
}
// Of this state, its string still held.
inline bool Vigente(const SCadena& c)
{
    return c.generacion == LuaKeptGeneration() && s_iLeible == 1 && s_uLeibleGeneracion == c.generacion;
}

// The kept string last found for a text at that address (a match's
// competition key is asked for every footballer): checked by its bytes.
const SCadena* s_aUltimas[kCadenas];

[[gnu::noinline]] const void* CadenaPorBytes(const char* texto)
{
    const SCadena*& ultima = s_aUltimas[PlazaFija(texto)];
    if (ultima && Vigente(*ultima) && std::strcmp(texto, ultima->lua) == 0)
        return ultima->lua - kCabeceraCadena;
    const uint32_t h = CQvnJObject::HashKey(texto);
    for (size_t k = 0; k < kSondas; ++k)
    {
        const SCadena& c = s_aOtras[(h + k) & (kCadenas - 1)];
        if (!c.lua)
            break;
        if (c.hash == h && Vigente(c) && std::strcmp(texto, c.lua) == 0)
        {
            ultima = &c;
            return c.lua - kCabeceraCadena;
        }
    }
    return nullptr;
}

// The kept string of the text, or null. Allocates nothing.
inline const void* CadenaDe(const char* texto)
{
    const size_t p = PlazaFija(texto);
    for (size_t k = 0; k < kSondas; ++k)
    {
        const SCadena& c = s_aFijas[(p + k) & (kCadenas - 1)];
        if (c.texto == texto)
            return Vigente(c) ? c.lua - kCabeceraCadena : nullptr;
        if (!c.texto)
            break;
    }
    return CadenaPorBytes(texto);
}

// Whether the string whose bytes are `lua` has the header read above.
bool CabeceraLeible(const char* lua, size_t largo)
{
    const char* cadena = lua - kCabeceraCadena;
    size_t l = 0;
    std::memcpy(&l, cadena + kLargoCadena, sizeof l);
    return static_cast<uint8_t>(cadena[kTipoCadena]) == LUA_TSTRING && l == largo;
}

// Looked at once a generation: a table made with the string on top as its
// key, holding a number, is read as above. Needs room for 3 values.
bool Leible(lua_State* L)
{
    const uint64_t g = LuaKeptGeneration();
    if (s_uLeibleGeneracion == g && s_iLeible >= 0)
        return s_iLeible == 1;
    s_uLeibleGeneracion = g;
    s_iLeible = 0;
    size_t largo = 0;
    const char* lua = lua_tolstring(L, -1, &largo);
    if (iSellos != 1 || !lua || !CabeceraLeible(lua, largo))
        return false;
    lua_createtable(L, 0, 2);
    lua_pushvalue(L, -2);
    lua_pushnumber(L, 0.25);
    lua_rawset(L, -3);
    const void* t = lua_topointer(L, -1);
    const char* v = NumeroEn(t, lua - kCabeceraCadena);
    lua_Number n = 0;
    if (v)
        std::memcpy(&n, v, sizeof n);
    lua_pop(L, 1);
    s_iLeible = v && n == 0.25 ? 1 : 0;
    return s_iLeible == 1;
}

// Keeps the text's string for the writes to come. May allocate: nothing may
// be kept of the state's tables across it.
void GuardarCadena(lua_State* L, const char* texto)
{
    if (!texto || CadenaDe(texto) || !LuaRoom(L, 4))
        return;
    LuaPushName(L, texto);
    size_t largo = 0;
    const char* lua = lua_tolstring(L, -1, &largo);
    if (!lua || !Leible(L) || !CabeceraLeible(lua, largo) || std::strlen(texto) != largo)
    {
        lua_pop(L, 1);
        return;
    }
    const bool fija = LuaIsTextOfTheCode(texto);
    const uint32_t h = fija ? 0 : CQvnJObject::HashKey(texto);
    SCadena* tabla = fija ? s_aFijas : s_aOtras;
    const size_t p = fija ? PlazaFija(texto) : h & (kCadenas - 1);
    // Its own place again, else one not held, else one of the places in turn.
    SCadena* plaza = nullptr;
    for (size_t k = 0; k < kSondas && !plaza; ++k)
        if (SCadena& c = tabla[(p + k) & (kCadenas - 1)]; fija && c.texto == texto)
            plaza = &c;
    for (size_t k = 0; k < kSondas && !plaza; ++k)
        if (SCadena& c = tabla[(p + k) & (kCadenas - 1)]; !Vigente(c))
            plaza = &c;
    if (!plaza)
        plaza = &tabla[(p + s_uTurno++ % kSondas) & (kCadenas - 1)];
    if (Vigente(*plaza) && plaza->ref != LUA_NOREF)
        luaL_unref(L, LUA_REGISTRYINDEX, plaza->ref);
    *plaza = SCadena();
    plaza->ref = luaL_ref(L, LUA_REGISTRYINDEX);
    plaza->texto = fija ? texto : nullptr;
    plaza->lua = lua;
    plaza->largo = largo;
    plaza->hash = h;
    plaza->generacion = LuaKeptGeneration();
}

// A write of a batch made in place down the tables below the object t (an
// object of the kept answer's class, its slots holding): an addition down a
// path whose first key's slot `r` holds a plain table, each next key's
// value a plain table to the last, whose value is a number; or a number
// added or put where the others' table (a plain one, in slot `otros`) holds
// one. What EscribirEnTabla makes of such a write, with no call of the Lua
// interface; false, with nothing done, for any other (the key's string not
// kept, a key that holds nothing yet, a metatable on the way).
inline bool EscribirAbajo(const void* t, int r, int otros, const CQvnStats::SEscritura& w)
{
    if (r == otros)
        return false;
    const bool camino = w.tipo == 3 || w.tipo == 4;
    if (!camino && (w.tipo != 1 && w.tipo != 2))
        return false;
    if (camino ? r < 1 : r != 0 || otros < 1)
        return false;
    const char* s = ArraySlot(t, camino ? r : otros, LUA_TTABLE);
    if (!s)
        return false;
    const void* tabla = ReadPointer(s, 0);
    if (ReadPointer(tabla, kMetatableOffset))
        return false;
    const char* ultima = w.claves[0];
    if (camino)
    {
        if (w.tipo == 4)
        {
            const void* c = CadenaDe(w.claves[1]);
            if (!c || !(tabla = TablaPlanaEn(tabla, c)))
                return false;
        }
        ultima = w.claves[w.tipo - 2];
    }
    const void* c = CadenaDe(ultima);
    char* v = c ? NumeroEn(tabla, c) : nullptr;
    if (!v)
        return false;
    lua_Number n = 0;
    std::memcpy(&n, v, sizeof n);
    if (camino)
        n = static_cast<lua_Number>(Sumar(Entero(n), w.valor));
    else
        n = w.tipo == 1 ? n + static_cast<lua_Number>(w.valor) : static_cast<lua_Number>(w.valor);
    EscribirNumero(tabla, v, n);
    return true;
}

// After EscribirEnTabla made the write: the strings of the keys it read
// below the object kept for the next ones. May allocate.
void GuardarClaves(lua_State* L, const CQvnStats::SEscritura& w, bool enSlot)
{
    if (w.tipo == 3 || w.tipo == 4)
        for (int k = 1; k <= w.tipo - 2; ++k)
            GuardarCadena(L, w.claves[k]);
    else if (!enSlot)
        GuardarCadena(L, w.claves[0]);
}
} // namespace en_sitio
} // namespace

namespace {
const char s_cRespuesta = 0;
// The slots' table of the kept answer (slot 1 of the answer in the
// registry) with what it gives for each name asked, and its others' slot
// (slot 2): both set with the answer.
CLuaSlotNames s_tRanuras;
int s_iOtros = 0;

// The slot of name in the kept answer's slots: 0 for none (a name of the
// others' table), -1 for anything the call must make (a value that is no
// slot, a metatable on the slots' table).
int RanuraDe(lua_State* L, const char* name) { return s_tRanuras.SlotOf(L, name); }

// A write of the batch made on the object's own table, as the script's Add
// and Reset (which the script said are its own; the kept answer holds the
// slots of the names it counts and the slot of the table of the others)
// would make it: a number into a slot that holds one, into an entry of the
// others' table (a plain one) that holds one or nothing, or an addition down
// a path whose first key's slot holds a plain table or a number (then new
// tables, as Get and Reset would leave). False, with nothing
// done, for any other write (its method makes it). `ranura`: the slot of
// the first key as the kept slots gave it just now, with nothing run since
// (-1 when not known).
bool EscribirEnTabla(lua_State* L, int objeto, const CQvnStats::SEscritura& w, int ranura = -1)
{
    const int otros = s_iOtros;
    const int r = ranura >= 0 ? ranura : RanuraDe(L, w.claves[0]);
    if (r < 0)
        return false;
    // A number in a slot of the array part: written in place.
    if (r != otros && (w.tipo == 1 || w.tipo == 2))
    {
        const void* t = lua_topointer(L, objeto);
        lua_Number v = 0;
        if (LuaArrayNumber(t, r, v))
            return LuaArraySetNumber(
                t, r, w.tipo == 1 ? v + static_cast<lua_Number>(w.valor) : static_cast<lua_Number>(w.valor));
    }
    const int top = lua_gettop(L);
    int tabla = objeto, nombre = 0;
    if (r >= 1 && r != otros)
        lua_rawgeti(L, objeto, r);
    else
    {
        if (w.tipo > 2 || otros < 1)
            return false;
        LuaPushName(L, w.claves[0]);
        nombre = top + 1;
        lua_rawgeti(L, objeto, otros);
        tabla = lua_gettop(L);
        if (!lua_istable(L, tabla) || lua_getmetatable(L, tabla))
        {
            lua_settop(L, top);
            return false;
        }
        lua_pushvalue(L, nombre);
        lua_rawget(L, tabla);
    }
    const int valor = lua_gettop(L);
    const int tipo = lua_type(L, valor);
    const bool enSlot = tabla == objeto;
    // The new value, pushed by `poner`, goes where the old one was read.
    auto escribir = [&](auto poner) {
        if (enSlot)
        {
            poner();
            lua_rawseti(L, objeto, r);
        }
        else
        {
            lua_pushvalue(L, nombre);
            poner();
            lua_rawset(L, tabla);
        }
    };
    bool hecho = true;
    if (w.tipo == 1 && (tipo == LUA_TNUMBER || (tipo == LUA_TNIL && !enSlot)))
    {
        const lua_Number v = (tipo == LUA_TNUMBER ? lua_tonumber(L, valor) : 0) + static_cast<lua_Number>(w.valor);
        escribir([&] { lua_pushnumber(L, v); });
    }
    else if (w.tipo == 2 && (tipo != LUA_TNIL || !enSlot))
        escribir([&] { lua_pushinteger(L, w.valor); });
    else if ((w.tipo == 3 || w.tipo == 4) && tipo == LUA_TTABLE && !lua_getmetatable(L, valor))
        SumarEnTabla(L, w.claves, static_cast<uint32_t>(w.tipo - 1), w.valor, true);
    else if ((w.tipo == 3 || w.tipo == 4) && enSlot && tipo == LUA_TNUMBER && LuaRoom(L, 8))
    {
        // A number in the first key's slot (the 0 a clear leaves): what the
        // calls make of it, Get's number as the counter under new tables that
        // Reset puts in the slot, as a write of a key that is there.
        const int32_t antes = LuaNumberToInt(lua_tonumber(L, valor));
        lua_pushinteger(L, r);
        PushNewTables(L, w.claves, 1, static_cast<uint32_t>(w.tipo - 1), Sumar(antes, w.valor));
        lua_rawset(L, objeto);
    }
    else
        hecho = false; // a metatable on the way included
    lua_settop(L, top);
    if (hecho)
        en_sitio::GuardarClaves(L, w, enSlot);
    return hecho;
}
} // namespace

namespace {
const char* const kMetodos[3] = {"Add", "Reset", "Get"};
// The class of the kept answer, while nothing has written it or its
// metatable: an object of that metatable with no named field of its own then
// finds the same three methods without a look at them.
SLuaKeptClass s_tClaseRespuesta;

// Whether the kept answer holds for the object at `objeto` (a table): it
// holds no key outside its array and has that class, untouched since.
bool RespuestaDeClase(lua_State* L, int objeto) { return LuaKeptClassHoldsForBare(L, objeto, s_tClaseRespuesta); }
[[gnu::always_inline]] inline bool RespuestaDeClaseEn(const void* objeto)
{
    return LuaKeptClassHoldsForBareAt(objeto, s_tClaseRespuesta);
}

// The usual read, with nothing pushed: a number in the slot of a name asked
// before, in an object (the registry's reference `ref`) of the class of the
// kept answer, while the kept slots hold. Every check inline: it is made for
// nearly every statistic the season reads.
[[gnu::always_inline]] inline bool LeerEnSitio(lua_State* L, int ref, const char* key, int32_t& value)
{
    const int r = s_tRanuras.KeptSlotOf(key);
    if (r < 1 || s_iOtros < 1)
        return false;
    const void* t = LuaRegistryTable(L, ref);
    lua_Number numero = 0;
    if (!t || !RespuestaDeClaseEn(t) || !s_tRanuras.Holds() || !LuaArrayNumber(t, r, numero))
        return false;
    value = Entero(numero);
    return true;
}

// The script's last answer of Ranuras, kept in the registry: the slots, the
// others' slot, and the class table whose Add, Reset and Get were its own
// (slots 1 to 6). Pushed when the object at `objeto` finds those same three
// functions with raw reads, as a call finds them (no field of its own of
// those names, its metatable's __index that class, the class's fields):
// then the answer holds for it too. False, pushing nothing, otherwise.
bool PushRespuestaGuardada(lua_State* L, int objeto)
{
    const int top = lua_gettop(L);
    const int respuesta = top + 1, clase = top + 3;
    lua_pushlightuserdata(L, const_cast<char*>(&s_cRespuesta));
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (!lua_istable(L, respuesta) || !lua_getmetatable(L, objeto))
    {
        lua_settop(L, top);
        return false;
    }
    LuaPushName(L, "__index");
    lua_rawget(L, top + 2);
    lua_rawgeti(L, respuesta, 3);
    bool igual = lua_istable(L, clase) && lua_rawequal(L, clase, -1);
    for (int k = 0; igual && k < 3; ++k)
    {
        LuaPushName(L, kMetodos[k]);
        lua_rawget(L, objeto);
        LuaPushName(L, kMetodos[k]);
        lua_rawget(L, clase);
        lua_rawgeti(L, respuesta, 4 + k);
        igual = lua_isnil(L, -3) && !lua_isnil(L, -1) && lua_rawequal(L, -1, -2);
        lua_pop(L, 3);
    }
    // Found just now with raw reads and nothing run since: kept, so the next
    // objects of that class need no look at all.
    if (igual && !LuaKeptClassHoldsForBare(L, objeto, s_tClaseRespuesta))
        LuaKeepClass(L, top + 2, clase, s_tClaseRespuesta);
    lua_settop(L, igual ? respuesta : top);
    return igual;
}

// Keeps the script's answer (the slots at `ranuras`, the others' slot right
// above) with the class that the object at `objeto` finds its methods in,
// when it finds them with raw reads.
void GuardarRespuesta(lua_State* L, int objeto, int ranuras)
{
    const int top = lua_gettop(L);
    const int clase = top + 2, respuesta = top + 3;
    s_tClaseRespuesta = SLuaKeptClass();
    if (!lua_getmetatable(L, objeto))
        return;
    LuaPushName(L, "__index");
    lua_rawget(L, top + 1);
    lua_createtable(L, 6, 0);
    bool todo = lua_istable(L, clase);
    for (int k = 0; todo && k < 3; ++k)
    {
        LuaPushName(L, kMetodos[k]);
        lua_rawget(L, objeto);
        todo = lua_isnil(L, -1);
        lua_pop(L, 1);
        LuaPushName(L, kMetodos[k]);
        lua_rawget(L, clase);
        todo = todo && !lua_isnil(L, -1);
        lua_rawseti(L, respuesta, 4 + k);
    }
    if (todo)
    {
        lua_pushvalue(L, ranuras);
        lua_rawseti(L, respuesta, 1);
        lua_pushvalue(L, ranuras + 1);
        lua_rawseti(L, respuesta, 2);
        lua_pushvalue(L, clase);
        lua_rawseti(L, respuesta, 3);
        lua_pushlightuserdata(L, const_cast<char*>(&s_cRespuesta));
        lua_pushvalue(L, respuesta);
        lua_rawset(L, LUA_REGISTRYINDEX);
        s_tRanuras.Keep(L, ranuras);
        s_iOtros = static_cast<int>(lua_tointeger(L, ranuras + 1));
        // Looked at again as kept, which keeps its class when it holds.
        PushRespuestaGuardada(L, objeto);
    }
    lua_settop(L, top);
}

// The usual run of a batch from its first write on, made in the table t (an
// object of the kept answer's class): numbers in slots of the array part, of
// names asked before, while the kept slots hold. Such writes run nothing and
// write no key, so one look at the slots serves the whole run. How many;
// `ranura` the kept slot of the first key of the write it stopped at, for
// EscribirEnTabla (-1 when none is kept or the slots do not hold).
uint32_t EscribirEnSitio(const void* t, const CQvnStats::SEscritura* w, uint32_t n, int& ranura)
{
    ranura = -1;
    if (!s_tRanuras.Holds())
        return 0;
    using namespace qv_lua_kept;
    const int otros = s_iOtros;
    // The object's array part, read once: the run's writes (numbers into its
    // slots and into the tables below it) leave its place and size alone.
    const bool arrays = iSellos == 1 && bArrays;
    const int enArray = arrays ? ReadInt(t, kSizeArrayOffset) : 0;
    char* const array = arrays ? static_cast<char*>(const_cast<void*>(ReadPointer(t, kArrayOffset))) : nullptr;
    uint32_t i = 0;
    for (; i < n; ++i)
    {
        const int r = s_tRanuras.KeptSlotOf(w[i].claves[0]);
        if ((w[i].tipo == 1 || w[i].tipo == 2) && r >= 1 && r != otros)
        {
            // LuaArrayAddNumber's write.
            char* v = r <= enArray ? array + static_cast<size_t>(r - 1) * kValueSize : nullptr;
            if (v && ReadInt(v, kValueTypeOffset) == LUA_TNUMBER)
            {
                lua_Number x = static_cast<lua_Number>(w[i].valor);
                if (w[i].tipo == 1)
                {
                    lua_Number antes;
                    std::memcpy(&antes, v, sizeof antes);
                    x = antes + x;
                }
                std::memcpy(v, &x, sizeof x);
                continue;
            }
        }
        else if (en_sitio::EscribirAbajo(t, r, otros, w[i]))
        {
            // A table below the object may be the slots' own: written, they
            // are looked at again.
            if (s_tRanuras.Holds())
                continue;
            ++i;
            break;
        }
        ranura = r;
        break;
    }
    return i;
}

// Said of a batch's first write when it was tried in place just now.
constexpr int kSinMirar = -2;

// The writes from the first on that are plain ones (see EscribirEnTabla).
// `ranura`: kSinMirar, or the first write was found not to be one for the
// place just now, with that slot (EscribirEnSitio's) and nothing run since.
int32_t EscribirEnTablas(lua_State* L, int objeto, const CQvnStats::SEscritura* w, uint32_t n, int ranura = kSinMirar)
{
    const void* t = lua_topointer(L, objeto);
    uint32_t i = 0;
    while (i < n)
    {
        if (ranura == kSinMirar)
            i += EscribirEnSitio(t, w + i, n - i, ranura);
        // Any other write may run a script: the slots are looked at again.
        if (i == n || !EscribirEnTabla(L, objeto, w[i], ranura))
            break;
        ranura = kSinMirar;
        ++i;
    }
    return static_cast<int32_t>(i);
}
} // namespace

int32_t CQvnStats::EscribirLote(const SEscritura* w, uint32_t n)
{
    // Without a script host every write's call would find nothing to call.
    lua_State* L = g_pLuaVM ? g_pLuaVM->GetState() : nullptr;
    if (!L)
        return static_cast<int32_t>(n);
    if (n < 2 || !HasObject())
        return -1;
    // The script's answer for an object of the same class, while the
    // methods it finds are still those: no call at all, and the usual run
    // made with nothing pushed (nor the stack looked at).
    {
        uint32_t hechas = 0;
        int ranura = kSinMirar;
        if (const void* t = LuaRegistryTable(L, GetRef()->GetRef()); t && RespuestaDeClaseEn(t))
        {
            hechas = EscribirEnSitio(t, w, n, ranura);
            if (hechas == n)
                return static_cast<int32_t>(n);
            w += hechas;
            n -= hechas;
        }
        if (!LuaRoom(L, 16))
            return hechas > 0 ? static_cast<int32_t>(hechas) : -1;
        const int top = lua_gettop(L);
        // The push and the class's look read only: the place's answer for
        // the first write still holds after them.
        GetRef()->Push(L);
        const bool clase = hechas > 0 || (lua_istable(L, top + 1) && RespuestaDeClase(L, top + 1));
        if (clase || (lua_istable(L, top + 1) && PushRespuestaGuardada(L, top + 1)))
        {
            const int32_t mas = EscribirEnTablas(L, top + 1, w, n, clase ? ranura : kSinMirar);
            lua_settop(L, top);
            return static_cast<int32_t>(hechas) + mas;
        }
        lua_settop(L, top);
    }
    CQvnScriptCall call(*this, "Ranuras");
    L = call.State();
    // A class without the method (or one found through a metamethod)
    // takes its writes one by one.
    const int metodo = lua_gettop(L) - 1;
    if (lua_type(L, metodo) != LUA_TFUNCTION || lua_iscfunction(L, metodo))
        return -1;
    // A third value and more (what its Clear writes) are the clears'.
    if (!call.Run() || (call.ResultCount() != 2 && call.ResultCount() != 3 && call.ResultCount() != 5))
        return -1;
    if (call.ResultCount() > 2)
        lua_pop(L, call.ResultCount() - 2);
    if (!lua_istable(L, -2) || lua_type(L, -1) != LUA_TNUMBER)
        return -1;
    const int ranuras = lua_gettop(L) - 1;
    GetRef()->Push(L);
    const int objeto = lua_gettop(L);
    if (!lua_istable(L, objeto))
        return -1;
    GuardarRespuesta(L, objeto, ranuras);
    return EscribirEnTablas(L, objeto, w, n);
}

bool CQvnStats::EscribirSola(const SEscritura& w)
{
    lua_State* L = g_pLuaVM ? g_pLuaVM->GetState() : nullptr;
    if (!L || !HasObject())
        return false;
    // A number in a slot, or below the object, with nothing pushed.
    int ranura = -1;
    if (const void* t = LuaRegistryTable(L, GetRef()->GetRef()); t && RespuestaDeClaseEn(t))
        if (EscribirEnSitio(t, &w, 1, ranura) == 1)
            return true;
    if (!LuaRoom(L, 16))
        return false;
    // As a batch's write, for an object of the class of the kept answer with
    // no named field of its own.
    const int top = lua_gettop(L);
    GetRef()->Push(L);
    bool hecho = false;
    if (lua_istable(L, top + 1) && RespuestaDeClase(L, top + 1))
        hecho = EscribirEnTabla(L, top + 1, w, ranura);
    lua_settop(L, top);
    return hecho;
}

void CQvnStats::AnticiparCamino(CQvnStats* const* objetos, uint32_t n, const char* clave1, const char* clave2,
                                const char* clave3)
{
    AnticiparCaminos(objetos, n, clave1, clave2, nullptr, clave3);
}

void CQvnStats::AnticiparCamino(CQvnStats* const* objetos, uint32_t n, const char* clave1, const char* const* claves2)
{
    AnticiparCaminos(objetos, n, clave1, nullptr, claves2, nullptr);
}

void CQvnStats::AnticiparCaminos(CQvnStats* const* objetos, uint32_t n, const char* clave1, const char* clave2,
                                 const char* const* claves2, const char* clave3)
{
    using namespace qv_lua_kept;
    using namespace en_sitio;
    lua_State* L = g_pLuaVM ? g_pLuaVM->GetState() : nullptr;
    if (!L || (!clave2 && !claves2) || iSellos != 1 || !bArrays || !s_tRanuras.Holds())
        return;
    const int r = s_tRanuras.KeptSlotOf(clave1);
    const void* comun = clave2 ? CadenaDe(clave2) : nullptr;
    const void* cadena3 = clave3 ? CadenaDe(clave3) : nullptr;
    if (r < 1 || r == s_iOtros || (clave2 && !comun) || (clave3 && !cadena3))
        return;
    // The kept answer's class, checked once: each object's own part of the
    // check (RespuestaDeClaseEn's) is then its table's two pointers.
    const SLuaKeptClass& clase = s_tClaseRespuesta;
    if (!clase.metatable || clase.generation != uGeneracion || !Holds(clase))
        return;
    // Each step reads what the one before asked for, for every object in
    // turn: the objects' misses overlap instead of following each other.
    // The reads check what EscribirAbajo checks; anything else ends the
    // object's walk.
    constexpr uint32_t kLote = 24;
    const void* t[kLote];
    const void* cadenas2[kLote];
    auto nodo = [](const void* tabla, const void* cadena) {
        const uint8_t log2 = *(static_cast<const uint8_t*>(tabla) + kNodosTabla);
        uint32_t hash;
        std::memcpy(&hash, static_cast<const char*>(cadena) + kHashCadena, sizeof hash);
        return static_cast<const char*>(ReadPointer(tabla, kNodeOffset)) +
               static_cast<size_t>(hash & ((1u << log2) - 1)) * kNodo;
    };
    // The table below t[i] that the node of `cadena` holds, asked for; null
    // when there is none.
    auto bajar = [](const void* tabla, const void* cadena) -> const void* {
        const char* v = NodoDe(tabla, cadena);
        if (!v || ReadInt(v, kValueTypeOffset) != LUA_TTABLE)
            return nullptr;
        const void* abajo = ReadPointer(v, 0);
        __builtin_prefetch(abajo);
        return abajo;
    };
    for (uint32_t desde = 0; desde < n; desde += kLote)
    {
        const uint32_t m = std::min(kLote, n - desde);
        for (uint32_t i = 0; i < m; ++i)
        {
            CQvnStats* s = objetos[desde + i];
            cadenas2[i] = claves2 ? (claves2[desde + i] ? CadenaDe(claves2[desde + i]) : nullptr) : comun;
            t[i] = s && cadenas2[i] && s->HasObject() ? LuaRegistryTable(L, s->GetRef()->GetRef()) : nullptr;
            if (t[i])
                __builtin_prefetch(t[i]);
        }
        for (uint32_t i = 0; i < m; ++i)
            if (t[i])
            {
                if (ReadPointer(t[i], kNodeOffset) != pNodoVacio ||
                    ReadPointer(t[i], kMetatableOffset) != clase.metatable || r > ReadInt(t[i], kSizeArrayOffset))
                    t[i] = nullptr;
                else
                {
                    const char* s = static_cast<const char*>(ReadPointer(t[i], kArrayOffset)) +
                                    static_cast<size_t>(r - 1) * kValueSize;
                    __builtin_prefetch(s);
                    t[i] = s;
                }
            }
        // The first key's slot: a plain table, its header asked for.
        for (uint32_t i = 0; i < m; ++i)
            if (t[i])
            {
                const void* tabla = ReadInt(t[i], kValueTypeOffset) == LUA_TTABLE ? ReadPointer(t[i], 0) : nullptr;
                if (tabla)
                    __builtin_prefetch(tabla);
                t[i] = tabla;
            }
        for (uint32_t i = 0; i < m; ++i)
            if (t[i])
            {
                if (ReadPointer(t[i], kMetatableOffset))
                    t[i] = nullptr;
                else
                    __builtin_prefetch(nodo(t[i], cadenas2[i]));
            }
        if (!cadena3)
            continue;
        for (uint32_t i = 0; i < m; ++i)
            if (t[i])
                t[i] = bajar(t[i], cadenas2[i]);
        for (uint32_t i = 0; i < m; ++i)
            if (t[i] && !ReadPointer(t[i], kMetatableOffset))
                __builtin_prefetch(nodo(t[i], cadena3));
    }
}

namespace {
// The script's word that an object's Clear is its own (the third value of its
// answer of Ranuras: the last slot that Clear writes, with the others' slot;
// a fourth and fifth: the slot a season's end copies and the one it copies it
// to), asked once per state at the first clear, kept with the class the
// object found its methods in while neither it nor its metatable is written.
SLuaKeptClass s_tClaseLimpia;
int s_iOtrosLimpia = 0, s_iUltimaLimpia = 0;
// 0 without the word of the season's end.
int s_iCopiadaLimpia = 0, s_iCopiaLimpia = 0;
uint64_t s_uGeneracionLimpia = 0;

void PreguntarLimpia(CQvnStats& stats)
{
    s_tClaseLimpia = SLuaKeptClass();
    s_iOtrosLimpia = s_iUltimaLimpia = s_iCopiadaLimpia = s_iCopiaLimpia = 0;
    CQvnScriptCall call(stats, "Ranuras");
    lua_State* L = call.State();
    if (!L)
        return;
    const int metodo = lua_gettop(L) - 1;
    if (lua_type(L, metodo) != LUA_TFUNCTION || lua_iscfunction(L, metodo))
        return;
    if (!call.Run())
        return;
    const int resultados = call.ResultCount();
    // Its slots serve the writes too, as a batch's own question would.
    if ((resultados == 2 || resultados == 3 || resultados == 5) && LuaRoom(L, 10))
    {
        const int ranuras = lua_gettop(L) - resultados + 1;
        stats.GetRef()->Push(L);
        if (lua_istable(L, -1) && lua_istable(L, ranuras) && lua_type(L, ranuras + 1) == LUA_TNUMBER)
            GuardarRespuesta(L, lua_gettop(L), ranuras);
        lua_pop(L, 1);
    }
    if (resultados != 3 && resultados != 5)
        return;
    int copiada = 0, copia = 0;
    if (call.ResultCount() == 5)
    {
        if (lua_type(L, -2) == LUA_TNUMBER && lua_type(L, -1) == LUA_TNUMBER)
        {
            copiada = static_cast<int>(lua_tointeger(L, -2));
            copia = static_cast<int>(lua_tointeger(L, -1));
        }
        lua_pop(L, 2);
    }
    if (!lua_istable(L, -3) || lua_type(L, -2) != LUA_TNUMBER || lua_type(L, -1) != LUA_TNUMBER)
        return;
    const int otros = static_cast<int>(lua_tointeger(L, -2));
    const int ultima = static_cast<int>(lua_tointeger(L, -1));
    if (otros != 1 || ultima < 2 || !LuaRoom(L, 6))
        return;
    // The class the object finds Clear in, read raw with nothing run since
    // the answer: no field of its own of that name, its metatable's
    // __index a table that holds it.
    const int objeto = lua_gettop(L) + 1, metatabla = objeto + 1, clase = objeto + 2;
    stats.GetRef()->Push(L);
    if (!lua_istable(L, objeto) || !lua_getmetatable(L, objeto))
        return;
    LuaPushName(L, "__index");
    lua_rawget(L, metatabla);
    if (!lua_istable(L, clase))
        return;
    // The word is the class's when the object has no Ranuras of its own.
    LuaPushName(L, "Ranuras");
    lua_rawget(L, objeto);
    bool propio = !lua_isnil(L, -1);
    lua_pop(L, 1);
    LuaPushName(L, "Clear");
    lua_rawget(L, objeto);
    propio = propio || !lua_isnil(L, -1);
    LuaPushName(L, "Clear");
    lua_rawget(L, clase);
    if (propio || lua_type(L, -1) != LUA_TFUNCTION)
        return;
    if (LuaKeepClass(L, metatabla, clase, s_tClaseLimpia))
    {
        s_iOtrosLimpia = otros;
        s_iUltimaLimpia = ultima;
        if (copiada >= 2 && copiada <= ultima && copia >= 2 && copia <= ultima && copia != copiada)
        {
            s_iCopiadaLimpia = copiada;
            s_iCopiaLimpia = copia;
        }
    }
}

// The word asked for this state, once.
void PreguntarLimpiaUnaVez(CQvnStats& stats)
{
    if (s_uGeneracionLimpia != LuaKeptGeneration())
    {
        s_uGeneracionLimpia = LuaKeptGeneration();
        PreguntarLimpia(stats);
    }
}

// The script's Clear made in the object t in place, as its word says it
// writes, where it would run nothing else: t holds no key outside its array
// and is of the kept class (so its Clear is the one the script vouched for),
// each slot to the last is there (none read through the class), and slot 1
// holds false or another plain table, whose values the clear's loop sets to
// nil. False, with nothing done, for any other object (the call's).
bool LimpiarEnSitio(const void* t, bool finTemporada)
{
    using namespace qv_lua_kept;
    const int ultima = s_iUltimaLimpia;
    if (ultima < 2 || s_iOtrosLimpia != 1 || s_iCopiadaLimpia < 2 || !LuaKeptClassHoldsForBareAt(t, s_tClaseLimpia) ||
        ReadInt(t, kSizeArrayOffset) < ultima)
        return false;
    char* v = static_cast<char*>(const_cast<void*>(ReadPointer(t, kArrayOffset)));
    const void* otros = nullptr;
    if (ReadInt(v, kValueTypeOffset) == LUA_TTABLE)
    {
        otros = ReadPointer(v, 0);
        if (otros == t || ReadPointer(otros, kMetatableOffset))
            return false;
    }
    else if (LuaArrayBoolean(t, 1) != 0)
        return false;
    for (int r = 2; r <= ultima; ++r)
        if (ReadInt(v + static_cast<size_t>(r - 1) * kValueSize, kValueTypeOffset) == LUA_TNIL)
            return false;
    // What the copied slot holds before the clear: a number as it is.
    const char* copiada = v + static_cast<size_t>(s_iCopiadaLimpia - 1) * kValueSize;
    lua_Number jugados = 0;
    if (ReadInt(copiada, kValueTypeOffset) == LUA_TNUMBER)
        std::memcpy(&jugados, copiada, sizeof jugados);
    // Numbers and nils are no values of the collector's: no barrier, as
    // the script's own writes need none.
    constexpr lua_Number kCero = 0;
    const int tipoNumero = LUA_TNUMBER;
    for (int r = 2; r <= ultima; ++r)
    {
        char* p = v + static_cast<size_t>(r - 1) * kValueSize;
        std::memcpy(p, &kCero, sizeof kCero);
        std::memcpy(p + kValueTypeOffset, &tipoNumero, sizeof tipoNumero);
    }
    if (finTemporada)
        std::memcpy(v + static_cast<size_t>(s_iCopiaLimpia - 1) * kValueSize, &jugados, sizeof jugados);
    // Every write of a key clears a table's flags, as Lua's own does.
    *(static_cast<uint8_t*>(const_cast<void*>(t)) + kFlagsOffset) = 0;
    if (otros)
    {
        const int nil = LUA_TNIL;
        bool escrita = false;
        auto vaciar = [&](char* p) {
            if (ReadInt(p, kValueTypeOffset) != LUA_TNIL)
            {
                std::memcpy(p + kValueTypeOffset, &nil, sizeof nil);
                escrita = true;
            }
        };
        char* a = static_cast<char*>(const_cast<void*>(ReadPointer(otros, kArrayOffset)));
        const int enArray = ReadInt(otros, kSizeArrayOffset);
        for (int i = 0; i < enArray; ++i)
            vaciar(a + static_cast<size_t>(i) * kValueSize);
        // The empty part every table without keys shares holds nil, and is
        // never written.
        if (ReadPointer(otros, kNodeOffset) != pNodoVacio)
        {
            char* nodos = static_cast<char*>(const_cast<void*>(ReadPointer(otros, kNodeOffset)));
            const size_t n = size_t{1} << *(static_cast<const uint8_t*>(otros) + en_sitio::kNodosTabla);
            for (size_t i = 0; i < n; ++i)
                vaciar(nodos + i * en_sitio::kNodo);
        }
        if (escrita)
            *(static_cast<uint8_t*>(const_cast<void*>(otros)) + kFlagsOffset) = 0;
    }
    return true;
}

// Whether the object t, with no key outside its array and of the kept class
// (so its Clear is the one the script vouched for), holds what that Clear
// leaves: false in the others' slot and 0 in every other slot to the last
// (a negative zero is not what it writes).
bool Limpio(const void* t)
{
    using namespace qv_lua_kept;
    const int ultima = s_iUltimaLimpia;
    if (ultima < 2 || s_iOtrosLimpia != 1 || !LuaKeptClassHoldsForBareAt(t, s_tClaseLimpia) ||
        LuaArrayBoolean(t, 1) != 0 || !ArraySlot(t, ultima, LUA_TNUMBER))
        return false;
    // Slots 2 to the last, inside the array part (the last is): each a
    // number of the bits of 0.
    const char* v = ArraySlot(t, 1, LUA_TBOOLEAN);
    constexpr lua_Number kCero = 0;
    for (int r = 2; r <= ultima; ++r)
    {
        const char* p = v + static_cast<size_t>(r - 1) * kValueSize;
        if (ReadInt(p, kValueTypeOffset) != LUA_TNUMBER || std::memcmp(p, &kCero, sizeof kCero) != 0)
            return false;
    }
    return true;
}
} // namespace

void CQvnStats::LimpiarNuevo()
{
    lua_State* L = g_pLuaVM ? g_pLuaVM->GetState() : nullptr;
    if (L && HasObject())
    {
        PreguntarLimpiaUnaVez(*this);
        if (const void* t = LuaRegistryTable(L, GetRef()->GetRef()); t && Limpio(t))
            return;
    }
    Clear(false);
}

bool CQvnStats::LimpiarEnTabla(bool finTemporada)
{
    lua_State* L = g_pLuaVM ? g_pLuaVM->GetState() : nullptr;
    if (!L || !HasObject())
        return false;
    PreguntarLimpiaUnaVez(*this);
    const void* t = LuaRegistryTable(L, GetRef()->GetRef());
    return t && LimpiarEnSitio(t, finTemporada);
}

bool CQvnStats::LeerSola(const char* key, int32_t& value)
{
    const CLuaRef* ref = GetRef();
    return ref && g_pLuaVM && LeerEnSitio(g_pLuaVM->GetState(), ref->GetRef(), key, value);
}

bool CQvnStats::LeerEnTabla(const CQvnStatsPath& path, int32_t& value)
{
    lua_State* L = g_pLuaVM ? g_pLuaVM->GetState() : nullptr;
    if (!L || !HasObject())
        return false;
    // What the class's own Get gives, read as it reads it, for an object of
    // the class of the kept answer with no named field of its own: the slot of
    // the name, or the entry of the others' table (a plain one). Anything
    // else (a slot or the others' table not there, as in an older layout, or
    // a table with a metatable on the way) is left to the call.
    const char* const* keys = path.m_arrKeys.data();
    if (LeerEnSitio(L, GetRef()->GetRef(), keys[0], value))
        return true;
    if (!LuaRoom(L, 8))
        return false;
    const int top = lua_gettop(L);
    const int objeto = top + 1;
    GetRef()->Push(L);
    if (!lua_istable(L, objeto) || !RespuestaDeClase(L, objeto))
    {
        lua_settop(L, top);
        return false;
    }
    const int otros = s_iOtros;
    const int r = otros >= 1 ? RanuraDe(L, keys[0]) : -1;
    bool leido = r >= 0;
    // A number in a slot of the array part: read in place (a path walks no
    // further down a number).
    lua_Number numero = 0;
    if (r >= 1 && LuaArrayNumber(lua_topointer(L, objeto), r, numero))
    {
        lua_settop(L, top);
        value = Entero(numero);
        return true;
    }
    // A slot or an others' table not there (nil) is the older layout's,
    // which Get completes first.
    if (r >= 1)
    {
        lua_rawgeti(L, objeto, r);
        leido = !lua_isnil(L, -1);
    }
    else if (r == 0)
    {
        lua_rawgeti(L, objeto, otros);
        if (lua_type(L, -1) == LUA_TBOOLEAN && !lua_toboolean(L, -1))
            lua_pushnil(L);
        else if (lua_istable(L, -1) && !lua_getmetatable(L, -1))
        {
            LuaPushName(L, keys[0]);
            lua_rawget(L, -2);
        }
        else
            leido = false;
    }
    if (!leido)
    {
        lua_settop(L, top);
        return false;
    }
    // Down the path as after the call.
    for (uint32_t i = 1; i < path.m_arrKeys.count && lua_istable(L, -1); ++i)
    {
        LuaSafeGetField(L, -1, keys[i]);
        lua_remove(L, -2);
    }
    value = lua_isnil(L, -1) ? 0 : LuaNumberToInt(lua_tonumber(L, -1));
    lua_settop(L, top);
    return true;
}

void CQvnStats::Escribir(const SEscritura& w, bool enTabla)
{
    switch (w.tipo)
    {
    case 1: Add(CQvnStatsPath(this, w.claves[0]), w.valor, enTabla); break;
    case 2: Set(CQvnStatsPath(this, w.claves[0]), w.valor, enTabla); break;
    case 3: Add(CQvnStatsPath(this, {w.claves[0], w.claves[1]}), w.valor, enTabla); break;
    default: Add(CQvnStatsPath(this, {w.claves[0], w.claves[1], w.claves[2]}), w.valor, enTabla); break;
    }
}

void CQvnStatsLote::Enviar()
{
    const uint32_t n = m_uEscrituras;
    m_uEscrituras = 0;
    // The plain writes in the object's table, each other one as a call of
    // its own (the one the run stopped at was found to be none just now);
    // after such a call the rest are tried again.
    uint32_t i = 0;
    while (i < n)
    {
        const int32_t hechas = m_pStats->EscribirLote(m_aEscrituras + i, n - i);
        if (hechas < 0)
            break;
        i += static_cast<uint32_t>(hechas);
        if (i < n)
            m_pStats->Escribir(m_aEscrituras[i++], false);
    }
    for (; i < n; ++i)
        m_pStats->Escribir(m_aEscrituras[i], true);
}
