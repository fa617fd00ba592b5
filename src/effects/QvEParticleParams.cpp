#include "effects/QvEParticleParams.h"

#include "scene/QvEScene.h"

int32_t CQvEParticleParams::s_iType = -1;

CQvEParticleParams::CQvEParticleParams() = default;

CQvEParticleParams::~CQvEParticleParams() = default;

int32_t CQvEParticleParams::FindImage(const char* name) const
{
    for (uint32_t i = 0; i < m_arrImages.count; ++i)
        if (name && m_arrImages[i].m_BitmapName == name)
            return static_cast<int32_t>(i);
    return -1;
}

CQvEParticleParams* CQvEParticleParams::GetCurrent()
{
    CQvEScene* scene = CQvEScene::s_pCurrent;
    const TQvEDArray<CQvEGenericObject*>* list = scene && s_iType >= 0 ? scene->GetObjects(s_iType) : nullptr;
    return list && list->count ? static_cast<CQvEParticleParams*>((*list)[0]) : nullptr;
}
