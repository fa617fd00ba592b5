// The players of one side who mark one rival, and where each of them stands
// around him.
#pragma once

#include <cstdint>
#include <vector>

#include "core/math/QvEMath.h"

class CQvSoccerPlayer;
class CQvSoccerTeam;

struct SMarkingGroup
{
    // The slot of the marker at that joining index (0 first) for a shape and
    // the side index of the team's half: an index of the eight ground
    // directions, 0 (-1, 0, 0) turning 45 degrees at a time towards (0, 0, 1).
    // Past the eighth marker the slots start again from the first.
    static int32_t GetSlotDirection(int32_t shape, int32_t sideIndex, int32_t markerIndex);
    // The unit ground vector of a direction index 0..7.
    static CQvEVector3 GetDirection(int32_t index);

    // His place around the marked rival; (0, 0, 0) for shape 0, an empty list
    // or a player who is not one of the markers.
    CQvEVector3& GetMarkerPosition(CQvEVector3& out, const CQvSoccerPlayer* player) const;

    // 0 none, 1, 2, 3, 4, 6; any other value uses the last arrangement.
    int32_t m_iShape = 0;
    // The rival marked, the group's key.
    CQvSoccerPlayer* m_pMarked = nullptr;
    // In the order in which they joined.
    std::vector<CQvSoccerPlayer*> m_lstMarkers;
    CQvSoccerTeam* m_pTeam = nullptr;
    // Until when the shape holds.
    float m_fNextShapeTime = 0.0f;
    // The shape from where the marked rival stands (2 in the team's own third,
    // 4 in a marking zone, else 6; one less on the positive-x side), a quarter
    // of a second at a time; 0 without a rival.
    void UpdateShape();
    // Appends the player unless he is listed or eight already mark the rival.
    void AddMarker(CQvSoccerPlayer* player);
};
