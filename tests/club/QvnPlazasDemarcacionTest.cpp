#include "club/QvnPlazasDemarcacion.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {
using Pares = std::vector<std::pair<int32_t, int32_t>>;

template <class M> Pares Contenido(const M& m)
{
    Pares v;
    for (const auto& [k, n] : m)
        v.emplace_back(k, n);
    return v;
}
} // namespace

// The places behave as the tree they replace: the same keys in the same
// order after each kind of write.
TEST(QvnPlazasDemarcacionTest, FollowsAnOrderedMapThroughEveryWrite)
{
    CQvnPlazasDemarcacion p;
    std::map<int32_t, int32_t> m;
    auto igual = [&] { EXPECT_EQ(Contenido(p), Contenido(m)); };
    for (int32_t k : {64, 1, 1024, 8, 2})
    {
        p[k] = 0;
        m[k] = 0;
    }
    igual();
    ++p[8];
    ++m[8];
    ++p[4096]; // a new key starts at zero
    ++m[4096];
    igual();
    EXPECT_EQ(p.size(), m.size());
    ASSERT_NE(p.find(1024), p.end());
    EXPECT_EQ(p.find(1024)->second, 0);
    ++p.find(1024)->second;
    ++m.find(1024)->second;
    EXPECT_EQ(p.find(3), p.end());
    igual();
    // A repeated key keeps its first value.
    p = {{16, 2}, {4, 1}, {16, 5}};
    m = {{16, 2}, {4, 1}, {16, 5}};
    igual();
    p.clear();
    EXPECT_TRUE(p.empty());
}
