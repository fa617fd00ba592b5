#include "Lua/QvnStats.h"

#include <algorithm>
#include <cstdint>

#include <lua.hpp>

#include "Lua/Lua/Lua.h"
#include "Lua/Lua/LuaInternal.h"
#include "Lua/QvnLua2JObject.h"

namespace {
// Pushes the table that holds keys[from] of the path, and down the rest of
// the keys new tables to the last, which holds the value.
void PushNewTables(lua_State* L, const char* const* keys, uint32_t from, uint32_t n, int32_t value)
{
    lua_newtable(L);
    lua_pushinteger(L, value);
    LuaSafeSetField(L, -2, keys[n - 1]);
    for (uint32_t j = n - 2; j >= from; --j)
    {
        lua_newtable(L);
        lua_insert(L, -2);
        LuaSafeSetField(L, -2, keys[j]);
    }
}

// From the table on top, pushes each table that keys[1] to keys[n - 2]
// lead to, and stops at the first value that is not one (pushed too):
// returns the key it stopped at, n - 1 when every one led to a table.
uint32_t PushTablesOnTheWay(lua_State* L, const char* const* keys, uint32_t n)
{
    LuaRoom(L, static_cast<int>(n) + 4);
    uint32_t i = 1;
    for (; i + 1 < n; ++i)
    {
        LuaSafeGetField(L, -1, keys[i]);
        if (!lua_istable(L, -1))
            break;
    }
    return i;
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
    CQvnScriptCall call(*this, "Clear");
    call.PushBool(flag);
    call.Run();
}

int32_t CQvnStats::Get(const CQvnStatsPath& path)
{
    if (path.m_arrKeys.count == 0)
        return 0;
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

void CQvnStats::Set(const CQvnStatsPath& path, int32_t value)
{
    const uint32_t n = path.m_arrKeys.count;
    if (n == 0)
        return;
    const char* const* keys = path.m_arrKeys.data();
    if (n == 1)
    {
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
            const uint32_t i = PushTablesOnTheWay(L, keys, n);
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

void CQvnStats::Add(const CQvnStatsPath& path, int32_t amount)
{
    const uint32_t n = path.m_arrKeys.count;
    if (n == 0)
        return;
    const char* const* keys = path.m_arrKeys.data();
    if (n == 1)
    {
        CQvnScriptCall call(*this, "Add");
        call.PushName(keys[0]);
        call.PushInteger(amount);
        call.Run();
        return;
    }
    // A statistic at the end of its range stays there.
    auto sumar = [amount](int32_t value) {
        return static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(value) + amount, INT32_MIN, INT32_MAX));
    };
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
                const uint32_t i = PushTablesOnTheWay(L, keys, n);
                if (i + 1 < n)
                {
                    // keys[i] led to no table: what it holds is the value,
                    // and new tables from keys[i] to keys[n - 2] hold the sum.
                    if (!lua_isnil(L, -1))
                        value = get.ReadInt();
                    else
                        lua_pop(L, 1);
                    PushNewTables(L, keys, i + 1, n, sumar(value));
                    LuaSafeSetField(L, -2, keys[i]);
                }
                else
                {
                    LuaSafeGetField(L, -1, keys[n - 1]);
                    if (!lua_isnil(L, -1))
                        value = get.ReadInt();
                    else
                        lua_pop(L, 1);
                    lua_pushinteger(L, sumar(value));
                    LuaSafeSetField(L, -2, keys[n - 1]);
                }
                return;
            }
            if (!lua_isnil(L, -1))
                value = get.ReadInt();
        }
    }
    ResetWithNewTables(*this, keys, n, sumar(value));
}
