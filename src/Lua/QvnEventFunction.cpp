#include "Lua/QvnEventFunction.h"

#include <optional>
#include <unordered_set>

#include <cstring>

#include <lua.hpp>

#include "Lua/Lua/Lua.h"
#include "Lua/Lua/LuaInternal.h"
#include "Lua/Lua/LuaKeptMethods.h"
#include "Lua/QvnLua2JObject.h"
#include "Lua/QvnLuaSerializableObject.h"
#include "core/QvEBytes.h"
#include "core/QvECrc32.h"
#include "core/QvETrace.h"
#include "gamedata/QvnDate.h"

namespace {
const char kEventFunctionClass[] = "EventFunction";

// obj:__call(...) with the pushes of `push`, one result read by `read`.
template <class R, class Push, class Read>
R CallRule(CQvnLuaSerializableObject& object, Push push, Read read, bool* pOk)
{
    CQvnScriptCall call(object, "__call");
    if (call.State())
        push(call.Args());
    const bool ok = call.Run();
    if (pOk)
        *pOk = ok;
    return ok ? read(call) : R();
}

// The event logs' class as its answer of EntradaEnSitio found it: while it
// holds for a log (no key of its own outside its array, its class unwritten
// since), the answer holds for that log too.
struct SLogEnSitio
{
    SLuaKeptClass kept;
    bool enSitio = false;
};
SLogEnSitio s_tLogEnSitio;

// Whether the log held by the handle takes an entry of the program's
// numbers in place: a log with no key of its own outside its array, whose
// class holds both AddTeamEvent and the answer itself and answers yes. The
// class is asked once, and only such a class; any other log takes its calls.
bool EntradaEnSitio(lua_State* L, CQvnLuaSerializableObject& log)
{
    using namespace qv_lua_kept;
    if (!log.HasObject())
        return false;
    const int ref = log.GetRef()->GetRef();
    const void* t = LuaRegistryTable(L, ref);
    if (!t || iSellos != 1 || ReadPointer(t, kNodeOffset) != pNodoVacio)
        return false;
    if (LuaKeptClassHoldsForBareAt(t, s_tLogEnSitio.kept))
        return s_tLogEnSitio.enSitio;
    const int base = lua_gettop(L);
    if (!LuaRoom(L, 5))
        return false;
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
    SLuaKeptClass kept;
    bool propios = false, guardada = false;
    if (lua_getmetatable(L, -1))
    {
        LuaPushName(L, "__index");
        lua_rawget(L, -2);
        if (lua_istable(L, -1))
        {
            LuaPushName(L, "AddTeamEvent");
            lua_rawget(L, -2);
            LuaPushName(L, "EntradaEnSitio");
            lua_rawget(L, -3);
            propios = lua_isfunction(L, -1) && lua_isfunction(L, -2);
            lua_pop(L, 2);
            guardada = LuaKeepClass(L, -2, -1, kept);
        }
    }
    lua_settop(L, base);
    if (!guardada)
        return false;
    bool enSitio = false;
    if (propios)
    {
        CQvnScriptCall call(log, "EntradaEnSitio");
        enSitio = call.Run() && call.ReadBool();
    }
    // The answer ran a script: the log is looked for again, and the answer
    // kept only if nothing it read was written meanwhile.
    t = LuaRegistryTable(L, ref);
    if (!t || !LuaKeptClassHoldsForBareAt(t, kept))
        return false;
    s_tLogEnSitio = SLogEnSitio{kept, enSitio};
    return enSitio;
}

void PushText(CLuaParams& p, const CQvEString& text)
{
    lua_pushlstring(p.m_pL, text.c_str(), text.Length());
    ++p.m_iPushed;
}
} // namespace

// --- Typed calls into a rule object ------------------------------------------------

int32_t CQvnLuaSerializableObject::Call(int32_t value, bool* pOk)
{
    return CallRule<int32_t>(
        *this, [&](CLuaParams& p) { p.PushInteger(value); }, [](CQvnScriptCall& c) { return c.ReadInt(); }, pOk);
}

uint32_t CQvnLuaSerializableObject::Call(uint32_t value, bool* pOk)
{
    return CallRule<uint32_t>(
        *this, [&](CLuaParams& p) { p.PushInteger(static_cast<lua_Integer>(value)); },
        [](CQvnScriptCall& c) { return c.ReadUInt(); }, pOk);
}

float CQvnLuaSerializableObject::Call(float value, bool* pOk)
{
    return CallRule<float>(
        *this, [&](CLuaParams& p) { p.PushNumber(value); }, [](CQvnScriptCall& c) { return c.ReadFloat(); }, pOk);
}

int64_t CQvnLuaSerializableObject::Call(int64_t value, bool* pOk)
{
    return CallRule<int64_t>(
        *this, [&](CLuaParams& p) { p.PushNumber(static_cast<double>(value)); },
        [](CQvnScriptCall& c) { return c.ReadInt64(); }, pOk);
}

double CQvnLuaSerializableObject::Call(double value, bool* pOk)
{
    return CallRule<double>(
        *this, [&](CLuaParams& p) { p.PushNumber(value); }, [](CQvnScriptCall& c) { return c.ReadDouble(); }, pOk);
}

double CQvnLuaSerializableObject::Call(double value, double argument, bool* pOk)
{
    return CallRule<double>(
        *this,
        [&](CLuaParams& p) {
            p.PushNumber(value);
            p.PushNumber(argument);
        },
        [](CQvnScriptCall& c) { return c.ReadDouble(); }, pOk);
}

double CQvnLuaSerializableObject::Call(double value, const CQvEString& argument, bool* pOk)
{
    return CallRule<double>(
        *this,
        [&](CLuaParams& p) {
            p.PushNumber(value);
            PushText(p, argument);
        },
        [](CQvnScriptCall& c) { return c.ReadDouble(); }, pOk);
}

CQvEString CQvnLuaSerializableObject::Call(const CQvEString& value, bool* pOk)
{
    return CallRule<CQvEString>(
        *this, [&](CLuaParams& p) { PushText(p, value); }, [](CQvnScriptCall& c) { return c.ReadString(); }, pOk);
}

CQvEString CQvnLuaSerializableObject::Call(const CQvEString& value, double argument, bool* pOk)
{
    return CallRule<CQvEString>(
        *this,
        [&](CLuaParams& p) {
            PushText(p, value);
            p.PushNumber(argument);
        },
        [](CQvnScriptCall& c) { return c.ReadString(); }, pOk);
}

CQvEString CQvnLuaSerializableObject::Call(const CQvEString& value, const CQvEString& argument, bool* pOk)
{
    return CallRule<CQvEString>(
        *this,
        [&](CLuaParams& p) {
            PushText(p, value);
            PushText(p, argument);
        },
        [](CQvnScriptCall& c) { return c.ReadString(); }, pOk);
}

// --- Event logs ---------------------------------------------------------------

void CQvnLuaSerializableObject::AddTeamEvent(const char* name, SQvnScriptObject team)
{
    CQvnScriptCall call(*this, "AddTeamEvent");
    if (!call.State())
        return;
    call.PushName(name);
    LuaPushObject(call.Args(), team.object, team.className);
    call.Run();
}

void CQvnLuaSerializableObject::AddTeamEvent(const char* name, SQvnScriptObject team, SQvnScriptObject origin,
                                             int64_t payment)
{
    CQvnScriptCall call(*this, "AddTeamEvent");
    lua_State* L = call.State();
    if (!L)
        return;
    call.PushName(name);
    LuaPushObject(call.Args(), team.object, team.className);
    lua_createtable(L, 0, 2);
    CLuaParams field(L, lua_gettop(L), 1, false, 0);
    LuaPushObject(field, origin.object, origin.className);
    lua_setfield(L, -2, "origin");
    lua_pushnumber(L, static_cast<lua_Number>(payment));
    lua_setfield(L, -2, "payment");
    ++call.Args().m_iPushed;
    call.Run();
}

void CQvnLuaSerializableObject::AddTeamEvent(const char* name, SQvnScriptObject team, int32_t partidosJugados,
                                             int32_t goles, int32_t golesEncajados, int32_t asistenciasGol,
                                             int32_t amarillas, int32_t rojas, int32_t score)
{
    lua_State* L = g_pLuaVM ? g_pLuaVM->GetState() : nullptr;
    if (!L)
        return;
    const bool enSitio = EntradaEnSitio(L, *this);
    // Only the call's own room is asked for below on the other way.
    std::optional<CQvnScriptCall> call;
    if (!enSitio)
    {
        call.emplace(*this, "AddTeamEvent");
        if (!call->State())
            return;
        call->PushName(name);
        LuaPushObject(call->Args(), team.object, team.className);
    }
    else if (!LuaRoom(L, 4))
        return;
    const struct
    {
        const char* key;
        int32_t value;
    } fields[] = {{"PartidosJugados", partidosJugados},
                  {"Goles", goles},
                  {"GolesEncajados", golesEncajados},
                  {"AsistenciasGol", asistenciasGol},
                  {"Amarillas", amarillas},
                  {"Rojas", rojas},
                  {"Score", score}};
    // A new table has no metatable: raw writes, with the kept names.
    LuaRoom(L, 3);
    lua_createtable(L, 0, 7);
    for (const auto& f : fields)
    {
        LuaPushName(L, f.key);
        lua_pushinteger(L, f.value);
        lua_rawset(L, -3);
    }
    if (enSitio)
    {
        // What the class's AddTeamEvent makes of this table: the entry
        // itself, its name last, appended at the log's length plus one.
        LuaPushName(L, "nombre");
        LuaPushName(L, name ? name : "");
        lua_rawset(L, -3);
        GetRef()->Push(L);
        lua_insert(L, -2);
        lua_rawseti(L, -2, static_cast<int>(lua_objlen(L, -2)) + 1);
        lua_pop(L, 1);
        return;
    }
    ++call->Args().m_iPushed;
    call->Run();
}

// --- Event functions ------------------------------------------------------------

namespace {
// The functions that exist; scripts use them from the main thread only.
std::unordered_set<const CQvnEventFunction*>& LiveFunctions()
{
    static std::unordered_set<const CQvnEventFunction*> live;
    return live;
}
} // namespace

CQvnEventFunction::CQvnEventFunction() : event(nullptr), index(nullptr), cacheable(true), addDayToKey(false)
{
    LiveFunctions().insert(this);
    event = new CQvnLuaSerializableObject();
    event->SetFactory(kEventFactory);
    CLuaParams call = LuaGetGlobal(kEventFactory);
    if (call.m_pL)
    {
        call.PushBool(true);
        event->Create(call);
    }
    index = new CQvnLuaSerializableObject(kMapFactory);
}

CQvnEventFunction::~CQvnEventFunction()
{
    LuaForgetObject(this);
    LiveFunctions().erase(this);
    delete event;
    delete index;
}

bool CQvnEventFunction::IsLive(const CQvnEventFunction* function)
{
    return function && LiveFunctions().count(function) != 0;
}

void CQvnEventFunction::Destroy(CQvnEventFunction* function)
{
    if (!function)
        return;
    if (function->m_iHolds > 0)
        function->m_bDoomed = true;
    else
        delete function;
}

bool CQvnEventFunction::Unhold()
{
    if (--m_iHolds > 0 || !m_bDoomed)
        return true;
    delete this;
    return false;
}

uint32_t CQvnEventFunction::KeyOf(const void* bytes, uint32_t size) { return Crc32(bytes, size); }

uint32_t CQvnEventFunction::KeyOf(const CQvEString& text) { return Crc32String(text); }

uint32_t CQvnEventFunction::CombineKeys(uint32_t k1, uint32_t k2)
{
    uint8_t bytes[8];
    QvEPutU32LE(bytes, k1);
    QvEPutU32LE(bytes + 4, k2);
    return Crc32(bytes, 8);
}

uint32_t CQvnEventFunction::PackDate(const CQvnDate& date)
{
    return (static_cast<uint32_t>(date.Day() & 0xFF) << 24) | (static_cast<uint32_t>(date.Month() & 0xFF) << 16) |
           static_cast<uint32_t>(date.Year() & 0xFFFF);
}

namespace {
CQvnEventFunction::FnToday s_pfnToday = nullptr;
} // namespace

void CQvnEventFunction::SetTodaySource(FnToday source) { s_pfnToday = source; }

uint32_t CQvnEventFunction::PackedToday()
{
    // Without a game there is no calendar: the invalid date.
    return PackDate(s_pfnToday ? s_pfnToday() : CQvnDate());
}

uint32_t CQvnEventFunction::FinishKey(uint32_t key) const
{
    return addDayToKey ? (key + 527u) * 31u + PackedToday() : key;
}

namespace {
// A cached result: the bytes of a number, or the characters of a text.
template <class T> bool FromCache(const TQvEDArray<unsigned char>& buffer, T& result)
{
    if (buffer.count != sizeof(T))
        return false;
    memcpy(&result, buffer.data, sizeof(T));
    return true;
}

bool FromCache(const TQvEDArray<unsigned char>& buffer, CQvEString& result)
{
    result.AssignSubstring(buffer.count ? reinterpret_cast<const char*>(buffer.data) : "", 0, buffer.count);
    return true;
}

template <class T> void ToCache(TQvEDArray<unsigned char>& buffer, const T& result)
{
    buffer.SetCount(sizeof(T));
    memcpy(buffer.data, &result, sizeof(T));
}

void ToCache(TQvEDArray<unsigned char>& buffer, const CQvEString& result)
{
    buffer.SetCount(result.Length());
    if (result.Length())
        memcpy(buffer.data, result.c_str(), result.Length());
}
} // namespace

template <class T, class F> T CQvnEventFunction::Cached(uint32_t key, const T& value, F&& call)
{
    bool ok = false;
    if (!cacheable)
    {
        Hold();
        const T result = call(&ok);
        Unhold();
        return ok ? result : value;
    }
    key = FinishKey(key);
    const auto found = cache.find(key);
    T result;
    if (found != cache.end() && FromCache(found->second, result))
        return result;
    // The rule may delete this function; its result is then not cached.
    Hold();
    result = call(&ok);
    if (!Unhold())
        return ok ? result : value;
    // A failed rule call is no result: the value passes unchanged and the
    // next call asks the scripts again.
    if (!ok)
        return value;
    ToCache(cache[key], result);
    return result;
}

int32_t CQvnEventFunction::Call(int32_t value)
{
    return Cached(KeyOf(&value, 4), value, [&](bool* ok) { return event->Call(value, ok); });
}

uint32_t CQvnEventFunction::Call(uint32_t value)
{
    return Cached(KeyOf(&value, 4), value, [&](bool* ok) { return event->Call(value, ok); });
}

float CQvnEventFunction::Call(float value)
{
    return Cached(KeyOf(&value, 4), value, [&](bool* ok) { return event->Call(value, ok); });
}

int64_t CQvnEventFunction::Call(int64_t value)
{
    return Cached(KeyOf(&value, 8), value, [&](bool* ok) { return event->Call(value, ok); });
}

double CQvnEventFunction::Call(double value)
{
    return Cached(KeyOf(&value, 8), value, [&](bool* ok) { return event->Call(value, ok); });
}

double CQvnEventFunction::Call(double value, double argument)
{
    return Cached(CombineKeys(KeyOf(&value, 8), KeyOf(&argument, 8)), value,
                  [&](bool* ok) { return event->Call(value, argument, ok); });
}

double CQvnEventFunction::Call(double value, const CQvEString& argument)
{
    return Cached(CombineKeys(KeyOf(&value, 8), KeyOf(argument)), value,
                  [&](bool* ok) { return event->Call(value, argument, ok); });
}

CQvEString CQvnEventFunction::Call(const CQvEString& value)
{
    return Cached(KeyOf(value), value, [&](bool* ok) { return event->Call(value, ok); });
}

CQvEString CQvnEventFunction::Call(const CQvEString& value, double argument)
{
    return Cached(CombineKeys(KeyOf(value), KeyOf(&argument, 8)), value,
                  [&](bool* ok) { return event->Call(value, argument, ok); });
}

CQvEString CQvnEventFunction::Call(const CQvEString& value, const CQvEString& argument)
{
    return Cached(CombineKeys(KeyOf(value), KeyOf(argument)), value,
                  [&](bool* ok) { return event->Call(value, argument, ok); });
}

void CQvnEventFunction::ClearCache() { cache.clear(); }

void CQvnEventFunction::Clear()
{
    // Both the event's Clear and the index factory run scripts.
    Hold();
    event->Clear();
    if (!IsDoomed())
    {
        auto* fresh = new CQvnLuaSerializableObject(kMapFactory);
        delete index;
        index = fresh;
        ClearCache();
    }
    Unhold();
}

int32_t CQvnEventFunction::RemoveByName(const char* name)
{
    TracePrintf("CQvnEventFunction::RemoveByName %s", name);
    lua_State* L = g_pLuaVM ? g_pLuaVM->GetState() : nullptr;
    if (!L)
        return 1;
    lua_checkstack(L, 4);
    CLuaParams prepared(L, lua_gettop(L), 1, false, 0);
    LuaPushObject(prepared, this, kEventFunctionClass);
    prepared.GetField("RemoveByName", false);
    LuaPushObject(prepared, this, kEventFunctionClass);
    prepared.PushString(name);
    CQvnScriptCall call(prepared);
    // A script error keeps the rules: only a clean 0 drops them.
    Hold();
    const bool ran = call.Run();
    const int32_t left = ran ? call.ReadInt() : 1;
    Unhold();
    return left;
}
