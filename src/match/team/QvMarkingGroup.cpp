#include "match/team/QvMarkingGroup.h"

#include <algorithm>

#include "match/pitch/QvCamp.h"
#include "match/pitch/QvCampSide.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/states/QvMatchClock.h"
#include "match/team/QvSoccerTeam.h"

namespace {
constexpr float kDiagonal = 0.70710678f;

const CQvEVector3 kDirections[8] = {
    {-1.0f, 0.0f, 0.0f}, {-kDiagonal, 0.0f, kDiagonal}, {0.0f, 0.0f, 1.0f},  {kDiagonal, 0.0f, kDiagonal},
    {1.0f, 0.0f, 0.0f},  {kDiagonal, 0.0f, -kDiagonal}, {0.0f, 0.0f, -1.0f}, {-kDiagonal, 0.0f, -kDiagonal},
};

// The orders of the team whose half has side index 1, by shape 1, 2, 3, 4, 6
// and any other; the other side's orders are these mirrored.
constexpr int32_t kOrders[6][8] = {
    {6, 2, 0, 4, 7, 5, 1, 3}, {6, 2, 4, 0, 5, 7, 3, 1}, {6, 0, 2, 7, 5, 1, 3, 4},
    {6, 4, 2, 5, 7, 3, 1, 0}, {6, 5, 7, 4, 0, 3, 1, 2}, {6, 7, 5, 0, 4, 1, 3, 2},
};

int32_t OrderRow(int32_t shape)
{
    switch (shape)
    {
    case 1: return 0;
    case 2: return 1;
    case 3: return 2;
    case 4: return 3;
    case 6: return 4;
    default: return 5;
    }
}
} // namespace

int32_t SMarkingGroup::GetSlotDirection(int32_t shape, int32_t sideIndex, int32_t markerIndex)
{
    const int32_t d = kOrders[OrderRow(shape)][(markerIndex < 0 ? 0 : markerIndex) % 8];
    return sideIndex == 1 ? d : (8 - d) % 8;
}

CQvEVector3 SMarkingGroup::GetDirection(int32_t index) { return kDirections[((index % 8) + 8) % 8]; }

CQvEVector3& SMarkingGroup::GetMarkerPosition(CQvEVector3& out, const CQvSoccerPlayer* player) const
{
    out = CQvEVector3(0.0f, 0.0f, 0.0f);
    if (m_iShape == 0 || m_lstMarkers.empty() || !m_pMarked)
        return out;
    int32_t index = -1;
    for (size_t i = 0; i < m_lstMarkers.size(); ++i)
        if (m_lstMarkers[i] == player)
        {
            index = static_cast<int32_t>(i);
            break;
        }
    if (index < 0)
        return out;
    const int32_t side = m_pTeam && m_pTeam->m_pCampSide ? m_pTeam->m_pCampSide->GetSide() : 0;
    out = m_pMarked->GetPosition() + GetDirection(GetSlotDirection(m_iShape, side, index));
    return out;
}

void SMarkingGroup::UpdateShape()
{
    // No debug text: the match's debug display stays off.
    const float now = QvMatchTime();
    if (!(now > m_fNextShapeTime))
        return;
    if (!m_pMarked)
    {
        m_iShape = 0;
        return;
    }
    const CQvEVector3& p = m_pMarked->GetPosition();
    int32_t base = 6;
    if (m_pTeam && m_pTeam->GetAreaOfPoint(p) == 1)
        base = 2;
    else if (g_pCamp && (g_pCamp->m_aFrameZones[0].ContainsXZ(p) || g_pCamp->m_aFrameZones[1].ContainsXZ(p)))
        base = 4;
    m_iShape = p.x > 0.0f ? base - 1 : base;
    m_fNextShapeTime = now + 0.25f;
}

void SMarkingGroup::AddMarker(CQvSoccerPlayer* player)
{
    if (m_lstMarkers.size() >= 8 || std::find(m_lstMarkers.begin(), m_lstMarkers.end(), player) != m_lstMarkers.end())
        return;
    m_lstMarkers.push_back(player);
}
