// Skeletal animations (".qva"): key lists per animated object and bone,
// shared between handles, sampled with linear, spherical, Bezier, TCB and
// squad interpolation.
#pragma once

#include <cstdint>
#include <functional>

#include "core/QvEDArray.h"
#include "core/QvELocks.h"
#include "core/QvEString.h"
#include "core/math/QvEMath.h"

class CQvEAnimPose;
class CQvESkeleton;

// Key type bits.
enum : uint16_t
{
    QVANIM_POSITION = 0x1,
    QVANIM_ROTATION = 0x2,
    QVANIM_SCALE = 0x4,
    QVANIM_SCALAR_A = 0x8,
    QVANIM_SCALAR_B = 0x10,
    QVANIM_CHANNEL = 0x40,
    QVANIM_EULER_X = 0x80,
    QVANIM_EULER_Y = 0x100,
    QVANIM_EULER_Z = 0x200,
    QVANIM_BLOCK = 0x800,
    QVANIM_TCB = 0x1000,
    QVANIM_BEZIER = 0x2000,
    QVANIM_CARRIED = 0x4000,
};
inline constexpr uint16_t QVANIM_EULER = QVANIM_EULER_X | QVANIM_EULER_Y | QVANIM_EULER_Z;
inline constexpr uint16_t QVANIM_SCALARS = QVANIM_SCALAR_A | QVANIM_SCALAR_B;
inline constexpr uint16_t QVANIM_VALUE_BITS =
    QVANIM_POSITION | QVANIM_ROTATION | QVANIM_SCALE | QVANIM_SCALARS | QVANIM_EULER;

// Resource flag bits.
inline constexpr uint32_t QVANIM_FLAG_NOT_LOADED = 0x40000000u; // in files: the first object is not kept
inline constexpr uint32_t QVANIM_FLAG_LOOPING = 0x80000000u;

// Highest bone channel a list may name; more bones than this no skeleton has.
inline constexpr uint32_t QVANIM_MAX_CHANNEL = 255;

// A sampled value: position (3), rotation (4), scale and orientation (3 + 4) or a scalar (1).
struct CQvEAnimValue
{
    float v[7] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};

    CQvEVector3 Position() const { return {v[0], v[1], v[2]}; }
    CQvEQuaternion Rotation() const { return {v[0], v[1], v[2], v[3]}; }
    void SetPosition(const CQvEVector3& p)
    {
        v[0] = p.x;
        v[1] = p.y;
        v[2] = p.z;
    }
    void SetRotation(const CQvEQuaternion& q)
    {
        v[0] = q.x;
        v[1] = q.y;
        v[2] = q.z;
        v[3] = q.w;
    }
};

// One key: its time, header (type and id) and the value with its tangents and ease values.
struct CQvEAnimKey
{
    float m_fTime = 0.0f;
    uint16_t m_uType = 0;
    uint32_t m_uId = 0;
    CQvEAnimValue m_tValue;
    float m_afIn[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float m_afOut[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float m_fEaseIn = 0.0f;
    float m_fEaseOut = 0.0f;
};

// A list of keys in increasing time, or a list of sub-lists whose samples add up.
class CQvEAnimKeyList
{
public:
    CQvEAnimKeyList() = default;
    CQvEAnimKeyList(const CQvEAnimKeyList& src);
    CQvEAnimKeyList& operator=(const CQvEAnimKeyList&) = delete;
    ~CQvEAnimKeyList();

    bool IsListOfLists() const { return (m_uType & 0xFFF) == QVANIM_BLOCK; }
    uint32_t Count() const { return IsListOfLists() ? m_arrLists.count : m_arrKeys.count; }
    // Sets m_bTimesInOrder and m_bHeld, here and in every sub-list, from the keys as they are now:
    // once they are all read, and again after each edit of them.
    void CheckKeys();

    uint16_t m_uType = QVANIM_BLOCK;
    uint32_t m_uId = 0;
    int32_t m_iStride = 4;
    TQvEDArray<CQvEAnimKey> m_arrKeys;
    TQvEDArray<CQvEAnimKeyList*> m_arrLists;
    // No key's time is before the one's before it (none is not a number): the key a sample
    // found can be tried first for the next. Set by CheckKeys only; kept by a copy.
    bool m_bTimesInOrder = false;
    // Every sample gives the first key's value bit for bit, without a search: linear keys in order
    // over a finite span, of one position (finite, no negative zero) or of the rotation that turns
    // nothing, the unused floats zero (as a blend of two makes them). Set by CheckKeys only; kept by a copy.
    bool m_bHeld = false;
};

// Bytes of a key as stored (header included, time excluded); 0 for a block type.
uint32_t GetAnimKeySize(uint16_t type);
// The type a pose stores for the list (Euler angles as rotations); 0 when it has no leaf.
uint16_t GetAnimValueType(const CQvEAnimKeyList& list);
// The slot a list of that value type goes to; -1 for none.
int32_t GetAnimSlot(uint16_t valueType, uint32_t id);

void SampleKeyList(const CQvEAnimKeyList& list, float t, CQvEAnimValue& out);
// The same sample; in a list whose times are in order the search starts at the key remembered
// in hint (the one before t the last time, or the one after it), and the key found is remembered.
void SampleKeyList(const CQvEAnimKeyList& list, float t, CQvEAnimValue& out, uint32_t& hint);
void InterpolateKeys(const CQvEAnimKey& a, const CQvEAnimKey& b, float u, CQvEAnimValue& out);
// Linear, spherical or both between two plain values of a value type.
void BlendAnimValues(uint16_t type, const CQvEAnimValue& a, const CQvEAnimValue& b, float u, CQvEAnimValue& out);
// The eased parameter of TCB keys.
float Ease(float u, float e1, float e2);
// Yaw of a rotation, as the animation code measures turns.
float QuaternionYaw(const CQvEQuaternion& q);

// Names of animated objects mapped to small ids, one table per process.
class CQvEAnimNameTable
{
public:
    static int32_t GetId(const char* name);
    // The name of an id; empty when unknown.
    static CQvEString GetName(int32_t id);
    // Forgets every name; ids start over (at shutdown, once no animation is loaded).
    static void Clear();
};

class CQvEAnimObject
{
public:
    CQvEAnimObject() = default;
    CQvEAnimObject(const CQvEAnimObject&) = delete;
    CQvEAnimObject& operator=(const CQvEAnimObject&) = delete;
    ~CQvEAnimObject();

    CQvEAnimKeyList* GetSlot(uint32_t slot) const { return slot < m_arrKeys.count ? m_arrKeys.data[slot] : nullptr; }
    // Frees what the slot held and stores the list (which may be null).
    void SetSlot(uint32_t slot, CQvEAnimKeyList* list);

    CQvEString m_sName;
    int32_t m_iNameId = -1;
    uint32_t m_uObjFlags = 0;
    TQvEDArray<CQvEAnimKeyList*> m_arrKeys;
};

class CQvEAnimResource
{
public:
    CQvEAnimResource() = default;
    CQvEAnimResource(const CQvEAnimResource&) = delete;
    CQvEAnimResource& operator=(const CQvEAnimResource&) = delete;
    ~CQvEAnimResource();

    // Appends the object that animates nothing.
    void AddEmptyObject();
    void ClearObjects();

    int32_t m_iIndex = 0;
    int32_t m_iRefs = 0;
    CQvEString m_sName;
    CQvEString m_sPath;
    uint32_t m_uFlags = 0;
    uint32_t m_uKind = 0;
    float m_fDuration = 1.0f / 30.0f;
    float m_fInvDuration = 30.0f;
    CQvEVector3 m_vOffset{0.0f, 0.0f, 0.0f};
    CQvEQuaternion m_qOrientation;
    float m_fTurn = 0.0f;
    TQvEDArray<CQvEAnimObject*> m_arrObjects;
};

class CQvEAnim
{
public:
    // The skeleton of a reference model by file name (null when it has none); kept until the load ends.
    using FnReferenceModel = std::function<const CQvESkeleton*(const char* file)>;

    CQvEAnim() = default;
    CQvEAnim(const CQvEAnim& src);
    CQvEAnim& operator=(const CQvEAnim& src);
    ~CQvEAnim() { Release(); }

    void Set(const char* path);
    void Release();

    CQvEAnimResource* GetResource() const { return m_pResource; }
    float GetDuration() const { return m_pResource ? m_pResource->m_fDuration : 0.0f; }

    // Samples the pose's objects from the row on (the rows before it are left as they are).
    void GetPose(CQvEAnimPose& pose, float t, uint32_t firstRow = 0) const;
    // Whether GetPose from the row on would change nothing: no object there is active, and none
    // would take an object of this animation.
    bool LeavesPoseAlone(const CQvEAnimPose& pose, uint32_t firstRow) const;
    // Blends two poses into out's objects from the row on, by weight w of B; with merge, out first takes
    // both inputs' objects and slots.
    static void Interpolate(CQvEAnimPose& out, CQvEAnimPose& a, CQvEAnimPose& b, float w, bool merge,
                            uint32_t firstRow = 0);

    CQvEVector3 GetBonePosition(uint32_t row, int32_t channel, float t) const;
    CQvEQuaternion GetBoneRotation(uint32_t row, int32_t channel, float t) const;
    // Where the bone of the scratch skeleton, posed by this animation at t, stands.
    CQvEVector3 GetBoneModelPosition(int32_t bone, float t) const;

    void ComputeTurn();
    void ExtractRootYaw();
    void AddRootDrift(const CQvEVector3& offset);
    void ScaleRootMotion(float factor);
    void SetLooping(bool on);

    // Where reference models come from; none restores the model loader.
    static void SetReferenceModelSource(FnReferenceModel source);
    // The animations loaded now.
    static uint32_t GetLoadedCount();

private:
    CQvEAnimKeyList* GetList(uint32_t row, uint32_t slot) const;
    void Load(const char* path);

    CQvEAnimResource* m_pResource = nullptr;
};
