#include "gamedata/QvnJObjectPool.h"

#include <algorithm>
#include <new>

#include "gamedata/QvnJObject.h"
#include "platform/Heap.h"

// Under the address sanitizer kept storage stays poisoned, so that a use of
// a node of an earlier cycle is still caught.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define QV_NODES_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define QV_NODES_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define QV_NODES_POISON(p, n) ((void)(p), (void)(n))
#define QV_NODES_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace qvn_jobject_detail {
std::atomic<uintptr_t> g_uArenaLo{0};
std::atomic<uintptr_t> g_uArenaHi{0};
} // namespace qvn_jobject_detail

namespace {
constexpr size_t kBlockBytes = size_t(CQvnJObjectPool::BLOCK_SIZE) * sizeof(CQvnJObject);
}

CQvnJObjectPool& CQvnJObjectPool::Get()
{
    static CQvnJObjectPool pool;
    return pool;
}

CQvnJObjectPool::~CQvnJObjectPool()
{
    Wait();
    ReleaseNow();
}

void CQvnJObjectPool::AddBlock()
{
    m_lock.Enter();
    m_blocks.push_back(nullptr);
    m_iTotal += static_cast<int32_t>(BLOCK_SIZE);
    m_lock.Leave();
}

CQvnJObject* CQvnJObjectPool::TakeStorage()
{
    CQvnJObject* block = nullptr;
    m_lock.Enter();
    if (!m_kept.empty())
    {
        block = m_kept.back();
        m_kept.pop_back();
    }
    m_lock.Leave();
    if (block)
        QV_NODES_UNPOISON(block, kBlockBytes);
    else
        block = static_cast<CQvnJObject*>(::operator new(kBlockBytes));
    return block;
}

void CQvnJObjectPool::FreeStorage(CQvnJObject* block)
{
    QV_NODES_UNPOISON(block, kBlockBytes);
    ::operator delete(block);
}

CQvnJObject* CQvnJObjectPool::NewNode()
{
    if (m_iCount >= m_iTotal)
        AddBlock();
    const uint32_t i = static_cast<uint32_t>(m_iCount++);
    CQvnJObject*& block = m_blocks[i / BLOCK_SIZE];
    if (!block)
        block = TakeStorage();
    return new (&block[i % BLOCK_SIZE]) CQvnJObject();
}

void* CQvnJObjectPool::TakeArena(size_t bytes)
{
    if (!m_pArena)
    {
        if (m_bArenaFailed)
            return nullptr;
        void* range = plat::ReserveAddressRange(ARENA_BYTES);
        if (!range)
        {
            m_bArenaFailed = true;
            return nullptr;
        }
        m_pArena = static_cast<char*>(range);
        QV_NODES_POISON(m_pArena, ARENA_BYTES);
        // Set once and never moved: a node freed on the freeing thread
        // tells its buffers apart by it.
        const auto lo = reinterpret_cast<uintptr_t>(m_pArena);
        qvn_jobject_detail::g_uArenaLo.store(lo, std::memory_order_relaxed);
        qvn_jobject_detail::g_uArenaHi.store(lo + ARENA_BYTES, std::memory_order_relaxed);
    }
    const size_t size = (bytes + 7) & ~size_t(7);
    if (size == 0 || size > ARENA_BYTES - m_uArenaUsed)
        return nullptr;
    char* p = m_pArena + m_uArenaUsed;
    m_uArenaUsed += size;
    QV_NODES_UNPOISON(p, size);
    return p;
}

void CQvnJObjectPool::ResetArena()
{
    if (!m_pArena)
        return;
    if (m_uArenaUsed > KEPT_ARENA)
        plat::ReleasePages(m_pArena + KEPT_ARENA, m_uArenaUsed - KEPT_ARENA);
    QV_NODES_POISON(m_pArena, m_uArenaUsed);
    m_uArenaUsed = 0;
}

void CQvnJObjectPool::Preallocate(int32_t count)
{
    if (count < 0)
        return;
    const int32_t blocks = count / static_cast<int32_t>(BLOCK_SIZE) + 1;
    for (int32_t i = 0; i < blocks; ++i)
        AddBlock();
}

void CQvnJObjectPool::FreeBlocks(std::vector<CQvnJObject*>& blocks, int32_t used, bool keep)
{
    // Nodes are handed out in order, so the used ones are the first `used`.
    size_t left = static_cast<size_t>(std::max(used, 0));
    for (CQvnJObject* block : blocks)
    {
        if (!block)
            break;
        const size_t n = std::min<size_t>(left, BLOCK_SIZE);
        for (size_t i = 0; i < n; ++i)
            block[i].CQvnJObject::~CQvnJObject();
        left -= n;
    }
    std::vector<CQvnJObject*> freed;
    m_lock.Enter();
    for (CQvnJObject* block : blocks)
    {
        if (!block)
            break;
        if (keep && m_kept.size() < KEPT_BLOCKS)
        {
            QV_NODES_POISON(block, kBlockBytes);
            m_kept.push_back(block);
        }
        else
            freed.push_back(block);
    }
    m_lock.Leave();
    for (CQvnJObject* block : freed)
        FreeStorage(block);
    blocks.clear();
}

uint32_t CQvnJObjectPool::GetKeptCount()
{
    m_lock.Enter();
    const auto n = static_cast<uint32_t>(m_kept.size());
    m_lock.Leave();
    return n;
}

void CQvnJObjectPool::ReleaseInBackground()
{
    // One freeing thread at a time; it owns the blocks it was handed and
    // touches nothing else of the pool than its kept storage, under the
    // lock, so the pool can be used again at once.
    Wait();
    std::vector<CQvnJObject*> blocks;
    m_lock.Enter();
    blocks.swap(m_blocks);
    const int32_t used = m_iCount;
    m_iCount = 0;
    m_iTotal = 0;
    m_lock.Leave();
    ResetArena();
    m_freeing = std::thread([this, owned = std::move(blocks), used]() mutable { FreeBlocks(owned, used, true); });
}

void CQvnJObjectPool::ReleaseNow()
{
    m_lock.Enter();
    std::vector<CQvnJObject*> blocks;
    blocks.swap(m_blocks);
    const int32_t used = m_iCount;
    m_iCount = 0;
    m_iTotal = 0;
    std::vector<CQvnJObject*> kept;
    kept.swap(m_kept);
    m_lock.Leave();
    FreeBlocks(blocks, used, false);
    for (CQvnJObject* block : kept)
        FreeStorage(block);
    ResetArena();
}

void CQvnJObjectPool::Wait()
{
    if (m_freeing.joinable())
        m_freeing.join();
}
