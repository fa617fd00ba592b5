// The ball of a 3-D match: its flight, its contacts with players, its
// predicted path, kicks and the out-of-play events.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "core/QvELocks.h"
#include "effects/QvEEffect.h"
#include "match/QvAgent.h"
#include "match/QvBTResource.h"
#include "match/QvMatchLock.h"
#include "match/ball/QvBallFlight.h"
#include "match/ball/QvKickDesc.h"
#include "scene/QvE3DObject.h"

template <class T> class CQvEvent;
class CQvSoccerPlayer;

class CQvBall : public CQvE3DObject, public CQvAgent, public myBT::Resource
{
public:
    // Launch angle before any kick.
    static constexpr float kDefaultLaunchAngle = 0.3926991f;
    // Seconds per predicted path point.
    static constexpr float kPathStep = 0.016666668f;
    static constexpr uint32_t kMaxPathPoints = 300;
    // Speed of a kick of force 1.0.
    static constexpr float kKickSpeed = 27.77f;

    // The sounds of the ball.
    enum ESound
    {
        SOUND_GRASS,
        SOUND_KICK_WEAK,
        SOUND_KICK_MEDIUM,
        SOUND_KICK_STRONG,
        SOUND_COUNT
    };

    // The launch values a kick writes.
    struct SLaunch
    {
        float angle = kDefaultLaunchAngle;
        // Horizontal distance to the target.
        float distance = 0.0f;
        float speed = 0.0f;
        // Horizontal unit direction.
        CQvEVector3 direction{0.0f, 1.0f, 0.0f};
        CQvEVector3 target{0.0f, 0.0f, 0.0f};
    };

    // The ball's footprint on the pitch grid.
    struct SGridBox
    {
        CQvEVector3 centre{0.0f, 0.0f, 0.0f};
        float halfX = 0.5f;
        float halfZ = 0.5f;
    };

    CQvBall();
    ~CQvBall() override;

    // CQvAgent
    const CQvEVector3& GetPosition() const override { return m_tFlight.outPosition; }
    const CQvEVector3& GetVelocity() const override { return m_tFlight.direction; }
    float GetSpeed() const override { return m_fSpeed; }
    float GetMaxSpeed() const override { return 20.0f; }

    // At every match load: to the centre spot at rest, sounds loaded, "IN_RESET" listened to.
    virtual void Reset();
    // At every match unload.
    virtual void Shutdown();
    // One match frame, first in the frame, under the ball's lock.
    virtual void Update(float dt);
    // The "IN_RESET" handler: stops the ball on the ground at the point; a
    // point that is not finite is ignored.
    void Teleport(const CQvEVector3& point);
    void SetOwner(CQvSoccerPlayer* player);
    // The predicted flight shrinks to the one point where the ball is.
    void ResetTrajectory() { SetPathToPosition(); }
    CQvEVector3 GetGroundPosition() const;
    // Moves the ball and its path to the point; the flight is not touched.
    void SetPosition(const CQvEVector3& point) override;
    // Where a player going for the ball should aim.
    CQvEVector3 GetTargetPosition() const;
    bool IsTeamPassOfPossessor();
    bool CanPlayerInteract(const CQvSoccerPlayer* player);
    bool CanPlayerTake(const CQvSoccerPlayer* player);

    // Out of play: fires at most one of "ON_CORNER"/"ON_GOALKICK", "ON_BAND", "ON_GOAL".
    void CheckOutOfPlay();
    bool IsOverEndLineOutsideGoal() const;
    bool IsOverTouchLine() const;
    bool IsGoal() const;

    // Flight and path.
    void ResetFlight();
    void AddContact(const CollisionEffect& contact);
    void PredictPath();
    float GetTimeToPoint(const CQvEVector3& from, const CQvEVector3& to) const;
    int32_t GetNearestPathPoint(const CQvEVector3& target, float& time, CQvEVector3& point) const;
    int32_t GetNearestPathPointFlat(const CQvEVector3& target, float& time, CQvEVector3& point) const;
    bool GetFirstPathPointBelow(float height, CQvEVector3& point) const;
    bool IsHeadingTowards(const CQvEVector3& point) const;
    // The predicted position t seconds from now (the last point past the path's end).
    CQvEVector3 GetPathPointAt(float t) const;
    // Pushes the ball away along the direction (a parry), as a contact of that strength.
    void Deflect(const CQvEVector3& direction, float strength);
    // How often the ball was played (kicks and contacts) since its reset.
    int32_t GetContactCount() const { return m_iContactCount; }
    CQvSoccerPlayer* GetOwner() const { return m_pOwner; }
    CQvSoccerPlayer* GetLastKicker() const { return m_pKicker; }
    const CQvKickDesc& GetLastKick() const { return m_tKick; }
    // Where the last kick was meant to go.
    const CQvEVector3& GetFlightTarget() const { return m_tLaunch.target; }
    // The position normalised to the padded pitch (u across, v along).
    const CQvEVector2& GetPitchCoordinates() const { return m_vNormalised; }
    // On the half of the first goal (side 0's, at positive z); the halfway line counts.
    bool IsInFirstGoalHalf() const { return m_vNormalised.y <= 0.5f; }
    float GetArrivalTime() const { return m_tKick.m_fArrivalTime; }

    // Kicks.
    int32_t Kick(CQvSoccerPlayer* kicker, const CQvKickDesc& kick);
    CQvEVector3 ComputeLaunchVelocity(const CQvEVector3& from, const CQvEVector3& to, float range,
                                      float elevation) const;
    bool SolveLoftedPass(const CQvEVector3& target, float range, float low, float high, const CQvKickDesc& kick,
                         float wishedTime, float scale, CQvEVector3& out);
    bool SolveDrivenPass(const CQvEVector3& target, float lift, const CQvKickDesc& kick, float wishedTime,
                         CQvEVector3& velocity);
    // A pass played ahead of the receiver into his free space.
    CQvKickDesc MakeThroughPass(CQvSoccerPlayer* passer, CQvSoccerPlayer* receiver, bool flag) const;
    CQvEVector3 GetThroughPassTarget(CQvSoccerPlayer* passer, CQvSoccerPlayer* receiver, bool flag) const;

    // What the match's older readers ask.
    virtual CQvSoccerPlayer* GetHolder() const { return m_pOwner; }
    // 1 while a shot is under way.
    virtual int32_t GetKickState() const { return m_tKick.m_iTrajectoryMode; }
    // The kick kind of the last kick (21 a penalty kick).
    virtual int32_t GetLastKickKind() const { return m_tKick.m_iKickKind; }
    // The last player of the other side who passed to the scorer, or null.
    virtual CQvSoccerPlayer* GetAssistant() const { return m_pAssistant; }
    // Moves the ball and its path by the offset; the flight goes on from there.
    void Translate(const CQvEVector3& offset);
    // Puts the ball at rest at (x, its height, z) without an owner; a point
    // that is not finite is ignored.
    void PlaceAt(const CQvEVector3& point);

    // The reset event while the event manager still holds it, else null.
    CQvEvent<CQvEVector3>* LiveResetEvent() const;

    CQvEvent<CQvEVector3>* m_pResetEvent = nullptr;
    float m_fGravity = 9.81f;
    float m_fRadius = 0.11f;
    CQvEVector3 m_vPrevPosition{0.0f, 0.0f, 0.0f};
    CQvEVector2 m_vNormalised{0.0f, 0.0f};
    float m_fSpeed = 0.0f;
    SGridBox m_tGridBox;
    int32_t m_aiGridCells[4] = {0, 0, 0, 0};
    CQvSoccerPlayer* m_pOwner = nullptr;
    SLaunch m_tLaunch;
    CQvBallFlight m_tFlight;
    CQvEEffect m_ahSounds[SOUND_COUNT];
    float m_fLooseTime = 0.0f;
    float m_fOwnedTime = 0.0f;
    bool m_bAttached = false;
    float m_fLastKickTime = -3.4028235e38f;
    float m_fLastPostTime = -3.4028235e38f;
    CQvEVector3 m_vKickOrigin{0.0f, 0.0f, 0.0f};
    // The last kick was struck first time: the kicker did not have the ball at his feet.
    bool m_bFirstTimeKick = false;
    // The penalty of open play in flight and its decision: 1 a goal, 0 a
    // miss, -1 no such kick (or its decision is spent).
    int32_t m_iPenaltyOutcome = -1;
    CQvKickDesc m_tKick;
    CQvSoccerPlayer* m_pKicker = nullptr;
    bool m_bTouched = false;
    // Re-entrant: the contact step asks CanPlayerTake under it.
    CQvMatchLock m_csLock;
    TQvEDArray<CQvEVector3> m_arrPath;
    CQvSoccerPlayer* m_pAssistant = nullptr;
    int32_t m_iContactCount = 0;

    static int32_t s_iType;

private:
    // Step 10 of the update: at most one player contact a frame.
    void CheckPlayerContacts();
    bool HandlePlayerContact(CQvSoccerPlayer* player);
    void SetPathToPosition();
    // Moves the scene object (not the ball's own position).
    void PlaceSceneObject(const CQvEVector3& position, const CQvEQuaternion& rotation);
    // Whether the solvers may refine the pass.
    bool ShouldRefinePass(CQvSoccerPlayer* kicker, const CQvKickDesc& kick, bool setPiece,
                          const CQvEVector3& target) const;
    // Sets the candidate launch on a stopped ball and predicts its path.
    void TryLaunch(const CQvEVector3& velocity);
};

// The ball of the match being played; null outside a match.
extern CQvBall* g_pBall;

// The match's pitch manager, camera and state the ball asks.
class CQvCamp;
class CQvCamera;
CQvCamp* QvBallCamp();
CQvCamera* QvBallCamera();
// Whether the match's current state is Playing.
bool QvBallIsPlaying();
// Whether the penalty shoot-out is on.
bool QvBallIsShootOut();
float QvBallClockTime();
