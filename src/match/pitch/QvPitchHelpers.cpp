#include "match/pitch/QvPitchHelpers.h"

#include "core/QvECrc32.h"
#include "match/pitch/QvCamp.h"
#include "match/pitch/QvZona.h"
#include "match/player/QvSoccerPlayer.h"

// ---- zones

CQvEVector3 SZona::ClampXZ(CQvEVector3 p, float m) const
{
    if (p.x > m_vMax.x)
        p.x = m_vMax.x - m;
    if (p.z > m_vMax.z)
        p.z = m_vMax.z - m;
    if (p.x < m_vMin.x)
        p.x = m_vMin.x + m;
    if (p.z < m_vMin.z)
        p.z = m_vMin.z + m;
    return p;
}

namespace {

// The relative coordinates of one side of a sample grid.
void GridSteps(int32_t n, bool includeEdges, float* out)
{
    for (int32_t i = 0; i < n; ++i)
    {
        if (!includeEdges)
            out[i] = float(i + 1) / float(n + 1);
        else
            out[i] = i == 0 ? 0.0f : (i == n - 1 ? 1.0f : float(i) / float(n - 1));
    }
}

} // namespace

TQvEDArray<CQvEVector3> SZona::SampleGrid(int32_t nu, int32_t nv, bool includeEdges) const
{
    TQvEDArray<CQvEVector3> points;
    const CQvEVector3 zero(0.0f, 0.0f, 0.0f);
    const bool noFrame = m_vOrigin == zero && m_vLongEnd == zero && m_vShortEnd == zero;
    // Beyond a pitch's worth of points a count can only be a mistake.
    constexpr int32_t kMaxSide = 1024;
    if (noFrame || nu < 2 || nv < 2 || nu > kMaxSide || nv > kMaxSide)
        return points;
    TQvEDArray<float> us, vs;
    us.SetCount(uint32_t(nu));
    vs.SetCount(uint32_t(nv));
    GridSteps(nu, includeEdges, us.data);
    GridSteps(nv, includeEdges, vs.data);
    for (int32_t i = 0; i < nu; ++i)
        for (int32_t j = 0; j < nv; ++j)
            points.Append(m_vOrigin + (m_vLongEnd - m_vOrigin) * us[i] + (m_vShortEnd - m_vOrigin) * vs[j]);
    return points;
}

// ---- the camp's field test

bool CQvCamp::IsInsideFieldWithMargin(const CQvEVector3& point, float margin) const
{
    return point.x >= m_tBox.min.x - margin && point.x <= m_tBox.max.x + margin && point.z >= m_tBox.min.y - margin &&
           point.z <= m_tBox.max.y + margin;
}

// ---- player lists

void SPlayerList::RemoveAt(int32_t i, bool unordered)
{
    const int32_t n = Size();
    if (i < 0 || i >= n)
        return;
    if (unordered)
    {
        m_arrPlayers[i] = m_arrPlayers[n - 1];
    }
    else
    {
        for (int32_t k = i; k + 1 < n; ++k)
            m_arrPlayers[k] = m_arrPlayers[k + 1];
    }
    m_arrPlayers[n - 1] = nullptr;
    m_iCount = n - 1;
}

void SPlayerList::Reverse()
{
    for (int32_t lo = 0, hi = Size() - 1; lo < hi; ++lo, --hi)
    {
        CQvSoccerPlayer* p = m_arrPlayers[lo];
        m_arrPlayers[lo] = m_arrPlayers[hi];
        m_arrPlayers[hi] = p;
    }
}

bool SPlayerList::Contains(const CQvSoccerPlayer* player) const
{
    for (int32_t i = 0; i < Size(); ++i)
        if (m_arrPlayers[i] == player)
            return true;
    return false;
}

bool SPlayerList::Remove(const CQvSoccerPlayer* player, bool keepOrder)
{
    for (int32_t i = 0; i < Size(); ++i)
    {
        if (m_arrPlayers[i] == player)
        {
            RemoveAt(i, !keepOrder);
            return true;
        }
    }
    return false;
}

CQvSoccerPlayer* SPlayerList::PickRandom() const
{
    // An empty list has no entry to give, whatever its first slot holds.
    const int32_t n = Size();
    if (n == 0)
        return nullptr;
    return m_arrPlayers[RandomNext() % uint32_t(n)];
}

int32_t SPlayerList::AppendArray(const TQvEDArray<CQvSoccerPlayer*>& players)
{
    int32_t appended = 0;
    for (uint32_t i = 0; i < players.count && Add(players[i]); ++i)
        ++appended;
    return appended;
}

int ComparePlayersBySortKey(const void* a, const void* b)
{
    const float ka = (*static_cast<CQvSoccerPlayer* const*>(a))->m_fSortKey;
    const float kb = (*static_cast<CQvSoccerPlayer* const*>(b))->m_fSortKey;
    return ka > kb ? 1 : (ka < kb ? -1 : 0);
}

TQvEDArray<uint32_t> MakeIndexOrderA()
{
    TQvEDArray<uint32_t> order;
    for (uint32_t i : {2u, 6u, 4u, 0u, 3u, 1u, 5u, 7u})
        order.Append(i);
    return order;
}
