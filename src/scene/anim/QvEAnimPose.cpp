#include "scene/anim/QvEAnimPose.h"

#include <algorithm>
#include <cstring>
#include <deque>

#include "core/QvEGlobals.h"
#include "core/QvELocks.h"
#include "core/QvEProfiler.h"
#include "scene/QvE3DPhysiqueObject.h"

namespace {

// Profile scopes are recorded on the main thread only; sampling also runs in worker jobs.
class CMainThreadScope
{
public:
    explicit CMainThreadScope(const char* label) : m_bOn(g_pProfiler && g_pProfiler->IsMainThread())
    {
        if (m_bOn)
            g_pProfiler->BeginScope(label);
    }
    ~CMainThreadScope()
    {
        if (m_bOn)
            g_pProfiler->EndScope();
    }
    CMainThreadScope(const CMainThreadScope&) = delete;
    CMainThreadScope& operator=(const CMainThreadScope&) = delete;

private:
    bool m_bOn;
};

} // namespace

void CQvEAnimPoseValue::Init(uint16_t type, uint32_t id)
{
    m_uType = type;
    m_uId = id;
    m_uState = (type & QVANIM_CHANNEL) && (type & (QVANIM_POSITION | QVANIM_ROTATION)) ? QVPOSE_NO_DATA : 0;
    m_tValue = CQvEAnimValue();
    if (type & QVANIM_ROTATION)
        m_tValue.v[3] = 1.0f;
    else if (type & QVANIM_SCALE)
        m_tValue = CQvEAnimValue{{1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f}};
    else if (type & QVANIM_SCALAR_A)
        m_tValue.v[0] = 1.0f;
}

void CQvEAnimPoseObject::GrowSlots(uint32_t n)
{
    const uint32_t old = m_arrValues.count;
    if (n <= old)
        return;
    m_arrValues.SetCount(n);
    for (uint32_t i = old; i < n; ++i)
        m_arrValues[i] = -1;
}

void CQvEAnimPoseObject::AddValue(uint32_t slot, uint16_t type, uint32_t id)
{
    GrowSlots(slot + 1);
    if (m_arrValues[slot] >= 0)
        return;
    CQvEAnimPoseValue value;
    value.Init(type, id);
    m_arrValues[slot] = static_cast<int32_t>(m_arrRecords.count);
    m_arrRecords.Append(value);
}

void CQvEAnimPoseObject::Init(CQvE3DObject* object)
{
    m_pTarget = object;
    const char* key = object ? object->m_tModel.GetKey() : "";
    CQvEString name;
    name.AssignUpper(CQvEString(key));
    if (name.StartsWith(CQvEString("MOD_")))
        name.EraseLeft(4);
    m_sName = name;
    m_iNameId = CQvEAnimNameTable::GetId(name.c_str());
    m_bActive = 1;
    m_arrRecords.SetCount(0);
    m_arrValues.SetCount(0);
    CQvE3DPhysiqueObject* physique = object ? object->GetPhysique() : nullptr;
    const uint32_t bones = physique ? physique->GetBoneCount() : 0;
    AddValue(0, QVANIM_POSITION, 0);
    AddValue(1, QVANIM_ROTATION, 0);
    if (!physique)
        return;
    GrowSlots(5);
    for (uint32_t c = 0; c < bones; ++c)
    {
        AddValue(5 + 2 * c, QVANIM_CHANNEL | QVANIM_POSITION, c);
        AddValue(6 + 2 * c, QVANIM_CHANNEL | QVANIM_ROTATION, c);
    }
}

void CQvEAnimPoseObject::ApplyValue(const CQvEAnimPoseValue& value)
{
    CQvE3DObject* target = m_pTarget;
    const uint16_t type = value.m_uType;
    if (type & QVANIM_CHANNEL)
    {
        CQvE3DPhysiqueObject* physique = target->GetPhysique();
        if (!physique)
            return;
        if (type & QVANIM_POSITION)
            physique->SetBoneLocalPosition(value.m_uId,
                                           value.m_tValue.Position() * physique->GetBoneLength(value.m_uId));
        else if (type & QVANIM_ROTATION)
            physique->SetBoneLocalRotation(value.m_uId, value.m_tValue.Rotation());
        return;
    }
    if (type & QVANIM_POSITION)
        target->SetLocalPosition(value.m_tValue.Position());
    else if (type & QVANIM_ROTATION)
        target->SetLocalRotation(value.m_tValue.Rotation());
    else if (type & QVANIM_SCALE)
        target->SetScale(value.m_tValue.Position());
    else if (type & QVANIM_SCALAR_A)
        target->SetScalarA(value.m_tValue.v[0]);
    else if (type & QVANIM_SCALAR_B)
        target->SetScalarB(value.m_tValue.v[0]);
}

CQvEAnimPose::CQvEAnimPose(const CQvEAnimPose& source, CQvE3DObject* root) : m_pRoot(root) { Merge(source); }

CQvEAnimPoseObject* CQvEAnimPose::FindById(int32_t nameId)
{
    for (uint32_t i = 0; i < count; ++i)
        if (data[i].m_iNameId == nameId)
            return &data[i];
    return nullptr;
}

void CQvEAnimPose::Build(CQvE3DObject* root)
{
    m_pRoot = root;
    SetCount(0);
    if (!root)
        return;
    std::deque<CQvE3DObject*> queue{root};
    while (!queue.empty())
    {
        CQvE3DObject* object = queue.front();
        queue.pop_front();
        for (CQvE3DObject* child = object->m_pFirstChild; child; child = child->m_pNextSibling)
            queue.push_back(child);
        AddNew()->Init(object);
    }
}

namespace {

// The animation's object that samples the pose object: a skinned body takes the first, any other
// object the first of its name.
const CQvEAnimObject* PoseObjectSource(const CQvEAnimResource* res, const CQvEAnimPoseObject& po)
{
    if (!res)
        return nullptr;
    if (po.m_arrValues.count > 5)
        return res->m_arrObjects.count ? res->m_arrObjects.data[0] : nullptr;
    for (uint32_t i = 0; i < res->m_arrObjects.count; ++i)
        if (res->m_arrObjects.data[i]->m_iNameId == po.m_iNameId)
            return res->m_arrObjects.data[i];
    return nullptr;
}

} // namespace

bool CQvEAnim::LeavesPoseAlone(const CQvEAnimPose& pose, uint32_t firstRow) const
{
    for (uint32_t p = firstRow; p < pose.count; ++p)
        if (pose.data[p].m_bActive || PoseObjectSource(m_pResource, pose.data[p]))
            return false;
    return true;
}

void CQvEAnim::GetPose(CQvEAnimPose& pose, float t, uint32_t firstRow) const
{
    CMainThreadScope scope("CQvEAnim::GetPose");
    const CQvEAnimResource* res = m_pResource;
    for (uint32_t p = firstRow; p < pose.count; ++p)
    {
        CQvEAnimPoseObject& po = pose[p];
        const CQvEAnimObject* ao = PoseObjectSource(res, po);
        po.m_bActive = ao != nullptr;
        if (!ao)
            continue;
        // A body has a record in every slot and the animation a list in a few: the walk over the
        // slots reads the two arrays directly.
        const uint32_t slots = po.m_arrValues.count;
        const uint32_t listed = std::min(slots, ao->m_arrKeys.count);
        const int32_t* records = po.m_arrValues.data;
        CQvEAnimPoseValue* values = po.m_arrRecords.data;
        CQvEAnimKeyList* const* lists = ao->m_arrKeys.data;
        uint32_t s = 0;
        for (; s < listed; ++s)
        {
            const int32_t r = records[s];
            if (r < 0)
                continue;
            CQvEAnimPoseValue& value = values[r];
            if (const CQvEAnimKeyList* list = lists[s])
            {
                SampleKeyList(*list, t, value.m_tValue);
                value.m_uState &= ~QVPOSE_NO_DATA;
            }
            else
                value.m_uState |= QVPOSE_NO_DATA;
        }
        for (; s < slots; ++s)
            if (records[s] >= 0)
                values[records[s]].m_uState |= QVPOSE_NO_DATA;
    }
}

bool CQvEAnimPose::HasActiveObject(uint32_t firstRow) const
{
    for (uint32_t p = firstRow; p < count; ++p)
        if (data[p].m_bActive)
            return true;
    return false;
}

void CQvEAnimPose::Apply(uint32_t firstRow)
{
    CMainThreadScope scope("CQvEAnimPose::Apply");
    if (!m_pRoot)
        return;
    for (uint32_t p = firstRow; p < count; ++p)
    {
        CQvEAnimPoseObject& po = data[p];
        if (!po.m_bActive || !po.m_pTarget)
            continue;
        const uint32_t slots = po.m_arrValues.count;
        const int32_t* records = po.m_arrValues.data;
        const CQvEAnimPoseValue* values = po.m_arrRecords.data;
        for (uint32_t s = 0; s < slots; ++s)
        {
            const int32_t r = records[s];
            if (r >= 0 && values[r].HasData())
                po.ApplyValue(values[r]);
        }
    }
}

void CQvEAnim::Interpolate(CQvEAnimPose& out, CQvEAnimPose& a, CQvEAnimPose& b, float w, bool merge, uint32_t firstRow)
{
    CMainThreadScope scope("CQvEAnim::Interpolate");
    if (merge)
    {
        out.Merge(a);
        out.Merge(b);
    }
    for (uint32_t p = firstRow; p < out.count; ++p)
    {
        CQvEAnimPoseObject& po = out[p];
        CQvEAnimPoseObject* oa = a.FindById(po.m_iNameId);
        CQvEAnimPoseObject* ob = b.FindById(po.m_iNameId);
        if (oa && !oa->m_bActive)
            oa = nullptr;
        if (ob && !ob->m_bActive)
            ob = nullptr;
        if (!oa && !ob)
            continue;
        po.m_bActive = 1;
        if (oa && ob)
        {
            const uint32_t n = std::min(std::max(oa->m_arrValues.count, ob->m_arrValues.count), po.m_arrValues.count);
            const uint32_t na = oa->m_arrValues.count, nb = ob->m_arrValues.count;
            const int32_t* records = po.m_arrValues.data;
            const int32_t* recordsA = oa->m_arrValues.data;
            const int32_t* recordsB = ob->m_arrValues.data;
            for (uint32_t s = 0; s < n; ++s)
            {
                if (records[s] < 0)
                    continue;
                CQvEAnimPoseValue* value = &po.m_arrRecords.data[records[s]];
                const int32_t ra = s < na ? recordsA[s] : -1;
                const int32_t rb = s < nb ? recordsB[s] : -1;
                const CQvEAnimPoseValue* va = ra >= 0 ? &oa->m_arrRecords.data[ra] : nullptr;
                const CQvEAnimPoseValue* vb = rb >= 0 ? &ob->m_arrRecords.data[rb] : nullptr;
                if (va && !va->HasData())
                    va = nullptr;
                if (vb && !vb->HasData())
                    vb = nullptr;
                if (va && vb)
                    BlendAnimValues(va->m_uType, va->m_tValue, vb->m_tValue, w, value->m_tValue);
                else if (va || vb)
                    value->m_tValue = (va ? va : vb)->m_tValue;
                else
                    continue;
                value->m_uState &= ~QVPOSE_NO_DATA;
            }
            continue;
        }
        CQvEAnimPoseObject* src = oa ? oa : ob;
        const uint32_t n = std::min(src->m_arrValues.count, po.m_arrValues.count);
        for (uint32_t s = 0; s < n; ++s)
        {
            CQvEAnimPoseValue* value = po.GetValue(s);
            const CQvEAnimPoseValue* from = src->GetValue(s);
            if (value && from && from->HasData())
            {
                value->m_tValue = from->m_tValue;
                value->m_uState &= ~QVPOSE_NO_DATA;
            }
        }
    }
}

void CQvEAnimPose::Merge(const CQvEAnimPose& source)
{
    for (uint32_t i = 0; i < source.count; ++i)
    {
        const CQvEAnimPoseObject& so = source.data[i];
        CQvEAnimPoseObject* po = FindById(so.m_iNameId);
        if (!po)
        {
            Append(so);
            continue;
        }
        po->GrowSlots(so.m_arrValues.count);
        for (uint32_t s = 0; s < so.m_arrValues.count; ++s)
        {
            const int32_t r = so.m_arrValues.data[s];
            if (r >= 0 && po->m_arrValues[s] < 0)
            {
                const CQvEAnimPoseValue& from = so.m_arrRecords.data[r];
                po->AddValue(s, from.m_uType, from.m_uId);
            }
        }
    }
}

void CQvEAnimPose::AddAnim(const CQvEAnim& anim)
{
    const CQvEAnimResource* res = anim.GetResource();
    if (!res)
        return;
    static const CQvEString kCameraTarget("GameCamera.Target");
    static const CQvEString kCamera("GameCamera");
    for (uint32_t i = 0; i < res->m_arrObjects.count; ++i)
    {
        const CQvEAnimObject& ao = *res->m_arrObjects.data[i];
        uint32_t row = count;
        if (CQvEAnimPoseObject* found = FindById(ao.m_iNameId))
            row = static_cast<uint32_t>(found - data);
        else
        {
            CQvEAnimPoseObject po;
            po.m_sName = ao.m_sName;
            po.m_iNameId = ao.m_iNameId;
            po.m_bActive = 1;
            bool append = true;
            if (m_pRoot && m_pRoot->GetCamera())
                po.m_pTarget = ao.m_sName == kCameraTarget || ao.m_sName == kCamera ? m_pRoot : nullptr;
            else if (m_pRoot)
            {
                po.m_pTarget = m_pRoot->FindChild(ao.m_sName.c_str(), -1);
                bool bones = false;
                for (uint32_t s = 5; s < ao.m_arrKeys.count && !bones; ++s)
                    bones = ao.m_arrKeys.data[s] != nullptr;
                if (!po.m_pTarget && m_pRoot->GetPhysique() && ao.m_arrKeys.count > 5 && bones)
                {
                    for (uint32_t p = 0; p < count && append; ++p)
                    {
                        if (data[p].m_pTarget == m_pRoot)
                        {
                            append = false;
                            row = p;
                        }
                    }
                    if (append)
                        po.m_pTarget = m_pRoot;
                }
            }
            if (append)
                Append(po);
        }
        CQvEAnimPoseObject& po = data[row];
        for (uint32_t s = 0; s < ao.m_arrKeys.count; ++s)
        {
            const CQvEAnimKeyList* list = ao.m_arrKeys.data[s];
            if (list && po.GetValue(s) == nullptr)
                po.AddValue(s, GetAnimValueType(*list), list->m_uId);
        }
        po.GrowSlots(ao.m_arrKeys.count);
    }
}

void CQvEAnimPose::SetValue(uint32_t row, uint32_t slot, const CQvEAnimValue& v)
{
    if (row >= count)
        return;
    CQvEAnimPoseObject& po = data[row];
    CQvEAnimPoseValue* value = po.GetValue(slot);
    if (!value)
        return;
    value->m_uState &= ~QVPOSE_NO_DATA;
    value->m_tValue = v;
    if (po.m_pTarget)
        po.ApplyValue(*value);
}

void CQvEAnimPose::SetPosition(uint32_t row, int32_t channel, const CQvEVector3& value)
{
    CQvEAnimValue v;
    v.SetPosition(value);
    SetValue(row, channel < 0 ? 0u : 5u + 2u * static_cast<uint32_t>(channel), v);
}

void CQvEAnimPose::SetRotation(uint32_t row, int32_t channel, const CQvEQuaternion& value)
{
    CQvEAnimValue v;
    v.SetRotation(value);
    SetValue(row, channel < 0 ? 1u : 6u + 2u * static_cast<uint32_t>(channel), v);
}

namespace {

struct SScratch
{
    CQvEReadWriteLock m_tLock;
    CQvE3DPhysiqueObject* m_pObject = nullptr;
    CQvEAnimPose m_tPose;
};

SScratch& Scratch()
{
    // Lives until the process ends, like the animations it measures.
    static SScratch* scratch = new SScratch;
    return *scratch;
}

} // namespace

void SetupScratchSkeleton(const CQvESkeleton& skeleton)
{
    SScratch& s = Scratch();
    s.m_tLock.LockWrite();
    if (!s.m_pObject)
    {
        s.m_pObject = new CQvE3DPhysiqueObject;
        s.m_pObject->SetSkeleton(skeleton);
        s.m_tPose.Build(s.m_pObject);
    }
    s.m_tLock.UnlockWrite();
}

uint32_t GetScratchBoneCount()
{
    SScratch& s = Scratch();
    s.m_tLock.LockWrite();
    const uint32_t n = s.m_pObject ? s.m_pObject->GetBoneCount() : 0;
    s.m_tLock.UnlockWrite();
    return n;
}

CQvEVector3 CQvEAnim::GetBoneModelPosition(int32_t bone, float t) const
{
    SScratch& s = Scratch();
    s.m_tLock.LockWrite();
    CQvEVector3 result(0.0f, 0.0f, 0.0f);
    if (s.m_pObject)
    {
        GetPose(s.m_tPose, t);
        s.m_tPose.Apply();
        const CQvEMatrix m = s.m_pObject->GetBoneWorldMatrix(bone);
        result = CQvEVector3(m.m[3][0], m.m[3][1], m.m[3][2]);
    }
    s.m_tLock.UnlockWrite();
    return result;
}
