// While the screen is black at a restart: the ball, the taker and everybody
// else to their places for the kind of restart, the kick target, and the
// taker's kick timed so that his foot meets the ball m_fKickDelay seconds
// after the placement.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

#include "club/QvnJugador.h"
#include "club/QvnTactica.h"
#include "core/QvECrc32.h"
#include "core/QvELog.h"
#include "match/QvCommentaryManager.h"
#include "match/QvMatchEvents.h"
#include "match/QvnSimMain.h"
#include "match/ball/QvBall.h"
#include "match/pitch/QvCamp.h"
#include "match/pitch/QvCampSide.h"
#include "match/pitch/QvGoal.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/player/QvSoccerPlayerModel.h"
#include "match/states/QvMatchClock.h"
#include "match/states/QvMatchStates.h"
#include "match/team/QvSoccerTeam.h"
#include "render/QvEDebugRender.h"
#include "scene/QvEAnimListResource.h"
#include "scene/QvESceneCommon.h"
#include "scene/anim/QvEAnim.h"

namespace {
constexpr float kHalfPi = 1.5707964f;
constexpr int32_t kShootOutKickOffPlacement = 4;
constexpr int32_t kOrdinaryClass = E_TIPO_LANZAMIENTO_SIZE;

float UnitKickOffPlacement() { return static_cast<float>(RandomNext() & 0x7FFFu) / 32767.0f; }

int32_t Sign(float value) { return (value > 0.0f) - (value < 0.0f); }

// A random offset within 3 m on the ground: x from the first draw, z from the third.
CQvEVector3 RandomOffsetWithin3()
{
    for (;;)
    {
        const float a = (static_cast<float>(RandomNext() & 0x7FFFu) * 3.051851e-05f - 0.5f) * 6.0f;
        const float b = (static_cast<float>(RandomNext() & 0x7FFFu) * 3.051851e-05f - 0.5f) * 6.0f;
        const float c = (static_cast<float>(RandomNext() & 0x7FFFu) * 3.051851e-05f - 0.5f) * 6.0f;
        if (a * a + b * b + c * c <= 9.0f)
            return CQvEVector3(a, 0.0f, c);
    }
}

CQvSoccerTeam* RivalOf(const CQvCamp* camp, const CQvSoccerTeam* team)
{
    if (!camp || !team)
        return nullptr;
    return camp->m_pTeams[0] == team ? camp->m_pTeams[1] : camp->m_pTeams[0];
}

CQvEVector3 OwnGoalOf(const CQvSoccerTeam* team)
{
    return team ? team->GetOwnGoalCentre() : CQvEVector3(0.0f, 0.0f, 0.0f);
}

CQvEVector3 AttackedGoalOf(const CQvSoccerTeam* team)
{
    if (team && team->m_pRivalGoal)
        return team->m_pRivalGoal->GetPosition();
    const CQvEVector3 own = OwnGoalOf(team);
    return CQvEVector3(own.x, own.y, -own.z);
}

CQvSoccerTeam* TeamDefending(const CQvCamp* camp, const CQvEVector3& goal)
{
    for (CQvSoccerTeam* team : camp->m_pTeams)
        if (team && (OwnGoalOf(team).z > 0.0f) == (goal.z > 0.0f))
            return team;
    return nullptr;
}

// Along the pitch from side 1's goal line (0) to side 0's (1), and across from the x = +30 touch line.
float AlongLength(const CQvCamp* camp, const CQvEVector3& p)
{
    const float length = camp->m_tBox.max.y - camp->m_tBox.min.y;
    return length > 0.0f ? (p.z - camp->m_tBox.min.y) / length : 0.5f;
}

float Across(const CQvCamp* camp, const CQvEVector3& p)
{
    const float width = camp->m_tBox.max.x - camp->m_tBox.min.x;
    return width > 0.0f ? (camp->m_tBox.max.x - p.x) / width : 0.5f;
}

bool InsidePitch(const CQvCamp* camp, const CQvEVector3& p)
{
    const float a = AlongLength(camp, p), b = Across(camp, p);
    return a >= 0.0f && a <= 1.0f && b >= 0.0f && b <= 1.0f;
}

// Yaw about the vertical axis that faces along from -> to. A direction too
// short to normalise faces (0, 1, 0), whose ground part is zero: atan2(0, 0) is 0.
float FacingYaw(const CQvEVector3& from, const CQvEVector3& to)
{
    const CQvEVector3 d = to - from;
    const float length = d.Length();
    if (!(length >= 1e-7f))
        return -kHalfPi;
    return -std::atan2(d.z / length, d.x / length) - kHalfPi;
}

CQvEQuaternion YawRotation(float yaw)
{
    CQvEQuaternion q;
    q.FromAxisAngle(CQvEVector3(0.0f, 1.0f, 0.0f), yaw);
    return q;
}

// Stands him at the point, still, facing by the yaw; his model too.
void StandAt(CQvSoccerPlayer* player, const CQvEVector3& at, float yaw)
{
    player->Teleport(at);
    player->m_tSeek.m_bActive = false;
    player->m_tPursue.m_bActive = false;
    player->m_tOrientation = YawRotation(yaw);
    if (player->m_pModel)
    {
        player->m_pModel->SetPosition(at);
        player->m_pModel->SetRotation(player->m_tOrientation);
    }
}

void ResetQueueKickOffPlacement(CQvSoccerPlayer* player) { player->m_tAnimQueue.m_arrCommands.SetCount(0); }

void QueueStandingStep(CQvSoccerPlayer* player, const char* name, float startOffset, float duration)
{
    CQvEAnimQueue& queue = player->m_tAnimQueue;
    queue.QueueAnim(Crc32String(CQvEString(name)), 0, 0, 0.2f, duration);
    queue.m_arrCommands[queue.m_arrCommands.count - 1].m_fStartOffset = startOffset;
}

template <class F> void ForEachPlayer(const CQvCamp* camp, F&& f)
{
    for (CQvSoccerTeam* team : camp->m_pTeams)
        for (int32_t i = 0; team && i < team->m_tPlayers.Size(); ++i)
            if (CQvSoccerPlayer* p = team->m_tPlayers.m_arrPlayers[i])
                f(p);
}

CQvSoccerPlayer* SelectedPlayer(const CQvCamp* camp)
{
    CQvSoccerPlayer* selected = nullptr;
    ForEachPlayer(camp, [&](CQvSoccerPlayer* p) {
        if (!selected && p->m_bSelected)
            selected = p;
    });
    return selected;
}

// His nearest teammate within the radius, or none.
CQvSoccerPlayer* NearestTeammateWithin(const CQvSoccerPlayer* player, float radius)
{
    const CQvSoccerTeam* team = player->m_pTeam;
    CQvSoccerPlayer* best = nullptr;
    float bestSq = FLT_MAX;
    for (int32_t i = 0; team && i < team->m_tPlayers.Size(); ++i)
    {
        CQvSoccerPlayer* p = team->m_tPlayers.m_arrPlayers[i];
        if (!p || p == player)
            continue;
        const float d = (p->GetPosition() - player->GetPosition()).LengthSq();
        if (d <= radius * radius && (!best || d < bestSq))
        {
            bestSq = d;
            best = p;
        }
    }
    return best;
}

// The restart destination for the reference point, as his own rules place him.
CQvEVector3 RestartPosition(CQvSoccerPlayer* player, const CQvEVector3& reference, bool a, bool b, bool c)
{
    CQvEVector3 ball, out;
    player->GetDemarcacionBallPoint(ball, reference);
    return player->GetDemarcacionPoint(out, ball, a, b, c);
}

void SetDestination(CQvSoccerPlayer* player, const CQvEVector3& at)
{
    player->m_tSetPiecePosition = at;
    player->m_bSetPiecePlaced = true;
}

// How the taker's kick animation reaches the ball.
struct SKickStance
{
    // The animation is in his list, and it carries the event.
    bool listed = false;
    bool found = false;
    uint32_t index = 0;
    float eventTime = 0.0f;
    // From his root at the start to where his foot meets the ball at the event.
    CQvEVector3 offset{0.0f, 0.0f, 0.0f};
};

SKickStance FindKickStance(const CQvSoccerPlayer* player, const std::string& animation)
{
    SKickStance stance;
    const CQvEAnimListResource* list = player->m_tAnimQueue.m_pList;
    if (!list)
        return stance;
    const int32_t index = FindAnimIndex(list, Crc32String(CQvEString(animation.c_str())));
    if (index < 0)
        return stance;
    const CQvEAnimListResource::Anim& anim = list->m_arrAnims[static_cast<uint32_t>(index)];
    stance.listed = true;
    stance.index = static_cast<uint32_t>(index);
    for (const CQvEAnimListResource::AnimEvent& event : anim.m_arrEvents)
    {
        if (event.m_Name != "KICK")
            continue;
        stance.found = true;
        stance.eventTime = event.m_fTime;
        CQvEAnim clip;
        clip.Set(anim.m_Filename.c_str());
        if (clip.GetResource())
        {
            const CQvEVector3 foot = clip.GetBoneModelPosition(event.m_iBone, event.m_fTime);
            const CQvEVector3 root = clip.GetBonePosition(0, 0, 0.0f);
            stance.offset = CQvEVector3(foot.x - root.x, 0.0f, foot.z - root.z);
        }
        break;
    }
    return stance;
}
} // namespace

// Working values of one placement.
struct CQvKickOffGameState::SPlacement
{
    CQvEVector3 spot{0.0f, 0.0f, 0.0f};
    CQvSoccerPlayer* taker = nullptr;
    CQvSoccerPlayer* receiver = nullptr;
    CQvKickDesc kick;
    bool targetChosen = false;
    std::string animation;
    bool shot = false;
    bool keepersToGoal = false;
    int32_t setPieceClass = kOrdinaryClass;
    CQvEVector3 restartGoal{0.0f, 0.0f, 0.0f};
    CQvEVector3 penaltyTarget{0.0f, 0.0f, 0.0f};
    CQvSoccerTeam* takers = nullptr;
    CQvSoccerTeam* defenders = nullptr;
    // The kick-off partner stands where the placement puts him.
    bool receiverPlaced = false;
    // Walls formed when the last players are placed.
    SPlayerList wall;

    void SetTarget(const CQvEVector3& target)
    {
        kick.m_vTarget = target;
        targetChosen = true;
    }
};

CQvEVector3 CQvKickOffGameState::GetGoalKickTarget(const CQvSoccerPlayer* taker)
{
    const float x = RandomRange(-20.0f, 20.0f);
    const CQvnJugador* record = taker ? taker->m_pJugador : nullptr;
    // The kick attribute: the second byte of the record's first attribute.
    const float attribute = record ? static_cast<float>(record->m_aParametros[0].act) : 0.0f;
    const float sign = taker && AttackedGoalOf(taker->m_pTeam).z < 0.0f ? -1.0f : 1.0f;
    return CQvEVector3(x, 0.0f, std::min(attribute, 99.0f) / 99.0f * 15.0f * sign);
}

void CQvKickOffGameState::PlaceRestart()
{
    CQvnSimMain* sim = GetOwner();
    CQvCamp* camp = sim->m_pCamp;
    if (!camp || !camp->m_pTeams[0] || !camp->m_pTeams[1])
        return;
    SPlacement p;
    p.kick.m_vTarget.x = -1.0f;
    const CQvEVector3 ball = sim->m_pBall ? sim->m_pBall->GetPosition() : m_vEntryBallPos;
    const bool shootOut = sim->m_iPeriod == kShootOutKickOffPlacement;
    const CQvEVector3 goal0 = camp->GetGoal(0) ? camp->GetGoal(0)->GetPosition() : CQvEVector3(0.0f, 0.0f, 52.45f);
    const CQvEVector3 goal1 = camp->GetGoal(1) ? camp->GetGoal(1)->GetPosition() : CQvEVector3(0.0f, 0.0f, -52.45f);
    // The goal on the ball's half; in the shoot-out always side 0's.
    p.restartGoal = !shootOut && Sign(goal1.z) == Sign(ball.z) ? goal1 : goal0;
    const CQvEVector3 penaltySpot(p.restartGoal.x, p.restartGoal.y, p.restartGoal.z * 0.79f);
    p.penaltyTarget = penaltySpot + RandomOffsetWithin3();

    bool placed = false;
    switch (m_eKind)
    {
    case E_TIPO_SAQUE_BANDA: placed = PlaceThrowIn(p); break;
    case E_TIPO_SAQUE_PUERTA: placed = PlaceGoalKick(p); break;
    case E_TIPO_SAQUE_CORNER: placed = PlaceCorner(p); break;
    case E_TIPO_SAQUE_FALTA: placed = PlaceFreeKick(p); break;
    case E_TIPO_SAQUE_PENALTI: placed = PlacePenalty(p); break;
    case E_TIPO_SAQUE_CENTRO: placed = PlaceKickOff(p); break;
    default: break;
    }
    if (!placed || !p.taker)
        return;
    FinishPlacement(p);
}

void CQvKickOffGameState::FinishPlacement(SPlacement& p)
{
    CQvnSimMain* sim = GetOwner();
    CQvCamp* camp = sim->m_pCamp;
    CQvSoccerPlayer* taker = p.taker;
    if (m_eKind != E_TIPO_SAQUE_BANDA)
        QvFireMatchEvent<CQvEVector3>("IN_RESET", p.spot);
    else
    {
        taker->DoOwnerBall(false);
        m_pThrowHoldPoint = taker->m_pBallDummy;
    }

    const bool attentive = QvMatchTime() >= 3.0f || sim->m_iPeriod == kShootOutKickOffPlacement;
    ForEachPlayer(camp, [&](CQvSoccerPlayer* player) {
        ResetQueueKickOffPlacement(player);
        if (player == taker)
            QueueStandingStep(player, "ABOUT_TO_KICKOFF", 0.0f, m_fKickDelay);
        else if (player == p.receiver || attentive)
            QueueStandingStep(player, "STOP_ATENTO", 0.0f, m_fKickDelay);
        else
            QueueStandingStep(player, "CALENTAMIENTO", 5.0f * UnitKickOffPlacement(), m_fKickDelay);
        player->m_bAnimEventFlag = false;
    });

    const CQvEVector3 aim = p.targetChosen ? p.kick.m_vTarget : p.spot;
    CQvSoccerTeam* takers = taker->m_pTeam;
    ForEachPlayer(camp, [&](CQvSoccerPlayer* player) {
        if (player == taker)
            return;
        const bool teammate = player->m_pTeam == takers;
        // A player no set-up placed stays where he stands.
        CQvEVector3 at = player->m_bSetPiecePlaced ? player->m_tSetPiecePosition : player->GetPosition();
        // The goalkeeper by his demarcation: the tactical role of the squad
        // (GetMatchRole) is another number, which sent no keeper to his goal.
        if (p.keepersToGoal && !teammate && player->m_iDemarcacion == 1)
            at = OwnGoalOf(player->m_pTeam);
        else if (m_eKind == E_TIPO_SAQUE_BANDA && player != p.receiver)
        {
            CQvEVector3 reference = aim;
            if (!teammate)
            {
                if (player->GetBallThird() != 3)
                    reference.z += OwnGoalOf(player->m_pTeam).z > reference.z ? 20.0f : -20.0f;
                reference = camp->ClampToPitch(reference, 1.0f);
            }
            at = RestartPosition(player, reference, teammate, true, true);
        }
        else if (m_eKind == E_TIPO_SAQUE_PUERTA)
            at = RestartPosition(player, CQvEVector3(0.0f, aim.y, aim.z), teammate, false, true);
        SetDestination(player, at);
        StandAt(player, at, FacingYaw(at, p.spot));
    });

    // The user's player near the penalty spot when the ball will land there.
    CQvSoccerPlayer* selected = SelectedPlayer(camp);
    if (selected && selected->m_pTeam == takers && selected != taker &&
        (p.penaltyTarget - p.kick.m_vTarget).LengthSq() < 100.0f && m_eKind != E_TIPO_SAQUE_CORNER &&
        m_eKind != E_TIPO_SAQUE_FALTA)
    {
        const CQvEVector3 penaltySpot(p.restartGoal.x, 0.0f, p.restartGoal.z * 0.79f);
        const CQvEVector3 at = penaltySpot + RandomOffsetWithin3();
        SetDestination(selected, at);
        selected->m_tSeek.m_tTarget = at;
        StandAt(selected, at, FacingYaw(at, p.spot));
    }

    // The wall of a direct or a wide free kick lines up for the kick.
    const bool walled = p.setPieceClass == E_TIPO_LANZAMIENTO_FALTADIRECTA ||
                        p.setPieceClass == E_TIPO_LANZAMIENTO_FALTAIZQ ||
                        p.setPieceClass == E_TIPO_LANZAMIENTO_FALTADER;
    if (m_eKind == E_TIPO_SAQUE_FALTA && p.defenders && walled)
        p.defenders->FormWall(p.defenders->GetNearPostChoice(p.spot), p.wall, p.spot, QvMatchTime() + m_fKickDelay);

    if (!p.targetChosen && m_eKind != E_TIPO_SAQUE_BANDA && m_eKind != E_TIPO_SAQUE_CENTRO)
        ChooseNearestReceiver(p);

    if (m_eKind == E_TIPO_SAQUE_CORNER && p.defenders &&
        p.defenders->m_tTacticMod.marcajes == E_MOD_MARCAJES_INDIVIDUAL)
    {
        p.defenders->m_bDefendingCorner = true;
        camp->m_pCornerTaker = taker;
        if (p.takers && p.takers->m_tTacticMod.corneres == E_MOD_CORNER_EN_CORTO)
            camp->m_pCornerReceiver = p.receiver;
    }

    p.kick.m_sAnimation = p.animation;
    if (p.shot)
    {
        p.kick.m_iTrajectoryMode = CQvKickDesc::kShot;
        if (!AnimHasEvent(taker->m_tAnimQueue, p.animation.c_str()))
            taker->m_fLastKickTime = QvMatchTime();
    }
    taker->OrderKick(p.kick);

    PlaceTaker(p);
    if (p.shot &&
        (p.setPieceClass == E_TIPO_LANZAMIENTO_PENALTIS || p.setPieceClass == E_TIPO_LANZAMIENTO_FALTADIRECTA) &&
        IsNormalSpeed())
        g_tSceneCommon.AddSlowMo(1.0f, 0.1f, m_fKickDelay - 0.1f);
    if (g_pDebugRender)
    {
        g_pDebugRender->m_Lock.LockWrite();
        for (uint32_t i = g_pDebugRender->m_aPrimitives.count; i-- > 0;)
            delete g_pDebugRender->m_aPrimitives[i];
        g_pDebugRender->m_aPrimitives.SetCount(0);
        g_pDebugRender->m_Lock.UnlockWrite();
    }
}

void CQvKickOffGameState::PlaceTaker(SPlacement& p)
{
    CQvSoccerPlayer* taker = p.taker;
    const SKickStance stance = FindKickStance(taker, p.animation);
    const CQvEVector3 target = p.targetChosen ? p.kick.m_vTarget : p.spot;
    const float yaw = FacingYaw(p.spot, target);
    CQvEVector3 offset = stance.offset;
    offset.Rotate(YawRotation(yaw));
    if (!stance.found)
        LogPrintf("#?[CQvKickOffGameState::Update] %s no tiene evento KICK en %s: se le coloca en el balon\n",
                  taker->GetName(), p.animation.c_str());
    const CQvEVector3 at(p.spot.x - offset.x, p.spot.y, p.spot.z - offset.z);
    StandAt(taker, at, yaw);
    SetDestination(taker, at);

    CQvEAnimQueue& queue = taker->m_tAnimQueue;
    ResetQueueKickOffPlacement(taker);
    const float lead = m_fKickDelay - stance.eventTime;
    if (lead >= 0.0f)
        QueueStandingStep(taker, "ABOUT_TO_KICKOFF", 0.0f, lead);
    if (stance.listed)
        queue.QueueAnimByIndex(stance.index, 0, 0, 0.2f, FLT_MAX);
    else
        queue.QueueAnim(Crc32String(CQvEString(p.animation.c_str())), 0, 0, 0.2f, FLT_MAX);
    queue.QueueStep();
}

void CQvKickOffGameState::ChooseNearestReceiver(SPlacement& p)
{
    CQvCamp* camp = GetOwner()->m_pCamp;
    const CQvSoccerTeam* team = p.taker->m_pTeam;
    const float goalZ = AttackedGoalOf(team).z;
    const float takerToGoal = std::fabs(goalZ - p.taker->GetPosition().z);
    CQvSoccerPlayer* ahead = nullptr;
    CQvSoccerPlayer* any = nullptr;
    float aheadSq = FLT_MAX, anySq = FLT_MAX;
    for (int32_t i = 0; team && i < team->m_tPlayers.Size(); ++i)
    {
        CQvSoccerPlayer* mate = team->m_tPlayers.m_arrPlayers[i];
        if (!mate || mate == p.taker || !InsidePitch(camp, mate->GetPosition()))
            continue;
        const float d = (mate->GetPosition() - p.taker->GetPosition()).LengthSq();
        if (d < anySq)
        {
            anySq = d;
            any = mate;
        }
        const bool nearer = m_eKind != E_TIPO_SAQUE_FALTA || std::fabs(goalZ - mate->GetPosition().z) < takerToGoal;
        if (nearer && d < aheadSq)
        {
            aheadSq = d;
            ahead = mate;
        }
    }
    CQvSoccerPlayer* mate = ahead ? ahead : any;
    if (!mate)
        return;
    p.receiver = mate;
    const CQvEVector3 at = mate->GetPosition();
    p.SetTarget(CQvEVector3(at.x, 0.0f, at.z));
}

bool CQvKickOffGameState::PlaceThrowIn(SPlacement& p)
{
    CQvnSimMain* sim = GetOwner();
    CQvCamp* camp = sim->m_pCamp;
    const CQvEVector2 out = sim->m_pBall ? sim->m_pBall->GetPitchCoordinates() : CQvEVector2(0.5f, 0.5f);
    const float u = out.x > 0.5f ? 1.01f : -0.01f;
    const float v = std::clamp(out.y, 0.02f, 0.98f);
    p.spot = camp->NormalisedToWorld(u, v);
    CQvSoccerTeam* team = RivalOf(camp, camp->m_pLastToucher ? camp->m_pLastToucher->m_pTeam : nullptr);
    if (!team)
        return false;
    p.takers = team;
    p.defenders = RivalOf(camp, team);
    const int32_t side = DefendedSide(team);
    const int32_t flank = (out.x > 1.0f && side == 0) || (out.x < 0.0f && side == 1) ? 1 : 0;
    p.taker = team->PickPlayerByDemarcaciones(flank, team->m_arrDemA, team->m_arrDemB, nullptr);
    if (!p.taker)
        return false;
    p.animation = "PASS_BAND";
    CQvSoccerPlayer* candidate = team->PickPlayerByDemarcaciones(flank, team->m_arrDemC, team->m_arrDemD, p.taker);
    const int32_t third = camp->GetThirdFor(team, CQvEVector3(0.0f, p.spot.y, p.spot.z));
    SThrowInTarget target;
    p.taker->ChooseThrowInTarget(target, p.spot, third);
    if (target.m_pPlayer)
    {
        p.receiver = target.m_pPlayer;
        const CQvEVector3 at = target.m_pPlayer->GetPosition();
        p.SetTarget(CQvEVector3(at.x, 0.0f, at.z));
    }
    else
    {
        const CQvEVector3 point = camp->ClampToPitch(target.m_vPoint, 1.0f);
        p.SetTarget(point);
        p.receiver = candidate;
        if (candidate)
        {
            candidate->m_tSeek.m_tTarget = point;
            SetDestination(candidate, point);
        }
    }
    return true;
}

bool CQvKickOffGameState::PlaceGoalKick(SPlacement& p)
{
    CQvCamp* camp = GetOwner()->m_pCamp;
    if (m_bKeeperKickAtSpot)
        p.spot = CQvEVector3(m_vEntryBallPos.x, 0.0f, m_vEntryBallPos.z);
    else
    {
        p.spot = CQvEVector3(p.restartGoal.x, p.restartGoal.y, p.restartGoal.z * 0.9f);
        if (g_pCommentaryManager)
            g_pCommentaryManager->AddComment(CQvCommentaryMessage("SACAPU"));
    }
    CQvSoccerTeam* team = TeamDefending(camp, p.restartGoal);
    if (!team || team->m_tPlayers.Size() == 0)
        return false;
    p.takers = team;
    p.defenders = RivalOf(camp, team);
    p.taker = team->m_tPlayers.m_arrPlayers[0];
    p.animation = "SAQUE";
    p.SetTarget(GetGoalKickTarget(p.taker));
    return p.taker != nullptr;
}

bool CQvKickOffGameState::PlaceCorner(SPlacement& p)
{
    CQvnSimMain* sim = GetOwner();
    CQvCamp* camp = sim->m_pCamp;
    m_fCornerPlacementTime = QvMatchTime();
    const CQvEVector2 out = sim->m_pBall ? sim->m_pBall->GetPitchCoordinates() : CQvEVector2(0.5f, 0.5f);
    p.spot = camp->NormalisedToWorld(out.x > 0.5f ? 0.9967f : 0.0033f, out.y > 0.5f ? 0.9967f : 0.0033f);
    CQvSoccerTeam* defending = TeamDefending(camp, p.restartGoal);
    CQvSoccerTeam* attacking = RivalOf(camp, defending);
    if (!attacking || !defending)
        return false;
    p.takers = attacking;
    p.defenders = defending;
    const float attackedZ = AttackedGoalOf(attacking).z;
    const bool sameSign = (p.spot.x < 0.0f) == (attackedZ < 0.0f);
    p.setPieceClass = sameSign ? E_TIPO_LANZAMIENTO_CORNERDER : E_TIPO_LANZAMIENTO_CORNERIZQ;
    CQvSoccerPlayer* selected = SelectedPlayer(camp);
    p.taker = ChooseTaker(attacking, p.setPieceClass, nullptr, selected);
    if (!p.taker)
        return false;
    const int32_t play = attacking->m_tTacticMod.corneres;
    const bool zonal = defending->m_tTacticMod.marcajes == E_MOD_MARCAJES_ZONAL;
    if (zonal)
        defending->PlaceDefendersForCornerZonal(p.setPieceClass, p.taker, play != E_MOD_CORNER_EN_CORTO);
    if (play != E_MOD_CORNER_EN_CORTO)
    {
        attacking->PlaceAttackersForCorner(p.setPieceClass, p.taker);
        if (defending->m_pCampSide)
            p.SetTarget(defending->m_pCampSide->GetCornerTarget(p.setPieceClass, play));
        p.animation = "SAQUE";
        p.kick.m_iKickKind = 28;
        if (attacking->IsOppositeWingTaker(p.taker, p.setPieceClass))
            attacking->ApplySetPieceCrossError(p.taker, p.kick.m_vTarget, p.setPieceClass);
    }
    else
    {
        p.receiver = attacking->PlaceShortCornerReceiver(p.setPieceClass, p.taker);
        if (p.receiver)
            p.SetTarget(p.receiver->m_tSetPiecePosition);
        p.animation = "PASS_FRONT";
    }
    if (!zonal)
        defending->PlaceDefendersForCornerIndividual(p.setPieceClass, p.taker, p.receiver);
    if (selected && selected->m_pTeam == attacking)
    {
        p.taker->m_tSetPiecePosition = p.spot;
        if (play != E_MOD_CORNER_EN_CORTO)
            attacking->PlaceDesignatedOnBestSpot(p.setPieceClass, p.taker, p.taker, p.spot, false, selected);
        else
            attacking->PlaceDesignatedOnNearestSpot(p.setPieceClass, p.taker, false, p.spot, selected);
    }
    return true;
}

bool CQvKickOffGameState::PlaceFreeKick(SPlacement& p)
{
    CQvCamp* camp = GetOwner()->m_pCamp;
    p.spot = m_vEntryBallPos;
    CQvSoccerTeam* awarded = RivalOf(camp, camp->m_pInfringer ? camp->m_pInfringer->m_pTeam : nullptr);
    CQvSoccerTeam* defending = RivalOf(camp, awarded);
    if (!awarded || !defending)
        return false;
    p.takers = awarded;
    p.defenders = defending;
    p.setPieceClass = ClassifyFreeKick(awarded, p.spot);
    CQvSoccerPlayer* selected = SelectedPlayer(camp);
    CQvSoccerPlayer* selectedMate = selected && selected->m_pTeam == awarded ? selected : nullptr;
    const CQvEVector3 attacked = AttackedGoalOf(awarded);

    // A point between the goal area and the penalty spot of the attacked goal.
    auto crossTarget = [&]() {
        if (selectedMate)
            return selectedMate->m_tSetPiecePosition;
        const int32_t zone = attacked.z > 0.0f ? 18 : 17;
        return CQvCampSide::RandomPointInZone(camp->GetExtraZone(zone), 0.15f, 0.15f, 0.85f, 0.85f);
    };

    if (p.setPieceClass == E_TIPO_LANZAMIENTO_FALTADIRECTA)
    {
        awarded->ClearSetPiecePlacement();
        defending->ClearSetPiecePlacement();
        // The zones just outside either penalty area.
        const bool atGoal = camp->GetExtraZone(13).Contains(p.spot) || camp->GetExtraZone(14).Contains(p.spot);
        p.animation = "SAQUE";
        if (atGoal)
        {
            p.taker =
                selectedMate ? selectedMate : ChooseTaker(awarded, E_TIPO_LANZAMIENTO_FALTADIRECTA, nullptr, nullptr);
            if (!p.taker)
                return false;
            p.receiver = ChooseTaker(awarded, E_TIPO_LANZAMIENTO_FALTADIRECTA, nullptr, p.taker);
            p.shot = true;
            p.keepersToGoal = true;
            p.SetTarget(p.taker->GetBestDestinyGoal(true, true, false, true));
            CQvEVector3 wallCentre = awarded->GetNearestRivalGoalPoint(p.spot);
            defending->BuildDirectFreeKickWall(p.wall, p.taker, p.spot, wallCentre);
            SZona block;
            CQvSoccerPlayer* handed = nullptr;
            defending->PlaceDefendersForDirectFreeKick(block, p.taker, p.spot, p.wall, wallCentre, handed);
            awarded->PlaceAttackersForDirectFreeKick(block, p.taker, p.receiver, handed, wallCentre, p.spot,
                                                     p.wall.Size() != 2);
        }
        else
        {
            p.taker = ChooseTaker(awarded, E_TIPO_LANZAMIENTO_FALTADIRECTA, nullptr, selected);
            if (!p.taker)
                return false;
            SPlayerList boxAttackers;
            const bool crossing = CQvSoccerTeam::IsInCrossingZone(p.spot);
            awarded->PlaceAttackersForIndirectFreeKick(boxAttackers, p.spot, p.taker, crossing);
            p.wall.Clear();
            if (CQvSoccerPlayer* wall = defending->PlaceDefendersForIndirectFreeKick(p.spot, p.taker, crossing))
                p.wall.Add(wall);
            p.SetTarget(crossTarget());
            SPlayerList excluded;
            excluded.Add(p.taker);
            awarded->PushOutOfBallRadius(excluded, p.spot, 9.0f, true);
        }
        return true;
    }
    if (p.setPieceClass == E_TIPO_LANZAMIENTO_FALTAIZQ || p.setPieceClass == E_TIPO_LANZAMIENTO_FALTADER)
    {
        CQvSoccerPlayer* excluded[2] = {selected, nullptr};
        p.taker = ChooseSetPieceTaker(awarded, p.setPieceClass, nullptr, excluded, selected ? 1 : 0);
        if (!p.taker)
            return false;
        excluded[selected ? 1 : 0] = p.taker;
        CQvSoccerPlayer* second = ChooseSetPieceTaker(awarded, p.setPieceClass, nullptr, excluded, selected ? 2 : 1);
        p.receiver = second;
        p.animation = "SAQUE";
        awarded->PlaceAttackersForWideFreeKick(p.setPieceClass, p.spot, p.taker, second);
        defending->PlaceDefendersForWideFreeKick(p.wall, p.setPieceClass, p.taker);
        defending->PushOutOfBallRadius(SPlayerList(), p.spot, 9.15f, true);
        p.SetTarget(crossTarget());
        if (awarded->IsOppositeWingTaker(p.taker, p.setPieceClass))
            awarded->ApplySetPieceCrossError(p.taker, p.kick.m_vTarget, p.setPieceClass);
        return true;
    }

    // An ordinary free kick: a short pass to the nearest player ahead.
    const int32_t side = DefendedSide(awarded);
    const int32_t flank = side == 0 ? (p.spot.x < 0.0f ? 1 : 0) : (p.spot.x < 0.0f ? 0 : 1);
    p.taker = awarded->PickPlayerByDemarcaciones(flank, awarded->m_arrDemA, awarded->m_arrDemB, nullptr);
    if (!p.taker)
        return false;
    p.animation = "PASS_FRONT";
    for (CQvSoccerTeam* team : {awarded, defending})
        for (int32_t i = 0; i < team->m_tPlayers.Size(); ++i)
        {
            CQvSoccerPlayer* player = team->m_tPlayers.m_arrPlayers[i];
            if (player && player != p.taker)
                SetDestination(player, RestartPosition(player, p.spot, team == awarded, false, true));
        }
    SPlayerList takerOnly;
    takerOnly.Add(p.taker);
    defending->PushOutOfBallRadius(SPlayerList(), p.spot, 9.2f, true);
    awarded->PushOutOfBallRadius(takerOnly, p.spot, 9.2f, true);
    SPlayerList beyond;
    awarded->GetPlayersBeyondBall(beyond, p.spot);
    p.receiver =
        beyond.Size() > 0 ? SortPlayersByDestinationDistance(beyond, p.spot) : NearestTeammateWithin(p.taker, 7.5f);
    SPlayerList pair = takerOnly;
    if (p.receiver)
        pair.Add(p.receiver);
    awarded->SpreadRestartSpots(pair, 4.0f);
    defending->SpreadRestartSpots(SPlayerList(), 4.0f);
    if (p.receiver)
        p.SetTarget(p.receiver->m_tSetPiecePosition);
    return true;
}

bool CQvKickOffGameState::PlacePenalty(SPlacement& p)
{
    CQvnSimMain* sim = GetOwner();
    CQvCamp* camp = sim->m_pCamp;
    p.spot = CQvEVector3(p.restartGoal.x, p.restartGoal.y, p.restartGoal.z * 0.79f);
    p.keepersToGoal = true;
    p.setPieceClass = E_TIPO_LANZAMIENTO_PENALTIS;
    CQvSoccerTeam* shooting = RivalOf(camp, TeamDefending(camp, p.restartGoal));
    // The shoot-out follows the penalties window's lists (the window's own
    // defaults until it is shown).
    if (sim->m_iPeriod == kShootOutKickOffPlacement)
    {
        if (CQvSoccerPlayer* previous = camp->m_pPenaltyTaker)
            shooting = RivalOf(camp, previous->m_pTeam);
        else
            shooting = QvShootOutFirstTeamKicks() ? camp->m_pTeams[0] : camp->m_pTeams[1];
        CQvSoccerTeam* other = RivalOf(camp, shooting);
        // Both kick at the goal of side 0: the shooters from side 1's half.
        TurnTowardsShootOutGoal(shooting, other);
        const CQvnJugador* listed = QvShootOutKicker(shooting, shooting ? shooting->m_iPenaltiesTaken : 0);
        CQvSoccerPlayer* kicker = nullptr;
        for (int32_t i = 0; shooting && listed && i < shooting->m_tPlayers.Size() && !kicker; ++i)
            if (shooting->m_tPlayers.m_arrPlayers[i] && shooting->m_tPlayers.m_arrPlayers[i]->m_pJugador == listed)
                kicker = shooting->m_tPlayers.m_arrPlayers[i];
        if (!kicker && !listed && QvShootOutKickPending(shooting, shooting ? shooting->m_iPenaltiesTaken : 0))
        {
            // The window opens the next round only once it has shown the
            // last kick: the kick is placed when it has been decided.
            m_bAwaitingKicker = true;
            return false;
        }
        if (!kicker)
        {
            LogPrintf("#?[CQvKickOffGameState::Update] No quedan lanzadores en la tanda de penaltis\n");
            QvFireMatchEvent<int>("ON_FINISH", sim->m_iPeriod);
            return false;
        }
        p.taker = kicker;
    }
    else
        p.taker = ChooseTaker(shooting, E_TIPO_LANZAMIENTO_PENALTIS, SelectedPlayer(camp), nullptr);
    if (!p.taker || !shooting)
        return false;
    p.takers = shooting;
    p.defenders = RivalOf(camp, shooting);
    camp->m_pPenaltyTaker = p.taker;
    ++shooting->m_iPenaltiesTaken;
    p.animation = "SAQUE";
    p.shot = true;
    CQvEVector3 target;
    p.SetTarget(p.taker->GetPenaltyKickTarget(target));
    p.kick.m_iKickKind = sim->m_iPeriod == kShootOutKickOffPlacement ? 22 : 21;
    camp->SetUpPenalty(p.taker);
    return true;
}

bool CQvKickOffGameState::PlaceKickOff(SPlacement& p)
{
    CQvCamp* camp = GetOwner()->m_pCamp;
    p.spot = CQvEVector3(0.0f, 0.0f, 0.0f);
    p.animation = "PASS_FRONT";
    CQvSoccerTeam* kicking = TeamDefending(camp, p.restartGoal);
    CQvSoccerTeam* defending = RivalOf(camp, kicking);
    if (!kicking || !defending)
        return false;
    p.takers = kicking;
    p.defenders = defending;
    SPlayerList order = kicking->m_tPlayers;
    camp->OrderByDemarcation(order, camp->m_arrKickOffOrder);
    if (order.Size() == 0)
        return false;
    p.taker = order.m_arrPlayers[0];
    p.receiver = order.Size() > 1 ? order.m_arrPlayers[1] : nullptr;
    const float s = AttackedGoalOf(kicking).z >= 0.0f ? 0.5f : -0.5f;
    SetDestination(p.taker, CQvEVector3(-10.0f, 0.0f, DefendedSide(kicking) == 1 ? 15.0f : -15.0f));
    if (p.receiver)
    {
        const CQvEVector3 partner(2.5f, 0.0f, -s);
        SetDestination(p.receiver, partner);
        p.receiver->m_tSeek.m_tTarget = partner;
    }
    p.SetTarget(CQvEVector3(2.5f, 0.0f, s + 0.5f * (s < 0.0f ? -1.0f : 1.0f)));
    for (CQvSoccerTeam* team : {kicking, defending})
    {
        const float ownZ = OwnGoalOf(team).z;
        for (int32_t i = 0; i < team->m_tPlayers.Size(); ++i)
        {
            CQvSoccerPlayer* player = team->m_tPlayers.m_arrPlayers[i];
            if (!player || player == p.taker || player == p.receiver)
                continue;
            CQvEVector3 at = RestartPosition(player, p.spot, team == kicking, false, true);
            // At least 0.5 m inside his own half.
            if (ownZ > 0.0f)
                at.z = std::max(at.z, 0.5f);
            else
                at.z = std::min(at.z, -0.5f);
            SetDestination(player, at);
        }
    }
    SPlayerList pair;
    pair.Add(p.taker);
    if (p.receiver)
        pair.Add(p.receiver);
    defending->PushOutOfBallRadius(SPlayerList(), p.spot, 9.2f, true);
    kicking->PushOutOfBallRadius(pair, p.spot, 9.2f, true);
    SPlayerList kickingApart = pair;
    if (kicking->m_tPlayers.Size() > 0 && kicking->m_tPlayers.m_arrPlayers[0])
        kickingApart.Add(kicking->m_tPlayers.m_arrPlayers[0]);
    kicking->SpreadRestartSpots(kickingApart, 5.0f);
    SPlayerList keeper;
    if (defending->m_tPlayers.Size() > 0 && defending->m_tPlayers.m_arrPlayers[0])
        keeper.Add(defending->m_tPlayers.m_arrPlayers[0]);
    defending->SpreadRestartSpots(keeper, 5.0f);
    return true;
}

void CQvKickOffGameState::TurnTowardsShootOutGoal(CQvSoccerTeam* shooting, CQvSoccerTeam* other)
{
    CQvCamp* camp = GetOwner()->m_pCamp;
    CQvGoal* goal0 = camp->GetGoal(0);
    CQvGoal* goal1 = camp->GetGoal(1);
    if (shooting)
    {
        shooting->m_pRivalGoal = goal0;
        shooting->m_pOwnGoal = goal1;
        shooting->m_pCampSide = &camp->m_aSides[1];
    }
    if (other)
    {
        other->m_pOwnGoal = goal0;
        other->m_pRivalGoal = goal1;
        other->m_pCampSide = &camp->m_aSides[0];
    }
}

PFNQvShootOutKicker g_pfnQvShootOutKicker = nullptr;
PFNQvShootOutFirstTeamKicks g_pfnQvShootOutFirstTeamKicks = nullptr;
PFNQvShootOutOpen g_pfnQvShootOutOpen = nullptr;
PFNQvShootOutShowKick g_pfnQvShootOutShowKick = nullptr;
PFNQvShootOutKickPending g_pfnQvShootOutKickPending = nullptr;

bool QvShootOutKickPending(const CQvSoccerTeam* team, int32_t kick)
{
    return team && kick >= 0 && g_pfnQvShootOutKickPending && g_pfnQvShootOutKickPending(team, kick);
}

const CQvnJugador* QvShootOutKicker(const CQvSoccerTeam* team, int32_t kick)
{
    if (!team || kick < 0)
        return nullptr;
    if (g_pfnQvShootOutKicker)
        return g_pfnQvShootOutKicker(team, kick);
    return QvShootOutPitchKicker(team, kick);
}

const CQvnJugador* QvShootOutPitchKicker(const CQvSoccerTeam* team, int32_t kick)
{
    if (!team || kick < 0)
        return nullptr;
    // Without the interface's window (the match run on its own): the players
    // on the pitch from the last slot to the goalkeeper.
    const int32_t slot = team->m_tPlayers.Size() - 1 - kick;
    const CQvSoccerPlayer* player = slot >= 0 ? team->m_tPlayers.m_arrPlayers[slot] : nullptr;
    return player ? player->m_pJugador : nullptr;
}

bool QvShootOutFirstTeamKicks()
{
    // Without the interface's window the first team kicks first.
    return g_pfnQvShootOutFirstTeamKicks ? g_pfnQvShootOutFirstTeamKicks() : true;
}
