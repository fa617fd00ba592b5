#include "stadium/LightAmbient.h"

#include "scene/QvEScene.h"

int32_t CLightAmbient::s_iType = -1;

CLightAmbient::CLightAmbient() = default;

CLightAmbient::~CLightAmbient() = default;

bool CLightAmbient::FrameMove(float dt)
{
    CQvE3DObject::FrameMove(dt);
    if (CQvEScene* scene = CQvEScene::s_pCurrent)
        scene->AddAmbient(m_tColor);
    return false;
}
