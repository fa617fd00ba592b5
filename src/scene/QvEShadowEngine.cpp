#include "scene/QvEShadowEngine.h"

CQvEShadowEngine* CQvEShadowEngine::s_pGlobal = nullptr;

CQvEShadowEngine::CQvEShadowEngine() { s_pGlobal = this; }

CQvEShadowEngine::~CQvEShadowEngine()
{
    if (s_pGlobal == this)
        s_pGlobal = nullptr;
}

void CQvEShadowEngine::SetEnabled(bool on) { SetEnabledMode(on, m_iMode); }

void CQvEShadowEngine::SetEnabledMode(bool on, int mode)
{
    if (mode != 0 && (m_uState & STATE_INITIALISED))
    {
        m_iMode = mode;
        if (on)
            m_uState |= STATE_ENABLED;
        else
            m_uState &= ~STATE_ENABLED;
    }
    else
    {
        m_uState &= ~STATE_ENABLED;
    }
    m_uState &= ~(STATE_0x100 | STATE_STENCIL_GUARD | STATE_0x800);
    m_uState |= STATE_SINGLE_RECEIVER_PASS;
    m_uState &= ~STATE_OBJECTS_CAST;
    m_uState |= STATE_0x20 | STATE_PHYSIQUES_CAST;
    m_uState &= ~STATE_PHYSIQUES_RECEIVE;
    m_iDrawMode = 3;
    ClearPassLists();
}
