#include "match/view/QvCamera.h"

#include <cfloat>
#include <cmath>

#include "core/InputEngine.h"
#include "match/QvSceneObjects.h"
#include "match/QvnSimMain.h"
#include "match/ball/QvBall.h"
#include "match/pitch/QvCamp.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/states/QvMatchClock.h"
#include "match/states/QvMatchStates.h"
#include "match/team/QvSoccerTeam.h"
#include "match/view/QvnIntroCameras.h"
#include "match/view/QvnMatchReplay.h"
#include "platform/input/KeyCodes.h"
#include "scene/QvE3DObject.h"
#include "scene/QvECamera.h"
#include "scene/QvERenderContext.h"
#include "scene/QvEScene.h"
#include "scene/QvESceneCommon.h"
#include "scene/QvESceneHooks.h"
#include "scene/QvEScreenFade.h"
#include "stadium/QvnParams.h"
#include "ui/QvEUI.h"

CQvCamera* g_pMatchCamera = nullptr;
TQvEDArray<int32_t> g_arrSequenceKinds;

float g_fSplineTension = 0.165f;
float g_fIntroCameraDuration = 4.0f;
float g_fAerialHeight = 70.0f;
float g_fReplayZoomAngle = 60.0f;
float g_fBroadcastEyeTravel = 60.0f;
float g_fBroadcastDepthMargin = 15.0f;
float g_fBroadcastFarMargin = 37.5f;
float g_fBroadcastNearMargin = 30.0f;

namespace {
constexpr float kDegrees = 57.295776f;
constexpr float kRadians = 0.017453292f;

float Clamp(float value, float low, float high) { return value < low ? low : (value > high ? high : value); }

CQvEVector3 Normalised(CQvEVector3 v)
{
    float length = 0.0f;
    v.NormalizeKeepLength(length);
    return v;
}

CQvECamera* RenderCamera() { return g_pRenderContext ? g_pRenderContext->GetCamera() : nullptr; }

CQvMatchState* MatchChild()
{
    return g_pQvMatchGameState && g_pQvMatchGameState->GetSM() ? g_pQvMatchGameState->GetSM()->m_pCurrent : nullptr;
}

bool OverlayOpen(const CQvCamp* camp)
{
    for (int32_t i = 0; camp && i < 2; ++i)
        if (const CQvSoccerTeam* team = camp->GetHumanTeam(i); team && team->m_bBulletTimeActive)
            return true;
    return false;
}

// The gantry's position from the scene's match parameters.
void GantryPosition(float& x, float& y)
{
    x = 50.0f;
    y = 29.0f;
    if (const CQvnParams* params = FirstSceneObject<CQvnParams>(true))
    {
        x = params->m_fCameraX;
        y = params->m_fCameraY;
    }
}
} // namespace

void SmoothApproach(CQvEVector3& p, CQvEVector3& v, const CQvEVector3& g, const CQvEVector3& o, float k, float a)
{
    const CQvEVector3 wanted = o + (g - p) * k;
    const CQvEVector3 change = wanted - v;
    const float changeLength = change.Length();
    if (wanted.LengthSq() > v.LengthSq() && changeLength > a)
        v += change * (a / changeLength);
    else
        v = wanted;
    p += v;
}

void ApproachScalar(float& x, float& r, float g, float a, float m)
{
    if (x == g)
    {
        r = 0.0f;
        return;
    }
    const float s = x < g ? 1.0f : -1.0f;
    a *= s;
    m *= s;
    const bool away = s > 0.0f ? r < 0.0f : r >= 0.0f;
    float next;
    if (away || a * 2.0f * (g - x) > r * r)
    {
        next = r + a;
        if (std::fabs(next) > std::fabs(m))
            next = m;
    }
    else
    {
        next = r - a;
    }
    const bool passes = s > 0.0f ? x + next > g : x + next < g;
    if (passes)
    {
        next = g - x;
        x = g;
    }
    else
    {
        x += next;
    }
    r = next;
}

bool IsNotFinite(double value) { return std::isnan(value) || std::fabs(value) > DBL_MAX; }

float CameraZoom(float angleDegrees, float distance)
{
    return std::atan(40.0f * std::tan(angleDegrees * kRadians) / distance) * kDegrees;
}

CQvCamera::CQvCamera()
{
    m_fSeqFov = QV_UNDEFINED_FLOAT_VALUE;
    if (!g_pMatchCamera)
        g_pMatchCamera = this;
}

int32_t CQvCamera::s_iStoredMode = 1;

CQvCamera::~CQvCamera()
{
    if (g_pMatchCamera == this)
        g_pMatchCamera = nullptr;
}

void CQvCamera::Init()
{
    m_vEye = CQvEVector3(0.0f, 20.0f, 0.0f);
    m_vTarget = CQvEVector3(0.0f, 0.0f, 0.0f);
    m_vUp = CQvEVector3(0.0f, 0.0f, 1.0f);
    // The aerial view unless the manager's stored choice is another of the match's views.
    m_iMode = m_iStartMode = s_iStoredMode >= 0 && s_iStoredMode <= 2 ? s_iStoredMode : 1;
    // The wanted field of view then opens from almost nothing.
    SnapTo(m_vEye, m_vTarget, m_vUp, 1.5707964f);
    m_vReplayEye = CQvEVector3::Invalid;
    m_fHoldUntil = -FLT_MAX;
    m_fAerialLead = 0.0f;
    m_iMouseCentreX = static_cast<int32_t>(g_tAppView.m_fDisplayWidth * 0.5f);
    m_iMouseCentreY = static_cast<int32_t>(g_tAppView.m_fDisplayHeight * 0.5f);
    m_pSeqPlayer = nullptr;
    m_fLastSeqTime = QvnSimApp().GetApplicationTime();
    if (g_arrSequenceKinds.count == 0)
        for (int32_t kind : {0, 1, 2})
            g_arrSequenceKinds.Append(kind);
}

void CQvCamera::SnapTo(const CQvEVector3& eye, const CQvEVector3& target, const CQvEVector3& up, float fov)
{
    m_vSmoothEye = eye;
    m_vSmoothTarget = target;
    m_vSmoothUp = up;
    m_fSmoothFov = fov;
    m_vEyeVel = m_vTargetVel = m_vUpVel = CQvEVector3(0.0f, 0.0f, 0.0f);
    m_fFovVel = 0.0f;
}

CQvEVector3 CQvCamera::FocusPoint(bool replayView, const CQvEVector3** focusObject) const
{
    CQvnSimMain* sim = g_pQvnSimMain;
    CQvCamp* camp = sim ? sim->m_pCamp : nullptr;
    CQvBall* ball = sim ? sim->m_pBall : nullptr;
    const CQvSoccerPlayer* focus = nullptr;
    if (g_pQvKickOffGameState && MatchChild() == g_pQvKickOffGameState && g_pQvKickOffGameState->m_fTimer < 0.0f &&
        camp)
    {
        const E_TIPO_SAQUE kind = g_pQvKickOffGameState->m_eKind;
        const bool entered = QvMatchTime() >= g_pQvKickOffGameState->m_fEntryTime;
        if (replayView && ball && camp->IsInsideField(ball->GetPosition()))
            focus = nullptr;
        else if (kind == E_TIPO_SAQUE_FALTA && entered)
            focus = camp->m_pInfringer;
        else if (kind == E_TIPO_SAQUE_CENTRO && entered)
        {
            // Team 1's when the ball and team 0's goal share a half, else team 0's.
            const CQvSoccerTeam* first = camp->m_pTeams[0];
            const bool firstGoalAhead = first && first->GetOwnGoalCentre().z > 0.0f;
            const bool ballAhead = ball && ball->GetPosition().z > 0.0f;
            const CQvSoccerTeam* team = ballAhead == firstGoalAhead ? camp->m_pTeams[1] : first;
            focus = team ? team->m_pOffsidePlayer : nullptr;
        }
        else if (sim->m_iPeriod == 4)
            focus = camp->m_pPenaltyTaker;
    }
    *focusObject = focus ? &focus->GetPosition() : nullptr;

    CQvEVector3 point(0.0f, 0.0f, 0.0f);
    if (OverlayOpen(camp) && g_pQvMatchGameState)
        point = g_pQvMatchGameState->m_vOverlayTarget;
    else if (focus)
        point = focus->GetPosition();
    else if (ball)
        point = ball->GetPosition();
    if (camp)
    {
        point.x = Clamp(point.x, camp->m_tBox.min.x, camp->m_tBox.max.x);
        point.z = Clamp(point.z, camp->m_tBox.min.y, camp->m_tBox.max.y);
    }
    point.y = Clamp(point.y, 0.0f, 50.0f);
    return point;
}

void CQvCamera::FadeRoof()
{
    CQvCamp* camp = g_pQvnSimMain ? g_pQvnSimMain->m_pCamp : nullptr;
    if (!camp)
        return;
    const bool hidden = m_iMode <= 2 && !CQvnIntroCameras::IsAnyRunning() && QvMatchTime() > m_fHoldUntil;
    if (CQvE3DObject* roof = camp->m_pStandRoof)
    {
        const float goal = hidden ? 0.0f : 1.0f;
        const float difference = goal - roof->m_fOpacity;
        float opacity = goal;
        if (std::fabs(difference) > 0.05f)
            opacity = roof->m_fOpacity + (difference > 0.0f ? 0.05f : -0.05f);
        roof->m_fOpacity = Clamp(opacity, 0.0f, 1.0f);
    }
    const float parts = hidden && !m_bKeepStandParts ? 0.0f : 1.0f;
    for (CQvE3DObject* part : camp->m_arrStadiumParts)
        if (part)
            part->SetOpacityRecursive(parts);
}

void CQvCamera::BroadcastView(const CQvEVector3& focus, bool replayView, bool focusObject)
{
    CQvnSimMain* sim = g_pQvnSimMain;
    CQvCamp* camp = sim ? sim->m_pCamp : nullptr;
    const CQvEVector3 c0 = camp && camp->m_pCorners ? camp->m_pCorners[0] : CQvEVector3(-30.0f, 0.0f, 52.45f);
    const CQvEVector3 c1 = camp && camp->m_pCorners ? camp->m_pCorners[1] : CQvEVector3(30.0f, 0.0f, 52.45f);
    const CQvEVector3 c2 = camp && camp->m_pCorners ? camp->m_pCorners[2] : CQvEVector3(30.0f, 0.0f, -52.45f);

    CQvEVector3 inner = focus;
    if ((MatchChild() == g_pQvPlayingGameState || !focusObject) && !replayView)
    {
        const CQvECamera* camera = RenderCamera();
        const float aspect = camera && camera->m_fAspect > 0.0f
                                 ? camera->m_fAspect
                                 : g_tAppView.m_fDisplayWidth / g_tAppView.m_fDisplayHeight;
        const float scale = g_fWorldScale;
        // Keep the play off the near and far edges of the picture, but let it
        // lead a little towards where it is.
        const float x = Clamp(focus.x, c0.x + g_fBroadcastFarMargin * scale / aspect,
                              c1.x - g_fBroadcastNearMargin * scale / aspect);
        const float z = Clamp(focus.z, c2.z + g_fBroadcastDepthMargin, c0.z - g_fBroadcastDepthMargin);
        inner.x = x + (focus.x - x) * 0.1f;
        inner.z = z + (focus.z - z) * 0.1f;
        inner.y = 0.0f;
    }
    const float nz = (inner.z - c0.z) / (c2.z - c0.z) - 0.5f;

    const bool overlay = OverlayOpen(camp);
    bool closeEye = false;
    CQvEVector3 eye;
    if (replayView)
    {
        eye = m_vReplayEye;
    }
    else if (overlay && g_pQvMatchGameState)
    {
        eye = g_pQvMatchGameState->m_vOverlayEye;
    }
    else if (m_iMode == 2)
    {
        eye = CQvEVector3(focus.x + 20.0f, inner.y + 10.0f, inner.z);
        closeEye = true;
    }
    else
    {
        float x = 0.0f, y = 0.0f;
        GantryPosition(x, y);
        eye = CQvEVector3(x, y, -nz * g_fBroadcastEyeTravel);
    }
    m_vEye = eye;
    m_vTarget = CQvEVector3(closeEye ? focus.x : inner.x, 0.0f, inner.z);
    m_vUp = CQvEVector3(0.0f, 1.0f, 0.0f);
    if (overlay && !replayView)
        m_fFov = 50.0f;
    else
        m_fFov = CameraZoom(g_fReplayZoomAngle, (focus - eye).Length());
}

void CQvCamera::AerialView(const CQvEVector3& focus, bool focusIsBall)
{
    CQvnSimMain* sim = g_pQvnSimMain;
    CQvCamp* camp = sim ? sim->m_pCamp : nullptr;
    const CQvSoccerTeam* possession = camp ? camp->GetPossessionTeam() : nullptr;
    const float lead = !possession || possession->GetDefendedSide() == 1 ? 10.0f : -10.0f;
    m_fAerialLead += Clamp(lead - m_fAerialLead, -0.002f, 0.002f);

    float lift = 0.0f;
    if (sim && sim->m_pBall && focusIsBall)
    {
        const CQvEVector3& target = sim->m_pBall->GetLastKick().m_vTarget;
        if (!(target == CQvEVector3(0.0f, 0.0f, 0.0f)))
            lift = std::fmin(std::fmax(0.0f, (target - focus).Length() - 10.0f) * 0.5f, 10.0f);
    }
    m_vEye = CQvEVector3(focus.x * 0.5f, g_fAerialHeight + lift, Clamp(focus.z + m_fAerialLead, -30.0f, 30.0f));
    m_vTarget = CQvEVector3(m_vEye.x, lift, m_vEye.z);
    m_vUp = CQvEVector3(-1.0f, 0.0f, 0.0f);
    m_fFov = 57.0f;
}

void CQvCamera::FreeCamera(float dt)
{
    int32_t dx = 0, dy = 0;
    if (g_pInputEngine && g_pInputEngine->HasMouse())
    {
        CInputEngine::SMouseState mouse{};
        if (g_pInputEngine->GetMouseState(&mouse) >= 0)
        {
            dx = mouse.m_lCursorX - m_iMouseCentreX;
            dy = mouse.m_lCursorY - m_iMouseCentreY;
        }
        g_pInputEngine->SetMousePosition(m_iMouseCentreX, m_iMouseCentreY);
    }
    m_fMouseDX += (-static_cast<float>(dx) * 0.0015f - m_fMouseDX) * 0.3f;
    m_fMouseDY += (-static_cast<float>(dy) * 0.0015f - m_fMouseDY) * 0.3f;
    m_fYaw += m_fMouseDX;
    m_fPitch = Clamp(m_fPitch + m_fMouseDY, -1.3962634f, 1.3962634f);

    const CQvEVector3 forward(std::cos(m_fPitch) * std::cos(m_fYaw), std::sin(m_fPitch),
                              std::cos(m_fPitch) * std::sin(m_fYaw));
    CQvEVector3 right;
    right.NormalizedCross(m_vSmoothUp, forward);
    auto held = [](int key) { return g_pInputEngine && g_pInputEngine->IsKeyDown(key); };
    CQvEVector3 move(0.0f, 0.0f, 0.0f);
    if (held(plat::DIK_W))
        move += forward;
    if (held(plat::DIK_S))
        move -= forward;
    if (held(plat::DIK_A))
        move -= right;
    if (held(plat::DIK_D))
        move += right;
    if (held(plat::DIK_SPACE))
        move.y += 1.0f;
    if (held(plat::DIK_C))
        move.y -= 1.0f;
    move *= held(plat::DIK_RSHIFT) ? 10.0f : 1.0f;
    if (held(plat::DIK_DIVIDE))
        m_fFov += 30.0f * dt;
    if (held(plat::DIK_MULTIPLY))
        m_fFov -= 30.0f * dt;

    m_vEyeVel += (move - m_vEyeVel) * 0.05f;
    m_vSmoothEye += m_vEyeVel;
    m_vUp = CQvEVector3(0.0f, 1.0f, 0.0f);
    m_vSmoothTarget = m_vSmoothEye + forward * 40.0f;
    m_vTargetVel = CQvEVector3(0.0f, 0.0f, 0.0f);
    SmoothApproach(m_vSmoothUp, m_vUpVel, m_vUp, CQvEVector3(0.0f, 0.0f, 0.0f), 0.05f, 0.02f);
    ApproachScalar(m_fSmoothFov, m_fFovVel, m_fFov, 0.004f, FLT_MAX);
    ShowView();
    EndSequence();
    if (g_pQvEUI && g_pQvEUI->HasActiveElements() && (dx != 0 || dy != 0))
        m_iMode = 0;
}

void CQvCamera::ShowView()
{
    m_vSmoothUp = Normalised(m_vSmoothUp);
    SetSceneView(m_vSmoothEye, m_vSmoothTarget, m_vSmoothUp);
    if (CQvECamera* camera = RenderCamera())
        camera->SetHorizontalFov(m_fSmoothFov * kRadians);
}

void CQvCamera::Update(float dt)
{
    m_vPrevEye = m_vEye;
    m_vPrevTarget = m_vTarget;
    const CQvnMatchReplay* replay = CQvnMatchReplay::Get(true);
    const bool replayView = replay && replay->IsPlaying() && !IsUndefinedFloat(m_vReplayEye.x);
    const CQvEVector3* focusObject = nullptr;
    const CQvEVector3 focus = FocusPoint(replayView, &focusObject);
    FadeRoof();

    CQvECamera* camera = RenderCamera();
    if (camera)
    {
        const float zFar = m_vSmoothEye.Length() + 1500.0f;
        camera->SetNearFar(zFar * 0.0001f, zFar);
    }

    switch (m_iMode)
    {
    case 1: AerialView(focus, !focusObject); break;
    case 3: FreeCamera(dt); return;
    default: BroadcastView(focus, replayView, focusObject != nullptr); break;
    }

    if (m_tPath.count)
    {
        if (g_pQvMatchGameState && g_pQvMatchGameState->m_bPaused)
        {
            m_fFov = m_fSmoothFov;
            m_vEye = m_vSmoothEye;
            m_vTarget = m_vSmoothTarget;
            m_vUp = m_vSmoothUp;
        }
        else
        {
            SequenceStep(dt, focus);
        }
    }

    bool finite = true;
    for (const CQvEVector3* v : {&m_vEye, &m_vTarget})
        finite = finite && !IsNotFinite(v->x) && !IsNotFinite(v->y) && !IsNotFinite(v->z);
    if (!finite)
    {
        m_vEye = m_vPrevEye;
        m_vTarget = m_vPrevTarget;
        SnapTo(m_vEye, m_vTarget, m_vUp, m_fFov);
    }

    if (CQvnIntroCameras::IsAnyRunning())
        return;

    const float clock = QvMatchTime();
    if (CQvEScreenFade::Get().GetAlpha() > 0.9f && clock > m_fHoldUntil)
    {
        SnapTo(m_vEye, m_vTarget, m_vUp, m_fFov);
    }
    else
    {
        // Gentle just after the intro's hold, full strength 0.2 s later.
        const float k = Clamp((clock - m_fHoldUntil) * 4.0f, 0.0f, 0.8f) + 0.2f;
        const CQvEVector3 zero(0.0f, 0.0f, 0.0f);
        if (replayView)
        {
            m_vSmoothEye = m_vEye;
            m_vEyeVel = zero;
        }
        else
        {
            SmoothApproach(m_vSmoothEye, m_vEyeVel, m_vEye, zero, 0.05f * k, 0.02f);
        }
        SmoothApproach(m_vSmoothTarget, m_vTargetVel, m_vTarget, zero, 0.05f * k, 0.02f);
        SmoothApproach(m_vSmoothUp, m_vUpVel, m_vUp, zero, 0.01f * k, 0.02f);
        ApproachScalar(m_fSmoothFov, m_fFovVel, m_fFov, 0.004f, FLT_MAX);
    }
    ShowView();
}

void QvMouseScreenPoint(float& x, float& y)
{
    x = g_tAppView.m_fDisplayWidth * 0.5f;
    y = g_tAppView.m_fDisplayHeight * 0.5f;
    if (!g_pInputEngine || !g_pInputEngine->HasMouse())
        return;
    CInputEngine::SMouseState mouse{};
    if (g_pInputEngine->GetMouseState(&mouse) >= 0)
    {
        x = static_cast<float>(mouse.m_lCursorX);
        y = static_cast<float>(mouse.m_lCursorY);
    }
}

bool QvPickingRay(float x, float y, CQvEVector3& eye, CQvEVector3& direction)
{
    CQvECamera* camera = RenderCamera();
    if (!camera)
        return false;
    eye = camera->GetWorldPosition();
    direction = camera->UnprojectScreenPoint(x, y);
    const float length = direction.Length();
    if (!(length > 0.0f) || IsNotFinite(length))
        return false;
    direction = direction / length;
    return true;
}
