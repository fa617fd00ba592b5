#include "Lua/Lua/LuaPatterns.h"

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include <lua.hpp>

#include "Lua/Lua/LuaSandbox.h"

namespace {

constexpr int kMaxCaptures = 32;
constexpr ptrdiff_t kCapUnfinished = -1;
constexpr ptrdiff_t kCapPosition = -2;
constexpr char kEscape = '%';
constexpr const char* kSpecials = "^$*+?.([%-";
// Steps gathered before they are charged.
constexpr uint64_t kChargeBatch = 4096;

// Plain C state only: a Lua error (a spent budget, a bad pattern) leaves
// these frames by a jump.
struct SMatch
{
    const char* srcInit;
    const char* srcEnd;
    lua_State* L;
    int level;
    int depth;
    uint64_t pending;
    struct
    {
        const char* init;
        ptrdiff_t len;
    } capture[kMaxCaptures];
};

inline int Uchar(char c) { return static_cast<unsigned char>(c); }

void Charge(SMatch* ms, uint64_t steps)
{
    ms->pending += steps;
    if (ms->pending >= kChargeBatch)
    {
        const uint64_t steps = ms->pending;
        ms->pending = 0;
        LuaChargeWork(ms->L, steps);
    }
}

void Flush(SMatch* ms)
{
    const uint64_t steps = ms->pending;
    ms->pending = 0;
    LuaChargeWork(ms->L, steps);
}

void Init(SMatch* ms, lua_State* L, const char* s, size_t length)
{
    ms->L = L;
    ms->srcInit = s;
    ms->srcEnd = s + length;
    ms->level = 0;
    ms->depth = 0;
    ms->pending = 0;
}

const char* Match(SMatch* ms, const char* s, const char* p);

int CheckCapture(SMatch* ms, int l)
{
    l -= '1';
    if (l < 0 || l >= ms->level || ms->capture[l].len == kCapUnfinished)
        return luaL_error(ms->L, "invalid capture index");
    return l;
}

int CaptureToClose(SMatch* ms)
{
    int level = ms->level;
    for (level--; level >= 0; level--)
        if (ms->capture[level].len == kCapUnfinished)
            return level;
    return luaL_error(ms->L, "invalid pattern capture");
}

const char* ClassEnd(SMatch* ms, const char* p)
{
    const char* start = p;
    switch (*p++)
    {
    case kEscape:
        if (*p == '\0')
            luaL_error(ms->L, "malformed pattern (ends with '%%')");
        return p + 1;
    case '[':
        if (*p == '^')
            p++;
        do
        {
            if (*p == '\0')
                luaL_error(ms->L, "malformed pattern (missing ']')");
            if (*(p++) == kEscape && *p != '\0')
                p++;
        } while (*p != ']');
        Charge(ms, static_cast<uint64_t>(p - start) / 8);
        return p + 1;
    default: return p;
    }
}

int MatchClass(int c, int cl)
{
    int res;
    switch (std::tolower(cl))
    {
    case 'a': res = std::isalpha(c); break;
    case 'c': res = std::iscntrl(c); break;
    case 'd': res = std::isdigit(c); break;
    case 'l': res = std::islower(c); break;
    case 'p': res = std::ispunct(c); break;
    case 's': res = std::isspace(c); break;
    case 'u': res = std::isupper(c); break;
    case 'w': res = std::isalnum(c); break;
    case 'x': res = std::isxdigit(c); break;
    case 'z': res = (c == 0); break;
    default: return cl == c;
    }
    if (std::isupper(cl))
        res = !res;
    return res;
}

int MatchBracketClass(int c, const char* p, const char* ec)
{
    int sig = 1;
    if (*(p + 1) == '^')
    {
        sig = 0;
        p++;
    }
    while (++p < ec)
    {
        if (*p == kEscape)
        {
            p++;
            if (MatchClass(c, Uchar(*p)))
                return sig;
        }
        else if (*(p + 1) == '-' && p + 2 < ec)
        {
            p += 2;
            if (Uchar(*(p - 2)) <= c && c <= Uchar(*p))
                return sig;
        }
        else if (Uchar(*p) == c)
            return sig;
    }
    return !sig;
}

int SingleMatch(SMatch* ms, int c, const char* p, const char* ep)
{
    switch (*p)
    {
    case '.': return 1;
    case kEscape: return MatchClass(c, Uchar(*(p + 1)));
    case '[':
        // A set costs its length on every character it is tried on.
        Charge(ms, static_cast<uint64_t>(ep - p) / 8);
        return MatchBracketClass(c, p, ep - 1);
    default: return Uchar(*p) == c;
    }
}

const char* MatchBalance(SMatch* ms, const char* s, const char* p)
{
    if (*p == 0 || *(p + 1) == 0)
        luaL_error(ms->L, "unbalanced pattern");
    if (*s != *p)
        return nullptr;
    const int b = *p;
    const int e = *(p + 1);
    int cont = 1;
    const char* start = s;
    while (++s < ms->srcEnd)
    {
        if (*s == e)
        {
            if (--cont == 0)
            {
                Charge(ms, static_cast<uint64_t>(s - start));
                return s + 1;
            }
        }
        else if (*s == b)
            cont++;
    }
    Charge(ms, static_cast<uint64_t>(s - start));
    return nullptr;
}

const char* MaxExpand(SMatch* ms, const char* s, const char* p, const char* ep)
{
    ptrdiff_t i = 0;
    while (s + i < ms->srcEnd && SingleMatch(ms, Uchar(*(s + i)), p, ep))
        i++;
    Charge(ms, static_cast<uint64_t>(i));
    while (i >= 0)
    {
        const char* res = Match(ms, s + i, ep + 1);
        if (res)
            return res;
        i--;
    }
    return nullptr;
}

const char* MinExpand(SMatch* ms, const char* s, const char* p, const char* ep)
{
    for (;;)
    {
        const char* res = Match(ms, s, ep + 1);
        if (res)
            return res;
        if (s < ms->srcEnd && SingleMatch(ms, Uchar(*s), p, ep))
            s++;
        else
            return nullptr;
    }
}

const char* StartCapture(SMatch* ms, const char* s, const char* p, ptrdiff_t what)
{
    const int level = ms->level;
    if (level >= kMaxCaptures)
        luaL_error(ms->L, "too many captures");
    ms->capture[level].init = s;
    ms->capture[level].len = what;
    ms->level = level + 1;
    const char* res = Match(ms, s, p);
    if (!res)
        ms->level--;
    return res;
}

const char* EndCapture(SMatch* ms, const char* s, const char* p)
{
    const int l = CaptureToClose(ms);
    ms->capture[l].len = s - ms->capture[l].init;
    const char* res = Match(ms, s, p);
    if (!res)
        ms->capture[l].len = kCapUnfinished;
    return res;
}

const char* MatchCapture(SMatch* ms, const char* s, int l)
{
    l = CheckCapture(ms, l);
    const size_t len = static_cast<size_t>(ms->capture[l].len);
    Charge(ms, len / 8);
    if (static_cast<size_t>(ms->srcEnd - s) >= len && std::memcmp(ms->capture[l].init, s, len) == 0)
        return s + len;
    return nullptr;
}

const char* MatchBody(SMatch* ms, const char* s, const char* p)
{
init:
    Charge(ms, 1);
    switch (*p)
    {
    case '(':
        if (*(p + 1) == ')')
            return StartCapture(ms, s, p + 2, kCapPosition);
        return StartCapture(ms, s, p + 1, kCapUnfinished);
    case ')': return EndCapture(ms, s, p + 1);
    case kEscape:
        switch (*(p + 1))
        {
        case 'b':
            s = MatchBalance(ms, s, p + 2);
            if (!s)
                return nullptr;
            p += 4;
            goto init;
        case 'f':
        {
            p += 2;
            if (*p != '[')
                luaL_error(ms->L, "missing '[' after '%%f' in pattern");
            const char* ep = ClassEnd(ms, p);
            const char previous = s == ms->srcInit ? '\0' : *(s - 1);
            if (MatchBracketClass(Uchar(previous), p, ep - 1) || !MatchBracketClass(Uchar(*s), p, ep - 1))
                return nullptr;
            p = ep;
            goto init;
        }
        default:
            if (std::isdigit(Uchar(*(p + 1))))
            {
                s = MatchCapture(ms, s, Uchar(*(p + 1)));
                if (!s)
                    return nullptr;
                p += 2;
                goto init;
            }
            goto dflt;
        }
    case '\0': return s;
    case '$':
        if (*(p + 1) == '\0')
            return s == ms->srcEnd ? s : nullptr;
        goto dflt;
    default:
    dflt:
    {
        const char* ep = ClassEnd(ms, p);
        const int m = s < ms->srcEnd && SingleMatch(ms, Uchar(*s), p, ep);
        switch (*ep)
        {
        case '?':
        {
            const char* res;
            if (m && (res = Match(ms, s + 1, ep + 1)) != nullptr)
                return res;
            p = ep + 1;
            goto init;
        }
        case '*': return MaxExpand(ms, s, p, ep);
        case '+': return m ? MaxExpand(ms, s + 1, p, ep) : nullptr;
        case '-': return MinExpand(ms, s, p, ep);
        default:
            if (!m)
                return nullptr;
            s++;
            p = ep;
            goto init;
        }
    }
    }
}

// Lua's own matcher recurses without a bound on the C stack.
const char* Match(SMatch* ms, const char* s, const char* p)
{
    if (++ms->depth > kLuaPatternDepth)
        luaL_error(ms->L, "pattern too complex");
    const char* res = MatchBody(ms, s, p);
    --ms->depth;
    return res;
}

void PushOneCapture(SMatch* ms, int i, const char* s, const char* e)
{
    if (i >= ms->level)
    {
        if (i == 0)
            lua_pushlstring(ms->L, s, static_cast<size_t>(e - s));
        else
            luaL_error(ms->L, "invalid capture index");
    }
    else
    {
        const ptrdiff_t l = ms->capture[i].len;
        if (l == kCapUnfinished)
            luaL_error(ms->L, "unfinished capture");
        if (l == kCapPosition)
            lua_pushinteger(ms->L, ms->capture[i].init - ms->srcInit + 1);
        else
            lua_pushlstring(ms->L, ms->capture[i].init, static_cast<size_t>(l));
    }
}

int PushCaptures(SMatch* ms, const char* s, const char* e)
{
    const int levels = (ms->level == 0 && s) ? 1 : ms->level;
    luaL_checkstack(ms->L, levels, "too many captures");
    for (int i = 0; i < levels; i++)
        PushOneCapture(ms, i, s, e);
    return levels;
}

ptrdiff_t RelativePosition(ptrdiff_t pos, size_t len)
{
    if (pos < 0)
        pos += static_cast<ptrdiff_t>(len) + 1;
    return pos >= 0 ? pos : 0;
}

// A plain search; each place the first character is found costs the
// comparison of the rest.
const char* MemFind(SMatch* ms, const char* s1, size_t l1, const char* s2, size_t l2)
{
    if (l2 == 0)
        return s1;
    if (l2 > l1)
        return nullptr;
    l2--;
    l1 = l1 - l2;
    const char* init;
    while (l1 > 0 && (init = static_cast<const char*>(std::memchr(s1, *s2, l1))) != nullptr)
    {
        Charge(ms, static_cast<uint64_t>(init - s1) / 16 + 1 + l2 / 8);
        init++;
        if (std::memcmp(init, s2 + 1, l2) == 0)
            return init - 1;
        l1 -= static_cast<size_t>(init - s1);
        s1 = init;
    }
    Charge(ms, l1 / 16);
    return nullptr;
}

int FindAux(lua_State* L, bool find)
{
    size_t l1 = 0, l2 = 0;
    const char* s = luaL_checklstring(L, 1, &l1);
    const char* p = luaL_checklstring(L, 2, &l2);
    ptrdiff_t init = RelativePosition(luaL_optinteger(L, 3, 1), l1) - 1;
    if (init < 0)
        init = 0;
    else if (static_cast<size_t>(init) > l1)
        init = static_cast<ptrdiff_t>(l1);
    SMatch ms;
    Init(&ms, L, s, l1);
    if (find && (lua_toboolean(L, 4) || std::strpbrk(p, kSpecials) == nullptr))
    {
        const char* s2 = MemFind(&ms, s + init, l1 - static_cast<size_t>(init), p, l2);
        Flush(&ms);
        if (s2)
        {
            lua_pushinteger(L, s2 - s + 1);
            lua_pushinteger(L, static_cast<lua_Integer>(s2 - s + static_cast<ptrdiff_t>(l2)));
            return 2;
        }
    }
    else
    {
        const bool anchor = *p == '^';
        if (anchor)
            p++;
        const char* s1 = s + init;
        do
        {
            ms.level = 0;
            ms.depth = 0;
            const char* res = Match(&ms, s1, p);
            if (res)
            {
                Flush(&ms);
                if (find)
                {
                    lua_pushinteger(L, s1 - s + 1);
                    lua_pushinteger(L, res - s);
                    return PushCaptures(&ms, nullptr, nullptr) + 2;
                }
                return PushCaptures(&ms, s1, res);
            }
        } while (s1++ < ms.srcEnd && !anchor);
        Flush(&ms);
    }
    lua_pushnil(L);
    return 1;
}

int GmatchStep(lua_State* L)
{
    size_t ls = 0;
    const char* s = lua_tolstring(L, lua_upvalueindex(1), &ls);
    const char* p = lua_tostring(L, lua_upvalueindex(2));
    SMatch ms;
    Init(&ms, L, s, ls);
    for (const char* src = s + static_cast<size_t>(lua_tointeger(L, lua_upvalueindex(3))); src <= ms.srcEnd; src++)
    {
        ms.level = 0;
        ms.depth = 0;
        const char* e = Match(&ms, src, p);
        if (e)
        {
            Flush(&ms);
            lua_Integer start = e - s;
            if (e == src)
                start++;
            lua_pushinteger(L, start);
            lua_replace(L, lua_upvalueindex(3));
            return PushCaptures(&ms, src, e);
        }
    }
    Flush(&ms);
    return 0;
}

void AddString(SMatch* ms, luaL_Buffer* b, const char* s, const char* e)
{
    size_t l = 0;
    const char* news = lua_tolstring(ms->L, 3, &l);
    Charge(ms, l / 8 + 1);
    for (size_t i = 0; i < l; i++)
    {
        if (news[i] != kEscape)
            luaL_addchar(b, news[i]);
        else
        {
            i++;
            if (!std::isdigit(Uchar(news[i])))
                luaL_addchar(b, news[i]);
            else if (news[i] == '0')
            {
                Charge(ms, static_cast<uint64_t>(e - s) / 8);
                luaL_addlstring(b, s, static_cast<size_t>(e - s));
            }
            else
            {
                PushOneCapture(ms, news[i] - '1', s, e);
                luaL_addvalue(b);
            }
        }
    }
}

void AddValue(SMatch* ms, luaL_Buffer* b, const char* s, const char* e)
{
    lua_State* L = ms->L;
    switch (lua_type(L, 3))
    {
    case LUA_TNUMBER:
    case LUA_TSTRING: AddString(ms, b, s, e); return;
    case LUA_TFUNCTION:
    {
        lua_pushvalue(L, 3);
        const int n = PushCaptures(ms, s, e);
        lua_call(L, n, 1);
        break;
    }
    case LUA_TTABLE:
        PushOneCapture(ms, 0, s, e);
        lua_gettable(L, 3);
        break;
    }
    if (!lua_toboolean(L, -1))
    {
        lua_pop(L, 1);
        lua_pushlstring(L, s, static_cast<size_t>(e - s));
    }
    else if (!lua_isstring(L, -1))
        luaL_error(L, "invalid replacement value (a %s)", luaL_typename(L, -1));
    luaL_addvalue(b);
}

} // namespace

int LuaCountedFind(lua_State* L) { return FindAux(L, true); }

int LuaCountedMatch(lua_State* L) { return FindAux(L, false); }

int LuaCountedGmatch(lua_State* L)
{
    luaL_checkstring(L, 1);
    luaL_checkstring(L, 2);
    lua_settop(L, 2);
    lua_pushinteger(L, 0);
    lua_pushcclosure(L, GmatchStep, 3);
    return 1;
}

int LuaCountedGsub(lua_State* L)
{
    size_t srcl = 0;
    const char* src = luaL_checklstring(L, 1, &srcl);
    const char* p = luaL_checkstring(L, 2);
    const int tr = lua_type(L, 3);
    const int maxS = luaL_optint(L, 4, static_cast<int>(srcl + 1));
    const bool anchor = *p == '^';
    if (anchor)
        p++;
    luaL_argcheck(L, tr == LUA_TNUMBER || tr == LUA_TSTRING || tr == LUA_TFUNCTION || tr == LUA_TTABLE, 3,
                  "string/function/table expected");
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    SMatch ms;
    Init(&ms, L, src, srcl);
    int n = 0;
    while (n < maxS)
    {
        ms.level = 0;
        ms.depth = 0;
        const char* e = Match(&ms, src, p);
        if (e)
        {
            n++;
            AddValue(&ms, &b, src, e);
        }
        if (e && e > src)
            src = e;
        else if (src < ms.srcEnd)
            luaL_addchar(&b, *src++);
        else
            break;
        if (anchor)
            break;
    }
    Charge(&ms, static_cast<uint64_t>(ms.srcEnd - src) / 8);
    Flush(&ms);
    luaL_addlstring(&b, src, static_cast<size_t>(ms.srcEnd - src));
    luaL_pushresult(&b);
    lua_pushinteger(L, n);
    return 2;
}
