#include "core/QvECrc32.h"

#include <array>

#include <zlib.h>

#include "core/QvEString.h"

namespace {

constexpr std::array<uint32_t, 256> MakeCrcTable()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i)
    {
        uint32_t r = i;
        for (int bit = 0; bit < 8; ++bit)
            r = (r & 1) ? (r >> 1) ^ 0xEDB88320u : r >> 1;
        table[i] = r;
    }
    return table;
}

constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

// The register after four bytes at once (slicing by four): entry k of byte b
// is b's step followed by k steps of a zero byte. The generator reads these
// instead of four steps one after the other.
constexpr std::array<std::array<uint32_t, 256>, 4> MakeCrcSlices()
{
    std::array<std::array<uint32_t, 256>, 4> t{};
    t[0] = kCrcTable;
    for (size_t k = 1; k < 4; ++k)
        for (size_t i = 0; i < 256; ++i)
            t[k][i] = (t[k - 1][i] >> 8) ^ kCrcTable[t[k - 1][i] & 0xFF];
    return t;
}

constexpr std::array<std::array<uint32_t, 256>, 4> kCrcSlices = MakeCrcSlices();

// 1/32767 and 2/32767 as single-precision constants.
constexpr float kUnit = static_cast<float>(1.0 / 32767.0);
constexpr float kUnit2 = static_cast<float>(2.0 / 32767.0);

float UnitOf(uint32_t state) { return static_cast<float>(state & 0x7FFF) * kUnit; }

thread_local uint32_t t_RandState = 1;

} // namespace

thread_local std::atomic<uint32_t> g_RandomState{kRandomInitialState};

namespace {
thread_local uint32_t t_PresentationState = kRandomInitialState ^ 0x9E3779B9u;
} // namespace

CQvERandomStateScope::CQvERandomStateScope(uint32_t& state)
    : m_rState(state), m_uGame(g_RandomState.load(std::memory_order_relaxed))
{
    g_RandomState.store(m_rState, std::memory_order_relaxed);
}

CQvERandomStateScope::~CQvERandomStateScope()
{
    m_rState = g_RandomState.load(std::memory_order_relaxed);
    g_RandomState.store(m_uGame, std::memory_order_relaxed);
}

CQvEPresentationDraws::CQvEPresentationDraws() : CQvERandomStateScope(t_PresentationState) {}

void InitCrc32Table() {}

void Crc32Update(const void* bytes, uint32_t length, uint32_t& reg)
{
    const auto* p = static_cast<const unsigned char*>(bytes);
    // The same polynomial: zlib's takes and gives the register inverted, and
    // reads long runs several bytes at a step.
    if (length >= 64)
    {
        reg = ~static_cast<uint32_t>(crc32(~static_cast<uLong>(reg) & 0xFFFFFFFFu, p, length));
        return;
    }
    uint32_t r = reg;
    for (uint32_t i = 0; i < length; ++i)
        r = (r >> 8) ^ kCrcTable[(r ^ p[i]) & 0xFF];
    reg = r;
}

uint32_t Crc32(const void* bytes, uint32_t length)
{
    uint32_t reg = 0xFFFFFFFFu;
    Crc32Update(bytes, length, reg);
    return ~reg;
}

uint32_t Crc32String(const CQvEString& text) { return Crc32(text.c_str(), text.Length()); }

uint32_t RandomNext()
{
    // The register of the state's four bytes, lowest first, from 0xFFFFFFFF.
    const uint32_t r = g_RandomState.load(std::memory_order_relaxed) ^ 0xFFFFFFFFu;
    const uint32_t reg = kCrcSlices[3][r & 0xFF] ^ kCrcSlices[2][(r >> 8) & 0xFF] ^ kCrcSlices[1][(r >> 16) & 0xFF] ^
                         kCrcSlices[0][r >> 24];
    g_RandomState.store(reg, std::memory_order_relaxed);
    return reg;
}

int32_t RandomInt(int32_t min, int32_t max)
{
    const uint32_t state = RandomNext();
    uint32_t d = static_cast<uint32_t>(max) - static_cast<uint32_t>(min) + 1u;
    if (d <= 1)
        d = 1;
    return static_cast<int32_t>(static_cast<uint32_t>(min) + state % d);
}

uint32_t RandomBit() { return RandomNext() & 1; }

float RandomUnit() { return UnitOf(RandomNext()); }

float RandomScaled(const float& scale, const float& offset) { return RandomUnit() * scale + offset; }

float RandomRange(const float& min, const float& max)
{
    const float span = max - min;
    return min + span * RandomUnit();
}

float RandomSigned(const float& scale)
{
    const float u = static_cast<float>(RandomNext() & 0x7FFF);
    return (u * kUnit2 - 1.0f) * scale;
}

int RandomPickWeighted4(float w0, float w1, float w2, float w3)
{
    const float w[4] = {w0, w1, w2, w3};
    const uint32_t state = RandomNext();
    const float total = ((w0 + w1) + w2) + w3;
    float r = UnitOf(state) * total;
    for (int i = 0; i < 4; ++i)
    {
        if (w[i] > r)
            return i;
        r = r - w[i];
    }
    // r landed exactly on the end of the total (unit value 1.0): the last
    // index that has a weight, not one that cannot be picked.
    for (int i = 3; i > 0; --i)
        if (w[i] > 0.0f)
            return i;
    return w[0] > 0.0f ? 0 : 3;
}

int QvRand()
{
    t_RandState = t_RandState * 214013u + 2531011u;
    return static_cast<int>((t_RandState >> 16) & 0x7FFF);
}

void QvSRand(uint32_t seed) { t_RandState = seed; }
