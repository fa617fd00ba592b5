#include "render/ShadowEngine.h"

#include "scene/QvE3DObject.h"
#include "scene/QvERenderContext.h"

void CShadowEngine::Init(int mode)
{
    m_iMode = mode;
    for (CQvEMatrix& m : m_mMatrices)
        m = CQvEMatrix();
    if ((m_uState & STATE_INITIALISED) || mode == 0)
        return;
    m_uState |= STATE_INITIALISED;
    // Pending: the atlas target, the shadow shaders and the dynamic vertex and index buffers.
    SetEnabled(true);
}

void CShadowEngine::Done() { m_uState &= ~STATE_INITIALISED; }

void CShadowEngine::OnResetDevice()
{
    // Pending: sizes the atlas again after a device reset.
}

void CShadowEngine::ClearPassLists()
{
    CQvEPushCamera* pass = g_pRenderContext ? g_pRenderContext->GetTopCamera() : nullptr;
    if (!pass)
        return;
    pass->m_arrObjects.SetCount(0);
    pass->m_arrCatchers.SetCount(0);
    pass->m_arrPlanes.SetCount(0);
}

void CShadowEngine::Render()
{
    // Pending: packs the pass's casters into the atlas and projects them on the receivers.
    ClearPassLists();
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
