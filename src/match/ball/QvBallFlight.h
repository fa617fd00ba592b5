// The ball's own small physics: gravity, semi-implicit Euler steps, a ground
// with bounce and rolling drag, a visual spin, and the contacts that other
// code pushes and the next step resolves. The same step, with `predicting`
// set, runs on a copy of the state to draw the ball's predicted path.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "core/math/QvEMath.h"
#include "effects/QvEEffect.h"

class CQvBall;
class CQvGoalBar;
class CQvSoccerPlayer;

// Pitch and goal figures the ball works with (metres, the pitch centred on
// the origin, side 0's goal at +z).
namespace qvpitch {
inline constexpr float kHalfWidth = 30.0f;
inline constexpr float kHalfLength = 52.45f;
// Half the distance between the posts.
inline constexpr float kGoalHalfWidth = 3.66f;
inline constexpr float kCrossbarHeight = 2.44f;
} // namespace qvpitch

// One pending contact of the ball.
struct CollisionEffect
{
    // Unit normal of the surface hit, pointing away from it.
    CQvEVector3 normal{0.0f, 1.0f, 0.0f};
    // Speed factor applied after the reflection.
    float strength = 0.0f;
    // Played at the contact when the ball is fast enough; may be empty.
    CQvEEffect sound;
    CQvSoccerPlayer* player = nullptr;
    // The goal post or crossbar hit, or null.
    CQvGoalBar* bar = nullptr;
};

struct CQvBallFlight
{
    static constexpr float kMass = 0.45f;
    // Slower downward speeds come to rest, faster ones bounce.
    static constexpr float kLandingSpeed = 1.5f;
    static constexpr float kRestitution = 0.6f;
    // Horizontal factor at every bounce and landing, and the rolling drag per second.
    static constexpr float kGroundFactor = 0.6f;
    static constexpr float kMinContactSpeed = 5.0f;
    static constexpr float kRoofPush = 2.5f;
    static constexpr float kAimStep = 0.05f;

    CQvBallFlight() = default;

    // Stops the ball where it is: motion, forces and spin to zero.
    void Clear();
    void SetVelocity(const CQvEVector3& v);
    void AddForce(const CQvEVector3& f) { force += f; }
    void Integrate(float dt, CQvEVector3& outPos, CQvEQuaternion& outRot);
    // The same without the spin, which moves nothing: only the ball's model shows it.
    void IntegrateMotion(float dt, CQvEVector3& outPos);
    void UpdateRotation(float dt, CQvEQuaternion& outRot);
    // One physics step for the ball. A predicting step changes nothing but
    // this state: no sounds, no touches, no events, no random draws of the
    // match's generator; nor does it turn the spin, which no path reads.
    void Step(CQvBall& ball, float dt, bool predicting);

    CQvEVector3 position{0.0f, 0.0f, 0.0f};
    CQvEVector3 velocity{0.0f, 0.0f, 0.0f};
    CQvEVector3 direction{0.0f, 0.0f, 0.0f};
    CQvEVector3 acceleration{0.0f, 0.0f, 0.0f};
    CQvEVector3 force{0.0f, 0.0f, 0.0f};
    float spinAngle = 0.0f;
    float spinRate = 0.0f;
    float rollRate[2] = {0.0f, 0.0f};
    float mass = kMass;
    CQvEVector3 spinAxis{1.0f, 0.0f, 0.0f};
    CQvEVector3 up{0.0f, 1.0f, 0.0f};
    CQvEQuaternion rotation;
    float linearDamping = 0.5f;
    float spinDamping = 0.01f;
    CQvEVector3 outPosition{0.0f, 0.0f, 0.0f};
    CQvEVector3 prevOutPosition{0.0f, 0.0f, 0.0f};
    CQvEQuaternion outRotation;
    // Remaining offset to apply, at most kAimStep per step.
    CQvEVector3 aimCorrection{0.0f, 0.0f, 0.0f};
    TQvEDArray<CollisionEffect> contacts;
    // The ball's radius for the spin; the ball keeps it in step.
    float radius = 0.11f;

private:
    // Resolves the pending contacts; false when no contact changed anything.
    void ResolveContacts(CQvBall& ball, const CQvEVector3& restore, bool predicting);
};
