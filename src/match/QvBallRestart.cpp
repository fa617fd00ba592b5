// Moving the ball for a restart without touching its flight.
#include "match/QvBall.h"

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
