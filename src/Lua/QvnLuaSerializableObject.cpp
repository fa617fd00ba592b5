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

namespace {
// The lines [desde, hasta) of the array of the table at t (one the registry
// holds now), desde >= 1.
void LineasDeArray(const void* t, int desde, int hasta)
{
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

// The held value read and dropped, where the registry's place is unknown.
void LeerReferenciaEnPila(lua_State* L, int ref)
{
    // Only with room to spare on the stack: the value is pushed and dropped
    // at once.
    if (lua_gettop(L) < LUA_MINSTACK / 2)
    {
        lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
        lua_pop(L, 1);
    }
}
} // namespace

void QvnLeerReferencia(CQvnLuaSerializableObject* objeto)
{
    lua_State* L = g_pLuaVM ? g_pLuaVM->GetState() : nullptr;
    if (L && objeto && objeto->HasObject() && !LuaHintRegistrySlot(L, objeto->GetRef()->GetRef()))
        LeerReferenciaEnPila(L, objeto->GetRef()->GetRef());
}

void CQvnLuaSerializableObject::AnticiparArray(int desde, int hasta) const
{
    lua_State* L = g_pLuaVM ? g_pLuaVM->GetState() : nullptr;
    if (const void* t = L && m_bRef && m_tRef.IsValid() ? LuaRegistryTable(L, m_tRef.GetRef()) : nullptr)
        LineasDeArray(t, desde, hasta);
}

CQvnAnticipoLote::CQvnAnticipoLote()
{
    m_pL = g_pLuaVM ? g_pLuaVM->GetState() : nullptr;
    // The registry's array as it is now: it moves only when the registry is
    // written, which nothing between a batch's hints does.
    if (const char* v = m_pL ? qv_lua_kept::RegistrySlot(m_pL, 1) : nullptr)
    {
        m_pRanuras = v;
        m_iRanuras = qv_lua_kept::ReadInt(qv_lua_kept::Registry(m_pL), qv_lua_kept::kSizeArrayOffset);
    }
}

const char* CQvnAnticipoLote::Ranura(const CQvnLuaSerializableObject* objeto) const
{
    if (!m_pRanuras || !objeto || !objeto->m_bRef || !objeto->m_tRef.IsValid())
        return nullptr;
    const int ref = objeto->m_tRef.GetRef();
    if (ref < 1 || ref > m_iRanuras)
        return nullptr;
    return m_pRanuras + static_cast<size_t>(ref - 1) * qv_lua_kept::kValueSize;
}

void CQvnAnticipoLote::Referencia(const CQvnLuaSerializableObject* objeto) const
{
    if (const char* v = Ranura(objeto))
        __builtin_prefetch(v);
    else if (m_pL && objeto && objeto->HasObject())
        LeerReferenciaEnPila(m_pL, objeto->m_tRef.GetRef());
}

void CQvnAnticipoLote::Lineas(const CQvnLuaSerializableObject* objeto, int desde, int hasta) const
{
    if (!objeto)
        return;
    if (desde == 0 && hasta > 0)
        objeto->AnticiparLineas(0, 1);
    if (hasta <= 1 || !objeto->m_pObjeto)
        return;
    // The table the slot holds now, never the kept address.
    const char* v = Ranura(objeto);
    if (v && qv_lua_kept::ReadInt(v, qv_lua_kept::kValueTypeOffset) == LUA_TTABLE)
        LineasDeArray(qv_lua_kept::ReadPointer(v, 0), desde < 1 ? 1 : desde, hasta);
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
