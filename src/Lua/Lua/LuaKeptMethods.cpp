#include "Lua/Lua/LuaKeptMethods.h"

#include <cstdint>
#include <cstring>

#include "Lua/Lua/Lua.h"
#include "Lua/Lua/LuaInternal.h"

// A Lua 5.1 table starts with its collector header (next object, type,
// colour) and a byte of flags that caches which metamethods it lacks. Lua
// sets that byte to all ones when it makes a table and to zero whenever a
// key is written into it (every write but those of integer keys into the
// array part; a method's or __index's name is never one), and only ever sets
// its five low bits otherwise. The three high bits are ours: a pattern no
// new table and no written one has says "not written since it was put
// there". A state whose tables do not behave so (another Lua) keeps nothing.
using namespace qv_lua_kept;

namespace {
uint8_t* FlagsOf(const void* table) { return static_cast<uint8_t*>(const_cast<void*>(table)) + kFlagsOffset; }
void Seal(const void* table)
{
    uint8_t* f = FlagsOf(table);
    *f = static_cast<uint8_t>((*f & ~kSealMask) | kSeal);
}

// Tables a kept method was read from: held by the registry for as long as
// the state lives, so that no other table can take one's address, each with
// how many times it was found written (a kept method read from an older
// count is stale, whoever saw the write).
int s_iTablas = 0;
const char s_cTablasKey = 0;

struct SMetodoGuardado
{
    const void* metatable = nullptr;
    const char* name = nullptr; // the name's bytes inside Lua's own string
    int ref = LUA_NOREF;        // the method
    uint8_t meta = 0, cls = 0;  // places in aTablas
    bool direct = false;        // read from the table itself, not from its __index
    bool empty = false;         // the method returns at once, doing nothing
    uint64_t metaWrites = 0, clsWrites = 0;
};
constexpr size_t kMetodos = 256; // a power of two
SMetodoGuardado s_aMetodos[kMetodos];

// The generation (uGeneracion) moves on whenever everything kept is
// forgotten, so that a class kept for an older state never holds for a
// table of a newer one at the same address.

SMetodoGuardado& PlaceOf(const void* metatable, const char* name)
{
    const auto a = reinterpret_cast<uintptr_t>(metatable);
    const auto b = reinterpret_cast<uintptr_t>(name);
    return s_aMetodos[((a >> 6) ^ (b >> 3) ^ (b >> 12)) & (kMetodos - 1)];
}

// The kept method of that table and name, of that kind, while it holds.
const SMetodoGuardado* FindOf(const void* t, const char* name, bool direct)
{
    const SMetodoGuardado& m = PlaceOf(t, name);
    if (m.metatable != t || m.name != name || m.direct != direct)
        return nullptr;
    const STablaFija& a = aTablas[m.meta];
    const STablaFija& b = aTablas[m.cls];
    if (a.writes != m.metaWrites || b.writes != m.clsWrites || !Sealed(a.table) || !Sealed(b.table))
        return nullptr;
    return &m;
}

const SMetodoGuardado* Find(lua_State* L, int table, const char* name, bool direct)
{
    if (iSellos != 1)
        return nullptr;
    return FindOf(lua_topointer(L, table), name, direct);
}

bool SealsWork(lua_State* L)
{
    if (!LuaRoom(L, 4))
        return false;
    lua_createtable(L, 0, 0);
    const void* t = lua_topointer(L, -1);
    bool ok = *(static_cast<const uint8_t*>(t) + kTypeOffset) == LUA_TTABLE && !Sealed(t);
    Seal(t);
    ok = ok && Sealed(t);
    lua_pushinteger(L, 1);
    lua_setfield(L, -2, "a"); // a new key
    ok = ok && !Sealed(t);
    Seal(t);
    lua_pushinteger(L, 2);
    lua_setfield(L, -2, "a"); // a key already there
    ok = ok && !Sealed(t);
    Seal(t);
    lua_pushliteral(L, "a");
    lua_pushnil(L);
    lua_rawset(L, -3); // a raw write
    ok = ok && !Sealed(t);
    // The empty node, shared by every table without keys outside its
    // array, and the metatable's place.
    lua_createtable(L, 3, 0);
    const void* u = lua_topointer(L, -1);
    const void* vacio = ReadPointer(u, kNodeOffset);
    lua_pushinteger(L, 1);
    lua_rawseti(L, -2, 1);
    // The array part: a number, a boolean and a table where Lua puts them.
    lua_pushboolean(L, 1);
    lua_rawseti(L, -2, 2);
    lua_pushvalue(L, -2);
    lua_rawseti(L, -2, 3);
    {
        const char* array = static_cast<const char*>(ReadPointer(u, kArrayOffset));
        int size = 0, t1 = -1, t2 = -1, t3 = -1, b = 0;
        double n = 0;
        const void* tabla = nullptr;
        std::memcpy(&size, static_cast<const char*>(u) + kSizeArrayOffset, sizeof size);
        if (array && size == 3)
        {
            std::memcpy(&n, array, sizeof n);
            std::memcpy(&t1, array + kValueTypeOffset, sizeof t1);
            std::memcpy(&b, array + kValueSize, sizeof b);
            std::memcpy(&t2, array + kValueSize + kValueTypeOffset, sizeof t2);
            tabla = ReadPointer(array, 2 * kValueSize);
            std::memcpy(&t3, array + 2 * kValueSize + kValueTypeOffset, sizeof t3);
        }
        bArrays = n == 1.0 && t1 == LUA_TNUMBER && b == 1 && t2 == LUA_TBOOLEAN && t3 == LUA_TTABLE && tabla == t;
    }
    ok = ok && vacio && ReadPointer(u, kNodeOffset) == vacio && ReadPointer(t, kNodeOffset) != vacio &&
         !ReadPointer(u, kMetatableOffset);
    lua_pushvalue(L, -2);
    lua_setmetatable(L, -2);
    ok = ok && ReadPointer(u, kMetatableOffset) == t && ReadPointer(u, kNodeOffset) == vacio;
    lua_pop(L, 2);
    pNodoVacio = ok ? vacio : nullptr;
    bArrays = ok && bArrays;
    return ok;
}

// The place of table (pinned in the registry), or -1 when there is no room.
// May allocate, and so run scripts' finalisers.
int Pin(lua_State* L, const void* table, int index)
{
    for (int i = 0; i < s_iTablas; ++i)
        if (aTablas[i].table == table)
            return i;
    if (s_iTablas == kTablasFijas || !LuaRoom(L, 4))
        return -1;
    index = index > 0 ? index : lua_gettop(L) + index + 1;
    lua_pushlightuserdata(L, const_cast<char*>(&s_cTablasKey));
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (!lua_istable(L, -1))
    {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_pushlightuserdata(L, const_cast<char*>(&s_cTablasKey));
        lua_pushvalue(L, -2);
        lua_rawset(L, LUA_REGISTRYINDEX);
    }
    lua_pushvalue(L, index);
    lua_pushboolean(L, 1);
    lua_rawset(L, -3);
    lua_pop(L, 1);
    aTablas[s_iTablas] = STablaFija{table, 0};
    return s_iTablas++;
}

// Seals the table as it is now; a pinned one whose seal was broken has its
// count of writes moved on. Allocates nothing.
void Reseal(const void* table)
{
    if (Sealed(table))
        return;
    for (int i = 0; i < s_iTablas; ++i)
        if (aTablas[i].table == table)
            ++aTablas[i].writes;
    Seal(table);
}
} // namespace

bool LuaPushKeptMethod(lua_State* L, int metatable, const char* name)
{
    const SMetodoGuardado* m = Find(L, metatable, name, false);
    if (!m)
        return false;
    lua_rawgeti(L, LUA_REGISTRYINDEX, m->ref);
    return true;
}

namespace {
// The method kept for the metatable of the table at index when the table
// holds no key outside its array.
const SMetodoGuardado* FindOfBareAt(const void* t, const char* name)
{
    if (iSellos != 1 || !t)
        return nullptr;
    if (ReadPointer(t, kNodeOffset) != pNodoVacio)
        return nullptr;
    const void* mt = ReadPointer(t, kMetatableOffset);
    return mt ? FindOf(mt, name, false) : nullptr;
}

const SMetodoGuardado* FindOfBare(lua_State* L, int table, const char* name)
{
    return iSellos == 1 ? FindOfBareAt(lua_topointer(L, table), name) : nullptr;
}
} // namespace

bool LuaPushKeptMethodOfBare(lua_State* L, int table, const char* name)
{
    const SMetodoGuardado* m = FindOfBare(L, table, name);
    if (!m)
        return false;
    lua_rawgeti(L, LUA_REGISTRYINDEX, m->ref);
    return true;
}

int LuaKeptMethodKindOfBare(lua_State* L, int table, const char* name)
{
    const SMetodoGuardado* m = FindOfBare(L, table, name);
    return m ? (m->empty ? 1 : 0) : -1;
}

int LuaKeptMethodKindOfBareAt(const void* table, const char* name)
{
    const SMetodoGuardado* m = FindOfBareAt(table, name);
    return m ? (m->empty ? 1 : 0) : -1;
}

int LuaKeptMethodKind(lua_State* L, int metatable, const char* name)
{
    const SMetodoGuardado* m = Find(L, metatable, name, false);
    return m ? (m->empty ? 1 : 0) : -1;
}

int LuaPushKeptField(lua_State* L, int table, const char* name)
{
    return iSellos == 1 ? LuaPushKeptFieldOf(L, lua_topointer(L, table), name) : -1;
}

namespace {
// The metatable and the class at those indices, just read raw, sealed and
// pinned: false when nothing may be kept (the first look at how the state's
// tables behave, or no room). Sealed first, as they were read (nothing ran
// since): a pinned table found written has its count moved on, so that what
// was kept of it before is stale. The pinning allocates, and a finaliser run
// meanwhile that writes either breaks its seal, which the caller checks at
// the end.
bool SealAndPin(lua_State* L, int metatable, int cls, STablaFija*& meta, STablaFija*& clase)
{
    // Looked at on its own: the look makes a table, and a finaliser run by
    // it could write what was just read.
    if (iSellos < 0)
    {
        iSellos = SealsWork(L) ? 1 : 0;
        return false;
    }
    if (iSellos != 1 || !LuaRoom(L, 2))
        return false;
    const void* mt = lua_topointer(L, metatable);
    const void* c = lua_topointer(L, cls);
    Reseal(mt);
    Reseal(c);
    const int im = Pin(L, mt, metatable);
    const int ic = im < 0 ? -1 : Pin(L, c, cls);
    if (ic < 0)
        return false;
    meta = &aTablas[im];
    clase = &aTablas[ic];
    return true;
}

void Keep(lua_State* L, int metatable, int cls, const char* name, int method, bool direct)
{
    metatable = metatable > 0 ? metatable : lua_gettop(L) + metatable + 1;
    cls = cls > 0 ? cls : lua_gettop(L) + cls + 1;
    method = method > 0 ? method : lua_gettop(L) + method + 1;
    STablaFija* meta = nullptr;
    STablaFija* clase = nullptr;
    if (!SealAndPin(L, metatable, cls, meta, clase))
        return;
    const void* mt = meta->table;
    const void* c = clase->table;
    const int im = static_cast<int>(meta - aTablas);
    const int ic = static_cast<int>(clase - aTablas);
    const uint64_t metaWrites = meta->writes;
    const uint64_t clsWrites = clase->writes;
    const bool empty = LuaIsEmptyFunction(L, method);
    lua_pushvalue(L, method);
    const int ref = luaL_ref(L, LUA_REGISTRYINDEX);
    if (ref == LUA_NOREF || ref == LUA_REFNIL)
        return;
    if (!Sealed(mt) || !Sealed(c) || aTablas[im].writes != metaWrites || aTablas[ic].writes != clsWrites)
    {
        luaL_unref(L, LUA_REGISTRYINDEX, ref);
        return;
    }
    SMetodoGuardado& m = PlaceOf(mt, name);
    if (m.ref != LUA_NOREF)
        luaL_unref(L, LUA_REGISTRYINDEX, m.ref);
    m = SMetodoGuardado{mt,    name,       ref,      static_cast<uint8_t>(im), static_cast<uint8_t>(ic), direct,
                        empty, metaWrites, clsWrites};
}
} // namespace

void LuaKeepMethod(lua_State* L, int metatable, int cls, const char* name, int method)
{
    Keep(L, metatable, cls, name, method, false);
}

void LuaKeepField(lua_State* L, int table, const char* name, int value) { Keep(L, table, table, name, value, true); }

bool LuaKeepClass(lua_State* L, int metatable, int cls, SLuaKeptClass& kept)
{
    kept = SLuaKeptClass();
    metatable = metatable > 0 ? metatable : lua_gettop(L) + metatable + 1;
    cls = cls > 0 ? cls : lua_gettop(L) + cls + 1;
    STablaFija* meta = nullptr;
    STablaFija* clase = nullptr;
    if (!lua_istable(L, metatable) || !lua_istable(L, cls) || !SealAndPin(L, metatable, cls, meta, clase))
        return false;
    if (!Sealed(meta->table) || !Sealed(clase->table))
        return false;
    kept = SLuaKeptClass{meta->table,
                         uGeneracion,
                         meta->writes,
                         clase->writes,
                         static_cast<uint8_t>(meta - aTablas),
                         static_cast<uint8_t>(clase - aTablas)};
    return true;
}

bool LuaKeptClassHolds(lua_State* L, int metatable, const SLuaKeptClass& kept)
{
    if (iSellos != 1 || !kept.metatable || kept.generation != uGeneracion || !lua_istable(L, metatable))
        return false;
    return lua_topointer(L, metatable) == kept.metatable && Holds(kept);
}

bool LuaKeptClassHoldsForBare(lua_State* L, int table, const SLuaKeptClass& kept)
{
    return LuaKeptClassHoldsForBareAt(lua_topointer(L, table), kept);
}

// The host state's registry lives as long as the state (the program never
// replaces it, and a script cannot): its address is kept until everything
// kept is forgotten, as the state is made or closed.
const void* qv_lua_kept::RegistryOf(lua_State* L)
{
    const bool host = g_pLuaVM && g_pLuaVM->GetState() == L;
    const void* registro = lua_topointer(L, LUA_REGISTRYINDEX);
    if (host)
    {
        pEstadoRegistro = L;
        pRegistro = registro;
    }
    return registro;
}

namespace {
// The kept table (pinned) sealed again as it is now, when it was written
// since: what was kept of it is then stale. False when it is not the pinned
// one. Allocates nothing.
bool Reseal(lua_State* L, int table, SLuaKeptClass& kept)
{
    if (iSellos != 1 || kept.generation != uGeneracion || !kept.metatable ||
        lua_topointer(L, table) != kept.metatable || aTablas[kept.meta].table != kept.metatable)
        return false;
    Reseal(kept.metatable);
    kept.metaWrites = kept.clsWrites = aTablas[kept.meta].writes;
    return true;
}

// The slot a value read from a table of slots names.
int SlotOfValue(lua_State* L, int index)
{
    const int type = lua_type(L, index);
    if (type == LUA_TNIL)
        return 0;
    if (type != LUA_TNUMBER)
        return -1;
    const lua_Number n = lua_tonumber(L, index);
    if (!(n >= 1 && n <= static_cast<lua_Number>(INT32_MAX)))
        return -1;
    const int r = static_cast<int>(n);
    return static_cast<lua_Number>(r) == n ? r : -1;
}
} // namespace

void CLuaSlotNames::Store(const char* name, int slot)
{
    const size_t p = PlaceOf(name);
    for (size_t k = 0; k < kSondas; ++k)
    {
        SEntrada& e = m_aEntradas[(p + k) & (kEntradas - 1)];
        if (!e.name || e.name == name)
        {
            e = SEntrada{name, slot};
            return;
        }
    }
    // All taken: the first gives way.
    m_aEntradas[p] = SEntrada{name, slot};
}

void CLuaSlotNames::Clear()
{
    for (SEntrada& e : m_aEntradas)
        e = SEntrada();
}

void CLuaSlotNames::Keep(lua_State* L, int table)
{
    table = table > 0 ? table : lua_gettop(L) + table + 1;
    if (m_iRef != LUA_NOREF && m_uGeneracion == uGeneracion)
        luaL_unref(L, LUA_REGISTRYINDEX, m_iRef);
    m_iRef = LUA_NOREF;
    m_tTabla = SLuaKeptClass();
    Clear();
    if (!lua_istable(L, table))
        return;
    lua_pushvalue(L, table);
    m_iRef = luaL_ref(L, LUA_REGISTRYINDEX);
    m_uGeneracion = uGeneracion;
    // Sealed last: nothing that allocates comes after it.
    LuaKeepClass(L, table, table, m_tTabla);
}

int CLuaSlotNames::SlotOf(lua_State* L, const char* name)
{
    bool kept = Holds();
    if (kept)
        if (const SEntrada* e = Find(name))
            return e->slot;
    if (m_iRef == LUA_NOREF || m_iRef == LUA_REFNIL || m_uGeneracion != uGeneracion)
        return -1;
    const int top = lua_gettop(L);
    lua_rawgeti(L, LUA_REGISTRYINDEX, m_iRef);
    const int table = top + 1;
    if (!lua_istable(L, table) || lua_getmetatable(L, table))
    {
        lua_settop(L, top);
        return -1;
    }
    if (!kept && Reseal(L, table, m_tTabla))
    {
        // Written since: what it gave then may no longer be so.
        Clear();
        kept = Holds();
    }
    LuaPushName(L, name);
    lua_rawget(L, table);
    const int slot = SlotOfValue(L, -1);
    lua_settop(L, top);
    if (kept && LuaIsTextOfTheCode(name))
        Store(name, slot);
    return slot;
}

namespace {
// The registry's entries kept by name, and the registry's place among the
// pinned tables (its count of writes says whether they are stale).
struct SEntradaRegistro
{
    const char* name = nullptr;
    const void* table = nullptr;
    uint64_t generation = 0, writes = 0;
};
constexpr size_t kEntradasRegistro = 8;
SEntradaRegistro s_aRegistro[kEntradasRegistro];
int s_iRegistro = -1;
uint64_t s_uGeneracionRegistro = 0;

SEntradaRegistro& EntradaDe(const char* name)
{
    const auto a = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(name));
    return s_aRegistro[static_cast<size_t>((a * 0x9E3779B97F4A7C15ull) >> 61) & (kEntradasRegistro - 1)];
}
} // namespace

const void* LuaKeptRegistryEntry(const char* name)
{
    if (iSellos != 1 || s_iRegistro < 0 || s_uGeneracionRegistro != uGeneracion)
        return nullptr;
    const SEntradaRegistro& e = EntradaDe(name);
    const STablaFija& r = aTablas[s_iRegistro];
    if (e.name != name || e.generation != uGeneracion || e.writes != r.writes || !Sealed(r.table))
        return nullptr;
    return e.table;
}

void LuaKeepRegistryEntry(lua_State* L, const char* name, int table)
{
    if (iSellos != 1 || !lua_istable(L, table) || !LuaIsTextOfTheCode(name) || !LuaRoom(L, 2))
        return;
    const void* t = lua_topointer(L, table);
    const void* registro = lua_topointer(L, LUA_REGISTRYINDEX);
    // Sealed as it was read (nothing ran since), then pinned: the pinning
    // allocates, and whatever wrote the registry meanwhile broke the seal.
    Reseal(registro);
    if (s_iRegistro < 0 || s_uGeneracionRegistro != uGeneracion)
    {
        lua_pushvalue(L, LUA_REGISTRYINDEX);
        const int lugar = Pin(L, registro, -1);
        lua_pop(L, 1);
        if (lugar < 0)
            return;
        s_iRegistro = lugar;
        s_uGeneracionRegistro = uGeneracion;
        // The pinning's own first table is written into the registry.
        return;
    }
    const STablaFija& r = aTablas[s_iRegistro];
    if (r.table != registro || !Sealed(registro))
        return;
    EntradaDe(name) = SEntradaRegistro{name, t, uGeneracion, r.writes};
}

int LuaPushKeptFieldOf(lua_State* L, const void* table, const char* name)
{
    if (iSellos != 1 || !table)
        return -1;
    const SMetodoGuardado* m = FindOf(table, name, true);
    if (!m)
        return -1;
    if (m->empty)
        return 1;
    lua_rawgeti(L, LUA_REGISTRYINDEX, m->ref);
    return 0;
}

bool LuaKeepEmptyClassMember(const char* className, const char* name, SLuaKeptEmptyMember& kept)
{
    kept = SLuaKeptEmptyMember();
    const void* t = LuaKeptRegistryEntry(className);
    const SMetodoGuardado* m = t ? FindOf(t, name, true) : nullptr;
    if (!m || !m->empty)
        return false;
    kept =
        SLuaKeptEmptyMember{t, &aTablas[s_iRegistro], uGeneracion, aTablas[s_iRegistro].writes, m->clsWrites, m->cls};
    return true;
}

bool LuaKeepEmptyMethodsOfBare(const void* table, const char* const* names, int count, SLuaKeptClass& kept)
{
    kept = SLuaKeptClass();
    const SMetodoGuardado* primero = nullptr;
    for (int i = 0; i < count; ++i)
    {
        const SMetodoGuardado* m = FindOfBareAt(table, names[i]);
        if (!m || !m->empty)
            return false;
        // Both tables as the first name's were found: each is valid now, so
        // the counts agree unless the class was another one.
        if (primero && (m->meta != primero->meta || m->cls != primero->cls || m->metaWrites != primero->metaWrites ||
                        m->clsWrites != primero->clsWrites))
            return false;
        primero = primero ? primero : m;
    }
    if (!primero)
        return false;
    kept = SLuaKeptClass{primero->metatable, uGeneracion,   primero->metaWrites,
                         primero->clsWrites, primero->meta, primero->cls};
    return true;
}

void LuaForgetKeptMethods()
{
    ++uGeneracion;
    for (SMetodoGuardado& m : s_aMetodos)
        m = SMetodoGuardado();
    for (STablaFija& t : aTablas)
        t = STablaFija();
    s_iTablas = 0;
    for (SEntradaRegistro& e : s_aRegistro)
        e = SEntradaRegistro();
    s_iRegistro = -1;
    iSellos = -1;
    pNodoVacio = nullptr;
    bArrays = false;
    pEstadoRegistro = nullptr;
    pRegistro = nullptr;
}
