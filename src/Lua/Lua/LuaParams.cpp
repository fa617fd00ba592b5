#include "Lua/Lua/LuaParams.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <link.h>

#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "Lua/Lua/Lua.h"
#include "Lua/Lua/LuaInternal.h"
#include "Lua/Lua/LuaKeptMethods.h"
#include "Lua/Lua/LuaSandbox.h"
#include "core/QvEAssert.h"
#include "core/QvETrace.h"

namespace {
const uint32_t kWrappedMagic = 0x51764C55; // "QvLU"

// At the top level more values than this on the stack can only be leftovers
// of earlier calls; they are dropped before the next call is opened.
const int kMaxIdleValues = 256;

// The unread results of the last call the program made from the top level:
// stack indices [first, top]; top < 0 when there are none.
int s_iResultsFirst = 0;
int s_iResultsTop = -1;

int GetFieldThunk(lua_State* L)
{
    lua_gettable(L, 1);
    return 1;
}

struct SProtectedCall
{
    void (*pfn)(lua_State*, void*);
    void* data;
};

int ProtectedThunk(lua_State* L)
{
    auto* call = static_cast<SProtectedCall*>(lua_touserdata(L, 1));
    lua_remove(L, 1);
    call->pfn(L, call->data);
    return 0;
}

bool IsHostState(lua_State* L) { return g_pLuaVM && g_pLuaVM->GetState() == L; }

// The registry key the host's state is marked with; its coroutines share
// the registry, so they see the mark too.
const char s_cHostMark = 0;

// The host's state or one of its coroutines.
bool IsHostThread(lua_State* L)
{
    if (IsHostState(L))
        return true;
    if (!g_pLuaVM || !L || !lua_checkstack(L, 1))
        return false;
    lua_pushlightuserdata(L, const_cast<char*>(&s_cHostMark));
    lua_rawget(L, LUA_REGISTRYINDEX);
    const bool host = lua_toboolean(L, -1) != 0;
    lua_pop(L, 1);
    return host;
}

// Names the program pushes again and again (methods, statistics keys),
// each kept as a Lua string in the host's registry: pushing one back is an
// array read instead of hashing and looking up the text. Keyed by the
// text's address and checked against its contents, so a reused buffer with
// other contents is pushed afresh.
struct SNombreGuardado
{
    const char* texto = nullptr;
    const char* lua = nullptr; // the kept string's bytes, alive while it is kept
    size_t len = 0;
    int ref = LUA_NOREF;
    bool fijo = false;     // in read-only data
    bool reciente = false; // the one of its pair used last
};
constexpr size_t kNombresGuardados = 512; // even: pairs of places
SNombreGuardado s_aNombres[kNombresGuardados];
// "__index", read at every step of every method lookup: kept apart, with
// no text to check.
int s_iIndexRef = LUA_NOREF;

// Functions already looked at, by address, each held in the registry while
// known so that its address cannot pass to another function. A full table
// knows no more: a function not in it is simply called.
struct SFuncionConocida
{
    const void* func = nullptr;
    int ref = LUA_NOREF;
    bool vacia = false;
};
constexpr size_t kFuncionesConocidas = 512; // a power of two
constexpr size_t kFuncionesMax = kFuncionesConocidas / 2;
SFuncionConocida s_aFunciones[kFuncionesConocidas];
size_t s_iFunciones = 0;

int AbsIndex(lua_State* L, int index)
{
    return (index > 0 || index <= LUA_REGISTRYINDEX) ? index : lua_gettop(L) + index + 1;
}

// The program's own read-only segments (its code and constant data), found
// once: a text that lies wholly in one of them is a constant of the code.
struct SSegmento
{
    uintptr_t desde = 0;
    uintptr_t hasta = 0;
};
constexpr int kSegmentosMax = 8;
SSegmento s_aSegmentos[kSegmentosMax];
int s_iSegmentos = -1;

int AnotarSegmentos(dl_phdr_info* info, size_t, void*)
{
    // The first object is the program itself.
    for (int i = 0; i < info->dlpi_phnum && s_iSegmentos < kSegmentosMax; ++i)
    {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type == PT_LOAD && !(ph.p_flags & PF_W))
        {
            const uintptr_t desde = info->dlpi_addr + ph.p_vaddr;
            s_aSegmentos[s_iSegmentos++] = {desde, desde + ph.p_memsz};
        }
    }
    return 1;
}

bool TextoFijo(const char* texto, size_t len)
{
    if (s_iSegmentos < 0)
    {
        s_iSegmentos = 0;
        dl_iterate_phdr(AnotarSegmentos, nullptr);
    }
    const auto desde = reinterpret_cast<uintptr_t>(texto);
    for (int i = 0; i < s_iSegmentos; ++i)
        if (desde >= s_aSegmentos[i].desde && desde + len < s_aSegmentos[i].hasta)
            return true;
    return false;
}

// Whether the userdata at index carries the metatable of className or of a
// class derived from it.
bool IsOfClass(lua_State* L, int index, const char* className)
{
    index = AbsIndex(L, index);
    if (!lua_getmetatable(L, index))
        return false;
    luaL_getmetatable(L, className);
    bool found = false;
    for (int depth = 0; depth < 32 && !found; ++depth)
    {
        if (lua_rawequal(L, -1, -2))
            found = true;
        else if (!lua_getmetatable(L, -2))
            break;
        else
            lua_replace(L, -3);
    }
    lua_pop(L, 2);
    return found;
}

const char* WrappedClassName(lua_State* L, int index)
{
    index = AbsIndex(L, index);
    const char* name = "?";
    if (lua_getmetatable(L, index))
    {
        lua_pushstring(L, "_name");
        lua_rawget(L, -2);
        if (lua_type(L, -1) == LUA_TSTRING)
            name = lua_tostring(L, -1); // kept alive by the class table
        lua_pop(L, 2);
    }
    return name;
}

// The anchors of the objects pushed by LuaPushObject: one place per object
// while it lives, held by the program rather than by the script state (no
// Lua value to keep, mark and sweep at every collection). A value of the
// object names its place and the place's generation; forgetting the object
// moves the generation on, so every value pushed before reads as no object,
// whatever object takes the place next. Places are never given back, only
// reused: a value's place is always one of them.
struct SAnclaje
{
    const void* object = nullptr;
    uint32_t generation = 1;
    uint32_t nextFree = 0; // the next free place, while this one is free
};
// Made on first use and never destroyed: footballers of the static pool are
// destroyed at exit, after the statics of this file may be.
std::vector<SAnclaje>* s_pAnclajes = nullptr;
std::unordered_map<const void*, uint32_t>* s_pAnchors = nullptr;
uint32_t s_uLibre = 0; // the first free place; 0 when none

bool AnchorHolds(const SLuaUserData& ud)
{
    return s_pAnclajes && ud.uAnchor < s_pAnclajes->size() && (*s_pAnclajes)[ud.uAnchor].generation == ud.uGeneration;
}

// The object's place, made when it has none.
uint32_t AnchorOf(const void* object)
{
    if (!s_pAnchors)
    {
        s_pAnchors = new std::unordered_map<const void*, uint32_t>();
        // Place 0 means none.
        s_pAnclajes = new std::vector<SAnclaje>(1);
    }
    uint32_t& place = (*s_pAnchors)[object];
    if (place)
        return place;
    if (s_uLibre)
    {
        place = s_uLibre;
        s_uLibre = (*s_pAnclajes)[place].nextFree;
    }
    else
    {
        place = static_cast<uint32_t>(s_pAnclajes->size());
        s_pAnclajes->emplace_back();
    }
    SAnclaje& a = (*s_pAnclajes)[place];
    a.object = object;
    a.nextFree = 0;
    return place;
}

// The place is given up: every value that names it reads as no object.
void ReleaseAnchor(uint32_t place)
{
    SAnclaje& a = (*s_pAnclajes)[place];
    a.object = nullptr;
    // Generation 0 is never a live one: a value made without an anchor
    // names place 0 anyway.
    if (++a.generation == 0)
        a.generation = 1;
    a.nextFree = s_uLibre;
    s_uLibre = place;
}

SLuaUserData* CheckMagic(lua_State* L, int index)
{
    if (lua_type(L, index) != LUA_TUSERDATA || lua_objlen(L, index) != sizeof(SLuaUserData))
        return nullptr;
    auto* ud = static_cast<SLuaUserData*>(lua_touserdata(L, index));
    return ud->uMagic == kWrappedMagic ? ud : nullptr;
}

void* ObjectOf(const SLuaUserData* ud)
{
    if (!ud)
        return nullptr;
    if (ud->uAnchor && !AnchorHolds(*ud))
        return nullptr;
    for (const SLuaUserData* owner = ud->pOwner; owner; owner = owner->pOwner)
        if (!owner->pObject || (owner->uAnchor && !AnchorHolds(*owner)))
            return nullptr;
    if (ud->iViewOffset >= 0 && ud->pOwner)
    {
        void* base = ObjectOf(ud->pOwner);
        return base ? static_cast<char*>(base) + ud->iViewOffset : nullptr;
    }
    if (ud->pObject && ud->pfnResolve)
        return ud->pfnResolve(ud->pObject);
    return ud->pObject;
}

// Each assert site of the conversions can be silenced by the user.
bool s_bIgnoreInt, s_bIgnoreUInt, s_bIgnoreULong, s_bIgnoreFloat, s_bIgnoreDouble, s_bIgnoreBool, s_bIgnoreString;
} // namespace

// ---------------------------------------------------------------------------
// Shared helpers

int32_t LuaNumberToInt(lua_Number n)
{
    if (std::isnan(n))
        return 0;
    double r = std::nearbyint(n);
    if (r >= 2147483647.0)
        return INT32_MAX;
    if (r <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(r);
}

void LuaPushKeptFunction(lua_State* L, lua_CFunction fn)
{
    // Keyed in the registry by the function's own address.
    void* const key = reinterpret_cast<void*>(fn);
    lua_pushlightuserdata(L, key);
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_iscfunction(L, -1))
        return;
    lua_pop(L, 1);
    lua_pushcfunction(L, fn);
    lua_pushlightuserdata(L, key);
    lua_pushvalue(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

void LuaForgetNames()
{
    // The values of the state that goes go with it; the places are given
    // up all the same, so that no value of any state outlives its object.
    if (s_pAnchors)
    {
        for (const auto& [object, place] : *s_pAnchors)
            ReleaseAnchor(place);
        s_pAnchors->clear();
    }
    // The kept strings go with the state that held them.
    for (SNombreGuardado& n : s_aNombres)
        n = SNombreGuardado();
    s_iIndexRef = LUA_NOREF;
    for (SFuncionConocida& f : s_aFunciones)
        f = SFuncionConocida();
    s_iFunciones = 0;
    LuaForgetKeptMethods();
}

void LuaMarkHostState(lua_State* L)
{
    lua_pushlightuserdata(L, const_cast<char*>(&s_cHostMark));
    lua_pushboolean(L, 1);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

namespace {
// Two places per address: two names of a hot loop that share one would
// otherwise push each other out on every call.
SNombreGuardado* PairOf(const char* name)
{
    const auto clave = reinterpret_cast<uintptr_t>(name);
    return &s_aNombres[((clave ^ (clave >> 9)) % kNombresGuardados) & ~size_t{1}];
}

// The kept place of a name written in the code, noted as used last; null
// when it is not kept.
SNombreGuardado* FixedKeptName(const char* name)
{
    SNombreGuardado* par = PairOf(name);
    for (int k = 0; k < 2; ++k)
        if (par[k].texto == name && par[k].fijo)
        {
            par[k].reciente = true;
            par[1 - k].reciente = false;
            return &par[k];
        }
    return nullptr;
}

// LuaPushName's whole work: a name not kept yet, a text that is not a
// constant of the code, another state's.
[[gnu::noinline]] void PushNameKept(lua_State* L, const char* name)
{
    if (!IsHostState(L))
    {
        lua_pushstring(L, name);
        return;
    }
    SNombreGuardado* par = PairOf(name);
    for (int k = 0; k < 2; ++k)
    {
        SNombreGuardado& n = par[k];
        // A text in the program's read-only data (the names written in its
        // code) cannot change: its address alone tells it.
        if (n.texto == name && (n.fijo || std::strncmp(name, n.lua, n.len + 1) == 0))
        {
            n.reciente = true;
            par[1 - k].reciente = false;
            lua_rawgeti(L, LUA_REGISTRYINDEX, n.ref);
            return;
        }
    }
    // The one of the two not used last gives way.
    SNombreGuardado& n = par[0].reciente ? par[1] : par[0];
    par[0].reciente = par[1].reciente = false;
    n.reciente = true;
    lua_pushstring(L, name);
    if (n.ref != LUA_NOREF)
        luaL_unref(L, LUA_REGISTRYINDEX, n.ref);
    lua_pushvalue(L, -1);
    n.ref = luaL_ref(L, LUA_REGISTRYINDEX);
    n.lua = lua_tolstring(L, -1, &n.len);
    n.texto = name;
    n.fijo = TextoFijo(name, n.len);
}
} // namespace

bool LuaIsTextOfTheCode(const char* text) { return text && TextoFijo(text, std::strlen(text)); }

void LuaPushName(lua_State* L, const char* name)
{
    // The usual case, kept apart so that it costs a few instructions: a name
    // written in the code, kept already.
    if (IsHostState(L))
        if (const SNombreGuardado* n = FixedKeptName(name))
        {
            lua_rawgeti(L, LUA_REGISTRYINDEX, n->ref);
            return;
        }
    PushNameKept(L, name);
}

namespace {
// LuaPushName that also gives the bytes of the Lua string pushed (the host's
// state only): a kept name's are known without asking Lua.
const char* PushNameBytes(lua_State* L, const char* name)
{
    if (const SNombreGuardado* n = FixedKeptName(name))
    {
        lua_rawgeti(L, LUA_REGISTRYINDEX, n->ref);
        return n->lua;
    }
    PushNameKept(L, name);
    return lua_tolstring(L, -1, nullptr);
}

void PushIndexName(lua_State* L)
{
    if (s_iIndexRef != LUA_NOREF && IsHostState(L))
    {
        lua_rawgeti(L, LUA_REGISTRYINDEX, s_iIndexRef);
        return;
    }
    lua_pushliteral(L, "__index");
    if (IsHostState(L))
    {
        lua_pushvalue(L, -1);
        s_iIndexRef = luaL_ref(L, LUA_REGISTRYINDEX);
    }
}

// Stands in for a method whose lookup runs an __index function: called in
// the method's place, it looks the method up on its self (upvalue 1 is the
// name) and calls it, so an error of the lookup is caught by the call's own
// protected call.
int MethodThunk(lua_State* L)
{
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_gettable(L, 1);
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

// Lua gives up an __index chain after this many tables ("loop in gettable").
constexpr int kMaxIndexChain = 100;
} // namespace

void LuaPushMethod(lua_State* L, int index, const char* name)
{
    lua_checkstack(L, kMethodLookupStack);
    LuaPushMethodInRoom(L, index, name);
}

void LuaPushMethodInRoom(lua_State* L, int index, const char* name)
{
    index = AbsIndex(L, index);
    LuaPushName(L, name);
    const int key = lua_gettop(L);
    // As Lua's own indexing walks a chain of __index tables, with raw reads:
    // none of them can raise an error. The value itself is read first, then
    // each __index table, kept right above the key.
    int table = index;
    if (lua_type(L, table) == LUA_TTABLE)
    {
        for (int depth = 0; depth < kMaxIndexChain; ++depth)
        {
            lua_pushvalue(L, key);
            lua_rawget(L, table);
            if (lua_type(L, -1) != LUA_TNIL)
            {
                lua_replace(L, key);
                lua_settop(L, key);
                return;
            }
            // The nil read stays as a spare slot under the metatable.
            int tipo = LUA_TNIL;
            if (lua_getmetatable(L, table))
            {
                PushIndexName(L);
                lua_rawget(L, -2);
                tipo = lua_type(L, -1);
            }
            if (tipo == LUA_TNIL)
            {
                lua_pushnil(L);
                lua_replace(L, key);
                lua_settop(L, key);
                return;
            }
            if (tipo != LUA_TTABLE)
                break;
            // key, [table, metatable], nil, metatable, __index: the __index
            // table goes right above the key, and the rest above it goes.
            lua_replace(L, key + 1);
            if (depth > 0)
                lua_settop(L, key + 2);
            table = key + 1;
        }
    }
    lua_settop(L, key);
    lua_pushcclosure(L, MethodThunk, 1);
}

void LuaPushMethodAndSelf(lua_State* L, int ref, const char* name)
{
    lua_pushnil(L); // the method's place
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
    const int self = lua_gettop(L);
    const int tipo = lua_type(L, self);
    // A handle without object gives a call of nil, reported when it runs.
    if (tipo == LUA_TNIL)
        return;
    // The usual object: a table whose own field or whose metatable's
    // __index table holds the method, read here with the fewest steps;
    // anything else takes the whole walk.
    if (tipo == LUA_TTABLE)
    {
        // An object with no named field of its own (a trait list, a
        // statistics record) needs neither its own read nor its metatable
        // pushed: the class's method kept for its metatable is the one.
        if (IsHostState(L))
            if (const SNombreGuardado* n = FixedKeptName(name))
                if (LuaPushKeptMethodOfBare(L, self, n->lua))
                {
                    lua_replace(L, self - 1);
                    return;
                }
        // The name's bytes in Lua: the key of a kept method.
        const char* nombre = nullptr;
        if (IsHostState(L))
            nombre = PushNameBytes(L, name);
        else
            LuaPushName(L, name);
        lua_pushvalue(L, self + 1);
        lua_rawget(L, self);
        bool hallado = lua_type(L, -1) != LUA_TNIL;
        bool sinMetodo = false;
        if (!hallado)
        {
            if (!lua_getmetatable(L, self))
                sinMetodo = true;
            else
            {
                // self, name, nil, metatable: the class's method kept from
                // an earlier call, or read and kept now.
                if (nombre && LuaPushKeptMethod(L, self + 3, nombre))
                    hallado = true;
                else
                {
                    PushIndexName(L);
                    lua_rawget(L, -2);
                    const int indice = lua_type(L, -1);
                    if (indice == LUA_TNIL)
                        sinMetodo = true;
                    else if (indice == LUA_TTABLE)
                    {
                        lua_pushvalue(L, self + 1);
                        lua_rawget(L, -2);
                        hallado = lua_type(L, -1) != LUA_TNIL;
                        if (hallado && nombre)
                            LuaKeepMethod(L, self + 3, self + 4, nombre, -1);
                    }
                }
            }
        }
        if (hallado)
            lua_replace(L, self - 1);
        lua_settop(L, self);
        if (hallado || sinMetodo)
            return;
    }
    LuaPushMethodInRoom(L, self, name);
    lua_replace(L, self - 1);
}

namespace {
// The parts of a function's precompiled form (Lua 5.1 layout) that tell
// how its code starts: the header with the source name's length, then,
// past the name (a chunk's whole text when it was loaded from a string),
// six small fields, the instruction count and the first instruction.
struct SVolcado
{
    unsigned char cabecera[12 + 8];
    unsigned char codigo[4 + 4 + 4 + 4 + 4];
    uint64_t visto = 0;
    uint64_t fuente = 0;
    size_t enCodigo = 0;
};

// Keeps those parts of a dump and stops it once they are read.
int VolcarInicio(lua_State*, const void* p, size_t size, void* ud)
{
    auto* v = static_cast<SVolcado*>(ud);
    const auto* bytes = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < size; ++i, ++v->visto)
    {
        if (v->visto < sizeof(v->cabecera))
        {
            v->cabecera[v->visto] = bytes[i];
            if (v->visto + 1 == sizeof(v->cabecera))
                std::memcpy(&v->fuente, v->cabecera + 12, 8);
        }
        else if (v->visto - sizeof(v->cabecera) >= v->fuente)
        {
            v->codigo[v->enCodigo++] = bytes[i];
            if (v->enCodigo == sizeof(v->codigo))
                return 1;
        }
    }
    return 0;
}

// Whether the Lua function on top of the stack starts with "return" of no
// values.
bool EmpiezaDevolviendoNada(lua_State* L)
{
    static const unsigned char kCabecera[] = {0x1B, 'L', 'u', 'a', 0x51, 0, 1, 4, 8, 4, 8, 0};
    if (sizeof(size_t) != 8)
        return false;
    SVolcado v;
    lua_dump(L, VolcarInicio, &v);
    if (v.enCodigo != sizeof(v.codigo) || std::memcmp(v.cabecera, kCabecera, sizeof(kCabecera)) != 0)
        return false;
    uint32_t instrucciones = 0, primera = 0;
    std::memcpy(&instrucciones, v.codigo + 12, 4);
    std::memcpy(&primera, v.codigo + 16, 4);
    // RETURN with no values (opcode 30, B = 1: A and B in bits 6-13, 23-31).
    const uint32_t opcode = primera & 0x3F;
    const uint32_t b = primera >> 23;
    return instrucciones >= 1 && opcode == 30 && b == 1;
}
} // namespace

namespace {
// A function met for the first time at index: looked at once and kept in
// place i, the free place its address leads to.
[[gnu::noinline]] bool NoteFunction(lua_State* L, int index, const void* func, size_t i)
{
    if (lua_type(L, index) != LUA_TFUNCTION || lua_iscfunction(L, index) || !IsHostState(L))
        return false;
    if (s_iFunciones == kFuncionesMax)
        return false;
    index = AbsIndex(L, index);
    lua_checkstack(L, 2);
    lua_pushvalue(L, index);
    SFuncionConocida& f = s_aFunciones[i];
    f.vacia = EmpiezaDevolviendoNada(L);
    f.ref = luaL_ref(L, LUA_REGISTRYINDEX);
    f.func = func;
    ++s_iFunciones;
    return f.vacia;
}
} // namespace

bool LuaIsEmptyFunction(lua_State* L, int index)
{
    // A function known here is held by the host's registry, so no other
    // function or object can have its address: the address finds it (a
    // light userdata can carry any address, hence the type check of a hit).
    const void* func = lua_topointer(L, index);
    if (!func)
        return false;
    const auto clave = reinterpret_cast<uintptr_t>(func);
    size_t i = (clave ^ (clave >> 11)) / 8 % kFuncionesConocidas;
    for (; s_aFunciones[i].func; i = (i + 1) % kFuncionesConocidas)
        if (s_aFunciones[i].func == func)
            return s_aFunciones[i].vacia && lua_type(L, index) == LUA_TFUNCTION;
    return NoteFunction(L, index, func, i);
}

namespace {
// A few answers that earlier lookups kept, the oldest one replaced by the
// next.
template <typename T, int N> struct TAnillo
{
    T entradas[N] = {};
    int siguiente = 0;

    // The next place in turn, for a new answer.
    T& Siguiente()
    {
        T& v = entradas[siguiente];
        siguiente = (siguiente + 1) % N;
        return v;
    }
    // The entry `igual` finds (the last one, if several), else the next place.
    template <typename F> T& Lugar(F igual)
    {
        T* lugar = nullptr;
        for (T& v : entradas)
            if (igual(v))
                lugar = &v;
        return lugar ? *lugar : Siguiente();
    }
};

// Classes whose methods of those names (texts of the code, by address) were
// all found empty, kept while the class is unwritten.
constexpr int kNombresVacios = 4;
struct SVaciosDeClase
{
    const char* names[kNombresVacios] = {};
    int count = 0;
    SLuaKeptClass kept;
};
TAnillo<SVaciosDeClase, 4> s_tVaciosDeClase;

bool MismosNombres(const SVaciosDeClase& v, const char* const* names, int count)
{
    for (int i = 0; i < count; ++i)
        if (v.names[i] != names[i])
            return false;
    return true;
}
} // namespace

bool LuaMethodsAllEmpty(lua_State* L, int ref, const char* const* names, int count)
{
    if (!IsHostState(L) || !LuaRoom(L, 7))
        return false;
    // The usual object, read in its registry slot with nothing pushed.
    if (const void* t = LuaRegistryTable(L, ref))
    {
        // The answer kept for its class by an earlier object: one check of
        // the class for all the names (every footballer, every week).
        for (const SVaciosDeClase& v : s_tVaciosDeClase.entradas)
            if (v.count == count && MismosNombres(v, names, count) && LuaKeptClassHoldsForBareAt(t, v.kept))
                return true;
        int vaciosKept = 1;
        const char* bytes[kNombresVacios] = {};
        for (int i = 0; i < count && vaciosKept == 1; ++i)
        {
            const SNombreGuardado* n = FixedKeptName(names[i]);
            vaciosKept = n ? LuaKeptMethodKindOfBareAt(t, n->lua) : -1;
            if (n && i < kNombresVacios)
                bytes[i] = n->lua;
        }
        if (vaciosKept == 1 && count <= kNombresVacios)
        {
            SVaciosDeClase v;
            if (LuaKeepEmptyMethodsOfBare(t, bytes, count, v.kept))
            {
                v.count = count;
                for (int i = 0; i < count; ++i)
                    v.names[i] = names[i];
                s_tVaciosDeClase.Siguiente() = v;
            }
        }
        if (vaciosKept >= 0)
            return vaciosKept == 1;
    }
    const int base = lua_gettop(L);
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
    const int self = base + 1;
    // An object with no named field of its own: its class's kept methods
    // answer for every name, with nothing more pushed.
    if (lua_type(L, self) == LUA_TTABLE)
    {
        int vaciosKept = 1;
        for (int i = 0; i < count && vaciosKept == 1; ++i)
        {
            const SNombreGuardado* n = FixedKeptName(names[i]);
            vaciosKept = n ? LuaKeptMethodKindOfBare(L, self, n->lua) : -1;
        }
        if (vaciosKept >= 0)
        {
            lua_settop(L, base);
            return vaciosKept == 1;
        }
    }
    bool vacios = false;
    // The object, its metatable and that one's __index table (read when a
    // name's method is not kept) serve all the names: nothing runs between
    // the lookups.
    if (lua_type(L, self) == LUA_TTABLE && lua_getmetatable(L, self))
    {
        const int meta = base + 2;
        lua_pushnil(L);
        const int indice = base + 3;
        bool leido = false;
        vacios = true;
        for (int i = 0; i < count && vacios; ++i)
        {
            const char* nombre = PushNameBytes(L, names[i]);
            const int clave = indice + 1;
            lua_pushvalue(L, clave);
            lua_rawget(L, self);
            // The object's own field comes first, whatever it is.
            int kept = -1;
            if (lua_type(L, -1) != LUA_TNIL)
                vacios = false;
            else if ((kept = LuaKeptMethodKind(L, meta, nombre)) >= 0)
                vacios = kept == 1;
            else
            {
                if (!leido)
                {
                    PushIndexName(L);
                    lua_rawget(L, meta);
                    lua_replace(L, indice);
                    leido = true;
                }
                if (lua_type(L, indice) != LUA_TTABLE)
                    vacios = false;
                else
                {
                    lua_pushvalue(L, clave);
                    lua_rawget(L, indice);
                    if (lua_type(L, -1) != LUA_TNIL)
                        LuaKeepMethod(L, meta, indice, nombre, -1);
                    vacios = LuaIsEmptyFunction(L, -1);
                }
            }
            lua_settop(L, indice);
        }
    }
    lua_settop(L, base);
    return vacios;
}

void LuaSafeGetField(lua_State* L, int index, const char* name)
{
    index = AbsIndex(L, index);
    LuaRoom(L, 4);
    if (lua_type(L, index) == LUA_TTABLE && !lua_getmetatable(L, index))
    {
        LuaPushName(L, name);
        lua_rawget(L, index);
        return;
    }
    if (lua_type(L, index) == LUA_TTABLE)
        lua_pop(L, 1); // the metatable
    LuaPushKeptFunction(L, GetFieldThunk);
    lua_pushvalue(L, index);
    LuaPushName(L, name);
    if (lua_pcall(L, 2, 1, 0) != 0)
    {
        LuaReportError(L);
        lua_pushnil(L);
    }
}

bool LuaAtTopLevel(lua_State* L)
{
    lua_Debug ar;
    return lua_getstack(L, 0, &ar) == 0;
}

void LuaBeginOpening(lua_State* L)
{
    // Nothing unread and few values: nothing to drop (the usual case, and
    // every call into the scripts opens here).
    if (s_iResultsTop < 0 && lua_gettop(L) <= kMaxIdleValues)
        return;
    if (!IsHostState(L) || !LuaAtTopLevel(L))
        return;
    int top = lua_gettop(L);
    if (s_iResultsTop >= 0 && top == s_iResultsTop && s_iResultsFirst >= 1)
        lua_settop(L, s_iResultsFirst - 1);
    s_iResultsTop = -1;
    if (lua_gettop(L) > kMaxIdleValues)
    {
        TracePrintf("#?[Lua] %d valores sin leer en la pila; se descartan", lua_gettop(L));
        lua_settop(L, 0);
    }
}

void LuaNoteResults(lua_State* L, int firstResult)
{
    if (!IsHostState(L) || !LuaAtTopLevel(L))
        return;
    int top = lua_gettop(L);
    if (top >= firstResult)
    {
        s_iResultsFirst = firstResult;
        s_iResultsTop = top;
    }
    else
        s_iResultsTop = -1;
}

void LuaNoteRead(lua_State* L)
{
    if (s_iResultsTop < 0 || !IsHostState(L))
        return;
    int top = lua_gettop(L);
    s_iResultsTop = top >= s_iResultsFirst ? top : -1;
}

void LuaReportError(lua_State* L)
{
    if (g_pLuaVM)
        g_pLuaVM->OnError(L);
    else
    {
        const char* msg = lua_tostring(L, -1);
        TracePrintf("#!Lua> ERROR: %s", msg ? msg : "?");
        lua_pop(L, 1);
    }
}

bool LuaProtected(lua_State* L, void (*pfn)(lua_State*, void*), void* data)
{
    SProtectedCall call{pfn, data};
    if (lua_cpcall(L, ProtectedThunk, &call) != 0)
    {
        LuaReportError(L);
        return false;
    }
    return true;
}

SLuaUserData* LuaToWrapped(lua_State* L, int index)
{
    index = AbsIndex(L, index);
    if (lua_type(L, index) == LUA_TTABLE)
    {
        lua_checkstack(L, 2);
        lua_pushstring(L, "_self");
        lua_rawget(L, index);
        SLuaUserData* ud = CheckMagic(L, -1);
        lua_pop(L, 1);
        return ud;
    }
    return CheckMagic(L, index);
}

// ---------------------------------------------------------------------------
// CLuaParams

CLuaParams::CLuaParams(lua_State* L) : m_pL(L), m_iTop(lua_gettop(L)), m_iNext(1), m_bFromTop(false), m_iPushed(0) {}

int CLuaParams::PeekType() const
{
    if (!m_pL)
        return LUA_TNONE;
    if (m_bFromTop)
        return lua_gettop(m_pL) > 0 ? lua_type(m_pL, -1) : LUA_TNONE;
    return m_iNext <= m_iTop ? lua_type(m_pL, m_iNext) : LUA_TNONE;
}

bool CLuaParams::AtEnd() const
{
    if (!m_pL)
        return true;
    if (!m_bFromTop && m_iNext > m_iTop)
        return true;
    if (lua_gettop(m_pL) == 0)
        return true;
    return lua_isnoneornil(m_pL, -1);
}

void CLuaParams::PopResults(int n)
{
    if (n <= 0 || !m_pL)
        return;
    if (m_bFromTop)
    {
        int have = lua_gettop(m_pL);
        lua_pop(m_pL, n < have ? n : have);
        LuaNoteRead(m_pL);
    }
    m_iNext += n;
}

float CLuaParams::GetFloatOr(float def)
{
    if (!m_bFromTop && m_iNext > m_iTop)
        return def;
    return CLuaParam(*this);
}

uint32_t CLuaParams::GetOptionalUInt(uint32_t def)
{
    if (!m_bFromTop && m_iNext > m_iTop)
        return def;
    return static_cast<unsigned int>(CLuaParam(*this));
}

float CLuaParams::GetOptionalFloat(float def) { return GetFloatOr(def); }

CQvEString CLuaParams::GetOptionalString(const char* def)
{
    if (!m_bFromTop && m_iNext > m_iTop)
        return CQvEString(def);
    return CLuaParam(*this);
}

CQvEString CLuaParams::GetClassName() const
{
    int index = NextIndex();
    if (!m_pL || PeekType() != LUA_TTABLE)
        return CQvEString();
    LuaSafeGetField(m_pL, index, "_name");
    CQvEString name(lua_type(m_pL, -1) == LUA_TSTRING ? lua_tostring(m_pL, -1) : "");
    lua_pop(m_pL, 1);
    return name;
}

void* CLuaParams::GetObject(const char* className)
{
    lua_State* L = m_pL;
    if (!L || lua_gettop(L) == 0)
        return nullptr;
    if (!m_bFromTop && m_iNext > m_iTop)
        return nullptr;
    int index = m_bFromTop ? lua_gettop(L) : m_iNext;
    int type = lua_type(L, index);
    lua_checkstack(L, 4);
    if (type == LUA_TTABLE)
    {
        lua_pushstring(L, "_self");
        lua_rawget(L, index);
    }
    else
        lua_pushvalue(L, index);
    SLuaUserData* ud = CheckMagic(L, -1);

    if (type != LUA_TNIL && (!ud || (className && !IsOfClass(L, -1, className))))
    {
        // The program reading a result gets no object; a script gets the error.
        if (m_bFromTop)
        {
            lua_pop(L, 2);
            LuaNoteRead(L);
            ++m_iNext;
            return nullptr;
        }
        const char* got = ud ? WrappedClassName(L, -1) : luaL_typename(L, -1);
        const char* msg = lua_pushfstring(L, "%s expected, got %s", className && ud ? className : "userdata", got);
        luaL_argerror(L, m_iNext, msg);
        return nullptr;
    }
    lua_pop(L, 1);
    if (m_bFromTop)
    {
        lua_pop(L, 1);
        LuaNoteRead(L);
    }
    ++m_iNext;
    return ObjectOf(ud);
}

SLuaUserData CLuaParams::GetUserData()
{
    SLuaUserData result{nullptr, nullptr, nullptr, 0, false, nullptr, -1, 0, 0};
    lua_State* L = m_pL;
    if (!L || lua_gettop(L) == 0)
        return result;
    int index = m_bFromTop ? lua_gettop(L) : m_iNext;
    SLuaUserData* ud = LuaToWrapped(L, index);
    if (m_bFromTop)
    {
        lua_pop(L, 1);
        LuaNoteRead(L);
    }
    ++m_iNext;
    if (ud)
    {
        result = *ud;
        result.pObject = ObjectOf(ud);
    }
    return result;
}

void CLuaParams::PushNil()
{
    if (!m_pL)
        return;
    LuaRoom(m_pL, 1);
    lua_pushnil(m_pL);
    ++m_iPushed;
}

void CLuaParams::PushNumber(double value)
{
    if (!m_pL)
        return;
    LuaRoom(m_pL, 1);
    lua_pushnumber(m_pL, value);
    ++m_iPushed;
}

void CLuaParams::PushInteger(lua_Integer value)
{
    if (!m_pL)
        return;
    LuaRoom(m_pL, 1);
    lua_pushinteger(m_pL, value);
    ++m_iPushed;
}

void CLuaParams::PushBool(bool value)
{
    if (!m_pL)
        return;
    LuaRoom(m_pL, 1);
    lua_pushboolean(m_pL, value ? 1 : 0);
    ++m_iPushed;
}

void CLuaParams::PushString(const char* text)
{
    if (!m_pL)
        return;
    LuaRoom(m_pL, 1);
    lua_pushstring(m_pL, text ? text : "");
    ++m_iPushed;
}

void CLuaParams::PushString(const CQvEString& text) { PushString(text.c_str()); }

void CLuaParams::PushName(const char* name)
{
    if (!m_pL)
        return;
    LuaRoom(m_pL, 1);
    LuaPushName(m_pL, name ? name : "");
    ++m_iPushed;
}

namespace {
// PushWrapped's work; the new value's userdata, null when nil was pushed.
SLuaUserData* PushWrappedValue(CLuaParams& params, void* object, const char* className, bool owned,
                               void (*pfnDelete)(void*))
{
    lua_State* L = params.m_pL;
    if (!L)
        return nullptr;
    lua_checkstack(L, 5);
    if (!object)
    {
        params.PushNil();
        return nullptr;
    }
    lua_createtable(L, 0, 1);
    // The class's metatable read raw from the registry, once for both, and
    // the field's name kept: a footballer or a club is pushed for many calls.
    LuaPushName(L, className);
    lua_rawget(L, LUA_REGISTRYINDEX);
    lua_pushvalue(L, -1);
    lua_setmetatable(L, -3);
    LuaPushName(L, "_self");
    auto* ud = static_cast<SLuaUserData*>(lua_newuserdata(L, sizeof(SLuaUserData)));
    *ud = SLuaUserData{object, owned ? pfnDelete : nullptr, nullptr, kWrappedMagic, owned, nullptr, -1, 0, 0};
    lua_pushvalue(L, -3);
    lua_setmetatable(L, -2);
    lua_rawset(L, -4);
    lua_pop(L, 1); // the metatable
    ++params.m_iPushed;
    return ud;
}
} // namespace

void CLuaParams::PushWrapped(void* object, const char* className, bool owned, void (*pfnDelete)(void*))
{
    PushWrappedValue(*this, object, className, owned, pfnDelete);
}

void CLuaParams::GetField(const char* name, bool asMethod)
{
    if (!m_pL)
        return;
    lua_checkstack(m_pL, 2);
    LuaSafeGetField(m_pL, -1, name);
    if (asMethod)
    {
        lua_insert(m_pL, -2);
        ++m_iPushed;
    }
    else
        lua_remove(m_pL, -2);
}

CLuaParams& CLuaParams::Call()
{
    lua_State* L = m_pL;
    if (!L)
        return *this;
    int nargs = m_iPushed - 1;
    int top = lua_gettop(L);
    if (nargs < 0 || nargs >= top)
    {
        // Nothing was prepared: there is no function to call.
        lua_pushstring(L, "no function prepared for the call");
        LuaReportError(L);
    }
    else
    {
        int func = top - nargs;
        if (LuaCallHeld(L, nargs, LUA_MULTRET) != 0)
            LuaReportError(L);
        LuaNoteResults(L, func);
    }
    m_iTop = lua_gettop(L);
    m_iNext = 1;
    m_bFromTop = true;
    m_iPushed = 0;
    return *this;
}

// ---------------------------------------------------------------------------
// CLuaParam

bool CLuaParam::Begin(const char* message, const char* function, bool& ignore)
{
    if (!m_pL || lua_gettop(m_pL) == 0)
    {
        if (!ignore && QvAssertFailed(message, "Lua\\Lua", function, __LINE__))
            ignore = true;
        return false;
    }
    return true;
}

void CLuaParam::End()
{
    if (m_rParams.m_bFromTop)
    {
        lua_pop(m_pL, 1);
        LuaNoteRead(m_pL);
    }
    ++m_rParams.m_iNext;
}

CLuaParam::operator int()
{
    if (!Begin("CLuaParam::operator int - No hay datos en la pila", "CLuaParam::operator int", s_bIgnoreInt))
        return 0;
    int value = LuaNumberToInt(lua_tonumber(m_pL, m_rParams.NextIndex()));
    End();
    return value;
}

namespace {
// Truncated toward zero to 64 bits, of which the low 32 bits.
uint32_t Low32Bits(double n)
{
    if (std::isnan(n) || n >= 9223372036854775808.0 || n < -9223372036854775808.0)
        return 0;
    return static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(n)));
}
} // namespace

CLuaParam::operator unsigned int()
{
    if (!Begin("CLuaParam::operator uint - No hay datos en la pila", "CLuaParam::operator unsigned int", s_bIgnoreUInt))
        return 0;
    double n = lua_tonumber(m_pL, m_rParams.NextIndex());
    End();
    return Low32Bits(n);
}

// The 32-bit DWORD read: the same value as the unsigned int conversion.
CLuaParam::operator unsigned long()
{
    if (!Begin("CLuaParam::operator DWORD - No hay datos en la pila", "CLuaParam::operator unsigned long",
               s_bIgnoreULong))
        return 0;
    double n = lua_tonumber(m_pL, m_rParams.NextIndex());
    End();
    return Low32Bits(n);
}

CLuaParam::operator unsigned char()
{
    if (!m_pL || lua_gettop(m_pL) == 0)
        return 0;
    int value = LuaNumberToInt(lua_tonumber(m_pL, m_rParams.NextIndex()));
    End();
    return static_cast<unsigned char>(value & 0xFF);
}

CLuaParam::operator float()
{
    if (!Begin("CLuaParam::operator float - No hay datos en la pila", "CLuaParam::operator float", s_bIgnoreFloat))
        return 0.0f;
    float value = static_cast<float>(lua_tonumber(m_pL, m_rParams.NextIndex()));
    End();
    return value;
}

CLuaParam::operator double()
{
    if (!Begin("CLuaParam::operator double - No hay datos en la pila", "CLuaParam::operator double", s_bIgnoreDouble))
        return 0.0;
    double value = lua_tonumber(m_pL, m_rParams.NextIndex());
    End();
    return value;
}

CLuaParam::operator int64_t()
{
    double n = *this;
    if (std::isnan(n) || n >= 9223372036854775808.0 || n < -9223372036854775808.0)
        return 0;
    return static_cast<int64_t>(n);
}

CLuaParam::operator bool()
{
    if (!Begin("CLuaParam::operator bool - No hay datos en la pila", "CLuaParam::operator bool", s_bIgnoreBool))
        return false;
    bool value = lua_toboolean(m_pL, m_rParams.NextIndex()) == 1;
    End();
    return value;
}

CLuaParam::operator CQvEString()
{
    if (!Begin("CLuaParam::operator CQvEString - No hay datos en la pila", "CLuaParam::operator class CQvEString",
               s_bIgnoreString))
        return CQvEString();
    int index = m_rParams.NextIndex();
    const char* text;
    if (m_rParams.m_bFromTop)
    {
        // The program reading a result: no Lua error can be raised here.
        int type = lua_type(m_pL, index);
        text = (type == LUA_TSTRING || type == LUA_TNUMBER) ? lua_tostring(m_pL, index) : "";
    }
    else
        text = luaL_checklstring(m_pL, index, nullptr);
    CQvEString value(text);
    End();
    return value;
}

// ---------------------------------------------------------------------------
// CLuaRef

void CLuaRef::Push(lua_State* L) const
{
    if (!L)
        L = g_pLuaVM ? g_pLuaVM->GetState() : nullptr;
    if (!L)
        return;
    LuaRoom(L, 1);
    if (m_iRef == LUA_NOREF || m_iRef == LUA_REFNIL)
        lua_pushnil(L);
    else
        lua_rawgeti(L, LUA_REGISTRYINDEX, m_iRef);
}

void CLuaRef::Release()
{
    if (m_iRef == LUA_NOREF)
        return;
    lua_State* L = g_pLuaVM ? g_pLuaVM->GetState() : nullptr;
    if (L)
        luaL_unref(L, LUA_REGISTRYINDEX, m_iRef);
    HeldRefs().erase(m_iRef);
    m_iRef = LUA_NOREF;
}

// Never destroyed: references are released by objects that outlive the
// statics (pooled footballers freed at exit).
std::set<int>& CLuaRef::HeldRefs()
{
    static auto* s_pSet = new std::set<int>;
    return *s_pSet;
}

bool CLuaRef::IsHeld(int ref) { return ref != LUA_NOREF && ref != LUA_REFNIL && HeldRefs().count(ref) > 0; }

CLuaRef* CLuaRef::FromStack(int index, lua_State* L)
{
    if (!L)
        L = g_pLuaVM ? g_pLuaVM->GetState() : nullptr;
    if (!L)
        return new CLuaRef();
    if (index != -1)
    {
        lua_checkstack(L, 1);
        lua_pushvalue(L, index);
    }
    LuaNoteHandedFunction(L, -1);
    const int ref = luaL_ref(L, LUA_REGISTRYINDEX);
    if (ref != LUA_REFNIL)
        HeldRefs().insert(ref);
    return new CLuaRef(ref);
}

// ---------------------------------------------------------------------------
// Pushes, finalisers and errors

void LuaPushObject(CLuaParams& params, void* object, const char* className)
{
    SLuaUserData* ud = PushWrappedValue(params, object, className, false, nullptr);
    // A value pushed inside a coroutine leans on the same anchor.
    if (!ud || !IsHostThread(params.m_pL))
        return;
    ud->uAnchor = AnchorOf(object);
    ud->uGeneration = (*s_pAnclajes)[ud->uAnchor].generation;
}

void LuaForgetObject(const void* object)
{
    if (!s_pAnchors || s_pAnchors->empty())
        return;
    const auto it = s_pAnchors->find(object);
    if (it == s_pAnchors->end())
        return;
    ReleaseAnchor(it->second);
    s_pAnchors->erase(it);
}

namespace {
// The empty members of classes that the events found last, by the addresses
// of the class's and the member's names (texts of the code).
struct SMiembroVacio
{
    const char* className = nullptr;
    const char* method = nullptr;
    SLuaKeptEmptyMember kept;
};
TAnillo<SMiembroVacio, 4> s_tMiembrosVacios;

// What earlier lookups kept of the class and its member, taken for the next
// events.
[[gnu::noinline]] bool KeepKnownEmpty(const char* className, const char* method)
{
    const SNombreGuardado* n = FixedKeptName(method);
    SLuaKeptEmptyMember kept;
    if (!n || !LuaKeepEmptyClassMember(className, n->lua, kept))
        return false;
    s_tMiembrosVacios.Lugar([&](const SMiembroVacio& v) { return v.method == method && v.className == className; }) =
        SMiembroVacio{className, method, kept};
    return true;
}
} // namespace

bool LuaClassMethodKnownEmpty(lua_State* L, const char* className, const char* method, SLuaKeptEmptyMember* kept)
{
    if (!IsHostState(L) || !className || !method)
        return false;
    for (const SMiembroVacio& v : s_tMiembrosVacios.entradas)
        if (v.method == method && v.className == className && LuaKeptEmptyMemberHolds(v.kept))
        {
            if (kept)
                *kept = v.kept;
            return true;
        }
    if (!KeepKnownEmpty(className, method))
        return false;
    if (kept)
        for (const SMiembroVacio& v : s_tMiembrosVacios.entradas)
            if (v.method == method && v.className == className)
                *kept = v.kept;
    return true;
}

int LuaPushClassMethod(CLuaParams& params, const char* className, const char* method)
{
    lua_State* L = params.m_pL;
    if (!L || !className || !method || !IsHostState(L) || !LuaRoom(L, 4))
        return -1;
    // The usual case, a class and a member that earlier calls found, while
    // neither the registry's names nor the class were written since: only
    // the member (or nothing, for the empty one) is pushed.
    if (const void* kept = LuaKeptRegistryEntry(className))
        if (const SNombreGuardado* n = FixedKeptName(method))
        {
            const int found = LuaPushKeptFieldOf(L, kept, n->lua);
            if (found == 1)
                return 0;
            if (found == 0)
            {
                ++params.m_iPushed;
                return 1;
            }
        }
    const int base = lua_gettop(L);
    LuaPushName(L, className);
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_type(L, -1) != LUA_TTABLE)
    {
        lua_settop(L, base);
        return -1;
    }
    LuaKeepRegistryEntry(L, className, base + 1);
    // The class's own member as an earlier call found it, while the class
    // is known unwritten since.
    const char* nombre = PushNameBytes(L, method);
    const int kept = LuaPushKeptField(L, base + 1, nombre);
    if (kept == 1)
    {
        lua_settop(L, base);
        return 0;
    }
    if (kept == 0)
    {
        lua_replace(L, base + 1);
        lua_settop(L, base + 1);
        ++params.m_iPushed;
        return 1;
    }
    lua_settop(L, base + 1);
    // As the class wrapper finds a member: the class table, then its bases.
    for (int depth = 0; depth < 32 && lua_type(L, -1) == LUA_TTABLE; ++depth)
    {
        LuaPushName(L, method);
        lua_rawget(L, -2);
        if (depth == 0 && lua_type(L, -1) == LUA_TFUNCTION)
            LuaKeepField(L, -2, nombre, -1);
        if (lua_type(L, -1) != LUA_TNIL)
            break;
        lua_pop(L, 1);
        if (!lua_getmetatable(L, -1))
        {
            lua_pushnil(L);
            break;
        }
        lua_replace(L, -2);
    }
    if (lua_type(L, -1) == LUA_TTABLE)
        lua_pushnil(L);
    if (LuaIsEmptyFunction(L, -1))
    {
        lua_settop(L, base);
        return 0;
    }
    lua_replace(L, base + 1);
    lua_settop(L, base + 1);
    ++params.m_iPushed;
    return 1;
}

namespace {
// Makes the wrapped value on top of the stack depend on `owner`, the wrapped
// value at ownerIndex: its environment keeps the owner's userdata alive and
// it reads as no object once the owner's object is gone.
void DependOn(lua_State* L, SLuaUserData* owner, int ownerIndex)
{
    lua_checkstack(L, 4);
    lua_pushstring(L, "_self");
    lua_rawget(L, -2);
    auto* ud = static_cast<SLuaUserData*>(lua_touserdata(L, -1));
    ud->pOwner = owner;
    lua_createtable(L, 1, 0);
    if (lua_type(L, ownerIndex) == LUA_TTABLE)
    {
        lua_pushstring(L, "_self");
        lua_rawget(L, ownerIndex);
    }
    else
        lua_pushvalue(L, ownerIndex);
    lua_rawseti(L, -2, 1);
    lua_setfenv(L, -2);
    lua_pop(L, 1);
}
} // namespace

void LuaPushDependentObject(CLuaParams& params, void* object, const char* className, int ownerIndex)
{
    lua_State* L = params.m_pL;
    ownerIndex = AbsIndex(L, ownerIndex);
    SLuaUserData* owner = LuaToWrapped(L, ownerIndex);
    params.PushWrapped(object, className, false, nullptr);
    if (!object || !owner)
        return;
    DependOn(L, owner, ownerIndex);
}

void LuaPushDependentHandle(CLuaParams& params, void* handle, const char* className, void (*pfnDelete)(void*),
                            void* (*pfnResolve)(void*), int ownerIndex)
{
    lua_State* L = params.m_pL;
    ownerIndex = AbsIndex(L, ownerIndex);
    SLuaUserData* owner = LuaToWrapped(L, ownerIndex);
    LuaPushHandle(params, handle, className, pfnDelete, pfnResolve);
    if (!handle || !owner || !L)
        return;
    DependOn(L, owner, ownerIndex);
}

void LuaPushHandle(CLuaParams& params, void* handle, const char* className, void (*pfnDelete)(void*),
                   void* (*pfnResolve)(void*))
{
    lua_State* L = params.m_pL;
    params.PushWrapped(handle, className, true, pfnDelete);
    if (!handle || !L)
        return;
    lua_pushstring(L, "_self");
    lua_rawget(L, -2);
    static_cast<SLuaUserData*>(lua_touserdata(L, -1))->pfnResolve = pfnResolve;
    lua_pop(L, 1);
}

void* LuaGetHandle(lua_State* L, int index, void* (*pfnResolve)(void*))
{
    const SLuaUserData* ud = L && pfnResolve ? LuaToWrapped(L, index) : nullptr;
    return ud && ud->pfnResolve == pfnResolve ? ud->pObject : nullptr;
}

void LuaPushViewObject(CLuaParams& params, const void* member, const char* className, int ownerIndex)
{
    lua_State* L = params.m_pL;
    ownerIndex = AbsIndex(L, ownerIndex);
    const SLuaUserData* owner = LuaToWrapped(L, ownerIndex);
    void* base = ObjectOf(owner);
    if (!member || !base)
    {
        params.PushNil();
        return;
    }
    LuaPushDependentObject(params, const_cast<void*>(member), className, ownerIndex);
    lua_pushstring(L, "_self");
    lua_rawget(L, -2);
    const ptrdiff_t offset = static_cast<const char*>(member) - static_cast<const char*>(base);
    if (offset >= 0)
        static_cast<SLuaUserData*>(lua_touserdata(L, -1))->iViewOffset = offset;
    lua_pop(L, 1);
}

static int DeleteOwned(lua_State* L)
{
    CLuaParams params(L);
    int index = params.m_iNext;
    SLuaUserData* ud = lua_gettop(L) ? LuaToWrapped(L, index) : nullptr;
    if (ud && ud->bOwned && ud->pObject)
    {
        void* object = ud->pObject;
        void (*pfnDelete)(void*) = ud->pfnDelete;
        // Cleared first: a script that calls __gc itself cannot free twice.
        ud->pObject = nullptr;
        ud->bOwned = false;
        if (pfnDelete)
            pfnDelete(object);
    }
    return 0;
}

int LuaGcDeleteOwned(lua_State* L) { return DeleteOwned(L); }

int LuaGcDeleteOwnedVirtual(lua_State* L) { return DeleteOwned(L); }

int LuaNullObjectError(lua_State* L, const char* source, const char* member)
{
    return luaL_error(L, "Null object reference (%s::%s)", source, member);
}

int LuaReadOnlyError(lua_State* L, const char* owner, const char* property)
{
    return luaL_error(L, "Can't modify a read-only property (%s::%s)", owner, property);
}

// ---------------------------------------------------------------------------
// Running texts and reaching globals

CLuaParams LuaRunString(const char* text)
{
    lua_State* L = g_pLuaVM ? g_pLuaVM->GetState() : nullptr;
    if (!L)
        return CLuaParams(nullptr, 0, 1, true, 0);
    LuaBeginOpening(L);
    lua_checkstack(L, 2);
    int first = lua_gettop(L) + 1;
    if (luaL_loadstring(L, text ? text : "") != 0 || lua_pcall(L, 0, LUA_MULTRET, 0) != 0)
        LuaReportError(L);
    else
        LuaNoteResults(L, first);
    return CLuaParams(L, lua_gettop(L), 1, true, 0);
}

CLuaParams EvalLuaExpression(const char* text) { return LuaRunString(text); }

CLuaParams LuaGetGlobal(const char* name)
{
    lua_State* L = g_pLuaVM ? g_pLuaVM->GetState() : nullptr;
    if (!L)
        return CLuaParams(nullptr, 0, 1, true, 0);
    LuaBeginOpening(L);
    // A raw read: a global that does not exist is nil, not an error of a
    // strict-globals guard.
    lua_checkstack(L, 2);
    lua_pushstring(L, name ? name : "");
    lua_rawget(L, LUA_GLOBALSINDEX);
    return CLuaParams(L, lua_gettop(L), 1, true, 1);
}

void LuaCallRefNoArgs(const CLuaRef* ref)
{
    lua_State* L = g_pLuaVM ? g_pLuaVM->GetState() : nullptr;
    if (!L || !ref)
        return;
    int top = lua_gettop(L);
    ref->Push(L);
    if (LuaCallHeld(L, 0, 0) != 0)
        LuaReportError(L);
    lua_settop(L, top);
}
