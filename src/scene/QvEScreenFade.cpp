#include "scene/QvEScreenFade.h"

namespace {
constexpr float kInstant = 1.1920929e-7f;
}

CQvEScreenFade& CQvEScreenFade::Get()
{
    static CQvEScreenFade s_tFade;
    return s_tFade;
}

void CQvEScreenFade::FadeToBlack(float seconds)
{
    if (seconds < kInstant)
    {
        m_tColour = CQvEColor(0.0f, 0.0f, 0.0f, 1.0f);
        m_tTarget = m_tColour;
        m_fRemaining = 0.0f;
        m_iDirection = 0;
        return;
    }
    if (m_tColour.a == 0.0f)
        m_tColour = CQvEColor(0.0f, 0.0f, 0.0f, 0.0f);
    m_tTarget = CQvEColor(0.0f, 0.0f, 0.0f, 1.0f);
    m_fRemaining = seconds;
    m_iDirection = 1;
}

void CQvEScreenFade::FadeOut(float seconds)
{
    if (seconds < kInstant)
    {
        Reset();
        return;
    }
    if (m_tColour.a <= kInstant)
        m_tColour.a = 1.0f;
    m_tTarget = CQvEColor(m_tColour.r, m_tColour.g, m_tColour.b, 0.0f);
    m_fRemaining = seconds;
    m_iDirection = -1;
}

void CQvEScreenFade::FrameMove(float dt)
{
    if (m_iDirection == 0)
        return;
    const float f = m_fRemaining > 0.0f ? dt / m_fRemaining : 1.0f;
    if (f < 1.0f)
    {
        m_fRemaining -= dt;
        m_tColour.r += f * (m_tTarget.r - m_tColour.r);
        m_tColour.g += f * (m_tTarget.g - m_tColour.g);
        m_tColour.b += f * (m_tTarget.b - m_tColour.b);
        m_tColour.a += f * (m_tTarget.a - m_tColour.a);
        return;
    }
    m_tColour = m_tTarget.a == 0.0f ? CQvEColor(0.0f, 0.0f, 0.0f, 0.0f) : m_tTarget;
    m_fRemaining = 0.0f;
    m_iDirection = 0;
}

void CQvEScreenFade::Reset()
{
    m_tColour = CQvEColor(0.0f, 0.0f, 0.0f, 0.0f);
    m_tTarget = m_tColour;
    m_fRemaining = 0.0f;
    m_iDirection = 0;
}
