#include "match/pitch/QvGoalModel.h"

#include <atomic>
#include <cmath>
#include <cstdio>

#include "core/QvELog.h"
#include "core/math/QvEHitInfo.h"
#include "platform/d3dx/D3DXMath.h"
#include "render/QvEVertexBuffer.h"
#include "scene/QvEScene.h"
#include "scene/model/QvEModelResource.h"
#include "scene/trees/QvEGeometryTree.h"

int32_t CQvGoalModel::s_iType = -1;

TQvEDArray<CQvnGoalNetPush> g_arrGoalNetPushes;

namespace {

// The two back top corners of the net stay put within this squared distance.
constexpr double kCornerDistanceSq = 0.1089;
constexpr float kLinkThreshold = 0.9f;

CQvEVector3 NormalisedGoalModel(const CQvEVector3& v)
{
    CQvEVector3 n = v;
    float length;
    n.NormalizeKeepLength(length);
    return n;
}

} // namespace

CQvGoalModel::CQvGoalModel()
{
    CQvEModel source = CQvEModel::Load("Porteria.qom", "");
    BuildNet(source);
    source.Clear();
}

CQvGoalModel::~CQvGoalModel() = default;

float CQvGoalModel::Now() { return CQvEScene::s_pCurrent ? CQvEScene::s_pCurrent->m_fTime : 0.0f; }

CQvEVector3* CQvGoalModel::Positions() const
{
    CQvEModelResource* res = m_tModel.GetResource();
    return res ? res->m_tMesh.m_arrPositions.data : nullptr;
}

void CQvGoalModel::BuildNet(const CQvEModel& source)
{
    m_arrVertices.clear();
    m_fLastPushTime = kNeverPushed;
    m_bNetChanged = false;
    m_uObjectFlags |= 0x1000;

    // Each goal deforms on its own, so it needs a model of its own. The
    // name only has to be unique in the run (an address cut to 32 bits is not).
    static std::atomic<uint32_t> s_uCounter{0};
    char name[32];
    std::snprintf(name, sizeof(name), "Goal_%08x", unsigned(++s_uCounter));
    CQvEModel own;
    own.LoadInto(name, "");
    CQvEModelResource* res = own.GetResource();
    const CQvEModelResource* src = source.GetResource();
    // A missing model file is reported by the model cache (which keeps an empty record for it); the goal is
    // rigid, and it is no goal without a net.
    if (!res || !src || res == src || src->m_tMesh.m_arrPositions.count == 0)
    {
        SetModel(own);
        return;
    }
    res->Copy(*src);
    SetModel(own);
    own.WeldGroups();

    CQvESubModel& mesh = res->m_tMesh;
    const uint32_t count = mesh.m_arrPositions.count;
    m_arrVertices.resize(count);
    for (uint32_t i = 0; i < count; ++i)
        m_arrVertices[i].index = i;

    CQvEVector3* p = mesh.m_arrPositions.data;
    bool anyRed = false;
    for (const CQvEModelResource::IndexGroup& group : res->m_arrGroups)
    {
        // The net's material name, compared case by case.
        if (group.m_hShader != "RED")
            continue;
        anyRed = true;
        const uint32_t end = group.m_uFirstIndex + group.m_uIndexCount;
        if (end > mesh.m_arrIndices.count || end < group.m_uFirstIndex)
            continue;
        for (uint32_t t = group.m_uFirstIndex; t + 3 <= end; t += 3)
        {
            const uint32_t i0 = mesh.m_arrIndices[t], i1 = mesh.m_arrIndices[t + 1], i2 = mesh.m_arrIndices[t + 2];
            if (i0 >= count || i1 >= count || i2 >= count)
                continue;
            const CQvEVector3 e1 = p[i1] - p[i0], e2 = p[i2] - p[i1];
            CQvEVector3 n;
            n.Cross(e1, e2);
            n = NormalisedGoalModel(n);
            // Roof (y dropped, links and texture along x and z), sides (x
            // dropped, along z and y), back (z dropped, along x and y).
            if (n.y >= 0.8f)
                LinkFace(i0, i1, i2, 1, 0, 2);
            if (std::fabs(n.x) >= 0.8f)
                LinkFace(i0, i1, i2, 0, 2, 1);
            if (n.z <= -0.8f)
                LinkFace(i0, i1, i2, 2, 0, 1);
        }
    }
    if (!anyRed)
        LogPrintf("#![CQvGoalModel] El modelo de porteria no tiene red (RED): la porteria sera rigida\n");

    // Every stream once, not dynamic; the net's positions become dynamic at
    // their first rewrite.
    if (!res->m_pStreams)
        res->m_pStreams = new CQvEVertexStreams;
    res->m_pStreams->Upload(mesh, false);
    res->m_uFlags &= ~(QV_MODEL_STREAMS_STALE | QV_MODEL_DYNAMIC_STREAMS);

    m_fLastPushTime = kNeverPushed;
    m_bNetChanged = false;
    // Only linked vertices are simulated; the frame and corners never move.
    std::erase_if(m_arrVertices, [](const Vertex& v) { return !v.HasLink(); });
}

void CQvGoalModel::LinkFace(uint32_t i0, uint32_t i1, uint32_t i2, int dropped, int first, int second)
{
    CQvESubModel& mesh = m_tModel.GetResource()->m_tMesh;
    const CQvEVector3* p = mesh.m_arrPositions.data;
    const uint32_t corners[3] = {i0, i1, i2};
    for (int e = 0; e < 3; ++e)
    {
        const uint32_t a = corners[e], b = corners[(e + 1) % 3];
        float d[3] = {p[b].x - p[a].x, p[b].y - p[a].y, p[b].z - p[a].z};
        d[dropped] = 0.0f;
        const CQvEVector3 unit = NormalisedGoalModel(CQvEVector3(d[0], d[1], d[2]));
        const float c[3] = {unit.x, unit.y, unit.z};
        LinkEdge(c[first], a, b, 0, 1);
        LinkEdge(c[second], a, b, 2, 3);
    }
    if (mesh.m_arrUV0.count < mesh.m_arrPositions.count)
        return;
    for (uint32_t i : corners)
    {
        const float q[3] = {p[i].x, p[i].y, p[i].z};
        mesh.m_arrUV0[i] = CQvEVector2(q[first] * 3.0f, q[second] * 3.0f);
    }
}

bool CQvGoalModel::IsFree(uint32_t vertex) const
{
    const CQvEVector3& p = Positions()[vertex];
    const double x = p.x, y = p.y, z = p.z;
    if (z < -2.5 || z > -0.1 || y <= 0.05)
        return false;
    const double dxa = x - 3.7, dxb = x + 3.7, dy = y - 2.44, dz = z + 2.5;
    return dxa * dxa + dy * dy + dz * dz > kCornerDistanceSq && dxb * dxb + dy * dy + dz * dz > kCornerDistanceSq;
}

void CQvGoalModel::LinkEdge(float c, uint32_t a, uint32_t b, int slotPlus, int slotMinus)
{
    int slotA, slotB;
    if (c >= kLinkThreshold)
    {
        slotA = slotPlus;
        slotB = slotMinus;
    }
    else if (c <= -kLinkThreshold)
    {
        slotA = slotMinus;
        slotB = slotPlus;
    }
    else
        return;
    const CQvEVector3* p = Positions();
    const float length = (p[b] - p[a]).Length();
    if (IsFree(a))
    {
        m_arrVertices[a].links[slotA] = int32_t(b);
        m_arrVertices[a].rest[slotA] = length;
    }
    if (IsFree(b))
    {
        m_arrVertices[b].links[slotB] = int32_t(a);
        m_arrVertices[b].rest[slotB] = length;
    }
}

bool CQvGoalModel::FrameMove(float)
{
    // The scene recycles an object whose step answers true: the goal stays.
    if (Now() - m_fLastPushTime > kSettleTime)
        return false;
    CQvEVector3* p = Positions();
    if (!p)
        return false;
    for (int pass = 0; pass < kIterations; ++pass)
    {
        for (Vertex& v : m_arrVertices)
            for (int s = 0; s < 4; ++s)
            {
                if (v.links[s] < 0)
                    continue;
                const CQvEVector3 d = p[v.links[s]] - p[v.index];
                const float lengthSq = d.LengthSq();
                if (lengthSq > v.rest[s] * v.rest[s])
                {
                    const float dist = std::sqrt(lengthSq);
                    v.velocity += d * (kStiffness * (dist - v.rest[s]) / dist);
                }
            }
        for (Vertex& v : m_arrVertices)
        {
            CQvEVector3& q = p[v.index];
            q += v.velocity;
            if (q.y < kMinHeight)
                q.y = kMinHeight;
            if (q.z < kBackLimit)
                q.z = kBackLimit;
            if (q.x > kSideLimit)
                q.x = kSideLimit;
            if (q.x < -kSideLimit)
                q.x = -kSideLimit;
            v.velocity *= kDamping;
        }
    }
    m_bNetChanged = true;
    return false;
}

void CQvGoalModel::Render()
{
    if (!m_bNetChanged)
        return;
    CQvEModelResource* res = m_tModel.GetResource();
    if (!res || !res->m_pStreams)
        return;
    const CQvESubModel& mesh = res->m_tMesh;
    // A buffer too small or still static is made again, as dynamic.
    res->m_pStreams->m_aStreams[CQvEVertexStreams::Positions].Fill(mesh.m_arrPositions.data,
                                                                   mesh.m_arrPositions.count * 12u, true);
    res->m_pStreams->m_aCounts[CQvEVertexStreams::Positions] = mesh.m_arrPositions.count;
    res->m_uFlags &= ~(QV_MODEL_STREAMS_STALE | QV_MODEL_DYNAMIC_STREAMS);
}

void CQvGoalModel::Push(const CQvEVector4& sphere, const CQvEVector3& push)
{
    CQvEVector3* p = Positions();
    if (!p || m_arrVertices.empty())
        return;
    CQvEMatrix inverse;
    const CQvEMatrix& world = GetWorldMatrix();
    if (!plat::D3DXMatrixInverse(&inverse, nullptr, &world))
        return;
    const float scaleY = GetWorldScale().y;
    if (!(scaleY != 0.0f))
        return;
    CQvEVector3 centre(sphere.x, sphere.y, sphere.z);
    centre.TransformCoord(inverse);
    const float radius = sphere.w / scaleY;
    CQvEVector3 local = push;
    local.TransformNormal(inverse);
    local *= 0.5f;
    const float radiusSq = radius * radius;
    for (Vertex& v : m_arrVertices)
    {
        const float distSq = (p[v.index] - centre).LengthSq();
        if (distSq <= radiusSq && radius > 0.0f)
        {
            v.velocity += local * (1.0f - std::sqrt(distSq) / radius);
            m_fLastPushTime = Now();
        }
    }
}

void ApplyGoalNetPush(const CQvEVector4& sphere, const CQvEVector3& push, bool record)
{
    CQvEScene* scene = CQvEScene::s_pCurrent;
    if (!scene || CQvGoalModel::s_iType < 0)
        return;
    CQvEHitInfo hit;
    hit.Init();
    if (!scene->QueryObjectsInSphere(CQvESphere(CQvEVector3(sphere.x, sphere.y, sphere.z), sphere.w),
                                     CQvGoalModel::s_iType, hit))
        return;
    CQvGoalModel* goal = dynamic_cast<CQvGoalModel*>(static_cast<CQvE3DObject*>(hit.m_pObject));
    if (!goal)
        return;
    if (record)
        g_arrGoalNetPushes.Append(CQvnGoalNetPush{sphere, push});
    goal->Push(sphere, push);
}
