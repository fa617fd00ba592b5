// Reading of pre-digested binary model twins.
#include "scene/model/QvEModelTwin.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "core/QvELog.h"
#include "core/files/QvEFileRam.h"
#include "scene/model/QvEModelLoader.h"
#include "scene/model/QvEModelResource.h"
#include "scene/trees/QvEBoxTree.h"
#include "scene/trees/QvEModelBoxTree.h"

namespace {

constexpr uint32_t kBoneRecordBytesModelTwin = 128;
constexpr uint32_t kMaxNesting = 64;

bool ReadString(CQvEByteReader& in, CQvEString& out)
{
    const uint32_t length = in.U32();
    if (!in.Has(length))
        return false;
    out.Clear();
    if (length == 0)
        return true;
    out.SetLength(length + 1, false);
    in.Bytes(out.data, length);
    out.data[length] = '\0';
    // A stored NUL would cut the text; keep it as written up to there.
    out.SetLength(static_cast<uint32_t>(std::strlen(out.data)) + 1, true);
    return true;
}

template <class TArray, class TRead>
bool ReadBlock(CQvEByteReader& in, TArray& array, uint32_t elementBytes, TRead readOne)
{
    const uint32_t count = in.U32();
    if (!in.Has(uint64_t(count) * elementBytes))
        return false;
    array.SetCount(count, false);
    for (uint32_t i = 0; i < count; ++i)
        readOne(array[i]);
    return in.Ok();
}

CQvEMatrix ReadMatrix(CQvEByteReader& in)
{
    CQvEMatrix m;
    for (auto& row : m.m)
        for (float& f : row)
            f = in.F32();
    return m;
}

// The arrays agree with each other: every index names a vertex, every
// group lies inside the arrays.
bool MeshIsSound(const CQvEModelResource& res)
{
    const CQvESubModel& mesh = res.m_tMesh;
    const uint32_t n = mesh.m_arrPositions.count;
    const uint32_t counts[] = {mesh.m_arrNormals.count, mesh.m_arrTangents.count, mesh.m_arrColors.count,
                               mesh.m_arrUV0.count,     mesh.m_arrUV1.count,      mesh.m_arrUV2.count,
                               mesh.m_arrSkin.count};
    for (uint32_t c : counts)
        if (c != 0 && c != n)
            return false;
    for (uint32_t index : mesh.m_arrIndices)
        if (index >= n)
            return false;
    for (const CQvEModelResource::IndexGroup& g : res.m_arrGroups)
        if (uint64_t(g.m_uFirstIndex) + g.m_uIndexCount > mesh.m_arrIndices.count ||
            uint64_t(g.m_uBaseVertex) + g.m_uVertexCount > n)
            return false;
    return true;
}

bool ReadTwinRecord(CQvEModelResource& res, CQvEByteReader& in, const char* fileName, uint32_t depth);

// Whether a walk down the children reaches either resource.
bool ChildrenReach(const TQvEDArray<CQvEModelChild>& children, const CQvEModelResource* a, const CQvEModelResource* b)
{
    std::vector<const CQvEModelResource*> stack;
    std::unordered_set<const CQvEModelResource*> met;
    for (const CQvEModelChild& child : children)
        stack.push_back(child.m_hModel.GetResource());
    while (!stack.empty())
    {
        const CQvEModelResource* res = stack.back();
        stack.pop_back();
        if (!res || met.count(res))
            continue;
        if (res == a || res == b)
            return true;
        met.insert(res);
        for (const CQvEModelChild& child : res->m_arrChildren)
            stack.push_back(child.m_hModel.GetResource());
    }
    return false;
}

// The resources whose twins are being read on this thread: copying a nested record into
// one of them would pull the arrays and handles it is filling from under its reader.
thread_local std::vector<const CQvEModelResource*> t_arrBeingRead;

bool IsBeingRead(const CQvEModelResource* res)
{
    return std::find(t_arrBeingRead.begin(), t_arrBeingRead.end(), res) != t_arrBeingRead.end();
}

// A nested record into a handle, entered into the cache under its own name.
// `parent` is the resource that will hold the handle, as a child or as its shadow model.
bool ReadNestedModel(CQvEModel& handle, CQvEByteReader& in, const char* fileName, uint32_t depth,
                     const CQvEModelResource* parent)
{
    if (depth > kMaxNesting)
        return false;
    CQvEModelResource* res = TakeUnregisteredModelResource();
    const bool versionOk = in.Has(4) && in.U32() == QV_MODEL_TWIN_VERSION;
    if (!in.Ok())
    {
        ReturnModelResource(res);
        return false;
    }
    if (!versionOk)
    {
        LogPrintf("#¡[CQvEModelResource::operator>>] Versión incorrecta del modelo en el fichero '%s'\n", fileName);
        ReturnModelResource(res);
        handle.LoadInto("", "");
        return true;
    }
    if (!ReadTwinRecord(*res, in, fileName, depth))
    {
        ReturnModelResource(res);
        return false;
    }
    const CQvEString name = res->m_sName, key = res->m_sKey;
    if (CQvEModel::IsCached(name.c_str(), key.c_str()))
    {
        CQvEModel cached = CQvEModel::Load(name.c_str(), key.c_str());
        // A model hung below itself would send every walk down its children round forever.
        CQvEModelResource* target = cached.GetResource();
        if (target && (target == parent || IsBeingRead(target) || ChildrenReach(res->m_arrChildren, target, parent)))
        {
            ReturnModelResource(res);
            cached.Clear();
            return false;
        }
        if (target)
            target->Copy(*res);
        ReturnModelResource(res);
        cached.Clear();
    }
    else
    {
        RegisterModelResource(res);
    }
    handle.LoadInto(name.c_str(), key.c_str());
    const CQvEModelResource* placed = handle.GetResource();
    if (parent && placed && (placed == parent || ChildrenReach(placed->m_arrChildren, parent, nullptr)))
    {
        handle.Clear();
        return false;
    }
    return true;
}

bool ReadTwinRecord(CQvEModelResource& res, CQvEByteReader& in, const char* fileName, uint32_t depth)
{
    if (!ReadString(in, res.m_sName) || !ReadString(in, res.m_sKey))
        return false;
    res.m_uNameHash = in.U32();
    res.m_uKeyHash = in.U32();
    res.m_uFlags = in.U32();
    CQvESubModel& mesh = res.m_tMesh;
    auto vec3 = [&](CQvEVector3& v) { v = ReadVec3(in); };
    auto vec2 = [&](CQvEVector2& v) {
        v.x = in.F32();
        v.y = in.F32();
    };
    auto u32 = [&](uint32_t& v) { v = in.U32(); };
    auto skin = [&](CQvEVertexBone& s) {
        for (float& f : s.m_fRegister)
            f = in.F32();
        for (float& f : s.m_fWeight)
            f = in.F32();
    };
    if (!ReadBlock(in, mesh.m_arrPositions, 12, vec3) || !ReadBlock(in, mesh.m_arrNormals, 12, vec3) ||
        !ReadBlock(in, mesh.m_arrTangents, 12, vec3) || !ReadBlock(in, mesh.m_arrColors, 4, u32) ||
        !ReadBlock(in, mesh.m_arrUV0, 8, vec2) || !ReadBlock(in, mesh.m_arrUV1, 8, vec2) ||
        !ReadBlock(in, mesh.m_arrUV2, 8, vec2) || !ReadBlock(in, mesh.m_arrSkin, 32, skin) ||
        !ReadBlock(in, mesh.m_arrIndices, 4, u32))
        return false;

    const uint32_t groups = in.U32();
    if (!in.Has(uint64_t(groups) * 17))
        return false;
    res.m_arrGroups.SetCount(groups);
    for (CQvEModelResource::IndexGroup& g : res.m_arrGroups)
    {
        g.m_uFirstIndex = in.U32();
        g.m_uBaseVertex = in.U32();
        g.m_uIndexCount = in.U32();
        g.m_uVertexCount = in.U32();
        if (g_tModelLoadHooks.readShaderReference)
        {
            uint32_t used = 0;
            if (!in.Ok() || !g_tModelLoadHooks.readShaderReference(in.Here(), in.Left(), fileName, g.m_hShader, used) ||
                !in.Skip(used))
                return false;
        }
        // Without the renderer only named references can be kept.
        else if (in.U8() != 0 || !ReadString(in, g.m_hShader))
            return false;
    }
    if (!MeshIsSound(res))
        return false;
    res.m_tBox.min = ReadVec3(in);
    res.m_tBox.max = ReadVec3(in);
    res.m_tSphere.m_vCenter = ReadVec3(in);
    res.m_tSphere.m_fRadius = in.F32();
    const uint8_t hasBoxTree = in.U8();
    const uint8_t hasBallTree = in.U8();
    if (!in.Ok())
        return false;
    if (hasBoxTree)
    {
        res.m_tTrees.DeleteBoxTree();
        CQvEBoxTree* tree = new CQvEBoxTree();
        res.m_tTrees.m_pBoxTree = tree;
        BindModelBoxTree(*tree, res);
        // The tree reads from a file: hand it the rest of the record.
        CQvEFileRam file("", in.Left());
        file.m_bWriteBack = 0;
        uint8_t* rest = new uint8_t[in.Left() ? in.Left() : 1];
        const uint32_t start = in.Tell();
        in.Bytes(rest, in.Left());
        file.Write(rest, static_cast<uint32_t>(in.Tell() - start));
        delete[] rest;
        file.Seek(0, 0);
        const bool read = tree->Read(&file);
        const uint32_t used = file.Tell();
        in.Seek(start);
        if (!read || !in.Skip(used))
            return false;
    }
    if (hasBallTree)
    {
        auto* tree = new CQvEBallTree();
        size_t used = 0;
        if (!in.Ok() || !tree->ReadRecord(in.Here(), in.Left(), used) || !in.Skip(static_cast<uint32_t>(used)))
        {
            delete tree;
            return false;
        }
        res.m_tTrees.DeleteBallTree();
        res.m_tTrees.m_pBallTree = tree;
    }

    const uint32_t children = in.U32();
    if (!in.Has(uint64_t(children) * 4))
        return false;
    for (uint32_t i = 0; i < children; ++i)
    {
        // Loading may move this array's buffer: fill a local entry.
        CQvEModelChild child;
        if (!ReadNestedModel(child.m_hModel, in, fileName, depth + 1, &res))
            return false;
        child.m_mLocal = ReadMatrix(in);
        child.m_iBone = in.I32();
        if (!in.Ok())
            return false;
        res.m_arrChildren.Append(child);
    }
    const uint8_t hasShadow = in.U8();
    if (!in.Ok())
        return false;
    if (hasShadow)
    {
        if (!res.m_pShadowModel)
            res.m_pShadowModel = new CQvEModel();
        if (!ReadNestedModel(*res.m_pShadowModel, in, fileName, depth + 1, &res))
            return false;
    }
    res.m_uBoneInfo = in.U32();
    auto bone = [&](CQvEModelBone& b) {
        b.m_uFlags = in.U32();
        in.Bytes(b.m_szName, 12);
        b.m_vPosition = ReadVec3(in);
        b.m_qRotation = ReadQuat(in);
        b.m_iParent = in.I32();
        b.m_mBind = ReadMatrix(in);
        b.m_vExtent = ReadVec3(in);
        b.m_fLength = in.F32();
    };
    if (!ReadBlock(in, res.m_arrBones, kBoneRecordBytesModelTwin, bone))
        return false;
    // No device streams yet: the first draw makes and fills them.
    res.m_uFlags &= ~QV_MODEL_STREAMS_STALE;
    // A tree that came with a mesh of its own keeps it: it frees that mesh, never the model's.
    if (res.m_tTrees.m_pBoxTree && !(res.m_tTrees.m_pBoxTree->m_uMeshFlags & QV_MESH_OWNS_ALL))
        BindModelBoxTree(*res.m_tTrees.m_pBoxTree, res);
    return true;
}

} // namespace

bool ReadModelTwin(CQvEModelResource& res, CQvEByteReader& in, const char* fileName)
{
    if (in.U32() != QV_MODEL_TWIN_VERSION)
    {
        LogPrintf("#¡[CQvEModelResource::operator>>] Versión incorrecta del modelo en el fichero '%s'\n", fileName);
        return in.Ok();
    }
    t_arrBeingRead.push_back(&res);
    const bool read = ReadTwinRecord(res, in, fileName, 0);
    t_arrBeingRead.pop_back();
    return read;
}
