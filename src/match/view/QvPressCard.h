// The pressing card (kind 1): while active it picks the rival to press, sorts
// the situation into one of ten press states, chooses two or three pressers
// and gives each a press position around the target. Its update runs on the
// main thread; the press leaves read the queries from the tree jobs.
#pragma once

#include <cstdint>
#include <map>

#include "core/math/QvEMath.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/team/QvSoccerTeam.h"
#include "match/view/QvTacticCards.h"

class CQvPressCard : public CQvSimulatorCard
{
public:
    static constexpr float kNoPoint = 3.4028235e38f;

    CQvPressCard(int32_t kind, float time, bool active, CQvSoccerTeam* team);

    // The press step of the frame.
    void Update() override;
    // Clears the team's pressing-in-progress flag, nothing else.
    void Deactivate() override;

    // Queries of the press leaves (safe from concurrent tree jobs: reads only).
    bool IsPresser(const CQvSoccerPlayer* player) const;
    bool IsArmed() const { return m_bArmed; }
    int32_t GetState() const { return m_iState; }
    // His assigned press position; the zero vector for a player without one
    // (nothing is added for him).
    CQvEVector3 GetPressPosition(const CQvSoccerPlayer* player) const;
    CQvSoccerTeam* GetTeam() const { return m_pTeam; }
    CQvSoccerPlayer* GetTarget() const { return m_pTarget; }
    const SPlayerList& GetPressers() const { return m_tPressers; }

    // The steps of the update.
    // False when there is nobody to press: the press stops.
    bool CheckTarget();
    void ChoosePressers(bool refresh);
    bool IsConfigurationHeld(int32_t state) const;
    bool IsAnyPresserFar() const;
    void ComputePressPositions();
    // Horizontal unit vector from the target's nearest touchline point to him.
    CQvEVector3 GetInfieldDirection() const;
    void AssignPressPositions();
    void Arm();

    // Fields, in the card's order.
    SPlayerList m_tPressers;
    CQvEVector3 m_avPositions[3] = {
        {kNoPoint, kNoPoint, kNoPoint}, {kNoPoint, kNoPoint, kNoPoint}, {kNoPoint, kNoPoint, kNoPoint}};
    int32_t m_iPositionCount = 3;
    CQvSoccerPlayer* m_pTarget = nullptr;
    // 0 no press, 1..9 the configurations, 10 the two nearest the ball.
    int32_t m_iState = 0;
    float m_fNextRefresh = -3.4028235e38f;
    // By agent id, so that the order is the same on every run.
    std::map<CQvSoccerPlayer*, CQvEVector3, SPlayerByAgentId> m_mapAssignments;
    bool m_bArmed = false;
    SPlayerList m_tNear;
    SPlayerList m_tBeyond;
    SPlayerList m_tBehind;
    CQvEVector3 m_vTargetPoint{0.0f, 0.0f, 0.0f};
    SPlayerList m_tExtra;
    CQvEVector3 m_avWorkPositions[3] = {};
    int32_t m_iWorkCount = 0;
    float m_afAssignDistances[3] = {0.0f, 0.0f, 0.0f};
    CQvEVector3 m_vArmedPoint{0.0f, 0.0f, 0.0f};

private:
    // Clears the assignments and the pressers; no positions, state 0, disarmed.
    void StopPress();
};
