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

bool CQvCamera::IsSlowMotionRunning() const
{
    // Pending: whether a goal or chance sequence plays in slow motion, with the match camera's sequences.
    return false;
}
