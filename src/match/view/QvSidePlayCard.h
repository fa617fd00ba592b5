// The side-play card (kind 3): the team attacks down the wings. At its first
// update it takes the side-play cells of both wings' players and draws two
// arrows along the wings; in possession, on each wing the most advanced player
// moves to his side-play cell and becomes that wing's chosen player. Losing
// the ball and the card's end put the players back.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "core/QvEDArray.h"
#include "match/team/QvSoccerTeam.h"
#include "match/view/QvTacticCards.h"

class CQvSoccerPlayer;

// The demarcations of the two wings, in the card's order.
TQvEDArray<int32_t> MakeLeftWingDemarcations();
TQvEDArray<int32_t> MakeRightWingDemarcations();
bool IsLeftWingDemarcation(int32_t demarcacion);

// One wing player: his cell and role before the card, and the card's cell.
struct SSidePlayEntry
{
    CQvSoccerPlayer* m_pPlayer = nullptr;
    uint32_t m_uCellX = 0;
    uint32_t m_uCellY = 0;
    uint32_t m_uSidePlayX = 0;
    uint32_t m_uSidePlayY = 0;
    int32_t m_iRol = 0;
};

class CQvSidePlayCard : public CQvSimulatorCard
{
public:
    CQvSidePlayCard(int32_t kind, float time, bool active, CQvSoccerTeam* team);

    void Update() override;
    // Every wing player back on his cell with his role; the card emptied.
    void Deactivate() override;

    // Queries of the side-play leaves and the team (read from the tree jobs).
    CQvSoccerPlayer* GetLeftWingPlayer() const { return m_pLeftChosen; }
    CQvSoccerPlayer* GetTargetPlayer() const { return m_pRightChosen; }
    bool IsLeftWingPlayer(const CQvSoccerPlayer* player) const;
    bool IsRightWingPlayer(const CQvSoccerPlayer* player) const;
    // The leaves' names of the same: the left wing is the first group, the right the second.
    CQvSoccerPlayer* GetFirstMostForward() const { return m_pLeftChosen; }
    bool IsInFirstGroup(const CQvSoccerPlayer* player) const { return IsLeftWingPlayer(player); }
    bool IsInSecondGroup(const CQvSoccerPlayer* player) const { return IsRightWingPlayer(player); }
    // From a tree job: the wing of the player has made its advance (the
    // flags only ever go to 1 there).
    void MarkAdvanced(const CQvSoccerPlayer* player);
    bool IsLeftAdvanced() const { return m_bLeftAdvanced.load(std::memory_order_relaxed); }
    bool IsRightAdvanced() const { return m_bRightAdvanced.load(std::memory_order_relaxed); }
    bool IsChosenPlayerInCentralBand(const CQvSoccerPlayer* player) const;

    // The pitch's update when the team lost the ball: the wing players back
    // on their own cells, no chosen players.
    void RestoreCells();
    void ApplyWings();
    void ApplyWing(std::vector<SSidePlayEntry>& wing, bool left);

    const std::vector<SSidePlayEntry>& GetLeftWing() const { return m_vecLeftWing; }
    const std::vector<SSidePlayEntry>& GetRightWing() const { return m_vecRightWing; }

    std::vector<SSidePlayEntry> m_vecLeftWing;
    std::vector<SSidePlayEntry> m_vecRightWing;
    CQvSoccerPlayer* m_pLeftChosen = nullptr;
    CQvSoccerPlayer* m_pRightChosen = nullptr;
    std::atomic<bool> m_bRightAdvanced{false};
    std::atomic<bool> m_bLeftAdvanced{false};

private:
    // The first update of an activation: the entries and the two arrows.
    void SetUp();
};
