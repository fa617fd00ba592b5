// Moving the ball for a restart without touching its flight.
#include <cmath>

#include "match/ball/QvBall.h"

void CQvBall::Translate(const CQvEVector3& offset)
{
    m_tFlight.position += offset;
    m_tFlight.outPosition += offset;
    m_tFlight.prevOutPosition += offset;
    m_vPrevPosition += offset;
    for (uint32_t i = 0; i < m_arrPath.count; ++i)
        m_arrPath[i] += offset;
    CQvE3DObject::SetPosition(m_tFlight.outPosition);
}

void CQvBall::PlaceAt(const CQvEVector3& point)
{
    if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z))
        return;
    const CQvEVector3 at(point.x, GetPosition().y, point.z);
    m_vPrevPosition = at;
    m_tFlight.prevOutPosition = at;
    m_tFlight.outPosition = at;
    CQvE3DObject::SetPosition(at);
    ResetFlight();
    SetOwner(nullptr);
}
