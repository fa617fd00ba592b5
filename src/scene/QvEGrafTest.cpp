#include "scene/QvEGrafTest.h"

#include "platform/d3dx/D3DXMath.h"

int32_t CQvEGrafTest::s_iType = -1;

CQvEGrafTest::CQvEGrafTest() = default;

CQvEGrafTest::~CQvEGrafTest() = default;

void CQvEGrafTest::ReInit()
{
    CQvE3DObject::ReInit();
    if (!m_Qom.IsEmpty())
        LoadModel(m_Qom.c_str(), "");
    CQvEQuaternion yaw;
    plat::D3DXQuaternionRotationYawPitchRoll(&yaw, m_fYaw, 0.0f, 0.0f);
    SetPosition(m_vPosInitial);
    SetRotation(yaw);
}
