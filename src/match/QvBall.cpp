#include "match/QvBall.h"

int32_t CQvBall::s_iType = -1;
CQvBall* g_pBall = nullptr;

CQvBall::CQvBall() = default;

CQvBall::~CQvBall()
{
    if (g_pBall == this)
        g_pBall = nullptr;
}

void CQvBall::Update(float)
{
    m_tLock.Enter();
    // Pending: flight, contacts, possession and out-of-play events, with the ball's physics.
    m_tLock.Leave();
}

void CQvBall::Reset()
{
    m_vBallPosition = CQvEVector3(0.0f, 0.0f, 0.0f);
    m_pHolder = nullptr;
    m_pAssistant = nullptr;
    m_iKickState = 0;
    // Pending: clears the flight, the contacts and the predicted path, with the ball's physics.
}

void CQvBall::Shutdown()
{
    m_pHolder = nullptr;
    m_pAssistant = nullptr;
    // Pending: releases the ball's sounds and trail, with the ball's physics.
}
