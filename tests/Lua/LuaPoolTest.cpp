#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include <lua.hpp>

#include "Lua/Lua/LuaPool.h"

namespace {
void Fill(void* p, size_t n, unsigned char seed)
{
    auto* b = static_cast<unsigned char*>(p);
    for (size_t i = 0; i < n; ++i)
        b[i] = static_cast<unsigned char>(seed + i);
}

bool Holds(const void* p, size_t n, unsigned char seed)
{
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i)
        if (b[i] != static_cast<unsigned char>(seed + i))
            return false;
    return true;
}

void* Alloc(void* ud, void* ptr, size_t osize, size_t nsize)
{
    return static_cast<CLuaPool*>(ud)->Resize(ptr, osize, nsize);
}
} // namespace

TEST(LuaPoolTest, EachRunsBlocksFollowOneAnotherAndHeadersStartOnALine)
{
    CLuaPool pool;
    auto* a = static_cast<char*>(pool.Resize(nullptr, 0, 24));
    auto* b = static_cast<char*>(pool.Resize(nullptr, 0, 40));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(b, a + 32);
    // Tables' headers: each on a line of its own, side by side, whatever
    // was made between them.
    auto* t = static_cast<char*>(pool.Resize(nullptr, 0, 64));
    auto* arr = static_cast<char*>(pool.Resize(nullptr, 0, 912));
    auto* c = static_cast<char*>(pool.Resize(nullptr, 0, 24));
    auto* t2 = static_cast<char*>(pool.Resize(nullptr, 0, 56));
    auto* arr2 = static_cast<char*>(pool.Resize(nullptr, 0, 300));
    ASSERT_TRUE(t && arr && c && t2 && arr2);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(t) % 64, 0u);
    EXPECT_EQ(t2, t + 64);
    // The larger parts one after another, the small blocks after theirs.
    EXPECT_EQ(arr2, arr + 912);
    EXPECT_EQ(c, b + 48);
    for (char* p : {a, b, t, arr, c, t2, arr2})
        EXPECT_TRUE(pool.Owns(p));
    // A freed block serves the next block of its size.
    pool.Resize(b, 40, 0);
    EXPECT_EQ(pool.Resize(nullptr, 0, 33), b);
    EXPECT_EQ(pool.Resize(a, 24, 0), nullptr);
    EXPECT_EQ(pool.Resize(b, 48, 0), nullptr);
    EXPECT_EQ(pool.Resize(t, 64, 0), nullptr);
    EXPECT_EQ(pool.Resize(arr, 912, 0), nullptr);
    EXPECT_EQ(pool.Resize(c, 24, 0), nullptr);
    EXPECT_EQ(pool.Resize(t2, 56, 0), nullptr);
    EXPECT_EQ(pool.Resize(arr2, 300, 0), nullptr);
}

TEST(LuaPoolTest, ResizeKeepsTheBytesWhereverTheBlockGoes)
{
    struct SCase
    {
        size_t from, to;
        int sameBlock; // 1 kept, 0 moved, -1 the heap's realloc decides
        bool pooled;
    } const cases[] = {
        {100, 112, 1, true},     // the same size class
        {100, 60, 1, true},      // shrinks by less than half: in place
        {400, 40, 0, true},      // shrinks to a tenth: a smaller block
        {40, 400, 0, true},      // grows inside the pool
        {400, 5000, 0, false},   // grows past the pool: the heap
        {5000, 6000, -1, false}, // a heap block stays on the heap
        {5000, 200, 0, true},    // a heap block that becomes small moves in
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        CLuaPool pool;
        void* p = pool.Resize(nullptr, 0, c.from);
        ASSERT_NE(p, nullptr);
        Fill(p, c.from, 7);
        void* q = pool.Resize(p, c.from, c.to);
        ASSERT_NE(q, nullptr);
        if (c.sameBlock >= 0)
            EXPECT_EQ(q == p, c.sameBlock == 1);
        EXPECT_EQ(pool.Owns(q), c.pooled);
        EXPECT_TRUE(Holds(q, std::min(c.from, c.to), 7));
        Fill(q, c.to, 9);
        EXPECT_EQ(pool.Resize(q, c.to, 0), nullptr);
    }
}

TEST(LuaPoolTest, AStateOnThePoolKeepsItsValuesThroughCollections)
{
    CLuaPool pool;
    lua_State* L = lua_newstate(Alloc, &pool);
    ASSERT_NE(L, nullptr);
    luaL_openlibs(L);
    // Tables, arrays and strings of every size made, grown, shrunk and
    // dropped, the collector run between the rounds.
    const char* script = "local keep = {}\n"
                         "for round = 1, 4 do\n"
                         "  for i = 1, 20000 do\n"
                         "    local t = {i, tostring(i) .. string.rep('x', i % 300)}\n"
                         "    for k = 1, i % 70 do t[#t + 1] = k end\n"
                         "    if i % 3 == 0 then keep[i] = t else keep[i] = nil end\n"
                         "  end\n"
                         "  collectgarbage()\n"
                         "end\n"
                         "local sum = 0\n"
                         "for i, t in pairs(keep) do\n"
                         "  assert(t[1] == i and #t[2] == #tostring(i) + i % 300 and #t == 2 + i % 70)\n"
                         "  sum = sum + 1\n"
                         "end\n"
                         "return sum";
    ASSERT_EQ(luaL_dostring(L, script), 0) << lua_tostring(L, -1);
    EXPECT_EQ(lua_tointeger(L, -1), 6666);
    EXPECT_GT(pool.ChunkBytes(), 0u);
    lua_close(L);
}
