// What the leaves that place a player without the ball share: the pitch's
// direction for his side, the ball's points, his zone clamp and offside
// correction, the rivals and team-mates the positions are built on, and the
// way back to the main thread for what a tree job must not do itself.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>

#include "core/math/QvEMath.h"

class CQvSoccerPlayer;
class CQvSoccerTeam;

namespace qvoffball {

// 0 when his team defends the positive-z goal, 1 the other.
int32_t SideOf(const CQvSoccerPlayer* player);
// +1 when the own goal lies towards positive z, -1 otherwise.
float TowardsOwnGoal(const CQvSoccerPlayer* player);
float OwnGoalZ(const CQvSoccerPlayer* player);
float RivalGoalZ(const CQvSoccerPlayer* player);
// |own goal z - rival goal z|; never 0, so that it can divide.
float GoalSpan(const CQvSoccerPlayer* player);
// The ball's position; the centre spot without a ball.
CQvEVector3 BallPoint();
// Where the play will be: the holder, the landing of a high ball, the target
// of a kick still under way, else the ball itself.
CQvEVector3 ExpectedBallPoint();
CQvSoccerPlayer* BallHolder();
// Match-clock seconds; 0 without a clock.
float Now();
float DistSq(const CQvEVector3& a, const CQvEVector3& b);
bool IsOneOf(int32_t demarcation, std::initializer_list<int32_t> list);

// The zone clamp of his demarcation and the match situation.
void ClampToZone(CQvSoccerPlayer* player, CQvEVector3& target);
// The offside correction: true when the target gave way to his corrected target.
bool AvoidOffside(CQvSoccerPlayer* player, CQvEVector3& target);
// The point kept margin metres inside the pitch lines it crossed.
CQvEVector3 ClampToPitch(const CQvEVector3& point, float margin);
// The exit of a leaf that the test-action mode may run: ends that mode.
void OneOffExit(CQvSoccerPlayer* player);

// The rival holding the ball; else the rival receiver of a kick that arrived
// less than a second ago; else the rival nearest the ball.
CQvSoccerPlayer* GetRivalToWatch(const CQvSoccerPlayer* player);
// The rival nearest his own goal line (the first in the rival list on a tie).
CQvSoccerPlayer* GetMostAdvancedRival(const CQvSoccerPlayer* player);
CQvSoccerPlayer* GetNearestRivalExceptHolder(const CQvSoccerPlayer* player);
// The team-mate (he included) on the ball, else his team's last kicker of a loose ball.
CQvSoccerPlayer* GetCoveredTeammate(const CQvSoccerPlayer* player);
// Of his team-mates of the demarcation, the one farthest from the own goal line.
CQvSoccerPlayer* GetTeammateOfDemarcation(const CQvSoccerPlayer* player, int32_t demarcation);
// 1.25 m goal-side of the rival he marks; false when he marks nobody.
bool GetMarkingPoint(const CQvSoccerPlayer* player, CQvEVector3& out);
// Whether a pass from the origin reaches the point past the rival players.
bool IsPointPassable(const CQvSoccerPlayer* player, const CQvEVector3& point, const CQvEVector3& origin);

// Builds the registered condition of that class on the stack, evaluates it
// once for the player and destroys it; false when no such class is known.
bool EvaluateCondition(CQvSoccerPlayer* player, const char* className, const char* nodeName, float dt);

// Runs the job on the main thread: through the pitch manager's queue, which
// its next update empties; dropped without a pitch manager.
void PostToMainThread(std::function<void()> job);

} // namespace qvoffball
