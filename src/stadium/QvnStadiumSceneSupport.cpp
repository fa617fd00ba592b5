#include "stadium/QvnStadiumSceneSupport.h"

#include <algorithm>
#include <cstring>

#include "render/QvEAppContext.h"
#include "render/shaders/QvEShaderConstants.h"
#include "render/shaders/QvEShaderResource.h"
#include "render/shadows/QvEShadowDraw.h"
#include "render/textures/QvETexture.h"
#include "scene/QvE3DObject.h"
#include "scene/QvEScene.h"
#include "stadium/MatchSceneEffects.h"
#include "ui/controls/QvEUILabel.h"

namespace {
constexpr float kTooltipWidth = 600.0f;
} // namespace

CQvEShader QvnStadiumShader(const char* effect, const char* name)
{
    CQvEShader shader;
    shader.LoadFromFile(effect, name);
    if (CQvEShaderResource* res = shader.GetResource())
        res->m_iContextMask = int32_t(~(CQvEAppContext::GetMask("swipe_total") | CQvEAppContext::GetMask("swipe")));
    return shader;
}

void QvnWriteShaderFloat(CQvEShader& shader, const char* name, float value)
{
    QvEWriteShaderValue(shader, name, &value);
}

void QvnWriteShaderColour(CQvEShader& shader, const char* name, const CQvEColor& colour)
{
    const float value[4] = {colour.r, colour.g, colour.b, colour.a};
    QvEWriteShaderValue(shader, name, value);
}

void QvnSetShaderTextureNamed(CQvEShader& shader, uint32_t stage, const char* texture)
{
    CQvETexture t;
    t.Load(texture, 0);
    qvfx::SetShaderTexture(shader, stage, t);
}

void QvnSetContextFloat(const char* name, float value)
{
    const int index = qvfx::FindShaderContextVariable(name);
    if (index >= 0)
        qvfx::SetShaderContextFloat(index, value);
}

float QvnContextFloat(const char* name, float fallback)
{
    const int index = qvfx::FindShaderContextVariable(name);
    const TQvEDArray<uint8_t>* value = index >= 0 ? QvEGlobalConstantValue(index) : nullptr;
    if (!value || value->count < 4)
        return fallback;
    float out = 0.0f;
    std::memcpy(&out, value->data, 4);
    return out;
}

int QvnGenericObjectType()
{
    static const int s_iType = CQvEScene::FindTypeByName("GENERIC_OBJECT");
    return s_iType;
}

void QvnAdoptIntoScene(CQvEScene& scene, CQvE3DObject* object)
{
    if (!object)
        return;
    object->m_iType = QvnGenericObjectType();
    CQvEScene* previous = CQvEScene::s_pCurrent;
    scene.MakeCurrent();
    scene.AdoptObject(object);
    CQvEScene::s_pCurrent = previous;
}

void QvnDeleteFromScene(CQvEScene& scene, CQvE3DObject* object)
{
    if (!object)
        return;
    CQvEScene* previous = CQvEScene::s_pCurrent;
    scene.MakeCurrent();
    scene.RemoveObject(object);
    delete object;
    CQvEScene::s_pCurrent = previous;
}

void QvnDeleteAllOfType(CQvEScene& scene, int type)
{
    const TQvEDArray<CQvEGenericObject*>* list = type >= 0 ? scene.GetObjects(type) : nullptr;
    CQvEScene* previous = CQvEScene::s_pCurrent;
    scene.MakeCurrent();
    while (list && list->count)
    {
        CQvEGenericObject* object = (*list)[list->count - 1];
        scene.RemoveObject(object);
        delete object;
    }
    CQvEScene::s_pCurrent = previous;
}

CQvEUIElement* QvnInvisibleElement()
{
    auto* element = new CQvEUIElement(0.0f, 0.0f, 0.0f, 0.0f, "");
    CQvEUIImage& on = element->SetImageUnique("on");
    on.m_tColorFill = CQvEColor(0.0f, 0.0f, 0.0f, 0.0f);
    return element;
}

CQvEUIElement* QvnStadiumTooltipLabel(const CQvEString& text)
{
    CQvEUILabel* label =
        QvEUITooltipTextLabel(text.c_str(), "LatoRegular", 20, CQvEColor(1.0f, 1.0f, 1.0f, 1.0f), kTooltipWidth);
    // The wrapped height is in the text's own units.
    label->m_fHeight *= label->m_fTextScaleY;
    return label;
}
