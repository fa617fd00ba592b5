// The ball tree of a model: built over the model's faces, kept in a cache
// file next to the model.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/QvEBytes.h"
#include "core/QvELog.h"
#include "core/files/QvEFile.h"
#include "core/files/QvEFileManager.h"
#include "scene/QvE3DObject.h"
#include "scene/model/QvEModelResource.h"
#include "scene/trees/QvEGeometryTree.h"

namespace {

constexpr uint32_t kBallMagic = 0x54425651u; // "QVBT"
constexpr uint32_t kBallVersion = 2;
// Faces a leaf holds at most.
constexpr uint32_t kLeafFaces = 8;
// Node indices and leaf ids are signed 16-bit; face ids unsigned 16-bit.
constexpr uint32_t kMaxNodes = 32767;
constexpr uint32_t kMaxFaces = 65535;
// A cache file larger than this is not one of ours.
constexpr size_t kMaxRecordBytes = 64u << 20;

void PutF32(CQvEByteWriter& w, float f)
{
    uint32_t u;
    std::memcpy(&u, &f, 4);
    w.U32(u);
}

bool GetF32(CQvEByteReader& r, float& f)
{
    uint32_t u = 0;
    if (!r.U32(u))
        return false;
    std::memcpy(&f, &u, 4);
    return true;
}

void PutSphere(CQvEByteWriter& w, const CQvESphere& s)
{
    PutF32(w, s.m_vCenter.x);
    PutF32(w, s.m_vCenter.y);
    PutF32(w, s.m_vCenter.z);
    PutF32(w, s.m_fRadius);
}

bool GetSphere(CQvEByteReader& r, CQvESphere& s)
{
    return GetF32(r, s.m_vCenter.x) && GetF32(r, s.m_vCenter.y) && GetF32(r, s.m_vCenter.z) && GetF32(r, s.m_fRadius);
}

// The sphere round the box of the faces' vertices.
CQvESphere SphereOfFaces(const CQvEVector3* positions, const uint32_t* indices, const uint32_t* faces, uint32_t count)
{
    CQvEVector3 lo(QV_FLOAT_MAX, QV_FLOAT_MAX, QV_FLOAT_MAX), hi(-QV_FLOAT_MAX, -QV_FLOAT_MAX, -QV_FLOAT_MAX);
    for (uint32_t f = 0; f < count; ++f)
        for (int k = 0; k < 3; ++k)
        {
            const CQvEVector3& p = positions[indices[3 * size_t(faces[f]) + k]];
            lo = CQvEVector3(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
            hi = CQvEVector3(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
        }
    const CQvEVector3 centre = (lo + hi) * 0.5f;
    float radius = 0.0f;
    for (uint32_t f = 0; f < count; ++f)
        for (int k = 0; k < 3; ++k)
            radius = std::max(radius, (positions[indices[3 * size_t(faces[f]) + k]] - centre).Length());
    return CQvESphere(centre, radius);
}

// Skinned models: every face rides on the bone that moves its corners most, and each bone gets a tree of
// its own faces whose spheres are kept in the bone's space, so that they follow the pose. False when the
// model is not skinned or its faces do not fit.
bool BuildSkinnedForest(CQvEBallTree& tree, const CQvEModelResource& res)
{
    const CQvESubModel& mesh = res.m_tMesh;
    const uint32_t faceCount = mesh.m_arrIndices.count / 3;
    const uint32_t bones = res.m_arrBones.count;
    if (!bones || !mesh.m_arrPositions.count || mesh.m_arrSkin.count != mesh.m_arrPositions.count || faceCount == 0 ||
        faceCount > kMaxFaces)
        return false;
    for (uint32_t index : mesh.m_arrIndices)
        if (index >= mesh.m_arrPositions.count)
            return false;

    std::vector<std::vector<uint32_t>> facesOfBone(bones);
    std::vector<float> weights(bones);
    for (uint32_t f = 0; f < faceCount; ++f)
    {
        std::fill(weights.begin(), weights.end(), 0.0f);
        for (uint32_t k = 0; k < 3; ++k)
        {
            const CQvEVertexBone& skin = mesh.m_arrSkin[mesh.m_arrIndices[3 * f + k]];
            for (int i = 0; i < 4; ++i)
            {
                const long bone = std::lround(skin.m_fRegister[i] / 3.0f);
                if (bone >= 0 && static_cast<uint32_t>(bone) < bones)
                    weights[size_t(bone)] += skin.m_fWeight[i];
            }
        }
        facesOfBone[size_t(std::max_element(weights.begin(), weights.end()) - weights.begin())].push_back(f);
    }

    std::vector<CQvEStampedSphereNode> nodes;
    std::vector<CQvESphere> localSpheres;
    std::vector<CQvESpherePhysique> boneSpheres;
    std::vector<std::vector<unsigned short>> ids;
    std::vector<short> roots;
    for (uint32_t b = 0; b < bones; ++b)
    {
        const std::vector<uint32_t>& faces = facesOfBone[b];
        if (faces.empty())
            continue;
        std::vector<uint32_t> indices;
        indices.reserve(faces.size() * 3);
        for (uint32_t f : faces)
            for (uint32_t k = 0; k < 3; ++k)
                indices.push_back(mesh.m_arrIndices[3 * f + k]);
        CQvEBallTree part;
        if (!part.BuildFromMesh(&mesh.m_arrPositions[0], mesh.m_arrPositions.count, indices.data(),
                                static_cast<uint32_t>(faces.size())))
            return false;
        const size_t base = nodes.size();
        if (base + part.m_arrNodes.count > kMaxNodes)
            return false;
        const CQvEMatrix& bind = res.m_arrBones[b].m_mBind;
        for (uint32_t n = 0; n < part.m_arrNodes.count; ++n)
        {
            CQvEStampedSphereNode node = part.m_arrNodes[n];
            if (node.m_iChild >= 0)
                node.m_iChild = static_cast<int16_t>(node.m_iChild + int32_t(base));
            node.m_iStamp = 0;
            nodes.push_back(node);
            localSpheres.push_back(node.m_tShape);
            CQvESpherePhysique onBone;
            onBone.m_tSphere = node.m_tShape;
            onBone.m_tSphere.m_vCenter.TransformCoord(bind);
            onBone.m_iBone = static_cast<int32_t>(b);
            boneSpheres.push_back(onBone);
            std::vector<unsigned short> own;
            for (unsigned short id : part.m_arrNodeIds[n])
                own.push_back(static_cast<unsigned short>(faces[id]));
            ids.push_back(std::move(own));
        }
        roots.push_back(static_cast<short>(base));
    }

    const uint32_t count = static_cast<uint32_t>(nodes.size());
    tree.Reset(0);
    tree.m_arrNodes.SetCount(count);
    tree.m_arrLocalSpheres.SetCount(count);
    tree.m_arrBoneSpheres.SetCount(count);
    tree.m_arrNodeIds.SetCount(count);
    for (uint32_t n = 0; n < count; ++n)
    {
        tree.m_arrNodes[n] = nodes[n];
        static_cast<CQvESphere&>(tree.m_arrLocalSpheres[n]) = localSpheres[n];
        tree.m_arrLocalSpheres[n].m_iStamp = 0;
        tree.m_arrBoneSpheres[n] = boneSpheres[n];
        tree.m_arrNodeIds[n] = TQvEDArray<unsigned short>();
        for (unsigned short id : ids[n])
            tree.m_arrNodeIds[n].Append(id);
    }
    tree.m_arrRoots.SetCount(0);
    for (short root : roots)
        tree.m_arrRoots.Append(root);
    tree.m_iVersion = int32_t(kBallVersion);
    tree.m_uFlags = (tree.m_uFlags & ~CQvEBallTree::FOLLOW_FIRST_BONE) | CQvEBallTree::FOLLOW_BONES;
    // Every node and local sphere is computed again on its first visit.
    tree.m_iStamp = 1;
    tree.m_iLocalStamp = 1;
    return true;
}

} // namespace

bool CQvEBallTree::BuildFromMesh(const CQvEVector3* positions, uint32_t positionCount, const uint32_t* indices,
                                 uint32_t faceCount)
{
    Reset(0);
    m_arrLocalSpheres.SetCount(0);
    m_arrBoneSpheres.SetCount(0);
    m_arrNodeIds.SetCount(0);
    m_iVersion = 0;
    if (!positions || !indices || faceCount == 0 || faceCount > kMaxFaces)
        return false;
    for (uint64_t i = 0; i < uint64_t(faceCount) * 3; ++i)
        if (indices[i] >= positionCount)
            return false;

    // Top-down: each range of faces is split at the median of the face centres along the widest axis; the two
    // children of a node are adjacent and come after it.
    std::vector<uint32_t> faces(faceCount);
    for (uint32_t f = 0; f < faceCount; ++f)
        faces[f] = f;
    auto centre = [&](uint32_t f) {
        const uint32_t* t = indices + 3 * size_t(f);
        return (positions[t[0]] + positions[t[1]] + positions[t[2]]) * (1.0f / 3.0f);
    };
    struct SRange
    {
        uint32_t first, count;
    };
    std::vector<SRange> ranges{{0, faceCount}};
    std::vector<int16_t> children{-1};
    for (size_t n = 0; n < ranges.size(); ++n)
    {
        const SRange r = ranges[n];
        if (r.count <= kLeafFaces || ranges.size() + 2 > kMaxNodes)
            continue;
        CQvEVector3 lo(QV_FLOAT_MAX, QV_FLOAT_MAX, QV_FLOAT_MAX), hi(-QV_FLOAT_MAX, -QV_FLOAT_MAX, -QV_FLOAT_MAX);
        for (uint32_t i = r.first; i < r.first + r.count; ++i)
        {
            const CQvEVector3 c = centre(faces[i]);
            lo = CQvEVector3(std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z));
            hi = CQvEVector3(std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z));
        }
        const CQvEVector3 size = hi - lo;
        const int axis = size.x >= size.y && size.x >= size.z ? 0 : (size.y >= size.z ? 1 : 2);
        const uint32_t half = r.count / 2;
        std::nth_element(faces.begin() + r.first, faces.begin() + r.first + half, faces.begin() + r.first + r.count,
                         [&](uint32_t a, uint32_t b) {
                             const CQvEVector3 ca = centre(a), cb = centre(b);
                             const float va = axis == 0 ? ca.x : axis == 1 ? ca.y : ca.z;
                             const float vb = axis == 0 ? cb.x : axis == 1 ? cb.y : cb.z;
                             return va != vb ? va < vb : a < b;
                         });
        children[n] = static_cast<int16_t>(ranges.size());
        ranges.push_back({r.first, half});
        ranges.push_back({r.first + half, r.count - half});
        children.push_back(-1);
        children.push_back(-1);
    }

    const uint32_t count = static_cast<uint32_t>(ranges.size());
    m_arrNodes.SetCount(count);
    m_arrLocalSpheres.SetCount(count);
    m_arrBoneSpheres.SetCount(count);
    m_arrNodeIds.SetCount(count);
    int16_t leaf = 0;
    for (uint32_t n = count; n-- > 0;)
    {
        CQvEStampedSphereNode& node = m_arrNodes[n];
        node = CQvEStampedSphereNode();
        m_arrNodeIds[n] = TQvEDArray<unsigned short>();
        if (children[n] >= 0)
        {
            // Children come later in the array, so they are done already.
            node.m_tShape = m_arrNodes[uint32_t(children[n])].m_tShape;
            node.m_tShape.Merge(m_arrNodes[uint32_t(children[n]) + 1].m_tShape);
            node.m_iChild = children[n];
        }
        else
        {
            const SRange r = ranges[n];
            node.m_tShape = SphereOfFaces(positions, indices, &faces[r.first], r.count);
            node.m_iChild = static_cast<int16_t>(~leaf++);
            for (uint32_t i = r.first; i < r.first + r.count; ++i)
                m_arrNodeIds[n].Append(static_cast<unsigned short>(faces[i]));
        }
        static_cast<CQvESphere&>(m_arrLocalSpheres[n]) = node.m_tShape;
        m_arrLocalSpheres[n].m_iStamp = 0;
        m_arrBoneSpheres[n].m_tSphere = node.m_tShape;
        m_arrBoneSpheres[n].m_iBone = 0;
        node.m_iStamp = 0;
    }
    m_arrRoots.SetCount(0);
    m_arrRoots.Append(0);
    m_iVersion = int32_t(kBallVersion);
    m_uFlags &= ~(FOLLOW_BONES | FOLLOW_FIRST_BONE);
    // Every node and local sphere is computed again on its first visit.
    m_iStamp = 1;
    m_iLocalStamp = 1;
    return true;
}

void CQvEBallTree::WriteRecord(std::vector<uint8_t>& out) const
{
    CQvEByteWriter w(out);
    w.U32(kBallMagic);
    w.U32(static_cast<uint32_t>(m_iVersion));
    w.U32(m_uFlags);
    w.U32(m_arrNodes.count);
    w.U32(m_arrRoots.count);
    for (const CQvEStampedSphereNode& node : m_arrNodes)
    {
        PutSphere(w, node.m_tShape);
        w.U16(static_cast<uint16_t>(node.m_iChild));
    }
    for (short root : m_arrRoots)
        w.U16(static_cast<uint16_t>(root));
    for (uint32_t i = 0; i < m_arrNodes.count; ++i)
    {
        PutSphere(w, i < m_arrLocalSpheres.count ? CQvESphere(m_arrLocalSpheres[i]) : CQvESphere());
        const CQvESpherePhysique bone = i < m_arrBoneSpheres.count ? m_arrBoneSpheres[i] : CQvESpherePhysique();
        PutSphere(w, bone.m_tSphere);
        w.U32(static_cast<uint32_t>(bone.m_iBone));
        if (m_iVersion == 2)
        {
            const uint32_t ids = i < m_arrNodeIds.count ? m_arrNodeIds[i].count : 0;
            w.U32(ids);
            for (uint32_t k = 0; k < ids; ++k)
                w.U16(m_arrNodeIds[i][k]);
        }
    }
}

bool CQvEBallTree::ReadRecord(const uint8_t* data, size_t size, size_t& used)
{
    used = 0;
    CQvEByteReader r(data, size);
    uint32_t magic = 0, version = 0, flags = 0, nodes = 0, roots = 0;
    bool ok = r.U32(magic) && r.U32(version) && r.U32(flags) && r.U32(nodes) && r.U32(roots) && magic == kBallMagic &&
              (version == 1 || version == 2) && nodes <= kMaxNodes && roots <= nodes &&
              r.Left() >= size_t(nodes) * 18 + size_t(roots) * 2;
    Reset(0);
    m_arrLocalSpheres.SetCount(0);
    m_arrBoneSpheres.SetCount(0);
    m_arrNodeIds.SetCount(0);
    m_iVersion = 0;
    if (!ok)
        return false;
    m_arrNodes.SetCount(nodes);
    for (uint32_t i = 0; ok && i < nodes; ++i)
    {
        CQvEStampedSphereNode& node = m_arrNodes[i];
        node = CQvEStampedSphereNode();
        uint16_t child = 0;
        ok = GetSphere(r, node.m_tShape) && r.U16(child);
        node.m_iChild = static_cast<int16_t>(child);
        // Children lie after their parent and inside the array.
        ok = ok && (node.m_iChild < 0 || (uint32_t(node.m_iChild) > i && uint32_t(node.m_iChild) + 1 < nodes));
    }
    for (uint32_t i = 0; ok && i < roots; ++i)
    {
        uint16_t root = 0;
        ok = r.U16(root) && root < nodes;
        if (ok)
            m_arrRoots.Append(static_cast<short>(root));
    }
    m_arrLocalSpheres.SetCount(ok ? nodes : 0);
    m_arrBoneSpheres.SetCount(ok ? nodes : 0);
    m_arrNodeIds.SetCount(ok ? nodes : 0);
    for (uint32_t i = 0; ok && i < nodes; ++i)
    {
        CQvESphere local;
        uint32_t bone = 0;
        ok = GetSphere(r, local) && GetSphere(r, m_arrBoneSpheres[i].m_tSphere) && r.U32(bone);
        static_cast<CQvESphere&>(m_arrLocalSpheres[i]) = local;
        m_arrLocalSpheres[i].m_iStamp = 0;
        m_arrBoneSpheres[i].m_iBone = static_cast<int32_t>(bone);
        m_arrNodeIds[i] = TQvEDArray<unsigned short>();
        if (ok && version == 2)
        {
            uint32_t ids = 0;
            ok = r.U32(ids) && ids <= kMaxFaces && r.Left() >= size_t(ids) * 2;
            for (uint32_t k = 0; ok && k < ids; ++k)
            {
                uint16_t id = 0;
                ok = r.U16(id);
                m_arrNodeIds[i].Append(id);
            }
        }
    }
    if (!ok)
    {
        Reset(0);
        m_arrLocalSpheres.SetCount(0);
        m_arrBoneSpheres.SetCount(0);
        m_arrNodeIds.SetCount(0);
        return false;
    }
    m_iVersion = static_cast<int32_t>(version);
    m_uFlags = flags;
    m_iStamp = 1;
    m_iLocalStamp = 1;
    used = size - r.Left();
    return true;
}

bool CQvEBallTree::LoadOrBuild(const char* modelPath, const char* cachePath, bool write)
{
    (void)modelPath;
    // The cache next to the model first.
    if (cachePath && *cachePath && CQvEFileManager::Exists(cachePath))
    {
        if (CQvEFile* file = CQvEFileManager::Open(cachePath, QVFILE_READ, false))
        {
            const uint32_t size = file->Size();
            std::vector<uint8_t> bytes(size <= kMaxRecordBytes ? size : 0);
            const bool read = size <= kMaxRecordBytes && file->Read(bytes.data(), size) == size;
            CQvEFileManager::CloseFile(file);
            size_t used = 0;
            if (read && ReadRecord(bytes.data(), bytes.size(), used))
                return true;
            LogPrintf("#![CQvEBallTree] Fichero '%s' dañado: se construye de nuevo.\n", cachePath);
        }
    }
    // Else from the faces of the model its owner has loaded (the model file itself).
    const CQvEModelResource* res = m_pOwner ? m_pOwner->m_tModel.GetResource() : nullptr;
    if (!res)
        return false;
    const CQvESubModel& mesh = res->m_tMesh;
    if (!BuildSkinnedForest(*this, *res) &&
        !BuildFromMesh(mesh.m_arrPositions.count ? &mesh.m_arrPositions[0] : nullptr, mesh.m_arrPositions.count,
                       mesh.m_arrIndices.count ? &mesh.m_arrIndices[0] : nullptr, mesh.m_arrIndices.count / 3))
        return false;
    if (write && cachePath && *cachePath)
    {
        std::vector<uint8_t> bytes;
        WriteRecord(bytes);
        if (CQvEFile* file = CQvEFileManager::Open(cachePath, QVFILE_WRITE, false))
        {
            file->Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
            CQvEFileManager::CloseFile(file);
        }
    }
    return true;
}
