#include "match/QvPlayerTimeRegistry.h"

#include "match/player/QvSoccerPlayer.h"
#include "match/states/QvMatchClock.h"

namespace {
constexpr float kLowest = -3.4028235e38f;

class CLockScope
{
public:
    explicit CLockScope(CQvECriticalSection& cs) : m_rCs(cs) { m_rCs.Enter(); }
    ~CLockScope() { m_rCs.Leave(); }
    CLockScope(const CLockScope&) = delete;
    CLockScope& operator=(const CLockScope&) = delete;

private:
    CQvECriticalSection& m_rCs;
};
} // namespace

void CQvPlayerTimeRegistry::Register(CQvSoccerPlayer* player, float time)
{
    if (!player)
        return;
    CLockScope lock(m_csLock);
    SEntry& entry = m_mapEntries[player->m_iAgentId];
    entry.m_pPlayer = player;
    entry.m_fTime = time;
}

void CQvPlayerTimeRegistry::ExpireAll()
{
    CLockScope lock(m_csLock);
    for (auto& [id, entry] : m_mapEntries)
        entry.m_fTime = kLowest;
}

bool CQvPlayerTimeRegistry::IsRecent(const SEntry& entry, const CQvSoccerPlayer* skip, float now, float window) const
{
    // An expired entry stays out whatever the window: now - lowest overflows
    // to infinity, and the test is written so that it cannot pass.
    return entry.m_pPlayer && entry.m_pPlayer != skip && entry.m_fTime != kLowest && now - entry.m_fTime <= window;
}

uint32_t CQvPlayerTimeRegistry::CountRecent(const CQvSoccerPlayer* skip, const float& window)
{
    CLockScope lock(m_csLock);
    const float now = QvMatchTime();
    uint32_t count = 0;
    for (const auto& [id, entry] : m_mapEntries)
        if (IsRecent(entry, skip, now, window))
            ++count;
    return count;
}

SPlayerList& CQvPlayerTimeRegistry::GetRecent(SPlayerList& out, const CQvSoccerPlayer* skip, const float& window)
{
    CLockScope lock(m_csLock);
    out.m_iCount = 0;
    const float now = QvMatchTime();
    for (const auto& [id, entry] : m_mapEntries)
        if (IsRecent(entry, skip, now, window))
            out.Add(entry.m_pPlayer);
    return out;
}

uint32_t CQvPlayerTimeRegistry::GetEntryCount()
{
    CLockScope lock(m_csLock);
    return static_cast<uint32_t>(m_mapEntries.size());
}

void CQvPlayerTimeRegistry::Remove(const CQvSoccerPlayer* player)
{
    CLockScope lock(m_csLock);
    for (auto it = m_mapEntries.begin(); it != m_mapEntries.end();)
        it = it->second.m_pPlayer == player ? m_mapEntries.erase(it) : std::next(it);
}
