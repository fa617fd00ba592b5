#include "render/shadows/ShadowEngine.h"

#include "scene/QvE3DObject.h"
#include "scene/QvERenderContext.h"

void CShadowEngine::ClearPassLists()
{
    CQvEPushCamera* pass = g_pRenderContext ? g_pRenderContext->GetTopCamera() : nullptr;
    if (!pass)
        return;
    pass->m_arrObjects.SetCount(0);
    pass->m_arrCatchers.SetCount(0);
    pass->m_arrPlanes.SetCount(0);
}

void CShadowEngine::AddCaster(CQvE3DObject* object)
{
    CQvEPushCamera* pass = g_pRenderContext ? g_pRenderContext->GetTopCamera() : nullptr;
    if (pass && object && object->m_tShadowLink.Casts())
        pass->m_arrObjects.Append(object);
}

void CShadowEngine::AddCatcher(CQvEShadowCatcher* catcher)
{
    CQvEPushCamera* pass = g_pRenderContext ? g_pRenderContext->GetTopCamera() : nullptr;
    if (pass && (m_uState & 7) == 7)
        pass->m_arrCatchers.Append(catcher);
}

void CShadowEngine::AddPlane(const CQvEPlane& plane)
{
    CQvEPushCamera* pass = g_pRenderContext ? g_pRenderContext->GetTopCamera() : nullptr;
    if (pass && (m_uState & 7) == 7)
        pass->m_arrPlanes.Append(plane);
}
