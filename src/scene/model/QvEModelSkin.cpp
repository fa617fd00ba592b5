// Load-time preparation of skinned meshes: influences, bind matrices, copies,
// normals, the biped bone order and tangents.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "scene/model/QvEModelLoader.h"
#include "scene/model/QvEModelResource.h"

namespace {

int RoundToInt(float f) { return static_cast<int>(std::lround(f)); }

// The rigid transform (row vectors) that best carries `from` onto `to`:
// the rotation from the largest eigenvector of the quaternion matrix of the
// points' cross-covariance, the translation between their centroids.
CQvEMatrix FitRigid(const TQvEDArray<CQvEVector3>& from, const TQvEDArray<CQvEVector3>& to)
{
    CQvEMatrix out;
    const size_t n = from.count;
    if (n == 0)
        return out;
    CQvEVector3 cf(0, 0, 0), ct(0, 0, 0);
    for (size_t i = 0; i < n; ++i)
    {
        cf += from[i];
        ct += to[i];
    }
    cf *= 1.0f / static_cast<float>(n);
    ct *= 1.0f / static_cast<float>(n);
    double s[3][3] = {};
    for (size_t i = 0; i < n; ++i)
    {
        const CQvEVector3 a = from[i] - cf, b = to[i] - ct;
        const double av[3] = {a.x, a.y, a.z}, bv[3] = {b.x, b.y, b.z};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                s[r][c] += av[r] * bv[c];
    }
    const double sxx = s[0][0], sxy = s[0][1], sxz = s[0][2], syx = s[1][0], syy = s[1][1], syz = s[1][2],
                 szx = s[2][0], szy = s[2][1], szz = s[2][2];
    double k[4][4] = {{sxx + syy + szz, syz - szy, szx - sxz, sxy - syx},
                      {syz - szy, sxx - syy - szz, sxy + syx, szx + sxz},
                      {szx - sxz, sxy + syx, -sxx + syy - szz, syz + szy},
                      {sxy - syx, szx + sxz, syz + szy, -sxx - syy + szz}};
    // Power iteration on the matrix shifted to be positive definite.
    double shift = 0.0;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            shift += std::fabs(k[r][c]);
    double q[4] = {1.0, 0.0, 0.0, 0.0};
    if (shift > 1e-12)
    {
        for (int r = 0; r < 4; ++r)
            k[r][r] += shift;
        for (int it = 0; it < 200; ++it)
        {
            double nq[4] = {};
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c)
                    nq[r] += k[r][c] * q[c];
            const double len = std::sqrt(nq[0] * nq[0] + nq[1] * nq[1] + nq[2] * nq[2] + nq[3] * nq[3]);
            if (len < 1e-30)
                break;
            for (int r = 0; r < 4; ++r)
                q[r] = nq[r] / len;
        }
    }
    const double w = q[0], x = q[1], y = q[2], z = q[3];
    // Column-vector rotation R; row vectors use its transpose.
    const double r[3][3] = {{w * w + x * x - y * y - z * z, 2 * (x * y - w * z), 2 * (x * z + w * y)},
                            {2 * (x * y + w * z), w * w - x * x + y * y - z * z, 2 * (y * z - w * x)},
                            {2 * (x * z - w * y), 2 * (y * z + w * x), w * w - x * x - y * y + z * z}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            out.m[i][j] = static_cast<float>(r[j][i]);
    CQvEVector3 moved = cf;
    moved.TransformNormal(out);
    const CQvEVector3 t = ct - moved;
    out.m[3][0] = t.x;
    out.m[3][1] = t.y;
    out.m[3][2] = t.z;
    return out;
}

const char* const kBipedOrder[22] = {"Root",      "Pelvis",    "Spine",      "Spine1",     "L Thigh",    "R Thigh",
                                     "L Calf",    "R Calf",    "L Foot",     "R Foot",     "L Toe0",     "R Toe0",
                                     "Neck",      "Head",      "L Clavicle", "R Clavicle", "L UpperArm", "R UpperArm",
                                     "L Forearm", "R Forearm", "L Hand",     "R Hand"};

bool BoneNamed(const CQvEModelBone& bone, const char* name)
{
    char own[13] = {};
    std::memcpy(own, bone.m_szName, 12);
    return std::strcmp(own, name) == 0;
}

CQvEMatrix BoneLocal(const CQvEModelBone& bone)
{
    CQvEMatrix m;
    if (bone.m_uFlags & 5)
        plat::D3DXMatrixRotationQuaternion(&m, &bone.m_qRotation);
    m.m[3][0] = bone.m_vPosition.x;
    m.m[3][1] = bone.m_vPosition.y;
    m.m[3][2] = bone.m_vPosition.z;
    return m;
}

} // namespace

bool ReadSkinSection(CQvEModelResource& res, CQvEByteReader& in, uint32_t width)
{
    CQvESubModel& mesh = res.m_tMesh;
    const uint32_t n = mesh.m_arrPositions.count;
    const uint32_t bones = res.GetBoneCount();
    const uint32_t primaries = ReadWord(in, width);
    const uint32_t groups = in.U32();
    if (!in.Ok() || primaries > n)
        return false;
    mesh.m_arrSkin.SetCount(0);
    mesh.m_arrSkin.SetCountZeroed(n, true);
    std::vector<CQvEModel::BoneData> data(bones);
    for (uint32_t g = 0; g < groups; ++g)
    {
        CQvEModel::VertexBoneGroupData group;
        group.m_uInfluences = in.U32();
        group.m_uCount = in.U32();
        const uint32_t k = group.m_uInfluences;
        if (!in.Ok() || k < 1 || k > 8 || !in.Has(uint64_t(group.m_uCount) * (k + 1) * 16))
            return false;
        for (uint32_t r = 0; r < group.m_uCount; ++r)
        {
            CQvEModel::VertexBoneData record;
            record.m_uVertex = in.U32();
            in.Bytes(record.m_aBones, 8);
            in.U32();
            for (uint32_t i = 0; i < k; ++i)
            {
                CQvEVector4& v = record.m_aInfluences[i];
                v.x = in.F32();
                v.y = in.F32();
                v.z = in.F32();
                v.w = in.F32();
            }
            const uint32_t vertex = record.m_uVertex;
            if (vertex >= n)
                return false;
            CQvEModel::VertexBone inf[8];
            for (uint32_t i = 0; i < k; ++i)
            {
                const CQvEVector4& v = record.m_aInfluences[i];
                inf[i].m_fRegister = record.m_aBones[i] * 3.0f;
                inf[i].m_fWeight = v.w;
                inf[i].m_vOffset = v.w != 0.0f ? CQvEVector3(v.x, v.y, v.z) / v.w : CQvEVector3(0, 0, 0);
            }
            std::stable_sort(inf, inf + k, [](const CQvEModel::VertexBone& a, const CQvEModel::VertexBone& b) {
                return a.m_fWeight > b.m_fWeight;
            });
            CQvEVertexBone& skin = mesh.m_arrSkin[vertex];
            for (uint32_t slot = 0; slot < k && slot < 4; ++slot)
            {
                skin.m_fRegister[slot] = inf[slot].m_fRegister;
                skin.m_fWeight[slot] = inf[slot].m_fWeight;
                const uint32_t bone = static_cast<uint32_t>(RoundToInt(inf[slot].m_fRegister / 3.0f));
                if (bone >= bones)
                    return false;
                CQvEModel::BoneData& d = data[bone];
                d.m_arrPositions.Append(mesh.m_arrPositions[vertex]);
                d.m_arrOffsets.Append(inf[slot].m_vOffset);
                d.m_arrWeights.Append(inf[slot].m_fWeight);
                d.m_arrVertices.Append(vertex);
                d.m_arrSlots.Append(slot);
            }
        }
    }
    res.m_arrBones.SetCount(bones);
    for (uint32_t b = 0; b < bones; ++b)
    {
        CQvEModelBone& bone = res.m_arrBones[b];
        bone = CQvEModelBone();
        // The bind matrix takes a model-space vertex into the bone's space: drawing and SkinPoint follow it
        // with the bone's current model matrix, and the bone spheres of the ball tree go through it too.
        bone.m_mBind = FitRigid(data[b].m_arrPositions, data[b].m_arrOffsets);
        CQvEVector3 extent(0, 0, 0);
        float best = -1.0f;
        for (const CQvEVector3& o : data[b].m_arrOffsets)
        {
            const float d = o.x * o.x + o.z * o.z;
            if (d > best)
            {
                best = d;
                extent = o;
            }
        }
        bone.m_vExtent = extent * 1.1f;
    }
    if (!in.Has(uint64_t(n) * 4))
        return false;
    std::vector<uint32_t> links(n);
    for (uint32_t i = 0; i < n; ++i)
        links[i] = in.U32() & 0xFFFFF;
    if (n != primaries)
    {
        for (uint32_t i = 0; i < primaries; ++i)
        {
            // A chain longer than the copies loops: stop there.
            uint32_t steps = 0;
            for (uint32_t q = links[i]; q != 0xFFFFF && q < n && steps <= n; q = links[q], ++steps)
            {
                if (q < primaries)
                    break;
                mesh.m_arrPositions[q] = mesh.m_arrPositions[i];
                mesh.m_arrSkin[q] = mesh.m_arrSkin[i];
            }
        }
    }
    for (CQvEVertexBone& skin : mesh.m_arrSkin)
    {
        const float sum = skin.m_fWeight[0] + skin.m_fWeight[1] + skin.m_fWeight[2] + skin.m_fWeight[3];
        if (sum > 0.01f)
        {
            for (float& w : skin.m_fWeight)
                w /= sum;
        }
        else
        {
            skin.m_fWeight[0] = 1.0f;
            skin.m_fWeight[1] = skin.m_fWeight[2] = skin.m_fWeight[3] = 0.0f;
        }
    }
    return true;
}

void CQvEModelResource::FixSkinnedNormals()
{
    CQvESubModel& mesh = m_tMesh;
    const uint32_t bones = m_arrBones.count;
    if (mesh.m_arrNormals.count != mesh.m_arrPositions.count || mesh.m_arrSkin.count != mesh.m_arrPositions.count)
        return;
    for (uint32_t b = 0; b < bones; ++b)
    {
        CQvEMatrix inverseBind;
        plat::D3DXMatrixInverse(&inverseBind, nullptr, &m_arrBones[b].m_mBind);
        CQvEMatrix chain;
        uint32_t steps = 0;
        for (int32_t i = static_cast<int32_t>(b); i >= 0 && static_cast<uint32_t>(i) < bones && steps <= bones;
             i = m_arrBones[i].m_iParent, ++steps)
            chain = chain * BoneLocal(m_arrBones[i]);
        CQvEMatrix turn;
        plat::D3DXMatrixRotationY(&turn, 1.5707964f);
        chain = chain * turn;
        CQvEMatrix p;
        plat::D3DXMatrixInverse(&p, nullptr, &chain);
        for (uint32_t v = 0; v < mesh.m_arrPositions.count; ++v)
        {
            if (RoundToInt(mesh.m_arrSkin[v].m_fRegister[0] / 3.0f) != static_cast<int>(b))
                continue;
            CQvEVector3& normal = mesh.m_arrNormals[v];
            normal.TransformNormal(p);
            normal.TransformNormal(inverseBind);
            const float length = normal.Length();
            if (length > 0.0f)
                normal /= length;
        }
    }
}

void CQvEModelResource::SwapBones(uint32_t i, uint32_t j)
{
    m_bSkeletonBuilt = false;
    std::swap(m_arrBones[i], m_arrBones[j]);
    for (CQvEModelBone& bone : m_arrBones)
    {
        if (bone.m_iParent == static_cast<int32_t>(i))
            bone.m_iParent = static_cast<int32_t>(j);
        else if (bone.m_iParent == static_cast<int32_t>(j))
            bone.m_iParent = static_cast<int32_t>(i);
    }
    for (CQvEModelChild& child : m_arrChildren)
    {
        if (child.m_iBone == static_cast<int32_t>(i))
            child.m_iBone = static_cast<int32_t>(j);
        else if (child.m_iBone == static_cast<int32_t>(j))
            child.m_iBone = static_cast<int32_t>(i);
    }
    for (CQvEVertexBone& skin : m_tMesh.m_arrSkin)
    {
        for (float& reg : skin.m_fRegister)
        {
            const int bone = RoundToInt(reg / 3.0f);
            if (bone == static_cast<int>(i))
                reg = j * 3.0f;
            else if (bone == static_cast<int>(j))
                reg = i * 3.0f;
        }
    }
}

void CQvEModelResource::ReorderBipedBones()
{
    if (!(m_uBoneInfo & QV_BONEINFO_BIPED))
        return;
    for (uint32_t t = 0; t < 22; ++t)
    {
        uint32_t j = 0;
        while (j < m_arrBones.count && !BoneNamed(m_arrBones[j], kBipedOrder[t]))
            ++j;
        if (j == m_arrBones.count || j == t)
            continue;
        while (t >= m_arrBones.count)
        {
            CQvEModelBone empty;
            std::strcpy(empty.m_szName, "empty");
            empty.m_iParent = 0;
            m_arrBones.Append(empty);
        }
        SwapBones(t, j);
    }
}

void CQvEModelResource::ComputeTangents()
{
    CQvESubModel& mesh = m_tMesh;
    if (mesh.m_arrUV0.count == 0)
        return;
    const uint32_t n = mesh.m_arrPositions.count;
    if (mesh.m_arrUV0.count != n)
        return;
    std::vector<CQvEVector3> tangents(n, CQvEVector3(0, 0, 0));
    std::vector<uint32_t> remap(n);
    for (uint32_t i = 0; i < n; ++i)
        remap[i] = i;
    const uint32_t triangles = mesh.m_arrIndices.count / 3;
    std::vector<CQvEVector3> faces(triangles);
    for (uint32_t t = 0; t < triangles; ++t)
    {
        const uint32_t i0 = mesh.m_arrIndices[3 * t], i1 = mesh.m_arrIndices[3 * t + 1],
                       i2 = mesh.m_arrIndices[3 * t + 2];
        const CQvEVector2 &a = mesh.m_arrUV0[i0], &b = mesh.m_arrUV0[i1], &c = mesh.m_arrUV0[i2];
        const float du1 = b.x - a.x, dv1 = b.y - a.y, du2 = c.x - a.x, dv2 = c.y - a.y;
        const float det = du2 * dv1 - dv2 * du1;
        if (std::fabs(det) < 1.1920929e-7f)
        {
            faces[t] = CQvEVector3(1, 0, 0);
            continue;
        }
        const CQvEVector3& p0 = mesh.m_arrPositions[i0];
        CQvEVector3 f = ((mesh.m_arrPositions[i1] - p0) * -dv2 + (mesh.m_arrPositions[i2] - p0) * dv1) / det;
        const float length = f.Length();
        faces[t] = length > 0.0f ? f / length : f;
    }
    bool split = false;
    for (uint32_t t = 0; t < triangles; ++t)
    {
        const CQvEVector3& f = faces[t];
        for (uint32_t c = 0; c < 3; ++c)
        {
            const uint32_t pos = 3 * t + c;
            uint32_t v = mesh.m_arrIndices[pos];
            const CQvEVector3& have = tangents[v];
            if (f.x * have.x + f.y * have.y + f.z * have.z < 0.0f)
            {
                if (v > 0 && remap[v - 1] == remap[v])
                {
                    v = v - 1;
                }
                else
                {
                    remap.insert(remap.begin() + v + 1, remap[v]);
                    tangents.insert(tangents.begin() + v + 1, CQvEVector3(0, 0, 0));
                    for (uint32_t e = 0; e < mesh.m_arrIndices.count; ++e)
                    {
                        uint32_t& index = mesh.m_arrIndices[e];
                        if (index > v || (index == v && e >= pos))
                            ++index;
                    }
                    for (IndexGroup& group : m_arrGroups)
                    {
                        if (group.m_uBaseVertex > v)
                            ++group.m_uBaseVertex;
                        else if (v < group.m_uBaseVertex + group.m_uVertexCount)
                            ++group.m_uVertexCount;
                    }
                    ++v;
                    split = true;
                }
                mesh.m_arrIndices[pos] = v;
            }
            tangents[v] += f;
        }
    }
    if (split)
    {
        const uint32_t count = static_cast<uint32_t>(remap.size());
        auto rebuild = [&](auto& array) {
            if (array.count == 0)
                return;
            std::remove_reference_t<decltype(array)> copy;
            copy.SetCount(count, false);
            for (uint32_t i = 0; i < count; ++i)
                copy[i] = array[remap[i]];
            array = copy;
        };
        rebuild(mesh.m_arrPositions);
        rebuild(mesh.m_arrNormals);
        rebuild(mesh.m_arrColors);
        rebuild(mesh.m_arrUV0);
        rebuild(mesh.m_arrUV1);
        rebuild(mesh.m_arrSkin);
    }
    mesh.m_arrTangents.SetCount(static_cast<uint32_t>(tangents.size()), false);
    const bool normals = mesh.m_arrNormals.count == tangents.size();
    for (uint32_t i = 0; i < tangents.size(); ++i)
    {
        CQvEVector3 t = tangents[i];
        if (normals)
        {
            const CQvEVector3& nrm = mesh.m_arrNormals[i];
            t -= nrm * (nrm.x * t.x + nrm.y * t.y + nrm.z * t.z);
            const float length = t.Length();
            if (length > 0.0f)
                t /= length;
        }
        mesh.m_arrTangents[i] = t;
    }
}
