#include "Lua/QvnTraits.h"

#include <lua.hpp>

#include "Lua/Lua/Lua.h"
#include "Lua/Lua/LuaInternal.h"
#include "Lua/Lua/LuaKeptMethods.h"
#include "Lua/QvnLua2JObject.h"
#include "core/QvELog.h"

CQvnTraits::CQvnTraits() : CQvnLuaSerializableObject("TraitList") {}

void CQvnTraits::Clear(SQvnScriptObject owner)
{
    CQvnScriptCall call(*this, "Clear");
    if (call.State())
        LuaPushObject(call.Args(), owner.object, owner.className);
    call.Run();
}

void CQvnTraits::CallWithName(const char* method, const char* name)
{
    CQvnScriptCall call(*this, method);
    call.PushName(name);
    call.Run();
}

void* CQvnTraits::SetOwner(SQvnScriptObject owner)
{
    CQvnScriptCall call(*this, "SetOwner");
    if (call.State())
        LuaPushObject(call.Args(), owner.object, owner.className);
    if (!call.Run() || !call.HasResult())
        return nullptr;
    // Anything but a wrapped object reads as none.
    if (!LuaToWrapped(call.State(), -1))
        return nullptr;
    CLuaParams results(call.State(), lua_gettop(call.State()), 1, true, 0);
    return results.GetObject(nullptr);
}

void CQvnTraits::Add(const char* name)
{
    bool added = false;
    if (!EnTabla(name, true, added))
        CallWithName("Add", name);
}

void CQvnTraits::Eval(const char* name)
{
    // Asked of a footballer at every goal and offer; the sample's Eval is
    // empty, and then no call is opened.
    if (!CQvnScriptCall::SkipIfEmpty(*this, "Eval"))
        CallWithName("Eval", name);
}

void CQvnTraits::ForceAdd(const char* name) { CallWithName("ForceAdd", name); }

void CQvnTraits::Remove(const char* name) { CallWithName("Remove", name); }

namespace {
// The class the script's answer of Ranuras for the traits was asked of
// (the answer: the slots of the names, the slot of the others' table, the
// last slot), while neither it nor its metatable is written: asked again
// only once either is.
SLuaKeptClass s_tClaseRasgos;
bool s_bRespuestaRasgos = false;
// Classes of this state that could not be kept (no room left for them):
// past a few, the question is no longer asked.
int s_iSinClase = 0;
uint64_t s_uGeneracionSinClase = 0;
constexpr int kSinClase = 8;

// The answer: the slots' table with what it gives for each name asked, the
// others' slot and the last slot.
CLuaSlotNames s_tRanurasRasgos;
int s_iOtrosRasgos = 0, s_iUltimaRasgos = 0;

// What the class's own Has gives, read as it reads it, for the object at
// `objeto` (a table with no named field of its own, of the kept class):
// pushes nothing and returns -1 when it must be the call (an older layout's
// object, a table with a metatable on the way), else 0 or 1. With `anadir`,
// what its Add does instead, for a name with a slot that is there (1); -1
// for any other.
int LeerRasgo(lua_State* L, int objeto, const char* name, bool anadir)
{
    const int otros = s_iOtrosRasgos, ultima = s_iUltimaRasgos;
    if (otros < 1 || ultima < 1)
        return -1;
    const int r = s_tRanurasRasgos.SlotOf(L, name);
    if (r < 0 || (r == 0 && anadir))
        return -1;
    // A boolean in a slot of the array part: read (or set) in place.
    if (r >= 1)
    {
        const void* t = lua_topointer(L, objeto);
        const int b = LuaArrayBoolean(t, r);
        if (b >= 0)
            return anadir ? int(LuaArraySetTrue(t, r)) : b;
    }
    const int top = lua_gettop(L);
    int valor = -1;
    if (r >= 1)
    {
        lua_rawgeti(L, objeto, r);
        if (!lua_isnil(L, -1) && anadir)
        {
            lua_pushboolean(L, 1);
            lua_rawseti(L, objeto, r);
            valor = 1;
        }
        else if (!lua_isnil(L, -1))
            valor = lua_toboolean(L, -1);
    }
    else
    {
        lua_rawgeti(L, objeto, ultima);
        const bool completo = !lua_isnil(L, -1);
        lua_rawgeti(L, objeto, otros);
        if (completo && lua_type(L, -1) == LUA_TBOOLEAN && !lua_toboolean(L, -1))
            valor = 0;
        else if (completo && lua_istable(L, -1) && !lua_getmetatable(L, -1))
        {
            LuaPushName(L, name);
            lua_rawget(L, -2);
            valor = lua_type(L, -1) == LUA_TBOOLEAN && lua_toboolean(L, -1) ? 1 : 0;
        }
    }
    lua_settop(L, top);
    return valor;
}

// The usual case, with nothing pushed: a boolean in the slot of a name asked
// before, in an object (the registry's reference `ref`) of the kept class,
// while the kept slots hold. Every check inline: it is made for nearly every
// trait the season asks about.
[[gnu::always_inline]] inline bool EnSitio(lua_State* L, int ref, const char* name, bool anadir, bool& value)
{
    if (!s_bRespuestaRasgos || s_iOtrosRasgos < 1 || s_iUltimaRasgos < 1)
        return false;
    const int r = s_tRanurasRasgos.KeptSlotOf(name);
    if (r < 1)
        return false;
    const void* t = LuaRegistryTable(L, ref);
    if (!t || !LuaKeptClassHoldsForBareAt(t, s_tClaseRasgos) || !s_tRanurasRasgos.Holds())
        return false;
    const int b = LuaArrayBoolean(t, r);
    if (b < 0)
        return false;
    value = anadir ? LuaArraySetTrue(t, r) : b == 1;
    return true;
}
} // namespace

// Asks the script once per state of its class whether Has may be read (and
// Add written) in the object's own table; the answer holds until the class
// is written.
bool CQvnTraits::EnTabla(const char* name, bool anadir, bool& value)
{
    lua_State* L = g_pLuaVM ? g_pLuaVM->GetState() : nullptr;
    if (!L || !HasObject())
        return false;
    // A kept answer of a class that holds is the class's answer: read first,
    // as it pushes nothing.
    if (EnSitio(L, GetRef()->GetRef(), name, anadir, value))
        return true;
    if (!LuaRoom(L, 12))
        return false;
    if (s_uGeneracionSinClase != LuaKeptGeneration())
    {
        s_uGeneracionSinClase = LuaKeptGeneration();
        s_iSinClase = 0;
    }
    if (s_iSinClase >= kSinClase)
        return false;
    const int top = lua_gettop(L);
    const int objeto = top + 1, metatabla = top + 2;
    GetRef()->Push(L);
    // What LeerRasgo gave: the answer, or the call to make.
    const auto answer = [&](int v) {
        lua_settop(L, top);
        value = v == 1;
        return v >= 0;
    };
    // The usual case: an object of the kept class with no named field of
    // its own, its metatable not pushed.
    if (s_bRespuestaRasgos && lua_istable(L, objeto) && LuaKeptClassHoldsForBare(L, objeto, s_tClaseRasgos))
        return answer(LeerRasgo(L, objeto, name, anadir));
    if (!lua_istable(L, objeto) || !lua_getmetatable(L, objeto))
    {
        lua_settop(L, top);
        return false;
    }
    if (LuaKeptClassHolds(L, metatabla, s_tClaseRasgos))
        return answer(s_bRespuestaRasgos && LuaKeptClassHoldsForBare(L, objeto, s_tClaseRasgos)
                          ? LeerRasgo(L, objeto, name, anadir)
                          : -1);
    lua_settop(L, top);
    // A class not asked yet, or written since: asked now, its answer kept
    // with the class as it is right after the call.
    s_tClaseRasgos = SLuaKeptClass();
    s_bRespuestaRasgos = false;
    bool dada = false;
    {
        CQvnScriptCall call(*this, "Ranuras");
        L = call.State();
        const int metodo = lua_gettop(L) - 1;
        if (lua_type(L, metodo) == LUA_TFUNCTION && !lua_iscfunction(L, metodo))
        {
            dada = call.Run() && call.ResultCount() == 3 && lua_istable(L, -3) && lua_type(L, -2) == LUA_TNUMBER &&
                   lua_type(L, -1) == LUA_TNUMBER;
            const int primero = lua_gettop(L) - 2;
            if (dada)
            {
                s_tRanurasRasgos.Keep(L, primero);
                s_iOtrosRasgos = static_cast<int>(lua_tointeger(L, primero + 1));
                s_iUltimaRasgos = static_cast<int>(lua_tointeger(L, primero + 2));
            }
        }
    }
    // The class the object finds Has in, read raw now, with nothing run
    // since the answer: kept with it (the metatable itself when its __index
    // is no table), so that the question is not asked again of it.
    GetRef()->Push(L);
    if (lua_istable(L, objeto) && lua_getmetatable(L, objeto))
    {
        LuaPushName(L, "__index");
        lua_rawget(L, metatabla);
        const int clase = lua_istable(L, metatabla + 1) ? metatabla + 1 : metatabla;
        LuaPushName(L, "Has");
        lua_rawget(L, clase);
        s_bRespuestaRasgos = dada && clase != metatabla && lua_isfunction(L, -1);
        if (!LuaKeepClass(L, metatabla, clase, s_tClaseRasgos))
            ++s_iSinClase;
    }
    lua_settop(L, top);
    return false;
}

bool CQvnTraits::Has(const char* name)
{
    bool value = false;
    if (EnTabla(name, false, value))
        return value;
    CQvnScriptCall call(*this, "Has");
    call.PushName(name);
    return call.Run() && call.ReadBool();
}

CLuaParams CQvnTraits::Get(const char* name)
{
    CQvnScriptCall call(*this, "Get");
    call.PushName(name);
    if (call.Run() && call.HasResult() && lua_istable(call.State(), -1))
    {
        LuaSafeGetField(call.State(), -1, "data");
        lua_remove(call.State(), -2);
    }
    return call.KeepResults();
}

void CQvnTraits::List(TQvEDArray<CQvEString>& list)
{
    list.SetCount(0);
    CLuaParams prepared = LuaGetGlobal("Traits");
    if (!prepared.m_pL)
        return;
    prepared.GetField("List", true);
    CQvnScriptCall call(prepared);
    if (!call.Run() || !call.HasResult())
        return;
    lua_State* L = call.State();
    if (!lua_istable(L, -1))
        return;
    const uint32_t n = static_cast<uint32_t>(lua_objlen(L, -1));
    list.SetCount(n);
    for (uint32_t i = 0; i < n; ++i)
    {
        lua_rawgeti(L, -1, static_cast<int>(i + 1));
        size_t length = 0;
        const char* text =
            lua_type(L, -1) == LUA_TSTRING || lua_type(L, -1) == LUA_TNUMBER ? lua_tolstring(L, -1, &length) : nullptr;
        if (text)
            list[i].AssignSubstring(text, 0, static_cast<unsigned>(length));
        else
        {
            LogPrintf("#?[Lua] Traits:List() gave a name that is not a text (entry %u)\n", i + 1);
            list[i] = "";
        }
        lua_pop(L, 1);
    }
}
