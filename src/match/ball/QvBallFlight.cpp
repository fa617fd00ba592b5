#include "match/ball/QvBallFlight.h"

#include <algorithm>
#include <cmath>

#include "core/QvECrc32.h"
#include "match/QvCommentaryManager.h"
#include "match/QvMatchEvents.h"
#include "match/QvnSimMain.h"
#include "match/ball/QvBall.h"
#include "match/pitch/QvCamp.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/states/QvMatchStates.h"
#include "match/team/QvSoccerTeam.h"
#include "match/view/QvCamera.h"

namespace {

// The penalties window's code of a scored kick.
constexpr int32_t kShootOutScored = 4;
// What a shoot-out kick saved on the line keeps of its speed.
constexpr float kLineSaveFactor = 0.3f;
// How long a penalty of open play follows its decision (the kick's label lasts as long).
constexpr float kPenaltyDecisionTime = 3.0f;

float Dot(const CQvEVector3& a, const CQvEVector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The z of the goal line the team attacks (the other end from its own goal).
float AttackedGoalZ(const CQvSoccerTeam* team)
{
    return team && team->GetDefendedSide() == 0 ? -qvpitch::kHalfLength : qvpitch::kHalfLength;
}

// The top of the post on the ball's side of x = 0 of the goal the team attacks.
CQvEVector3 PostTop(const CQvSoccerTeam* team, const CQvEVector3& ball)
{
    const float x = ball.x < 0.0f ? -qvpitch::kGoalHalfWidth : qvpitch::kGoalHalfWidth;
    return CQvEVector3(x, qvpitch::kCrossbarHeight, AttackedGoalZ(team));
}

// A scripted save changes the target: beside the post (heads) or over the bar.
void DrawSaveTarget(CQvEVector3& target, const CQvEVector3& ball)
{
    if (RandomNext() & 1u)
    {
        target.x *= RandomRange(1.5f, 2.5f);
        target.y *= RandomRange(0.0f, 1.0f);
    }
    else
    {
        target.x = ball.x + RandomRange(-2.0f, 2.0f);
        target.y *= RandomRange(1.5f, 2.0f);
    }
}

void Redirect(CQvEVector3& velocity, const CQvEVector3& from, const CQvEVector3& target)
{
    const float speed = velocity.Length();
    CQvEVector3 direction = target - from;
    const float length = direction.Length();
    velocity = length > 0.0f ? direction * (speed / length) : CQvEVector3(0.0f, 0.0f, 0.0f);
}

// A save sends the ball beside a post or over the bar. Aimed straight at
// that point it falls under the bar on its way and a slow ball drops into
// the net: it is aimed along the arc that reaches the point under gravity,
// at its own speed, or at the least speed that gets it there.
void RedirectClear(CQvEVector3& velocity, const CQvEVector3& from, const CQvEVector3& target, float gravity)
{
    const float dx = target.x - from.x, dy = target.y - from.y, dz = target.z - from.z;
    const float across = std::sqrt(dx * dx + dz * dz);
    if (!(gravity > 0.0f) || across < 0.001f)
    {
        Redirect(velocity, from, target);
        return;
    }
    float speed = velocity.Length();
    const float least = std::sqrt(gravity * (dy + std::sqrt(dy * dy + across * across))) * 1.01f;
    speed = std::max(speed, least);
    const float s2 = speed * speed;
    const float disc = std::max(s2 * s2 - gravity * (gravity * across * across + 2.0f * dy * s2), 0.0f);
    // The flatter of the two arcs.
    const float slope = (s2 - std::sqrt(disc)) / (gravity * across);
    const float c = 1.0f / std::sqrt(1.0f + slope * slope);
    velocity = CQvEVector3(dx / across * c, slope * c, dz / across * c) * speed;
}

// The touch is the pitch manager's to record (offside and the toucher
// history). The ball glanced off a body: the touch somebody planned on its
// old course will not meet it, and anybody may plan the next.
void RecordTouch(CQvSoccerPlayer* player)
{
    if (CQvCamp* camp = QvBallCamp())
    {
        camp->m_pInteractingPlayer = nullptr;
        camp->OnBallTouched(player);
    }
}

// The taker of the shoot-out kick under way.
CQvSoccerPlayer* ShootOutTaker()
{
    CQvCamp* camp = QvBallCamp();
    return camp ? camp->m_pPenaltyTaker : nullptr;
}

// When the restart state last placed the players for a corner; 0 before the first.
float LastCornerPlacementTime() { return g_pQvKickOffGameState ? g_pQvKickOffGameState->m_fCornerPlacementTime : 0.0f; }

// Whether the shot of the kicker is to be a goal (a look-ahead: nothing recorded).
bool IsShotGoal(CQvSoccerPlayer* kicker)
{
    CQvCamp* camp = QvBallCamp();
    return camp && camp->IsShotGoal(kicker, false, false);
}

bool IsRestartBeingTaken()
{
    return g_pQvMatchGameState && g_pQvKickOffGameState &&
           g_pQvMatchGameState->GetSM()->m_pCurrent == g_pQvKickOffGameState && g_pQvKickOffGameState->m_fTimer >= 0.0f;
}

// A shoot-out kick coming back out: the reactions, then the next kick or the end.
void EndShootOutKick()
{
    CQvSoccerPlayer* taker = ShootOutTaker();
    if (taker && taker->m_pTeam)
    {
        CQvCamp* camp = QvBallCamp();
        for (int32_t t = 0; camp && t < 2; ++t)
        {
            CQvSoccerTeam* team = camp->m_pTeams[t];
            if (team && team != taker->m_pTeam && team->m_tPlayers.m_iCount > 0 && team->m_tPlayers.m_arrPlayers[0])
                team->m_tPlayers.m_arrPlayers[0]->QueueAnimation("APLAUDE", 0.2f);
        }
        taker->ResetAnimationQueue();
        taker->QueueAnimation("DECEPCION", 0.2f);
    }
    if (g_pQvKickOffGameState && g_pQvKickOffGameState->IsShootOutOver())
    {
        QvFireMatchEvent<int>("ON_FINISH", g_pQvnSimMain ? g_pQvnSimMain->m_iPeriod : 4);
        g_pQvKickOffGameState->RefreshPenaltyWindow();
    }
    else if (g_pQvMatchGameState && g_pQvKickOffGameState)
        g_pQvMatchGameState->ChangeState(g_pQvKickOffGameState);
}

// The penalties window's outcome for the shoot-out kick in flight: 1 when it
// scored the kick, 0 when it decided a miss, -1 when no kick of the window is
// in flight.
int32_t ShootOutKickOutcome(const CQvBall& ball)
{
    CQvCamp* camp = QvBallCamp();
    CQvSoccerPlayer* taker = ShootOutTaker();
    int32_t result = 0;
    if (!camp || !taker || ball.m_pKicker != taker || ball.GetOwner() || !camp->GetShootOutKickResult(taker, result))
        return -1;
    return result == kShootOutScored ? 1 : 0;
}

// The goalkeeper facing the kick of the taker.
CQvSoccerPlayer* KeeperFacing(const CQvSoccerPlayer* taker)
{
    CQvCamp* camp = QvBallCamp();
    for (int32_t t = 0; camp && taker && t < 2; ++t)
        if (camp->m_pTeams[t] && camp->m_pTeams[t] != taker->m_pTeam)
            return camp->m_pTeams[t]->m_pGoalkeeper;
    return nullptr;
}

// A penalty of open play in flight, untouched since the kick: 1 when it was
// decided as a goal, 0 as a miss, -1 when no such kick is in flight.
int32_t PenaltyKickOutcome(const CQvBall& ball)
{
    // A kick that went astray is open play again once the kick's label is spent.
    if (ball.GetOwner() || !ball.m_pKicker || QvBallIsShootOut() ||
        QvBallClockTime() - ball.m_fLastKickTime > kPenaltyDecisionTime)
        return -1;
    return ball.m_iPenaltyOutcome;
}

// Either penalty's decided outcome: the shoot-out window's or the kick's own.
int32_t DecidedPenaltyOutcome(const CQvBall& ball)
{
    const int32_t shootOut = ShootOutKickOutcome(ball);
    return shootOut >= 0 ? shootOut : PenaltyKickOutcome(ball);
}

} // namespace

void CQvBallFlight::Clear()
{
    position = CQvEVector3(0.0f, 0.0f, 0.0f);
    velocity = CQvEVector3(0.0f, 0.0f, 0.0f);
    direction = CQvEVector3(0.0f, 0.0f, 0.0f);
    acceleration = CQvEVector3(0.0f, 0.0f, 0.0f);
    force = CQvEVector3(0.0f, 0.0f, 0.0f);
    spinAngle = 0.0f;
    spinRate = 0.0f;
    rollRate[0] = rollRate[1] = 0.0f;
}

void CQvBallFlight::SetVelocity(const CQvEVector3& v)
{
    velocity = v;
    const float lengthSq = v.LengthSq();
    direction = lengthSq > 0.0f ? v / std::sqrt(lengthSq) : CQvEVector3(0.0f, 0.0f, 0.0f);
}

void CQvBallFlight::Integrate(float dt, CQvEVector3& outPos, CQvEQuaternion& outRot)
{
    IntegrateMotion(dt, outPos);
    UpdateRotation(dt, outRot);
}

void CQvBallFlight::IntegrateMotion(float dt, CQvEVector3& outPos)
{
    acceleration = force / mass;
    CQvEVector3 v = velocity + acceleration * dt;
    if (linearDamping > 0.0f)
        v *= std::pow(linearDamping, dt);
    SetVelocity(v);
    position += v * dt;
    force = CQvEVector3(0.0f, 0.0f, 0.0f);
    outPos = position;
}

void CQvBallFlight::UpdateRotation(float dt, CQvEQuaternion& outRot)
{
    const float s = velocity.Length();
    if (s > 0.01f && dt > 0.0f)
    {
        rollRate[0] = s / radius / dt;
        spinRate += dt * rollRate[0];
        spinRate = std::min(spinRate, s / radius);
    }
    else
    {
        rollRate[0] = 0.0f;
        spinRate = 0.0f;
    }
    if (spinDamping > 0.0f)
        spinRate *= std::pow(spinDamping, dt);
    spinAngle += dt * spinRate;
    spinAxis.Cross(up, velocity);
    if (spinAxis.LengthSq() > 0.0f)
    {
        rotation.FromAxisAngle(spinAxis, spinAngle);
        float n = std::sqrt(rotation.x * rotation.x + rotation.y * rotation.y + rotation.z * rotation.z +
                            rotation.w * rotation.w);
        if (n > 0.0f)
            rotation = CQvEQuaternion(rotation.x / n, rotation.y / n, rotation.z / n, rotation.w / n);
    }
    else
        rotation = CQvEQuaternion();
    outRot = rotation;
}

void CQvBallFlight::Step(CQvBall& ball, float dt, bool predicting)
{
    const CQvEVector3 restore = prevOutPosition;
    prevOutPosition = outPosition;
    if (ball.m_bAttached && !predicting)
        return;

    const bool onGround = outPosition.y < radius + 0.1f && velocity.y <= 0.0f;
    linearDamping = 0.0f;
    if (onGround)
    {
        if (velocity.y > -kLandingSpeed)
        {
            linearDamping = kGroundFactor;
            if (velocity.y != 0.0f)
            {
                velocity.x *= kGroundFactor;
                velocity.z *= kGroundFactor;
            }
            velocity.y = 0.0f;
            force.y = 0.0f;
            outPosition.y = radius;
            // The integrated position rests on the ground too.
            position.y = radius;
        }
        else
        {
            velocity.x *= kGroundFactor;
            velocity.y *= -kRestitution;
            velocity.z *= kGroundFactor;
            if (!predicting)
            {
                ball.m_ahSounds[CQvBall::SOUND_GRASS].CreateInstance(nullptr, outPosition);
                ball.m_bTouched = true;
            }
        }
    }

    if (contacts.count > 0)
        ResolveContacts(ball, restore, predicting);

    // A penalty decided as a miss (by the shoot-out window, or the kick's
    // own decision in open play) never crosses the line between the posts:
    // the keeper on his line keeps it out. His dive meets the ball's path
    // only where it rests a metre before the line, after the real ball has
    // gone past, so without this the miss went in.
    const float nextZ = outPosition.z + velocity.z * dt;
    if (!predicting && QvBallIsPlaying() && velocity.z * outPosition.z > 0.0f &&
        std::fabs(nextZ) > qvpitch::kHalfLength && std::fabs(outPosition.z) <= qvpitch::kHalfLength &&
        std::fabs(outPosition.x) < qvpitch::kGoalHalfWidth && outPosition.y < qvpitch::kCrossbarHeight + radius &&
        DecidedPenaltyOutcome(ball) == 0)
    {
        velocity.z *= -kLineSaveFactor;
        velocity.x *= kLineSaveFactor;
        if (CQvSoccerPlayer* keeper = KeeperFacing(ball.m_pKicker))
            RecordTouch(keeper);
        // A penalty of open play keeps its decision for the kick's seconds:
        // the ball coming back out meets the keeper whose dive it passed, and
        // his body must not turn it back in.
        if (QvBallIsShootOut())
            EndShootOutKick();
    }

    // A predicted path is a million steps a match: the spin would only be thrown away with it.
    if (predicting)
        IntegrateMotion(dt, outPosition);
    else
        Integrate(dt, outPosition, outRotation);

    if (aimCorrection.LengthSq() > 0.0f)
    {
        CQvEVector3 s = aimCorrection;
        if (s.LengthSq() > kAimStep * kAimStep)
            s.NormalizeToLength(kAimStep);
        position += s;
        aimCorrection -= s;
    }

    if (!onGround)
        force += CQvEVector3(0.0f, -mass * ball.m_fGravity, 0.0f);
}

void CQvBallFlight::ResolveContacts(CQvBall& ball, const CQvEVector3& restore, bool predicting)
{
    CQvCamp* camp = QvBallCamp();
    CQvCamera* camera = predicting ? nullptr : QvBallCamera();
    const bool playing = QvBallIsPlaying();
    const bool shootOut = QvBallIsShootOut();
    const float now = QvBallClockTime();
    CQvSoccerPlayer* possessor = camp ? camp->m_pDesignatedPlayer : nullptr;
    float k = 1.0f;
    bool shootOutCheck = false;

    // A penalty decided as a goal (by the shoot-out window, or the kick's own
    // decision in open play) beats the keeper: he has dived the wrong way,
    // and his body standing on the ball's line must not turn it back out.
    const int32_t decided = predicting ? -1 : DecidedPenaltyOutcome(ball);
    const bool scoredKick = decided == 1;
    // One decided as a miss, coming back out from the line or the keeper,
    // passes the defenders it meets: a body turning it back would score it.
    // A touch by one of the kicker's team is a rebound, free to go in.
    const bool missedKick = decided == 0 && !shootOut;
    for (const CollisionEffect& contact : contacts)
    {
        if (scoredKick && contact.player)
            continue;
        if (missedKick && contact.player && ball.m_pKicker && velocity.z * outPosition.z < 0.0f)
        {
            if (contact.player->m_pTeam != ball.m_pKicker->m_pTeam)
                continue;
            ball.m_iPenaltyOutcome = -1;
        }
        const bool save = contact.player && std::fabs(outPosition.z) > qvpitch::kHalfLength - 20.0f && playing;

        if (camp && camp->m_bSetPieceMode && possessor && save && contact.player->m_pTeam != possessor->m_pTeam)
        {
            CQvEVector3 target = PostTop(possessor->m_pTeam, outPosition);
            if (ball.m_pKicker != possessor)
            {
                DrawSaveTarget(target, outPosition);
                if (!predicting)
                {
                    if (camera)
                        camera->StopHeartbeat();
                    RecordTouch(contact.player);
                    if (contact.player->HasAnimation("PARADA_ESPECTACULAR") && g_pCommentaryManager)
                        g_pCommentaryManager->AddComment(CQvCommentaryMessage("PARCOR"));
                }
            }
            else if (std::fmod(now, 10.0f) >= 9.0f)
            {
                target.x *= RandomRange(0.0f, 0.9f);
                const float h = qvpitch::kCrossbarHeight;
                target.y = RandomRange(-h / 2.0f, h / 2.0f);
                if (!predicting)
                    RecordTouch(contact.player);
            }
            else
                continue;
            if (ball.m_pKicker != possessor)
                RedirectClear(velocity, outPosition, target, ball.m_fGravity);
            else
                Redirect(velocity, outPosition, target);
            shootOutCheck = true;
            break;
        }

        const float threshold = now - LastCornerPlacementTime() > 60.0f ? 6.0f : 2.0f;
        if (save && ball.m_pKicker && ball.m_pKicker->m_pTeam != contact.player->m_pTeam &&
            std::fmod(now, 10.0f) < threshold && !possessor && !shootOut)
        {
            CQvEVector3 target = PostTop(ball.m_pKicker->m_pTeam, outPosition);
            DrawSaveTarget(target, outPosition);
            if (!predicting)
            {
                if (contact.player->HasAnimation("PARADA_ESPECTACULAR") && g_pCommentaryManager)
                    g_pCommentaryManager->AddComment(CQvCommentaryMessage("PARCOR"));
                if (camera)
                    camera->StopHeartbeat();
                RecordTouch(contact.player);
            }
            RedirectClear(velocity, outPosition, target, ball.m_fGravity);
            continue;
        }

        if (Dot(velocity, contact.normal) >= 0.0f || IsRestartBeingTaken())
            continue;
        velocity -= contact.normal * (2.0f * Dot(velocity, contact.normal));
        outPosition = restore;
        prevOutPosition = restore;
        k = contact.strength;
        if (contact.player)
        {
            if (!predicting)
            {
                RecordTouch(contact.player);
                if (camera)
                    camera->StopHeartbeat();
            }
        }
        else
        {
            const float speed = velocity.Length();
            if (playing && speed > 0.0f)
                k = std::max(k, kMinContactSpeed / speed);
            if (ball.m_tKick.m_iTrajectoryMode == CQvKickDesc::kShot && ball.m_pKicker && playing && contact.bar)
            {
                // The shoot-out never asks: its test would end the shoot-out from a predicted path.
                const bool goal = !shootOut && IsShotGoal(ball.m_pKicker);
                const float sign = (outPosition.z >= 0.0f) == goal ? 1.0f : -1.0f;
                velocity.z = sign * std::fabs(velocity.z);
            }
            else if (contact.normal.y >= 0.98f && k > 0.0f)
            {
                if (outPosition.z > 0.0f)
                    velocity.z = std::max(velocity.z, kRoofPush / k);
                else
                    velocity.z = std::min(velocity.z, -kRoofPush / k);
            }
        }
        if (!predicting && !contact.sound.IsEmpty() && velocity.LengthSq() > 25.0f)
            contact.sound.CreateInstance(nullptr, outPosition);
        shootOutCheck = true;
        break;
    }

    velocity *= k;
    position = outPosition;
    force = CQvEVector3(0.0f, 0.0f, 0.0f);
    acceleration = CQvEVector3(0.0f, 0.0f, 0.0f);
    spinRate = 0.0f;
    rollRate[0] = rollRate[1] = 0.0f;
    contacts.Free();
    aimCorrection = CQvEVector3(0.0f, 0.0f, 0.0f);

    // A shoot-out kick coming back toward the centre ends that kick.
    if (shootOutCheck && !predicting && shootOut && playing && velocity.z * outPosition.z < 0.0f)
        EndShootOutKick();
}
