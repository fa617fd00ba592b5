#include "gamedata/QvnJObjectPool.h"

#include "gamedata/QvnJObject.h"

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
    m_blocks.push_back(new CQvnJObject[BLOCK_SIZE]);
    m_iTotal += static_cast<int32_t>(BLOCK_SIZE);
    m_lock.Leave();
}

CQvnJObject* CQvnJObjectPool::NewNode()
{
    if (m_iCount >= m_iTotal)
        AddBlock();
    const uint32_t i = static_cast<uint32_t>(m_iCount++);
    return &m_blocks[i / BLOCK_SIZE][i % BLOCK_SIZE];
}

void CQvnJObjectPool::Preallocate(int32_t count)
{
    if (count < 0)
        return;
    const int32_t blocks = count / static_cast<int32_t>(BLOCK_SIZE) + 1;
    for (int32_t i = 0; i < blocks; ++i)
        AddBlock();
}

void CQvnJObjectPool::FreeBlocks(std::vector<CQvnJObject*>& blocks)
{
    for (CQvnJObject* block : blocks)
        delete[] block;
    blocks.clear();
}

void CQvnJObjectPool::ReleaseInBackground()
{
    // One freeing thread at a time; it owns the blocks it was handed and
    // touches nothing else, so the pool can be used again at once.
    Wait();
    std::vector<CQvnJObject*> blocks;
    m_lock.Enter();
    blocks.swap(m_blocks);
    m_iCount = 0;
    m_iTotal = 0;
    m_lock.Leave();
    m_freeing = std::thread([owned = std::move(blocks)]() mutable { FreeBlocks(owned); });
}

void CQvnJObjectPool::ReleaseNow()
{
    m_lock.Enter();
    FreeBlocks(m_blocks);
    m_iCount = 0;
    m_iTotal = 0;
    m_lock.Leave();
}

void CQvnJObjectPool::Wait()
{
    if (m_freeing.joinable())
        m_freeing.join();
}
