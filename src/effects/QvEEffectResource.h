// An effect: an ordered list of sub-effects played together.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "reflection/QvEGenericObject.h"

class CQvESubEffect;

class CQvEEffectResource : public CQvEGenericObject
{
public:
    CQvEEffectResource();
    ~CQvEEffectResource() override;

    static int32_t s_iType;

    TQvEDArray<CQvESubEffect*> m_arrSubEffects; // owned
    bool m_bNoRepeat = false;
};
