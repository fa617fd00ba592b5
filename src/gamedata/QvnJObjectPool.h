#pragma once
// The node pool of saved-data trees: nodes come from large blocks and are
// never freed one by one; the whole pool goes at once after a save or load.
#include <cstdint>
#include <thread>
#include <vector>

#include "core/QvELocks.h"

class CQvnJObject;

class CQvnJObjectPool
{
public:
    static constexpr uint32_t BLOCK_SIZE = 65536;

    static CQvnJObjectPool& Get();

    CQvnJObject* NewNode();
    void Preallocate(int32_t count);
    // Hands the blocks to a freeing thread; the pool is empty at once.
    void ReleaseInBackground();
    // Frees the blocks on the calling thread.
    void ReleaseNow();
    // Waits for the freeing thread, when one was started.
    void Wait();

    uint32_t GetBlockCount() const { return static_cast<uint32_t>(m_blocks.size()); }
    uint32_t GetUsedCount() const { return static_cast<uint32_t>(m_iCount); }

    ~CQvnJObjectPool();

private:
    CQvnJObjectPool() = default;
    void AddBlock();
    static void FreeBlocks(std::vector<CQvnJObject*>& blocks);

    std::vector<CQvnJObject*> m_blocks;
    int32_t m_iCount = 0;
    int32_t m_iTotal = 0;
    CQvECriticalSection m_lock;
    std::thread m_freeing;
};
