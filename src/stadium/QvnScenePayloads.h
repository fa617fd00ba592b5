// Animated values of the 3-D scene for the interface's sequencers: a
// constant of one shader, a global shader-context variable, and the
// visibility of an object with its children.
#pragma once

#include "core/QvEString.h"
#include "ui/QvnAnimProperty.h"

class CQvEShader;
class CQvE3DObject;

namespace QvnAnim {

class ShaderConstantFloat : public TAnimProperty<float>
{
public:
    // The shader handle lives in its owner (the vignette object, ...).
    ShaderConstantFloat(CQvEShader* shader, const char* constant) : m_pShader(shader), m_sConstant(constant) {}
    // A constant the shader does not have changes nothing.
    void Apply(const float& value) override;
    TAnimProperty<float>* Clone() const override { return new ShaderConstantFloat(m_pShader, m_sConstant.c_str()); }

    CQvEShader* m_pShader;
    CQvEString m_sConstant;
};

class ShaderContextFloat : public TAnimProperty<float>
{
public:
    explicit ShaderContextFloat(const char* variable) : m_sVariable(variable) {}
    // A variable the engine has not registered changes nothing.
    void Apply(const float& value) override;
    TAnimProperty<float>* Clone() const override { return new ShaderContextFloat(m_sVariable.c_str()); }

    CQvEString m_sVariable;
};

class ObjectVisibility : public TAnimProperty<float>
{
public:
    explicit ObjectVisibility(CQvE3DObject* object) : m_pObject(object) {}
    // The object's alpha and its descendants', clamped to [0, 1].
    void Apply(const float& value) override;
    TAnimProperty<float>* Clone() const override { return new ObjectVisibility(m_pObject); }

    CQvE3DObject* m_pObject;
};

} // namespace QvnAnim
