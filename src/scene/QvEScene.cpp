#include "scene/QvEScene.h"
#include "scene/QvEScreenFade.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <unordered_map>
#include <vector>

#include "core/QvECase.h"
#include "core/QvELog.h"
#include "core/QvEProfiler.h"
#include "core/QvETranslate.h"
#include "core/files/QvEFileManager.h"
#include "core/files/QvEUtilFileTXT.h"
#include "platform/win/Time.h"
#include "reflection/QvEGenericObject.h"
#include "reflection/QvEObjectDesc.h"
#include "reflection/QvEObjectHandle.h"
#include "scene/QvE3DObject.h"
#include "scene/QvECamera.h"
#include "scene/QvERenderContext.h"
#include "scene/QvESceneCommon.h"
#include "scene/QvESceneHooks.h"

CQvEScene* CQvEScene::s_pCurrent = nullptr;

namespace {

// The generic objects of the reflection layer reach the current scene through these.
const bool s_bObjectHooks = [] {
    g_tObjectHooks.hasScene = [] { return CQvEScene::s_pCurrent != nullptr; };
    g_tObjectHooks.forgetObject = [](CQvEGenericObject* object) { CQvEScene::s_pCurrent->ForgetObject(object); };
    g_tObjectHooks.renameObject = [](CQvEGenericObject* object, const char* name) {
        CQvEScene::s_pCurrent->RenameInNameMap(object, name);
    };
    g_tObjectHooks.findResource = [](int type, const char* name) {
        return CQvEScene::s_pCurrent->FindResource(type, name);
    };
    return true;
}();

// The device's render-state numbers and values the scene sets before drawing.
enum : uint32_t
{
    RS_ZENABLE = 7,
    RS_SHADEMODE = 9,
    RS_ZWRITEENABLE = 14,
    RS_ALPHATESTENABLE = 15,
    RS_CULLMODE = 22,
    RS_ZFUNC = 23,
    RS_LIGHTING = 137,
    RS_LOCALVIEWER = 142,
    RS_DEPTHBIAS = 195,
    CULL_CCW = 3,
    SHADE_GOURAUD = 2,
    CMP_LESSEQUAL = 4,
};

constexpr uint32_t kResource = 0x1;
constexpr uint32_t kPersistent = 0x6000;

uint32_t TypeFlags(int type)
{
    const CQvEObjectDesc* desc = CQvEObjectDesc::GetType(type);
    return desc ? desc->m_uFlags : 0;
}

bool FloorExists() { return g_tSceneHooks.floorExists && g_tSceneHooks.floorExists(); }

} // namespace

CQvEBox QvEUnboundedBox()
{
    return CQvEBox(CQvEVector3(-QV_FLOAT_MAX, -QV_FLOAT_MAX, -QV_FLOAT_MAX),
                   CQvEVector3(QV_FLOAT_MAX, QV_FLOAT_MAX, QV_FLOAT_MAX));
}

std::unordered_map<std::string, SQvEFileLoadTime>& GetObjectFileLoadTimes()
{
    static std::unordered_map<std::string, SQvEFileLoadTime> times;
    return times;
}

CQvEScene::CQvEScene() { Init(); }

void CQvEScene::Init()
{
    m_bMainScene = s_pCurrent == nullptr;
    g_tSceneCommon.Init();
    MakeCurrent();
    m_bQuit = false;
    m_vLastPreload = CQvEVector3(0.0f, 0.0f, 0.0f);
    m_bPreloadEnabled = true;
    m_fTime = 0.0f;
    m_pSnapshotHook = nullptr;
    m_bLoading = false;
    m_tPathFinder.Init();
    if (m_arrUpdateOrder.count == 0)
    {
        const int types = CQvEObjectDesc::GetTypeCount();
        for (int t = 0; t < types; ++t)
            m_arrUpdateOrder.Append(static_cast<uint32_t>(t));
        std::stable_sort(m_arrUpdateOrder.begin(), m_arrUpdateOrder.end(), [](uint32_t a, uint32_t b) {
            const int ka = CQvEObjectDesc::GetType(static_cast<int>(a))->m_iOrderKey;
            const int kb = CQvEObjectDesc::GetType(static_cast<int>(b))->m_iOrderKey;
            return ka != kb ? ka < kb : a < b;
        });
    }
    EnsureLists();
    BuildContainer(CQvEBox(CQvEVector3(0.0f, 0.0f, 0.0f), CQvEVector3(1.0f, 1.0f, 1.0f)), QvEUnboundedBox());
}

CQvEScene::~CQvEScene()
{
    if (g_tSceneHooks.sceneDestroyed)
        g_tSceneHooks.sceneDestroyed(this);
    // Dying objects leave the current scene's lists: this one's, meanwhile.
    CQvEScene* previous = s_pCurrent;
    s_pCurrent = this;
    for (uint32_t t = 0; t < m_arrOwnLists.count; ++t)
    {
        if (TypeFlags(static_cast<int>(t)) & kResource)
            continue;
        QvEDeleteObjects(m_arrOwnLists[t]->m_arrObjects);
        m_arrOwnLists[t]->m_mapNames.clear();
    }
    for (uint32_t t = m_arrOwnLists.count; t > 0; --t)
    {
        QvEDeleteObjects(m_arrOwnLists[t - 1]->m_arrObjects);
        delete m_arrOwnLists[t - 1];
    }
    m_arrOwnLists.Free();
    m_arrTypeLists.Free();
    s_pCurrent = previous == this ? nullptr : previous;
    m_tPathFinder.Clear();
    m_mapEditorSnapshot.clear();
    m_arrSpecialObjects.Free();
    m_arrFrameLights.Free();
    m_tContainer.m_arrCells.Free();
    m_tContainer.m_arrNonSpatial.Free();
    m_arrUpdateOrder.Free();
}

void CQvEScene::EnsureLists()
{
    const uint32_t types = static_cast<uint32_t>(CQvEObjectDesc::GetTypeCount());
    while (m_arrOwnLists.count < types)
    {
        const uint32_t t = m_arrOwnLists.count;
        m_arrOwnLists.Append(new CQvEObjectList);
        CQvEObjectList* common =
            (TypeFlags(static_cast<int>(t)) & kPersistent) ? g_tSceneCommon.GetList(static_cast<int>(t)) : nullptr;
        m_arrTypeLists.Append(common ? common : m_arrOwnLists[t]);
    }
    // Types registered after the update order was made update last.
    while (m_arrUpdateOrder.count < types)
        m_arrUpdateOrder.Append(m_arrUpdateOrder.count);
}

CQvEObjectList* CQvEScene::ListOf(int type)
{
    if (type < 0 || type >= CQvEObjectDesc::GetTypeCount())
        return nullptr;
    if (static_cast<uint32_t>(type) >= m_arrTypeLists.count)
        EnsureLists();
    return m_arrTypeLists[static_cast<uint32_t>(type)];
}

CQvEObjectList* CQvEScene::GetList(int type) const
{
    if (type < 0 || static_cast<uint32_t>(type) >= m_arrTypeLists.count)
        return nullptr;
    return m_arrTypeLists[static_cast<uint32_t>(type)];
}

const TQvEDArray<CQvEGenericObject*>* CQvEScene::GetObjects(int type) const
{
    const CQvEObjectList* list = GetList(type);
    return list ? &list->m_arrObjects : nullptr;
}

std::string CQvEScene::MakeNameKey(const char* name)
{
    if (!name)
        name = "";
    const size_t length = std::strlen(name);
    std::string key(length > 32 ? name + (length - 32) : name);
    for (char& c : key)
        c = static_cast<char>(QvToUpper(static_cast<unsigned char>(c)));
    return key;
}

void CQvEScene::RenameInNameMap(CQvEGenericObject* object, const char* newName)
{
    CQvEObjectList* list = object ? ListOf(object->m_iType) : nullptr;
    if (!list)
        return;
    // Only this object's own entry goes: another object filed under the same key keeps it.
    list->EraseName(object);
    list->m_mapNames.emplace(MakeNameKey(newName), object);
}

CQvEGenericObject* CQvEScene::FindByNameKey(int type, const char* name) const
{
    const CQvEObjectList* list = GetList(type);
    if (!list)
        return nullptr;
    auto it = list->m_mapNames.find(MakeNameKey(name));
    return it == list->m_mapNames.end() ? nullptr : it->second;
}

CQvEGenericObject* CQvEScene::CreateObject(int type)
{
    CQvEGenericObject* object = CreateObjectOfType(type);
    if (object)
        AddObject(object);
    return object;
}

void CQvEScene::InsertSpecial(CQvE3DObject* object)
{
    const int rank = g_tSceneCommon.GetSpecialRank(object->m_iType);
    uint32_t lo = 0, hi = m_arrSpecialObjects.count;
    while (lo < hi)
    {
        const uint32_t mid = (lo + hi) / 2;
        if (g_tSceneCommon.GetSpecialRank(m_arrSpecialObjects[mid]->m_iType) <= rank)
            lo = mid + 1;
        else
            hi = mid;
    }
    m_arrSpecialObjects.InsertAt(object, lo);
}

void CQvEScene::RemoveSpecial(CQvE3DObject* object)
{
    int32_t index = -1;
    if (m_arrSpecialObjects.Find(object, index))
        m_arrSpecialObjects.RemoveAt(static_cast<uint32_t>(index), false);
}

void CQvEScene::AddObject(CQvEGenericObject* object)
{
    CQvEObjectList* list = object ? ListOf(object->m_iType) : nullptr;
    if (!list)
        return;
    list->m_arrObjects.Append(object);
    m_tContainer.Insert(object);
    CQvE3DObject* solid = object->Get3DObject();
    if (solid && g_tSceneCommon.GetSpecialRank(object->m_iType) >= 0)
        InsertSpecial(solid);
}

void CQvEScene::AdoptObject(CQvEGenericObject* object)
{
    CQvEObjectDesc* desc = object ? object->GetTypeEntry() : nullptr;
    if (!desc)
        return;
    object->m_iRefCount = -1;
    object->m_iId = CQvEGenericObject::TakeNextId();
    object->OnAdopt();
    int32_t index = -1;
    if (desc->m_arrFreePool.Find(object, index))
        desc->m_arrFreePool.RemoveAt(static_cast<uint32_t>(index), true);
    AddObject(object);
}

CQvEGenericObject* CQvEScene::FindObject(const char* name, int type)
{
    const TQvEDArray<CQvEGenericObject*>* list = GetObjects(type);
    if (!list || !name)
        return nullptr;
    for (uint32_t i = 0; i < list->count; ++i)
        if (QvStrICmp((*list)[i]->GetName().c_str(), name) == 0)
            return (*list)[i];
    return nullptr;
}

CQvEGenericObject* CQvEScene::FindResource(int type, const char* name)
{
    CQvEObjectDesc* desc = CQvEObjectDesc::GetType(type);
    CQvEObjectList* list = ListOf(type);
    if (!desc || !list || !name)
        return nullptr;
    if (CQvEGenericObject* known = FindByNameKey(type, name))
        return known;
    // The name comes from data: it may only reach into the type's folder.
    if (!IsSafeRelativePath(name))
    {
        LogPrintf("#\xA1[Engine] Nombre de recurso no v\xE1lido: '%s'\n", name);
        return nullptr;
    }
    CQvEString path;
    path.Format("%ss\\%s.qobj", desc->GetName(), name);
    CQvEUtilFileTXT file(path.c_str());
    if (file.IsEmpty())
        return nullptr;
    CQvEString token;
    file.GetToken(token);
    if (!(token == desc->GetName()))
    {
        LogPrintf("#\xA1[Engine] En '%s' tipo de objeto '%s' no esperado.\n", path.c_str(), token.c_str());
        return nullptr;
    }
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    plat::gmtime_s(&utc, &now);
    const char* p = path.c_str();
    const size_t length = std::strlen(p);
    std::string key(length > 64 ? p + (length - 64) : p);
    for (char& c : key)
        c = static_cast<char>(QvToUpper(static_cast<unsigned char>(c)));
    GetObjectFileLoadTimes()[key] =
        SQvEFileLoadTime{utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec};
    CQvEGenericObject* object = CreateObjectOfType(type);
    if (!object)
        return nullptr;
    // Filed in this scene's map, current or not.
    object->m_Name = name;
    list->m_mapNames.emplace(MakeNameKey(name), object);
    desc->Read(file, token, object);
    list->m_arrObjects.Append(object);
    return object;
}

bool CQvEScene::RecycleObject(int type, uint32_t index)
{
    CQvEObjectList* list = GetList(type);
    CQvEObjectDesc* desc = CQvEObjectDesc::GetType(type);
    if (!list || !desc || index >= list->m_arrObjects.count)
        return false;
    CQvEGenericObject* object = list->m_arrObjects[index];
    list->m_arrObjects.RemoveAt(index, true);
    desc->m_arrFreePool.Append(object);
    list->EraseName(object);
    ReleaseObject(object);
    m_tContainer.Remove(object);
    return true;
}

bool CQvEScene::ReviveObject(CQvEGenericObject* object)
{
    CQvEObjectDesc* desc = object ? object->GetTypeEntry() : nullptr;
    CQvEObjectList* list = object ? ListOf(object->m_iType) : nullptr;
    if (!desc || !list)
        return false;
    int32_t index = -1;
    if (!desc->m_arrFreePool.Find(object, index))
        return false;
    desc->m_arrFreePool.RemoveAt(static_cast<uint32_t>(index), true);
    list->m_arrObjects.Append(object);
    m_tContainer.Insert(object);
    return true;
}

namespace {

// The 3-D part of leaving the scene: out of the special list or the floor,
// and off its parent.
void Release3D(CQvEScene& scene, CQvE3DObject* solid, TQvEDArray<CQvE3DObject*>& specials)
{
    (void)scene;
    int32_t index = -1;
    if (g_tSceneCommon.GetSpecialRank(solid->m_iType) >= 0)
    {
        if (specials.Find(solid, index))
            specials.RemoveAt(static_cast<uint32_t>(index), false);
    }
    else if ((solid->m_uObjectFlags & CQvE3DObject::OBJ_IN_FLOOR) && g_tSceneHooks.floorRemove)
    {
        g_tSceneHooks.floorRemove(solid);
    }
    solid->m_iParentBone = -1;
    if (solid->m_pParent)
        solid->m_pParent->RemoveChild(solid);
}

} // namespace

void CQvEScene::ReleaseObject(CQvEGenericObject* object)
{
    if (!object)
        return;
    object->Done();
    if (!(TypeFlags(object->m_iType) & kResource))
    {
        CQvEObjectHandle::OnObjectDestroyed(object->m_iRefCount);
        object->m_iRefCount = -1;
    }
    if (CQvE3DObject* solid = object->Get3DObject())
        Release3D(*this, solid, m_arrSpecialObjects);
}

bool CQvEScene::RemoveObject(CQvEGenericObject* object)
{
    CQvEObjectList* list = object ? GetList(object->m_iType) : nullptr;
    int32_t index = -1;
    if (!list || !list->m_arrObjects.Find(object, index))
        return false;
    list->m_arrObjects.RemoveAt(static_cast<uint32_t>(index), false);
    list->EraseName(object);
    m_tContainer.Remove(object);
    if (CQvE3DObject* solid = object->Get3DObject())
        Release3D(*this, solid, m_arrSpecialObjects);
    return true;
}

void CQvEScene::ForgetObject(CQvEGenericObject* object)
{
    CQvEObjectList* list = object ? GetList(object->m_iType) : nullptr;
    if (!list)
        return;
    int32_t index = -1;
    if (list->m_arrObjects.Find(object, index))
        list->m_arrObjects.RemoveAt(static_cast<uint32_t>(index), false);
    list->EraseName(object);
    // Compared by address only: the object is half destroyed.
    for (uint32_t i = m_arrSpecialObjects.count; i > 0; --i)
        if (static_cast<CQvEGenericObject*>(m_arrSpecialObjects[i - 1]) == object)
            m_arrSpecialObjects.RemoveAt(i - 1, false);
    for (uint32_t i = m_arrFrameLights.count; i > 0; --i)
        if (static_cast<CQvEGenericObject*>(m_arrFrameLights[i - 1]) == object)
            m_arrFrameLights.RemoveAt(i - 1, true);
    if (m_pShadowMapObject == object)
        m_pShadowMapObject = nullptr;
    m_tContainer.Remove(object);
}

void CQvEScene::InsertInContainer(CQvEGenericObject* object)
{
    CQvE3DObject* solid = object ? object->Get3DObject() : nullptr;
    if (!solid)
        return;
    m_tContainer.Update(solid);
    if (FloorExists() && g_tSceneHooks.floorUpdate)
        g_tSceneHooks.floorUpdate(solid);
}

void CQvEScene::FrameMove(float dt)
{
    CQvEProfileScope scope("CQvEScene::FrameMove");
    AdvanceTime(dt, true);
    const float scaled = g_tSceneCommon.m_fTimeScale * dt;
    for (uint32_t i = 0; i < m_arrUpdateOrder.count; ++i)
    {
        const int type = static_cast<int>(m_arrUpdateOrder[i]);
        if (!(TypeFlags(type) & kPersistent) || m_bMainScene)
            UpdateObjects(scaled, type);
    }
    {
        CQvEProfileScope messenger("Messenger::FrameMove");
        if (g_tSceneHooks.messengerFrameMove)
            g_tSceneHooks.messengerFrameMove(scaled);
    }
    if (m_bMainScene)
        CQvEScreenFade::Get().FrameMove(dt);
    ++m_uFrameCounter;
}

void CQvEScene::AdvanceTime(float dt, bool resetLights)
{
    MakeCurrent();
    m_fTime += dt;
    if (resetLights)
    {
        m_arrFrameLights.SetCount(0);
        m_tFrameAmbient = CQvEColor(0.0f, 0.0f, 0.0f, 0.0f);
        if (g_tSceneHooks.clearRenderLights)
            g_tSceneHooks.clearRenderLights(this);
        if (m_pShadowMapObject && g_tSceneHooks.clearShadowMapFrame)
            g_tSceneHooks.clearShadowMapFrame(m_pShadowMapObject);
    }
    m_tPathFinder.Schedule();
    g_tSceneCommon.Update(dt);
}

bool CQvEScene::UpdateObjects(float dt, int type)
{
    CQvEObjectList* list = GetList(type);
    const CQvEObjectDesc* desc = CQvEObjectDesc::GetType(type);
    if (!list || !desc)
        return false;
    // Nearest integer, an exact half going towards zero.
    const float wanted = desc->m_fUpdateFraction * static_cast<float>(list->m_arrObjects.count);
    uint32_t n = wanted > 0.0f ? static_cast<uint32_t>(wanted) : 0;
    if (wanted - static_cast<float>(n) > 0.5f)
        ++n;
    bool processed = false;
    for (uint32_t step = 0; step < n; ++step)
    {
        // Recycling can empty the list on the way.
        if (list->m_arrObjects.count == 0)
            break;
        uint32_t& cursor = list->m_uCursor;
        cursor %= list->m_arrObjects.count;
        CQvEGenericObject* object = list->m_arrObjects[cursor];
        CQvE3DObject* solid = object->Get3DObject();
        processed = true;
        const bool recycle = object->FrameMove(dt);
        // The update may have changed the list: act only on what is still there.
        const bool still = cursor < list->m_arrObjects.count && list->m_arrObjects[cursor] == object;
        if (recycle && still)
        {
            RecycleObject(type, cursor);
            // The object moved into the hole is updated next.
            --cursor;
        }
        else if (still && solid && ((solid->m_uObjectFlags & CQvE3DObject::OBJ_MOVED) || solid->m_pParent))
        {
            InsertInContainer(solid);
        }
        ++cursor;
    }
    return processed;
}

void CQvEScene::Render()
{
    if (auto set = g_tSceneHooks.setRenderState)
    {
        set(RS_CULLMODE, CULL_CCW);
        set(RS_LIGHTING, 1);
        set(RS_SHADEMODE, SHADE_GOURAUD);
        set(RS_LOCALVIEWER, 1);
        set(RS_ZENABLE, 1);
        set(RS_ZWRITEENABLE, 1);
        set(RS_ZFUNC, CMP_LESSEQUAL);
        set(RS_ALPHATESTENABLE, 0);
        set(RS_DEPTHBIAS, 0);
    }
    MakeCurrent();
    if (g_tSceneHooks.renderScene)
        g_tSceneHooks.renderScene(this);
    ++m_uRenderCounter;
}

void CQvEScene::PostRender()
{
    CQvEProfileScope scope("CQvEScene::PostRender");
    MakeCurrent();
    if (m_bMainScene)
    {
        const CQvEScreenFade& fade = CQvEScreenFade::Get();
        m_tFadeColour = fade.m_tColour;
        m_fFadeAmount = fade.GetAlpha();
    }
    if (g_tSceneHooks.drawFadeAndBars)
        g_tSceneHooks.drawFadeAndBars(m_tFadeColour, m_fFadeAmount, m_fBarsAmount);
}

void CQvEScene::ResetPostRender()
{
    m_tFadeColour = CQvEColor(0.0f, 0.0f, 0.0f, 0.0f);
    m_fFadeAmount = 0.0f;
    m_fBarsAmount = 0.0f;
}

void CQvEScene::OnResetDevice()
{
    for (uint32_t t = 0; t < m_arrTypeLists.count; ++t)
    {
        const TQvEDArray<CQvEGenericObject*>& objects = m_arrTypeLists[t]->m_arrObjects;
        for (uint32_t i = 0; i < objects.count; ++i)
            objects[i]->OnResetDevice();
        if (CQvEObjectDesc* desc = CQvEObjectDesc::GetType(static_cast<int>(t)))
            for (uint32_t i = 0; i < desc->m_arrFreePool.count; ++i)
                desc->m_arrFreePool[i]->OnResetDevice();
    }
    PreloadTexturesNearCamera("OnResetDevice");
}

void CQvEScene::OnLostAudioDevice()
{
    for (CQvEObjectList* list : m_arrOwnLists)
        for (uint32_t i = 0; i < list->m_arrObjects.count; ++i)
            list->m_arrObjects[i]->OnLostAudioDevice();
}

void CQvEScene::AddAmbient(const CQvEColor& colour)
{
    if (CQvEScene* scene = s_pCurrent)
    {
        scene->m_tFrameAmbient.r += colour.r;
        scene->m_tFrameAmbient.g += colour.g;
        scene->m_tFrameAmbient.b += colour.b;
    }
}

void CQvEScene::PreloadTexturesNearCamera(const char* reason)
{
    CQvECamera* camera = g_pRenderContext ? g_pRenderContext->GetCamera() : nullptr;
    if (!camera)
        return;
    const CQvEVector3 eye = camera->GetWorldPosition();
    if ((eye - m_vLastPreload).LengthSq() < 25.0f)
        return;
    if (!m_bPreloadEnabled)
    {
        if (g_tSceneHooks.preloadDone)
            g_tSceneHooks.preloadDone();
        return;
    }
    m_vLastPreload = eye;
    LogPrintf("#*[CQvEScene] Inicio de PreloadTexturesNearCamera por %s\n", reason ? reason : "");
    const auto started = std::chrono::steady_clock::now();
    std::vector<std::pair<float, CQvE3DObject*>> near;
    for (CQvEObjectList* list : m_arrTypeLists)
        for (uint32_t i = 0; i < list->m_arrObjects.count; ++i)
            if (CQvE3DObject* solid = list->m_arrObjects[i]->Get3DObject())
                near.emplace_back((solid->GetWorldPosition() - eye).LengthSq(), solid);
    std::sort(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& entry : near)
        if (!entry.second->IsLoaded())
            return;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const double used = g_tSceneHooks.textureMemoryInUse ? g_tSceneHooks.textureMemoryInUse() : 0.0;
    LogPrintf("#*[CQvEScene][Timing] Fin de PreloadTexturesNearCamera en %.2f seg: %.02f MB usados\n", seconds,
              used / 1048576.0);
    if (g_tSceneHooks.preloadDone)
        g_tSceneHooks.preloadDone();
}

CQvEGenericObject* CQvEScene::EnsureObjectOfType(const char* typeName, bool callback)
{
    const int type = FindTypeByName(typeName);
    const TQvEDArray<CQvEGenericObject*>* objects = GetObjects(type);
    if (type < 0 || !objects)
        return nullptr;
    if (objects->count == 0)
    {
        CQvEObjectDesc* desc = CQvEObjectDesc::GetType(type);
        CQvEGenericObject* object = CreateObject(type);
        if (!object)
            return nullptr;
        desc->SetDefaults(object);
        if (callback && desc->m_pObjectCallback)
            desc->m_pObjectCallback(object);
        InsertInContainer(object);
    }
    return objects->count ? (*objects)[0] : nullptr;
}

CQvEBox CQvEScene::BuildContainerBox(const CQvEBox& initial, const CQvEBox& limit)
{
    CQvEBox box = initial;
    for (CQvEObjectList* list : m_arrTypeLists)
    {
        for (uint32_t i = 0; i < list->m_arrObjects.count; ++i)
        {
            CQvE3DObject* solid = list->m_arrObjects[i]->Get3DObject();
            if (!solid || !(solid->m_tModel.HasGeometry() || solid->m_pFirstChild))
                continue;
            solid->EnsureWorldBounds();
            box.Merge(solid->m_tWorldBox);
        }
    }
    if (FloorExists())
        box.Merge(g_tSceneWorldBox);
    CQvEBox cut(CQvEVector3(std::max(box.min.x, limit.min.x), std::max(box.min.y, limit.min.y),
                            std::max(box.min.z, limit.min.z)),
                CQvEVector3(std::min(box.max.x, limit.max.x), std::min(box.max.y, limit.max.y),
                            std::min(box.max.z, limit.max.z)));
    if (cut.min.x > cut.max.x || cut.min.y > cut.max.y || cut.min.z > cut.max.z)
        cut = CQvEBox();
    MakeCurrent();
    m_tContainer.Init(cut, 8.0f);
    m_tWorldBox = m_tContainer.m_tBox;
    return cut;
}

void CQvEScene::BuildContainer(const CQvEBox& initial, const CQvEBox& limit)
{
    CQvEScene* previous = s_pCurrent;
    BuildContainerBox(initial, limit);
    m_pShadowMapObject = EnsureObjectOfType("SHADOW_MAP_OBJECT", true);
    s_pCurrent = previous ? previous : this;
}

int CQvEScene::FindTypeByName(const char* name) { return FindObjectType(name); }

int CQvEScene::FindTypeByDisplayName(const char* text)
{
    if (!text)
        return -1;
    CQvEString key;
    for (int i = 0; i < CQvEObjectDesc::GetTypeCount(); ++i)
    {
        key.Format("OBJNAME_%s", CQvEObjectDesc::GetType(i)->GetName());
        if (std::strcmp(Translate(key.c_str()), text) == 0)
            return i;
    }
    return -1;
}

bool CQvEScene::IsTypeEditable(int type)
{
    const CQvEObjectDesc* desc = CQvEObjectDesc::GetType(type);
    if (!desc || !g_tSceneHooks.editorIsOpen || !g_tSceneHooks.editorIsOpen())
        return false;
    if (desc->m_uFlags & 0x10)
        return false;
    const bool filter = g_tSceneHooks.editorHideSwitch && g_tSceneHooks.editorHideSwitch();
    return !(filter && (desc->m_uFlags & 0x20));
}

void CQvEScene::CaptureEditorSnapshot(std::map<int32_t, CQvEObjectState>& snapshot)
{
    if (m_pSnapshotHook)
        m_pSnapshotHook(1);
    snapshot.clear();
    for (uint32_t t = 0; t < m_arrTypeLists.count; ++t)
    {
        if (!(TypeFlags(static_cast<int>(t)) & 0x800))
            continue;
        const TQvEDArray<CQvEGenericObject*>& objects = m_arrTypeLists[t]->m_arrObjects;
        for (uint32_t i = 0; i < objects.count; ++i)
        {
            if (!(objects[i]->m_uFlags & CQvEGenericObject::FLAG_SNAPSHOT))
                continue;
            CQvEObjectState& state = snapshot[objects[i]->m_iId];
            CQvEObjectState::Capture(state, objects[i], true);
        }
    }
}

int FindObjectType(const char* name)
{
    if (!name)
        return -1;
    for (int i = 0; i < CQvEObjectDesc::GetTypeCount(); ++i)
        if (std::strcmp(CQvEObjectDesc::GetType(i)->GetName(), name) == 0)
            return i;
    return -1;
}

CQvEGenericObject* CreateObjectOfType(int type)
{
    CQvEObjectDesc* desc = CQvEObjectDesc::GetType(type);
    if (!desc)
        return nullptr;
    CQvEGenericObject* object = nullptr;
    uint32_t pooled = desc->m_arrFreePool.count;
    if (pooled > 0)
    {
        object = desc->m_arrFreePool[pooled - 1];
        desc->m_arrFreePool.SetCount(pooled - 1);
    }
    else if (desc->m_pFactory)
    {
        object = desc->m_pFactory();
    }
    if (!object)
        return nullptr;
    object->m_iRefCount = (desc->m_uFlags & 0x1) ? 0 : -1;
    object->m_iId = CQvEGenericObject::TakeNextId();
    object->m_uFlags |= 1;
    // A pooled object's earlier life does not make it one the scene file holds.
    object->m_uFlags &= static_cast<uint8_t>(~CQvEGenericObject::FLAG_FROM_FILE);
    object->m_iType = type;
    return object;
}
