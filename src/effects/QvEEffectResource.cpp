#include "effects/QvEEffectResource.h"

#include "effects/QvESubEffect.h"

int32_t CQvEEffectResource::s_iType = -1;

CQvEEffectResource::CQvEEffectResource() = default;

CQvEEffectResource::~CQvEEffectResource()
{
    for (CQvESubEffect* subEffect : m_arrSubEffects)
        delete subEffect;
}
