#include "render/QvEBatchRender.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/QvEProfiler.h"
#include "core/math/QvEGeometryHelpers.h"
#include "reflection/QvEBatchRenderPort.h"
#include "render/QvEContextKey.h"
#include "render/QvED3DDevice.h"
#include "render/QvERendereable.h"
#include "render/shaders/QvEPass.h"
#include "render/shaders/QvEShaderCalls.h"
#include "render/shaders/QvEShaderResource.h"
#include "scene/QvE3DObject.h"
#include "scene/QvECamera.h"
#include "scene/QvERenderContext.h"
#include "scene/model/QvEModelResource.h"

CQvEBatchRender* CQvEBatchRender::s_pDefault = nullptr;

namespace {

TQvEDArray<CQvEBatchRender*>& List()
{
    static TQvEDArray<CQvEBatchRender*> list;
    return list;
}

// The engine's global scale; sub-meshes are pulled towards the camera by a
// fraction of a unit in its terms so that they win the depth test.
constexpr float kGlobalScale = 0.005f;
constexpr uint32_t kStreamReserve = 65535;

bool InsideOld(const void* p, uintptr_t base, uintptr_t end)
{
    const uintptr_t a = reinterpret_cast<uintptr_t>(p);
    return p && a >= base && a < end;
}

struct SCameraAxes
{
    CQvEVector3 eye{0.0f, 0.0f, 0.0f};
    CQvEVector3 right{1.0f, 0.0f, 0.0f};
    CQvEVector3 up{0.0f, 1.0f, 0.0f};
    CQvEVector3 direction{0.0f, 0.0f, 1.0f};
};

// The current camera's axes; without a camera, the unturned view down +z
// from the origin.
SCameraAxes CurrentAxes()
{
    SCameraAxes axes;
    CQvECamera* camera = g_pRenderContext ? g_pRenderContext->m_pCamera : nullptr;
    if (camera)
    {
        axes.eye = camera->GetWorldPosition();
        axes.right = camera->GetRight();
        axes.up = camera->GetUp();
        axes.direction = camera->GetDirection();
    }
    return axes;
}

uint32_t WithAlpha(uint32_t colour, float alpha)
{
    if (alpha == -1.0f)
        return colour;
    return (colour & 0x00FFFFFFu) | (uint32_t(int(alpha * 255.0f)) << 24);
}

CQvEVector3 ScaledTo(const CQvEVector3& v, float length)
{
    const float l = ApproxSqrt(v.LengthSq());
    return l > 0.0f ? v * (length / l) : v;
}

constexpr uint32_t kFormatColourUV = 0x142;

float Dot(const CQvEVector3& a, const CQvEVector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The batch-renderer descriptor finds renderers by name.
class CBatchRenderPort final : public IQvEBatchRenderPort
{
public:
    CQvEBatchRender* Lookup(const char* name) override { return CQvEBatchRender::Find(name); }
    const char* Name(const CQvEBatchRender* renderer) override { return renderer->GetName(); }
    int Count() override { return static_cast<int>(CQvEBatchRender::GetList().count); }
    const char* NameAt(int index) override
    {
        const TQvEDArray<CQvEBatchRender*>& list = CQvEBatchRender::GetList();
        return index >= 0 && static_cast<uint32_t>(index) < list.count && list[static_cast<uint32_t>(index)]
                   ? list[static_cast<uint32_t>(index)]->GetName()
                   : "";
    }
};
CBatchRenderPort s_tBatchRenderPort;
const bool s_bBatchRenderPort = (QvESetBatchRenderPort(&s_tBatchRenderPort), true);

} // namespace

// Grows the array by n elements; requests that pointed into the old storage
// are moved to the new one. Returns the first new element.
template <class TArray, class TGet>
auto CQvEBatchRender::ReserveStream(TArray& array, uint32_t n, TGet get) -> decltype(array.data)
{
    const uintptr_t oldBase = reinterpret_cast<uintptr_t>(array.data);
    const uintptr_t oldEnd = reinterpret_cast<uintptr_t>(array.data + array.count);
    const uint32_t oldCount = array.count;
    array.MakeRoom(n);
    array.SetCount(oldCount + n);
    const uintptr_t newBase = reinterpret_cast<uintptr_t>(array.data);
    if (newBase != oldBase && oldBase != 0)
    {
        for (CQvEToRender& r : m_arrQueue)
        {
            auto& p = get(r);
            if (InsideOld(p, oldBase, oldEnd))
                p = array.data + (reinterpret_cast<uintptr_t>(p) - oldBase) / sizeof(*array.data);
        }
    }
    return array.data + oldCount;
}

// Requests ------------------------------------------------------------------

void CQvEToRender::ComputeViewDepth(const CQvEVector3& p)
{
    CQvECamera* camera = g_pRenderContext ? g_pRenderContext->m_pCamera : nullptr;
    if (!camera)
        return;
    const CQvEVector3 offset = p - camera->GetWorldPosition();
    const CQvEVector3 direction = camera->GetDirection();
    m_fSortDepth = plat::D3DXVec3Dot(&offset, &direction);
}

uint32_t CQvEToRender::DeriveLayout() const
{
    uint32_t layout = QV_BATCH_POSITIONS;
    if (m_pNormals)
        layout |= QV_BATCH_NORMALS;
    if (m_pColors)
        layout |= QV_BATCH_COLORS;
    if (m_pUV[2])
        layout |= 0x300;
    else if (m_pUV[1])
        layout |= 0x200;
    else if (m_pUV[0])
        layout |= 0x100;
    return layout;
}

// Life ----------------------------------------------------------------------

CQvEBatchRender::CQvEBatchRender(int sortMode, const char* name) : m_iSortMode(sortMode), m_Name(name ? name : "")
{
    List().Append(this);
    Reset(sortMode);
}

CQvEBatchRender::~CQvEBatchRender()
{
    TQvEDArray<CQvEBatchRender*>& list = List();
    for (uint32_t i = 0; i < list.count; ++i)
    {
        if (list[i] == this)
        {
            list.RemoveAt(i, false);
            break;
        }
    }
    if (s_pDefault == this)
        s_pDefault = nullptr;
    Truncate(0);
}

const TQvEDArray<CQvEBatchRender*>& CQvEBatchRender::GetList() { return List(); }

CQvEBatchRender* CQvEBatchRender::Find(const char* name)
{
    const TQvEDArray<CQvEBatchRender*>& list = List();
    CQvEBatchRender* found = nullptr;
    for (uint32_t i = 0; i < list.count; ++i)
        if (std::strcmp(list[i]->GetName(), name ? name : "") == 0)
            found = list[i];
    return found ? found : s_pDefault;
}

void CQvEBatchRender::Reset(int sortMode)
{
    m_iSortMode = sortMode;
    ReserveStripIndices(120);
    ReserveQuadIndices(120);
    m_fDefaultDepth = 0.0f;
    m_iPeakCount = m_iPeakDraws = m_iFlushes = 0;
    uint32_t counts[CQvEVertexStreams::StreamCount + 1];
    for (uint32_t& c : counts)
        c = kStreamReserve;
    counts[CQvEVertexStreams::Skin] = 0;
    if (g_pQvED3DDevice)
        m_tStreams.Reserve(counts, true);
    Truncate(0);
    m_aRequests.clear();
}

void CQvEBatchRender::Truncate(uint32_t count)
{
    if (count < m_arrQueue.count)
    {
        for (uint32_t i = count; i < m_arrQueue.count; ++i)
            m_arrQueue[i] = CQvEToRender();
        m_arrQueue.SetCount(count);
    }
    if (count == 0)
    {
        for (CQvESubModel* slot : m_arrSlots)
            delete slot;
        m_arrSlots.SetCount(0);
        m_mapSlots.clear();
        for (CQvEShader& s : m_arrSlotShaders)
            s = CQvEShader();
        m_arrSlotShaders.SetCount(0);
        m_arrStates.SetCount(0);
    }
}

// Adding ---------------------------------------------------------------------

uint16_t CQvEBatchRender::FindOrAddRenderState()
{
    RenderState state;
    if (CQvED3DDevice* d = g_pQvED3DDevice)
    {
        const plat::D3DVIEWPORT9& vp = d->m_tCurrentState.m_tViewport;
        state.x = uint16_t(vp.X);
        state.y = uint16_t(vp.Y);
        state.width = uint16_t(vp.Width);
        state.height = uint16_t(vp.Height);
    }
    state.key = g_uShaderContextKey;
    for (uint32_t i = 0; i < m_arrStates.count; ++i)
        if (m_arrStates[i] == state)
            return uint16_t(i);
    m_arrStates.Append(state);
    return uint16_t(m_arrStates.count - 1);
}

uint32_t CQvEBatchRender::GetSlot(const CQvEShader& shader)
{
    const void* id = QvEShaderIdentity(shader);
    auto found = m_mapSlots.find(id);
    if (found != m_mapSlots.end())
        return found->second;
    const uint32_t index = m_arrSlots.count;
    m_mapSlots[id] = index;
    m_arrSlotShaders.Append(shader);
    m_arrSlots.Append(new CQvESubModel);
    return index;
}

CQvEToRender* CQvEBatchRender::AppendRequest()
{
    m_arrQueue.Grow();
    m_arrQueue.SetCount(m_arrQueue.count + 1);
    CQvEToRender* r = &m_arrQueue[m_arrQueue.count - 1];
    *r = CQvEToRender();
    r->m_fSortDepth = m_fDefaultDepth;
    r->m_uStateIndex = FindOrAddRenderState();
    return r;
}

CQvEToRender* CQvEBatchRender::AddToRender(const CQvEShader& shader, uint32_t vertexCount, uint32_t indexCount,
                                           uint32_t format, const uint32_t* sourceIndices)
{
    const uint32_t slotIndex = GetSlot(shader);
    CQvESubModel& slot = *m_arrSlots[slotIndex];
    CQvEToRender* r = AppendRequest();
    r->m_hShader = shader;
    r->m_iVertexCount = int32_t(vertexCount);
    r->m_iIndexCount = int32_t(indexCount);
    const uint32_t base = slot.m_arrPositions.count;
    r->m_uBaseVertex = base;
    if (format & QV_BATCH_POSITIONS)
        r->m_pPositions = ReserveStream(
            slot.m_arrPositions, vertexCount, [](CQvEToRender & x) -> auto& { return x.m_pPositions; });
    else
        slot.m_arrPositions.SetCount(base + vertexCount);
    if (format & QV_BATCH_NORMALS)
        r->m_pNormals = ReserveStream(
            slot.m_arrNormals, vertexCount, [](CQvEToRender & x) -> auto& { return x.m_pNormals; });
    if (format & QV_BATCH_COLORS)
        r->m_pColors = ReserveStream(
            slot.m_arrColors, vertexCount, [](CQvEToRender & x) -> auto& { return x.m_pColors; });
    const uint32_t uv = format & QV_BATCH_UV_MASK;
    if (uv >= 0x100)
        r->m_pUV[0] = ReserveStream(
            slot.m_arrUV0, vertexCount, [](CQvEToRender & x) -> auto& { return x.m_pUV[0]; });
    if (uv >= 0x200)
        r->m_pUV[1] = ReserveStream(
            slot.m_arrUV1, vertexCount, [](CQvEToRender & x) -> auto& { return x.m_pUV[1]; });
    if (uv >= 0x300)
        r->m_pUV[2] = ReserveStream(
            slot.m_arrUV2, vertexCount, [](CQvEToRender & x) -> auto& { return x.m_pUV[2]; });
    r->m_pIndices = ReserveStream(
        slot.m_arrIndices, indexCount, [](CQvEToRender & x) -> auto& { return x.m_pIndices; });
    if (sourceIndices)
        for (uint32_t i = 0; i < indexCount; ++i)
            r->m_pIndices[i] = base + sourceIndices[i];
    return r;
}

CQvEToRender* CQvEBatchRender::AddCallback(CQvERendereable* callback)
{
    CQvEToRender* r = AppendRequest();
    r->m_pCallback = callback;
    return r;
}

void CQvEBatchRender::ReserveShared(TQvEDArray<uint32_t>& list, uint32_t count, bool quads)
{
    if (list.count >= count)
        return;
    const uint32_t wanted = (count + 5) / 6 * 6;
    const uint32_t from = list.count / 6;
    ReserveStream(
        list, wanted - list.count, [](CQvEToRender & x) -> auto& { return x.m_pIndices; });
    for (uint32_t k = from; k < wanted / 6; ++k)
    {
        uint32_t* g = &list[6 * k];
        const uint32_t a = quads ? 4 * k : 2 * k;
        g[0] = a;
        g[1] = a + 1;
        g[2] = a + 2;
        g[3] = a + 1;
        g[4] = a + 3;
        g[5] = a + 2;
    }
}

void CQvEBatchRender::ReserveStripIndices(uint32_t count) { ReserveShared(m_arrStripIndices, count, false); }

void CQvEBatchRender::ReserveQuadIndices(uint32_t count) { ReserveShared(m_arrQuadIndices, count, true); }

// Flushing -------------------------------------------------------------------

namespace {

int ByDepthThenOrder(const CQvEToRender* a, uint32_t ia, const CQvEToRender* b, uint32_t ib)
{
    if (a->m_fSortDepth != b->m_fSortDepth)
        return a->m_fSortDepth > b->m_fSortDepth ? -1 : 1;
    return ia < ib ? -1 : ia > ib ? 1 : 0;
}

int ByShaderThenLayout(const CQvEToRender* a, const CQvEToRender* b)
{
    const uintptr_t sa = reinterpret_cast<uintptr_t>(QvEShaderIdentity(a->m_hShader));
    const uintptr_t sb = reinterpret_cast<uintptr_t>(QvEShaderIdentity(b->m_hShader));
    if (sa != sb)
        return sa < sb ? -1 : 1;
    if (a->m_uLayout != b->m_uLayout)
        return a->m_uLayout < b->m_uLayout ? -1 : 1;
    return 0;
}

} // namespace

void CQvEBatchRender::SortRequests(uint32_t first)
{
    m_arrSorted.SetCount(0);
    for (uint32_t i = first; i < m_arrQueue.count; ++i)
    {
        m_arrQueue[i].m_uLayout = m_arrQueue[i].DeriveLayout();
        m_arrSorted.Append(i);
    }
    if (m_arrSorted.count < 2)
        return;
    CQvEToRender* q = m_arrQueue.data;
    uint32_t* begin = m_arrSorted.begin();
    uint32_t* end = m_arrSorted.end();
    switch (m_iSortMode)
    {
    case 1: std::sort(begin, end, [q](uint32_t a, uint32_t b) { return ByShaderThenLayout(&q[a], &q[b]) < 0; }); break;
    case 2:
    case 5:
        std::sort(begin, end, [q](uint32_t a, uint32_t b) { return ByDepthThenOrder(&q[a], a, &q[b], b) < 0; });
        break;
    case 3:
        std::sort(begin, end, [q](uint32_t a, uint32_t b) {
            const int c = ByShaderThenLayout(&q[a], &q[b]);
            if (c != 0)
                return c < 0;
            return q[a].m_fSortDepth > q[b].m_fSortDepth;
        });
        break;
    case 4:
    {
        std::sort(begin, end, [q](uint32_t a, uint32_t b) { return ByDepthThenOrder(&q[a], a, &q[b], b) < 0; });
        // Within a run of one depth, requests of a shader follow its first one.
        TQvEDArray<uint32_t> run;
        for (uint32_t s = 0; s < m_arrSorted.count;)
        {
            uint32_t e = s + 1;
            while (e < m_arrSorted.count && q[m_arrSorted[e]].m_fSortDepth == q[m_arrSorted[s]].m_fSortDepth)
                ++e;
            if (e - s > 2)
            {
                run.SetCount(0);
                TQvEDArray<bool> taken;
                taken.SetCountZeroed(e - s, true);
                for (uint32_t i = s; i < e; ++i)
                {
                    if (taken[i - s])
                        continue;
                    const void* shader = QvEShaderIdentity(q[m_arrSorted[i]].m_hShader);
                    for (uint32_t j = i; j < e; ++j)
                        if (!taken[j - s] && QvEShaderIdentity(q[m_arrSorted[j]].m_hShader) == shader)
                        {
                            taken[j - s] = true;
                            run.Append(m_arrSorted[j]);
                        }
                }
                std::copy(run.begin(), run.end(), m_arrSorted.begin() + s);
            }
            s = e;
        }
        break;
    }
    default: break;
    }
}

void CQvEBatchRender::ApplyState(const RenderState& state)
{
    if (CQvED3DDevice* d = g_pQvED3DDevice)
    {
        plat::D3DVIEWPORT9 vp{};
        vp.X = state.x;
        vp.Y = state.y;
        vp.Width = state.width;
        vp.Height = state.height;
        vp.MinZ = 0.0f;
        vp.MaxZ = 1.0f;
        d->SetViewport(vp);
    }
    g_uShaderContextKey = state.key;
}

void CQvEBatchRender::DrawSlots()
{
    CQvED3DDevice* d = g_pQvED3DDevice;
    for (uint32_t i = 0; i < m_arrSlots.count; ++i)
    {
        const CQvESubModel& slot = *m_arrSlots[i];
        if (!d)
            continue;
        m_tStreams.Upload(slot, true);
        m_tStreams.Apply();
        QvEShaderDrawIndexed(m_arrSlotShaders[i], 0, 0, slot.m_arrPositions.count, 0, slot.m_arrIndices.count / 3);
    }
}

namespace {

template <class T>
void CopyStream(CQvEVertexBuffer& buffer, uint32_t& counted, uint32_t total, const TQvEDArray<uint32_t>& order,
                CQvEToRender* q, uint32_t from, uint32_t to, T* CQvEToRender::*member)
{
    counted = total;
    if (total == 0)
        return;
    auto* out = static_cast<T*>(buffer.Lock(total * uint32_t(sizeof(T))));
    if (!out)
    {
        counted = 0;
        return;
    }
    for (uint32_t h = from; h < to; ++h)
    {
        const CQvEToRender& r = q[order[h]];
        if (r.*member && r.m_iVertexCount > 0)
            std::memcpy(out, r.*member, size_t(r.m_iVertexCount) * sizeof(T));
        out += r.m_iVertexCount > 0 ? r.m_iVertexCount : 0;
    }
    buffer.Unlock();
}

void CopyUV(CQvEVertexBuffer& buffer, uint32_t& counted, uint32_t total, const TQvEDArray<uint32_t>& order,
            CQvEToRender* q, uint32_t from, uint32_t to, int set)
{
    counted = total;
    if (total == 0)
        return;
    auto* out = static_cast<CQvEVector2*>(buffer.Lock(total * uint32_t(sizeof(CQvEVector2))));
    if (!out)
    {
        counted = 0;
        return;
    }
    for (uint32_t h = from; h < to; ++h)
    {
        const CQvEToRender& r = q[order[h]];
        if (r.m_pUV[set] && r.m_iVertexCount > 0)
            std::memcpy(out, r.m_pUV[set], size_t(r.m_iVertexCount) * sizeof(CQvEVector2));
        out += r.m_iVertexCount > 0 ? r.m_iVertexCount : 0;
    }
    buffer.Unlock();
}

} // namespace

void CQvEBatchRender::DrawRun(uint32_t from, uint32_t to)
{
    CQvED3DDevice* d = g_pQvED3DDevice;
    CQvEToRender* q = m_arrQueue.data;
    uint32_t vertices = 0, indices = 0;
    for (uint32_t h = from; h < to; ++h)
    {
        vertices += uint32_t(std::max(q[m_arrSorted[h]].m_iVertexCount, 0));
        indices += uint32_t(std::max(q[m_arrSorted[h]].m_iIndexCount, 0));
    }
    const CQvEToRender& head = q[m_arrSorted[from]];
    const uint32_t layout = head.m_uLayout;
    CQvEVertexStreams& s = m_tStreams;
    for (uint32_t& c : s.m_aCounts)
        c = 0;
    CopyStream(s.m_aStreams[CQvEVertexStreams::Positions], s.m_aCounts[CQvEVertexStreams::Positions], vertices,
               m_arrSorted, q, from, to, &CQvEToRender::m_pPositions);
    if (layout & QV_BATCH_NORMALS)
        CopyStream(s.m_aStreams[CQvEVertexStreams::Normals], s.m_aCounts[CQvEVertexStreams::Normals], vertices,
                   m_arrSorted, q, from, to, &CQvEToRender::m_pNormals);
    if (layout & QV_BATCH_COLORS)
        CopyStream(s.m_aStreams[CQvEVertexStreams::Colors], s.m_aCounts[CQvEVertexStreams::Colors], vertices,
                   m_arrSorted, q, from, to, &CQvEToRender::m_pColors);
    const uint32_t uvSets = (layout & QV_BATCH_UV_MASK) >> 8;
    for (uint32_t set = 0; set < uvSets && set < 3; ++set)
        CopyUV(s.m_aStreams[CQvEVertexStreams::Tex0 + set], s.m_aCounts[CQvEVertexStreams::Tex0 + set], vertices,
               m_arrSorted, q, from, to, int(set));
    s.m_uIndexCount = 0;
    if (indices > 0)
    {
        uint32_t* out = s.m_tIndices.Lock(indices);
        if (out)
        {
            uint32_t v = 0;
            for (uint32_t h = from; h < to; ++h)
            {
                const CQvEToRender& r = q[m_arrSorted[h]];
                const uint32_t n = uint32_t(std::max(r.m_iIndexCount, 0));
                if (r.m_pIndices)
                {
                    if (r.m_uBaseVertex == v)
                        std::memcpy(out, r.m_pIndices, size_t(n) * 4);
                    else
                        for (uint32_t i = 0; i < n; ++i)
                            out[i] = r.m_pIndices[i] - r.m_uBaseVertex + v;
                }
                out += n;
                v += uint32_t(std::max(r.m_iVertexCount, 0));
            }
            s.m_tIndices.Unlock();
            s.m_uIndexCount = indices;
        }
    }
    if (d)
    {
        s.Apply();
        CQvEShader shader = head.m_hShader;
        QvEShaderDrawIndexed(shader, 0, 0, vertices, 0, s.m_uIndexCount / 3);
    }
    ++m_iDrawCalls;
}

void CQvEBatchRender::BatchRender(uint32_t first, const CQvEMatrix& world, uint32_t modelFlagMask)
{
    CQvEProfileScope scope("CQvEBatchRender::BatchRender");
    QueueGeometry();
    ++m_iFlushes;
    m_iDrawCalls = 0;
    CQvED3DDevice* d = g_pQvED3DDevice;
    if (d)
        d->SetTransform(plat::D3DTS_WORLD, world);
    if (first > m_arrQueue.count)
        first = m_arrQueue.count;

    if (m_iSortMode == 1 && first == 0)
    {
        DrawSlots();
        m_iLastCount = int32_t(m_arrQueue.count);
        m_iPeakCount = std::max(m_iPeakCount, m_iLastCount);
        m_iPeakDraws = std::max(m_iPeakDraws, int32_t(m_arrSlots.count));
        Truncate(0);
        return;
    }

    SortRequests(first);
    RenderState saved;
    if (d)
    {
        const plat::D3DVIEWPORT9& vp = d->m_tCurrentState.m_tViewport;
        saved.x = uint16_t(vp.X);
        saved.y = uint16_t(vp.Y);
        saved.width = uint16_t(vp.Width);
        saved.height = uint16_t(vp.Height);
    }
    saved.key = g_uShaderContextKey;
    const plat::D3DVIEWPORT9 savedViewport = d ? d->m_tCurrentState.m_tViewport : plat::D3DVIEWPORT9{};
    RenderState current = saved;

    const uint32_t ordered = m_arrSorted.count;
    for (uint32_t h = 0; h < ordered;)
    {
        const uint32_t index = m_arrSorted[h];
        const uint16_t stateIndex = m_arrQueue[index].m_uStateIndex;
        if (stateIndex < m_arrStates.count && !(m_arrStates[stateIndex] == current))
        {
            current = m_arrStates[stateIndex];
            ApplyState(current);
        }
        if (m_arrQueue[index].m_hModel)
        {
            // Copies: drawing may queue requests and move the queue.
            CQvEModel model = *m_arrQueue[index].m_hModel;
            CQvEToRender request = m_arrQueue[index];
            std::vector<uint8_t> savedValues;
            if (request.m_pConstants)
                QvEShaderOverlayValues(request.m_hShader, request.m_pConstants, savedValues);
            const uint32_t flags = (request.m_uModelFlags & modelFlagMask) | CQvEModel::DRAW_NOW;
            const void* shader = request.m_hShader.IsEmpty() ? nullptr : &request.m_hShader;
            if (request.m_pObject)
                model.RenderObject(request.m_pObject, request.m_fAlpha, flags, shader);
            else
                model.Render(request.m_mWorld, nullptr, request.m_fAlpha, flags, shader);
            if (request.m_pConstants)
                QvEShaderRestoreValues(request.m_hShader, savedValues);
            if (d)
                d->SetTransform(plat::D3DTS_WORLD, world);
            ++h;
        }
        else if (CQvERendereable* callback = m_arrQueue[index].m_pCallback)
        {
            callback->Render();
            ++h;
            if (d)
                d->SetTransform(plat::D3DTS_WORLD, world);
            ApplyState(current);
        }
        else
        {
            const CQvEToRender& head = m_arrQueue[index];
            const void* shader = QvEShaderIdentity(head.m_hShader);
            uint32_t e = h + 1;
            while (e < ordered)
            {
                const CQvEToRender& r = m_arrQueue[m_arrSorted[e]];
                if (r.m_hModel || r.m_pCallback || QvEShaderIdentity(r.m_hShader) != shader ||
                    r.m_uLayout != head.m_uLayout || r.m_uStateIndex != head.m_uStateIndex)
                    break;
                ++e;
            }
            DrawRun(h, e);
            h = e;
        }
    }
    if (d)
        d->SetViewport(savedViewport);
    g_uShaderContextKey = saved.key;
    m_iLastCount = int32_t(ordered);
    m_iPeakCount = std::max(m_iPeakCount, m_iLastCount);
    m_iPeakDraws = std::max(m_iPeakDraws, m_iDrawCalls);
    Truncate(first);
}

// Builders -------------------------------------------------------------------

void CQvEBatchRender::AddQuad3D(const CQvEVector3& centre, const CQvEVector3& normal, const CQvEVector3& axis,
                                float size, const CQvEShader& shader, const float uv[4], uint32_t colour, float alpha)
{
    const CQvEVector3 dAxis = ScaledTo(axis, size);
    CQvEVector3 cross;
    cross.Cross(axis, normal);
    const CQvEVector3 l = ScaledTo(cross, size);
    CQvEToRender* r = AddToRender(shader, 4, 6, QV_BATCH_POSITIONS | QV_BATCH_NORMALS | QV_BATCH_COLORS | 0x100,
                                  m_arrStripIndices.data);
    r->ComputeViewDepth(centre);
    const uint32_t argb = WithAlpha(colour, alpha);
    const CQvEVector3 corners[4] = {centre - dAxis - l, centre - dAxis + l, centre + dAxis - l, centre + dAxis + l};
    const float us[4][2] = {{uv[0], uv[1]}, {uv[0], uv[3]}, {uv[2], uv[1]}, {uv[2], uv[3]}};
    for (int i = 0; i < 4; ++i)
    {
        r->m_pPositions[i] = corners[i];
        r->m_pNormals[i] = normal;
        r->m_pColors[i] = argb;
        r->m_pUV[0][i] = CQvEVector2(us[i][0], us[i][1]);
    }
}

namespace {

CQvEVector3 ToScreen(float x, float y)
{
    CQvEVector3 p(x, y, 0.0f);
    if (CQvED3DDevice* d = g_pQvED3DDevice)
    {
        if (d->IsScreenMatrixOutOfDate())
            d->UpdateScreenMatrix();
        p.TransformCoord(d->m_mScreen);
    }
    return p;
}

} // namespace

void CQvEBatchRender::AddScreenQuad(const float rect[4], const float uv[4], const CQvEShader& shader, uint32_t colour)
{
    CQvEToRender* r = AddToRender(shader, 4, 6, QV_BATCH_POSITIONS | QV_BATCH_COLORS | 0x100, m_arrQuadIndices.data);
    const float l = rect[0] - 0.5f, t = rect[1] - 0.5f, rr = rect[2] - 0.5f, b = rect[3] - 0.5f;
    r->m_pPositions[0] = ToScreen(l, t);
    r->m_pPositions[1] = ToScreen(rr, t);
    r->m_pPositions[2] = ToScreen(l, b);
    r->m_pPositions[3] = ToScreen(rr, b);
    const float us[4][2] = {{uv[0], uv[1]}, {uv[2], uv[1]}, {uv[0], uv[3]}, {uv[2], uv[3]}};
    for (int i = 0; i < 4; ++i)
    {
        r->m_pColors[i] = colour;
        r->m_pUV[0][i] = CQvEVector2(us[i][0], us[i][1]);
    }
}

void CQvEBatchRender::AddScreenQuadScaled(const float rect[4], const float uv[4], const CQvEShader& shader,
                                          uint32_t colour)
{
    const float sx = g_tDeviceApp.m_fScale2DX, sy = g_tDeviceApp.m_fScale2DY;
    const float scaled[4] = {rect[0] * sx, rect[1] * sy, rect[2] * sx, rect[3] * sy};
    AddScreenQuad(scaled, uv, shader, colour);
}

void CQvEBatchRender::AddRotatedScreenQuad(const CQvETexture& texture, DWORD srcBlend, DWORD destBlend, DWORD blendOp,
                                           const float rect[4], const float uv[4], float angle, uint32_t colour)
{
    const CQvEShader shader = CQvEShader::CreateFromTextureT(texture, srcBlend, destBlend, blendOp);
    const float sx = g_tDeviceApp.m_fScale2DX, sy = g_tDeviceApp.m_fScale2DY;
    const float l = rect[0] * sx, t = rect[1] * sy, rr = rect[2] * sx, b = rect[3] * sy;
    const float cx = (l + rr) * 0.5f, cy = (t + b) * 0.5f;
    const float c = std::cos(angle), s = std::sin(angle);
    auto turned = [&](float x, float y) {
        const float dx = x - cx, dy = y - cy;
        return ToScreen(cx + dx * c - dy * s, cy + dx * s + dy * c);
    };
    CQvEToRender* r = AddToRender(shader, 4, 6, QV_BATCH_POSITIONS | QV_BATCH_COLORS | 0x100, m_arrQuadIndices.data);
    r->m_pPositions[0] = turned(l, t);
    r->m_pPositions[1] = turned(rr, t);
    r->m_pPositions[2] = turned(l, b);
    r->m_pPositions[3] = turned(rr, b);
    const float us[4][2] = {{uv[0], uv[1]}, {uv[2], uv[1]}, {uv[0], uv[3]}, {uv[2], uv[3]}};
    for (int i = 0; i < 4; ++i)
    {
        r->m_pColors[i] = colour;
        r->m_pUV[0][i] = CQvEVector2(us[i][0], us[i][1]);
    }
}

void CQvEViewSpriteBasis::Update()
{
    CQvED3DDevice* d = g_pQvED3DDevice;
    if (d)
    {
        const plat::D3DVIEWPORT9& vp = d->m_tCurrentState.m_tViewport;
        m_fViewport[0] = float(vp.X);
        m_fViewport[1] = float(vp.Y);
        m_fViewport[2] = float(vp.Width);
        m_fViewport[3] = float(vp.Height);
        m_fViewport[4] = vp.MinZ;
        m_fViewport[5] = vp.MaxZ;
    }
    CQvECamera* camera = g_pRenderContext ? g_pRenderContext->m_pCamera : nullptr;
    if (camera)
    {
        m_vHorizontal = camera->GetRight() * camera->m_fTanHalfFovH;
        m_vVertical = camera->GetUp() * camera->m_fTanHalfFovV;
        m_vEye = camera->GetWorldPosition();
        m_vCentre = m_vEye + camera->GetDirection();
    }
    m_fInvWidth = m_fViewport[2] != 0.0f ? 1.0f / m_fViewport[2] : 1.0f;
    m_fInvHeight = m_fViewport[3] != 0.0f ? 1.0f / m_fViewport[3] : 1.0f;
}

void CQvEBatchRender::AddViewSprite(float x, float y, float size, float angle, const CQvEShader& shader,
                                    const float uv[4], uint32_t colour, const CQvEViewSpriteBasis& basis)
{
    const float ox = (x * basis.m_fInvWidth - 0.5f) * 2.0f;
    const float oy = (y * basis.m_fInvHeight - 0.5f) * 2.0f;
    const float c = std::cos(angle), s = std::sin(angle);
    const float h = size * 0.5f;
    const float corners[4][2] = {{-h, -h}, {-h, h}, {h, -h}, {h, h}};
    CQvEToRender* r = AddToRender(shader, 4, 6, QV_BATCH_POSITIONS | QV_BATCH_COLORS | 0x100, m_arrStripIndices.data);
    r->ComputeViewDepth(basis.m_vEye);
    const float us[4][2] = {{uv[0], uv[1]}, {uv[0], uv[3]}, {uv[2], uv[1]}, {uv[2], uv[3]}};
    for (int i = 0; i < 4; ++i)
    {
        const float px = corners[i][0] * c - corners[i][1] * s + ox;
        const float py = corners[i][0] * s + corners[i][1] * c + oy;
        r->m_pPositions[i] = basis.m_vCentre + basis.m_vHorizontal * px - basis.m_vVertical * py;
        r->m_pColors[i] = colour;
        r->m_pUV[0][i] = CQvEVector2(us[i][0], us[i][1]);
    }
}

void CQvEBatchRender::AddViewSpriteWrapped(float x, float y, float size, float angle, const CQvEShader& shader,
                                           const float uv[4], uint32_t colour, const CQvEViewSpriteBasis& basis)
{
    AddViewSprite(x, y, size, angle, shader, uv, colour, basis);
    const float left = basis.m_fViewport[0], top = basis.m_fViewport[1];
    const float width = basis.m_fViewport[2], height = basis.m_fViewport[3];
    const float h = height * size * 0.5f;
    auto vertical = [&](float px) {
        if (y < top + h)
            AddViewSprite(px, y + height, size, angle, shader, uv, colour, basis);
        if (y > top + height - h)
            AddViewSprite(px, y - height, size, angle, shader, uv, colour, basis);
    };
    vertical(x);
    if (x < left + h)
    {
        AddViewSprite(x + width, y, size, angle, shader, uv, colour, basis);
        vertical(x + width);
    }
    if (x > left + width - h)
    {
        AddViewSprite(x - width, y, size, angle, shader, uv, colour, basis);
        vertical(x - width);
    }
}

void CQvEBatchRender::AddModel(const CQvEModel& model, const CQvEMatrix& world, float alpha, uint32_t flags)
{
    CQvEToRender* r = AppendRequest();
    const CQvEBox box = model.GetBoundingBox();
    CQvEVector3 centre = (box.min + box.max) * 0.5f;
    // The box's corners are symmetric about its centre, so the centre of the
    // placed box is the placed centre.
    centre.TransformCoord(world);
    r->ComputeViewDepth(centre);
    r->m_hModel = model;
    r->m_mWorld = world;
    r->m_fAlpha = alpha;
    r->m_uModelFlags = flags;
}

void CQvEBatchRender::AddObject(CQvE3DObject* object, float alpha, uint32_t deferredFlags)
{
    if (!object)
        return;
    object->EnsureWorldBounds();
    const CQvEBox box = object->m_tWorldBox;
    const CQvEMatrix world = object->GetWorldMatrix();
    CQvEToRender* r = AppendRequest();
    r->ComputeViewDepth((box.min + box.max) * 0.5f);
    // Behind everything: the first of a far-to-near flush.
    if (object->m_uObjectFlags & CQvE3DObject::OBJ_DRAWN_BEHIND)
        r->m_fSortDepth = QV_FLOAT_MAX;
    r->m_hModel = object->m_tModel;
    r->m_pObject = object;
    r->m_mWorld = world;
    r->m_fAlpha = alpha;
    r->m_uModelFlags = deferredFlags;
}

void CQvEBatchRender::AddSubMesh(const CQvEModel& model, uint32_t group, const CQvEMatrix& world)
{
    const CQvEModelResource* res = model.GetResource();
    if (!res || group >= res->m_arrGroups.count)
        return;
    const CQvEModelResource::IndexGroup& g = res->m_arrGroups[group];
    const CQvESubModel& mesh = res->m_tMesh;
    const uint32_t vertices = mesh.m_arrPositions.count;
    if (uint64_t(g.m_uBaseVertex) + g.m_uVertexCount > vertices ||
        uint64_t(g.m_uFirstIndex) + g.m_uIndexCount > mesh.m_arrIndices.count)
        return;
    const bool normals = vertices > 0 && mesh.m_arrNormals.count == vertices;
    const bool colours = vertices > 0 && mesh.m_arrColors.count == vertices;
    const CQvEVector2Array* uvs[3] = {&mesh.m_arrUV0, &mesh.m_arrUV1, &mesh.m_arrUV2};
    uint32_t uvSets = 0;
    while (uvSets < 3 && vertices > 0 && uvs[uvSets]->count == vertices)
        ++uvSets;
    // Colours and texture coordinates are copied rather than pointed at:
    // the model may be released before the flush.
    const uint32_t format =
        QV_BATCH_POSITIONS | (normals ? QV_BATCH_NORMALS : 0) | (colours ? QV_BATCH_COLORS : 0) | (uvSets << 8);
    const CQvEShader shader(g.m_hShader.c_str());
    CQvEToRender* r = AddToRender(shader, g.m_uVertexCount, g.m_uIndexCount, format);
    const SCameraAxes axes = CurrentAxes();
    CQvEMatrix m = world;
    const float pull = -(1.0f / 256.0f) / kGlobalScale;
    m.m[3][0] += axes.direction.x * pull;
    m.m[3][1] += axes.direction.y * pull;
    m.m[3][2] += axes.direction.z * pull;
    for (uint32_t i = 0; i < g.m_uVertexCount; ++i)
    {
        const uint32_t v = g.m_uBaseVertex + i;
        CQvEVector3 p = mesh.m_arrPositions[v];
        p.TransformCoord(m);
        r->m_pPositions[i] = p;
        if (normals)
        {
            CQvEVector3 n = mesh.m_arrNormals[v];
            n.TransformNormal(m);
            r->m_pNormals[i] = n;
        }
        if (colours)
            r->m_pColors[i] = mesh.m_arrColors[v];
        for (uint32_t set = 0; set < uvSets; ++set)
            r->m_pUV[set][i] = (*uvs[set])[v];
    }
    const uint32_t base = r->m_uBaseVertex;
    for (uint32_t i = 0; i < g.m_uIndexCount; ++i)
    {
        const uint32_t source = mesh.m_arrIndices[g.m_uFirstIndex + i];
        // An index outside the group's range (a damaged group) is pinned to its first vertex.
        const bool inside = source >= g.m_uBaseVertex && source - g.m_uBaseVertex < g.m_uVertexCount;
        r->m_pIndices[i] = base + (inside ? source - g.m_uBaseVertex : 0);
    }
}

// Vertex-by-vertex geometry ---------------------------------------------------

CQvEBatchGeometry* CQvEBatchRender::AddToRender(const char* shader, uint32_t vertexCount, uint32_t indexCount,
                                                uint32_t fvf, bool strip)
{
    CQvEBatchGeometry& request = m_aRequests.emplace_back();
    request.m_Shader = shader ? shader : "";
    request.m_uFVF = fvf;
    request.m_uIndexCount = indexCount;
    request.m_bStrip = strip;
    request.m_aVertices.resize(vertexCount);
    if (strip)
        ReserveStripIndices(indexCount);
    else
        ReserveQuadIndices(indexCount);
    return &request;
}

void CQvEBatchRender::QueueGeometry()
{
    std::vector<CQvEBatchGeometry> pending;
    pending.swap(m_aRequests);
    for (const CQvEBatchGeometry& g : pending)
    {
        CQvEShader shader(g.m_Shader.c_str());
        if (!g.m_Texture.IsEmpty())
        {
            CQvETexture texture;
            texture.Load(g.m_Texture.c_str(), 0);
            shader = g.m_bAlphaBlend ? CQvEShader::CreateFromTextureT(texture, 5, 6, 1)
                                     : CQvEShader::CreateFromTexture(texture);
        }
        // The switches go to the shader as its own flags do: culling off on the shader object,
        // the depth test on this handle's pass flags.
        if (CQvEShaderResource* resource = shader.GetResource(); resource && g.m_bCullOff)
            resource->m_uFlags |= 1;
        if (g.m_bDepthTest)
            shader.m_uPassFlags = uint8_t(shader.GetFirstPassFlags() | CQvEPass::FLAG_DEPTH_TEST);
        const uint32_t n = uint32_t(g.m_aVertices.size());
        const bool uv = (g.m_uFVF & 0xF00) != 0;
        TQvEDArray<uint32_t>& list = g.m_bStrip ? m_arrStripIndices : m_arrQuadIndices;
        if (g.m_bStrip)
            ReserveStripIndices(g.m_uIndexCount);
        else
            ReserveQuadIndices(g.m_uIndexCount);
        CQvEToRender* r = AddToRender(shader, n, g.m_uIndexCount,
                                      QV_BATCH_POSITIONS | QV_BATCH_COLORS | (uv ? 0x100u : 0u), list.data);
        r->m_fSortDepth = g.m_fSortDepth;
        for (uint32_t i = 0; i < n; ++i)
        {
            r->m_pPositions[i] = g.m_aVertices[i].position;
            r->m_pColors[i] = g.m_aVertices[i].colour;
            if (uv)
                r->m_pUV[0][i] = CQvEVector2(g.m_aVertices[i].u, g.m_aVertices[i].v);
        }
    }
}

void CQvEBatchRender::AddBillboard(const CQvEVector3& position, float size, const CQvEShader& shader,
                                   const float rect[4], uint32_t colour, float alpha)
{
    const SCameraAxes axes = CurrentAxes();
    const CQvEVector3 r = axes.right * (size * 0.5f);
    const CQvEVector3 u = axes.up * (size * 0.5f);
    CQvEToRender* request =
        AddToRender(shader, 4, 6, QV_BATCH_POSITIONS | QV_BATCH_COLORS | 0x100, m_arrStripIndices.data);
    request->m_fSortDepth = Dot(position - axes.eye, axes.direction);
    const uint32_t argb = WithAlpha(colour, alpha);
    const CQvEVector3 corners[4] = {position - r - u, position - r + u, position + r - u, position + r + u};
    const float uv[4][2] = {{rect[0], rect[1]}, {rect[0], rect[3]}, {rect[2], rect[1]}, {rect[2], rect[3]}};
    for (int i = 0; i < 4; ++i)
    {
        request->m_pPositions[i] = corners[i];
        request->m_pColors[i] = argb;
        request->m_pUV[0][i] = CQvEVector2(uv[i][0], uv[i][1]);
    }
}

void CQvEBatchRender::AddBillboardRotated(const CQvEVector3& centre, float size, float angle, const char* shader,
                                          const float rect[4], uint32_t colour, float alpha)
{
    const SCameraAxes axes = CurrentAxes();
    CQvEVector3 axis = axes.direction;
    float length;
    axis.NormalizeKeepLength(length);
    const float c = std::cos(angle), s = std::sin(angle);
    auto turn = [&](const CQvEVector3& v) {
        CQvEVector3 side;
        side.Cross(axis, v);
        return v * c + side * s;
    };
    const CQvEVector3 r = turn(axes.right * (size * 0.5f));
    const CQvEVector3 u = turn(axes.up * (size * 0.5f));
    CQvEBatchGeometry* request = AddToRender(shader, 4, 6, kFormatColourUV, false);
    request->m_fSortDepth = Dot(centre - axes.eye, axes.direction);
    const uint32_t argb = WithAlpha(colour, alpha);
    const CQvEVector3 corners[4] = {centre - r - u, centre - r + u, centre + r - u, centre + r + u};
    const float uv[4][2] = {{rect[0], rect[1]}, {rect[0], rect[3]}, {rect[2], rect[1]}, {rect[2], rect[3]}};
    for (int i = 0; i < 4; ++i)
        request->m_aVertices[i] = SQvEBatchVertex{corners[i], argb, uv[i][0], uv[i][1]};
}

void CQvEBatchRender::AddSegment(const CQvEVector3& a, const CQvEVector3& b, float width, const char* shader,
                                 const float rect[4], uint32_t colour, float alpha)
{
    const SCameraAxes axes = CurrentAxes();
    CQvEVector3 n;
    n.Cross(a - b, axes.eye - b);
    // A segment pointing at the eye has no side; it is left flat rather
    // than scaled by infinity.
    const float lengthSq = n.LengthSq();
    if (lengthSq > 0.0f)
        n *= (width * 0.5f) / ApproxSqrt(lengthSq);
    CQvEBatchGeometry* request = AddToRender(shader, 4, 6, kFormatColourUV, false);
    request->m_fSortDepth = Dot(b - axes.eye, axes.direction);
    const uint32_t argb = WithAlpha(colour, alpha);
    request->m_aVertices[0] = SQvEBatchVertex{b - n, argb, rect[2], rect[3]};
    request->m_aVertices[1] = SQvEBatchVertex{b + n, argb, rect[2], rect[1]};
    request->m_aVertices[2] = SQvEBatchVertex{a - n, argb, rect[0], rect[3]};
    request->m_aVertices[3] = SQvEBatchVertex{a + n, argb, rect[0], rect[1]};
}

void CQvEBatchRender::AddQuad3D(const CQvEVector3& centre, const CQvEVector3& normal, const CQvEVector3& along,
                                float size, const char* shader, const float rect[4], uint32_t colour)
{
    CQvEVector3 first = along, second;
    float length;
    first.NormalizeKeepLength(length);
    second.NormalizedCross(normal, first);
    first *= size * 0.5f;
    second *= size * 0.5f;
    const SCameraAxes axes = CurrentAxes();
    CQvEBatchGeometry* request = AddToRender(shader, 4, 6, kFormatColourUV, false);
    request->m_fSortDepth = Dot(centre - axes.eye, axes.direction);
    const CQvEVector3 corners[4] = {centre - first - second, centre - first + second, centre + first - second,
                                    centre + first + second};
    const float uv[4][2] = {{rect[0], rect[1]}, {rect[0], rect[3]}, {rect[2], rect[1]}, {rect[2], rect[3]}};
    for (int i = 0; i < 4; ++i)
        request->m_aVertices[i] = SQvEBatchVertex{corners[i], colour, uv[i][0], uv[i][1]};
}
