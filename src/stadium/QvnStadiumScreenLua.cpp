#include "stadium/QvnStadiumScreenLua.h"

#include <initializer_list>

#include "Lua/Lua/Lua.h"
#include "Lua/Lua/LuaInternal.h"
#include "Lua/Lua/LuaParams.h"
#include "Lua/Lua/LuaSandbox.h"
#include "core/QvETrace.h"
#include "core/QvnScreenName.h"

namespace {

constexpr const char* kScreen = QvnScreenName::kEstadio;

// () -> the screen's stadium, or nil; run protected, as the tables' own
// lookups may raise errors.
int PushStadium(lua_State* L)
{
    lua_pushstring(L, "UI");
    lua_rawget(L, LUA_GLOBALSINDEX);
    for (const char* key : {"Screens", kScreen, "stadium"})
    {
        if (!lua_istable(L, -1))
        {
            lua_pushnil(L);
            return 1;
        }
        lua_getfield(L, -1, key);
    }
    return 1;
}

// (value, key...) -> value[key]..., nil once a step is neither a table nor a userdata.
int IndexChain(lua_State* L)
{
    const int keys = lua_gettop(L);
    lua_pushvalue(L, 1);
    for (int k = 2; k <= keys; ++k)
    {
        if (!lua_istable(L, -1) && !lua_isuserdata(L, -1))
        {
            lua_pushnil(L);
            return 1;
        }
        lua_pushvalue(L, k);
        lua_gettable(L, -2);
        lua_remove(L, -2);
    }
    return 1;
}

// One value handed to a method or used as a key.
struct SValue
{
    SValue(const char* text) : m_szText(text ? text : "") {}
    SValue(int32_t number) : m_bNumber(true), m_iNumber(number) {}
    static SValue Bool(bool value)
    {
        SValue v(int32_t(0));
        v.m_bNumber = false;
        v.m_bBool = true;
        v.m_bValue = value;
        return v;
    }
    void Push(lua_State* L) const
    {
        if (m_bBool)
            lua_pushboolean(L, m_bValue ? 1 : 0);
        else if (m_bNumber)
            lua_pushinteger(L, m_iNumber);
        else
            lua_pushstring(L, m_szText);
    }

    const char* m_szText = "";
    bool m_bNumber = false;
    int32_t m_iNumber = 0;
    bool m_bBool = false;
    bool m_bValue = false;
};

// A frame on the host's state that puts the stack back as it found it.
class CFrame
{
public:
    CFrame() : m_pL(g_pLuaVM ? g_pLuaVM->GetState() : nullptr)
    {
        if (!m_pL)
            return;
        LuaBeginOpening(m_pL);
        m_iBase = lua_gettop(m_pL);
        lua_checkstack(m_pL, 16);
    }
    ~CFrame()
    {
        if (m_pL)
            lua_settop(m_pL, m_iBase);
    }
    CFrame(const CFrame&) = delete;
    CFrame& operator=(const CFrame&) = delete;

    lua_State* State() const { return m_pL; }

    // The screen's stadium on top; false (traced) when the scripts have none.
    bool PushStadium(const char* what)
    {
        if (!m_pL || !Protected(&::PushStadium, 0))
            return false;
        if (!lua_isnil(m_pL, -1))
            return true;
        TracePrintf("#?[CQvnStadiumScene] Sin el estadio de la pantalla %s para %s: se toma el valor por defecto",
                    kScreen, what);
        return false;
    }

    // The value at `index` followed along the keys, on top (nil when a step is missing).
    bool Index(int index, std::initializer_list<SValue> keys)
    {
        lua_pushvalue(m_pL, index);
        for (const SValue& key : keys)
            key.Push(m_pL);
        return Protected(&IndexChain, int(keys.size()) + 1);
    }

    // stadium:method(args...); true with its first result on top. A method
    // the stadium lacks is traced once a call.
    bool CallMethod(const char* method, std::initializer_list<SValue> args)
    {
        if (!PushStadium(method))
            return false;
        const int stadium = lua_gettop(m_pL);
        if (!Index(stadium, {method}))
            return false;
        if (!lua_isfunction(m_pL, -1))
        {
            TracePrintf("#?[CQvnStadiumScene] El estadio de la pantalla %s no tiene el metodo %s: se toma el valor "
                        "por defecto",
                        kScreen, method);
            return false;
        }
        lua_pushvalue(m_pL, stadium);
        for (const SValue& arg : args)
            arg.Push(m_pL);
        if (LuaCallHeld(m_pL, int(args.size()) + 1, 1) != 0)
        {
            LuaReportError(m_pL);
            return false;
        }
        return true;
    }

    // The number on top as an int; false for anything else.
    bool TopInt(int32_t& out) const
    {
        if (lua_type(m_pL, -1) != LUA_TNUMBER)
            return false;
        out = LuaNumberToInt(lua_tonumber(m_pL, -1));
        return true;
    }

private:
    // Runs the C function protected with the `args` values on top; true with its one result on top.
    bool Protected(lua_CFunction fn, int args)
    {
        LuaPushKeptFunction(m_pL, fn);
        lua_insert(m_pL, -args - 1);
        if (lua_pcall(m_pL, args, 1, 0) != 0)
        {
            LuaReportError(m_pL);
            return false;
        }
        return true;
    }

    lua_State* m_pL;
    int m_iBase = 0;
};

} // namespace

namespace QvnStadiumScreenLua {

bool GetFacilityLevel(const char* name, bool tooltip, int32_t& level)
{
    CFrame frame;
    if (!frame.State())
        return false;
    const bool called =
        tooltip ? frame.CallMethod("GetFacility", {name, SValue::Bool(true)}) : frame.CallMethod("GetFacility", {name});
    return called && frame.TopInt(level);
}

bool GetFacilityWeeks(const char* name, int32_t index, int32_t& weeks)
{
    CFrame frame;
    if (!frame.State() || !frame.PushStadium("Facilities"))
        return false;
    return frame.Index(-1, {"Facilities", name, "constructionWeeks", index}) && frame.TopInt(weeks);
}

bool CanUpgradeFacility(const char* name)
{
    CFrame frame;
    return frame.State() && frame.CallMethod("CanUpgradeFacility", {name}) && !lua_isnil(frame.State(), -1);
}

bool GetStandLevel(int32_t stand, int32_t& level)
{
    CFrame frame;
    if (!frame.State() || !frame.PushStadium("stands"))
        return false;
    return frame.Index(-1, {"stands", stand, "level"}) && frame.TopInt(level);
}

bool IsStandUnavailable(int32_t stand)
{
    CFrame frame;
    return !frame.State() || !frame.CallMethod("CanUpgradeStand", {stand}) || lua_isnil(frame.State(), -1);
}

bool GetStandUpgrade(int32_t stand, SStandUpgrade& out)
{
    CFrame frame;
    if (!frame.State() || !frame.CallMethod("CanUpgradeStand", {stand, SValue::Bool(false)}))
        return false;
    lua_State* L = frame.State();
    const int result = lua_gettop(L);
    int32_t value = 0;
    bool all = true;
    all = frame.Index(result, {"capacity"}) && frame.TopInt(value) && all;
    out.m_iCapacity = value;
    lua_settop(L, result);
    value = 0;
    all = frame.Index(result, {"constructionWeeks"}) && frame.TopInt(value) && all;
    out.m_iConstructionWeeks = value;
    lua_settop(L, result);
    bool cost = frame.Index(result, {"weeklyCost"}) && lua_type(L, -1) == LUA_TNUMBER;
    const lua_Number money = cost ? lua_tonumber(L, -1) : 0.0;
    // Money is whole; a value beyond what 64 bits hold counts as none.
    cost = cost && money > -9.2e18 && money < 9.2e18;
    out.m_iWeeklyCost = cost ? int64_t(money) : 0;
    return all && cost;
}

} // namespace QvnStadiumScreenLua
