// The pitch manager: the two match teams, the two side records, the
// substitution requests and the pitch's per-frame work.
#pragma once

#include <cstdint>
#include <vector>

#include "core/QvEDArray.h"
#include "core/QvEMath.h"
#include "match/QvCampBalance.h"
#include "match/QvCampSide.h"

class CQvSoccerPlayer;
class CQvSoccerTeam;

class CQvCamp
{
public:
    CQvCamp() = default;
    virtual ~CQvCamp() = default;
    CQvCamp(const CQvCamp&) = delete;
    CQvCamp& operator=(const CQvCamp&) = delete;

    // Match start: ends, teams and players (at every load).
    virtual void Start();
    // At every unload.
    virtual void Stop();
    // The pitch's per-frame work; updates both teams.
    virtual void Update(float dt);
    virtual void ApplyTeamFatigue();
    virtual void ComputeMatchBalance(int32_t reason);
    virtual void RefreshTeamRatings();
    // The team of the last ball holder, or null.
    virtual CQvSoccerTeam* GetPossessionTeam() const;
    virtual CQvCampSide* GetSide(int32_t index);
    // The side record of the half the player's team defends.
    virtual CQvCampSide* GetSideOf(const CQvSoccerPlayer* player);

    // The first match team that no human manages, or null.
    CQvSoccerTeam* GetComputerTeam() const;
    // The index-th team (0 or 1) that a human manages, or null.
    CQvSoccerTeam* GetHumanTeam(int32_t index) const;

    // 0 the home team, 1 the visitor.
    CQvSoccerTeam* m_pTeams[2] = {nullptr, nullptr};
    // The side records of side 0 and side 1, with their set-piece tables.
    CQvCampSide m_aSides[2]{MakeCampSide(0), MakeCampSide(1)};
    // Teams whose manager asked for a substitution, in asking order.
    std::vector<CQvSoccerTeam*> m_lstSubstitutionRequests;
    // Match-clock time at which the goal celebration ends.
    float m_fGoalCelebrationEnd = -1.0f;

    // The teams of the fixture's local and visitor clubs, or null.
    CQvSoccerTeam* GetLocalTeam() const;
    CQvSoccerTeam* GetVisitorTeam() const;
    void AddBalanceRecord(const SQvBalanceRecord& record);
    // For the match log writer.
    const TQvEDArray<SQvBalanceRecord>& GetBalanceLog() const { return m_arrBalanceLog; }
    // The forecast of the last balance run: each side's goals and the difference.
    int32_t m_iLocalForecastGoals = 0;
    int32_t m_iVisitorForecastGoals = 0;
    int32_t m_iForecastDifference = 0;
    // One record per balance run.
    TQvEDArray<SQvBalanceRecord> m_arrBalanceLog;
};
