#include "stadium/QvnScenePayloads.h"

#include <algorithm>

#include "render/shaders/QvEShader.h"
#include "render/shadows/QvEShadowDraw.h"
#include "scene/QvE3DObject.h"
#include "stadium/MatchSceneEffects.h"

namespace QvnAnim {

void ShaderConstantFloat::Apply(const float& value)
{
    if (m_pShader)
        QvEWriteShaderValue(*m_pShader, m_sConstant.c_str(), &value);
}

void ShaderContextFloat::Apply(const float& value)
{
    const int index = qvfx::FindShaderContextVariable(m_sVariable.c_str());
    if (index >= 0)
        qvfx::SetShaderContextFloat(index, value);
}

void ObjectVisibility::Apply(const float& value)
{
    if (!m_pObject)
        return;
    m_pObject->m_fOpacity = std::clamp(value, 0.0f, 1.0f);
    for (CQvE3DObject* child = m_pObject->m_pFirstChild; child; child = child->m_pNextSibling)
        child->SetOpacityRecursive(value);
}

} // namespace QvnAnim
