#include "Lua/QvnLuaSerializableObject.h"

#include "Lua/Lua/Lua.h"
#include "Lua/Lua/LuaInternal.h"
#include "Lua/Lua/LuaKeptMethods.h"
#include "Lua/Lua/LuaSandbox.h"
#include "Lua/QvnLeerReferencia.h"
#include "Lua/QvnLua2JObject.h"

CQvnLuaSerializableObject::CQvnLuaSerializableObject() = default;

CQvnLuaSerializableObject::CQvnLuaSerializableObject(const char* factory) : m_sFactory(factory)
{
    CLuaParams call = LuaGetGlobal(factory);
    Create(call);
}

CQvnLuaSerializableObject::~CQvnLuaSerializableObject() { ReleaseRef(); }

void CQvnLuaSerializableObject::ReleaseRef()
{
    if (m_bRef)
    {
        m_tRef.Release();
        m_bRef = false;
    }
    m_pObjeto = nullptr;
}

void CQvnLuaSerializableObject::SetRef(CLuaRef* ref)
{
    ReleaseRef();
    if (ref)
    {
        m_tRef = *ref;
        m_bRef = true;
        delete ref;
        if (lua_State* L = g_pLuaVM ? g_pLuaVM->GetState() : nullptr; L && m_tRef.IsValid() && lua_checkstack(L, 1))
        {
            lua_rawgeti(L, LUA_REGISTRYINDEX, m_tRef.GetRef());
            m_pObjeto = lua_istable(L, -1) ? lua_topointer(L, -1) : nullptr;
            lua_pop(L, 1);
        }
    }
}

void QvnLeerReferencia(CQvnLuaSerializableObject* objeto)
{
    // Only with room to spare on the stack: the value is pushed and dropped
    // at once.
    lua_State* L = g_pLuaVM ? g_pLuaVM->GetState() : nullptr;
    if (L && objeto && objeto->HasObject() && !LuaHintRegistrySlot(L, objeto->GetRef()->GetRef()) &&
        lua_gettop(L) < LUA_MINSTACK / 2)
    {
        lua_rawgeti(L, LUA_REGISTRYINDEX, objeto->GetRef()->GetRef());
        lua_pop(L, 1);
    }
}

void CQvnLuaSerializableObject::AnticiparArray(int desde, int hasta) const
{
    lua_State* L = g_pLuaVM ? g_pLuaVM->GetState() : nullptr;
    const void* t = L && m_bRef && m_tRef.IsValid() ? LuaRegistryTable(L, m_tRef.GetRef()) : nullptr;
    if (!t)
        return;
    const int n = qv_lua_kept::ReadInt(t, qv_lua_kept::kSizeArrayOffset);
    const char* v = static_cast<const char*>(qv_lua_kept::ReadPointer(t, qv_lua_kept::kArrayOffset));
    // The first and last slot of each line asked for: the array starts
    // anywhere in a line.
    constexpr int kPorLinea = 64 / static_cast<int>(qv_lua_kept::kValueSize);
    for (int linea = desde; linea < hasta; ++linea)
    {
        const int primera = (linea - 1) * kPorLinea;
        if (primera >= n)
            break;
        const int ultima = primera + kPorLinea - 1 < n ? primera + kPorLinea - 1 : n - 1;
        __builtin_prefetch(v + static_cast<size_t>(primera) * qv_lua_kept::kValueSize);
        __builtin_prefetch(v + static_cast<size_t>(ultima) * qv_lua_kept::kValueSize);
    }
}

void QvnAnticiparLineas(CQvnLuaSerializableObject* objeto, int desde, int hasta)
{
    if (objeto)
        objeto->AnticiparLineas(desde, hasta);
}

void CQvnLuaSerializableObject::Create(CLuaParams& call)
{
    ReleaseRef();
    lua_State* L = call.m_pL;
    if (!L)
        return;
    int nargs = call.m_iPushed - 1;
    int top = lua_gettop(L);
    if (nargs < 0 || nargs >= top)
        return;
    int func = top - nargs;
    if (LuaCallHeld(L, nargs, LUA_MULTRET) != 0)
    {
        LuaReportError(L);
        return;
    }
    if (lua_gettop(L) >= func)
    {
        SetRef(CLuaRef::FromStack(-1, L));
        lua_settop(L, func - 1);
    }
}

CLuaParams CQvnLuaSerializableObject::GetMethod(const char* name)
{
    lua_State* L = g_pLuaVM ? g_pLuaVM->GetState() : nullptr;
    if (!L)
        return CLuaParams(nullptr, 0, 1, false, 0);
    LuaBeginOpening(L);
    const int top = lua_gettop(L);
    // One check for the object, its method, the lookup's own values and a
    // few arguments.
    LuaRoom(L, 2 + kMethodLookupStack + kMethodArgsRoom);
    if (m_bRef && m_tRef.IsValid())
        LuaPushMethodAndSelf(L, m_tRef.GetRef(), name);
    else
    {
        // A handle without object gives a call of nil, reported when it runs.
        lua_pushnil(L);
        lua_pushnil(L);
    }
    return CLuaParams(L, top, 1, false, 2);
}

void CQvnLuaSerializableObject::CallNoArgs(const char* method)
{
    CQvnScriptCall call(*this, method);
    call.Run();
}

void CQvnLuaSerializableObject::Call() { CallNoArgs("__call"); }

void CQvnLuaSerializableObject::Clear() { CallNoArgs("Clear"); }
