#include "render/QvEBatchRender.h"

#include <cstring>

#include "reflection/QvEEngineServices.h"
#include "scene/QvECamera.h"
#include "scene/QvERenderContext.h"

CQvEBatchRender* CQvEBatchRender::s_pDefault = nullptr;

namespace {

TQvEDArray<CQvEBatchRender*>& List()
{
    static TQvEDArray<CQvEBatchRender*> list;
    return list;
}

} // namespace

CQvEBatchRender::CQvEBatchRender(int sortMode, const char* name)
    : m_iSortMode(sortMode), m_Name(name)
{
    // Pending: the request queue, accumulation slots and sorting of the batch renderer.
    List().Append(this);
}

CQvEBatchRender::~CQvEBatchRender()
{
    TQvEDArray<CQvEBatchRender*>& list = List();
    for (uint32_t i = 0; i < list.count; ++i) {
        if (list[i] == this) {
            for (uint32_t j = i; j + 1 < list.count; ++j)
                list[j] = list[j + 1];
            list.SetCount(list.count - 1);
            break;
        }
    }
    if (s_pDefault == this)
        s_pDefault = nullptr;
}

const TQvEDArray<CQvEBatchRender*>& CQvEBatchRender::GetList()
{
    return List();
}

void CQvEToRender::ComputeViewDepth(const CQvEVector3& p)
{
    CQvECamera* camera = g_pRenderContext ? g_pRenderContext->m_pCamera : nullptr;
    if (!camera)
        return;
    const CQvEVector3 offset = p - camera->GetWorldPosition();
    const CQvEVector3 direction = camera->GetDirection();
    m_fSortDepth = plat::D3DXVec3Dot(&offset, &direction);
}

namespace {

// The batch-renderer descriptor finds renderers by name.
const bool s_bBatchRenderServices = [] {
    SQvEEngineServices& s = QvEEngineServices();
    s.pfnBatchRenderLookup = [](const char* name) {
        const TQvEDArray<CQvEBatchRender*>& list = CQvEBatchRender::GetList();
        CQvEBatchRender* found = nullptr;
        for (uint32_t i = 0; i < list.count; ++i)
            if (std::strcmp(list[i]->GetName(), name ? name : "") == 0)
                found = list[i];
        return found ? found : CQvEBatchRender::s_pDefault;
    };
    s.pfnBatchRenderName = [](const CQvEBatchRender* renderer) { return renderer->GetName(); };
    return true;
}();

} // namespace
