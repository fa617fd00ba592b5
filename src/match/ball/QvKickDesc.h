// A kick as restarts, behaviour-tree actions and delayed kick messages
// prepare it and the footballer hands it to the ball. The ball keeps a copy
// of the last one, which the offside rule, the camera and the goal sequence
// read. A plain value: copying it copies the animation name.
#pragma once

#include <cstdint>
#include <string>

#include "core/math/QvEMath.h"

class CQvEAnim;
class CQvSoccerPlayer;
struct SQueuedMessage;

struct CQvKickDesc
{
    // Trajectory modes.
    static constexpr int32_t kLob = 0;
    static constexpr int32_t kShot = 1;
    static constexpr int32_t kPass = 2;
    // Check kinds (the aim of the finished trajectory).
    static constexpr int32_t kAimShotAtGoal = 4;
    static constexpr int32_t kAimOrdinary = 6;
    // Pass kind of a kick in open play.
    static constexpr int32_t kPassNone = 6;
    // Kick kind of a kick without a label.
    static constexpr int32_t kKickKindNone = 29;

    CQvKickDesc() { Reset(); }
    // Every field back to its default; the animation becomes "PASS".
    void Reset();
    // The one default record, built on the first call.
    static const CQvKickDesc& GetDefault();

    // Whether the velocity is the "not given" mark (every bit of x set). For
    // the ball this also asks for a pass led ahead of the receiver.
    bool HasNoVelocity() const;
    // Whether the target lies outside the goal frame: above the crossbar, or
    // for a given shot target beyond a post.
    bool IsOffTarget() const;
    // Kick kinds 17 to 20: the ones a team gives its dead-ball restarts.
    bool IsRestartKick() const { return m_iKickKind >= 17 && m_iKickKind <= 20; }

    // Where the ball is to be played; all zero: not given.
    CQvEVector3 m_vTarget;
    // The launch velocity (m/s), an offset from the ball, or the "not given" mark.
    CQvEVector3 m_vVelocity;
    // The receiving player; null for a ball into space.
    CQvSoccerPlayer* m_pReceiver = nullptr;
    // The kicker's animation.
    std::string m_sAnimation;
    // 0 lob, 1 shot, 2 pass; other values: a pass with a searched elevation.
    int32_t m_iTrajectoryMode = kPass;
    // 1.0 is 27.77 m/s before the kicker's power.
    float m_fForceFactor = 1.0f;
    bool m_bContactSound = true;
    // Dropped at the contact moment when the receiver can no longer be served.
    bool m_bCancelIfUnconfirmed = false;
    // Handed to the team's pass target when the kick registers its receiver.
    bool m_bPassTargetFlag = false;
    // The ball may refine a pass into one that bounces on its way (lofted solver).
    bool m_bAllowBouncePass = true;
    // The ball may refine a pass into a fast, flat one (driven solver).
    bool m_bAllowFastPass = true;
    // The pass is in progress: keeps other players off the ball until the
    // highlight end time.
    bool m_bHighlight = false;
    // The target already leads the receiver: used unchanged, looser solver tolerance.
    bool m_bLeadsReceiver = false;
    // The commentary treats the kick as a clearance.
    bool m_bClearanceComment = false;
    // 4 a shot at goal, 6 an ordinary ball: the trajectory is aimed through the target.
    int32_t m_iCheckKind = kAimOrdinary;
    // 2 to 5 team passes, 6 open play; other values mark restart kicks (0 a penalty).
    int32_t m_iPassKind = kPassNone;
    // Filled by the kicker at the contact moment.
    bool m_bContactFlag = false;
    // The animation set of the kicking action; cleared when the kick times out.
    CQvEAnim* m_pContactData = nullptr;
    // The kicker's order (set-piece message) that the kick consumes.
    SQueuedMessage* m_pOrder = nullptr;
    // The kicking side's play label (28 corner, 21 penalty, 22 shoot-out penalty, 23 pass for a finish).
    int32_t m_iKickKind = kKickKindNone;
    // Match-clock time until which the pass is in progress.
    float m_fHighlightEndTime = -3.4028235e38f;
    // Match-clock time at which the ball is expected at the target.
    float m_fArrivalTime = 0.0f;
    // Set on kicks the commentary leaves alone.
    bool m_bNoCommentary = false;
    // Set at the contact: the kick is not tried again (no touch was pending), and it was not played with a hand.
    bool m_bNoRetry = false;
    bool m_bFoot = true;
    // The ball play picked the receiver itself (no plan found one).
    bool m_bReceiverChosen = false;
};
