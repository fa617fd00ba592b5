// A named list of effects, each with a label.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "core/QvEString.h"
#include "reflection/QvEGenericObject.h"

class CQvEFXListResource : public CQvEGenericObject
{
public:
    class CQvEFXDesc
    {
    public:
        CQvEString m_Label;
        CQvEResourcePtr m_tEffect;
    };

    CQvEFXListResource();
    ~CQvEFXListResource() override;

    static int32_t s_iType;

    TQvEDArray<CQvEFXDesc> m_arrEffects;
};
