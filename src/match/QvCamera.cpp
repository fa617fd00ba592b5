#include "match/QvCamera.h"

void CQvCamera::Init()
{
    // Pending: the mode from the configuration and the render camera, with the match camera.
    m_iStartMode = m_iMode;
}

void CQvCamera::Update(float)
{
    // Pending: follows the ball by its mode, with the match camera.
}

bool CQvCamera::IsSequenceRunning() const
{
    // Pending: whether the slow-motion sequence path has points, with the slow-motion sequences.
    return false;
}

void CQvCamera::StopHeartbeat()
{
    // Pending: ends the running slow-motion sequence and its heartbeat sound, with the slow-motion sequences.
}
