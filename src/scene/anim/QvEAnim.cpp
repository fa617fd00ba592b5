#include "scene/anim/QvEAnim.h"

#include <cmath>
#include <cstring>
#include <numbers>

#include "core/QvECase.h"

namespace {

TQvEDArray<CQvEAnimResource*>& AnimList()
{
    static TQvEDArray<CQvEAnimResource*> list;
    return list;
}

CQvEQuaternion Conjugate(const CQvEQuaternion& q) { return {-q.x, -q.y, -q.z, q.w}; }

CQvEQuaternion Normalised(const CQvEQuaternion& q)
{
    CQvEQuaternion r;
    plat::D3DXQuaternionNormalize(&r, &q);
    return r;
}

float WrapAngle(float a)
{
    constexpr float kPi = std::numbers::pi_v<float>;
    if (a > kPi || a < -kPi)
        a = std::remainder(a, 2.0f * kPi);
    return a;
}

// Calls f on every key of the list and of its sub-lists.
template <class F> void ForEachKey(CQvEAnimKeyList* list, F&& f)
{
    if (!list)
        return;
    for (uint32_t i = 0; i < list->m_arrKeys.count; ++i)
        f(list->m_arrKeys[i]);
    for (uint32_t i = 0; i < list->m_arrLists.count; ++i)
        ForEachKey(list->m_arrLists.data[i], f);
}

// Calls f on the list, or on every leaf below it.
template <class F> void ForEachLeaf(CQvEAnimKeyList* list, F&& f)
{
    if (!list)
        return;
    if (!list->IsListOfLists())
    {
        f(*list);
        return;
    }
    for (uint32_t i = 0; i < list->m_arrLists.count; ++i)
        ForEachLeaf(list->m_arrLists.data[i], f);
}

} // namespace

// Sampling steps of turn measurements; the cap keeps a damaged duration from running for ever.
constexpr float kTurnStep = 1.0f / 60.0f;
constexpr uint32_t kMaxTurnSteps = 60 * 60 * 10;

CQvEAnimObject::~CQvEAnimObject()
{
    for (uint32_t i = 0; i < m_arrKeys.count; ++i)
        delete m_arrKeys.data[i];
}

void CQvEAnimObject::SetSlot(uint32_t slot, CQvEAnimKeyList* list)
{
    if (slot >= m_arrKeys.count)
        m_arrKeys.SetCountZeroed(slot + 1, true);
    delete m_arrKeys.data[slot];
    m_arrKeys.data[slot] = list;
}

CQvEAnimResource::~CQvEAnimResource() { ClearObjects(); }

void CQvEAnimResource::AddEmptyObject()
{
    CQvEAnimObject* obj = new CQvEAnimObject;
    obj->m_arrKeys.SetCountZeroed(7, true);
    m_arrObjects.Append(obj);
}

void CQvEAnimResource::ClearObjects()
{
    for (uint32_t i = 0; i < m_arrObjects.count; ++i)
        delete m_arrObjects.data[i];
    m_arrObjects.SetCount(0);
}

CQvEAnim::CQvEAnim(const CQvEAnim& src) : m_pResource(src.m_pResource)
{
    if (m_pResource)
        ++m_pResource->m_iRefs;
}

CQvEAnim& CQvEAnim::operator=(const CQvEAnim& src)
{
    if (src.m_pResource != m_pResource)
    {
        CQvEAnimResource* res = src.m_pResource;
        if (res)
            ++res->m_iRefs;
        Release();
        m_pResource = res;
    }
    return *this;
}

void CQvEAnim::Set(const char* path)
{
    if (!path)
        path = "";
    if (m_pResource && *path && QvStrICmp(m_pResource->m_sPath.c_str(), path) == 0)
        return;
    Release();
    TQvEDArray<CQvEAnimResource*>& list = AnimList();
    if (*path)
    {
        for (uint32_t i = 0; i < list.count; ++i)
        {
            if (QvStrICmp(list.data[i]->m_sPath.c_str(), path) == 0)
            {
                m_pResource = list.data[i];
                ++m_pResource->m_iRefs;
                return;
            }
        }
    }
    CQvEAnimResource* res = new CQvEAnimResource;
    res->m_iIndex = static_cast<int32_t>(list.count);
    res->m_iRefs = 1;
    list.Append(res);
    res->m_sPath = path;
    const char* slash = std::strrchr(path, '\\');
    const char* title = slash ? slash + 1 : path;
    const char* dot = std::strrchr(title, '.');
    res->m_sName.AssignSubstring(title, 0,
                                 dot ? static_cast<unsigned>(dot - title) : static_cast<unsigned>(std::strlen(title)));
    m_pResource = res;
    if (!*path)
    {
        res->AddEmptyObject();
        return;
    }
    Load(path);
}

void CQvEAnim::Release()
{
    CQvEAnimResource* res = m_pResource;
    m_pResource = nullptr;
    if (!res || --res->m_iRefs > 0)
        return;
    TQvEDArray<CQvEAnimResource*>& list = AnimList();
    const uint32_t index = static_cast<uint32_t>(res->m_iIndex);
    if (index < list.count && list.data[index] == res)
    {
        list.RemoveAt(index, true);
        if (index < list.count)
            list.data[index]->m_iIndex = static_cast<int32_t>(index);
    }
    delete res;
}

uint32_t CQvEAnim::GetLoadedCount() { return AnimList().count; }

CQvEAnimKeyList* CQvEAnim::GetList(uint32_t row, uint32_t slot) const
{
    if (!m_pResource || row >= m_pResource->m_arrObjects.count)
        return nullptr;
    return m_pResource->m_arrObjects.data[row]->GetSlot(slot);
}

CQvEVector3 CQvEAnim::GetBonePosition(uint32_t row, int32_t channel, float t) const
{
    const CQvEAnimKeyList* list = GetList(row, channel < 0 ? 0u : 5u + 2u * static_cast<uint32_t>(channel));
    if (!list)
        return {0.0f, 0.0f, 0.0f};
    const float duration = m_pResource->m_fDuration;
    CQvEAnimValue v0, v1;
    if (t >= 0.0f && t <= duration)
    {
        SampleKeyList(*list, t, v0);
        return v0.Position();
    }
    if (t < 0.0f)
    {
        SampleKeyList(*list, 0.0f, v0);
        SampleKeyList(*list, 0.033f, v1);
        return v0.Position() + (v1.Position() - v0.Position()) * (t / 0.033f);
    }
    SampleKeyList(*list, duration - 0.033f, v0);
    SampleKeyList(*list, duration, v1);
    return v1.Position() + (v1.Position() - v0.Position()) * ((t - duration) * 30.30303f);
}

CQvEQuaternion CQvEAnim::GetBoneRotation(uint32_t row, int32_t channel, float t) const
{
    const CQvEAnimKeyList* list = GetList(row, channel < 0 ? 1u : 6u + 2u * static_cast<uint32_t>(channel));
    if (!list)
        return CQvEQuaternion();
    const float duration = m_pResource->m_fDuration;
    CQvEAnimValue v0, v1;
    if (t >= 0.0f && t <= duration)
    {
        SampleKeyList(*list, t, v0);
        return v0.Rotation();
    }
    CQvEAnimValue d;
    if (t < 0.0f)
    {
        SampleKeyList(*list, 0.0f, v0);
        SampleKeyList(*list, 0.033f, v1);
        d.SetRotation(v0.Rotation() * Conjugate(v1.Rotation()));
        CQvEAnimValue identity;
        identity.v[3] = 1.0f;
        BlendAnimValues(QVANIM_ROTATION, identity, d, t / -0.033f, d);
        return v0.Rotation() * d.Rotation();
    }
    SampleKeyList(*list, duration - 0.033f, v0);
    SampleKeyList(*list, duration, v1);
    d.SetRotation(v1.Rotation() * Conjugate(v0.Rotation()));
    CQvEAnimValue identity;
    identity.v[3] = 1.0f;
    BlendAnimValues(QVANIM_ROTATION, identity, d, (t - duration) / 0.033f, d);
    return v1.Rotation() * d.Rotation();
}

void CQvEAnim::ComputeTurn()
{
    if (!m_pResource)
        return;
    m_pResource->m_fTurn = 0.0f;
    for (uint32_t i = 0; i < kMaxTurnSteps; ++i)
    {
        const float t = static_cast<float>(i) * kTurnStep;
        if (!(t < m_pResource->m_fDuration))
            break;
        const CQvEQuaternion q1 = GetBoneRotation(0, -1, t + kTurnStep);
        const CQvEQuaternion q0 = GetBoneRotation(0, -1, t);
        m_pResource->m_fTurn += WrapAngle(QuaternionYaw(Normalised(Conjugate(q0) * q1)));
    }
}

namespace {

// Splits the yaw out of each key of the bone list into the matching key of the own list.
void SplitYaw(CQvEAnimKeyList& own, CQvEAnimKeyList& bone)
{
    own.m_uType = static_cast<uint16_t>(own.m_uType & ~QVANIM_CHANNEL);
    if (own.IsListOfLists())
    {
        for (uint32_t i = 0; i < own.m_arrLists.count && i < bone.m_arrLists.count; ++i)
            SplitYaw(*own.m_arrLists.data[i], *bone.m_arrLists.data[i]);
        return;
    }
    CQvEQuaternion quarter;
    quarter.FromAxisAngle({0.0f, 1.0f, 0.0f}, -std::numbers::pi_v<float> / 2.0f);
    for (uint32_t i = 0; i < own.m_arrKeys.count && i < bone.m_arrKeys.count; ++i)
    {
        CQvEAnimKey& key = own.m_arrKeys[i];
        key.m_uType = static_cast<uint16_t>(key.m_uType & ~QVANIM_CHANNEL);
        if (!(key.m_uType & QVANIM_ROTATION))
            continue;
        CQvEQuaternion r = key.m_tValue.Rotation() * quarter;
        if (std::fabs(r.y) < 1.1920929e-7f)
            r = CQvEQuaternion();
        else
        {
            r.x = r.z = 0.0f;
            r = Normalised(r);
        }
        key.m_tValue.SetRotation(r);
        CQvEAnimValue& b = bone.m_arrKeys[i].m_tValue;
        b.SetRotation(b.Rotation() * Conjugate(r));
    }
}

} // namespace

void CQvEAnim::ExtractRootYaw()
{
    if (!m_pResource || m_pResource->m_arrObjects.count == 0)
        return;
    const float duration = m_pResource->m_fDuration;
    const float own =
        QuaternionYaw(Normalised(Conjugate(GetBoneRotation(0, -1, 0.0f)) * GetBoneRotation(0, -1, duration)));
    const float bone =
        QuaternionYaw(Normalised(Conjugate(GetBoneRotation(0, 0, 0.0f)) * GetBoneRotation(0, 0, duration)));
    CQvEAnimObject& obj = *m_pResource->m_arrObjects.data[0];
    if (std::fabs(bone) < 0.17453292f || std::fabs(bone) < std::fabs(own) || obj.m_arrKeys.count < 7 ||
        !obj.m_arrKeys.data[6])
        return;
    CQvEAnimKeyList* copy = new CQvEAnimKeyList(*obj.m_arrKeys.data[6]);
    SplitYaw(*copy, *obj.m_arrKeys.data[6]);
    copy->CheckKeys();
    obj.m_arrKeys.data[6]->CheckKeys();
    obj.SetSlot(1, copy);
    ComputeTurn();
}

void CQvEAnim::AddRootDrift(const CQvEVector3& offset)
{
    CQvEAnimKeyList* list = GetList(0, 0);
    if (!list)
        return;
    // Lists of lists add their sub-lists up: the drift goes to the first one.
    while (list->IsListOfLists() && list->m_arrLists.count)
        list = list->m_arrLists.data[0];
    if (list->IsListOfLists())
        return;
    const float inv = m_pResource->m_fInvDuration;
    if (list->m_arrKeys.count >= 2)
    {
        for (uint32_t i = 0; i < list->m_arrKeys.count; ++i)
        {
            CQvEAnimKey& key = list->m_arrKeys[i];
            key.m_tValue.SetPosition(key.m_tValue.Position() + offset * (key.m_fTime * inv));
        }
        list->CheckKeys();
        return;
    }
    CQvEAnimKey first;
    first.m_uType = static_cast<uint16_t>(list->m_uType & ~QVANIM_BLOCK);
    first.m_uId = list->m_uId;
    if (list->m_arrKeys.count)
        first = list->m_arrKeys.data[0];
    first.m_fTime = 0.0f;
    CQvEAnimKey last = first;
    last.m_fTime = m_pResource->m_fDuration;
    last.m_tValue.SetPosition(first.m_tValue.Position() + offset);
    list->m_arrKeys.SetCount(0);
    list->m_arrKeys.Append(first);
    list->m_arrKeys.Append(last);
    list->CheckKeys();
}

void CQvEAnim::ScaleRootMotion(float factor)
{
    CQvEAnimKeyList* list = GetList(0, 0);
    ForEachKey(list, [factor](CQvEAnimKey& key) {
        key.m_tValue.v[0] *= factor;
        key.m_tValue.v[2] *= factor;
    });
    if (list)
        list->CheckKeys();
}

void CQvEAnim::SetLooping(bool on)
{
    if (!m_pResource)
        return;
    if (!on)
    {
        m_pResource->m_uFlags &= ~QVANIM_FLAG_LOOPING;
        return;
    }
    m_pResource->m_uFlags |= QVANIM_FLAG_LOOPING;
    for (uint32_t o = 0; o < m_pResource->m_arrObjects.count; ++o)
    {
        CQvEAnimObject& obj = *m_pResource->m_arrObjects.data[o];
        for (uint32_t s = 5; s < obj.m_arrKeys.count; ++s)
        {
            ForEachLeaf(obj.m_arrKeys.data[s], [](CQvEAnimKeyList& leaf) {
                if (leaf.m_arrKeys.count < 2)
                    return;
                CQvEAnimKey& last = leaf.m_arrKeys[leaf.m_arrKeys.count - 1];
                const float time = last.m_fTime;
                last = leaf.m_arrKeys[0];
                last.m_fTime = time;
                leaf.CheckKeys();
            });
        }
    }
}
