// Ball play: how a footballer asks to touch the ball, how the touch is
// planned against the ball's predicted path, the kick orders he is given and
// the accuracy of his passes.
#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "core/QvECrc32.h"
#include "core/QvELog.h"
#include "match/QvJugadaEnCurso.h"
#include "match/QvnSimMain.h"
#include "match/ball/QvBall.h"
#include "match/pitch/QvCamp.h"
#include "match/pitch/QvGoal.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/player/QvSoccerPlayerInteract.h"
#include "match/states/QvMatchClock.h"
#include "match/states/QvMatchStates.h"
#include "match/team/QvSoccerTeam.h"
#include "match/view/QvCamera.h"
#include "match/view/QvPressCard.h"
#include "scene/QvESceneCommon.h"
#include "scene/anim/QvEAnimQueue.h"

namespace qvballplay {

bool IsCardActive(const CQvSoccerTeam* team, int32_t kind) { return team && team->IsCardActive(kind); }
// No control of the match turns the debug display on: it stays off.
bool IsDebugDisplayOn() { return false; }
bool IsPlayUnderWayRunning() { return g_tJugadaEnCurso.IsRunning(); }
bool IsPassable(CQvSoccerPlayer* passer, CQvKickDesc& kick)
{
    return passer && passer->IsPassable(kick.m_pReceiver, kick, false);
}

} // namespace qvballplay

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kPi = 3.14159265f;

// Tunable values of the contact planning.
float g_fSaveBlockRadius = 5.0f;
float g_fKeeperFarShot = 20.0f;
float g_fPenaltyKeeperReach = 0.35f;
float g_fSlowDriveDistance = 7.0f;
float g_fFastControlDistance = 9.5f;

CQvCamp* CampSoccerPlayerInteract()
{
    return g_pQvnSimMain && g_pQvnSimMain->m_pCamp ? g_pQvnSimMain->m_pCamp : g_pCamp;
}

bool IsZeroVector(const CQvEVector3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

float GroundDistSq(const CQvEVector3& a, const CQvEVector3& b)
{
    const float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}

CQvEVector3 GroundUnit(CQvEVector3 v)
{
    v.y = 0.0f;
    const float length = v.Length();
    return length > 1e-7f ? v / length : v * 1e7f;
}

bool IsGoalkeeperSoccerPlayerInteract(const CQvSoccerPlayer* p) { return (p->m_iDemarcacion & 1) != 0; }

// Whether the group is of the kind: its own name, or every animation filed
// under it (by its checksum, groupCrc) carries that label.
bool GroupIs(const CQvEAnimListResource* list, const char* group, uint32_t groupCrc, const char* kind)
{
    return std::strcmp(group, kind) == 0 || AnimGroupHasTag(list, groupCrc, kind);
}

// The checksums of the names the contact planning asks of every queue.
struct SContactNames
{
    uint32_t m_uDrive = HashName("DRIVE");
    uint32_t m_uDriveStop = HashName("DRIVE_STOP");
    uint32_t m_uKick = HashName("KICK");
    uint32_t m_uCatch = HashName("CATCH");
};
const SContactNames& ContactNames()
{
    static const SContactNames names;
    return names;
}

using qvballplay::IsCardActive;
using qvballplay::IsPlayUnderWayRunning;

bool IsPressCardPresser(const CQvSoccerTeam* team, const CQvSoccerPlayer* player)
{
    const CQvPressCard* card = team ? team->GetActivePressCard() : nullptr;
    return card && card->IsPresser(player);
}

// Whether a step of the play under way names the player, and the team of its first step's player.
bool PlayUnderWayNames(const CQvSoccerPlayer* player) { return g_tJugadaEnCurso.NamesPlayer(player); }
const CQvSoccerTeam* PlayUnderWayFirstTeam() { return g_tJugadaEnCurso.GetFirstStepTeam(); }

// The ball carries a long pass (kinds 11 to 14) or a combination's pass (26).
bool BallInPassState()
{
    const int32_t kind = g_pBall ? g_pBall->GetLastKickKind() : CQvKickDesc::kKickKindNone;
    return (kind >= 11 && kind <= 14) || kind == 26;
}

// The slow motion of a strike that meets the ball in contact seconds.
bool SlowMotionSwitchOn() { return g_pQvMatchGameState && g_pQvMatchGameState->m_iSpeed == 1; }
void RequestSlowMotion(float contact) { g_tSceneCommon.AddSlowMo(1.0f, 0.1f, std::fmax(0.0f, contact - 0.1f)); }

CQvCamera* Camera() { return g_pQvnSimMain ? g_pQvnSimMain->m_pCamera : nullptr; }

// Whether the penalty rule lets the goalkeeper save the shooter's kick.
bool PenaltyAcceptsShooter(CQvCamp* camp, CQvSoccerPlayer* shooter)
{
    return camp && camp->AcceptsPenaltyShooter(shooter);
}

// The rotation about the vertical axis by the angle; a vertical part below
// 1.2e-7 gives the identity.
CQvEVector4 YawQuaternion(float angle)
{
    const float y = std::sin(angle * 0.5f);
    if (std::fabs(y) < 1.2e-7f)
        return CQvEVector4(0.0f, 0.0f, 0.0f, 1.0f);
    return CQvEVector4(0.0f, y, 0.0f, std::cos(angle * 0.5f));
}

bool IsHandLimb(const CQvEAnimListResource* list, uint32_t index, const char* tag)
{
    if (!list || index >= list->m_arrAnims.count)
        return false;
    const CQvEAnimListResource::Anim& anim = list->m_arrAnims.data[index];
    for (uint32_t i = 0; i < anim.m_arrEvents.count; ++i)
    {
        const CQvEAnimListResource::AnimEvent& e = anim.m_arrEvents.data[i];
        if (e.m_Name == tag)
            return e.m_uPosition == CQvEAnimListResource::BODY_POSITION_RIGHT_WEAPON ||
                   e.m_uPosition == CQvEAnimListResource::BODY_POSITION_LEFT_WEAPON;
    }
    return false;
}

const char* AnimName(const CQvEAnimListResource* list, uint32_t index)
{
    return list && index < list->m_arrAnims.count ? list->m_arrAnims.data[index].m_Filename.c_str() : "";
}

} // namespace

// ---------------------------------------------------------------------------
// Contact planning

bool CQvSoccerPlayer::CanInteractWithBall(CQvEAnimPlay& plan, const char* group, const char* eventTag, bool real,
                                          int32_t* passKind)
{
    CQvBall* ball = g_pBall;
    CQvCamp* camp = CampSoccerPlayerInteract();
    if (!ball || !group || !eventTag)
        return false;
    const CQvEAnimListResource* list = m_tAnimQueue.m_pList;
    const float now = QvMatchTime();
    const bool holds = ball->GetOwner() == this;
    CQvSoccerPlayer* holder = ball->GetOwner();
    CQvSoccerPlayer* interacting = camp ? camp->m_pInteractingPlayer.load(std::memory_order_relaxed) : nullptr;
    // Busy, or his own side already on the ball: asked before anything is
    // read of the ball or of the other player's touch, which it needs neither.
    if (real && (AnimIsBusy(m_tAnimQueue) || interacting == this || (interacting && interacting->m_pTeam == m_pTeam)))
        return false;
    // What his touch will be, read under his queue lock: his own job may be
    // replanning it now.
    bool interactingDrives = false, interactingContact = false;
    float contactTime = 0.0f;
    CQvEVector3 contactPoint(0.0f, 0.0f, 0.0f);
    if (interacting && interacting != this)
    {
        interacting->m_csAnimQueue.Enter();
        const CQvEAnimQueue& queue = interacting->m_tAnimQueue;
        const SContactNames& names = ContactNames();
        interactingDrives = queue.HasStepFiledUnder(names.m_uDrive) || queue.HasStepFiledUnder(names.m_uDriveStop);
        interactingContact = queue.GetPendingEvent("KICK", names.m_uKick, contactTime, contactPoint) ||
                             queue.GetPendingEvent("CATCH", names.m_uCatch, contactTime, contactPoint);
        interacting->m_csAnimQueue.Leave();
    }
    const CQvEVector3 ballPos = ball->GetPosition();
    const float lastKick = ball->m_fLastKickTime;

    CQvEVector3 shift(0.0f, 0.0f, 0.0f);
    {
        // The ball's path is read under its lock.
        ball->m_csLock.Enter();
        struct Unlock
        {
            CQvBall* b;
            ~Unlock() { b->m_csLock.Leave(); }
        } unlock{ball};

        if (interacting && !holds && !interactingDrives)
        {
            const float length =
                IsGoalkeeperSoccerPlayerInteract(this) ? RandomRange(0.2f, 0.4f) : RandomRange(0.5f, 1.0f);
            shift = GroundUnit(m_tPosition - interacting->GetPosition()) * length;
        }

        if (real)
        {
            const float limit = ball->GetSpeed() + 10.0f;
            if ((ballPos - m_tPosition).LengthSq() > limit * limit)
                return false;
            CQvSoccerPlayer* reserved = camp ? camp->m_pReservedPlayer : nullptr;
            if (reserved && reserved != this && now < camp->m_fReservationExpiry &&
                (ballPos - reserved->GetPosition()).LengthSq() < (ballPos - m_tPosition).LengthSq())
                return false;
        }

        m_arrBallPath = ball->m_arrPath;
        if (m_arrBallPath.count <= 1 && holder)
        {
            m_arrBallPath.SetCount(0);
            for (int32_t i = 0; i < 60; ++i)
                m_arrBallPath.Append(ballPos + holder->m_tVelocity * (static_cast<float>(i) * kFrame));
        }
    }
    // A ball at rest has no path ahead of it; it lies where it is for the
    // second the contact planner looks at, or no touch could ever meet it.
    if (m_arrBallPath.count <= 1)
    {
        m_arrBallPath.SetCount(0);
        for (int32_t i = 0; i < 60; ++i)
            m_arrBallPath.Append(ballPos);
    }

    // Another player is about to meet the ball: only his contact point, and
    // only within 0.2 s of his contact, is left to reach.
    if (interacting && interacting != this && !holds)
    {
        const float t = contactTime;
        const CQvEVector3 q = contactPoint;
        if (interactingContact)
        {
            const CQvEVector3 raised(q.x, q.y + 10.0f, q.z);
            const int32_t count = static_cast<int32_t>(m_arrBallPath.count);
            const int32_t f = static_cast<int32_t>(t * 60.0f);
            const int32_t from = f - 12 > 0 ? f - 12 : 0;
            const int32_t to = f + 12 < count ? f + 12 : count;
            for (int32_t i = 0; i < count; ++i)
                m_arrBallPath[static_cast<uint32_t>(i)] = i >= from && i < to ? q : raised;
        }
    }

    const uint32_t groupCrc = HashName(group);
    const bool save = GroupIs(list, group, groupCrc, "PARADA") || GroupIs(list, group, groupCrc, "DESPEJE_PUNOS");
    const bool interception = GroupIs(list, group, groupCrc, "INTERCEPTA");
    const bool finish = GroupIs(list, group, groupCrc, "REMATA");
    const bool shot = ball->GetKickState() == CQvKickDesc::kShot;
    CQvSoccerPlayer* designated = camp && camp->m_bSetPieceMode ? camp->m_pDesignatedPlayer : nullptr;
    const bool shiftZero = IsZeroVector(shift);

    if (real)
    {
        if (designated && shiftZero)
        {
            const bool rival = designated->m_pTeam != m_pTeam;
            if (interception && rival)
                return false;
            if (finish && designated != this && !PlayUnderWayNames(this))
                return false;
            CQvSoccerPlayer* reference = camp->m_pReferencePlayer;
            CQvSoccerPlayer* kicker = ball->GetLastKicker();
            if (save && rival && shot && reference && kicker && kicker->m_pTeam == reference->m_pTeam)
                return false;
        }
        if (interception && now - lastKick < 0.5f)
            return false;
        if (finish && now - m_fLastKickTime < 1.0f)
            return false;
    }

    // N: the keeper's touch stays real. Without it a save is feigned: the
    // path is shifted aside, so a kick to go in beats him.
    bool noSave = false;
    CQvSoccerPlayer* shooter = ball->GetLastKicker();
    const CQvEVector3 shotTarget = ball->GetFlightTarget();
    if (save)
    {
        if (QvBallIsShootOut())
            noSave = !PenaltyAcceptsShooter(camp, shooter);
        else
        {
            if (holder && (holder->GetPosition() - m_tPosition).LengthSq() > g_fSaveBlockRadius * g_fSaveBlockRadius)
                return false;
            if (!designated)
            {
                noSave = true;
                const bool heightFails = ball->GetLastKick().IsOffTarget();
                if (shot && ((PenaltyAcceptsShooter(camp, shooter) && heightFails) ||
                             (shotTarget - m_tPosition).LengthSq() < 56.25f))
                    noSave = (shotTarget.z >= 0.0f) != (m_tPosition.z >= 0.0f);
            }
        }
    }

    float reach = FLT_MAX;
    if (save && shot && !ball->GetLastKick().IsOffTarget())
    {
        if (!noSave && IsZeroVector(shift))
            shift = GroundUnit(m_tPosition - ballPos) * RandomRange(0.2f, 0.4f);
        if (QvBallIsShootOut() && shooter && m_arrBallPath.count)
        {
            uint32_t nearest = 0;
            for (uint32_t i = 1; i < m_arrBallPath.count; ++i)
                if (GroundDistSq(m_arrBallPath[i], m_tPosition) < GroundDistSq(m_arrBallPath[nearest], m_tPosition))
                    nearest = i;
            const CQvEVector3 n = m_arrBallPath[nearest];
            reach = g_fPenaltyKeeperReach;
            const bool allowed = PenaltyAcceptsShooter(camp, shooter);
            if (!noSave)
            {
                const float sign = n.x > 0.0f ? -1.0f : 1.0f;
                shift = CQvEVector3(sign * (RandomRange(3.0f, 6.0f) - n.x), 0.0f, 0.0f);
            }
            LogPrintf("#*CFXSoccerPlayer::CanInteractWithBall parada penalti allowed %s vNearest (%.02f,%.02f,%.02f) "
                      "vInteractingShift (%.02f,%.02f,%.02f)\n",
                      allowed ? "true" : "false", n.x, n.y, n.z, shift.x, shift.y, shift.z);
        }
    }

    const bool control = GroupIs(list, group, groupCrc, "CONTROL");
    if (control && !IsZeroVector(shift))
        return false;
    const bool far = (shotTarget - ballPos).LengthSq() > g_fKeeperFarShot * g_fKeeperFarShot;
    const bool turbo = control && (GetDistanceAlongLengthToRivalGoal() < 45.0f || GetDepthBeyondRivalLine() < 9.0f) &&
                       ball->GetSpeed() > 3.0f && far;

    // The variant and the aim.
    const char* chosen = group;
    CQvEVector3 aim = CQvEVector3::Invalid;
    float weight = 0.0f;
    const int32_t kind = passKind ? *passKind : 0;
    if (std::strcmp(group, "DRIVE") == 0)
    {
        if (m_bMoveTargetSet)
        {
            aim = m_tMoveTarget;
            if (m_iGait < 3)
                chosen = "DRIVE_SLOW";
            else
            {
                m_bDribbleBlocked = IsRivalNearPointAhead(GroundUnit(aim - m_tPosition));
                if (m_bDribbleBlocked)
                    chosen = "DRIVE_DRIBBLE";
                else if (GetMinRivalDistanceSq() > g_fSlowDriveDistance * g_fSlowDriveDistance)
                    chosen = "DRIVE_SLOW";
                else
                    chosen = "DRIVE_FAST";
            }
        }
        else
        {
            chosen = "DRIVE_STOP";
            aim = m_tPosition + m_tFacing;
        }
    }
    else if (finish || GroupIs(list, group, groupCrc, "SHOOT"))
        aim = GetBestDestinyGoal(false, false, false, false);
    else if (GroupIs(list, group, groupCrc, "PASS") || GroupIs(list, group, groupCrc, "PASS_LONG") ||
             GroupIs(list, group, groupCrc, "PASS_1TOUCH_SHORT"))
    {
        if (!IsZeroVector(m_tPendingKick.m_vTarget))
        {
            aim = m_tPendingKick.m_vTarget + GetAttackAxis() * 5.0f;
            if (std::strcmp(group, "PASS") == 0 && kind == 1 && GroundDistSq(aim, m_tPosition) < 196.0f)
                chosen = "PASS_1TOUCH_SHORT";
        }
    }
    else if (control)
    {
        const CQvSoccerTeam* first = PlayUnderWayFirstTeam();
        if (real && first && first != m_pTeam)
            return false;
        aim = m_pTeam && m_pTeam->m_pRivalGoal ? m_pTeam->m_pRivalGoal->GetPosition() : m_tPosition + m_tFacing;
        if (now < m_fRushUntil)
            weight = 2.0f;
        if (turbo)
            chosen = "CONTROL_TURBO";
        else
        {
            // Turned about him as his facing turns onto the ball.
            const CQvEVector3 toBall = GroundUnit(ballPos - m_tPosition);
            const float turn = std::atan2(toBall.z, toBall.x) - std::atan2(m_tFacing.z, m_tFacing.x);
            const CQvEVector3 rel = aim - m_tPosition;
            const float c = std::cos(turn), s = std::sin(turn);
            aim = m_tPosition + CQvEVector3(rel.x * c - rel.z * s, rel.y, rel.x * s + rel.z * c);
            if (!(IsInOwnHalf() && GetMinRivalDistanceSq() >= g_fFastControlDistance * g_fFastControlDistance) && !far)
                chosen = "CONTROL_FAST";
        }
    }
    else if (save)
    {
        if (holder)
        {
            chosen = "PARADA_SALIR";
            reach = std::fmax(0.2f, (holder->GetPosition() - m_tPosition).Length() / 5.0f);
        }
        else if (noSave)
        {
            weight = 4.0f;
            if (shot)
                chosen = "PARADA_ESPECTACULAR";
        }
    }
    if (!real)
        weight = 10.0f;

    // The path is shifted and cut at the pitch's edge only now that no test
    // is left to refuse the touch: nothing before reads those parts of it.
    if (!IsZeroVector(shift))
        for (uint32_t i = 0; i < m_arrBallPath.count; ++i)
            m_arrBallPath[i] += shift;

    // The path ends where the ball leaves the pitch: it rests there half a second.
    float minZ = -52.45f + 1.0f, maxZ = 52.45f - 1.0f;
    if (save && m_pTeam)
    {
        if (m_pTeam->GetDefendedSide() == 0)
            maxZ = std::fmin(maxZ, m_tPosition.z + 4.0f);
        else
            minZ = std::fmax(minZ, m_tPosition.z - 4.0f);
    }
    m_fBallPathDuration = FLT_MAX;
    for (uint32_t i = 1; i < m_arrBallPath.count; ++i)
    {
        const CQvEVector3& s = m_arrBallPath[i];
        if (s.x >= -30.0f && s.x <= 30.0f && s.z >= minZ && s.z <= maxZ)
            continue;
        const CQvEVector3 last = m_arrBallPath[i - 1];
        m_arrBallPath.SetCount(i);
        for (int32_t k = 0; k < 30; ++k)
            m_arrBallPath.Append(last);
        m_fBallPathDuration = static_cast<float>(m_arrBallPath.count) / 60.0f;
        break;
    }

    m_tAnimQueue.m_vRootPosition = m_tPosition;
    m_tAnimQueue.m_vFacing = m_tFacing;
    const bool adjust = !IsGoalkeeperSoccerPlayerInteract(this) && m_tRehearsedOrder.m_iMode != 2 && real;
    const bool notDrive = std::strncmp(chosen, "DRIVE", 5) != 0;
    if (!m_tAnimQueue.PlanBallContact(plan, chosen, eventTag, m_arrBallPath, weight, aim, reach, adjust, notDrive, 0))
        return false;

    // The contact direction and his orientation at contact.
    const uint32_t index = plan.m_auWords[0];
    const CQvEVector3 contact = plan.m_vFirst;
    CQvEVector3 dir;
    if (IsUndefinedFloat(aim.x))
    {
        dir = m_tFacing;
        aim = m_tPosition + m_tFacing * 10.0f;
        plan.m_vTarget = YawQuaternion(-std::atan2(dir.z, dir.x) - kPi * 0.5f);
    }
    else if (AnimEntryHasTag(list, static_cast<int32_t>(index), "CHILENA"))
    {
        dir = aim - m_tPosition;
        plan.m_vTarget = YawQuaternion(kPi * 0.5f - std::atan2(dir.z, dir.x));
    }
    else
    {
        dir = !notDrive || !control ? aim - m_tPosition : contact - m_tPosition;
        // A drive also turns by the animation's root rotation between its start and the contact.
        const float turn = notDrive ? 0.0f
                                    : m_tAnimQueue.GetEntryRootTurn(static_cast<int32_t>(index), 0.0f,
                                                                    plan.m_afValues[1] - plan.m_afValues[0]);
        plan.m_vTarget = YawQuaternion(-std::atan2(dir.z, dir.x) - kPi * 0.5f + turn);
    }
    m_tContactDir = GroundUnit(dir);
    m_tAimPoint = aim;

    if (real && std::strcmp(eventTag, "CATCH") == 0 && IsHandLimb(list, index, eventTag))
    {
        const CQvCampSide* side = camp ? camp->GetSideOf(this) : nullptr;
        if (side)
        {
            const CQvCampSide::SGroundBox& box = side->m_tPenaltyBox;
            if (!(contact.x >= box.m_fMinX + 2.0f && contact.x <= box.m_fMaxX - 2.0f &&
                  contact.z >= box.m_fMinZ + 2.0f && contact.z <= box.m_fMaxZ - 2.0f))
                return false;
        }
    }

    m_bFakeTouch = !IsZeroVector(shift) || plan.m_afValues[1] > m_fBallPathDuration;

    if (m_pTeam &&
        (m_pTeam->m_bBulletTimeActive || (m_pTeam->GetRivalTeam() && m_pTeam->GetRivalTeam()->m_bBulletTimeActive)))
        return false;
    return true;
}

// ---------------------------------------------------------------------------
// Interaction requests

bool CQvSoccerPlayer::InteractWithBall(const char* group, const char* eventTag, bool real, int32_t* passKind,
                                       bool oneTouch)
{
    if (!group || !eventTag)
        return false;
    CQvCamp* camp = CampSoccerPlayerInteract();
    CQvBall* ball = g_pBall;
    const CQvEAnimListResource* list = m_tAnimQueue.m_pList;
    const int32_t kind = passKind ? *passKind : 0;

    bool pass = (AnimGroupHasTag(list, group, "PASS") || AnimGroupHasTag(list, group, "PASS_LONG") ||
                 AnimGroupHasTag(list, group, "PASS_1TOUCH_SHORT")) &&
                QvBallIsPlaying();
    SQueuedMessage* message = nullptr;
    bool f1 = false, f2 = false, f3 = false, f4 = false;
    if (pass)
    {
        const bool planned = m_pTeam && m_pTeam->HasPendingKickMessage() && FindPassMessage(message, f1, f2, f3, f4);
        if (!planned)
            message = nullptr;
        pass = planned || m_tPendingKick.m_pReceiver || IsCardActive(m_pTeam, 8);
    }

    if (pass && oneTouch)
    {
        if ((IsCardActive(m_pTeam, 4) || m_iEstilo == 0) && (kind == 1 || kind == 4))
        {
            if (!m_pTeam || !m_pTeam->ChooseBallPlay(this, m_tPendingKick, false))
            {
                m_tPendingKick.Reset();
                m_tPendingKick.m_pReceiver = GetNearestPlayer();
                if (m_tPendingKick.m_pReceiver)
                    m_tPendingKick.m_vTarget = m_tPendingKick.m_pReceiver->GetPosition();
                m_tPendingKick.m_bReceiverChosen = true;
                return false;
            }
        }
        else if (kind == 3 || kind == 4)
        {
            if (m_pTeam)
                m_pTeam->PlanClearance(m_tPendingKick, this);
            if (kind == 4)
            {
                m_tPendingKick.m_sAnimation = "REMATA_EMPALME";
                m_tPendingKick.m_iKickKind = 19;
            }
        }
    }

    SAnimQueueStep plan;
    plan.m_vTarget = CQvEVector4(0.0f, 0.0f, 0.0f, 1.0f);
    if (!CanInteractWithBall(plan, group, eventTag, real, passKind))
        return false;
    const float contact = plan.m_afValues[1];
    const char* chosen = AnimName(list, plan.m_auWords[0]);

    LogPrintf("%.02f %s InteractWithBall %s %s->%s\n", QvMatchTime(), GetName(), m_bFakeTouch ? "FAKE" : "REAL", group,
              chosen);

    const bool shotOnGoal = ball && ball->GetKickState() == CQvKickDesc::kShot;
    if (pass)
    {
        if (message)
        {
            // His own message is taken up as it stands; a message after it,
            // his team's or his kick message replaces it.
            StartSetPieceStep(message, false, f2 || f3 || f4, f1);
            m_tPendingKick.m_iKickKind = 25;
        }
        if (kind == 1 && m_pTeam)
            m_pTeam->m_fLastPassTime.store(QvMatchTime(), std::memory_order_relaxed);
        RequestKick(m_tPendingKick);
    }
    else
    {
        if ((std::strcmp(group, "PARADA") == 0 || std::strcmp(group, "DESPEJE_PUNOS") == 0) && camp)
            camp->m_fLastSaveTime.store(QvMatchTime(), std::memory_order_relaxed);
        if (AnimEntryHasTag(list, static_cast<int32_t>(plan.m_auWords[0]), "BULLET_TIME_CANCEL"))
        {
            if (CQvCamera* camera = Camera())
                camera->EndBulletTime();
        }
        else if (real && shotOnGoal && SlowMotionSwitchOn())
            RequestSlowMotion(contact);
        if (std::strcmp(group, "CONTROL") == 0 && real)
            if (CQvCamera* camera = Camera())
                camera->EndBulletTime();
    }

    // Others read his planned touch under his queue lock.
    m_csAnimQueue.Enter();
    m_tAnimQueue.Reset(false);
    plan.m_bUsed = 1;
    m_tAnimQueue.AddStep(plan);
    m_tAnimQueue.QueueStep();
    m_csAnimQueue.Leave();

    // A touch on a pass his team chose: the team's recent touches hold a
    // first-time pass back when they come too thick.
    if (kind == 1 && m_pTeam)
        m_pTeam->AddRecentTime(QvMatchTime());
    if (m_bFakeTouch)
        return true;
    if (camp)
        camp->m_pInteractingPlayer.store(this, std::memory_order_relaxed);
    m_bTouchPending = false;
    auto tagged = [&](const char* tag) { return AnimEntryHasTag(list, static_cast<int32_t>(plan.m_auWords[0]), tag); };
    if (pass && BallInPassState())
        m_fContactWeight = 3.0f;
    else if (tagged("DRIVE_STOP") || tagged("PARADA") || tagged("SHOOT") || tagged("REMATA"))
        m_fContactWeight = 0.0f;
    else if (tagged("DRIVE") && ball)
    {
        uint32_t f = static_cast<uint32_t>(contact * 60.0f);
        if (m_arrBallPath.count && f >= m_arrBallPath.count)
            f = m_arrBallPath.count - 1;
        const CQvEVector3 sample = m_arrBallPath.count ? m_arrBallPath[f] : ball->GetPosition();
        const CQvEVector3 a = GroundUnit(ball->GetVelocity()), b = GroundUnit(sample - ball->GetPosition());
        const float dot = a.x * b.x + a.y * b.y + a.z * b.z;
        m_fContactWeight = dot < 0.95f ? 1.0f : 0.0f;
    }
    else
        m_fContactWeight = 1.0f;

    if (std::strcmp(group, "REMATA") == 0 && m_tKick.m_iTrajectoryMode == CQvKickDesc::kShot)
    {
        CQvCamera* camera = Camera();
        if (!(camera && camera->ActivateBulletTimeSequence(contact)) && SlowMotionSwitchOn())
            RequestSlowMotion(contact);
    }
    return true;
}

// ---------------------------------------------------------------------------
// Kick orders

void CQvSoccerPlayer::OrderKick(const CQvKickDesc& kick)
{
    if (kick.m_iTrajectoryMode != CQvKickDesc::kShot)
    {
        RequestKick(kick);
        return;
    }
    // The order may come from another player's tree job: his queue lock
    // keeps it whole against his own job.
    m_csAnimQueue.Enter();
    if (!AnimHasEvent(m_tAnimQueue, kick.m_sAnimation.c_str()))
    {
        m_bPassPending = false;
        m_bShotPending = true;
        m_tKick = kick;
        m_fLastOrderTime = QvMatchTime();
    }
    m_csAnimQueue.Leave();
}

void CQvSoccerPlayer::RequestKick(const CQvKickDesc& kick)
{
    const float now = QvMatchTime();
    // What the team's pass record needs, taken while the order is placed (the
    // kick given may be his own order, which other jobs can replace).
    CQvSoccerPlayer* receiver = nullptr;
    CQvEVector3 target(0.0f, 0.0f, 0.0f);
    float speed = 0.0f;
    bool leads = false, flag = false;
    {
        m_csAnimQueue.Enter();
        struct Leave
        {
            CQvMatchLock& cs;
            ~Leave() { cs.Leave(); }
        } leave{m_csAnimQueue};
        if (AnimHasEvent(m_tAnimQueue, kick.m_sAnimation.c_str()))
            return;
        // A receiver who has left the pitch can no longer be served.
        if (kick.m_pReceiver && kick.m_pReceiver->m_pTeam &&
            !kick.m_pReceiver->m_pTeam->m_tPlayers.Contains(kick.m_pReceiver))
            return;
        m_bPassPending = true;
        m_bShotPending = false;
        m_tKick = kick;
        CQvCamp* camp = CampSoccerPlayerInteract();
        if (m_tKick.m_pReceiver)
        {
            bool visible = IsPlayUnderWayRunning();
            if (!visible && camp && camp->m_bSetPieceMode)
            {
                CQvSoccerPlayer* tracked = camp->m_pTrackedPlayer;
                visible = tracked ? tracked->m_pTeam == m_pTeam
                                  : now - camp->m_fLastSaveTime.load(std::memory_order_relaxed) > 30.0f;
            }
            if (visible)
                m_tKick.m_bHighlight = true;
        }
        m_fLastOrderTime = now;
        receiver = m_tKick.m_pReceiver;
        target = m_tKick.m_vTarget;
        speed = m_tKick.HasNoVelocity() ? 0.0f : m_tKick.m_vVelocity.Length();
        leads = m_tKick.m_bLeadsReceiver;
        flag = m_tKick.m_bPassTargetFlag;
    }
    // The team lock is taken after his queue lock is left: that one nests no other.
    if (IsZeroVector(target) || !receiver || !m_pTeam)
        return;
    float lead = 1.5f;
    if (speed > 0.0f)
        lead = std::fmin(1.5f, (m_tPosition - target).Length() / speed);
    if (leads || IsCardActive(m_pTeam, 4) || (m_tPosition - target).LengthSq() > 400.0f)
        lead = 3.0f;
    // The team's pass record is shared by its players' jobs.
    CQvSoccerTeam::Lock lock(*m_pTeam);
    m_pTeam->SetPassTarget(receiver, target, lead, flag ? 1 : 0);
}

// ---------------------------------------------------------------------------
// Accuracy and duels

namespace {

float Sign(float v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); }

CQvEVector3 ClampSpoilt(const CQvEVector3& target, float dx, float dz)
{
    const CQvEVector3 p(target.x + dx, 0.0f, target.z + dz);
    CQvCamp* camp = CampSoccerPlayerInteract();
    return camp ? camp->ClampToPitch(p, 1.0f)
                : CQvEVector3(std::fmax(-29.0f, std::fmin(29.0f, p.x)), 0.0f,
                              std::fmax(-51.45f, std::fmin(51.45f, p.z)));
}

} // namespace

CQvEVector3 CQvSoccerPlayer::ApplyPassError(const CQvEVector3& target) const
{
    const float s = GetCurrentFactor() * m_fPase;
    if (s > 0.8f)
        return target;
    const float e = 1.0f - s / 0.8f;
    const float dx = 3.0f * RandomRange(0.0f, 1.0f) * e * Sign(target.x - m_tPosition.x);
    const float dz = (2.0f * RandomRange(0.0f, 1.0f) + 7.0f) * e * GetAttackDirection().z;
    return ClampSpoilt(target, dx, dz);
}

CQvEVector3 CQvSoccerPlayer::ApplyCrossError(const CQvEVector3& target) const
{
    const float s = GetCurrentFactor() * m_fPase;
    if (s > 0.7f)
        return target;
    const float e = 1.0f - s / 0.7f;
    const float dx = (5.0f * RandomRange(0.0f, 1.0f) + 10.0f) * e * Sign(target.x - m_tPosition.x);
    const float dz = (3.0f * RandomRange(0.0f, 1.0f) + 4.0f) * e * GetAttackDirection().z;
    return ClampSpoilt(target, dx, dz);
}

CQvEVector3 CQvSoccerPlayer::ApplyThroughBallError(const CQvEVector3& reference, const CQvEVector3& target) const
{
    const float s = GetCurrentFactor() * m_fPase;
    if (s > 0.7f)
        return target;
    const float e = 1.0f - s / 0.7f;
    const float dx = (10.0f * RandomRange(0.0f, 1.0f) + 10.0f) * e * Sign(target.x - reference.x);
    const float dz = (10.0f * RandomRange(0.0f, 1.0f) + 10.0f) * e * Sign(target.z - reference.z);
    return ClampSpoilt(target, dx, dz);
}

namespace {

float QualityCurveSoccerPlayerInteract(float a, float d)
{
    a = std::fmax(0.1f, std::fmin(2.0f, a));
    d = std::fmax(0.1f, std::fmin(2.0f, d));
    const float x = d - a;
    if (x < 0.0f)
        return 0.3f * std::pow(1.0f - x / -1.9f, 4.0f);
    return 0.7f * std::sqrt(x / 1.9f) + 0.3f;
}

} // namespace

float CQvSoccerPlayer::GetDuelValue(float dribbling, float speed) const
{
    if (IsPressCardPresser(m_pTeam, this))
        return 2.0f;
    const float factor = GetCurrentFactor();
    float d = factor * (0.7f * m_fDefensa + 0.3f * m_fVelocidad);
    const float a = factor * (0.7f * dribbling + 0.3f * speed);
    float value = QualityCurveSoccerPlayerInteract(a, d);
    const CQvSoccerPlayer* holder = g_pBall ? g_pBall->GetOwner() : nullptr;
    if (holder && holder->m_arrTackleAttempts.count > 1)
    {
        int32_t counted = 0;
        for (uint32_t i = 0; i < holder->m_arrTackleAttempts.count && counted < 3; ++i)
        {
            const CQvSoccerPlayer* other = holder->m_arrTackleAttempts[i].first;
            if (!other || other == this)
                continue;
            ++counted;
            d += factor * 1.0f * (0.7f * other->m_fDefensa + 0.3f * other->m_fVelocidad);
            value += QualityCurveSoccerPlayerInteract(a, d);
        }
    }
    return std::fmax(0.0f, std::fmin(2.0f, value));
}
