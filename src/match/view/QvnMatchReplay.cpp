#include "match/view/QvnMatchReplay.h"

#include <algorithm>
#include <cmath>

#include "core/QvECrc32.h"
#include "core/QvELog.h"
#include "core/math/QvEGeometry.h"
#include "core/math/QvEHitInfo.h"
#include "match/QvSceneObjects.h"
#include "match/QvnSimMain.h"
#include "match/ball/QvBall.h"
#include "match/pitch/QvCamp.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/player/QvSoccerPlayerModel.h"
#include "match/states/QvMatchStates.h"
#include "match/team/QvSoccerTeam.h"
#include "match/view/QvCamera.h"
#include "match/view/QvStadiumModel.h"
#include "scene/QvE3DPhysiqueObject.h"
#include "scene/QvEScene.h"
#include "scene/QvEScreenFade.h"

int32_t CQvnMatchReplay::s_iType = -1;

namespace {
constexpr float kPi = 3.14159265f;
constexpr float kQuarterTurn = kPi / 4.0f;

float UnitMatchReplay() { return static_cast<float>(RandomNext() & 0x7FFF) / 32767.0f; }

CQvCamera* MatchCamera()
{
    if (g_pQvnSimMain && g_pQvnSimMain->m_pCamera)
        return g_pQvnSimMain->m_pCamera;
    return g_pMatchCamera;
}

CQvBall* MatchBall() { return g_pQvnSimMain && g_pQvnSimMain->m_pBall ? g_pQvnSimMain->m_pBall : g_pBall; }

CQvCamp* MatchCamp() { return g_pQvnSimMain && g_pQvnSimMain->m_pCamp ? g_pQvnSimMain->m_pCamp : g_pCamp; }

// Whether the object is still one of the scene's, asked without touching it:
// it may have been deleted since its snapshot.
bool StillInScene(const CQvnMatchReplay::ObjSnapshot& snapshot)
{
    const CQvEScene* scene = CQvEScene::s_pCurrent;
    if (!scene || !snapshot.m_pObject || snapshot.m_iType < 0)
        return false;
    const TQvEDArray<CQvEGenericObject*>* objects = scene->GetObjects(snapshot.m_iType);
    if (!objects)
        return false;
    for (const CQvEGenericObject* object : *objects)
        if (object == snapshot.m_pObject)
            return true;
    return false;
}

void Capture(CQvE3DObject* object, CQvnMatchReplay::ObjSnapshot& out)
{
    out.m_pObject = object;
    out.m_iType = object->m_iType;
    if (object->m_pParent)
    {
        object->GetWorldMatrix();
        out.m_vPosition = object->m_vWorldPosition;
        out.m_qRotation = object->m_qWorldRotation;
    }
    else
    {
        out.m_vPosition = object->m_vLocalPosition;
        out.m_qRotation = object->m_qLocalRotation;
    }
    out.m_arrBones.SetCount(0);
    if (CQvE3DPhysiqueObject* physique = object->GetPhysique())
    {
        out.m_arrBones.SetCount(physique->m_arrBones.count);
        for (uint32_t i = 0; i < physique->m_arrBones.count; ++i)
        {
            const CQvEBoneState& bone = *physique->GetBone(i);
            out.m_arrBones[i].m_vPosition = bone.m_vLocalPosition;
            out.m_arrBones[i].m_qRotation = bone.m_qLocalRotation;
        }
    }
}

CQvEQuaternion Slerp(const CQvEQuaternion& a, const CQvEQuaternion& b, float t)
{
    CQvEQuaternion out;
    plat::D3DXQuaternionSlerp(&out, &a, &b, t);
    return out;
}

CQvnMatchReplay::PosRot BlendPose(const CQvnMatchReplay::PosRot& a, const CQvnMatchReplay::PosRot& b, float t)
{
    CQvnMatchReplay::PosRot out;
    out.m_vPosition.Lerp(a.m_vPosition, b.m_vPosition, t);
    out.m_qRotation = Slerp(a.m_qRotation, b.m_qRotation, t);
    return out;
}
} // namespace

CQvnMatchReplay::CQvnMatchReplay() { Reset(); }

CQvnMatchReplay::~CQvnMatchReplay() = default;

void CQvnMatchReplay::Reset()
{
    m_fStepAccumulator = 0.0f;
    m_uFramesPerSnapshot = 2;
    m_uFrameCounter = 2;
    m_fLastAngle = 3.4028235e38f;
    if (m_arrRing.count < kRingSize)
        m_arrRing.SetCount(kRingSize);
    m_uStored = 0;
    m_uStart = 0;
    m_bPlaying = false;
    if (CQvCamera* camera = MatchCamera())
        camera->m_vReplayEye = CQvEVector3::Invalid;
}

CQvnMatchReplay* CQvnMatchReplay::Get(bool create) { return FirstSceneObject<CQvnMatchReplay>(create); }

bool CQvnMatchReplay::IsPlayingBack()
{
    const CQvnMatchReplay* replay = Get(true);
    return replay && replay->IsPlaying();
}

bool CQvnMatchReplay::FrameMove(float dt)
{
    if (!g_pQvMatchGameState)
        return false;
    if (m_bPlaying)
    {
        const float p = m_fPlayTime * 60.0f / static_cast<float>(m_uFramesPerSnapshot);
        const uint32_t i = static_cast<uint32_t>(p);
        if (i + 1 >= m_uStored || m_fPlayTime > m_fEndTime)
        {
            Stop();
            return false;
        }
        const uint32_t size = m_arrRing.count;
        Blend(m_arrRing[(m_uStart + i) % size], m_arrRing[(m_uStart + i + 1) % size], p - static_cast<float>(i),
              m_tBlend);
        Apply(m_tBlend);
        m_fPlayTime += dt;
        return false;
    }
    if (g_pQvMatchGameState->m_bPaused)
        return false;
    m_fStepAccumulator += dt;
    while (m_fStepAccumulator >= kStep)
    {
        if (++m_uFrameCounter >= m_uFramesPerSnapshot)
        {
            m_uFrameCounter = 0;
            const uint32_t size = m_arrRing.count;
            MatchSnapshot& slot = m_arrRing[(m_uStart + m_uStored) % size];
            if (m_uStored < size)
                ++m_uStored;
            else
                m_uStart = (m_uStart + 1) % size;
            Record(slot);
        }
        m_fStepAccumulator -= kStep;
    }
    return false;
}

void CQvnMatchReplay::Record(MatchSnapshot& slot)
{
    slot.m_arrObjects.SetCount(0);
    CQvBall* ball = MatchBall();
    if (ball)
        Capture(ball, *slot.m_arrObjects.AddNew());
    if (CQvCamp* camp = MatchCamp())
        for (CQvSoccerTeam* team : camp->m_pTeams)
            for (int32_t i = 0; team && i < team->m_tPlayers.m_iCount; ++i)
                if (CQvSoccerPlayer* player = team->m_tPlayers.m_arrPlayers[i]; player && player->m_pModel)
                    Capture(player->m_pModel, *slot.m_arrObjects.AddNew());
    slot.m_arrNetPushes = g_arrGoalNetPushes;
    g_arrGoalNetPushes.SetCount(0);
    slot.m_bTouched = ball && ball->m_bTouched;
    if (ball)
        ball->m_bTouched = false;
}

void CQvnMatchReplay::Blend(const MatchSnapshot& a, const MatchSnapshot& b, float t, MatchSnapshot& out)
{
    out.m_arrObjects.SetCount(a.m_arrObjects.count);
    const uint32_t inB = b.m_arrObjects.count;
    for (uint32_t k = 0; k < a.m_arrObjects.count; ++k)
    {
        const ObjSnapshot& first = a.m_arrObjects[k];
        ObjSnapshot& result = out.m_arrObjects[k];
        const ObjSnapshot* second = nullptr;
        for (uint32_t n = 0; n < inB && !second; ++n)
            if (b.m_arrObjects[(k + n) % inB].m_pObject == first.m_pObject)
                second = &b.m_arrObjects[(k + n) % inB];
        if (!second)
        {
            result = first;
            continue;
        }
        result.m_pObject = first.m_pObject;
        result.m_iType = first.m_iType;
        result.m_vPosition.Lerp(first.m_vPosition, second->m_vPosition, t);
        result.m_qRotation = Slerp(first.m_qRotation, second->m_qRotation, t);
        // A model whose skeleton changed between the two moments: the bones
        // both have are blended, the others come from the nearer moment.
        const TQvEDArray<PosRot>& nearer = t < 0.5f ? first.m_arrBones : second->m_arrBones;
        const uint32_t common = std::min(first.m_arrBones.count, second->m_arrBones.count);
        result.m_arrBones.SetCount(nearer.count);
        for (uint32_t n = 0; n < nearer.count; ++n)
            result.m_arrBones[n] = n < common ? BlendPose(first.m_arrBones[n], second->m_arrBones[n], t) : nearer[n];
    }
    out.m_arrNetPushes = a.m_arrNetPushes;
    out.m_bTouched = a.m_bTouched;
}

void CQvnMatchReplay::Apply(const MatchSnapshot& snapshot)
{
    for (const ObjSnapshot& record : snapshot.m_arrObjects)
    {
        if (!StillInScene(record))
            continue;
        CQvE3DObject* object = record.m_pObject;
        object->SetPosition(record.m_vPosition);
        object->SetRotation(record.m_qRotation);
        if (CQvE3DPhysiqueObject* physique = object->GetPhysique())
        {
            const uint32_t bones = std::min(record.m_arrBones.count, physique->m_arrBones.count);
            for (uint32_t n = 0; n < bones; ++n)
            {
                physique->SetBoneLocalPosition(n, record.m_arrBones[n].m_vPosition);
                physique->SetBoneLocalRotation(n, record.m_arrBones[n].m_qRotation);
            }
        }
    }
    for (const CQvnGoalNetPush& push : snapshot.m_arrNetPushes)
        ApplyGoalNetPush(push.sphere, push.push, false);
}

void CQvnMatchReplay::Stop()
{
    if (m_uStored)
        Apply(m_arrRing[(m_uStart + m_uStored - 1) % m_arrRing.count]);
    m_bPlaying = false;
    m_fStepAccumulator = 0.0f;
    if (CQvCamera* camera = MatchCamera())
        camera->m_vReplayEye = CQvEVector3::Invalid;
}

bool CQvnMatchReplay::IsCameraPointFree(const CQvEVector3& candidate, const CQvEVector3& aim) const
{
    CQvEScene* scene = CQvEScene::s_pCurrent;
    if (!scene)
        return true;
    // The stands and the goals block the view; players and the ball do not.
    TQvEDArray<int32_t> types;
    for (const int32_t type : {CQvStadiumModel::s_iType, CQvGoalModel::s_iType})
        if (type >= 0)
            types.Append(type);
    const CQvEVector3 up(0.0f, 1.0f, 0.0f);
    CQvEVector3 towards = aim - candidate;
    towards.y = 0.0f;
    const float length = towards.Length();
    towards = length > 0.0f ? towards / length : CQvEVector3(0.0f, 0.0f, 0.0f);
    const SSegment3D lines[] = {
        {candidate + up * 20.0f, candidate - up},
        {aim, candidate},
        {aim, candidate + up},
        {aim, candidate - up},
        {aim, candidate + up * 2.0f},
        {candidate, candidate - up * 2.0f + towards * 2.0f},
    };
    CQvEHitInfo hit;
    hit.InitWithFlags(QV_HIT_NEAREST);
    for (const SSegment3D& line : lines)
    {
        hit.Reset();
        if (scene->QueryObjectsOnSegment(line, types, hit))
            return false;
    }
    return true;
}

bool CQvnMatchReplay::StartReplay(float secondsBack, float duration)
{
    CQvBall* ball = MatchBall();
    const float recorded = static_cast<float>(m_uStored * m_uFramesPerSnapshot) / 60.0f;
    const float startAt = std::fmax(recorded - secondsBack, 0.0f);
    // Aimed at the ball where the replay starts.
    CQvEVector3 aim = ball ? ball->GetPosition() : CQvEVector3(0.0f, 0.0f, 0.0f);
    const uint32_t first = static_cast<uint32_t>(startAt * 60.0f / static_cast<float>(m_uFramesPerSnapshot));
    if (first < m_uStored)
    {
        const MatchSnapshot& slot = m_arrRing[(m_uStart + first) % m_arrRing.count];
        if (slot.m_arrObjects.count && ball && slot.m_arrObjects[0].m_pObject == ball)
            aim = slot.m_arrObjects[0].m_vPosition;
    }

    CQvCamera* camera = MatchCamera();
    const CQvEVector3 before = camera ? camera->m_vReplayEye : CQvEVector3::Invalid;
    bool found = false;
    float angle = 0.0f;
    for (int32_t attempt = 0; attempt < kCameraAttempts && !found; ++attempt)
    {
        angle = UnitMatchReplay() * (kPi - 2.0f * kQuarterTurn);
        if (angle > m_fLastAngle - kQuarterTurn)
            angle += 2.0f * kQuarterTurn;
        const float elevation = 0.2f + UnitMatchReplay() * (0.6f - 0.2f);
        const float distance = 50.0f + UnitMatchReplay() * (60.0f - 50.0f);
        const CQvEVector3 candidate =
            aim + CQvEVector3(std::cos(angle - kPi / 2.0f) * std::cos(elevation), std::sin(elevation),
                              std::sin(angle - kPi / 2.0f) * std::cos(elevation)) *
                      distance;
        if (camera)
            camera->m_vReplayEye = candidate;
        found = IsCameraPointFree(candidate, aim);
    }
    if (!found)
    {
        if (camera)
            camera->m_vReplayEye = before;
        return false;
    }
    m_fLastAngle = angle;
    m_bPlaying = true;
    m_fPlayTime = m_fStartTime = startAt;
    m_fEndTime = std::fmin(m_fPlayTime + duration, recorded);

    // A white flash over the cut.
    CQvEScreenFade& fade = CQvEScreenFade::Get();
    fade.m_tColour = CQvEColor(1.0f, 1.0f, 1.0f, 1.0f);
    fade.m_tTarget = CQvEColor(1.0f, 1.0f, 1.0f, 0.0f);
    fade.m_fRemaining = 0.3f;
    fade.m_iDirection = -1;
    LogPrintf("CQvnMatchReplay::StartReplay %.02f %.02f %.02f\n", m_fStartTime, m_fPlayTime, m_fEndTime);
    return true;
}
