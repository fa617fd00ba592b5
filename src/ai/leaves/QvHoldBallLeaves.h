// Keeping the ball while the side waits for teammates: walking it forward on
// a diagonal or straight, slowing the game down, shielding it in the zone.
// The four share the player's retention deadline: the whole spell lasts at
// most 10 s, then the ball is passed.
#pragma once

#include <cstdint>

#include "bt/TreeNodeLeaf.h"
#include "core/math/QvEMath.h"

class CQvSoccerPlayer;
struct SZona;

// A spell of holding the ball lasts this long from its start; a holder whose
// pass finds nobody gives the ball up all the same once he has held it so long.
constexpr float kRetentionSpell = 10.0f;

class CQvRetencionAvanceDiagonalAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    CQvRetencionAvanceDiagonalAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : Action(owner, name) {}

    void OnEnter() override;
    // Success once he passes or is passing; else running.
    int32_t Update(float dt) override;

    uint8_t m_uPauseArmed = 0;
    uint8_t m_uPauseDone = 0;
    float m_fResumeTime = 0.0f;
};

class CQvRetencionAvanceLineaRectaAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    CQvRetencionAvanceLineaRectaAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : Action(owner, name) {}

    void OnEnter() override;
    int32_t Update(float dt) override;
};

class CQvRalentizarJuegoAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    CQvRalentizarJuegoAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : Action(owner, name) {}

    void OnEnter() override;
    int32_t Update(float dt) override;

    uint8_t m_uFirstDone = 0;
    uint8_t m_uSecondDone = 0;
    uint8_t m_uSecondTargetSet = 0;
    uint8_t m_uThirdTargetSet = 0;
    uint8_t m_uThirdWait = 0;
    uint8_t m_uThirdWaitEnded = 0;
    uint8_t m_uSecondWait = 0;
    uint8_t m_uFirstWait = 0;
    float m_fResumeTime = 0.0f;
    float m_fStepLength = 0.0f;
    float m_fArrivalRadiusSq = 0.0f;
    CQvEVector3 m_tTarget{0.0f, 0.0f, 0.0f};
};

class CQvRetenerBalonAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    CQvRetenerBalonAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : Action(owner, name) {}

    void OnEnter() override;
    int32_t Update(float dt) override;

    CQvEVector3 m_tTarget{0.0f, 0.0f, 0.0f};
    // The pitch lane he started in; null off the pitch.
    const SZona* m_pZone = nullptr;
};
