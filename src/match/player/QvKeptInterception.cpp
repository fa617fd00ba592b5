#include "match/player/QvKeptInterception.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "scene/trees/QvEInterception.h"

namespace qvplayer {
namespace {

// What an answer was worked out from, compared bit for bit (a NaN is the
// same NaN, and -0 is not 0).
struct SInterceptionKey
{
    float m_afValues[14];
};

struct SKeptInterception
{
    bool m_bUsed = false;
    bool m_bFound = false;
    float m_fTime = 0.0f;
    SInterceptionKey m_tKey{};
};

// A frame asks for about ten interceptors of each team.
constexpr uint32_t kKept = 64;

// By the frame and where the runner and the interceptor stand on the ground,
// which tell the askers' estimates apart.
uint32_t SlotOf(const SInterceptionKey& key)
{
    uint64_t hash = 0;
    for (int32_t at : {0, 1, 3, 7, 9})
    {
        uint32_t bits = 0;
        std::memcpy(&bits, &key.m_afValues[at], sizeof(bits));
        hash = (hash ^ bits) * 0x9E3779B97F4A7C15ull;
    }
    return static_cast<uint32_t>(hash >> 58) % kKept;
}

thread_local uint64_t t_uWorkedOut = 0;

} // namespace

bool KeptInterceptionTime(float frame, const CQvEVector3& a, const CQvEVector3& b, const CQvEVector3& i, float margin,
                          float limit, float interceptorSpeed, float runnerSpeed, float& time)
{
    const SInterceptionKey key{
        {frame, a.x, a.y, a.z, b.x, b.y, b.z, i.x, i.y, i.z, margin, limit, interceptorSpeed, runnerSpeed}};
    thread_local SKeptInterception t_aKept[kKept];
    SKeptInterception& kept = t_aKept[SlotOf(key)];
    if (!kept.m_bUsed || std::memcmp(&kept.m_tKey, &key, sizeof(key)) != 0)
    {
        CQvEVector3 point;
        float found = 0.0f;
        kept.m_bFound = FindInterceptionPoint(a, b, i, margin, limit, interceptorSpeed, runnerSpeed, point, found);
        kept.m_fTime = found;
        kept.m_tKey = key;
        kept.m_bUsed = true;
        ++t_uWorkedOut;
    }
    if (kept.m_bFound)
        time = kept.m_fTime;
    return kept.m_bFound;
}

uint64_t CountInterceptionsWorkedOut() { return t_uWorkedOut; }

} // namespace qvplayer
