// The geometry of a player's run off the ball: candidate points sampled
// around a target area, pruned by the pitch, the offside line, the pass
// lanes from the ball, the rivals' vision cones and the room rivals and
// teammates leave, and ranked toward the rival goal.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "core/math/QvEMath.h"
#include "match/player/QvSoccerPlayer.h"

class CQvETriangleEx;
class CQvSoccerTeam;

using TQvPoints = TQvEDArray<CQvEVector3>;

// The point the player runs to when he gets free of his marker; zero for no player.
CQvEVector3& ComputeDesmarquePoint(CQvEVector3& out, CQvSoccerPlayer* player);
// A free point about p within r ahead of him; false (and zero) without a player.
bool FindFreeSpacePoint(CQvSoccerPlayer* player, CQvEVector3& out, const CQvEVector3& p, float r,
                        const TQvEDArray<float>& radii);
// The point of n along the width from start with the most room from the rivals.
CQvEVector3& FindLineSpacePoint(CQvEVector3& out, CQvSoccerPlayer* player, const CQvEVector3& start, float length,
                                int32_t count, bool predicted);
// The z of the team's attacking line; 0 without a team.
float& ComputeOffsideLineZ(const CQvSoccerTeam* team, float& out, bool predicted);
// Every player of the team gets his predicted position a gait's reach ahead.
void UpdateTeamPredictedPositions(CQvSoccerTeam* team);
// For each radius, n steps of r / (n - 1) along d, each with its two side points.
void MakeFanPoints(TQvPoints& out, const CQvEVector3& centre, const CQvEVector3& direction, int32_t count, float length,
                   const TQvEDArray<float>& radii);
// n points from start along x with the sign s, over the length.
void MakeLinePoints(TQvPoints& out, const CQvEVector3& start, float sign, float length, int32_t count);
void CollectPlayerPositions(TQvPoints& out, const SPlayerList& players, bool predicted);
// The candidates whose ground segment from f crosses no edge of any cone.
void FilterPointsOutsideCones(TQvPoints& out, const CQvEVector3& from, const TQvPoints& candidates,
                              const TQvEDArray<CQvETriangleEx>& cones);
void RemovePointsOutsideField(TQvPoints& points);
// A point on the line stays.
void RemoveOffsidePoints(TQvPoints& points, const CQvSoccerTeam* team, bool predicted);
// The largest float when either list is empty.
float MinSquaredDistanceBetween(const TQvPoints& a, const TQvPoints& b);
CQvEVector3& PickPointNearestRivalGoal(CQvEVector3& out, const CQvSoccerTeam* team, const TQvPoints& points);
CQvEVector3& PickPointByDistance(CQvEVector3& out, const TQvPoints& points, const CQvEVector3& reference,
                                 bool farthest);
void MakeSquareCorners(const CQvEVector3& centre, float half, CQvEVector3& a, CQvEVector3& b, CQvEVector3& c,
                       CQvEVector3& d, float offsetX, float height, float offsetZ);
void ReversePoints(TQvPoints& points);
float AbsDifference(float a, float b);
// The rival's vision cone: 10 m either side of his facing by 45 degrees.
CQvETriangleEx MakeVisionCone(const CQvSoccerPlayer* rival);
// Points ordered by distance to the reference, nearest first (equal ones in input order).
TQvPoints SortPointsByDistance(const TQvPoints& points, const CQvEVector3& reference);
