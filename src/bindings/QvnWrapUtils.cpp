// The scripts' utility library utils_lib: money and duration texts, rounding
// and the identity test of wrapped objects.
#include <cstdarg>
#include <cstdio>
#include <string>

#include "Lua/Lua/LuaParams.h"
#include "Lua/Lua/LuaRegister.h"
#include "club/QvnMoney.h"
#include "core/QvETranslate.h"
#include "matchsim/QvnRound.h"

namespace {
int FormatCurrencyFn(lua_State* L)
{
    CLuaParams p(L);
    int64_t amount = CLuaParam(p);
    CQvEString text = FormatCurrency(amount);
    lua_pushstring(L, text.c_str());
    return 1;
}

int RoundCurrencyFn(lua_State* L)
{
    CLuaParams p(L);
    int64_t amount = CLuaParam(p);
    p.PushNumber(static_cast<double>(RoundCurrency(amount)));
    return p.m_iPushed;
}

bool MatchMode(CLuaParams& p) { return p.HasMore() ? static_cast<bool>(CLuaParam(p)) : false; }

void PushFormatted(lua_State* L, const char* format, ...) __attribute__((format(printf, 2, 3)));
void PushFormatted(lua_State* L, const char* format, ...)
{
    char buf[512];
    va_list args;
    va_start(args, format);
    vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    lua_pushstring(L, buf);
}

int FormatSeconds(lua_State* L)
{
    CLuaParams p(L);
    uint32_t value = static_cast<unsigned int>(CLuaParam(p));
    bool matchMode = MatchMode(p);
    const char* hs = Translate("TIME_HOURS");
    const char* ms = Translate("TIME_MINUTES");
    const char* ss = Translate("TIME_SECONDS");
    uint32_t s = value % 60;
    uint32_t m = value / 60;
    uint32_t h = 0;
    if (!matchMode)
    {
        h = m / 60;
        m = m % 60;
    }
    if (h > 0)
        PushFormatted(L, "%u%s%s%u%s%s%u%s", h, hs, " ", m, ms, " ", s, ss);
    else if (m > 0)
        PushFormatted(L, "%u%s%s%u%s", m, ms, " ", s, ss);
    else
        PushFormatted(L, "%u%s", s, ss);
    return 1;
}

int FormatMinutes(lua_State* L)
{
    CLuaParams p(L);
    uint32_t value = static_cast<unsigned int>(CLuaParam(p));
    bool matchMode = MatchMode(p);
    const char* hs = Translate("TIME_HOURS");
    const char* ms = Translate("TIME_MINUTES");
    if (!matchMode && value / 60 > 0)
        PushFormatted(L, "%u%s%s%u%s", value / 60, hs, " ", value % 60, ms);
    else
        PushFormatted(L, "%u%s", value, ms);
    return 1;
}

int RoundFn(lua_State* L)
{
    CLuaParams p(L);
    float value = CLuaParam(p);
    p.PushInteger(Round(value));
    return p.m_iPushed;
}

int RawEq(lua_State* L)
{
    CLuaParams p(L);
    void* a = p.GetObject(nullptr);
    void* b = p.GetObject(nullptr);
    p.PushBool(a == b);
    return p.m_iPushed;
}

CLuaClassTables s_tUtils;

struct QvnWrapUtils
{
    static void Register();
};

void QvnWrapUtils::Register() { s_tUtils.RegisterClass("utils_lib"); }

[[maybe_unused]] int s_iUtils = s_tUtils.ClassFunction("FormatCurrency", FormatCurrencyFn)
                                    .ClassFunction("RoundCurrency", RoundCurrencyFn)
                                    .ClassFunction("FormatSeconds", FormatSeconds, "(value, matchMode = false)")
                                    .ClassFunction("FormatMinutes", FormatMinutes, "(value, matchMode = false)")
                                    .ClassFunction("Round", RoundFn, "(value)")
                                    .ClassFunction("raweq", RawEq)
                                    .End();
} // namespace

// The groups of this file, rows of the binding list (bindings/QvnBindingList.h).
void QvnRegisterUtils() { QvnWrapUtils::Register(); }
