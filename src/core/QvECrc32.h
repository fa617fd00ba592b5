#pragma once
// CRC-32 (the reflected IEEE polynomial 0xEDB88320) of buffers and strings,
// the engine's random generator, whose step is the CRC register of its own
// four state bytes, and the C run time's `rand` in the program's own hands.
#include <atomic>
#include <cstdint>
#include <cstring>

class CQvEString;

// The table is complete from the program's start; this call only exists for
// the start-up sequence that names it.
void InitCrc32Table();
// For each byte b: reg = (reg >> 8) ^ table[(reg ^ b) & 0xFF].
void Crc32Update(const void* bytes, uint32_t length, uint32_t& reg);
uint32_t Crc32(const void* bytes, uint32_t length);
// Of the characters without the NUL; 0 for the empty string.
uint32_t Crc32String(const CQvEString& text);
// The key of a name (an animation's, an event's): Crc32 of its bytes, the NUL
// excluded; null counts as empty.
inline uint32_t HashName(const char* text)
{
    return text ? Crc32(text, static_cast<uint32_t>(std::strlen(text))) : Crc32("", 0);
}

// The generator's state: one value per thread, the same at every start until
// someone seeds it by storing into it. The game runs on the main thread; a
// worker job that draws seeds its thread first, so draws never depend on
// which worker took the job.
inline constexpr uint32_t kRandomInitialState = 0x2F6B1E43u;
extern thread_local std::atomic<uint32_t> g_RandomState;

// Advances the state and returns it: the complement of Crc32 of the old
// state's four little-endian bytes.
uint32_t RandomNext();
int32_t RandomInt(int32_t min, int32_t max);
uint32_t RandomBit();
// 0.0 .. 1.0, both included.
float RandomUnit();
float RandomScaled(const float& scale, const float& offset);
float RandomRange(const float& min, const float& max);
// -scale .. +scale.
float RandomSigned(const float& scale);
// An index 0..3 chosen with the given weights.
int RandomPickWeighted4(float w0, float w1, float w2, float w3);

// While one lives the game's generator draws from `state` (and leaves it
// where the draws ended): a stream of numbers of its own that moves none of
// the game's.
class CQvERandomStateScope
{
public:
    explicit CQvERandomStateScope(uint32_t& state);
    ~CQvERandomStateScope();
    CQvERandomStateScope(const CQvERandomStateScope&) = delete;
    CQvERandomStateScope& operator=(const CQvERandomStateScope&) = delete;

private:
    uint32_t& m_rState;
    uint32_t m_uGame;
};

// Draws of what is only heard or seen (a sound's pick and pitch, the music's
// order) while one lives: from a state of their own, so that when a sound
// played or how many frames a run drew never moves the game's generator and
// a seeded game repeats.
class CQvEPresentationDraws : public CQvERandomStateScope
{
public:
    CQvEPresentationDraws();
};

// The C run time's generator: 15-bit results, one state per thread, which
// starts at 1 on every thread.
inline constexpr int QV_RAND_MAX = 0x7FFF;
int QvRand();
void QvSRand(uint32_t seed);
