// One half of the pitch seen from its goal: the corners of its penalty and
// goal areas, the penalty spot, six cells of the penalty area, four
// corner-kick target zones and the tables of set-piece spots where each role
// stands when a dead ball is played near that goal. Every place is authored
// for side 0 and turned half a turn about the centre spot for side 1.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "core/math/QvEMath.h"
#include "match/pitch/QvZona.h"

class CQvSoccerPlayer;

// One set-piece spot.
class CQvDeadBallPosition
{
public:
    CQvEVector3 m_vPosition{0.0f, 0.0f, 0.0f};
    // Exactly one demarcation bit; 0x40000 is "Indefinida".
    int32_t m_iRoleMask = 0x40000;
    bool m_bTaken = false;
    // For the side taking the set piece (true) or the side defending this goal.
    bool m_bAttacking = false;
    CQvSoccerPlayer* m_pPlayer = nullptr;
};

class CQvCampSide
{
public:
    // Tables 0 to 11 are the set pieces; 12 the penalty spots.
    static constexpr int32_t kSetPieceTables = 12;
    static constexpr int32_t kPenaltyTable = 12;
    static constexpr int32_t kTableCount = 13;
    static constexpr int32_t kCellCount = 6;
    // GetPenaltyAreaCell for a player in none of the cells.
    static constexpr int32_t kNoCell = 7;

    // A direction of a fan, with its fourth component 0.
    struct SDirection
    {
        CQvEVector3 m_vDir{0.0f, 0.0f, 0.0f};
        float m_fW = 0.0f;
    };
    // An axis-aligned box on the ground.
    struct SGroundBox
    {
        float m_fMinX = 0.0f, m_fMinZ = 0.0f, m_fMaxX = 0.0f, m_fMaxZ = 0.0f;
        bool Contains(float x, float z) const { return x >= m_fMinX && x <= m_fMaxX && z >= m_fMinZ && z <= m_fMaxZ; }
    };

    // The landmarks, boxes, cells and goal-area zone of side 0 or 1; the
    // tables stay empty until BuildDeadBallTables.
    explicit CQvCampSide(int32_t side = 0);
    virtual ~CQvCampSide() = default;

    // Tables 0 to 11, the corner points and zones, the wall lists, the
    // penalty spot, the fans and the cone.
    void BuildDeadBallTables();

    int32_t GetSide() const { return m_iSide; }
    CQvEVector3 GetGoalAreaCornerA() const { return m_vGoalAreaCornerA; }
    CQvEVector3 GetGoalAreaCornerB() const { return m_vGoalAreaCornerB; }
    CQvEVector3 GetPenaltyAreaCornerA() const { return m_vPenaltyAreaCornerA; }
    CQvEVector3 GetPenaltyAreaCornerB() const { return m_vPenaltyAreaCornerB; }
    // Of corners A and B the one farther from the point (A on a tie).
    CQvEVector3 GetFartherGoalAreaCorner(const CQvEVector3& point) const;
    CQvEVector3 GetFartherPenaltyAreaCorner(const CQvEVector3& point) const;
    // The pitch manager puts its own goal-area zone here when it builds its zones.
    SZona& GetGoalAreaZone() { return m_tGoalAreaZone; }
    CQvEVector3 GetPenaltySpot() const { return m_vPenaltySpot; }

    // The point (x and z) in the penalty area, edges included.
    virtual bool IsInAreaBig(const CQvEVector3& point) const;
    // The same box grown by the margin on every edge, edges included.
    bool IsInsideExpanded(const CQvEVector3& point, float margin) const;
    virtual bool IsBallInPenaltyArea() const;
    bool IsPlayerInPenaltyArea(const CQvSoccerPlayer* player) const;
    // The first cell (0 to 5) that the player's footprint box overlaps, or 7.
    int32_t GetPenaltyAreaCell(const CQvSoccerPlayer* player) const;

    TQvEDArray<CQvDeadBallPosition>& GetTable(int32_t index);
    // The first spot of table 0 with exactly that role and flag, taken or not.
    CQvDeadBallPosition* FindDeadBallPosition(int32_t roleMask, bool attacking);
    // Frees the spots of the table with a flag that is to be released.
    void ReleaseDeadBallPositions(int32_t table, bool releaseAttacking, bool releaseDefending);
    bool HasFreeDeadBallPosition(int32_t table, bool attacking);
    // Players are taken in list order and spots in table order: each
    // player not yet placed takes the first free spot of his own role.
    void AssignDeadBallPositionsByRole(int32_t table, bool attacking, CQvSoccerPlayer* const* players, int32_t count);
    // Each free spot of a role in the list goes to the first player not yet
    // placed whose role is in the list.
    void AssignDeadBallPositionsByGroup(int32_t table, bool attacking, CQvSoccerPlayer* const* players, int32_t count,
                                        const TQvEDArray<int32_t>& roles);
    // Whether a spot of the list with that flag is free; the list is the call's.
    static bool HasFreeDeadBallPositionInList(TQvEDArray<CQvDeadBallPosition*> spots, bool attacking);
    // Each free spot with that flag goes to the first player not yet placed.
    void AssignRemainingDeadBallPositions(int32_t table, bool attacking, CQvSoccerPlayer* const* players,
                                          int32_t count);

    // A random point of the zone's own frame, u and v drawn in [0, 1] (u
    // first) and kept within their bounds.
    static CQvEVector3 RandomPointInZone(const SZona& zone, float umin, float vmin, float umax, float vmax);
    // Where a corner is delivered: restart type 4 or 5 with kind 1 (near
    // post) or 2 (far post); (0, 0, 0) for anything else.
    CQvEVector3 GetCornerTarget(int32_t restartType, int32_t kind) const;

    // Members in the record's order.
    TQvEDArray<CQvDeadBallPosition> m_arrTables0To5[6];
    CQvEVector3 m_avCornerPoints[2] = {};
    SZona m_aCornerZones[4];
    TQvEDArray<CQvDeadBallPosition> m_arrTables6To11[6];
    // Wall lists 1 and 2 are also the indirect free kick's target points for a
    // ball nearer the first post and for one nearer the second.
    TQvEDArray<CQvEVector3> m_arrWallLists[2];
    CQvEVector3 m_vPenaltySpot{0.0f, 0.0f, 0.0f};
    TQvEDArray<CQvDeadBallPosition> m_arrPenaltySpots;
    TQvEDArray<SDirection> m_arrFans[2];
    // The pressing cone: its boundary direction, its axis and its angle.
    CQvEVector3 m_vConeBoundary{0.0f, 0.0f, 0.0f};
    CQvEVector3 m_vConeAxis{0.0f, 0.0f, 0.0f};
    float m_fConeAngle = 0.0f;
    CQvEVector3 m_aavCells[kCellCount][4] = {};
    SGroundBox m_tPenaltyBox;
    // The penalty area open behind the goal line.
    SGroundBox m_tOpenBox;
    int32_t m_iSide = 0;
    CQvEVector3 m_vGoalAreaCornerA{0.0f, 0.0f, 0.0f};
    CQvEVector3 m_vGoalAreaCornerB{0.0f, 0.0f, 0.0f};
    CQvEVector3 m_vPenaltyAreaCornerA{0.0f, 0.0f, 0.0f};
    CQvEVector3 m_vPenaltyAreaCornerB{0.0f, 0.0f, 0.0f};
    SZona m_tGoalAreaZone;
    // The indirect free kick's targets for a ball in a crossing zone: the first
    // box attacker's (A) and the last's (B), by the post nearer the ball.
    CQvEVector3 m_vIndirectCrossFirstPostA{0.0f, 0.0f, 0.0f};
    CQvEVector3 m_vIndirectCrossSecondPostA{0.0f, 0.0f, 0.0f};
    CQvEVector3 m_vIndirectCrossFirstPostB{0.0f, 0.0f, 0.0f};
    CQvEVector3 m_vIndirectCrossSecondPostB{0.0f, 0.0f, 0.0f};
};

// The side record of side 0 or 1 with its set-piece tables built, as the
// pitch manager keeps it.
CQvCampSide MakeCampSide(int32_t side);
