#include "Lua/QvnTraits.h"

#include <lua.hpp>

#include "Lua/Lua/Lua.h"
#include "Lua/Lua/LuaInternal.h"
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

void CQvnTraits::Add(const char* name) { CallWithName("Add", name); }

void CQvnTraits::Eval(const char* name) { CallWithName("Eval", name); }

void CQvnTraits::ForceAdd(const char* name) { CallWithName("ForceAdd", name); }

void CQvnTraits::Remove(const char* name) { CallWithName("Remove", name); }

bool CQvnTraits::Has(const char* name)
{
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
