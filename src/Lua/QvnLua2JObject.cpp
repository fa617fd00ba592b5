#include "Lua/QvnLua2JObject.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <lua.hpp>

#include "Lua/Lua/Lua.h"
#include "Lua/Lua/LuaInternal.h"
#include "Lua/Lua/LuaRegister.h"
#include "Lua/QvnLuaSerializableObject.h"
#include "core/QvELog.h"
#include "core/QvEProfiler.h"
#include "gamedata/QvnJObject.h"

namespace {
const char kSerializableMetatables[] = "_serializable_metatables";
const char kSerializableMetatablesInv[] = "_serializable_metatables_inv";

// Tables being encoded, outermost first: a table met again on this path
// contains itself and cannot be stored.
std::vector<const void*> s_encoding;

lua_State* HostState() { return g_pLuaVM ? g_pLuaVM->GetState() : nullptr; }

int Absolute(lua_State* L, int index)
{
    return (index > 0 || index <= LUA_REGISTRYINDEX) ? index : lua_gettop(L) + index + 1;
}

// Pushes a global table of the scripts (raw read, so that a strict global
// table raises nothing); false and nothing pushed when it is not a table.
bool PushGlobalTable(lua_State* L, const char* name)
{
    lua_pushstring(L, name);
    lua_rawget(L, LUA_GLOBALSINDEX);
    if (lua_istable(L, -1))
        return true;
    lua_pop(L, 1);
    return false;
}

// Pushes _serializable_metatables_inv[name] (raw read); nil when missing.
void PushRegisteredByName(lua_State* L, const CQvEString& name)
{
    if (!PushGlobalTable(L, kSerializableMetatablesInv))
    {
        lua_pushnil(L);
        return;
    }
    lua_pushlstring(L, name.c_str(), name.Length());
    lua_rawget(L, -2);
    lua_remove(L, -2);
}

uint32_t HashOf(const char* name) { return CQvnJObject::HashKey(name); }

CQvnJObject* Header(const CQvnJObject* node) { return node->FindChild(0); }

// Pushes a number for the numeric node types; false for the others.
bool PushNumberNode(lua_State* L, CQvnJObject* node)
{
    const uint8_t* cell = node->GetValueCell();
    switch (node->GetType())
    {
    case CQvnJObject::E_INT8: lua_pushnumber(L, static_cast<int8_t>(cell[0])); return true;
    case CQvnJObject::E_UINT8: lua_pushnumber(L, cell[0]); return true;
    case CQvnJObject::E_INT16:
    {
        int16_t v;
        memcpy(&v, cell, 2);
        lua_pushnumber(L, v);
        return true;
    }
    case CQvnJObject::E_UINT16:
    {
        uint16_t v;
        memcpy(&v, cell, 2);
        lua_pushnumber(L, v);
        return true;
    }
    case CQvnJObject::E_INT32: lua_pushnumber(L, node->GetInt()); return true;
    case CQvnJObject::E_UINT32: lua_pushnumber(L, node->GetUInt()); return true;
    case CQvnJObject::E_INT64: lua_pushnumber(L, static_cast<lua_Number>(node->GetInt64())); return true;
    case CQvnJObject::E_UINT64:
    {
        uint64_t v;
        memcpy(&v, cell, 8);
        lua_pushnumber(L, static_cast<lua_Number>(v));
        return true;
    }
    case CQvnJObject::E_FLOAT: lua_pushnumber(L, node->GetFloat()); return true;
    case CQvnJObject::E_DOUBLE: lua_pushnumber(L, node->GetDouble()); return true;
    default: return false;
    }
}

// Pushes the key of a plain table's pair; false (nothing pushed) for a key
// that cannot index a table.
bool PushKey(lua_State* L, CQvnJObject* key)
{
    const uint32_t type = key->GetType();
    if (key->GetNumChildren() == 0 && (type == CQvnJObject::E_TEXT || type == CQvnJObject::E_HASHED))
    {
        const CQvEString text = key->GetString();
        lua_pushlstring(L, text.c_str(), text.Length());
        return true;
    }
    if (key->GetNumChildren() == 0 && type == CQvnJObject::E_BOOL)
    {
        lua_pushboolean(L, key->GetValueCell()[0] != 0);
        return true;
    }
    if (key->GetNumChildren() > 0)
    {
        if (!QvnLua2JObject::decode_table(L, key))
            return false;
        if (lua_isnil(L, -1))
        {
            lua_pop(L, 1);
            return false;
        }
        return true;
    }
    if (!PushNumberNode(L, key))
        return false;
    // Number keys index by their integer part.
    const lua_Number n = lua_tonumber(L, -1);
    lua_pop(L, 1);
    if (!std::isfinite(n))
        return false;
    lua_pushnumber(L, std::trunc(n));
    return true;
}

bool EncodeTableOnTop(lua_State* L, CQvnJObject* node)
{
    const int t = lua_gettop(L);
    CQvnJObject* header = node->GetItem(0);
    header->GetChild("type")->SetInt(QvnLua2JObject::KIND_TABLE);

    // A fixed object: only its reference is stored.
    lua_pushstring(L, "_serialize_ref");
    lua_rawget(L, t);
    if (!lua_isnil(L, -1))
    {
        header->GetChild("type")->SetInt(QvnLua2JObject::KIND_STATIC_REF);
        QvnLua2JObject::EncodeValue(L, -1, header->GetChild("_static_ref"));
        lua_pop(L, 1);
        return true;
    }
    lua_pop(L, 1);

    if (luaL_getmetafield(L, t, "_serialize"))
    {
        // Called protected: a script error must not end a save.
        const int base = lua_gettop(L) - 1;
        lua_pushvalue(L, t);
        if (lua_pcall(L, 1, LUA_MULTRET, 0) != 0)
        {
            LuaReportError(L);
            lua_settop(L, t);
            return false;
        }
        const int results = lua_gettop(L) - base;
        int k = 1;
        for (int i = 1; i <= results; ++i)
            if (QvnLua2JObject::EncodeValue(L, base + i, node->GetItem(k)))
                ++k;
        lua_settop(L, t);
        header->GetChild("type")->SetInt(QvnLua2JObject::KIND_SERIALIZED);
    }
    else
    {
        // The pairs in a fixed key order: a table's own order depends on how
        // it was filled, and the same game must save as the same bytes.
        struct SClave
        {
            int n;
            int tipo;
            lua_Number numero;
            const char* texto;
            size_t largo;
        };
        std::vector<SClave> claves;
        lua_newtable(L);
        const int keys = lua_gettop(L);
        lua_pushnil(L);
        while (lua_next(L, t))
        {
            lua_pop(L, 1);
            SClave c{static_cast<int>(claves.size()) + 1, lua_type(L, -1), 0, nullptr, 0};
            if (c.tipo == LUA_TNUMBER)
                c.numero = lua_tonumber(L, -1);
            else if (c.tipo == LUA_TSTRING)
                c.texto = lua_tolstring(L, -1, &c.largo);
            lua_pushvalue(L, -1);
            lua_rawseti(L, keys, c.n);
            claves.push_back(c);
        }
        auto rango = [](int tipo) {
            return tipo == LUA_TNUMBER ? 0 : tipo == LUA_TSTRING ? 1 : tipo == LUA_TBOOLEAN ? 2 : 3;
        };
        std::stable_sort(claves.begin(), claves.end(), [&](const SClave& a, const SClave& b) {
            if (rango(a.tipo) != rango(b.tipo))
                return rango(a.tipo) < rango(b.tipo);
            if (a.tipo == LUA_TNUMBER)
                return a.numero < b.numero;
            if (a.tipo == LUA_TSTRING)
            {
                const int c = std::memcmp(a.texto, b.texto, std::min(a.largo, b.largo));
                return c != 0 ? c < 0 : a.largo < b.largo;
            }
            return false;
        });
        int k = 1;
        for (const SClave& c : claves)
        {
            lua_rawgeti(L, keys, c.n);
            lua_pushvalue(L, -1);
            lua_rawget(L, t);
            CQvnJObject* key = node->GetItem(k);
            CQvnJObject* value = node->GetItem(k + 1);
            if (QvnLua2JObject::EncodeValue(L, -1, value))
            {
                QvnLua2JObject::EncodeValue(L, -2, key);
                k += 2;
            }
            lua_pop(L, 2);
        }
        lua_pop(L, 1);
    }

    if (lua_getmetatable(L, t))
    {
        if (PushGlobalTable(L, kSerializableMetatables))
        {
            lua_pushvalue(L, -2);
            lua_rawget(L, -2);
            if (!lua_isnil(L, -1))
                QvnLua2JObject::EncodeValue(L, -1, header->GetChild("mt"));
            lua_pop(L, 2);
        }
        lua_pop(L, 1);
    }
    return true;
}
} // namespace

// --- Encoding -----------------------------------------------------------------

bool QvnLua2JObject::EncodeValue(lua_State* L, int index, CQvnJObject* node)
{
    if (!L || !node)
        return false;
    index = Absolute(L, index);
    switch (lua_type(L, index))
    {
    case LUA_TBOOLEAN:
    {
        CQvEProfileScope scope("encode boolean");
        node->SetBool(lua_toboolean(L, index) != 0);
        return true;
    }
    case LUA_TNUMBER:
    {
        CQvEProfileScope scope("encode number");
        node->SetDouble(lua_tonumber(L, index));
        return true;
    }
    case LUA_TSTRING:
    {
        CQvEProfileScope scope("encode string");
        size_t length = 0;
        const char* text = lua_tolstring(L, index, &length);
        node->SetString(text, static_cast<uint32_t>(length));
        return true;
    }
    case LUA_TTABLE:
    {
        const void* id = lua_topointer(L, index);
        if (std::find(s_encoding.begin(), s_encoding.end(), id) != s_encoding.end())
        {
            LogPrintf("#?[Lua] A table that contains itself is saved without that reference\n");
            return false;
        }
        if (s_encoding.size() >= static_cast<size_t>(MAX_DEPTH) || !lua_checkstack(L, 8))
        {
            LogPrintf("#?[Lua] Tables nested deeper than %d levels are not saved\n", MAX_DEPTH);
            return false;
        }
        CQvEProfileScope scope("Encode");
        lua_pushvalue(L, index);
        s_encoding.push_back(id);
        const bool ok = EncodeTableOnTop(L, node);
        s_encoding.pop_back();
        lua_pop(L, 1);
        if (!ok)
            node->Reset();
        return ok;
    }
    default: return false;
    }
}

void QvnLua2JObject::EncodeTable(lua_State* L, CQvnJObject* node) { EncodeValue(L, -1, node); }

void QvnLua2JObject::Encode(CQvnJObject* node)
{
    CQvEProfileScope scope("Encode");
    lua_State* L = HostState();
    if (L && lua_gettop(L) > 0)
        EncodeValue(L, -1, node);
}

// --- Decoding -----------------------------------------------------------------

bool QvnLua2JObject::DecodeValue(lua_State* L, CQvnJObject* node)
{
    if (!L || !node)
        return false;
    if (node->GetNumChildren() > 0)
        return decode_table(L, node);
    switch (node->GetType())
    {
    case CQvnJObject::E_TEXT:
    case CQvnJObject::E_HASHED:
    {
        const CQvEString text = node->GetString();
        lua_pushlstring(L, text.c_str(), text.Length());
        return true;
    }
    case CQvnJObject::E_BOOL: lua_pushboolean(L, node->GetValueCell()[0] != 0); return true;
    default: return PushNumberNode(L, node);
    }
}

bool QvnLua2JObject::decode_table(lua_State* L, CQvnJObject* node)
{
    CQvEProfileScope scope("QvnLua2JObject::decode_table");
    if (!L || !node || !lua_checkstack(L, 8))
        return false;
    CQvnJObject* header = Header(node);
    CQvnJObject* type = header ? header->FindChild(HashOf("type")) : nullptr;
    CQvnJObject* mt = header ? header->FindChild(HashOf("mt")) : nullptr;
    const int kind = type ? type->GetInt() : KIND_STATIC_REF;
    const uint32_t children = node->GetNumChildren();

    if (kind == KIND_TABLE)
    {
        CQvEProfileScope tableScope("table");
        lua_newtable(L);
        for (uint32_t i = 1; i + 1 < children; i += 2)
        {
            CQvnJObject* key = node->FindChild(i);
            CQvnJObject* value = node->FindChild(i + 1);
            if (!key || !value || !PushKey(L, key))
                continue;
            if (!DecodeValue(L, value))
            {
                lua_pop(L, 1);
                continue;
            }
            lua_rawset(L, -3);
        }
        if (mt)
        {
            PushRegisteredByName(L, mt->GetString());
            if (lua_istable(L, -1))
                lua_setmetatable(L, -2);
            else
                lua_pop(L, 1);
        }
        return true;
    }

    if (kind == KIND_SERIALIZED && mt)
    {
        CQvEProfileScope functionScope("function");
        PushRegisteredByName(L, mt->GetString());
        if (!lua_istable(L, -1))
            return true; // nil: the metatable is not known
        const int metatable = lua_gettop(L);
        LuaSafeGetField(L, metatable, "_deserialize");
        if (!lua_isfunction(L, -1))
        {
            lua_settop(L, metatable - 1);
            lua_pushnil(L);
            return true;
        }
        lua_pushvalue(L, metatable);
        int args = 1;
        for (uint32_t i = 1; i < children; ++i)
        {
            if (!lua_checkstack(L, 4))
                break;
            CQvnJObject* value = node->FindChild(i);
            if (value && DecodeValue(L, value))
                ++args;
        }
        // Called protected: a script error must not end a load.
        if (lua_pcall(L, args, 1, 0) != 0)
        {
            LuaReportError(L);
            lua_pushnil(L);
        }
        lua_remove(L, metatable);
        return true;
    }

    if (kind == KIND_STATIC_REF && header)
    {
        CQvEProfileScope refScope("static_ref");
        if (CQvnJObject* ref = header->FindChild(HashOf("_static_ref")))
        {
            PushRegisteredByName(L, ref->GetString());
            return true;
        }
    }

    CQvEProfileScope errorScope("error");
    lua_pushnil(L);
    return true;
}

bool QvnLua2JObject::Decode(CQvnJObject* node)
{
    CQvEProfileScope scope("QvnLua2JObject::Decode");
    return DecodeValue(HostState(), node);
}

// --- Script library -------------------------------------------------------------

int QvnLua2JObject::Clone(lua_State* L)
{
    const int top = lua_gettop(L);
    if (top == 0)
        return 0;
    CQvnJParam tree;
    if (EncodeValue(L, top, &tree) && DecodeValue(L, &tree))
        return 1;
    lua_pushvalue(L, top);
    return 1;
}

namespace {
void RegisterLibrary();

CLuaClassTables s_tLibrary;
const int s_iLibrary = s_tLibrary.ClassFunction("Clone", QvnLua2JObject::Clone).Queue(RegisterLibrary);

void RegisterLibrary()
{
    LuaRegisterLibrary(CQvEString("QvnLua2JObject"), s_tLibrary.ClassFunctions(), s_tLibrary.Help());
}
} // namespace

CLuaParams PushLuaEventTable(const char* name)
{
    CLuaParams call = LuaGetGlobal("Events");
    if (call.m_pL)
        call.GetField(name, false);
    return call;
}

// --- Script-object handles ------------------------------------------------------

bool CQvnLuaSerializableObject::Serialize(CQvnJObject* node) const
{
    lua_State* L = HostState();
    if (!L || !node || !HasObject())
        return false;
    lua_checkstack(L, 2);
    m_tRef.Push(L);
    const bool ok = QvnLua2JObject::EncodeValue(L, -1, node);
    lua_pop(L, 1);
    return ok;
}

bool CQvnLuaSerializableObject::Deserialize(CQvnJObject* node)
{
    CQvEProfileScope scope("CQvnLuaSerializableObject::Deserialize");
    SetRef(nullptr);
    lua_State* L = HostState();
    if (L && node && QvnLua2JObject::Decode(node))
    {
        SetRef(CLuaRef::FromStack(-1, L));
        return true;
    }
    if (g_pLuaVM)
        g_pLuaVM->PrintError(
            CQvEString::FromFormat("Se produjo un error al cargar el objeto %s", m_sFactory.c_str()).c_str());
    CLuaParams call = LuaGetGlobal(m_sFactory.c_str());
    Create(call);
    return false;
}

// --- Calls into the scripts -------------------------------------------------------

namespace {
int SetFieldThunk(lua_State* L)
{
    lua_settable(L, 1);
    return 0;
}

template <class T> T ReadTop(lua_State* L)
{
    CLuaParams results(L, lua_gettop(L), 1, true, 0);
    return static_cast<T>(CLuaParam(results));
}
} // namespace

void LuaSafeSetField(lua_State* L, int index, const char* name)
{
    index = Absolute(L, index);
    lua_checkstack(L, 4);
    if (lua_istable(L, index) && !lua_getmetatable(L, index))
    {
        lua_setfield(L, index, name);
        return;
    }
    if (lua_istable(L, index))
        lua_pop(L, 1); // the metatable
    LuaPushKeptFunction(L, SetFieldThunk);
    lua_pushvalue(L, index);
    lua_pushstring(L, name);
    lua_pushvalue(L, -4);
    if (lua_pcall(L, 3, 0, 0) != 0)
        LuaReportError(L);
    lua_pop(L, 1);
}

uint64_t CQvnScriptCall::s_uRun = 0;
uint64_t CQvnScriptCall::s_uSkipped = 0;

CQvnScriptCall::CQvnScriptCall(CQvnLuaSerializableObject& object, const char* method)
    : CQvnScriptCall(object.GetMethod(method))
{
    m_iRoom = m_call.m_pL ? kMethodArgsRoom : 0;
}

lua_State* CQvnScriptCall::RoomForArgument()
{
    lua_State* L = m_call.m_pL;
    if (!L)
        return nullptr;
    if (m_iRoom > 0)
        --m_iRoom;
    else
        lua_checkstack(L, 1);
    ++m_call.m_iPushed;
    return L;
}

void CQvnScriptCall::PushName(const char* name)
{
    if (lua_State* L = RoomForArgument())
        LuaPushName(L, name ? name : "");
}

void CQvnScriptCall::PushInteger(int64_t value)
{
    if (lua_State* L = RoomForArgument())
        lua_pushinteger(L, static_cast<lua_Integer>(value));
}

void CQvnScriptCall::PushBool(bool value)
{
    if (lua_State* L = RoomForArgument())
        lua_pushboolean(L, value ? 1 : 0);
}

CQvnScriptCall::CQvnScriptCall(const CLuaParams& prepared)
    : m_call(prepared), m_iBase(prepared.m_pL ? lua_gettop(prepared.m_pL) - prepared.m_iPushed : 0)
{
    if (m_iBase < 0)
        m_iBase = 0;
}

CQvnScriptCall::~CQvnScriptCall()
{
    lua_State* L = m_call.m_pL;
    if (!L || m_bKeep)
        return;
    if (lua_gettop(L) > m_iBase)
        lua_settop(L, m_iBase);
    LuaNoteRead(L);
}

bool CQvnScriptCall::Run()
{
    lua_State* L = m_call.m_pL;
    if (!L)
        return false;
    const int top = lua_gettop(L);
    if (top <= m_iBase)
        return false;
    // An empty function does nothing whatever it is given: the call is
    // skipped and ends as it would, with no results.
    if (LuaIsEmptyFunction(L, m_iBase + 1))
    {
        ++s_uSkipped;
        lua_settop(L, m_iBase);
        m_call = CLuaParams(L, m_iBase, 1, true, 0);
        return true;
    }
    if (lua_pcall(L, top - m_iBase - 1, LUA_MULTRET, 0) != 0)
    {
        ++s_uRun;
        LuaReportError(L);
        lua_settop(L, m_iBase);
        m_call = CLuaParams(L, m_iBase, 1, true, 0);
        return false;
    }
    ++s_uRun;
    m_call = CLuaParams(L, lua_gettop(L), 1, true, 0);
    return true;
}

void CQvnScriptCall::RunEach(CQvnLuaSerializableObject& object, std::initializer_list<const char*> methods)
{
    lua_State* L = g_pLuaVM ? g_pLuaVM->GetState() : nullptr;
    if (L && object.HasObject() &&
        LuaMethodsAllEmpty(L, object.GetRef()->GetRef(), methods.begin(), static_cast<int>(methods.size())))
    {
        s_uSkipped += methods.size();
        return;
    }
    for (const char* method : methods)
    {
        CQvnScriptCall call(object, method);
        call.Run();
    }
}

bool CQvnScriptCall::HasResult() const { return m_call.m_pL && lua_gettop(m_call.m_pL) > m_iBase; }

int32_t CQvnScriptCall::ReadInt() { return HasResult() ? ReadTop<int>(State()) : 0; }

uint32_t CQvnScriptCall::ReadUInt() { return HasResult() ? ReadTop<unsigned int>(State()) : 0; }

float CQvnScriptCall::ReadFloat() { return HasResult() ? ReadTop<float>(State()) : 0.0f; }

double CQvnScriptCall::ReadDouble() { return HasResult() ? ReadTop<double>(State()) : 0.0; }

int64_t CQvnScriptCall::ReadInt64() { return HasResult() ? ReadTop<int64_t>(State()) : 0; }

bool CQvnScriptCall::ReadBool() { return HasResult() ? ReadTop<bool>(State()) : false; }

CQvEString CQvnScriptCall::ReadString()
{
    if (!HasResult())
        return CQvEString();
    lua_State* L = State();
    // Only texts and numbers convert; anything else reads as the empty text
    // rather than raising an error outside any script.
    if (lua_type(L, -1) != LUA_TSTRING && lua_type(L, -1) != LUA_TNUMBER)
    {
        lua_pop(L, 1);
        return CQvEString();
    }
    return ReadTop<CQvEString>(L);
}

CLuaParams CQvnScriptCall::KeepResults()
{
    lua_State* L = State();
    m_bKeep = true;
    if (!L)
        return m_call;
    if (lua_gettop(L) > m_iBase)
        LuaNoteResults(L, m_iBase + 1);
    return CLuaParams(L, lua_gettop(L), 1, true, 0);
}
