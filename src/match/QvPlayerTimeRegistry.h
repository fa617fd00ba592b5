// A time-stamped list of the players of one side who are doing something
// (going for the ball, weighing whether to cut out an opponent), through
// which the players' trees, ticking on several threads, leave each other be.
#pragma once

#include <cstdint>
#include <map>

#include "core/QvELocks.h"

class CQvSoccerPlayer;
struct SPlayerList;

class CQvPlayerTimeRegistry
{
public:
    static constexpr int32_t kBallPursuers = 0;
    static constexpr int32_t kCutOpponentAskers = 1;

    explicit CQvPlayerTimeRegistry(int32_t kind) : m_iKind(kind) {}
    CQvPlayerTimeRegistry(const CQvPlayerTimeRegistry&) = delete;
    CQvPlayerTimeRegistry& operator=(const CQvPlayerTimeRegistry&) = delete;

    int32_t GetKind() const { return m_iKind; }
    // The player registers at that match time (a later call replaces it).
    void Register(CQvSoccerPlayer* player, float time);
    // Every entry's time becomes the lowest float: none counts as recent
    // until its player registers again.
    void ExpireAll();
    // Entries of players other than `skip` with now - time <= window.
    uint32_t CountRecent(const CQvSoccerPlayer* skip, const float& window);
    // The same entries, in the order of the players' agent ids.
    SPlayerList& GetRecent(SPlayerList& out, const CQvSoccerPlayer* skip, const float& window);
    uint32_t GetEntryCount();
    // The player's entry goes (he left the pitch).
    void Remove(const CQvSoccerPlayer* player);

private:
    struct SEntry
    {
        CQvSoccerPlayer* m_pPlayer = nullptr;
        float m_fTime = 0.0f;
    };
    bool IsRecent(const SEntry& entry, const CQvSoccerPlayer* skip, float now, float window) const;

    // By agent id, so that the order is the same on every run.
    std::map<int32_t, SEntry> m_mapEntries;
    int32_t m_iKind;
    CQvECriticalSection m_csLock;
};
