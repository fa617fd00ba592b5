#include "stadium/QvnStadiumSceneObject.h"

#include <cstring>

#include "core/QvECase.h"
#include "core/QvEString.h"
#include "render/shaders/QvEShader.h"

TQvEDArray<CQvE3DObject*> CQvnStadiumSceneObject::s_arrWalk;

CQvEString CQvnStadiumSceneObject::ModelFileName(const CQvEString& model)
{
    const char* name = model.c_str();
    const size_t length = std::strlen(name);
    if (length >= 4 && QvStrICmp(name + length - 4, ".qom") == 0)
        return model;
    return model + ".qom";
}

CQvnStadiumSceneObject::CQvnStadiumSceneObject(const CQvEString& model, CQvEShader* overrideShader)
    : CQvE3DObject(nullptr), m_pOverrideShader(overrideShader)
{
    LoadModelWithChildren(ModelFileName(model).c_str(), "");
    m_uObjectFlags |= kDrawsItself;
}

void CQvnStadiumSceneObject::Render()
{
    const uint32_t start = s_arrWalk.count;
    s_arrWalk.Append(this);
    for (uint32_t i = start; i < s_arrWalk.count; ++i)
    {
        CQvE3DObject* entry = s_arrWalk[i];
        if (!(entry->m_fOpacity > kHiddenAlpha))
            continue;
        entry->m_tModel.RenderObject(entry, entry->m_fOpacity, 11, m_pOverrideShader);
        for (CQvE3DObject* child = entry->m_pFirstChild; child; child = child->m_pNextSibling)
            s_arrWalk.Append(child);
    }
    s_arrWalk.SetCount(start);
}
