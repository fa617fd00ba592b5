// The match camera's slow-motion sequences: when a strike towards the rival
// goal qualifies, the game slows down for six seconds while the camera flies
// a curve around the striker or over the target, with a heartbeat.
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/QvECrc32.h"
#include "core/QvELog.h"
#include "effects/QvEEffect.h"
#include "match/QvSceneObjects.h"
#include "match/QvnSimMain.h"
#include "match/ball/QvBall.h"
#include "match/pitch/QvCamp.h"
#include "match/pitch/QvGoal.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/states/QvMatchClock.h"
#include "match/states/QvMatchStates.h"
#include "match/team/QvSoccerTeam.h"
#include "match/view/QvCamera.h"
#include "scene/QvEScene.h"
#include "scene/QvESceneCommon.h"
#include "stadium/CameraFilter.h"

namespace {
constexpr float kDegreesCameraSequence = 57.295776f;

CQvEVector3 Horizontal(CQvEVector3 v)
{
    v.y = 0.0f;
    const float length = v.Length();
    return length > 0.0f ? v / length : CQvEVector3(0.0f, 0.0f, 0.0f);
}

CQvEVector3 UnitOrZero(const CQvEVector3& v)
{
    const float length = v.Length();
    return length > 0.0f ? v / length : CQvEVector3(0.0f, 0.0f, 0.0f);
}

// Three values (u - 0.5) x spread drawn until they lie within the radius.
CQvEVector3 Jitter(float spread, float radius)
{
    for (;;)
    {
        const float x = (RandomUnit() - 0.5f) * spread;
        const float y = (RandomUnit() - 0.5f) * spread;
        const float z = (RandomUnit() - 0.5f) * spread;
        if (x * x + y * y + z * z <= radius * radius)
            return {x, y, z};
    }
}

float PitchHalfWidth()
{
    const CQvCamp* camp = g_pQvnSimMain ? g_pQvnSimMain->m_pCamp : nullptr;
    return camp ? camp->m_tBox.max.x : 30.0f;
}

float PitchMinX()
{
    const CQvCamp* camp = g_pQvnSimMain ? g_pQvnSimMain->m_pCamp : nullptr;
    return camp ? camp->m_tBox.min.x : -30.0f;
}

float DistanceSqToBox(const CQvEVector3& p, const CQvEVector3& min, const CQvEVector3& max)
{
    float sum = 0.0f;
    const float lows[3] = {min.x, min.y, min.z}, highs[3] = {max.x, max.y, max.z}, v[3] = {p.x, p.y, p.z};
    for (int i = 0; i < 3; ++i)
    {
        const float d = v[i] < lows[i] ? lows[i] - v[i] : (v[i] > highs[i] ? v[i] - highs[i] : 0.0f);
        sum += d * d;
    }
    return sum;
}

float RealStep(float dt)
{
    const float scale = g_tSceneCommon.m_fTimeScale;
    return scale > 0.0f ? dt / scale : dt;
}
} // namespace

bool CQvCamera::ActivateBulletTimeSequence(float d)
{
    CQvnSimMain* sim = g_pQvnSimMain;
    const uint32_t speed = g_pQvMatchGameState ? g_pQvMatchGameState->m_iSpeed : 1;
    if (m_tPath.count || QvnSimApp().GetApplicationTime() - m_fLastSeqTime < kSequenceInterval || speed != 1)
        return true;
    CQvBall* ball = sim ? sim->m_pBall : nullptr;
    CQvCamp* camp = sim ? sim->m_pCamp : nullptr;
    if (!ball || !camp)
        return false;
    CQvSoccerPlayer* striker = ball->GetOwner();
    if (!striker)
        striker = camp->m_pLastToucher;
    if (!striker)
        striker = ball->GetLastKicker();
    m_pSeqPlayer = striker;
    if (!striker || d < 0.0f || !striker->m_pTeam)
        return false;

    const CQvKickDesc& kick = striker->m_tKick;
    if (kick.m_iCheckKind == CQvKickDesc::kAimShotAtGoal && sim->m_iPeriod != 4)
        return false;
    const CQvEVector3 target = kick.m_vTarget;
    if (target == CQvEVector3(0.0f, 0.0f, 0.0f) || IsUndefinedFloat(target.x))
        return false;
    const CQvGoal* goal = camp->GetGoal(1 - striker->m_pTeam->GetDefendedSide());
    if (!goal || goal->MouthDistanceSq(target) > 25.0f)
        return false;
    CQvEVector3 mouthMin, mouthMax;
    goal->GetMouthBox(mouthMin, mouthMax);
    const CQvEVector3 strikerAt = striker->GetPosition();
    if (DistanceSqToBox(strikerAt, mouthMin, mouthMax) < 36.0f)
        return false;

    // Nobody between the camera and the striker.
    const CQvEVector3 centre = strikerAt + Horizontal(strikerAt - m_vSmoothEye) * 0.5f;
    std::string text;
    for (CQvSoccerTeam* team : camp->m_pTeams)
    {
        for (int32_t i = 0; team && i < team->m_tPlayers.m_iCount; ++i)
        {
            CQvSoccerPlayer* player = team->m_tPlayers.m_arrPlayers[i];
            if (!player)
                continue;
            const CQvEVector3 offset = player->GetPosition() - centre;
            char entry[160];
            std::snprintf(entry, sizeof(entry), "%s a %.02f, ", player->GetName(), offset.Length() - 0.5f);
            text += entry;
            if (player != striker && offset.LengthSq() <= 0.25f)
            {
                LogPrintf("[ActivateBulletTimeSequence]: %s\n", text.c_str());
                LogPrintf("[ActivateBulletTimeSequence] cancelada por %s\n", player->GetName());
                return false;
            }
        }
    }
    LogPrintf("[ActivateBulletTimeSequence]: %s\n", text.c_str());

    // The ball's flight time at the kick's speed, spread over the sequence.
    if (!(kick.m_fForceFactor > 0.0f))
        return false;
    const float ratio = (strikerAt - target).Length() / (kick.m_fForceFactor * CQvBall::kKickSpeed) / kSequenceLength;
    if (ratio > 0.5f)
        return false;

    m_fSeqRemaining = d + kSequenceLength;
    m_fSeqElapsed = 0.0f;
    g_tSceneCommon.AddSlowMo(kSequenceLength, ratio, d);
    m_vEyeVel = m_vTargetVel = m_vUpVel = CQvEVector3(0.0f, 0.0f, 0.0f);
    m_fFovVel = 0.0f;
    m_vSeqUp = UnitOrZero(CQvEVector3(0.0f, 1.0f, 0.0f) + Jitter(0.6f, 0.3f));
    m_vSeqTargetOffset = CQvEVector3(0.0f, 0.0f, 0.0f);
    m_fSeqFov = QV_UNDEFINED_FLOAT_VALUE;
    m_fSeqSpeed = 20.0f;

    CQvEVector3 points[4];
    bool built = false;
    for (uint32_t i = 0; i < g_arrSequenceKinds.count && !built; ++i)
    {
        m_iSeqKindIndex = static_cast<int32_t>(i);
        built = BuildSequencePoints(g_arrSequenceKinds[i], strikerAt, target, points);
    }
    if (!built)
    {
        // No kind to play (an empty kind list): nothing started after all.
        g_tSceneCommon.m_arrSlowMo.SetCount(g_tSceneCommon.m_arrSlowMo.count - 1);
        EndSequence();
        return false;
    }
    m_tPath.Build(points, 4, 10.0f, CQvEVector3::Invalid, CQvEVector3::Invalid, 1);

    CQvEEffect heartbeat("latido");
    heartbeat.CreateInstance(nullptr, ball->GetPosition());
    return true;
}

bool CQvCamera::BuildSequencePoints(int32_t kind, const CQvEVector3& striker, const CQvEVector3& target,
                                    CQvEVector3 points[4])
{
    const CQvEVector3 toStriker = Horizontal(striker - target);
    const CQvEVector3 side(m_vSmoothEye.x > 0.0f ? -1.0f : 1.0f, 0.0f, 0.0f);
    points[0] = m_vSmoothEye;
    switch (kind)
    {
    case 0:
    case 1:
    {
        const CQvEVector3 raw = Jitter(20.0f, 10.0f);
        const CQvEVector3 jitter(raw.x, 0.0f, raw.z);
        if (kind == 0)
        {
            // Around the striker.
            points[2] = striker - toStriker * 60.0f + CQvEVector3(0.0f, 36.0f, 0.0f);
            points[1] = (points[0] + points[2]) * 0.5f + jitter;
            points[3] = points[2] + side * 60.0f;
        }
        else
        {
            // Over the target.
            points[2] = target + toStriker * 30.0f + CQvEVector3(0.0f, 30.0f, 0.0f);
            points[1] = points[2] - side * 30.0f + jitter;
            points[3] = points[2] + side * 30.0f;
        }
        for (int i = 1; i < 4; ++i)
            points[i].x = std::fmin(std::fmax(points[i].x, PitchMinX()), PitchHalfWidth());
        m_fSeqSpeed = 20.0f;
        return true;
    }
    case 2:
    {
        // From the stand: only with the ball on the near half and a camera filter in the scene.
        const CQvBall* ball = g_pQvnSimMain ? g_pQvnSimMain->m_pBall : nullptr;
        const float ballX = ball ? ball->GetPosition().x : 0.0f;
        if (!(ballX >= 0.0f) || !FirstSceneObject<CCameraFilter>(false))
            return false;
        const float sz = m_vSmoothEye.z > 0.0f ? 1.0f : -1.0f;
        const float sx = ballX == 0.0f ? -1.0f : 1.0f;
        points[1] = CQvEVector3(52.0f * sx, 17.0f, 23.4f * sz);
        points[2] = CQvEVector3(52.0f * sx, 17.0f, 50.0f * sz);
        points[3] = CQvEVector3(50.63f * sx, 25.5f, 67.61f * sz);
        m_fSeqSpeed = ballX == 0.0f ? 20.0f : 35.0f;
        m_vSeqUp = CQvEVector3(0.0f, 1.0f, 0.0f);
        m_vSeqTargetOffset = CQvEVector3(0.0f, -10.0f, 0.0f);
        m_fSeqFov = 80.0f;
        return true;
    }
    default: return false;
    }
}

void CQvCamera::EndSequence()
{
    m_tPath.SetCount(0);
    m_tPath.m_uSegment = 0;
    m_tPath.m_fParam = 0.0f;
    m_tPath.m_fSegmentDistance = 0.0f;
    m_tPath.m_fTravelled = 0.0f;
    m_tPath.m_fTotalLength = 0.0f;
    m_fSeqRemaining = 0.0f;
    m_fSeqElapsed = 0.0f;
}

void CQvCamera::SequenceStep(float dt, const CQvEVector3& focus)
{
    const float step = RealStep(dt);
    const float before = m_fSeqElapsed;
    m_fSeqElapsed += step;
    if (before <= 2.0f && m_fSeqElapsed > 2.0f)
    {
        m_fLastSeqTime = QvnSimApp().GetApplicationTime();
        // The kind that played goes to the end of the list: the kinds take turns.
        if (m_iSeqKindIndex >= 0 && static_cast<uint32_t>(m_iSeqKindIndex) < g_arrSequenceKinds.count)
        {
            const int32_t kind = g_arrSequenceKinds[static_cast<uint32_t>(m_iSeqKindIndex)];
            g_arrSequenceKinds.RemoveAt(static_cast<uint32_t>(m_iSeqKindIndex), false);
            g_arrSequenceKinds.Append(kind);
        }
    }
    CQvnSimMain* sim = g_pQvnSimMain;
    if (sim && sim->m_pCamp)
        sim->m_pCamp->m_fGoalCelebrationEnd = QvMatchTime();

    const float ramp = std::fmin(m_fSeqElapsed, 1.0f);
    // Ever smaller steps near the end: the camera eases into its last point.
    const float advance =
        std::fmin((m_tPath.m_fTotalLength - 0.1f - m_tPath.m_fTravelled) * 0.005f, m_fSeqSpeed * step * ramp);
    m_tPath.Advance(advance);
    const CQvEVector3 up(0.0f, 1.0f, 0.0f);
    m_vEye = m_tPath.GetCursorPoint();
    m_vTarget = focus + m_vSeqTargetOffset;
    m_vUp = UnitOrZero(up + (m_vSeqUp - up) * ramp);

    const CQvEVector3 striker = m_pSeqPlayer ? m_pSeqPlayer->GetPosition() : focus;
    const CQvEVector3 kickTarget = sim && sim->m_pBall ? sim->m_pBall->GetLastKick().m_vTarget : focus;
    m_fFov = CameraZoom(60.0f, (m_vTarget * 0.7f - m_vEye).Length());
    const CQvEVector3 a = UnitOrZero(m_vTarget - m_vEye);
    const CQvEVector3 b = UnitOrZero(striker - m_vEye);
    const CQvEVector3 c = UnitOrZero(kickTarget - m_vEye);
    const float dot = std::fmin(a.x * b.x + a.y * b.y + a.z * b.z, a.x * c.x + a.y * c.y + a.z * c.z);
    // Wide enough to hold the striker and where the ball goes.
    const float spread = std::acos(std::fmax(-1.0f, std::fmin(1.0f, dot))) * kDegreesCameraSequence;
    if (spread > m_fFov)
        m_fFov = spread;
    if (!IsUndefinedFloat(m_fSeqFov))
        m_fFov = m_fSeqFov;
    if (m_iMode == 1)
    {
        m_vEye = m_tPath.GetPointAtDistance(0.0f);
        m_vEye.y = g_fAerialHeight;
        m_fFov = CameraZoom(70.0f, (m_vTarget * 0.7f - m_vEye).Length());
    }

    m_fSeqRemaining -= step;
    if (m_fSeqRemaining <= 0.0f)
    {
        g_tSceneCommon.m_arrSlowMo.SetCount(0);
        EndSequence();
    }
}

void CQvCamera::StopHeartbeat()
{
    m_fSeqRemaining = std::fmin(m_fSeqRemaining, 1.0f);
    CQvEEffect heartbeat("latido");
    heartbeat.StopInstances();
}
