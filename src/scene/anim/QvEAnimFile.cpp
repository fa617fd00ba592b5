// Reading ".qva" animations and their pre-parsed twins, and writing the twins.
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/QvEBytes.h"
#include "core/QvECase.h"
#include "core/QvELog.h"
#include "core/files/QvEFileManager.h"
#include "scene/anim/QvEAnim.h"
#include "scene/anim/QvEAnimPose.h"
#include "scene/model/QvEModel.h"
#include "scene/model/QvESkeleton.h"

namespace {

constexpr uint32_t kTwinVersion = 5;
// Larger animation files are taken as damaged rather than read into memory.
constexpr uint32_t kMaxAnimFileSize = 64u << 20;
// Lists of lists nest a level or two in exported files.
constexpr int kMaxNesting = 8;
// Smallest key list on file: flags, id, a word not used and the count.
constexpr uint32_t kMinListBytes = 14;

class CAnimWriter
{
public:
    void U16(uint16_t v)
    {
        m_arrBytes.push_back(static_cast<uint8_t>(v));
        m_arrBytes.push_back(static_cast<uint8_t>(v >> 8));
    }
    void U32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            m_arrBytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void F32(float f) { U32(std::bit_cast<uint32_t>(f)); }
    void Floats(const float* f, int n)
    {
        for (int i = 0; i < n; ++i)
            F32(f[i]);
    }
    void String(const CQvEString& s)
    {
        U32(s.Length());
        m_arrBytes.insert(m_arrBytes.end(), s.c_str(), s.c_str() + s.Length());
    }

    std::vector<uint8_t> m_arrBytes;
};

// The whole file in memory; false when it does not open or is larger than any animation.
bool ReadWholeFile(const char* path, bool report, std::vector<uint8_t>& out)
{
    CQvEFile* file = CQvEFileManager::Open(path, QVFILE_READ, report);
    if (!file)
        return false;
    const uint32_t size = file->Size();
    bool ok = size <= kMaxAnimFileSize;
    if (ok)
    {
        out.resize(size);
        ok = size == 0 || file->Read(out.data(), size) == size;
    }
    file->Close();
    return ok;
}

// Calls f(floats, n) on each field group of a key after its header, in file order:
// the value, the in and out tangents, and the two ease values.
template <class Key, class F> void ForEachKeyField(Key& key, F&& f)
{
    const uint16_t type = key.m_uType;
    int value = 0, tangent = 0;
    if (type & QVANIM_POSITION)
        value = 3, tangent = 3;
    else if (type & QVANIM_ROTATION)
        value = 4, tangent = 4;
    else if (type & QVANIM_SCALE)
        value = 7, tangent = 3;
    else if (type & (QVANIM_SCALARS | QVANIM_EULER))
        value = 1, tangent = 1;
    else
        return;
    f(key.m_tValue.v, value);
    if (type & (QVANIM_TCB | QVANIM_BEZIER))
    {
        f(key.m_afIn, tangent);
        f(key.m_afOut, tangent);
    }
    if (type & QVANIM_TCB)
    {
        f(&key.m_fEaseIn, 1);
        f(&key.m_fEaseOut, 1);
    }
}

void ReadKeyValue(CQvEByteReader& in, CQvEAnimKey& key)
{
    ForEachKeyField(key, [&in](float* p, int n) { in.Floats(p, n); });
}

void WriteKeyValue(CAnimWriter& out, const CQvEAnimKey& key)
{
    ForEachKeyField(key, [&out](const float* p, int n) { out.Floats(p, n); });
}

uint16_t ConvertFileFlags(uint32_t f)
{
    uint32_t t = f & 0xF;
    t |= (f >> 1) & 0x1F0;
    if (f & 0x400)
        t |= 0x200;
    if (f & 0x800)
        t |= 0x400;
    if (f & 0x1000)
        t |= 0x800;
    if (f & 0x80000000u)
        t |= 0x1000;
    if (f & 0x40000000u)
        t |= 0x2000;
    if (f & 0x20000000u)
        t |= 0x4000;
    return static_cast<uint16_t>(t);
}

struct SQvaLoad
{
    CQvEByteReader& in;
    const char* path;
    bool damaged = false;
};

// One key list of a ".qva". Null when the file is damaged; `drop` when the list is read but unusable.
CQvEAnimKeyList* ReadQvaList(SQvaLoad& load, int depth, bool& drop)
{
    CQvEByteReader& in = load.in;
    if (depth > kMaxNesting || in.Left() < kMinListBytes)
        return nullptr;
    const uint16_t type = ConvertFileFlags(in.U32());
    const uint32_t id = in.U32();
    in.U32();
    const uint32_t n = in.U16() & 0xFFFu;
    CQvEAnimKeyList* list = new CQvEAnimKeyList;
    list->m_uId = id;
    if (type & QVANIM_BLOCK)
    {
        list->m_uType = static_cast<uint16_t>(QVANIM_BLOCK | (type & 0xF000));
        list->m_iStride = 4;
        if (uint64_t(n) * kMinListBytes > in.Left())
        {
            delete list;
            return nullptr;
        }
        for (uint32_t i = 0; i < n; ++i)
        {
            bool subDrop = false;
            CQvEAnimKeyList* sub = ReadQvaList(load, depth + 1, subDrop);
            if (!sub)
            {
                delete list;
                return nullptr;
            }
            list->m_arrLists.Append(sub);
        }
        return list;
    }
    if (type == 0)
    {
        LogPrintf("#!Animación '%s' incorrectamente exportada. Lista de claves de tipo no definido.\n", load.path);
        drop = true;
    }
    const bool valued = (type & QVANIM_VALUE_BITS) != 0;
    const uint32_t keyBytes = 4 + (valued ? GetAnimKeySize(type) - 8 : 0);
    if (uint64_t(n) * keyBytes > in.Left())
    {
        delete list;
        return nullptr;
    }
    list->m_uType = static_cast<uint16_t>(type | QVANIM_BLOCK);
    list->m_iStride = static_cast<int32_t>(GetAnimKeySize(type) + 4);
    list->m_arrKeys.SetCapacity(n, false);
    for (uint32_t i = 0; i < n; ++i)
    {
        CQvEAnimKey key;
        key.m_fTime = in.F32();
        key.m_uType = type;
        key.m_uId = id;
        if (!valued)
            LogPrintf("#!Tipo de key no reconocida (0x%08X).\n", static_cast<unsigned>(type));
        ReadKeyValue(in, key);
        list->m_arrKeys.Append(key);
    }
    if (!in.Ok())
    {
        delete list;
        return nullptr;
    }
    list->CheckKeys();
    return list;
}

// Slot records of the twin.
void WriteTwinList(CAnimWriter& out, const CQvEAnimKeyList* list)
{
    if (!list)
    {
        out.U16(0);
        out.U16(0);
        out.U32(0);
        return;
    }
    out.U16(list->m_uType);
    out.U16(0);
    out.U32(list->m_uId);
    out.U32(list->Count());
    if (list->IsListOfLists())
    {
        out.U32(4);
        for (uint32_t i = 0; i < list->m_arrLists.count; ++i)
            WriteTwinList(out, list->m_arrLists.data[i]);
        return;
    }
    out.U32(GetAnimKeySize(static_cast<uint16_t>(list->m_uType & ~QVANIM_BLOCK)) + 4);
    for (uint32_t i = 0; i < list->m_arrKeys.count; ++i)
    {
        const CQvEAnimKey& key = list->m_arrKeys.data[i];
        out.F32(key.m_fTime);
        out.U16(key.m_uType);
        out.U16(0);
        out.U32(key.m_uId);
        WriteKeyValue(out, key);
    }
}

// A slot record of the twin: false when damaged; `list` stays null for an empty slot.
bool ReadTwinList(CQvEByteReader& in, int depth, CQvEAnimKeyList*& list)
{
    list = nullptr;
    if (depth > kMaxNesting)
        return false;
    const uint16_t type = in.U16();
    in.U16();
    const uint32_t id = in.U32();
    if (!in.Ok())
        return false;
    if (type == 0)
        return true;
    if (!(type & QVANIM_BLOCK))
    {
        // A single value: nothing samples it, so the slot stays empty.
        const uint32_t size = GetAnimKeySize(type) - 8;
        uint8_t skip[72];
        return in.Bytes(skip, size);
    }
    const uint32_t n = in.U32();
    const uint32_t stride = in.U32();
    if (!in.Ok())
        return false;
    CQvEAnimKeyList* result = new CQvEAnimKeyList;
    result->m_uType = type;
    result->m_uId = id;
    bool ok;
    if (result->IsListOfLists())
    {
        result->m_iStride = 4;
        ok = stride == 4 && uint64_t(n) * 8 <= in.Left();
        for (uint32_t i = 0; ok && i < n; ++i)
        {
            CQvEAnimKeyList* sub = nullptr;
            ok = ReadTwinList(in, depth + 1, sub) && sub;
            if (sub)
                result->m_arrLists.Append(sub);
        }
    }
    else
    {
        const uint16_t keyType = static_cast<uint16_t>(type & ~QVANIM_BLOCK);
        ok = stride == GetAnimKeySize(keyType) + 4 && uint64_t(n) * stride <= in.Left();
        result->m_iStride = static_cast<int32_t>(stride);
        if (ok)
            result->m_arrKeys.SetCapacity(n, false);
        for (uint32_t i = 0; ok && i < n; ++i)
        {
            CQvEAnimKey key;
            key.m_fTime = in.F32();
            key.m_uType = in.U16();
            in.U16();
            key.m_uId = in.U32();
            // Every key of a list has the list's layout.
            ok = key.m_uType == keyType;
            ReadKeyValue(in, key);
            result->m_arrKeys.Append(key);
        }
    }
    if (!ok || !in.Ok())
    {
        delete result;
        return false;
    }
    result->CheckKeys();
    list = result;
    return true;
}

void WriteTwin(const CQvEAnimResource& res, const CQvEString& twinPath)
{
    CAnimWriter out;
    out.U32(kTwinVersion);
    out.U32(res.m_uFlags);
    out.U32(res.m_uKind);
    out.F32(res.m_fDuration);
    out.Floats(&res.m_vOffset.x, 3);
    const float q[4] = {res.m_qOrientation.x, res.m_qOrientation.y, res.m_qOrientation.z, res.m_qOrientation.w};
    out.Floats(q, 4);
    out.U32(res.m_arrObjects.count);
    for (uint32_t o = 0; o < res.m_arrObjects.count; ++o)
    {
        const CQvEAnimObject& obj = *res.m_arrObjects.data[o];
        out.String(obj.m_sName);
        out.U32(obj.m_uObjFlags);
        out.U32(obj.m_arrKeys.count);
        for (uint32_t s = 0; s < obj.m_arrKeys.count; ++s)
            WriteTwinList(out, obj.m_arrKeys.data[s]);
    }
    CQvEFile* file = CQvEFileManager::Open(twinPath.c_str(), QVFILE_WRITE, false);
    if (!file)
        return;
    file->Write(out.m_arrBytes.data(), static_cast<uint32_t>(out.m_arrBytes.size()));
    file->Close();
}

// Reads a twin into `res` (which holds no objects); false, with `res` unchanged, when it is damaged.
bool ReadTwin(const std::vector<uint8_t>& bytes, CQvEAnimResource& res)
{
    CQvEByteReader in(bytes.data(), static_cast<uint32_t>(bytes.size()));
    if (in.U32() != kTwinVersion)
        return false;
    CQvEAnimResource tmp;
    tmp.m_uFlags = in.U32();
    tmp.m_uKind = in.U32();
    tmp.m_fDuration = in.F32();
    in.Floats(&tmp.m_vOffset.x, 3);
    float q[4];
    in.Floats(q, 4);
    tmp.m_qOrientation = CQvEQuaternion(q[0], q[1], q[2], q[3]);
    const uint32_t count = in.U32();
    // Each object takes at least its name length, flags and slot count.
    if (!in.Ok() || uint64_t(count) * 12 > in.Left())
        return false;
    for (uint32_t o = 0; o < count; ++o)
    {
        const uint32_t length = in.U32();
        if (!in.Ok() || length > in.Left())
            return false;
        CQvEAnimObject* obj = new CQvEAnimObject;
        tmp.m_arrObjects.Append(obj);
        std::string name(length, '\0');
        in.Bytes(name.data(), length);
        obj->m_sName = name.c_str();
        obj->m_iNameId = CQvEAnimNameTable::GetId(obj->m_sName.c_str());
        obj->m_uObjFlags = in.U32();
        const uint32_t slots = in.U32();
        if (!in.Ok() || uint64_t(slots) * 8 > in.Left() || slots > 5 + 2 * (QVANIM_MAX_CHANNEL + 1) + 10)
            return false;
        obj->m_arrKeys.SetCountZeroed(slots, true);
        for (uint32_t s = 0; s < slots; ++s)
        {
            CQvEAnimKeyList* list = nullptr;
            if (!ReadTwinList(in, 0, list))
                return false;
            obj->m_arrKeys.data[s] = list;
        }
    }
    res.m_uFlags = tmp.m_uFlags;
    res.m_uKind = tmp.m_uKind;
    res.m_fDuration = tmp.m_fDuration;
    res.m_fInvDuration = 1.0f / tmp.m_fDuration;
    res.m_vOffset = tmp.m_vOffset;
    res.m_qOrientation = tmp.m_qOrientation;
    for (uint32_t o = 0; o < tmp.m_arrObjects.count; ++o)
        res.m_arrObjects.Append(tmp.m_arrObjects.data[o]);
    tmp.m_arrObjects.SetCount(0);
    return true;
}

CQvEAnim::FnReferenceModel& ReferenceSource()
{
    static CQvEAnim::FnReferenceModel source;
    return source;
}

// The reference models of one load, kept until it ends.
class CReferenceModels
{
public:
    const CQvESkeleton* Load(const char* file)
    {
        if (ReferenceSource())
            return ReferenceSource()(file);
        CQvEModel model = CQvEModel::Load(file, nullptr);
        m_arrModels.push_back(model);
        return model.GetSkeleton();
    }
    ~CReferenceModels()
    {
        CQvEReadWriteLock& lock = CQvEModel::GetLock();
        lock.LockWrite();
        m_arrModels.clear();
        lock.UnlockWrite();
    }

private:
    std::vector<CQvEModel> m_arrModels;
};

bool HasPositions(const CQvESkeleton* s) { return s && s->m_bHasPositions; }

// Divides by the bone's length and lifts players' roots to their hip height.
void ScaleChannelPositions(CQvEAnimKeyList* list, float length, float lift, int depth = 0)
{
    for (uint32_t i = 0; i < list->m_arrKeys.count; ++i)
    {
        CQvEAnimValue& v = list->m_arrKeys[i].m_tValue;
        v.v[0] /= length;
        v.v[1] = v.v[1] / length + lift;
        v.v[2] /= length;
    }
    for (uint32_t i = 0; i < list->m_arrLists.count; ++i)
        ScaleChannelPositions(list->m_arrLists.data[i], length, lift, depth + 1);
}

void LiftKeys(CQvEAnimKeyList* list, float lift)
{
    if (!list)
        return;
    for (uint32_t i = 0; i < list->m_arrKeys.count; ++i)
        list->m_arrKeys[i].m_tValue.v[1] += lift;
    for (uint32_t i = 0; i < list->m_arrLists.count; ++i)
        LiftKeys(list->m_arrLists.data[i], lift);
    list->CheckKeys();
}

void MarkNotLoaded(CQvEAnimResource& res, bool emptyObject)
{
    res.ClearObjects();
    if (emptyObject)
        res.AddEmptyObject();
    res.m_uFlags |= QVANIM_FLAG_NOT_LOADED;
}

} // namespace

void CQvEAnim::SetReferenceModelSource(FnReferenceModel source) { ReferenceSource() = std::move(source); }

void CQvEAnim::Load(const char* path)
{
    CQvEAnimResource& res = *m_pResource;
    const CQvEString twinPath = CQvEString::FromFormat("%s2", path);
    std::vector<uint8_t> bytes;
    if (!CQvEFileManager::IsFileOlder(twinPath.c_str(), path) && ReadWholeFile(twinPath.c_str(), true, bytes) &&
        ReadTwin(bytes, res))
    {
        ComputeTurn();
        return;
    }

    bytes.clear();
    if (!ReadWholeFile(path, false, bytes))
    {
        char dir[1024] = "";
        CQvEFileManager::GetCurrentDirectory(sizeof(dir), dir);
        LogPrintf("#![Engine] Fichero QVA '%s' no ha podido abrirse desde '%s'\n", path, dir);
        MarkNotLoaded(res, true);
        return;
    }
    CQvEByteReader in(bytes.data(), static_cast<uint32_t>(bytes.size()));
    uint8_t header[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    if (!in.Bytes(header, 4) || !(header[0] == 'A' || header[1] == 'N' || header[3] == 0))
    {
        LogPrintf("#![Engine] Formato de fichero QVA '%s' no reconocido.\n", path);
        MarkNotLoaded(res, true);
        return;
    }
    if (header[2] < 3)
    {
        LogPrintf("#¡[Engine] El fichero '%s' es de versión antigua. Habría que volver a exportarlo\n", path);
        MarkNotLoaded(res, false);
        return;
    }
    const uint32_t fileFlags = in.U32();
    res.m_uFlags = fileFlags;
    res.m_uKind = fileFlags & 0xFFF;
    res.m_fDuration = in.F32();
    res.m_fInvDuration = 1.0f / res.m_fDuration;
    in.Floats(&res.m_vOffset.x, 3);
    float q[4];
    in.Floats(q, 4);
    res.m_qOrientation = CQvEQuaternion(q[0], q[1], q[2], q[3]);
    if (q[3] >= 0.999f || q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3] < 0.01f)
        res.m_qOrientation = CQvEQuaternion();
    res.m_arrObjects.SetCapacity((fileFlags >> 12) & 0x7F, false);

    CReferenceModels references;
    const CQvESkeleton* biped = nullptr;
    SQvaLoad load{in, path};
    bool damaged = !in.Ok();
    for (uint32_t index = 0; !damaged && in.Left() >= 32; ++index)
    {
        char name[33] = {};
        in.Bytes(name, 32);
        const int32_t nameId = CQvEAnimNameTable::GetId(name);
        const CQvESkeleton* ref = references.Load(CQvEString::FromFormat("Characters\\%s.qom", name).c_str());
        if (!HasPositions(ref))
            ref = references.Load(CQvEString::FromFormat("%s.qom", name).c_str());
        if (!HasPositions(ref) && index == 0)
            ref = references.Load("Jugador.qom");
        const bool bipedObject = ref && (ref->m_uBoneInfo & QV_BONES_BIPED_ORDER);
        if (bipedObject)
            biped = ref;

        CQvEAnimObject* obj = new CQvEAnimObject;
        obj->m_sName = name;
        obj->m_iNameId = nameId;
        obj->m_uObjFlags = in.U16();
        const uint32_t lists = obj->m_uObjFlags & 0xFF;
        obj->m_arrKeys.SetCountZeroed(lists, true);
        if (lists > 0)
        {
            const uint32_t x = in.U32();
            const float xf = std::bit_cast<float>(x);
            if ((x & ~0xFu) == 0x40000000u || (x & ~0xFu) == 0x20000000u || xf < 0.033332143f || std::isnan(xf))
            {
                LogPrintf("#!Fichero QVA '%s' antiguo. Volver a exportarlo.\n", path);
                in.Back(4);
            }
        }
        const float lift = obj->m_sName.BeginsWithNoCase("jugador") ? 0.85f : 0.0f;
        for (uint32_t l = 0; l < lists && !damaged; ++l)
        {
            bool drop = false;
            CQvEAnimKeyList* list = ReadQvaList(load, 0, drop);
            if (!list)
            {
                damaged = true;
                break;
            }
            const int32_t slot = drop ? -1 : GetAnimSlot(GetAnimValueType(*list), list->m_uId);
            if (slot < 0)
            {
                delete list;
                continue;
            }
            const uint32_t s = static_cast<uint32_t>(slot);
            if (s >= obj->m_arrKeys.count)
                obj->m_arrKeys.SetCountZeroed(s + 10, true);
            if (s >= 5 && (s & 1))
            {
                const uint32_t channel = (s - 5) / 2;
                if (!HasPositions(ref) || (channel > 0 && bipedObject))
                {
                    delete list;
                    continue;
                }
                float length = channel < ref->m_arrBones.count ? ref->m_arrBones.data[channel].m_fLength : 1.0f;
                length = std::fmin(std::fmax(length, 0.1f), 2.0f);
                ScaleChannelPositions(list, length, lift);
                list->CheckKeys();
            }
            else if (s == 50 && bipedObject)
            {
                delete list;
                continue;
            }
            obj->SetSlot(s, list);
        }
        damaged = damaged || !in.Ok();
        if (!damaged && (index > 0 || !(fileFlags & QVANIM_FLAG_NOT_LOADED)) && obj->m_arrKeys.count > 0)
            res.m_arrObjects.Append(obj);
        else
            delete obj;
    }
    if (damaged)
    {
        LogPrintf("#![Engine] Fichero QVA '%s' dañado.\n", path);
        MarkNotLoaded(res, true);
        return;
    }
    res.m_uFlags = (res.m_uFlags & ~(0x7Fu << 12)) | ((std::min(res.m_arrObjects.count, 0x7Fu)) << 12);
    ComputeTurn();

    // Ground check: no bone may go below the floor.
    if (biped)
    {
        SetupScratchSkeleton(*biped);
        const uint32_t bones = std::min(biped->m_arrBones.count, GetScratchBoneCount());
        float lowest = FLT_MAX;
        for (uint32_t i = 0; i < 60 * 60 * 10 && bones; ++i)
        {
            const float t = static_cast<float>(i) / 60.0f;
            if (!(t < res.m_fDuration))
                break;
            for (uint32_t b = 0; b < bones; ++b)
                lowest = std::fmin(lowest, GetBoneModelPosition(static_cast<int32_t>(b), t).y);
        }
        if (std::strstr(res.m_sName.c_str(), "Copia De A Balon Parado Largo"))
            lowest -= 0.17f;
        if (lowest < 0.0f && res.m_arrObjects.count)
        {
            LogPrintf("[CQvEAnim::Set] Animación %s movida %.02f metros hacia arriba para evitar que se hunda en el "
                      "suelo\n",
                      res.m_sName.c_str(), static_cast<double>(-lowest));
            LiftKeys(res.m_arrObjects.data[0]->GetSlot(5), -lowest);
        }
    }
    WriteTwin(res, twinPath);
}
