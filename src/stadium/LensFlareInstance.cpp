#include "stadium/LensFlareInstance.h"

#include <cmath>

#include "scene/QvEScene.h"
#include "stadium/LensFlareDesc.h"
#include "stadium/MatchSceneEffects.h"

int32_t CLensFlareInstance::s_iType = -1;

CLensFlareInstance::CLensFlareInstance() = default;

CLensFlareInstance::~CLensFlareInstance() = default;

CLensFlareInstance* CLensFlareInstance::Create(CQvEScene* scene, const char* descName, const CQvEVector3& position)
{
    if (!scene || s_iType < 0)
        return nullptr;
    auto* flare = dynamic_cast<CLensFlareInstance*>(scene->CreateObject(s_iType));
    if (!flare)
        return nullptr;
    flare->m_fFade = 0.0f;
    flare->m_DescName = descName;
    flare->m_pDesc = dynamic_cast<CLensFlareDesc*>(scene->FindObject(descName, CLensFlareDesc::s_iType));
    flare->m_vPosition = position;
    scene->InsertInContainer(flare);
    return flare;
}

void CLensFlareInstance::StepFade(float target)
{
    // A hair over the step still snaps: fifty steps of 0.02 do not add up to 1 exactly.
    if (std::fabs(target - m_fFade) <= 0.02f + 1e-5f)
        m_fFade = target;
    else
        m_fFade += target > m_fFade ? 0.02f : -0.02f;
}

bool CLensFlareInstance::FrameMove(float dt)
{
    CQvE3DObject::FrameMove(dt);
    // The match camera keeps no list of entries: any match camera outside the aerial mode counts as having one.
    int32_t mode = 0;
    StepFade(qvfx::MatchCamera(&mode) && mode != 1 ? 1.0f : 0.0f);
    return false;
}

void CLensFlareInstance::RenderExtra()
{
    // Looked up each time: the description may leave the scene before the instance.
    CQvEScene* scene = CQvEScene::s_pCurrent;
    m_pDesc =
        scene ? dynamic_cast<CLensFlareDesc*>(scene->FindObject(m_DescName.c_str(), CLensFlareDesc::s_iType)) : nullptr;
    if (m_pDesc)
        m_pDesc->Draw(m_vPosition, m_fFade);
}
