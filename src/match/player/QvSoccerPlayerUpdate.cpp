// The match player's main-thread steps of a frame: the update before the
// tree and animation jobs (orders, haste and gait, the avoidance body, the
// zone grid, the animation events) and the post-update after them (the body
// from the animated model, the keeper's line, the head and the ball carry).
#include <algorithm>
#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bt/TreeNodeLeaf.h"
#include "club/QvnJugador.h"
#include "core/QvECrc32.h"
#include "core/QvEHelpers.h"
#include "core/QvEProfiler.h"
#include "match/QvPhysicsManager.h"
#include "match/QvTemporaryConditions.h"
#include "match/QvnSimMain.h"
#include "match/QvnTeamStats.h"
#include "match/ball/QvBall.h"
#include "match/pitch/QvCamp.h"
#include "match/pitch/QvGoal.h"
#include "match/pitch/QvPitchGrid.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/player/QvSoccerPlayerModel.h"
#include "match/player/QvSoccerPlayerQueries.h"
#include "match/states/QvMatchClock.h"
#include "match/states/QvMatchStates.h"
#include "match/team/QvSoccerTeam.h"
#include "match/view/QvCamera.h"

using namespace qvplayer;

namespace {

constexpr int32_t kGoalkeeperSoccerPlayerUpdate = QVN_DEMARCACION_PORTERO;
constexpr float kArrivalSq = 0.1681f;
// The longest spell of holding the ball, the retention leaves' own.
constexpr float kLongestHold = 10.0f;

// The retention leaves bound a spell of holding the ball, but a tree that
// swings between them and the runs with the ball (which never pass) leaves
// them before the deadline and may hold on for a minute and more. Past the
// spell, once a second while no order of his is waiting, the holder plays
// his team's pass, or clears the ball when it finds nobody. The choosers'
// fallback (a pass at whoever is nearest, dropped at contact when nobody
// confirms it) would keep him holding on, so it counts as nobody found.
void GiveUpALongHold(CQvSoccerPlayer& p, float dt)
{
    const float held = p.m_fTimeWithBall;
    if (!(held > kLongestHold) || static_cast<int32_t>(held) == static_cast<int32_t>(held - dt) || p.m_bPassPending ||
        p.m_bShotPending || !p.m_pTeam || !QvBallIsPlaying())
        return;
    CQvKickDesc kick;
    if (!p.m_pTeam->ChooseBallPlay(&p, kick, false) || kick.m_bCancelIfUnconfirmed)
        p.m_pTeam->PlanClearance(kick, &p);
    p.RequestKick(kick);
}

// The holder keeps the ball at most this far ahead of him (m).
constexpr float kHolderLead = 1.0f;
// Past this distance the post-update pulls the holder back to the ball (m).
constexpr float kHolderLeash = 1.75f;
constexpr float kDriveGap = 0.2f;
constexpr float kDriveWalkSpeed = 2.0f;
// The ball's touch counter at its maximum: a ball let go counts as played.
constexpr int32_t kMaxTouches = 255;

bool Playing() { return QvBallIsPlaying(); }

bool IsGoalkeeper(const CQvSoccerPlayer& p) { return p.m_iDemarcacion == kGoalkeeperSoccerPlayerUpdate; }

CQvEVector3 FlatSoccerPlayerUpdate(const CQvEVector3& v) { return CQvEVector3(v.x, 0.0f, v.z); }

// The model's head bone; its gloves hang on bones 20 and 21.
constexpr int32_t kHeadBoneSoccerPlayerUpdate = 13;

// The head may turn this far (radians) from where the animation points it.
constexpr float kHeadTurnLimit = 1.0471976f;
constexpr float kHeadLookRate = 0.05f;

// Turns the model's head about the vertical towards the point: the turn eases
// in (look keeps it between frames) and only rotates the head bone, so the
// body and the head's own position stay as animated.
void TurnHeadTowards(CQvE3DPhysiqueObject& model, const CQvEVector3& point, float weight, CQvEQuaternion& look,
                     CQvEQuaternion& pose, CQvEQuaternion& written)
{
    const CQvEBoneState& head = *model.GetBone(static_cast<uint32_t>(kHeadBoneSoccerPlayerUpdate));
    if (!(head.m_qLocalRotation == written))
        pose = head.m_qLocalRotation;
    const int32_t parentBone = head.m_iParent;
    const CQvEMatrix parent = parentBone >= 0 && parentBone < kHeadBoneSoccerPlayerUpdate
                                  ? model.GetBoneWorldMatrix(parentBone)
                                  : CQvEMatrix(model.GetWorldMatrix());
    CQvEMatrix local;
    plat::D3DXMatrixRotationQuaternion(&local, &pose);
    local.m[3][0] = head.m_vLocalPosition.x;
    local.m[3][1] = head.m_vLocalPosition.y;
    local.m[3][2] = head.m_vLocalPosition.z;
    // Of the head's world matrix (local * parent) only the four elements read, each summed as the
    // whole product sums it.
    const auto world = [&local, &parent](int i, int j) {
        return local.m[i][0] * parent.m[0][j] + local.m[i][1] * parent.m[1][j] + local.m[i][2] * parent.m[2][j] +
               local.m[i][3] * parent.m[3][j];
    };
    // Forward is -z, as for the body.
    const float fx = -world(2, 0);
    const float fz = -world(2, 2);
    const float tx = point.x - world(3, 0);
    const float tz = point.z - world(3, 2);
    float d = 0.0f;
    if (fx * fx + fz * fz > 1e-8f && tx * tx + tz * tz > 1e-8f)
    {
        d = std::atan2(tx, tz) - std::atan2(fx, fz);
        d = std::remainder(d, 6.2831853f);
        d = std::clamp(d, -kHeadTurnLimit, kHeadTurnLimit);
    }
    CQvEQuaternion turn;
    turn.FromAxisAngle(CQvEVector3(0.0f, 1.0f, 0.0f), d);
    CQvEQuaternion eased;
    plat::D3DXQuaternionSlerp(&eased, &look, &turn, kHeadLookRate);
    look = eased;

    // The vertical seen from the parent bone: the turn is applied after the
    // animated rotation, in the parent's frame.
    CQvEVector3 up(parent.m[0][1], parent.m[1][1], parent.m[2][1]);
    const float len = up.Length();
    if (!(len > 1e-6f))
        return;
    up *= 1.0f / len;
    CQvEQuaternion inParent;
    inParent.FromAxisAngle(up, 2.0f * std::atan2(look.y, look.w));
    const CQvEQuaternion target = pose * inParent;
    CQvEQuaternion blended;
    plat::D3DXQuaternionSlerp(&blended, &pose, &target, std::clamp(weight, 0.0f, 1.0f));
    model.SetBoneLocalRotation(static_cast<uint32_t>(kHeadBoneSoccerPlayerUpdate), blended);
    written = blended;
}

bool IsFinite(const CQvEVector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool IsUnset(float f)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    return bits == 0xFFFFFFFFu;
}

const char* HasteName(int32_t haste)
{
    switch (haste)
    {
    case 1: return "ALERTA";
    case 2: return "HASTE_LITTLE";
    case 3: return "HASTE_NORMAL";
    case 4: return "HASTE_GREAT";
    case 5:
    case 6: return "HASTE_BLAZING";
    case 7: return "CELEBRANDO";
    default: return nullptr;
    }
}

// Step 20: the four cells under his square, each moved from its old cell's set to the new one.
void RefileInGrid(CQvSoccerPlayer& p)
{
    CQvPitchGrid* grid = g_pCamp ? g_pCamp->m_pGrid : nullptr;
    if (!grid || p.m_iAgentId < 0)
        return;
    p.m_tGridPosition = p.m_tPosition;
    grid->GetBoxCells(p.m_tGridPosition, p.m_fGridExtentX, p.m_fGridExtentZ, p.m_aiGridCells);
    const int32_t cells = static_cast<int32_t>(grid->m_lstCells.size());
    for (int32_t k = 0; k < 4; ++k)
    {
        const int32_t now = p.m_aiGridCells[k];
        const int32_t before = p.m_aiPrevGridCells[k];
        if (now == before || now < 0 || now >= cells)
            continue;
        if (before >= 0 && before < cells)
            grid->m_lstCells[static_cast<size_t>(before)].m_setOccupants.erase(p.m_iAgentId);
        grid->m_lstCells[static_cast<size_t>(now)].m_setOccupants.insert(p.m_iAgentId);
        std::swap(p.m_aiGridCells[k], p.m_aiPrevGridCells[k]);
    }
    // Two corners may share a cell: one corner leaving the cell another one
    // has just entered took him out of it, and the ball's contacts, which
    // read the cells, then passed through him there.
    for (int32_t k = 0; k < 4; ++k)
    {
        const int32_t cell = p.m_aiPrevGridCells[k];
        if (cell >= 0 && cell < cells)
            grid->m_lstCells[static_cast<size_t>(cell)].m_setOccupants.insert(p.m_iAgentId);
    }
}

} // namespace

void CQvSoccerPlayer::Update(float dt)
{
    struct Hold
    {
        CQvMatchLock& cs;
        explicit Hold(CQvMatchLock& c) : cs(c) { cs.Enter(); }
        ~Hold() { cs.Leave(); }
    } hold(m_csUpdate);
    CQvBall* ball = g_pBall;
    CQvCamp* camp = g_pCamp;
    const float now = QvMatchTime();
    const CQvEVector3 ballAtStart = ball ? ball->GetPosition() : CQvEVector3(0.0f, 0.0f, 0.0f);

    // 1. The distance he covered.
    const float covered = ApproxDistance(m_tPosition.x - m_tPrevPosition.x, m_tPosition.z - m_tPrevPosition.z);
    if (m_pTeam && m_pTeam->m_pStats && m_pJugador)
        m_pTeam->m_pStats->AddPlayerDistance(m_pJugador->m_uId, covered);
    m_tPrevPosition = m_tPosition;

    // 2, 3. The debug speed-up and the test harness.
    const bool fast = IsFastMode();
    RunTestHarness(dt);
    ShowRequestedPlates();

    // 4. The one-off action runs until it succeeds.
    if (m_pOneOffAction && m_pOneOffAction->Update(dt) == 1)
    {
        m_pOneOffAction->OnExit(false);
        m_pOneOffAction->PropagateHook();
        delete m_pOneOffAction;
        m_pOneOffAction = nullptr;
    }

    // 5. Whether he is the pass's target now.
    const bool amIPassTarget = AmIPassTarget(*this);

    // 6. The rehearsed-play step.
    UpdateRehearsedStep(amIPassTarget);

    // 7. Possession.
    CQvSoccerPlayer* holder = ball ? ball->GetOwner() : nullptr;
    const bool holds = holder == this;
    if (holds)
    {
        CQvEProfileScope scope("BalonMio");
        m_tAnimDrive.m_fTurnLimit = FLT_MAX;
        UpdatePendingKick();
        m_fTimeWithBall += dt;
        m_fCarryTime += dt;
        GiveUpALongHold(*this, dt);
    }
    else
    {
        CQvEProfileScope scope("BalonNoMio");
        m_tAnimDrive.m_fTurnLimit = 0.785398f;
        m_fTimeWithBall = 0.0f;
        m_fCarryTime = 0.0f;
        m_tHalfFacing = m_tFacing * 0.5f;
    }

    // 8. The chosen receiver's contact point.
    if (camp && camp->m_pPassReceiver == this && (!holder || holds))
        GuideBallToContact(dt);

    // 9. His distance to a loose ball.
    if (!ball || holder)
        m_fBallDistSq = m_fPrevBallDistSq = FLT_MAX;
    else
    {
        m_fPrevBallDistSq = m_fBallDistSq;
        m_fBallDistSq = (ball->GetPosition() - m_tPosition).LengthSq();
    }

    // 10. His formation point.
    if (now > m_fNextDemarcacionTime)
        ComputeDemarcation();

    // 11. A knock-down plays the fall and loses the ball.
    if (m_bKnockDown)
    {
        const bool faceDown = (RandomNext() & 1u) != 0;
        ResetAnimationQueue();
        m_tAnimQueue.QueueAnim(HashName(faceDown ? "GOLPEADO_BOCAABAJO" : "GOLPEADO_BOCAARRIBA"), 0, 0, 0.2f, FLT_MAX);
        m_tAnimQueue.QueueAnim(HashName(faceDown ? "WAKEUP_BOCAABAJO" : "WAKEUP_BOCAARRIBA"), 0, 0, 0.2f, FLT_MAX);
        m_tAnimQueue.QueueStep();
        if (ball && ball->GetOwner() == this)
        {
            ball->m_iContactCount = kMaxTouches;
            ball->m_iAvailable = ball->m_iCapacity;
            ball->SetOwner(nullptr);
            m_fLastOrderTime = now;
        }
        holder = ball ? ball->GetOwner() : nullptr;
        m_bKnockDown = false;
    }
    const bool holding = holder == this;

    // 12. Orders done on arrival.
    if (m_tPursue.m_bActive && m_tPursue.m_pTarget &&
        DistSq2D(m_tPursue.m_pTarget->GetPosition(), m_tPosition) < kArrivalSq)
        m_tPursue.m_bActive = false;
    if (m_tSeek.m_bActive && DistSq2D(m_tSeek.m_tTarget, m_tPosition) < kArrivalSq)
        m_tSeek.m_bActive = false;

    // 13. How fast he moves.
    {
        CQvEProfileScope scope("Haste");
        UpdateHaste(holder);
    }

    // 14. Velocity from the steering, within his run speed.
    UpdateSteeringBehaviours();
    m_tVelocity = m_tDesiredVelocity;
    m_fSpeed = m_tVelocity.Length();
    const float runSpeed = GetRunSpeed();
    if (runSpeed < m_fSpeed && m_fSpeed > 0.0f)
        m_tVelocity = m_tVelocity * (runSpeed / m_fSpeed);

    // 15. The avoidance body leads him.
    const bool hasBody = g_pPhysicsManager && m_iAgentId >= 0 && m_iAgentId < CQvPhysicsManager::kBodyCount;
    if (hasBody)
    {
        const float follow = fast ? 10.0f : m_fSpeedFactor;
        const CQvEVector3 body = g_pPhysicsManager->GetPosition(m_iAgentId);
        m_tPosition = m_tPosition + (body - m_tPosition) * follow;
        g_pPhysicsManager->SetPosition(m_iAgentId, m_tPosition);
        g_pPhysicsManager->SetPreferredVelocity(m_iAgentId, m_tVelocity);
    }

    // 16. Where he is going.
    if (m_tPursue.m_bActive && m_tPursue.m_pTarget)
        m_tMoveTarget = m_tPursue.m_pTarget->GetPosition();
    else if (m_tSeek.m_bActive)
        m_tMoveTarget = m_tSeek.m_tTarget;
    else
        m_tMoveTarget = m_tPosition;
    m_tAnimDrive.m_tTarget = m_tMoveTarget;
    m_bMoveTargetSet = m_tMoveTarget != m_tPosition;

    // 17. The holder runs at the ball, or stands by it.
    if (holding && ball)
    {
        const CQvEVector3 b = ball->GetPosition();
        if (!Playing())
        {
            m_tAnimDrive.m_tTarget = m_tMoveTarget = m_tPosition;
            m_bMoveTargetSet = false;
        }
        else if (m_bMoveTargetSet)
        {
            const CQvEVector3 back = FlatSoccerPlayerUpdate(m_tPosition - b);
            const float l = back.Length();
            m_tAnimDrive.m_tTarget = b + Normalised(back) * std::min(kHolderLead, l - 1.0f);
        }
        else if (ball->GetSpeed() <= 0.01f)
            m_tAnimDrive.m_tTarget = m_tPosition;
        else
            m_tAnimDrive.m_tTarget = b + Normalised(FlatSoccerPlayerUpdate(m_tPosition - b)) * 0.5f;
    }

    // 18. Debug: the ball at his feet.
    if (fast && holding && ball)
        ball->Translate(m_tPosition + m_tFacing - ball->GetPosition());

    // 19. The ball kept level with his front while he runs.
    if (m_bMoveTargetSet && ball && holding && !(camp && camp->m_pPassReceiver == this))
    {
        const float w = std::clamp(10.0f * Dot(m_tFacing, Normalised(m_tMoveTarget - m_tPosition)), 0.0f, 1.0f);
        const float a = w * Dot(m_tFacing, m_tPosition - ball->GetPosition());
        if (a > 0.0f)
            ball->Translate(m_tFacing * a);
    }

    // 20. The zone grid.
    {
        CQvEProfileScope scope("UpdateZoneGrid");
        // The pitch's normalised frame: u across from the x = -30 line, v along from side 0's goal line.
        m_fPitchU = (m_tPosition.x + 30.0f) / 60.0f;
        m_fPitchV = (52.45f - m_tPosition.z) / 104.9f;
        RefileInGrid(*this);
    }

    // 21. The visited list of the last tick, and his perceptions.
    ClearVisited();
    UpdatePerceptions();

    // 22. The animation advance: the queue carries his body from where the avoidance left it.
    {
        m_tAnimQueue.m_vRootPosition = m_tPosition;
        m_tAnimQueue.m_vRootVelocity = m_tVelocity;
        for (int32_t i = 0, n = fast ? 10 : 1; i < n; ++i)
            AdvanceAnimation(dt * m_fSpeedFactor);
    }

    // 23. The chosen receiver's touch is over once his queue holds no animation.
    if ((camp && camp->m_pPassReceiver == this) || m_bFakeTouch)
    {
        if (m_tAnimQueue.GetPendingAnimIndex() < 0)
        {
            if (camp && camp->m_pPassReceiver == this)
                camp->m_pPassReceiver = nullptr;
            m_bFakeTouch = false;
        }
    }
    // His planned touch is over: his animation ended after kicking the ball
    // away, or without meeting it (a kick with nothing to play, a control
    // that missed). While he stayed the interacting player nobody, his side
    // or the other, could plan the next touch.
    if (camp && camp->m_pInteractingPlayer.load(std::memory_order_relaxed) == this &&
        m_tAnimQueue.GetPendingAnimIndex() < 0 && !(g_pBall && g_pBall->GetOwner() == this))
    {
        CQvSoccerPlayer* self = this;
        camp->m_pInteractingPlayer.compare_exchange_strong(self, nullptr, std::memory_order_relaxed);
    }

    // 24. Tackle attempts older than the window go.
    for (uint32_t i = 0; i < m_arrTackleAttempts.count;)
    {
        if (now - m_arrTackleAttempts[i].second >= m_fTackleWindow)
            m_arrTackleAttempts.RemoveAt(i, false);
        else
            ++i;
    }

    // 25. The animation events of the frame.
    {
        const std::vector<SAnimEvent> events = std::move(m_arrFrameEvents);
        m_arrFrameEvents.clear();
        for (const SAnimEvent& event : events)
        {
            CQvEProfileScope scope("Events");
            HandleAnimationEvent(event);
        }
    }

    // 26. Bookkeeping.
    {
        CQvEProfileScope scope("Final");
        UpdateBookkeeping(ballAtStart, amIPassTarget);
    }
}

void CQvSoccerPlayer::UpdateHaste(const CQvSoccerPlayer* holder)
{
    CQvCamp* camp = g_pCamp;
    CQvBall* ball = g_pBall;
    const float now = QvMatchTime();
    const bool keeper = IsGoalkeeper(*this);
    const bool keeperBall = holder && IsGoalkeeper(*holder);
    const bool far = DistSq2D(m_tSeek.m_tTarget, m_tPosition) > 9.0f;
    const bool holds = holder == this;
    const int32_t request = m_iHasteRequest;
    int32_t e = 0;
    if (now < m_fRushUntil && m_bMoveTargetSet)
        e = !keeper && keeperBall && far ? 4 : 6;
    else if (request != 0)
        e = !keeper && keeperBall && far ? 4 : request;
    else if (keeper)
        e = g_pQvnSimMain && g_pQvnSimMain->m_iPeriod == 4 ? 1 : 0;
    else
        e = keeperBall && far ? 4 : 0;

    if (camp && camp->m_pCelebratingScorer == this)
        e = 7;
    // A keeper without a request stands (or waits alert in a shoot-out).
    else if (e == 0 && m_iHaste != 6 && !keeper)
    {
        const bool farFromBall = ball && (m_tSeek.m_tTarget - ball->GetPosition()).LengthSq() > 484.0f;
        e = farFromBall && !holds && !keeperBall ? 2 : m_iGait;
    }
    // The user's player walks at his own pace, but the scorer still celebrates.
    if (m_bSelected && e != 7)
        e = 3;
    m_iHasteComputed = e;
    if (m_iHaste >= 3 && e == 2 && holds && ball && ball->GetSpeed() > 0.5f)
        e = 5;

    const bool playing = Playing();
    const bool steering = m_tSeek.m_bActive || m_tPursue.m_bActive;
    m_tAnimDrive.m_bResetToIdle = false;
    if (playing && (holds || (e >= 4 && steering)))
    {
        m_tAnimDrive.m_bLookAtBall = false;
        // A turn not yet begun gives way to running.
        static const uint32_t kTurnCrc = Crc32String(CQvEString("ROT"));
        const CQvEAnimCommand* pending = m_tAnimQueue.GetPendingCommand();
        const TQvEDArray<CQvEAnimCommand>& commands = m_tAnimQueue.m_arrCommands;
        if (pending && pending->m_uKind != QVANIMCMD_ANIM_INDEX && pending->m_uAnim == kTurnCrc && commands.count &&
            !commands[0].m_bStarted && !AnimIsBusy(m_tAnimQueue))
            m_tAnimQueue.Reset(false);
    }
    else
        m_tAnimDrive.m_bLookAtBall = true;
    m_tAnimDrive.m_bRunning = playing && (holds || e >= 4);
    m_tAnimDrive.m_bSpeedOverride = e == 6;
    m_tAnimDrive.m_fSpeedOverride = e == 6 ? 8.0f : 0.0f;

    // The tags' checksums, worked out once: every player asks for them every frame.
    static const std::array<uint32_t, 8> kHasteCrcs = [] {
        std::array<uint32_t, 8> crcs{};
        for (int32_t i = 0; i < 8; ++i)
            if (const char* name = HasteName(i))
                crcs[static_cast<size_t>(i)] = HashName(name);
        return crcs;
    }();
    static const uint32_t kWithBall = HashName("CON_BALON");
    static const uint32_t kWithoutBall = HashName("SIN_BALON");
    static const uint32_t kKeeper = HashName("GK");
    m_tAnimDrive.m_arrTags.clear();
    if (HasteName(e))
        m_tAnimDrive.m_arrTags.push_back(kHasteCrcs[static_cast<size_t>(e)]);
    m_tAnimDrive.m_arrTags.push_back(holds ? kWithBall : kWithoutBall);
    if (keeper)
        m_tAnimDrive.m_arrTags.push_back(kKeeper);

    StepSpeedFactor();
    m_tAnimDrive.m_bFarLook = ball && (ball->GetPosition() - m_tPosition).LengthSq() > 100.0f && now > m_fPassDueTime;
    // Bodies move twice as fast while the camera's slow-motion sequence runs.
    const CQvCamera* camera = QvBallCamera();
    m_tAnimDrive.m_fTimeScale = camera && camera->IsSlowMotionRunning() ? 2.0f : 1.0f;
    m_iHaste = e;
    m_iHasteRequest = 0;
}

void CQvSoccerPlayer::UpdateGait()
{
    if (m_iGait == 0)
    {
        m_iGait = 2;
        m_fGaitLevel = 0.0f;
    }
    if (!Playing() || m_iHaste < 2 || m_iHaste > 5)
        return;
    const float t = g_pMatchClock ? g_pMatchClock->GetDeltaTime() : 0.0f;
    const int32_t gait = m_iGait - 2;
    const int32_t haste = m_iHaste - 2;
    if (gait > haste)
        m_fGaitLevel -= 0.33f * t;
    else if (gait < haste)
        m_fGaitLevel += 2.0f * t;
    else if (m_fGaitLevel > static_cast<float>(gait) + 0.5f)
        m_fGaitLevel -= t;
    else
        m_fGaitLevel += t;
    m_fGaitLevel = std::clamp(m_fGaitLevel, 0.0f, 4.0f);
    m_iGait = 2 + std::min(3, static_cast<int32_t>(m_fGaitLevel));
}

void CQvSoccerPlayer::UpdateBookkeeping(const CQvEVector3& ballAtStart, bool amIPassTarget)
{
    CQvCamp* camp = g_pCamp;
    CQvBall* ball = g_pBall;
    const float now = QvMatchTime();
    const CQvSoccerPlayer* holder = ball ? ball->GetOwner() : nullptr;
    const int32_t side = m_pTeam ? m_pTeam->GetDefendedSide() : 0;

    // 1. Pass preference: his depth, a deep full-back or winger preferred while the way ahead is blocked.
    m_fPassPreference = GetDistanceAlongLengthToRivalGoal();
    if (camp)
    {
        const bool deep = side == 0 ? ballAtStart.z <= camp->m_afPassPreferenceLine[0]
                                    : ballAtStart.z >= camp->m_afPassPreferenceLine[1];
        if (deep && !IsForwardConeClear(ballAtStart, m_pTeam))
        {
            if (m_iDemarcacion == 0x200)
                m_fPassPreference -= 10000.0f;
            else if (m_iDemarcacion == 0x4000)
                m_fPassPreference -= 5000.0f;
        }
    }

    // 2. The name over him while he is in the play.
    bool visible = Playing() && (holder == this || amIPassTarget || (camp && camp->m_pPassReceiver == this) ||
                                 (holder && holder->m_pNearestRival == this));
    if (!Playing() && camp && g_pQvKickOffGameState && g_pQvMatchGameState &&
        g_pQvMatchGameState->GetSM()->m_pCurrent == g_pQvKickOffGameState &&
        g_pQvKickOffGameState->m_eKind == E_TIPO_SAQUE_CENTRO && g_pQvKickOffGameState->m_fTimer < 0.0f)
    {
        // The offside man of the side the ball lies in front of.
        const CQvSoccerTeam* first = camp->m_pTeams[0];
        const bool firstGoalAhead = first && first->GetOwnGoalCentre().z > 0.0f;
        const CQvSoccerTeam* team = (ballAtStart.z > 0.0f) == firstGoalAhead ? camp->m_pTeams[1] : first;
        visible = team && team->m_pOffsidePlayer == this;
    }
    const float target = visible ? 0.66f : 0.0f;
    if (m_fMarkerAlpha < target)
        m_fMarkerAlpha = std::min(target, m_fMarkerAlpha + 0.05f);
    else
        m_fMarkerAlpha = std::max(target, m_fMarkerAlpha - 0.05f);
    if (m_fMarkerAlpha > 0.0f)
        DrawDebugString3D(m_tPosition + CQvEVector3(0.0f, 2.5f, 0.0f), GetName(),
                          CQvEColor(1.0f, 1.0f, 1.0f, m_fMarkerAlpha), 1.0f);

    // 3. The head follows the ball unless he is busy or has it.
    const float headTarget = holder == this || IsAnimationBusy() ? 0.0f : 1.0f;
    if (m_fHeadLookWeight < headTarget)
        m_fHeadLookWeight = std::min(headTarget, m_fHeadLookWeight + 0.1f);
    else
        m_fHeadLookWeight = std::max(headTarget, m_fHeadLookWeight - 0.1f);

    // 4. A position that stopped being a number goes back to the last one.
    if (!IsFinite(m_tPosition))
        m_tPosition = m_tPrevPosition;

    // 5. The debug texts, when asked for.
    if (m_bRefreshDebugName)
        RefreshDebugName();

    // 6. A set-piece message past its time is finished.
    if (m_pSetPieceAction && m_pSetPieceAction->m_iKind == 2 && now > m_pSetPieceAction->m_fExpiry)
        FinishSetPieceStep(m_pSetPieceAction);

    // 7. The gait.
    UpdateGait();

    // 8. The disc under him while the camera's slow-motion sequence runs.
    const CQvCamera* camera = QvBallCamera();
    if (camera && camera->IsSlowMotionRunning() && !(g_pQvnSimMain && g_pQvnSimMain->m_bDiscsHidden))
    {
        if (m_pTeam && m_pTeam->GetDiscHighlight())
            DrawDisc();
        else
            DrawPlainDisc();
    }

    // 9. Timed entries past their time.
    m_lstTimedEntries.remove_if([now](const STimedEntry& e) { return e.m_fTime < now; });

    // 10. The position history and whether he is advancing.
    if (now > m_fNextHistoryTime)
    {
        m_arrPositionHistory.push_back(m_tPosition);
        const size_t keep = static_cast<size_t>(std::max(0, m_iHistorySize));
        if (m_arrPositionHistory.size() > keep)
            m_arrPositionHistory.erase(m_arrPositionHistory.begin(),
                                       m_arrPositionHistory.end() - static_cast<std::ptrdiff_t>(keep));
    }
    float s = 0.0f;
    for (size_t i = 1; i < m_arrPositionHistory.size(); ++i)
    {
        const float dz = m_arrPositionHistory[i].z - m_arrPositionHistory[i - 1].z;
        s += side == 0 ? -dz : dz;
    }
    m_bAdvancing = s > 0.0f;
}

void CQvSoccerPlayer::AdvanceAnimation(float dt)
{
    CQvEAnimQueue& queue = m_tAnimQueue;
    queue.ClearTags();
    for (const uint32_t tag : m_tAnimDrive.m_arrTags)
        queue.AddTag(tag);
    queue.m_vMoveTarget = m_tAnimDrive.m_tTarget;
    queue.m_bRunning = m_tAnimDrive.m_bRunning;
    queue.m_fTimeScale = m_tAnimDrive.m_fTimeScale;
    queue.m_fTurnLimit = m_tAnimDrive.m_fTurnLimit;
    CQvEQuaternion turn = m_tOrientation;
    if (m_pModel)
        m_pModel->GetLocalRotation(turn);
    queue.m_fYaw = 2.0f * std::atan2(turn.y, turn.w);

    std::vector<CQvEAnimFrameEvent> events;
    queue.FrameMove(dt, &events);

    if (m_pModel)
    {
        if (queue.m_bOwnsFacing)
            turn = queue.GetRootRotation();
        else if (const CQvEVector3 heading = FlatSoccerPlayerUpdate(m_tVelocity); heading.LengthSq() > 1e-4f)
        {
            // Running: turned the way he moves, from (0, 0, -1) about the vertical.
            const CQvEVector3 f = Normalised(heading);
            const float yaw = std::atan2(-f.x, -f.z);
            turn = CQvEQuaternion(0.0f, std::sin(0.5f * yaw), 0.0f, std::cos(0.5f * yaw));
        }
        // His body is where the animation put it; the post-update reads it back from the model.
        m_tPosition = queue.m_vRootPosition;
        m_tOrientation = turn;
        m_pModel->SetPosition(m_tPosition);
        m_pModel->SetRotation(m_tOrientation);
    }

    // The frame's events, with where their bone stands now.
    const CQvEAnimListResource* list = queue.m_pList;
    for (const CQvEAnimFrameEvent& e : events)
    {
        // Made in place: the texts are the engine's, which a copy allocates again.
        SAnimEvent& event = m_arrFrameEvents.emplace_back();
        event.m_strName = e.m_sName;
        event.m_uKind = e.m_uKind;
        event.m_iBone = e.m_iBone;
        event.m_iSpecialBone =
            e.m_iBone == kHeadBoneSoccerPlayerUpdate ? 0 : (e.m_iBone == 20 ? 1 : (e.m_iBone == 21 ? 2 : -1));
        event.m_fStrength = e.m_fStrength;
        event.m_tBonePosition = queue.m_vRootPosition;
        // A step, or an event that is not played, is never read past its name and kind: only the
        // others take where their bone stands and the texts the log names them by.
        if (e.m_uKind != 3 || e.m_sName == "STEP")
            continue;
        // "bone %d" in at most 15 characters, as a 16-byte snprintf wrote it.
        char bone[24] = "bone ";
        *std::min(std::to_chars(bone + 5, bone + sizeof(bone) - 1, e.m_iBone).ptr, bone + 15) = '\0';
        event.m_strBoneName = bone;
        if (m_pModel && e.m_iBone >= 0 && uint32_t(e.m_iBone) < m_pModel->GetBoneCount())
        {
            const CQvEMatrix world = m_pModel->GetBoneWorldMatrix(e.m_iBone);
            event.m_tBonePosition = CQvEVector3(world.m[3][0], world.m[3][1], world.m[3][2]);
        }
        if (list && e.m_iAnim >= 0 && uint32_t(e.m_iAnim) < list->m_arrAnims.count)
        {
            event.m_strAnimation = list->m_arrAnims.data[e.m_iAnim].m_Filename;
            event.m_strAnimation.StripPath();
            event.m_strAnimation.RemoveExtension();
        }
    }
}

void CQvSoccerPlayer::GuideBallToContact(float dt)
{
    // The ball led onto the contact point of his planned touch so that it arrives at the event's time.
    CQvBall* ball = g_pBall;
    const CQvEAnimPlay* play = nullptr;
    for (uint32_t i = 0; i < m_tAnimQueue.m_arrPlays.count && !play; ++i)
        if (m_tAnimQueue.m_arrPlays[i].m_bUsed)
            play = &m_tAnimQueue.m_arrPlays[i];
    if (!ball || !play)
        return;
    const float t0 = play->m_afValues[0], t1 = play->m_afValues[1], t = play->m_afMore[0];
    if (!(t < t1 - 0.02f) || !(t1 > t0))
        return;
    const CQvEVector3 contact = play->m_vFirst;
    if (std::fabs(contact.x) > 30.0f - 0.2f || std::fabs(contact.z) > 52.45f - 0.2f)
        return;
    float reach = m_fContactWeight * 0.5f;
    const CQvEVector3 at = ball->GetPathPointAt(t1 - t);
    CQvEVector3 v = contact - at;
    const float length = v.Length();
    if (length > 1e-6f)
        v *= std::max(0.0f, length - reach) / length;
    const bool shot = ball->GetKickState() == CQvKickDesc::kShot;
    if (ball->GetPosition().y < contact.y && !shot && v.y > 0.0f)
        v.y = 0.0f;
    CQvEVector3 step;
    if (shot)
        step = v * (dt / std::max(t1 - t, 1e-3f));
    else
    {
        auto smooth = [](float x) { return 3.0f * x * x - 2.0f * x * x * x; };
        const float p0 = smooth(std::clamp((t - dt - t0) / (t1 - t0), 0.0f, 1.0f));
        const float p1 = smooth(std::clamp((t - t0) / (t1 - t0), 0.0f, 1.0f));
        if (p0 >= 1.0f)
            return;
        step = v * ((p1 - p0) / (1.0f - p0));
    }
    ball->Translate(step);
}

void CQvSoccerPlayer::PostUpdate(float dt)
{
    CQvBall* ball = g_pBall;
    const bool hasBody = g_pPhysicsManager && m_iAgentId >= 0 && m_iAgentId < CQvPhysicsManager::kBodyCount;

    // 1-3. The body from the animated model.
    if (m_pModel)
    {
        // The model may hang under a scene node: its world position is his.
        const CQvEMatrix& world = m_pModel->GetWorldMatrix();
        CQvEVector3 at(world.m[3][0], world.m[3][1], world.m[3][2]);
        if (IsUnset(at.x) || at == CQvEVector3(0.0f, 0.0f, 0.0f))
        {
            m_pModel->SetPosition(m_tPosition);
            at = m_tPosition;
        }
        m_tPosition = at;
        m_pModel->GetLocalRotation(m_tOrientation);
        m_tFacing = CQvEVector3(0.0f, 0.0f, -1.0f);
        m_tFacing.Rotate(m_tOrientation);
    }
    if (hasBody)
        g_pPhysicsManager->SetPosition(m_iAgentId, m_tPosition);

    // 4. The goalkeeper stays at most 0.2 beyond his goal line.
    if (IsGoalkeeper(*this) && m_pTeam)
    {
        const float line = std::fabs(m_pTeam->GetOwnGoalCentre().z) + 0.2f;
        if (std::fabs(m_tPosition.z) > line)
        {
            m_tPosition.z = std::copysign(line, m_tPosition.z);
            if (hasBody)
                g_pPhysicsManager->SetPosition(m_iAgentId, m_tPosition);
            if (m_pModel)
                m_pModel->SetPosition(m_tPosition);
        }
    }

    // 5. The head follows the ball.
    if (m_pModel && ball && m_pModel->GetBoneCount() > static_cast<uint32_t>(kHeadBoneSoccerPlayerUpdate))
        TurnHeadTowards(*m_pModel, ball->GetPosition(), m_fHeadLookWeight, m_tHeadLook, m_tHeadPose, m_tHeadWritten);

    // 6. The holder carries the ball and is held within reach of it.
    if (ball && ball->GetOwner() == this)
    {
        CarryBall(dt);
        const CQvEVector3 b = ball->GetPosition();
        const CQvEVector3 offset = FlatSoccerPlayerUpdate(m_tPosition - b);
        if (Playing() && offset.LengthSq() > kHolderLeash * kHolderLeash)
        {
            const CQvEVector3 at = Normalised(offset) * kHolderLeash;
            m_tPosition = CQvEVector3(b.x + at.x, m_tPosition.y, b.z + at.z);
            // His avoidance body comes too: left where the model was, it would
            // lead him further from the ball every frame.
            if (hasBody)
                g_pPhysicsManager->SetPosition(m_iAgentId, m_tPosition);
            if (m_pModel)
                m_pModel->SetPosition(m_tPosition);
        }
    }
}

void CQvSoccerPlayer::CarryBall(float)
{
    CQvBall* ball = g_pBall;
    if (!ball)
        return;
    // An animation with a "BALL" track carries the ball on the ball dummy.
    if (m_pBallDummy && m_tAnimQueue.EntryHasBallTrack(m_tAnimQueue.GetPendingAnimIndex()))
    {
        ball->m_bAttached = true;
        if (m_bBallBoneLatched)
        {
            m_bBallBoneLatched = false;
            m_fCarryTime = 0.0f;
        }
        CQvEVector3 target = ball->GetPosition() + (m_tPosition - m_tPrevPosition);
        const CQvEMatrix& world = m_pBallDummy->GetWorldMatrix();
        CQvEVector3 dummy(world.m[3][0], world.m[3][1], world.m[3][2]);
        if (m_iBallBone == 0)
            dummy.y = std::min(dummy.y, target.y);
        const CQvEVector3 to = dummy - target;
        const float d = to.Length();
        target = d <= m_fCarryTime ? dummy : target + to * (m_fCarryTime / d);
        target.y = std::max(target.y, ball->m_fRadius);
        ball->Translate(target - ball->GetPosition());
        return;
    }
    if (m_iBallBone != 0)
    {
        CQvEVector3 at;
        CQvEQuaternion rotation;
        ball->m_bAttached = true;
        m_bBallBoneLatched = true;
        if (GetBallBone(at, rotation))
            ball->Translate(at - ball->GetPosition());
        return;
    }
    ball->m_bAttached = false;
    const float reach = m_iHaste == 2 ? 0.7f : 1.3f;
    const CQvEVector3 b = ball->GetPosition();
    if (!((b - m_tPosition).LengthSq() < reach * reach) || !Playing())
        return;
    if (!(AnimCarries("STEP_LEFT") || AnimCarries("STEP_RIGHT") || AnimCarries("STOP") || AnimCarries("DRIVE_STOP")))
        return;
    const float now = QvMatchTime();
    if (now - m_fLastDriveTime < kDriveGap)
        return;
    const CQvEVector3 v = ball->m_tFlight.velocity;
    bool due = false;
    if (!m_bMoveTargetSet)
        due = FlatSoccerPlayerUpdate(v).LengthSq() > 0.01f && !AnimCarries("DRIVE_STOP");
    else
    {
        const CQvEVector3 dir = Normalised(FlatSoccerPlayerUpdate(m_tMoveTarget - m_tPosition));
        const bool aligned = Dot(dir, v) > 0.95f;
        float speed = m_iHaste == 2 ? m_fSpeedFactor * kDriveWalkSpeed : GetMaxSpeed();
        if (aligned)
            speed *= 1.5f;
        const CQvEVector3 w = dir * speed;
        const float threshold = aligned && v.Length() > speed ? 5.0f : 2.0f;
        due = FlatSoccerPlayerUpdate(v - w).Length() > threshold;
    }
    if (!due)
        return;
    m_iHaste = m_iHasteComputed;
    int32_t driveKind = 5;
    InteractWithBall("DRIVE", "DRIVE", false, &driveKind, true);
    m_fLastDriveTime = now;
}
