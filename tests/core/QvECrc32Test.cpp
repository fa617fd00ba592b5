#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "core/QvECrc32.h"
#include "core/QvEString.h"

namespace {

// A state whose next step has the given low 15 bits.
uint32_t StateBefore(uint32_t u)
{
    for (uint32_t s = 0;; ++s)
    {
        g_RandomState = s;
        if ((RandomNext() & 0x7FFF) == u)
            return s;
    }
}

} // namespace

TEST(QvECrc32Test, StandardCheckValues)
{
    InitCrc32Table();
    EXPECT_EQ(Crc32("123456789", 9), 0xCBF43926u);
    EXPECT_EQ(Crc32("", 0), 0u);
    EXPECT_EQ(Crc32String(CQvEString("123456789")), 0xCBF43926u);
    EXPECT_EQ(Crc32String(CQvEString()), 0u);

    uint32_t reg = 0xFFFFFFFFu;
    Crc32Update("1234", 4, reg);
    Crc32Update("56789", 5, reg);
    EXPECT_EQ(~reg, 0xCBF43926u);
}

// Long runs take another path: the same register as the bit-by-bit
// definition, whole or in pieces on either side of where the paths part.
TEST(QvECrc32Test, LongRunsGiveTheSameRegister)
{
    std::vector<unsigned char> bytes(5000);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i * 131 + (i >> 7));
    auto bitwise = [&](size_t n) {
        uint32_t r = 0xFFFFFFFFu;
        for (size_t i = 0; i < n; ++i)
        {
            r ^= bytes[i];
            for (int b = 0; b < 8; ++b)
                r = (r & 1) ? (r >> 1) ^ 0xEDB88320u : r >> 1;
        }
        return r;
    };
    for (uint32_t n : {63u, 64u, 65u, 1000u, 5000u})
    {
        uint32_t whole = 0xFFFFFFFFu;
        Crc32Update(bytes.data(), n, whole);
        EXPECT_EQ(whole, bitwise(n)) << n;
        uint32_t pieces = 0xFFFFFFFFu;
        const uint32_t cut = n / 3;
        Crc32Update(bytes.data(), cut, pieces);
        Crc32Update(bytes.data() + cut, n - cut, pieces);
        EXPECT_EQ(pieces, whole) << n;
    }
}

TEST(QvECrc32Test, RandomNextIsTheComplementOfTheStateBytesCrc)
{
    for (uint32_t s : {0u, 1u, 0x12345678u, 0xFFFFFFFFu, kRandomInitialState})
    {
        const unsigned char le[4] = {uint8_t(s), uint8_t(s >> 8), uint8_t(s >> 16), uint8_t(s >> 24)};
        g_RandomState = s;
        const uint32_t next = RandomNext();
        EXPECT_EQ(next, ~Crc32(le, 4)) << s;
        EXPECT_EQ(g_RandomState.load(), next);
    }
    // And along a run of the generator.
    g_RandomState = kRandomInitialState;
    for (int i = 0; i < 5000; ++i)
    {
        const uint32_t s = g_RandomState.load();
        const unsigned char le[4] = {uint8_t(s), uint8_t(s >> 8), uint8_t(s >> 16), uint8_t(s >> 24)};
        ASSERT_EQ(RandomNext(), ~Crc32(le, 4)) << i;
    }
}

TEST(QvECrc32Test, IntegerHelpers)
{
    g_RandomState = 77;
    for (int i = 0; i < 200; ++i)
    {
        EXPECT_EQ(RandomInt(5, 5), 5);
        EXPECT_EQ(RandomInt(3, 2), 3);
        const int r = RandomInt(0, 1);
        EXPECT_TRUE(r == 0 || r == 1);
        const int m = RandomInt(-3, 3);
        EXPECT_TRUE(m >= -3 && m <= 3);
        EXPECT_LE(RandomBit(), 1u);
    }
    g_RandomState = 1234;
    const uint32_t expected = RandomNext() % 10;
    g_RandomState = 1234;
    EXPECT_EQ(RandomInt(100, 109), int(100 + expected));
}

TEST(QvECrc32Test, UnitValuesReachBothEnds)
{
    g_RandomState = StateBefore(32767);
    EXPECT_EQ(RandomUnit(), 1.0f);
    g_RandomState = StateBefore(0);
    EXPECT_EQ(RandomUnit(), 0.0f);

    const float two = 2.0f, one = 1.0f, three = 3.0f;
    g_RandomState = StateBefore(32767);
    EXPECT_EQ(RandomSigned(two), 2.0f);
    g_RandomState = StateBefore(0);
    EXPECT_EQ(RandomSigned(two), -2.0f);
    g_RandomState = StateBefore(32767);
    EXPECT_EQ(RandomScaled(two, one), 3.0f);
    g_RandomState = StateBefore(0);
    EXPECT_EQ(RandomRange(three, one), 3.0f); // min > max still lands between

    g_RandomState = 5;
    for (int i = 0; i < 500; ++i)
    {
        const float s = RandomSigned(two);
        EXPECT_TRUE(s >= -2.0f && s <= 2.0f);
        const float r = RandomRange(three, one);
        EXPECT_TRUE(r >= 1.0f && r <= 3.0f);
    }
}

TEST(QvECrc32Test, WeightedPickNeverChoosesAZeroWeight)
{
    struct Case
    {
        float w[4];
        uint32_t u;
        int expected;
    };
    const Case cases[] = {
        {{0, 0, 1, 0}, 0, 2},   {{0, 0, 1, 0}, 32767, 2}, {{1, 0, 0, 0}, 0, 0}, {{1, 0, 0, 0}, 32767, 0},
        {{0, 0, 0, 0}, 100, 3}, {{1, 1, 0, 0}, 32767, 1}, {{1, 1, 1, 1}, 0, 0}, {{1, 1, 1, 1}, 20000, 2},
    };
    for (const Case& c : cases)
    {
        g_RandomState = StateBefore(c.u);
        EXPECT_EQ(RandomPickWeighted4(c.w[0], c.w[1], c.w[2], c.w[3]), c.expected)
            << c.w[0] << c.w[1] << c.w[2] << c.w[3] << " u=" << c.u;
    }
}

TEST(QvECrc32Test, RandStandInFollowsTheCRunTimeSequencePerThread)
{
    QvSRand(1);
    EXPECT_EQ(QvRand(), 41);
    EXPECT_EQ(QvRand(), 18467);
    EXPECT_EQ(QvRand(), 6334);
    QvSRand(1);
    EXPECT_EQ(QvRand(), 41);

    int first = -1;
    std::thread([&first] { first = QvRand(); }).join(); // a new thread starts at seed 1
    EXPECT_EQ(first, 41);
    EXPECT_EQ(QvRand(), 18467);
}
