// The pitch manager: the two match teams, the two side records, the
// substitution requests and the pitch's per-frame work.
#pragma once

#include <cstdint>
#include <vector>

#include "core/QvEMath.h"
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
    CQvCampSide m_aSides[2];
    // Teams whose manager asked for a substitution, in asking order.
    std::vector<CQvSoccerTeam*> m_lstSubstitutionRequests;
    // Match-clock time at which the goal celebration ends.
    float m_fGoalCelebrationEnd = -1.0f;

    // The set-piece (play-graph) mode: on while a rehearsed play or set piece
    // is directed at one designated player, the player the play is for. The
    // restart placement and the rehearsed plays set them, the pitch's frame
    // update picks the designated player again every frame, and the team's
    // marking alarm clears both. In this mode the ball lets only the
    // designated player take a team pass, and a save against his team is
    // scripted.
    bool m_bSetPieceMode = false;
    CQvSoccerPlayer* m_pDesignatedPlayer = nullptr;
    CQvSoccerPlayer* GetFavouredPlayer() const { return m_pDesignatedPlayer; }
};
