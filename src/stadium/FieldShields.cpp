#include "stadium/FieldShields.h"

#include <algorithm>

#include "stadium/MatchSceneEffects.h"

int32_t CFieldShields::s_iType = -1;

CFieldShields::CFieldShields() = default;

CFieldShields::~CFieldShields() = default;

void CFieldShields::ReInit()
{
    CQvE3DObject::ReInit();
    // Pending: creates the shield widgets of the pitch's reference club and of its rival once the shield widget exists.
    m_fTimer = qvfx::MatchKind() != 0 ? 4.0f : 10.0f;
    m_tLocalBounds = CQvEBox(CQvEVector3(-1000.0f, -1000.0f, -1000.0f), CQvEVector3(1000.0f, 1000.0f, 1000.0f));
    m_uObjectFlags |= 0x400;
}

float CFieldShields::Alpha(float timer) { return std::min(timer, 1.0f) * 0.25f; }

bool CFieldShields::FrameMove(float dt)
{
    CQvE3DObject::FrameMove(dt);
    m_fTimer -= dt;
    return m_fTimer <= 0.0f;
}

void CFieldShields::RenderExtra()
{
    if (qvfx::MatchKind() == 5 || m_fTimer <= 0.0f)
        return;
    // Pending: flushes the batch renderer and lays both shield widgets flat on the grass (0.1 world units per interface unit, at (-3, 1, -20) and (-3, 1, 9.5)) at Alpha(m_fTimer) once the shield widget exists.
}
