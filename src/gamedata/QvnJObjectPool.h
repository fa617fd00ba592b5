#pragma once
// The node pool of saved-data trees: nodes come from large blocks and are
// never freed one by one; the whole pool goes at once after a save or load.
#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

#include "core/QvELocks.h"

class CQvnJObject;

class CQvnJObjectPool
{
public:
    static constexpr uint32_t BLOCK_SIZE = 65536;
    // Storage kept for the next cycle after a release: a saved game's
    // preparation (500,000 nodes), so that its trees, one after another,
    // reuse the pages of the one before instead of faulting in new ones.
    static constexpr uint32_t KEPT_BLOCKS = 8;
    // The reader's storage: a range of addresses reserved once (pages are
    // made as they are first written); a saved game's load takes some
    // 20 MB. What lies past KEPT_ARENA is handed back to the system at
    // each release.
    static constexpr size_t ARENA_BYTES = size_t(256) << 20;
    static constexpr size_t KEPT_ARENA = size_t(32) << 20;

    static CQvnJObjectPool& Get();

    CQvnJObject* NewNode();
    // Storage for a loaded node's child list or bytes, taken in order and
    // given back all at once when the pool is released; null when full.
    void* TakeArena(size_t bytes);
    void Preallocate(int32_t count);
    // Hands the blocks to a freeing thread; the pool is empty at once.
    void ReleaseInBackground();
    // Frees the blocks and the kept storage on the calling thread.
    void ReleaseNow();
    // Waits for the freeing thread, when one was started.
    void Wait();

    uint32_t GetBlockCount() const { return static_cast<uint32_t>(m_blocks.size()); }
    uint32_t GetUsedCount() const { return static_cast<uint32_t>(m_iCount); }
    // Blocks of storage kept from earlier cycles, with no node in them.
    uint32_t GetKeptCount();

    ~CQvnJObjectPool();

private:
    CQvnJObjectPool() = default;
    void AddBlock();
    CQvnJObject* TakeStorage();
    // Destroys the first `used` nodes of the blocks; keeps up to
    // KEPT_BLOCKS of their storage when `keep`, frees the rest.
    void FreeBlocks(std::vector<CQvnJObject*>& blocks, int32_t used, bool keep);
    static void FreeStorage(CQvnJObject* block);
    // Empties the reader's storage; the released nodes never read it.
    void ResetArena();

    // A block's storage is taken when its first node is handed out (null
    // until then); a node is constructed when it is handed out.
    std::vector<CQvnJObject*> m_blocks;
    std::vector<CQvnJObject*> m_kept;
    int32_t m_iCount = 0;
    int32_t m_iTotal = 0;
    char* m_pArena = nullptr;
    bool m_bArenaFailed = false;
    size_t m_uArenaUsed = 0;
    CQvECriticalSection m_lock;
    std::thread m_freeing;
};
