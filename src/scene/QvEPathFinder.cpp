#include "scene/QvEPathFinder.h"

void CQvEPathFinder::Init()
{
    m_arrOwners.SetCount(kSlots);
    for (uint32_t& owner : m_arrOwners)
        owner = 0;
    m_iTurn = -1;
    m_iLastTurn = -1;
}

void CQvEPathFinder::Clear()
{
    m_arrOwners.Free();
    m_iTurn = -1;
    m_iLastTurn = -1;
}

int32_t CQvEPathFinder::Claim(uint32_t owner)
{
    if (owner == 0)
        return -1;
    for (uint32_t i = 0; i < m_arrOwners.count; ++i)
        if (m_arrOwners[i] == 0)
        {
            m_arrOwners[i] = owner;
            return static_cast<int32_t>(i);
        }
    return -1;
}

void CQvEPathFinder::Release(int32_t slot)
{
    if (slot < 0 || static_cast<uint32_t>(slot) >= m_arrOwners.count)
        return;
    m_arrOwners[static_cast<uint32_t>(slot)] = 0;
    if (m_iTurn == slot)
        m_iTurn = -1;
}

void CQvEPathFinder::Schedule()
{
    m_iTurn = -1;
    const uint32_t n = m_arrOwners.count;
    for (uint32_t step = 1; step <= n; ++step)
    {
        const uint32_t i = (static_cast<uint32_t>(m_iLastTurn + 1) + step - 1) % n;
        if (m_arrOwners[i] != 0)
        {
            m_iTurn = m_iLastTurn = static_cast<int32_t>(i);
            return;
        }
    }
}

uint32_t CQvEPathFinder::GetOwner(int32_t slot) const
{
    return slot >= 0 && static_cast<uint32_t>(slot) < m_arrOwners.count ? m_arrOwners[static_cast<uint32_t>(slot)] : 0;
}
