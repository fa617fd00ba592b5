#pragma once
// A small writer of model files for the tests: meshes, a node hierarchy with
// bone records, and skin sections, every field written one by one.
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/math/QvEMath.h"
#include "scene/model/QvEModel.h"
#include "scene/model/QvEModelResource.h"
#include "scene/trees/QvEModelBoxTree.h"
#include "support/FileFixtures.h"

// Tests over model files in a folder of their own, with the cache created.
class CModelFileTest : public ::testing::Test
{
protected:
    CTempFolder dir;
    void SetUp() override
    {
        CQvEModel::CreateCache();
        SetModelDataRoot((dir.Program() + "\\").c_str());
    }
    void TearDown() override
    {
        CQvEModel::PurgeCache(true);
        SetModelDataRoot("");
    }
};

struct SModelBytes
{
    std::string s;
    SModelBytes& U8(uint32_t v)
    {
        s.push_back(static_cast<char>(v & 0xFF));
        return *this;
    }
    SModelBytes& U16(uint32_t v) { return U8(v).U8(v >> 8); }
    SModelBytes& U32(uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
    SModelBytes& F32(float v) { return U32(std::bit_cast<uint32_t>(v)); }
    SModelBytes& Word(uint32_t v, uint32_t width) { return width == 4 ? U32(v) : U16(v); }
    SModelBytes& Name(const std::string& name, size_t field)
    {
        std::string n = name.substr(0, field);
        n.resize(field, '\0');
        s += n;
        return *this;
    }
    SModelBytes& Vec(const CQvEVector3& v) { return F32(v.x).F32(v.y).F32(v.z); }
    void PutU32(size_t at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    }
};

struct SQomGroup
{
    uint32_t indexCount, baseVertex, vertexCount;
    std::string shader;
};

struct SQomMesh
{
    std::string key;
    uint32_t uvSets = 1;
    bool wide = false;
    uint32_t extraFlags = 0;
    uint32_t boneInfo = 0;
    std::vector<CQvEVector3> positions, normals;
    std::vector<CQvEVector2> uv0, uv1;
    std::vector<uint32_t> indices;
    std::vector<SQomGroup> groups;
    std::string skin; // the skin section, already encoded
};

struct SQomBone
{
    uint32_t flags = 0;
    std::string name;
    CQvEVector3 position;
    CQvEQuaternion rotation;
    uint8_t parent = 255;
};

struct SQomNode
{
    std::string name;
    uint16_t attach = 0;
    CQvEVector3 translation;
    CQvEQuaternion rotation;
    std::vector<SQomNode> children;
    std::vector<SQomBone> bones; // of this node's model
};

inline void WriteNodeRecord(SModelBytes& b, const SQomNode& n)
{
    b.U16(0).U16(n.attach).U16(0).Vec(n.translation);
    b.F32(n.rotation.x).F32(n.rotation.y).F32(n.rotation.z).F32(n.rotation.w);
    b.F32(1).F32(1).F32(1).F32(0).F32(0).F32(0).F32(1).U32(0);
}

inline void WriteBones(SModelBytes& b, const std::vector<SQomBone>& bones)
{
    for (const SQomBone& bone : bones)
    {
        b.U32(bone.flags).Name(bone.name, 12).Vec(bone.position);
        b.F32(bone.rotation.x).F32(bone.rotation.y).F32(bone.rotation.z).F32(bone.rotation.w).U8(bone.parent);
    }
}

inline void WriteSubtree(SModelBytes& b, const std::vector<SQomNode>& list, size_t i)
{
    if (i >= list.size())
    {
        b.U8(0);
        return;
    }
    b.U8(1).Name(list[i].name, 32);
    WriteNodeRecord(b, list[i]);
    WriteSubtree(b, list[i].children, 0);
    WriteSubtree(b, list, i + 1);
    WriteBones(b, list[i].bones);
}

// A whole ".qom" file of the given version.
inline std::string WriteQom(uint32_t version, const std::vector<SQomMesh>& meshes, const std::vector<SQomNode>& roots)
{
    const uint32_t width = version >= 8 ? 4 : 2;
    SModelBytes b;
    b.U32(version << 16).U16(static_cast<uint32_t>(meshes.size()));
    std::vector<size_t> entryAt, rootAt;
    for (const SQomMesh& m : meshes)
    {
        b.Name(m.key, 32);
        entryAt.push_back(b.s.size());
        b.U32(0).U32(0);
    }
    b.U16(static_cast<uint32_t>(roots.size()));
    for (const SQomNode& r : roots)
    {
        b.Name(r.name, 32);
        rootAt.push_back(b.s.size());
        b.U32(0).U32(0);
    }
    for (size_t i = 0; i < meshes.size(); ++i)
    {
        const SQomMesh& m = meshes[i];
        b.PutU32(entryAt[i], static_cast<uint32_t>(b.s.size()));
        const uint32_t fvf = 0x002 | 0x010 | (m.uvSets << 8);
        b.U32(fvf | (m.wide ? 0x8000 : 0) | m.extraFlags).U32(m.boneInfo);
        const uint32_t n = static_cast<uint32_t>(m.positions.size());
        b.Word(n, width);
        for (const CQvEVector3& p : m.positions)
        {
            b.Vec(p);
            if (m.wide)
                b.F32(0);
        }
        for (uint32_t v = 0; v < n; ++v)
        {
            b.Vec(v < m.normals.size() ? m.normals[v] : CQvEVector3(0, 0, 1));
            if (m.wide)
                b.F32(0);
        }
        for (uint32_t set = 0; set < m.uvSets; ++set)
            for (uint32_t v = 0; v < n; ++v)
            {
                const std::vector<CQvEVector2>& uv = set == 0 ? m.uv0 : m.uv1;
                const CQvEVector2 t = v < uv.size() ? uv[v] : CQvEVector2(0, 0);
                b.F32(t.x).F32(t.y);
            }
        b.Word(static_cast<uint32_t>(m.indices.size()), width);
        for (uint32_t index : m.indices)
            b.Word(index, width);
        b.U16(static_cast<uint32_t>(m.groups.size()));
        for (const SQomGroup& g : m.groups)
        {
            b.Word(g.indexCount, width).Word(g.baseVertex, width).Word(g.vertexCount, width);
            b.U8(static_cast<uint32_t>(g.shader.size() + 1));
            b.s += g.shader;
            b.U8(0);
        }
        if (version >= 6)
            b.U32(0);
        b.s += m.skin;
    }
    for (size_t i = 0; i < roots.size(); ++i)
    {
        b.PutU32(rootAt[i], static_cast<uint32_t>(b.s.size()));
        WriteNodeRecord(b, roots[i]);
        WriteSubtree(b, roots[i].children, 0);
        b.U8(0);
        WriteBones(b, roots[i].bones);
    }
    return b.s;
}

// One skin influence record: vertex, bones, then (bone-space position * w, w).
struct SSkinRecord
{
    uint32_t vertex;
    std::vector<uint8_t> bones;
    std::vector<CQvEVector3> offsets;
    std::vector<float> weights;
};

inline std::string WriteSkin(uint32_t width, uint32_t primaries, const std::vector<std::vector<SSkinRecord>>& groups,
                             const std::vector<uint32_t>& links)
{
    SModelBytes b;
    b.Word(primaries, width).U32(static_cast<uint32_t>(groups.size()));
    for (const std::vector<SSkinRecord>& g : groups)
    {
        const uint32_t k = g.empty() ? 1 : static_cast<uint32_t>(g[0].weights.size());
        b.U32(k).U32(static_cast<uint32_t>(g.size()));
        for (const SSkinRecord& r : g)
        {
            b.U32(r.vertex);
            for (int i = 0; i < 8; ++i)
                b.U8(i < static_cast<int>(r.bones.size()) ? r.bones[i] : 0);
            b.U32(0);
            for (uint32_t i = 0; i < k; ++i)
                b.Vec(r.offsets[i] * r.weights[i]).F32(r.weights[i]);
        }
    }
    for (uint32_t l : links)
        b.U32(l | 0xABC00000u);
    return b.s;
}

// One triangle wholly on bone 0, filed under the key.
inline SQomMesh SkinnedTriangle(const std::string& key = "MOD_Src")
{
    SQomMesh m;
    m.key = key;
    m.boneInfo = 1;
    m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    m.uv0 = {{0, 0}, {1, 0}, {0, 1}};
    m.indices = {0, 1, 2};
    m.groups = {{3, 0, 3, "Skin"}};
    std::vector<SSkinRecord> one;
    for (uint32_t v = 0; v < 3; ++v)
        one.push_back({v, {0}, {{0, 0, 0}}, {1.0f}});
    m.skin = WriteSkin(4, 3, {one}, {0xFFFFF, 0xFFFFF, 0xFFFFF});
    return m;
}

// An in-memory model of that key on `bones` bones at rest: one face for every three corners, each corner
// with its skin.
inline CQvEModel SkinnedModel(const char* key, uint32_t bones, const std::vector<CQvEVector3>& corners,
                              const std::vector<CQvEVertexBone>& skins)
{
    CQvEModel::CreateCache();
    CQvEModel model = CQvEModel::Load("", key);
    CQvEModelResource& res = *model.GetResource();
    res.m_arrBones.SetCount(0);
    for (uint32_t b = 0; b < bones; ++b)
        res.m_arrBones.Append(CQvEModelBone());
    CQvESubModel& mesh = res.m_tMesh;
    mesh.Clear();
    for (size_t v = 0; v < corners.size(); ++v)
    {
        mesh.m_arrPositions.Append(corners[v]);
        mesh.m_arrSkin.Append(skins[v]);
        mesh.m_arrIndices.Append(uint32_t(v));
    }
    return model;
}

// The unit cube [0, 1]^3 with outward faces (-x, +x, -y, +y, -z, +z) as the
// model of that name, for mouse rays and collision queries; the cache is
// created first.
inline CQvEModel MakeUnitCubeModel(const char* name)
{
    CQvEModel::CreateCache();
    CQvEModel cube = CQvEModel::Load("", name);
    CQvEModelResource& res = *cube.GetResource();
    res.m_tMesh.Clear();
    const CQvEVector3 p[8] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}};
    for (const CQvEVector3& v : p)
        res.m_tMesh.m_arrPositions.Append(v);
    const uint32_t quads[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
    for (const auto& q : quads)
        for (uint32_t i : {q[0], q[1], q[2], q[0], q[2], q[3]})
            res.m_tMesh.m_arrIndices.Append(i);
    res.ComputeBounds();
    return cube;
}
