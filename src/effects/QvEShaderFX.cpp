#include "effects/QvEShaderFX.h"

#include "reflection/QvEPropertyStruct.h"
#include "render/shaders/QvEShaderResource.h"

CQvEShaderFX::CQvEShaderFX() = default;

CQvEShaderFX::CQvEShaderFX(const CQvEShaderFX& other) = default;

CQvEShaderFX::~CQvEShaderFX() = default;

void CQvEShaderFX::AfterRead()
{
    auto* shader = static_cast<CQvEShaderResource*>(m_tShader.Get());
    CQvEPropertyStruct* constants = shader ? shader->GetConstants() : nullptr;
    for (FloatParam& param : m_arrFloatParams)
    {
        param.m_iConstant = constants ? constants->FindFieldIndex(param.m_Name.c_str()) : -1;
        QvEStretchKeyTimes(param.m_tFunction.m_tFunction, m_fMaxSystemTime);
    }
    for (ColorParam& param : m_arrColorParams)
    {
        param.m_iConstant = constants ? constants->FindFieldIndex(param.m_Name.c_str()) : -1;
        QvEStretchKeyTimes(param.m_tFunction.m_tFunction, m_fMaxSystemTime);
    }
}
