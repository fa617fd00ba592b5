// One footballer of the 3-D match as the match runtime drives him: his
// update and post-update on the main thread, his behaviour-tree tick and his
// animation evaluation on the worker pool.
#pragma once

#include <cfloat>
#include <cstdint>

#include "core/QvELocks.h"
#include "core/QvEMath.h"

class CQvnJugador;
class CQvSoccerTeam;

class CQvSoccerPlayer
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
    virtual CQvEVector3 GetPosition() const { return m_vPosition; }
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
