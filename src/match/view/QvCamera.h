// The match camera: broadcast (0), aerial (1), close (2) and free (3), the
// fixed replay and rehearsed-plays views, and the slow-motion camera paths
// played over all of them. Once per rendered frame it works out the wanted
// view and hands it, smoothed, to the scene's render camera.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "core/math/QvEMath.h"
#include "match/QvESpLinePath.h"

class CQvSoccerPlayer;
class CQvSoccerTeam;

class CQvCamera
{
public:
    // Seconds a slow-motion sequence lasts, and its refusal window.
    static constexpr float kSequenceLength = 6.0f;
    static constexpr float kSequenceInterval = 120.0f;
    // "sim_default_camera": the view a match starts with, given by the application (the aerial view, 1, when
    // not one of the views 0 to 2).
    static int32_t s_iStoredMode;

    CQvCamera();
    virtual ~CQvCamera();
    CQvCamera(const CQvCamera&) = delete;
    CQvCamera& operator=(const CQvCamera&) = delete;

    // Aerial mode, a view straight down on the centre spot, no sequence for
    // the next two minutes of running time.
    virtual void Init();
    // One rendered frame, dt in scene time.
    virtual void Update(float dt);
    // Whether a slow-motion sequence is running.
    virtual bool IsSlowMotionRunning() const { return m_tPath.count != 0; }
    // Cuts the running sequence short (at most 1 s left) and stops the heartbeat.
    virtual void StopHeartbeat();
    // The ball play's name for the same: a save or a control ends the sequence.
    void EndBulletTime() { StopHeartbeat(); }
    // Starts a slow-motion sequence on a strike that meets the ball in d
    // seconds: true when it started or was refused for its timing, false
    // when the play does not qualify.
    bool ActivateBulletTimeSequence(float d);

    // The shown view becomes exactly this one, at rest.
    void SnapTo(const CQvEVector3& eye, const CQvEVector3& target, const CQvEVector3& up, float fov);
    int32_t GetStartMode() const { return m_iStartMode; }

    CQvEVector3 m_vEye{0.0f, 0.0f, 0.0f};
    CQvEVector3 m_vTarget{0.0f, 0.0f, 0.0f};
    CQvEVector3 m_vPrevEye{0.0f, 0.0f, 0.0f};
    CQvEVector3 m_vPrevTarget{0.0f, 0.0f, 0.0f};
    CQvEVector3 m_vUp{0.0f, 1.0f, 0.0f};
    // Degrees, across the view.
    float m_fFov = 60.0f;
    // Written by the replay; not set while its x is the undefined pattern.
    CQvEVector3 m_vReplayEye = CQvEVector3::Invalid;
    CQvEVector3 m_vSmoothEye{0.0f, 0.0f, 0.0f};
    CQvEVector3 m_vEyeVel{0.0f, 0.0f, 0.0f};
    CQvEVector3 m_vSmoothTarget{0.0f, 0.0f, 0.0f};
    CQvEVector3 m_vTargetVel{0.0f, 0.0f, 0.0f};
    CQvEVector3 m_vSmoothUp{0.0f, 1.0f, 0.0f};
    CQvEVector3 m_vUpVel{0.0f, 0.0f, 0.0f};
    float m_fSmoothFov = 60.0f;
    float m_fFovVel = 0.0f;
    // The further stadium parts stay opaque in the broadcast modes.
    bool m_bKeepStandParts = true;
    int32_t m_iMode = 1;
    // The mode the match started with; a change is written to the configuration.
    int32_t m_iStartMode = 1;
    // Match-clock time until which the view after the intro holds.
    float m_fHoldUntil = -3.4028235e38f;
    float m_fAerialLead = 0.0f;
    // Where the free camera keeps the cursor: the window's centre.
    int32_t m_iMouseCentreX = 0;
    int32_t m_iMouseCentreY = 0;
    // Free camera: heading and elevation (radians) and the smoothed mouse.
    float m_fYaw = 0.0f;
    float m_fPitch = 0.0f;
    float m_fMouseDX = 0.0f;
    float m_fMouseDY = 0.0f;
    // The slow-motion path; a sequence runs while it has segments.
    CQvESpLinePath m_tPath;
    CQvSoccerPlayer* m_pSeqPlayer = nullptr;
    // Real seconds of the sequence left and gone.
    float m_fSeqRemaining = 0.0f;
    float m_fSeqElapsed = 0.0f;
    // Metres per second along the path.
    float m_fSeqSpeed = 20.0f;
    CQvEVector3 m_vSeqUp{0.0f, 1.0f, 0.0f};
    CQvEVector3 m_vSeqTargetOffset{0.0f, 0.0f, 0.0f};
    // A fixed field of view of the sequence; undefined pattern: none.
    float m_fSeqFov = 0.0f;
    int32_t m_iSeqKindIndex = 0;
    // Application time of the last sequence that played for 2 s.
    float m_fLastSeqTime = 0.0f;

private:
    // The focus object's position, or the ball's; clamped into the pitch box.
    CQvEVector3 FocusPoint(bool replayView, const CQvEVector3** focusObject) const;
    void FadeRoof();
    void BroadcastView(const CQvEVector3& focus, bool replayView, bool focusObject);
    void AerialView(const CQvEVector3& focus, bool focusIsBall);
    void FreeCamera(float dt);
    // The sequence's step over the wanted view.
    void SequenceStep(float dt, const CQvEVector3& focus);
    // Builds the path points of a kind; false when the kind declines.
    bool BuildSequencePoints(int32_t kind, const CQvEVector3& striker, const CQvEVector3& target,
                             CQvEVector3 points[4]);
    void EndSequence();
    // The shown view to the render camera.
    void ShowView();
};

// The one match camera; the constructor registers it when none is.
extern CQvCamera* g_pMatchCamera;
// The slow-motion sequence kinds in the order they are tried.
extern TQvEDArray<int32_t> g_arrSequenceKinds;

// The camera's tunables.
extern float g_fSplineTension;
extern float g_fIntroCameraDuration;
extern float g_fAerialHeight;
extern float g_fReplayZoomAngle;
extern float g_fBroadcastEyeTravel;
extern float g_fBroadcastDepthMargin;
extern float g_fBroadcastFarMargin;
extern float g_fBroadcastNearMargin;

// p moves by a velocity v that goes towards k (g - p) + o; speeding up is
// limited to a per update, slowing down is not.
void SmoothApproach(CQvEVector3& p, CQvEVector3& v, const CQvEVector3& g, const CQvEVector3& o, float k, float a);
// x moves towards g with rate r, accelerating by a (rate at most m) and
// braking in time; never past g.
void ApproachScalar(float& x, float& r, float g, float a, float m);
// NaN or beyond the largest double.
bool IsNotFinite(double value);
// The field of view in degrees that keeps a region of fixed size at the
// distance the size it has at 40 m with the angle a (degrees).
float CameraZoom(float angleDegrees, float distance);

// The screen point under the mouse: the input engine's cursor, else the
// screen's centre.
void QvMouseScreenPoint(float& x, float& y);
// The ray from the render camera's eye through a screen point, its direction
// of length 1; false without a render camera.
bool QvPickingRay(float x, float y, CQvEVector3& eye, CQvEVector3& direction);
