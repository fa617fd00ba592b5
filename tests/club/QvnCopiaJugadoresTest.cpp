// The squad copy keeps every footballer in order, on the stack and past it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "club/QvnCopiaJugadores.h"

namespace {
// Stand-ins never read through.
std::vector<CQvnJugador*> Lista(uintptr_t desde, uint32_t n)
{
    std::vector<CQvnJugador*> v;
    for (uint32_t i = 0; i < n; ++i)
        v.push_back(reinterpret_cast<CQvnJugador*>((desde + i) * 16));
    return v;
}
} // namespace

TEST(QvnCopiaJugadoresTest, KeepsOrderAcrossTheStackLimit)
{
    struct SCaso
    {
        uint32_t a, b, hasta;
    };
    for (const SCaso& c : {SCaso{10, 20, UINT32_MAX}, SCaso{60, 60, UINT32_MAX}, SCaso{96, 1, UINT32_MAX},
                           SCaso{150, 5, 3}, SCaso{0, 0, UINT32_MAX}})
    {
        const std::vector<CQvnJugador*> a = Lista(1, c.a), b = Lista(1000, c.b);
        CQvnCopiaJugadores copia;
        copia.Append(a);
        copia.Append(b, c.hasta);
        std::vector<CQvnJugador*> esperada = a;
        esperada.insert(esperada.end(), b.begin(), b.begin() + std::min<uint32_t>(c.b, c.hasta));
        EXPECT_EQ(std::vector<CQvnJugador*>(copia.begin(), copia.end()), esperada) << c.a << " " << c.b;
        ASSERT_EQ(copia.size(), esperada.size());
        if (!esperada.empty())
        {
            EXPECT_TRUE(copia.Contiene(esperada.back()));
            EXPECT_EQ(copia[copia.size() - 1], esperada.back());
        }
        EXPECT_FALSE(copia.Contiene(nullptr));
    }
}
