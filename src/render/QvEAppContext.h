// A render context of the application: its own constant table and, per
// pass, the vertex and pixel fragments that it adds.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "reflection/QvEPropertyStruct.h"
#include "render/QvEShaderEffectResource.h"
#include "scene/QvEGenericObject.h"

class CQvEAppContext : public CQvEGenericObject
{
public:
    class Value
    {
    public:
        CQvEShaderEffectResource::ShaderFragment m_tVS;
        CQvEShaderEffectResource::ShaderFragment m_tPS;
    };

    CQvEAppContext();
    ~CQvEAppContext() override;

    static int32_t s_iType;

    CQvEPropertyStruct m_tConstants;
    TQvEDArray<Value> m_arrValues;
};
