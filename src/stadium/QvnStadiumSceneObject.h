// A model of the stadium screen's own scene: it draws itself and its
// descendants, with one shader in place of their materials when it has one.
#pragma once

#include "core/QvEDArray.h"
#include "core/QvEString.h"
#include "scene/QvE3DObject.h"

class CQvEShader;

class alignas(16) CQvnStadiumSceneObject : public CQvE3DObject
{
public:
    // The object flag that keeps the scene's own per-object drawing away:
    // the object draws itself.
    static constexpr uint32_t kDrawsItself = 0x400;
    // Objects at or below this alpha are skipped with their descendants.
    static constexpr float kHiddenAlpha = 1.1920929e-7f;

    // The model by name, ".qom" added when the name lacks it (in any case);
    // the shader, when given, draws the object and all below it.
    CQvnStadiumSceneObject(const CQvEString& model, CQvEShader* overrideShader);

    // A depth-first walk without recursion over one shared list, so that
    // walks started from inside a walk share it.
    void Render() override;

    // A model name with ".qom" unless it ends so already, in any case.
    static CQvEString ModelFileName(const CQvEString& model);

    CQvEShader* m_pOverrideShader;

private:
    static TQvEDArray<CQvE3DObject*> s_arrWalk;
};
