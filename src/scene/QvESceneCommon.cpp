#include "scene/QvESceneCommon.h"

#include <bit>
#include <cmath>

#include "core/InputEngine.h"
#include "core/QvECrc32.h"
#include "core/files/QvEUtilFileTXT.h"
#include "core/math/QvEGeometryHelpers.h"
#include "platform/input/KeyCodes.h"
#include "reflection/QvEGenericObject.h"
#include "reflection/QvEObjectDesc.h"
#include "reflection/QvEObjectHandle.h"
#include "scene/QvECamera.h"
#include "scene/QvEObjectContainer.h"
#include "scene/QvEObjectList.h"
#include "scene/QvERenderContext.h"
#include "scene/QvEScene.h"
#include "scene/QvESceneHooks.h"

CQvESceneCommon g_tSceneCommon;

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kMaxPitch = 1.3962634f; // 80 degrees
constexpr float kMaxFov = 2.7925267f;   // 160 degrees
constexpr float kMinFov = 0.17453292f;  // 10 degrees
constexpr float kOneDegree = 0.017453292f;
// F5 (the key list of the input layer stops at the keys it names).
constexpr BYTE kKeyF5 = 0x3F;

bool IsResource(int type)
{
    const CQvEObjectDesc* desc = CQvEObjectDesc::GetType(type);
    return desc && (desc->m_uFlags & 0x1);
}

float MoveTowards(float value, float target, float step)
{
    if (value < target)
        return value + step < target ? value + step : target;
    return value - step > target ? value - step : target;
}

bool KeyDown(BYTE key) { return g_pInputEngine && g_pInputEngine->IsKeyDown(key); }

CQvEVector3 DirectionOf(float yaw, float pitch)
{
    const float c = std::cos(pitch);
    return CQvEVector3(c * std::cos(yaw), std::sin(pitch), c * std::sin(yaw));
}

float FloorHeight(float x, float z) { return g_tSceneHooks.floorHeightAt ? g_tSceneHooks.floorHeightAt(x, z) : 0.0f; }

} // namespace

void CQvEObjectList::EraseName(CQvEGenericObject* object)
{
    auto it = m_mapNames.find(CQvEScene::MakeNameKey(object->GetName().c_str()));
    if (it != m_mapNames.end() && it->second == object)
        m_mapNames.erase(it);
}

void QvEDeleteObjects(TQvEDArray<CQvEGenericObject*>& objects)
{
    while (objects.count)
    {
        const uint32_t before = objects.count;
        delete objects[before - 1];
        if (objects.count == before)
            objects.SetCount(before - 1);
    }
}

void CQvEObjectList::Clear()
{
    m_arrObjects.SetCount(0);
    m_mapNames.clear();
    m_uCursor = 0;
}

void CQvECameraShake::Reset() { *this = CQvECameraShake(); }

void CQvECameraShake::Start(float amplitude, float jitter)
{
    if (amplitude > m_fAmplitude)
        m_fAmplitude = amplitude;
    if (jitter > m_fJitterAmplitude)
        m_fJitterAmplitude = jitter;
}

void CQvECameraShake::Update(float damping, float jitterDamping)
{
    m_fPhase += 1.0f;
    // A frame's shake, from the presentation's numbers: how many frames a run draws moves none of the game's.
    const CQvEPresentationDraws draws;
    const float jx = RandomSigned(m_fJitterAmplitude) * jitterDamping;
    const float jy = RandomSigned(m_fJitterAmplitude) * jitterDamping;
    m_fOffsetX = std::sin(m_fPhase) * m_fAmplitude * damping + jx;
    m_fOffsetY = std::cos(m_fPhase * 1.3f) * m_fAmplitude * damping + jy;
    m_fAmplitude *= 0.95f;
    m_fJitterAmplitude *= 0.9f;
}

CQvESceneCommon::CQvESceneCommon() { CQvEObjectHandle::SetTable(&m_tHandleTable); }

CQvESceneCommon::~CQvESceneCommon()
{
    Clear();
    if (&CQvEObjectHandle::GetTable() == &m_tHandleTable)
        CQvEObjectHandle::SetTable(nullptr);
}

void CQvESceneCommon::Init()
{
    if (m_arrLists.count != 0)
        return;
    m_fTimeScale = 1.0f;
    m_fTargetScale = 1.0f;
    m_bFreePrevious = m_bFree;
    m_bEngaged = false;
    m_vEye = CQvEVector3(0.0f, 0.0f, 0.0f);
    m_vTarget = CQvEVector3(0.0f, 0.0f, 1.0f);
    m_vUp = CQvEVector3(0.0f, 1.0f, 0.0f);
    m_fWheelSpeed = m_fDragSpeed = 0.0f;
    m_vMouseDelta = CQvEVector3(0.0f, 0.0f, 0.0f);
    m_fYaw = m_fPitch = m_fViewYaw = m_fViewPitch = 0.0f;
    for (CQvESceneWindowCreator* creator : m_arrWindowCreators)
        delete creator;
    m_arrWindowCreators.SetCount(0);
    m_sFileName = "Common.qet";
    m_bFirstReadDone = false;
    CQvEObjectHandleTable& table = CQvEObjectHandle::GetTable();
    if (table.slots.count == 0)
    {
        table.slots.Append(CQvEObjectPointerAux{nullptr, 1, 1, nullptr});
        table.freeHead = table.slots.count;
    }
    const int types = CQvEObjectDesc::GetTypeCount();
    for (int t = 0; t < types; ++t)
        m_arrLists.Append(new CQvEObjectList);
}

CQvEObjectList* CQvESceneCommon::GetList(int type)
{
    if (type < 0)
        return nullptr;
    // Types registered after the first scene get their lists on demand.
    while (m_arrLists.count != 0 && static_cast<int>(m_arrLists.count) < CQvEObjectDesc::GetTypeCount())
        m_arrLists.Append(new CQvEObjectList);
    return static_cast<uint32_t>(type) < m_arrLists.count ? m_arrLists[static_cast<uint32_t>(type)] : nullptr;
}

int CQvESceneCommon::GetSpecialRank(int type) const
{
    for (uint32_t i = 0; i < m_arrSpecialTypes.count; ++i)
        if (m_arrSpecialTypes[i] == static_cast<uint32_t>(type))
            return static_cast<int>(i);
    return -1;
}

void CQvESceneCommon::AddSlowMo(float duration, float factor, float delay)
{
    m_arrSlowMo.Append(SlowMo{duration, factor, delay});
}

void CQvESceneCommon::QueueWindow(CQvESceneWindowCreator* creator)
{
    if (creator)
        m_arrWindowCreators.Append(creator);
}

void CQvESceneCommon::Update(float dt)
{
    for (uint32_t i = 0; i < m_arrSlowMo.count;)
    {
        SlowMo& entry = m_arrSlowMo[i];
        entry.m_fDelay -= dt;
        if (entry.m_fDelay <= 0.0f)
        {
            entry.m_fDuration -= dt;
            if (entry.m_fDuration <= 0.0f)
            {
                // The last entry moves into the hole and is processed next.
                m_arrSlowMo.RemoveAt(i, true);
                continue;
            }
            if (entry.m_fFactor < m_fTargetScale)
                m_fTargetScale = entry.m_fFactor;
        }
        ++i;
    }
    m_fTimeScale = MoveTowards(m_fTimeScale, m_fTargetScale, 0.5f);
    m_fTargetScale = 1.0f;

    // No part of the program makes a scene-wide render item, so there is none to advance here.
    m_fFade = MoveTowards(m_fFade, m_fFadeTarget, 0.05f);

    if (g_tSceneHooks.clearBatchQueues)
        g_tSceneHooks.clearBatchQueues();

    // Without a user interface to open them in, windows stay queued.
    if (m_arrWindowCreators.count && g_tSceneHooks.uiOpenModal &&
        !(g_tSceneHooks.uiHasOpenWindow && g_tSceneHooks.uiHasOpenWindow()))
    {
        // Out of the queue first: creating the window may queue another.
        CQvESceneWindowCreator* creator = m_arrWindowCreators[0];
        m_arrWindowCreators.RemoveAt(0, false);
        if (void* window = creator->CreateWindow())
            g_tSceneHooks.uiOpenModal(window);
        delete creator;
    }
}

void CQvESceneCommon::FrameMove(float dt)
{
    m_tShake.Update(0.5f, 0.1f);
    const bool focus = !g_tSceneHooks.hasFocus || g_tSceneHooks.hasFocus();
    m_bFree = (KeyDown(plat::DIK_RMENU) && focus) || (g_tSceneHooks.uiCameraDrag && g_tSceneHooks.uiCameraDrag());
    const bool editorOpen = g_tSceneHooks.editorIsOpen && g_tSceneHooks.editorIsOpen();

    if (!m_bEngaged)
    {
        CQvEVector3 dir = m_vTarget - m_vEye;
        const float length = dir.Length();
        dir = length > 0.0f ? dir / length : CQvEVector3(0.0f, 1.0f, 0.0f);
        const float dy = dir.y > 1.0f ? 1.0f : (dir.y < -1.0f ? -1.0f : dir.y);
        m_fYaw = m_fViewYaw = std::atan2(dir.z, dir.x);
        m_fPitch = m_fViewPitch = kPi / 2.0f - std::acos(dy);
        if (g_tSceneHooks.uiMousePosition)
            g_tSceneHooks.uiMousePosition(&m_fRefMouse[0], &m_fRefMouse[1]);
        static constexpr BYTE kKeys[] = {kKeyF5,
                                         plat::DIK_F6,
                                         plat::DIK_NUMPAD2,
                                         plat::DIK_NUMPAD4,
                                         plat::DIK_NUMPAD6,
                                         plat::DIK_NUMPAD8,
                                         plat::DIK_MULTIPLY,
                                         plat::DIK_DIVIDE,
                                         plat::DIK_ADD,
                                         plat::DIK_SUBTRACT};
        bool pressed = m_bFree || m_vMouseDelta.LengthSq() > 1e-6f;
        for (BYTE key : kKeys)
            pressed = pressed || KeyDown(key);
        m_bEngaged = pressed && editorOpen;
        if (!m_bEngaged)
        {
            ApplyCamera();
            m_bFreePrevious = m_bFree;
            return;
        }
    }
    FreeCamera(dt);
    if (m_bEngaged && g_tSceneHooks.editorFollowSelected)
        g_tSceneHooks.editorFollowSelected();
    m_bFreePrevious = m_bFree;
    if (!m_bFree)
    {
        m_fZoomOffset = 0.0f;
        if (g_tSceneHooks.uiMousePosition)
            g_tSceneHooks.uiMousePosition(&m_fRefMouse[0], &m_fRefMouse[1]);
    }
    ApplyCamera();
}

// The object editor's free flight: keys, the dragged pointer and the zoom.
void CQvESceneCommon::FreeCamera(float dt)
{
    if (KeyDown(plat::DIK_0))
    {
        m_bEngaged = false;
        return;
    }
    CQvECamera* camera = g_pRenderContext ? g_pRenderContext->GetCamera() : nullptr;
    if (camera && (KeyDown(plat::DIK_LSHIFT) || KeyDown(plat::DIK_RSHIFT)))
    {
        if (KeyDown(kKeyF5))
            camera->SetVerticalFov(std::fmin(camera->m_fFovV + 0.01f, kMaxFov));
        if (KeyDown(plat::DIK_F6))
            camera->SetVerticalFov(std::fmax(camera->m_fFovV - 0.01f, kMinFov));
    }
    const float turn = static_cast<float>(KeyDown(plat::DIK_NUMPAD6)) - static_cast<float>(KeyDown(plat::DIK_NUMPAD4));
    const float move = static_cast<float>(KeyDown(plat::DIK_NUMPAD8)) - static_cast<float>(KeyDown(plat::DIK_NUMPAD2));
    const float rise = static_cast<float>(KeyDown(plat::DIK_ADD)) - static_cast<float>(KeyDown(plat::DIK_SUBTRACT));
    const float tilt = static_cast<float>(KeyDown(plat::DIK_MULTIPLY)) - static_cast<float>(KeyDown(plat::DIK_DIVIDE));
    float speed = 1.0f;
    if (KeyDown(plat::DIK_END))
        speed *= 0.25f;
    if (KeyDown(plat::DIK_HOME))
        speed *= 4.0f;
    CQvEVector3 toTarget = m_vTarget - m_vEye;
    float distance = toTarget.Length();
    if (!(distance > 1.0f))
        distance = 1.0f;
    if (turn != 0.0f || move != 0.0f || rise != 0.0f || tilt != 0.0f)
    {
        m_fYaw -= turn * dt * speed;
        m_fViewYaw = m_fYaw;
        m_fPitch = std::fmax(-kMaxPitch, std::fmin(kMaxPitch, m_fPitch + tilt * dt * speed));
        m_fViewPitch = m_fPitch;
        const CQvEVector3 ahead = DirectionOf(m_fViewYaw, 0.0f);
        m_vEye += ahead * (move * dt * speed * 20.0f);
        m_vEye.y += rise * dt * speed * 20.0f;
        // Keyboard flight keeps the eye at least 12 units above the floor.
        const float floor = FloorHeight(m_vEye.x, m_vEye.z) + 12.0f;
        if (m_vEye.y < floor)
            m_vEye.y = MoveTowards(m_vEye.y, floor, 100.0f * dt);
    }
    float mx = m_fRefMouse[0], my = m_fRefMouse[1];
    if (g_tSceneHooks.uiMousePosition)
        g_tSceneHooks.uiMousePosition(&mx, &my);
    if (m_bFree)
    {
        if (!m_bFreePrevious)
            m_bDragMoved = false;
        const float dx = mx - m_fRefMouse[0], dy = my - m_fRefMouse[1];
        m_fYaw -= dx * dt * 0.2f;
        m_fPitch = std::fmax(-kMaxPitch, std::fmin(kMaxPitch, m_fPitch - dy * dt * 0.15f));
        if (std::fabs(dx) >= 1.0f || std::fabs(dy) >= 1.0f)
            m_bDragMoved = true;
        m_fViewYaw = m_fYaw;
        m_fViewPitch = m_fPitch;
        if (m_fZoomOffset != 0.0f)
        {
            const CQvEVector3 eye = m_vEye + DirectionOf(m_fViewYaw, m_fViewPitch) * m_fZoomOffset;
            if (eye.y >= FloorHeight(eye.x, eye.z) + 2.0f)
                m_vEye = eye;
            m_fZoomOffset = MoveTowards(m_fZoomOffset, 0.0f, 0.1f);
        }
    }
    else if (m_bFreePrevious && !m_bDragMoved)
    {
        // A click without a drag: look straight down.
        m_fYaw = kPi / 2.0f;
        m_fPitch = -kMaxPitch;
    }
    if (!m_bFree)
    {
        const float step = 4.0f * dt;
        if (std::fabs(m_fViewYaw - m_fYaw) > kOneDegree || std::fabs(m_fViewPitch - m_fPitch) > kOneDegree)
        {
            m_fViewYaw = MoveTowards(m_fViewYaw, m_fYaw, step);
            m_fViewPitch = MoveTowards(m_fViewPitch, m_fPitch, step);
        }
    }
    m_vTarget = m_vEye + DirectionOf(m_fViewYaw, m_fViewPitch) * distance;
    const CQvEBox& world = g_tSceneWorldBox;
    if (world.min.x <= world.max.x && world.min.z <= world.max.z)
    {
        m_vTarget.x = std::fmax(world.min.x, std::fmin(world.max.x, m_vTarget.x));
        m_vTarget.z = std::fmax(world.min.z, std::fmin(world.max.z, m_vTarget.z));
    }
}

void SetSceneView(const CQvEVector3& eye, const CQvEVector3& target, const CQvEVector3& up)
{
    if (g_tSceneCommon.m_bViewLocked)
        return;
    g_tSceneCommon.m_vEye = eye;
    g_tSceneCommon.m_vTarget = target;
    g_tSceneCommon.m_vUp = up;
}

void CQvESceneCommon::ApplyCamera()
{
    CQvECamera* camera = g_pRenderContext ? g_pRenderContext->GetCamera() : nullptr;
    if (camera)
    {
        const float hx = m_vTarget.x - m_vEye.x, hz = m_vTarget.z - m_vEye.z;
        const float d = ApproxSqrt(hx * hx + hz * hz) * 0.1f;
        CQvEVector3 shake(m_tShake.m_fOffsetX, m_tShake.m_fOffsetY, 0.0f);
        shake.TransformNormal(camera->GetWorldMatrix());
        CQvEVector3 up = m_vUp;
        float length = 0.0f;
        up.NormalizeKeepLength(length);
        camera->SetLookAt(m_vEye, m_vTarget + shake * d, up);
    }
    m_vMouseDelta = CQvEVector3(0.0f, 0.0f, 0.0f);
}

void CQvESceneCommon::ReadObjectList(const char* path, int type)
{
    Init();
    CQvEObjectDesc* desc = CQvEObjectDesc::GetType(type);
    if (!desc || !path)
        return;
    CQvEUtilFileTXT file(path);
    if (file.IsEmpty())
        return;
    CQvEString token;
    while (file.GetToken(token))
    {
        if (!(token == desc->GetName()))
        {
            file.SkipBlock();
            continue;
        }
        CQvEGenericObject* object = CreateObjectOfType(type);
        if (!object)
        {
            file.SkipBlock();
            continue;
        }
        desc->Read(file, token, object);
        AdoptObject(object);
    }
}

void CQvESceneCommon::AdoptObject(CQvEGenericObject* object)
{
    CQvEObjectList* list = object ? GetList(object->m_iType) : nullptr;
    if (!list)
        return;
    object->m_iRefCount = -1;
    object->m_iId = CQvEGenericObject::TakeNextId();
    list->m_arrObjects.Append(object);
    CQvEObjectDesc* desc = object->GetTypeEntry();
    int32_t index = -1;
    if (desc->m_arrFreePool.Find(object, index))
        desc->m_arrFreePool.RemoveAt(static_cast<uint32_t>(index), true);
    object->OnAdopt();
}

void CQvESceneCommon::Clear()
{
    for (CQvESceneWindowCreator* creator : m_arrWindowCreators)
        delete creator;
    m_arrWindowCreators.SetCount(0);
    for (uint32_t t = 0; t < m_arrLists.count; ++t)
    {
        const int type = static_cast<int>(t);
        if (IsResource(type))
            continue;
        CQvEObjectList* list = m_arrLists[t];
        QvEDeleteObjects(list->m_arrObjects);
        if (CQvEObjectDesc* desc = CQvEObjectDesc::GetType(type))
            QvEDeleteObjects(desc->m_arrFreePool);
        list->m_mapNames.clear();
    }
    for (uint32_t t = m_arrLists.count; t > 0; --t)
    {
        CQvEObjectList* list = m_arrLists[t - 1];
        QvEDeleteObjects(list->m_arrObjects);
        delete list;
    }
    m_arrLists.Free();
}

void CQvESceneCommon::OnResetDevice()
{
    for (CQvEObjectList* list : m_arrLists)
        for (uint32_t i = 0; i < list->m_arrObjects.count; ++i)
            list->m_arrObjects[i]->OnResetDevice();
}

void CQvESceneCommon::OnLostAudioDevice()
{
    for (CQvEObjectList* list : m_arrLists)
        for (uint32_t i = 0; i < list->m_arrObjects.count; ++i)
            list->m_arrObjects[i]->OnLostAudioDevice();
}
