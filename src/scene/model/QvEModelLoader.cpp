// The ".qom" model file: directory, mesh records, hierarchy and bones.
#include "scene/model/QvEModelLoader.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/QvELog.h"
#include "core/files/QvEFileManager.h"
#include "core/files/QvEFilePaths.h"
#include "scene/model/QvEModelResource.h"
#include "scene/model/QvEModelTwin.h"
#include "scene/trees/QvEModelBoxTree.h"

SQvEModelLoadHooks g_tModelLoadHooks;

namespace {

// Model files beyond this are refused before anything is allocated.
constexpr uint32_t kMaxModelFileBytes = 256u << 20;
constexpr uint32_t kMaxRoots = 64;
constexpr uint32_t kNodeRecordBytes = 66;
constexpr uint32_t kBoneRecordBytes = 45;
// Deeper trees than this are taken for damaged files.
constexpr int kMaxTreeDepth = 512;

// A child's model is loaded while its parent's walk is still under way: the walks of
// nested loads share one allowance, so that a chain of them cannot exhaust the stack.
// One load alone never reaches it.
constexpr int kMaxNestedWalk = 2 * kMaxTreeDepth + 2;
thread_local int t_iNestedWalk = 0;

// The models whose files this thread is reading, outermost first: a child
// names a model of its own file, so a hierarchy can lead back to a model
// still being read, or nest without end.
constexpr size_t kMaxNestedLoads = 32;
thread_local std::vector<const CQvEModelResource*> t_vLoading;
// Set once a load of the chain found a way back or too deep a nesting: the
// whole chain is refused, with one line for its outermost model.
thread_local bool t_bRefusedChain = false;

class CLoadingScope
{
public:
    explicit CLoadingScope(const CQvEModelResource& res) { t_vLoading.push_back(&res); }
    ~CLoadingScope()
    {
        t_vLoading.pop_back();
        if (t_vLoading.empty())
            t_bRefusedChain = false;
    }
    CLoadingScope(const CLoadingScope&) = delete;
    CLoadingScope& operator=(const CLoadingScope&) = delete;
};

bool NamesMatch(const char* a, const char* b);

// Whether the model `key` of `file` is being read on this thread, or one more
// nested load would be too deep.
bool LeadsBack(const char* file, const char* key)
{
    if (t_vLoading.size() >= kMaxNestedLoads)
        return true;
    const CQvEString wanted = CQvEModel::MakeKey(file, key);
    for (const CQvEModelResource* res : t_vLoading)
        if (NamesMatch(res->m_sName.c_str(), file) && NamesMatch(res->m_sKey.c_str(), wanted.c_str()))
            return true;
    return false;
}

class CWalkFrame
{
public:
    CWalkFrame() { ++t_iNestedWalk; }
    ~CWalkFrame() { --t_iNestedWalk; }
    CWalkFrame(const CWalkFrame&) = delete;
    CWalkFrame& operator=(const CWalkFrame&) = delete;
    bool Within() const { return t_iNestedWalk <= kMaxNestedWalk; }
};

// Bytes per vertex of a vertex-format word (bits 0-11).
uint32_t VertexFormatSize(uint32_t fvf)
{
    static const uint32_t kPositionBytes[8] = {0, 12, 16, 16, 20, 24, 28, 32};
    uint32_t size = kPositionBytes[(fvf >> 1) & 7];
    if (fvf & 0x010)
        size += 12;
    if (fvf & 0x020)
        size += 4;
    if (fvf & 0x040)
        size += 4;
    if (fvf & 0x080)
        size += 4;
    size += ((fvf >> 8) & 0xF) * 8;
    return size;
}

bool ReadWholeFile(CQvEFile* file, std::vector<uint8_t>& out)
{
    const uint32_t size = file->Size();
    if (size > kMaxModelFileBytes)
        return false;
    out.resize(size);
    file->Seek(0, 0);
    return size == 0 || file->Read(out.data(), size) == size;
}

// A fixed-size name field, cut at its NUL and at `cut` characters.
CQvEString ReadName(CQvEByteReader& in, uint32_t field, uint32_t cut)
{
    char buffer[33] = {};
    in.Bytes(buffer, field);
    buffer[cut < field ? cut : field] = '\0';
    return CQvEString(buffer);
}

bool NamesMatch(const char* a, const char* b)
{
    for (;; ++a, ++b)
    {
        int ca = static_cast<unsigned char>(*a), cb = static_cast<unsigned char>(*b);
        if (ca >= 'a' && ca <= 'z')
            ca -= 32;
        if (cb >= 'a' && cb <= 'z')
            cb -= 32;
        if (ca != cb)
            return false;
        if (!ca)
            return true;
    }
}

struct SNode
{
    uint16_t attach = 0;
    CQvEVector3 translation;
    CQvEQuaternion rotation;
};

SNode ReadNode(CQvEByteReader& in)
{
    SNode node;
    in.U16();
    node.attach = in.U16();
    in.U16();
    node.translation = ReadVec3(in);
    node.rotation = ReadQuat(in);
    // Scale and its orientation do not enter the matrix.
    in.Skip(7 * 4 + 4);
    return node;
}

CQvEMatrix NodeMatrix(const SNode& node)
{
    CQvEMatrix m;
    plat::D3DXMatrixRotationQuaternion(&m, &node.rotation);
    m.m[3][0] = node.translation.x;
    m.m[3][1] = node.translation.y;
    m.m[3][2] = node.translation.z;
    return m;
}

class CHierarchyReader
{
public:
    CHierarchyReader(CQvEModelResource& res, CQvEByteReader& in) : m_rRes(res), m_rIn(in) {}

    // Reads the hierarchy of the resource's key; false for a damaged file.
    bool Read(uint32_t entries)
    {
        m_rRes.m_arrChildren.SetCount(0);
        const char* key = m_rRes.m_sKey.c_str();
        m_sWanted = std::strlen(key) >= 4 ? key + 4 : "";
        if (!m_rIn.Seek(6 + 40ull * entries))
            return true;
        const uint32_t roots = m_rIn.U16();
        if (!m_rIn.Ok())
            return true;
        std::vector<CQvEModel::QOMHeader> list;
        for (uint32_t i = 0; i < roots && i < kMaxRoots; ++i)
        {
            if (!m_rIn.Has(40))
                break;
            CQvEModel::QOMHeader root;
            m_rIn.Bytes(root.m_szName, 32);
            root.m_szName[27] = '\0';
            root.m_uOffset = m_rIn.U32() & 0x00FFFFFF;
            m_rIn.U32();
            list.push_back(root);
        }
        for (const CQvEModel::QOMHeader& root : list)
        {
            if (!m_rIn.Seek(root.m_uOffset))
                return false;
            const SNode node = ReadNode(m_rIn);
            if (!m_rIn.Ok())
                return false;
            if (NamesMatch(root.m_szName, m_sWanted.c_str()))
                return Matched(node);
            if (!Scan(0))
                return false;
            if (m_bFound)
                return m_bSound;
            // The sibling subtree after the root's children.
            if (!Scan(0))
                return false;
            if (m_bFound)
                return m_bSound;
        }
        return true;
    }

private:
    // Walks one subtree looking for the wanted node; false when damaged.
    bool Scan(int depth)
    {
        const CWalkFrame frame;
        if (depth > kMaxTreeDepth || !frame.Within())
            return false;
        const uint8_t present = m_rIn.U8();
        if (!m_rIn.Ok())
            return false;
        if (!present)
            return true;
        const CQvEString name = ReadName(m_rIn, 32, 27);
        const SNode node = ReadNode(m_rIn);
        if (!m_rIn.Ok())
            return false;
        if (NamesMatch(name.c_str(), m_sWanted.c_str()))
        {
            m_bSound = Matched(node);
            m_bFound = true;
            return true;
        }
        if (!Scan(depth + 1))
            return false;
        return m_bFound || Scan(depth + 1);
    }

    bool Matched(const SNode& node)
    {
        m_bFound = true;
        m_rRes.m_mLocal = NodeMatrix(node);
        if (!ReadSubtree(true, 0) || !ReadSubtree(false, 0))
            return false;
        for (CQvEModelBone& bone : m_rRes.m_arrBones)
        {
            if (!m_rIn.Has(kBoneRecordBytes))
                return false;
            bone.m_uFlags = m_rIn.U32();
            char name[13] = {};
            m_rIn.Bytes(name, 12);
            std::memcpy(bone.m_szName, name, 12);
            bone.m_vPosition = ReadVec3(m_rIn);
            bone.m_qRotation = ReadQuat(m_rIn);
            const uint8_t parent = m_rIn.U8();
            bone.m_iParent = parent == 255 ? -1 : parent;
            bone.m_fLength = bone.m_vPosition.Length();
        }
        RemoveDuplicateChildren();
        return m_rIn.Ok();
    }

    bool ReadSubtree(bool create, int depth)
    {
        const CWalkFrame frame;
        if (depth > kMaxTreeDepth || !frame.Within())
            return false;
        const uint8_t present = m_rIn.U8();
        if (!m_rIn.Ok())
            return false;
        if (!present)
            return true;
        char name[33] = {};
        m_rIn.Bytes(name, 32);
        const SNode node = ReadNode(m_rIn);
        if (!m_rIn.Ok())
            return false;
        if (create && !CreateChild(name, node))
            return false;
        return ReadSubtree(false, depth + 1) && ReadSubtree(create, depth + 1);
    }

    // False when the child's model leads back to one being read (or nests too
    // deep), or its load was refused for that.
    bool CreateChild(const char* nodeName, const SNode& node)
    {
        char key[32];
        std::snprintf(key, sizeof(key), "MOD_%s", nodeName);
        if (t_bRefusedChain || LeadsBack(m_rRes.m_sName.c_str(), key))
        {
            t_bRefusedChain = true;
            return false;
        }
        CQvEModelChild* child = m_rRes.m_arrChildren.AddNew();
        // Loading may reuse this array's buffer: work on a local handle.
        CQvEModel model = CQvEModel::Load(m_rRes.m_sName.c_str(), key);
        child = &m_rRes.m_arrChildren[m_rRes.m_arrChildren.count - 1];
        child->m_hModel = model;
        int32_t bone = (node.attach & 0x1000) ? (node.attach & 0x3F) : -1;
        if (bone >= static_cast<int32_t>(m_rRes.m_arrBones.count))
            bone = -1;
        child->m_iBone = bone;
        if (CQvEModelResource* childRes = model.GetResource())
        {
            child->m_mLocal = childRes->m_mLocal;
            if (childRes != &m_rRes)
                childRes->m_iParentBone = bone;
        }
        return !t_bRefusedChain;
    }

    // Every resource occurs once in the model's tree.
    void RemoveDuplicateChildren()
    {
        std::vector<CQvEModelResource*> met{&m_rRes};
        std::vector<CQvEModelResource*> stack{&m_rRes};
        while (!stack.empty())
        {
            CQvEModelResource* res = stack.back();
            stack.pop_back();
            for (uint32_t i = 0; i < res->m_arrChildren.count;)
            {
                CQvEModelResource* child = res->m_arrChildren[i].m_hModel.GetResource();
                bool seen = false;
                for (CQvEModelResource* m : met)
                    seen = seen || m == child;
                if (seen || !child)
                {
                    res->RemoveChild(i, false);
                    continue;
                }
                met.push_back(child);
                stack.push_back(child);
                ++i;
            }
        }
    }

    CQvEModelResource& m_rRes;
    CQvEByteReader& m_rIn;
    CQvEString m_sWanted;
    bool m_bFound = false;
    bool m_bSound = true;
};

// The mesh record of a directory entry; false when it does not fit.
bool ReadMeshRecord(CQvEModelResource& res, CQvEByteReader& in, uint32_t version)
{
    const uint32_t width = version >= 8 ? 4 : 2;
    const uint32_t flags = in.U32();
    res.m_uBoneInfo = in.U32();
    res.m_uFlags = flags & ~0xFFFu & ~QV_MODEL_QUICK_BOXTREE;
    if (g_tModelLoadHooks.isShadowBlackListed && g_tModelLoadHooks.isShadowBlackListed(res.m_sKey.c_str()))
        res.m_uFlags |= QV_MODEL_NO_SHADOW_VOLUME;
    const uint32_t fvf = flags & 0xFFF;
    const uint32_t uvSets = (flags >> 8) & 0xF;
    const bool wide = (flags & 0x8000) != 0;
    const bool hasNormals = (fvf & 0x010) != 0;
    const uint32_t vectorFloats = wide ? 4 : 3;
    const uint64_t vertexSize = VertexFormatSize(fvf) + (wide ? 8 : 0);
    const uint64_t planes = vectorFloats * 4 * (hasNormals ? 2 : 1) + 8ull * (uvSets < 2 ? uvSets : 2);
    const uint32_t n = ReadWord(in, width);
    if (!in.Ok() || planes > vertexSize || !in.Has(vertexSize * n))
        return false;
    const uint32_t blockStart = in.Tell();
    CQvESubModel& mesh = res.m_tMesh;
    auto readVectors = [&](CQvEVector3Array& out) {
        out.SetCount(n, false);
        for (uint32_t i = 0; i < n; ++i)
        {
            out[i] = ReadVec3(in);
            if (wide)
                in.F32();
        }
    };
    auto readUV = [&](CQvEVector2Array& out) {
        out.SetCount(n, false);
        for (uint32_t i = 0; i < n; ++i)
        {
            out[i].x = in.F32();
            out[i].y = in.F32();
        }
    };
    readVectors(mesh.m_arrPositions);
    if (hasNormals)
        readVectors(mesh.m_arrNormals);
    if (uvSets >= 1)
        readUV(mesh.m_arrUV0);
    if (uvSets >= 2)
        readUV(mesh.m_arrUV1);
    mesh.m_arrUV2.SetCount(0);
    if (!in.Seek(blockStart + vertexSize * n))
        return false;
    if ((res.m_uBoneInfo & 0xFF) && mesh.m_arrUV0.count == 0)
        mesh.m_arrUV0.SetCountZeroed(n, true);

    const uint32_t m = ReadWord(in, width);
    if (!in.Has(uint64_t(m) * width))
        return false;
    mesh.m_arrIndices.SetCount(m, false);
    for (uint32_t i = 0; i < m; ++i)
    {
        const uint32_t index = ReadWord(in, width);
        if (index >= n)
            return false;
        mesh.m_arrIndices[i] = index;
    }

    const uint32_t groups = in.U16();
    uint32_t firstIndex = 0;
    for (uint32_t g = 0; g < groups; ++g)
    {
        CQvEModelResource::IndexGroup group;
        group.m_uFirstIndex = firstIndex;
        group.m_uIndexCount = ReadWord(in, width);
        group.m_uBaseVertex = ReadWord(in, width);
        group.m_uVertexCount = ReadWord(in, width);
        const uint32_t length = in.U8();
        char name[256] = {};
        in.Bytes(name, length);
        if (!in.Ok() || uint64_t(firstIndex) + group.m_uIndexCount > m ||
            uint64_t(group.m_uBaseVertex) + group.m_uVertexCount > n)
            return false;
        name[31] = '\0';
        CQvEString shader(name);
        group.m_hShader.AssignUpper(shader);
        if (g_tModelLoadHooks.loadGroupShader)
            g_tModelLoadHooks.loadGroupShader(group.m_hShader.c_str(), res.m_sName.c_str(), mesh.m_arrUV0.count > 0,
                                              mesh.m_arrUV1.count > 0);
        firstIndex += group.m_uIndexCount;
        res.m_arrGroups.Append(group);
    }
    res.ComputeBounds();
    if (version >= 6)
        in.U32();
    if (!in.Ok())
        return false;
    if (res.GetBoneCount())
        return ReadSkinSection(res, in, width);
    return true;
}

// The name without its extension: cut at the last '.' after the last folder separator.
std::string WithoutExtension(const std::string& name)
{
    const size_t dot = name.rfind('.');
    const size_t slash = name.find_last_of("\\/");
    return dot != std::string::npos && (slash == std::string::npos || dot > slash) ? name.substr(0, dot) : name;
}

class CTextureFolderScope
{
public:
    explicit CTextureFolderScope(const CQvEString& name)
    {
        if (!g_tModelLoadHooks.setTextureFolder)
            return;
        const std::string folder = "Models\\" + WithoutExtension(name.c_str()) + ".maps";
        g_tModelLoadHooks.setTextureFolder(folder.c_str(), true);
    }
    ~CTextureFolderScope()
    {
        if (g_tModelLoadHooks.setTextureFolder)
            g_tModelLoadHooks.setTextureFolder("", false);
    }
    CTextureFolderScope(const CTextureFolderScope&) = delete;
    CTextureFolderScope& operator=(const CTextureFolderScope&) = delete;
};

// The current shader-definition file for one load; the previous one comes back at its end.
class CShaderFileScope
{
public:
    explicit CShaderFileScope(const CQvEString& path)
    {
        if (g_tModelLoadHooks.swapShaderFile)
            m_sPrevious = g_tModelLoadHooks.swapShaderFile(path);
    }
    ~CShaderFileScope()
    {
        if (g_tModelLoadHooks.swapShaderFile)
            g_tModelLoadHooks.swapShaderFile(m_sPrevious);
    }
    CShaderFileScope(const CShaderFileScope&) = delete;
    CShaderFileScope& operator=(const CShaderFileScope&) = delete;

private:
    CQvEString m_sPrevious;
};

// The .qom body of a file already in memory; false for a damaged file.
bool ReadQom(CQvEModelResource& res, CQvEByteReader& in, uint32_t header)
{
    const uint32_t version = (header >> 16) & 0xFF;
    const uint32_t entries = in.U16();
    if (!in.Ok())
        return false;
    int64_t offset = -1;
    for (uint32_t i = 0; i < entries; ++i)
    {
        if (!in.Has(40))
            break;
        const CQvEString name = ReadName(in, 32, 32);
        const uint32_t at = in.U32();
        in.U32();
        if (NamesMatch(name.c_str(), res.m_sKey.c_str()))
        {
            offset = at;
            break;
        }
    }
    CHierarchyReader hierarchy(res, in);
    if (offset < 0)
    {
        if (!hierarchy.Read(entries))
            return false;
        LoadModelBoxTreeCache(res);
        return true;
    }
    bool read;
    {
        // Images that the model's shaders name are looked up beside it while its groups are read.
        CTextureFolderScope folder(res.m_sName);
        read = in.Seek(static_cast<uint64_t>(offset)) && ReadMeshRecord(res, in, version);
    }
    if (!read)
        return false;
    if (!hierarchy.Read(entries))
        return false;
    if (res.GetBoneCount())
    {
        res.FixSkinnedNormals();
        res.ReorderBipedBones();
    }
    res.ComputeTangents();
    // The device streams are filled at the first draw, which also refills them after edits.
    LoadModelBoxTreeCache(res);
    return true;
}

// Reads a file whole; null when it is missing or too large.
bool ReadFileBytes(const char* path, bool report, std::vector<uint8_t>& bytes)
{
    CQvEFile* file = CQvEFileManager::Open(path, QVFILE_READ, report);
    if (!file)
        return false;
    const bool ok = ReadWholeFile(file, bytes);
    CQvEFileManager::CloseFile(file);
    return ok;
}

void Refuse(CQvEModelResource& res, const char* path)
{
    if (!t_bRefusedChain)
        LogPrintf("#¡[CQvEModel::Load] Fichero de modelo dañado o incompleto '%s'\n", path);
    else if (t_vLoading.size() == 1)
        LogPrintf("#¡[CQvEModel::Load] La jerarquía del modelo '%s' vuelve a un modelo que se está leyendo o anida "
                  "demasiado\n",
                  path);
    // Keep the handle valid but empty; no file stands behind it.
    const CQvEString name = res.m_sName, key = res.m_sKey;
    const uint32_t nameHash = res.m_uNameHash, keyHash = res.m_uKeyHash;
    const int32_t refs = res.m_iRefs;
    // The place in the cache list is left alone: letting go of the children may move it.
    res.Reset();
    res.m_sName = name;
    res.m_sKey = key;
    res.m_uNameHash = nameHash;
    res.m_uKeyHash = keyHash;
    res.m_iRefs = refs;
    res.m_uFlags |= QV_MODEL_NO_FILE;
}

} // namespace

CQvEVector3 ReadVec3(CQvEByteReader& in)
{
    const float x = in.F32(), y = in.F32(), z = in.F32();
    return CQvEVector3(x, y, z);
}

CQvEQuaternion ReadQuat(CQvEByteReader& in)
{
    const float x = in.F32(), y = in.F32(), z = in.F32(), w = in.F32();
    return CQvEQuaternion(x, y, z, w);
}

CQvEString FindModelShaderFile(const CQvEString& path)
{
    const std::string model = path.c_str();
    const size_t slash = model.find_last_of("\\/");
    const std::string base = WithoutExtension(model);
    const std::string title = WithoutExtension(slash == std::string::npos ? model : model.substr(slash + 1));
    const std::string folder = base + ".aux\\";
    for (const char* ending : {".qvsh", "_sh.qvsh"})
    {
        const std::string candidate = folder + title + ending;
        if (CQvEFileManager::Exists(candidate.c_str()))
            return CQvEString(candidate.c_str());
    }
    TQvEDArray<CQvEString> listed;
    CQvEFileManager::GetFilesFromWildcards(listed, (folder + "*.qvsh").c_str(), QVFILE_LIST_FILES);
    for (const CQvEString& name : listed)
    {
        // A listed name stays inside the folder it was listed in.
        const char* text = name.c_str();
        if (*text && !std::strpbrk(text, "\\/") && IsSafeRelativePath(text))
            return CQvEString((folder + text).c_str());
    }
    return CQvEString();
}

void LoadModelResource(CQvEModelResource& res, const char* file, const char* key)
{
    if (!*file)
    {
        // The shared empty model: no file stands behind it.
        res.m_uFlags |= QV_MODEL_NO_FILE;
        return;
    }
    CQvEString path;
    path.Format("%sModels\\%s", GetModelDataRoot().c_str(), file);
    const CShaderFileScope shaderFile(FindModelShaderFile(path));
    const CLoadingScope loading(res);

    std::vector<uint8_t> bytes;
    const uint32_t length = path.Length();
    if (length > 4 && !*key && NamesMatch(path.c_str() + length - 4, ".qom"))
    {
        CQvEString twin;
        twin.AssignSubstring(path.c_str(), 0, length - 4);
        twin += ".bin";
        if (CQvEFileManager::Exists(twin.c_str()) && !CQvEFileManager::IsFileOlder(twin.c_str(), path.c_str()) &&
            ReadFileBytes(twin.c_str(), false, bytes))
        {
            CQvEByteReader in(bytes.data(), static_cast<uint32_t>(bytes.size()));
            if (in.U32() == QV_MODEL_TWIN_VERSION)
            {
                in.Seek(0);
                if (!ReadModelTwin(res, in, twin.c_str()))
                    Refuse(res, twin.c_str());
                return;
            }
        }
    }

    const char* used = path.c_str();
    if (!ReadFileBytes(used, false, bytes))
    {
        used = file;
        if (!CQvEFileManager::Exists(file) || !ReadFileBytes(file, true, bytes))
        {
            res.m_uFlags |= QV_MODEL_NO_FILE;
            return;
        }
    }
    CQvEByteReader in(bytes.data(), static_cast<uint32_t>(bytes.size()));
    const uint32_t header = in.U32();
    bool ok;
    if (!in.Ok())
        ok = false;
    else if (header == QV_MODEL_TWIN_VERSION)
        ok = in.Seek(0) && ReadModelTwin(res, in, used);
    else
        ok = ReadQom(res, in, header);
    if (!ok)
        Refuse(res, used);
}
