#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <map>
#include <string>

#include "scene/anim/QvEAnim.h"

CQvEAnimKeyList::CQvEAnimKeyList(const CQvEAnimKeyList& src)
    : m_uType(src.m_uType), m_uId(src.m_uId), m_iStride(src.m_iStride), m_arrKeys(src.m_arrKeys),
      m_bTimesInOrder(src.m_bTimesInOrder), m_bHeld(src.m_bHeld)
{
    for (uint32_t i = 0; i < src.m_arrLists.count; ++i)
        m_arrLists.Append(new CQvEAnimKeyList(*src.m_arrLists.data[i]));
}

namespace {

// Whether a blend of any two of the keys gives the first key's value as it is. Positions:
// va + (vb - va) * u is va + 0 for equal finite floats and a finite u, which is va unless va is a
// negative zero. Rotations, only the turn of none: the spherical blend of q with itself takes no
// sines and gives (1 - u) * q + u * q, zeros of their own sign and (1 - u) + u, which rounds to 1.
bool HoldsOneValue(const TQvEDArray<CQvEAnimKey>& keys)
{
    const CQvEAnimKey& first = keys.data[0];
    const uint16_t kind = first.m_uType & QVANIM_VALUE_BITS;
    if ((kind != QVANIM_POSITION && kind != QVANIM_ROTATION) || (first.m_uType & (QVANIM_TCB | QVANIM_BEZIER)))
        return false;
    const CQvEAnimValue& v = first.m_tValue;
    const int used = kind == QVANIM_POSITION ? 3 : 4;
    if (kind == QVANIM_POSITION)
    {
        for (int i = 0; i < 3; ++i)
            if (!std::isfinite(v.v[i]) || (std::signbit(v.v[i]) && v.v[i] == 0.0f))
                return false;
    }
    else if (v.v[0] != 0.0f || v.v[1] != 0.0f || v.v[2] != 0.0f || (v.v[3] != 1.0f && v.v[3] != -1.0f))
        return false;
    for (int i = used; i < 7; ++i)
        if (std::bit_cast<uint32_t>(v.v[i]) != 0)
            return false;
    // The span bounds every key's distance to t, so the blend's parameter is finite.
    if (!std::isfinite(keys.data[keys.count - 1].m_fTime - first.m_fTime))
        return false;
    for (uint32_t i = 1; i < keys.count; ++i)
        if (keys.data[i].m_uType != first.m_uType || std::memcmp(&keys.data[i].m_tValue, &v, sizeof(v)) != 0)
            return false;
    return true;
}

} // namespace

void CQvEAnimKeyList::CheckKeys()
{
    m_bTimesInOrder = true;
    for (uint32_t i = 0; i + 1 < m_arrKeys.count; ++i)
        if (!(m_arrKeys.data[i].m_fTime <= m_arrKeys.data[i + 1].m_fTime))
            m_bTimesInOrder = false;
    if (m_arrKeys.count == 1 && !(m_arrKeys.data[0].m_fTime == m_arrKeys.data[0].m_fTime))
        m_bTimesInOrder = false;
    m_bHeld = !IsListOfLists() && m_arrKeys.count > 0 && m_bTimesInOrder && HoldsOneValue(m_arrKeys);
    for (uint32_t i = 0; i < m_arrLists.count; ++i)
        m_arrLists.data[i]->CheckKeys();
}

CQvEAnimKeyList::~CQvEAnimKeyList()
{
    for (uint32_t i = 0; i < m_arrLists.count; ++i)
        delete m_arrLists.data[i];
}

uint32_t GetAnimKeySize(uint16_t type)
{
    if ((type & 0xFFF) == QVANIM_BLOCK)
        return 0;
    const bool tangents = (type & (QVANIM_TCB | QVANIM_BEZIER)) != 0;
    uint32_t size = 8;
    if (type & QVANIM_POSITION)
        size = tangents ? 44 : 20;
    else if (type & QVANIM_ROTATION)
        size = tangents ? 56 : 24;
    else if (type & QVANIM_SCALE)
        size = tangents ? 60 : 36;
    else if (type & (QVANIM_SCALARS | QVANIM_EULER))
        size = tangents ? 20 : 12;
    return (type & QVANIM_TCB) ? size + 8 : size;
}

uint16_t GetAnimValueType(const CQvEAnimKeyList& list)
{
    const CQvEAnimKeyList* leaf = &list;
    // Stored lists nest at most a few levels; the bound only guards against a cycle.
    for (int depth = 0; leaf->IsListOfLists(); ++depth)
    {
        if (leaf->m_arrLists.count == 0 || depth > 16)
            return 0;
        leaf = leaf->m_arrLists.data[0];
    }
    uint16_t type = leaf->m_uType;
    if (type & QVANIM_EULER)
        type = static_cast<uint16_t>((type & ~QVANIM_EULER) | QVANIM_ROTATION);
    return static_cast<uint16_t>(type & (0x7F | 0x400 | 0x8000));
}

int32_t GetAnimSlot(uint16_t valueType, uint32_t id)
{
    if (valueType & QVANIM_CHANNEL)
    {
        if (id > QVANIM_MAX_CHANNEL)
            return -1;
        if (valueType & QVANIM_POSITION)
            return static_cast<int32_t>(5 + 2 * id);
        if (valueType & QVANIM_ROTATION)
            return static_cast<int32_t>(6 + 2 * id);
        return -1;
    }
    if (valueType & QVANIM_POSITION)
        return 0;
    if (valueType & QVANIM_ROTATION)
        return 1;
    if (valueType & QVANIM_SCALE)
        return 2;
    if (valueType & QVANIM_SCALAR_A)
        return 3;
    if (valueType & QVANIM_SCALAR_B)
        return 4;
    return -1;
}

float Ease(float u, float e1, float e2)
{
    if (u == 0.0f || u == 1.0f || e1 + e2 == 0.0f)
        return u;
    const float sum = e1 + e2;
    if (sum > 1.0f)
    {
        e1 /= sum;
        e2 /= sum;
    }
    const float k = 1.0f / (2.0f - e1 - e2);
    if (u < e1)
        return u * u * k / e1;
    if (u < 1.0f - e2)
        return k * (2.0f * u - e1);
    const float m = 1.0f - u;
    return 1.0f - m * m * k / e2;
}

namespace {

CQvEQuaternion Slerp(const CQvEQuaternion& a, const CQvEQuaternion& b, float t)
{
    CQvEQuaternion out;
    plat::D3DXQuaternionSlerp(&out, &a, &b, t);
    return out;
}

CQvEQuaternion Squad(const CQvEQuaternion& q1, const CQvEQuaternion& a, const CQvEQuaternion& b,
                     const CQvEQuaternion& c, float t)
{
    return Slerp(Slerp(q1, c, t), Slerp(a, b, t), 2.0f * t * (1.0f - t));
}

struct SHermite
{
    float h0, h1, h2, h3;
    explicit SHermite(float s)
    {
        const float s2 = s * s;
        const float s3 = s2 * s;
        h1 = 3.0f * s2 - 2.0f * s3;
        h0 = 1.0f - h1;
        h2 = s3 - 2.0f * s2 + s;
        h3 = s3 - s2;
    }
};

CQvEQuaternion EulerRotation(uint16_t type, float angle)
{
    const CQvEVector3 axis = (type & QVANIM_EULER_X)   ? CQvEVector3(1.0f, 0.0f, 0.0f)
                             : (type & QVANIM_EULER_Y) ? CQvEVector3(0.0f, 1.0f, 0.0f)
                                                       : CQvEVector3(0.0f, 0.0f, 1.0f);
    CQvEQuaternion q;
    q.FromAxisAngle(axis, angle);
    return q;
}

// A key's value as a pose takes it: Euler angles become rotations.
void KeyValue(const CQvEAnimKey& key, CQvEAnimValue& out)
{
    out = key.m_tValue;
    if (!(key.m_uType & (QVANIM_POSITION | QVANIM_ROTATION | QVANIM_SCALE | QVANIM_SCALARS)) &&
        (key.m_uType & QVANIM_EULER))
        out.SetRotation(EulerRotation(key.m_uType, key.m_tValue.v[0]));
}

void Neutral(CQvEAnimValue& out)
{
    out = CQvEAnimValue();
    out.v[3] = 1.0f;
}

float Bezier(float a, float aOut, float bIn, float b, float u)
{
    const float m = 1.0f - u;
    return m * m * m * a + m * m * u * aOut + m * u * u * bIn + u * u * u * b;
}

} // namespace

void BlendAnimValues(uint16_t type, const CQvEAnimValue& a, const CQvEAnimValue& b, float u, CQvEAnimValue& out)
{
    CQvEAnimValue r = a;
    if (type & QVANIM_ROTATION)
        r.SetRotation(Slerp(a.Rotation(), b.Rotation(), u));
    else if (type & QVANIM_SCALE)
    {
        for (int i = 0; i < 3; ++i)
            r.v[i] = a.v[i] + (b.v[i] - a.v[i]) * u;
        const CQvEQuaternion q = Slerp({a.v[3], a.v[4], a.v[5], a.v[6]}, {b.v[3], b.v[4], b.v[5], b.v[6]}, u);
        r.v[3] = q.x, r.v[4] = q.y, r.v[5] = q.z, r.v[6] = q.w;
    }
    else
    {
        const int n = (type & QVANIM_POSITION) ? 3 : 1;
        for (int i = 0; i < n; ++i)
            r.v[i] = a.v[i] + (b.v[i] - a.v[i]) * u;
    }
    out = r;
}

void InterpolateKeys(const CQvEAnimKey& a, const CQvEAnimKey& b, float u, CQvEAnimValue& out)
{
    const uint16_t type = a.m_uType;
    const bool tcb = (type & QVANIM_TCB) != 0;
    const bool bezier = !tcb && (type & QVANIM_BEZIER) != 0;
    const float s = tcb ? Ease(u, a.m_fEaseOut, b.m_fEaseIn) : u;
    const CQvEAnimValue& va = a.m_tValue;
    const CQvEAnimValue& vb = b.m_tValue;
    CQvEAnimValue r;
    if (type & QVANIM_ROTATION)
    {
        if (tcb || bezier)
            r.SetRotation(Squad(va.Rotation(), {a.m_afOut[0], a.m_afOut[1], a.m_afOut[2], a.m_afOut[3]},
                                {b.m_afIn[0], b.m_afIn[1], b.m_afIn[2], b.m_afIn[3]}, vb.Rotation(), s));
        else
            r.SetRotation(Slerp(va.Rotation(), vb.Rotation(), u));
    }
    else if (type & (QVANIM_POSITION | QVANIM_SCALE))
    {
        // Position, or the scale part of a scale key.
        const SHermite h(s);
        for (int i = 0; i < 3; ++i)
        {
            if (tcb)
                r.v[i] = h.h0 * va.v[i] + h.h1 * vb.v[i] + h.h2 * a.m_afOut[i] + h.h3 * b.m_afIn[i];
            else if (bezier)
                r.v[i] = Bezier(va.v[i], a.m_afOut[i], b.m_afIn[i], vb.v[i], u);
            else
                r.v[i] = va.v[i] + (vb.v[i] - va.v[i]) * u;
        }
        if (type & QVANIM_SCALE)
        {
            const CQvEQuaternion q =
                Slerp({va.v[3], va.v[4], va.v[5], va.v[6]}, {vb.v[3], vb.v[4], vb.v[5], vb.v[6]}, tcb ? s : u);
            r.v[3] = q.x, r.v[4] = q.y, r.v[5] = q.z, r.v[6] = q.w;
        }
    }
    else if (type & (QVANIM_SCALARS | QVANIM_EULER))
    {
        float f;
        if (tcb)
        {
            const SHermite h(s);
            f = h.h0 * va.v[0] + h.h1 * vb.v[0] + h.h2 * a.m_afOut[0] + h.h3 * b.m_afIn[0];
        }
        else if (bezier)
            f = Bezier(va.v[0], a.m_afOut[0], b.m_afIn[0], vb.v[0], u);
        else
            f = va.v[0] + (vb.v[0] - va.v[0]) * u;
        r.v[0] = f;
        if (!(type & QVANIM_SCALARS))
            r.SetRotation(EulerRotation(type, f));
    }
    out = r;
}

void SampleKeyList(const CQvEAnimKeyList& list, float t, CQvEAnimValue& out)
{
    if (list.IsListOfLists())
    {
        if (list.m_arrLists.count == 0)
        {
            Neutral(out);
            return;
        }
        SampleKeyList(*list.m_arrLists.data[0], t, out);
        for (uint32_t i = 1; i < list.m_arrLists.count; ++i)
        {
            const CQvEAnimKeyList& sub = *list.m_arrLists.data[i];
            const uint16_t type = GetAnimValueType(sub);
            CQvEAnimValue s;
            if (type & QVANIM_POSITION)
            {
                SampleKeyList(sub, t, s);
                for (int k = 0; k < 3; ++k)
                    out.v[k] += s.v[k];
            }
            else if (type & QVANIM_ROTATION)
            {
                SampleKeyList(sub, t, s);
                out.SetRotation(out.Rotation() * s.Rotation());
            }
        }
        return;
    }
    const TQvEDArray<CQvEAnimKey>& keys = list.m_arrKeys;
    if (list.m_bHeld)
    {
        out = keys.data[0].m_tValue;
        return;
    }
    if (keys.count == 0)
    {
        Neutral(out);
        return;
    }
    if (t <= keys.data[0].m_fTime)
        return KeyValue(keys.data[0], out);
    if (t >= keys.data[keys.count - 1].m_fTime)
        return KeyValue(keys.data[keys.count - 1], out);
    // The first key later than t; the one before it is at or before t.
    const CQvEAnimKey* end = keys.data + keys.count;
    const CQvEAnimKey* b = std::upper_bound(static_cast<const CQvEAnimKey*>(keys.data), end, t,
                                            [](float v, const CQvEAnimKey& k) { return v < k.m_fTime; });
    // Only a time that is not a number gets past every key: it takes the last one.
    if (b == end)
        return KeyValue(keys.data[keys.count - 1], out);
    const CQvEAnimKey* a = b - 1;
    if (a->m_fTime == t)
        return KeyValue(*a, out);
    InterpolateKeys(*a, *b, (t - a->m_fTime) / (b->m_fTime - a->m_fTime), out);
}

void SampleKeyList(const CQvEAnimKeyList& list, float t, CQvEAnimValue& out, uint32_t& hint)
{
    const TQvEDArray<CQvEAnimKey>& keys = list.m_arrKeys;
    if (list.m_bHeld)
    {
        out = keys.data[0].m_tValue;
        return;
    }
    if (!list.m_bTimesInOrder || list.IsListOfLists() || keys.count < 2 || !(t == t))
        return SampleKeyList(list, t, out);
    const CQvEAnimKey* k = keys.data;
    const uint32_t last = keys.count - 1;
    if (t <= k[0].m_fTime)
        return KeyValue(k[0], out);
    if (t >= k[last].m_fTime)
        return KeyValue(k[last], out);
    // In order, the key at or before t with the next after it is the one before the search's
    // first key later than t: the same pair as the search finds.
    uint32_t a = hint;
    if (!(a < last && k[a].m_fTime <= t && t < k[a + 1].m_fTime))
    {
        if (a + 1 < last && k[a + 1].m_fTime <= t && t < k[a + 2].m_fTime)
            ++a;
        else
        {
            const CQvEAnimKey* b =
                std::upper_bound(k, k + keys.count, t, [](float v, const CQvEAnimKey& key) { return v < key.m_fTime; });
            a = static_cast<uint32_t>(b - k) - 1;
        }
    }
    hint = a;
    if (k[a].m_fTime == t)
        return KeyValue(k[a], out);
    InterpolateKeys(k[a], k[a + 1], (t - k[a].m_fTime) / (k[a + 1].m_fTime - k[a].m_fTime), out);
}

float QuaternionYaw(const CQvEQuaternion& q)
{
    const float pitch = std::asin(std::clamp(-2.0f * (q.y * q.z - q.x * q.w), -1.0f, 1.0f));
    const float c = std::cos(pitch);
    const float ratio = c != 0.0f ? (q.w * q.w - q.x * q.x - q.y * q.y + q.z * q.z) / c : 1.0f;
    const float yaw = std::acos(std::clamp(ratio, -1.0f, 1.0f));
    return (q.x * q.z + q.y * q.w) < 0.0f ? -yaw : yaw;
}

namespace {

struct SNameTable
{
    CQvEReadWriteLock m_tLock;
    std::map<std::string, int32_t> m_mapIds;
    std::map<int32_t, std::string> m_mapNames;
    int32_t m_iCounter = 0;
};

SNameTable& NameTable()
{
    static SNameTable table;
    return table;
}

} // namespace

int32_t CQvEAnimNameTable::GetId(const char* name)
{
    SNameTable& table = NameTable();
    table.m_tLock.LockWrite();
    const std::string key(name ? name : "");
    int32_t id;
    auto it = table.m_mapIds.find(key);
    if (it != table.m_mapIds.end())
        id = it->second;
    else
    {
        while (table.m_mapNames.count(++table.m_iCounter))
        {
        }
        id = table.m_iCounter;
        table.m_mapIds.emplace(key, id);
        table.m_mapNames.emplace(id, key);
    }
    table.m_tLock.UnlockWrite();
    return id;
}

CQvEString CQvEAnimNameTable::GetName(int32_t id)
{
    SNameTable& table = NameTable();
    table.m_tLock.LockWrite();
    auto it = table.m_mapNames.find(id);
    CQvEString name(it != table.m_mapNames.end() ? it->second.c_str() : "");
    table.m_tLock.UnlockWrite();
    return name;
}

void CQvEAnimNameTable::Clear()
{
    SNameTable& table = NameTable();
    table.m_tLock.LockWrite();
    table.m_mapIds.clear();
    table.m_mapNames.clear();
    table.m_iCounter = 0;
    table.m_tLock.UnlockWrite();
}
