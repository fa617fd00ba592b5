// One footballer of the 3-D match as the match runtime drives him: his
// update and post-update on the main thread, his behaviour-tree tick and his
// animation evaluation on the worker pool.
#pragma once

#include <cfloat>
#include <cstdint>

#include "core/QvELocks.h"
#include "core/QvEMath.h"
#include "match/QvAgent.h"

class CQvE3DObject;
class CQvnJugador;
class CQvSoccerTeam;
struct SQueuedMessage;
struct SQvPlayerList;

class CQvSoccerPlayer : public CQvAgent
{
public:
    CQvSoccerPlayer() = default;
    virtual ~CQvSoccerPlayer() = default;
    CQvSoccerPlayer(const CQvSoccerPlayer&) = delete;
    CQvSoccerPlayer& operator=(const CQvSoccerPlayer&) = delete;

    // Main thread, before the jobs: steering, avoidance body, actions.
    virtual void Update(float dt);
    // Main thread, after the jobs: position from the animated model.
    virtual void PostUpdate(float dt);
    // Whether he has a behaviour tree to tick.
    virtual bool HasBehaviour() const;
    // Worker job: ticks his tree's root with the path "1".
    virtual void TickBehaviour(float dt);
    // Whether his model must evaluate its animation this frame.
    virtual bool NeedsAnimation() const;
    // Worker job: evaluates his animation and the model's bones.
    virtual void EvaluateAnimation();
    // Main thread: hands the model his position and orientation.
    virtual void UpdateModelTransform();
    // 1 the ball is in his team's own penalty area, 2 in its own half, 3 elsewhere.
    virtual int32_t GetBallArea() const;
    const CQvEVector3& GetPosition() const override { return m_vPosition; }
    const CQvEVector3& GetHeading() const override { return m_vHeading; }
    float GetSpeed() const override { return m_vVelocity.Length(); }
    float GetMaxSpeed() const override { return m_fMaxSpeed; }
    // The multiplier through which his abilities act in the 3-D match.
    float GetCurrentFactor() const { return m_fBaseFactor; }
    // Puts back the values saved before a special sequence.
    virtual void RestoreSavedState();
    // Back to his state at the start of play (after an injury replacement).
    virtual void Reset();
    // His role in this match (20 unknown) and his current demarcation.
    virtual int32_t GetMatchRole() const;
    virtual int32_t GetMatchDemarcation() const;
    // His match value of an attribute ("Regate", "Tiro", "Defensa") and his
    // current performance factor; the largest float while unknown.
    virtual float GetMatchValue(const char* attribute) const;
    virtual float GetPerformanceFactor() const;
    // Whether he stands in the half his team defends.
    virtual bool IsInOwnHalf() const;

    CQvnJugador* m_pJugador = nullptr;
    CQvSoccerTeam* m_pTeam = nullptr;
    CQvEVector3 m_vPosition{0.0f, 0.0f, 0.0f};
    // His base factor; the forecast balance moves it within [0.5, 1.05].
    float m_fBaseFactor = 1.0f;
    // Set-piece placement: he has a spot, and where he goes for the restart.
    bool m_bPlaced = false;
    CQvEVector3 m_vRestartPosition{0.0f, 0.0f, 0.0f};
    // The ground box he takes up (centre, half sizes on x and z).
    CQvEVector3 m_vFootprintCentre{0.0f, 0.0f, 0.0f};
    float m_fFootprintHalfX = 0.0f;
    float m_fFootprintHalfZ = 0.0f;
    // He saved his values and must restore them at the end of the period.
    bool m_bSavedState = false;
    // He walks off the pitch (forced change, injury without replacement).
    bool m_bLeave = false;
    // Guards his list of visited tree nodes.
    CQvECriticalSection m_tLock;
    // His current playing position, one E_DEMARCACION bit (0x40000 undefined).
    int32_t m_iDemarcacion = 0x40000;
    // Where his steering takes him.
    CQvEVector3 m_vTargetPosition{0.0f, 0.0f, 0.0f};
    // When a pass meant for him is expected to reach him (two estimates).
    float m_afPassArrivalTime[2] = {-FLT_MAX, -FLT_MAX};

    // What the ball asks of him and tells him.
    // His short name, or "" without a club player.
    const char* GetName() const;
    // Makes him the ball's owner (flag 0: as the ball's own contact does).
    virtual void TakeBall(int32_t flag);
    // Whether his current animation carries the "BUSY" event.
    virtual bool IsAnimationBusy() const;
    // Whether his animations carry one of that name.
    virtual bool HasAnimation(const char* name) const;
    // Marks his kick animation finished and blends the next one in.
    virtual void AdvanceKickAnimation();
    virtual void ResetAnimationQueue();
    virtual void QueueAnimation(const char* name, float blendTime);
    // The world position and rotation of his model's ball bone; false when he has none.
    virtual bool GetBallBone(CQvEVector3& position, CQvEQuaternion& rotation);
    // The set-piece action given to him now, or null; its kind (2 or 5 count for a kick) and shot flag.
    virtual SQueuedMessage* GetSetPieceAction(int32_t& kind, bool& shot) const;
    virtual void ConsumeSetPieceAction(SQueuedMessage* action);
    // A ratio of his match statistics (kind 4: passing).
    virtual float GetRatio(int32_t kind, bool flag) const;
    // The direction of free space ahead of him over the length.
    virtual void ProbeFreeDirection(CQvEVector3& out, float length, int32_t flags);
    // The direction he will run toward the probe point.
    virtual CQvEVector3 GetRunDirection(const CQvEVector3& probe);

    // Unit direction of his movement; zero while he stands.
    CQvEVector3 m_vHeading{0.0f, 0.0f, 0.0f};
    CQvEVector3 m_vVelocity{0.0f, 0.0f, 0.0f};
    float m_fMaxSpeed = 7.0f;
    // His animated model: the ball tests its ball tree.
    CQvE3DObject* m_pModel = nullptr;
    // Match-clock time of his last touch of the ball.
    float m_fLastTouchTime = -3.4028235e38f;
    // His action request and its timer, cleared when a hard shot hits him.
    int32_t m_iActionRequest = 0;
    float m_fActionTimer = 0.0f;
    bool m_bHitByBall = false;
    // Set while his strike's arrival time is due; the shot writes the time.
    bool m_bShotTiming = false;
    float m_fShotArrivalTime = -3.4028235e38f;
    // Until when he counts as receiving a pass for a finish.
    float m_fFinishPassHoldTime = -3.4028235e38f;
    // Kick power in [0, 1].
    float m_fKickPower = 1.0f;

    // What the referee and the restarts ask of him.
    // Stands him still at the point, with his avoidance body.
    void Teleport(const CQvEVector3& position);
    // The factor (0 .. 0.5) his team last gave him; 0 until then.
    float GetDisciplineFactor() const { return m_fDisciplineFactor; }
    // How far the point lies from his own goal line, along the pitch.
    float GetDistanceToOwnGoalLine(const CQvEVector3& point) const;
    // How many of the listed players stand nearer their own goal line than
    // the point lies to his.
    uint32_t CountTeammatesNearerOwnGoal(CQvSoccerPlayer* const* players, int32_t count,
                                         const CQvEVector3& point) const;
    // The rivals beyond him towards the goal his team attacks, less the
    // player in their keeper slot; returns their count.
    int32_t GetRivalsGoalSide(SQvPlayerList& out) const;
    float m_fDisciplineFactor = 0.0f;
    // His latest foul has had its card comments.
    bool m_bFoulCommented = false;
    // What the pitch's offside rule and shot outcome read and write.
    // Whether he stands beyond the rival team's offside line (level is onside).
    bool IsInOffsidePosition() const;
    // Empties his list of recent ball targets (a touch of the ball).
    virtual void ClearBallTargets();
    // Flagged offside when a teammate touched the ball; cleared by a rival's touch.
    bool m_bOffside = false;
    // Match-clock time at which the ball was last taken from him.
    float m_fReleaseTime = 0.0f;
    // Non-zero while he takes a restart.
    int32_t m_iRestartAction = 0;
    // Match ratings (attribute / 100) the shot outcome reads.
    float m_fDefensa = 0.0f;
    float m_fPase = 0.0f;
    float m_fTiro = 0.0f;
    // The cached shot decision: decided, its answer and until when it holds.
    bool m_bShotDecided = false;
    bool m_bShotScores = false;
    float m_fShotDecisionUntil = 0.0f;
};

// The form in which the match hands players around: up to 22 with a count.
struct SQvPlayerList
{
    static constexpr int32_t kCapacity = 22;
    CQvSoccerPlayer* m_arrPlayers[kCapacity] = {};
    int32_t m_iCount = 0;

    // False when the list is full.
    bool Add(CQvSoccerPlayer* player)
    {
        if (m_iCount >= kCapacity)
            return false;
        m_arrPlayers[m_iCount++] = player;
        return true;
    }
};
