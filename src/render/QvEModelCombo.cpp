#include "render/QvEModelCombo.h"

#include <vector>

#include "core/QvEProfiler.h"
#include "render/QvEModelRender.h"
#include "render/shaders/QvEShaderCalls.h"
#include "scene/QvEScene.h"
#include "scene/model/QvEModelResource.h"

int32_t CQvEModelCombo::s_iType = -1;

CQvEModelCombo::CQvEModelCombo() = default;

CQvEModelCombo::~CQvEModelCombo() = default;

namespace {

uint32_t GroupIndexCount(const CQvEModel& model, uint32_t subMesh)
{
    const CQvEModelResource* res = model.GetResource();
    return res && subMesh < res->m_arrGroups.count ? res->m_arrGroups[subMesh].m_uIndexCount : 0;
}

bool SameShader(const CQvEShader& a, const CQvEShader& b) { return QvEShaderIdentity(a) == QvEShaderIdentity(b); }

// Whether the object is still among the current scene's objects of its type.
bool ListedInScene(CQvE3DObject* object)
{
    CQvEScene* scene = CQvEScene::s_pCurrent;
    const TQvEDArray<CQvEGenericObject*>* objects = scene ? scene->GetObjects(object->m_iType) : nullptr;
    if (!objects)
        return false;
    for (CQvEGenericObject* o : *objects)
        if (o == object)
            return true;
    return false;
}

uint32_t MergedIndexCount(const TQvEDArray<CQvEModel>& models)
{
    uint32_t total = 0;
    for (const CQvEModel& m : models)
        if (const CQvEModelResource* res = m.GetResource())
            total += res->m_tMesh.m_arrIndices.count;
    return total;
}

} // namespace

CQvEModelCombo::Member& CQvEModelCombo::ShaderInfo::AddMember(CQvE3DObject* object, const CQvEModel& model,
                                                              const CQvEMatrix& world, uint32_t subMesh, uint32_t value)
{
    Member& member = m_mapMembers.emplace(object, Member())->second;
    member.m_hModel = model;
    member.m_mWorld = world;
    member.m_uSubMesh = uint8_t(subMesh);
    member.m_uValue = value;
    member.m_uLast = 0;
    m_iTriangles += int32_t(GroupIndexCount(model, subMesh) / 3);
    return member;
}

CQvEModelCombo::ShaderInfo& CQvEModelCombo::FindOrAddShaderInfo(const CQvEShader& shader)
{
    ShaderInfo& info = m_mapShaders[QvEShaderIdentity(shader)];
    if (!info.m_bHasShader)
    {
        info.m_hShader = shader;
        info.m_bHasShader = true;
    }
    return info;
}

void CQvEModelCombo::AddObject(CQvE3DObject* object, const CQvEModel& model)
{
    const CQvEModelResource* res = model.GetResource();
    if (!object || !res)
        return;
    for (uint32_t i = 0; i < res->m_arrGroups.count; ++i)
    {
        ShaderInfo& info = FindOrAddShaderInfo(QvEGroupShader(res->m_arrGroups[i]));
        if (info.m_mapMembers.find(object) != info.m_mapMembers.end())
            continue;
        Member& member = info.AddMember(object, model, object->GetWorldMatrix(), i, 0);
        member.m_uStamp = object->m_uMoveStamp;
        AppendMember(info.m_arrModels, info.m_hShader, member);
    }
    object->m_uObjectFlags |= OBJ_IN_COMBO;
}

void CQvEModelCombo::RemoveObject(CQvE3DObject* object)
{
    for (auto& [id, info] : m_mapShaders)
        if (info.m_mapMembers.erase(object) > 0)
            info.m_bDirty = true;
}

void CQvEModelCombo::AppendMember(TQvEDArray<CQvEModel>& models, const CQvEShader& shader, const Member& member)
{
    const CQvEModelResource* src = member.m_hModel.GetResource();
    if (!src || member.m_uSubMesh >= src->m_arrGroups.count)
        return;
    const CQvEModelResource::IndexGroup& group = src->m_arrGroups[member.m_uSubMesh];
    const CQvESubModel& from = src->m_tMesh;
    if (uint64_t(group.m_uFirstIndex) + group.m_uIndexCount > from.m_arrIndices.count ||
        uint64_t(group.m_uBaseVertex) + group.m_uVertexCount > from.m_arrPositions.count)
        return;
    if (models.count == 0)
    {
        CQvEModel merged;
        merged.CreateUnique();
        if (CQvEModelResource* res = merged.GetResource())
            res->m_uFlags &= ~0x1800000u;
        models.Append(merged);
    }
    CQvEModelResource* res = models[models.count - 1].GetResource();
    if (!res)
        return;
    CQvESubModel& to = res->m_tMesh;
    TQvEDArray<CQvEModelResource::IndexGroup>& groups = res->m_arrGroups;
    if (groups.count == 0 || !SameShader(QvEGroupShader(groups[groups.count - 1]), shader))
    {
        CQvEModelResource::IndexGroup g;
        if (groups.count)
        {
            const CQvEModelResource::IndexGroup& last = groups[groups.count - 1];
            g.m_uFirstIndex = last.m_uFirstIndex + last.m_uIndexCount;
            g.m_uBaseVertex = last.m_uBaseVertex + last.m_uVertexCount;
        }
        // Groups keep the shader's name (see QvEGroupShader).
        g.m_hShader = shader.m_sName;
        groups.Append(g);
    }
    const uint32_t base = group.m_uBaseVertex;
    const uint32_t before = to.m_arrPositions.count;
    if (member.m_arrTriangles.count)
    {
        TQvEDArray<int32_t> selection;
        selection.SetCountZeroed(group.m_uVertexCount, true);
        std::vector<uint32_t> picked;
        for (uint32_t t : member.m_arrTriangles)
        {
            if (uint64_t(t) * 3 + 3 > group.m_uIndexCount)
                continue;
            for (uint32_t k = 0; k < 3; ++k)
            {
                const uint32_t local = from.m_arrIndices[group.m_uFirstIndex + 3 * t + k] - base;
                if (local >= group.m_uVertexCount)
                    break;
                picked.push_back(local);
            }
            // A triangle reaching outside its group is left out whole.
            if (picked.size() % 3)
                picked.resize(picked.size() - picked.size() % 3);
        }
        for (uint32_t local : picked)
            selection[local] = 1;
        to.AppendSelected(from, member.m_mWorld, selection, base);
        for (uint32_t local : picked)
            to.m_arrIndices.Append(uint32_t(selection[local]));
    }
    else
    {
        for (uint32_t i = 0; i < group.m_uIndexCount; ++i)
        {
            const uint32_t local = from.m_arrIndices[group.m_uFirstIndex + i] - base;
            to.m_arrIndices.Append(before + (local < group.m_uVertexCount ? local : 0));
        }
        to.AppendTransformed(from, member.m_mWorld, base, group.m_uVertexCount);
    }
    res->m_uFlags |= (src->m_uFlags & 0x1800000u) | QV_MODEL_STREAMS_STALE;
    CQvEModelResource::IndexGroup& last = groups[groups.count - 1];
    last.m_uIndexCount = to.m_arrIndices.count - last.m_uFirstIndex;
    last.m_uVertexCount = to.m_arrPositions.count - last.m_uBaseVertex;
}

void CQvEModelCombo::AppendAllMembers(TQvEDArray<CQvEModel>& models, TQvEDArray<ShaderInfo>& records)
{
    for (ShaderInfo& info : records)
    {
        if (!info.m_bHasShader)
            continue;
        for (auto& [object, member] : info.m_mapMembers)
            AppendMember(models, info.m_hShader, member);
    }
}

void CQvEModelCombo::BuildModels(const CQvEModel& model, TQvEDArray<ShaderInfo>& records)
{
    TQvEDArray<CQvEModel> models;
    models.Append(model);
    AppendAllMembers(models, records);
}

void CQvEModelCombo::BatchRenderObjects(uint32_t flags, const void* shader)
{
    CQvEProfileScope scope("CQvEModelCombo::BatchRenderObjects");
    {
        CQvEProfileScope inner("CQvEModelCombo::BatchRenderObjects1");
        for (int pass = 0; pass < 2; ++pass)
        {
            for (auto& [id, info] : m_mapShaders)
            {
                if (QvEShaderBlends(info.m_hShader) != (pass == 1))
                    continue;
                uint32_t valid = 0;
                for (auto it = info.m_mapMembers.begin(); it != info.m_mapMembers.end();)
                {
                    CQvE3DObject* object = it->first;
                    Member& member = it->second;
                    bool erase = false;
                    if (object && (object->m_uObjectFlags & OBJ_IN_COMBO))
                    {
                        if (object->m_uMoveStamp != member.m_uStamp)
                        {
                            info.m_bDirty = true;
                            const CQvEModelResource* res = member.m_hModel.GetResource();
                            if (res && member.m_uSubMesh < res->m_arrGroups.count &&
                                SameShader(QvEGroupShader(res->m_arrGroups[member.m_uSubMesh]), info.m_hShader))
                            {
                                valid += res->m_arrGroups[member.m_uSubMesh].m_uIndexCount;
                                member.m_mWorld = object->GetWorldMatrix();
                                member.m_uStamp = object->m_uMoveStamp;
                            }
                            else
                                erase = true;
                        }
                        else
                            valid += GroupIndexCount(member.m_hModel, member.m_uSubMesh);
                    }
                    else
                    {
                        erase = true;
                        if (!info.m_bDirty)
                            info.m_bDirty = !object || !ListedInScene(object);
                    }
                    it = erase ? info.m_mapMembers.erase(it) : std::next(it);
                }
                if (info.m_bDirty || uint64_t(valid) < uint64_t(MergedIndexCount(info.m_arrModels)) * 3 / 5)
                {
                    // Rebuilt from the members still submitted.
                    for (CQvEModel& m : info.m_arrModels)
                        if (CQvEModelResource* res = m.GetResource())
                        {
                            res->m_tMesh.Clear();
                            res->m_arrGroups.SetCount(0);
                        }
                    if (info.m_iTriangles != 0)
                        for (auto& [object, member] : info.m_mapMembers)
                            AppendMember(info.m_arrModels, info.m_hShader, member);
                }
                info.m_bDirty = false;
                for (CQvEModel& m : info.m_arrModels)
                {
                    if (CQvEModelResource* res = m.GetResource())
                        if (res->m_uFlags & QV_MODEL_STREAMS_STALE)
                            res->m_uFlags &= ~QV_MODEL_DYNAMIC_STREAMS;
                    m.Render(CQvEMatrix(), nullptr, 1.0f, flags, shader);
                }
            }
        }
    }
    for (auto& [id, info] : m_mapShaders)
    {
        CQvEProfileScope record(info.m_hShader.m_sName.c_str());
        for (auto& [object, member] : info.m_mapMembers)
            if (object)
                object->m_uObjectFlags &= ~OBJ_IN_COMBO;
    }
    if (CQvEScene* scene = CQvEScene::s_pCurrent)
        m_uFrame = scene->m_uFrameCounter;
}

CQvEModelCombo::ShaderInfo& CQvEModelCombo::FindOrAddListRecord(TQvEDArray<ShaderInfo>& list, const CQvEShader& shader)
{
    const void* id = QvEShaderIdentity(shader);
    for (ShaderInfo& info : list)
        if (info.m_bHasShader && QvEShaderIdentity(info.m_hShader) == id)
            return info;
    list.Grow();
    list.SetCount(list.count + 1);
    ShaderInfo& info = list[list.count - 1];
    info.m_hShader = shader;
    info.m_bHasShader = true;
    info.m_iTriangles = 0;
    info.m_arrModels.SetCount(0);
    info.m_mapMembers.clear();
    info.m_bDirty = false;
    return info;
}

void CQvEModelCombo::AddModelToList(TQvEDArray<ShaderInfo>& list, const CQvEModel& model, const CQvEMatrix& world,
                                    uint32_t value)
{
    const CQvEModelResource* res = model.GetResource();
    if (!res)
        return;
    for (uint32_t i = 0; i < res->m_arrGroups.count; ++i)
        FindOrAddListRecord(list, QvEGroupShader(res->m_arrGroups[i])).AddMember(nullptr, model, world, i, value);
}
