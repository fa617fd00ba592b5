// The bone events of the match player's animations: a catch or control of
// the ball, the kick of a pending pass or shot, a cancel, a dribble touch,
// and a tackle's "ROBO" (QvSoccerPlayerFoul.cpp).
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "audio/QvESoundManager.h"
#include "core/QvECrc32.h"
#include "core/QvEHelpers.h"
#include "core/QvELog.h"
#include "match/QvCommentaryManager.h"
#include "match/QvJugadaEnCurso.h"
#include "match/QvnSimMain.h"
#include "match/ball/QvBall.h"
#include "match/pitch/QvCamp.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/player/QvSoccerPlayerQueries.h"
#include "match/states/QvMatchClock.h"
#include "match/states/QvMatchStates.h"
#include "match/team/QvSoccerTeam.h"
#include "match/view/QvCamera.h"
#include "match/view/QvCrowd.h"

using namespace qvplayer;

namespace {

constexpr int32_t kGoalkeeper = QVN_DEMARCACION_PORTERO;
// The kick kind of a push of the ball: no play of its own.
constexpr int32_t kKickPush = 27;
constexpr float kPassTime = 1.5f;
constexpr float kLongPassTime = 3.0f;
constexpr float kDriveScaleLow = 0.5f;
constexpr float kDriveScaleHigh = 1.75f;

bool IsPlaying() { return QvBallIsPlaying(); }

bool IsHand(const CQvSoccerPlayer::SAnimEvent& e) { return e.m_iSpecialBone == 1 || e.m_iSpecialBone == 2; }

bool IsHead(const CQvSoccerPlayer::SAnimEvent& e) { return e.m_iSpecialBone == 0; }

// The ball pushed on from where it is: `velocity` for 0.1 s ahead, no play of its own.
void PushBall(CQvSoccerPlayer& player, const CQvEVector3& velocity, const CQvEString& animation)
{
    CQvBall* ball = g_pBall;
    if (!ball)
        return;
    player.m_tKick.Reset();
    player.m_tKick.m_vVelocity = velocity;
    player.m_tKick.m_vTarget = ball->GetPosition() + velocity * 0.1f;
    player.m_tKick.m_sAnimation = animation.c_str();
    player.m_tKick.m_iKickKind = kKickPush;
    ball->Kick(&player, player.m_tKick);
}

// The ball's keeper check: false for a keeper who must parry.
bool KeeperMayCatch(CQvSoccerPlayer& keeper) { return !g_pBall || g_pBall->CanPlayerInteract(&keeper); }

} // namespace

namespace qvplayer {
bool IsAnyRehearsedPlayRunning()
{
    if (!g_pCamp)
        return false;
    for (const CQvSoccerTeam* team : g_pCamp->m_pTeams)
        if (team && team->m_bBulletTimeActive)
            return true;
    return false;
}

bool IsTeamCardActive(const CQvSoccerTeam* team, int32_t kind) { return team && team->IsCardActive(kind); }

void SayComment(const char* code)
{
    if (g_pCommentaryManager)
        g_pCommentaryManager->AddComment(CQvCommentaryMessage(code));
}
} // namespace qvplayer

void CQvSoccerPlayer::HandleAnimationEvent(const SAnimEvent& event)
{
    CQvBall* ball = g_pBall;
    if (!ball || event.m_uKind != 3)
        return;
    const float d2 = DistSq2D(ball->GetPosition(), event.m_tBonePosition);
    const bool receiver = g_pCamp && g_pCamp->m_pPassReceiver == this;
    if (event.m_strName != "STEP")
        LogPrintf("#*%s: animacion '%s' evento '%s' %s %s en '%s' a %.02f\n", GetName(), event.m_strAnimation.c_str(),
                  event.m_strName.c_str(), m_bFakeTouch ? "fake" : "real", receiver ? "inter" : "no_inter",
                  event.m_strBoneName.c_str(), std::sqrt(d2));

    const CQvSoccerPlayer* holder = ball->GetOwner();
    const CQvEString& name = event.m_strName;
    if (name == "CATCH" && !m_bFakeTouch)
        OnCatch(event, d2);
    else if (name == "KICK" && !m_bFakeTouch && (m_bPassPending || m_bShotPending) &&
             (holder == this || (!holder && d2 < 1.0f)))
        OnKick(event);
    else if (name == "ROBO")
        TryTackle(event, d2);
    else if ((name == "CANCEL_WITHOUT_BALL" && holder != this && IsPlaying()) ||
             (name == "CANCEL_OUT_OF_PLAY" && !IsPlaying()))
    {
        m_tAnimQueue.CancelCurrent(0.33f);
    }
    else if (name == "DRIVE" && holder == this && !m_bFakeTouch)
        OnDrive(event);
}

void CQvSoccerPlayer::OnCatch(const SAnimEvent& event, float d2)
{
    CQvBall* ball = g_pBall;
    const bool hands = IsHand(event);
    const int32_t boneId = event.m_iBone;
    if (ball->GetOwner() == this)
    {
        m_iBallBone = hands ? boneId : 0;
        SayComment("PARREC");
        return;
    }
    const float now = QvMatchTime();
    const bool keeper = m_iDemarcacion == kGoalkeeper;
    const float reach = keeper ? 1.2f : 1.0f;
    // His own touch just given by an order is not to be caught back at once.
    const CQvCamp* pitch = g_pCamp;
    const bool ordered = pitch && pitch->m_pInteractingPlayer.load() == this && now - m_fLastOrderTime <= 1.0f;
    const bool far = d2 >= (reach + 0.5f) * (reach + 0.5f);
    const float z = ball->GetPosition().z;
    const bool outside = !(z >= -52.45f && z <= 52.45f);
    const bool justKicked = now - ball->m_fLastKickTime <= 0.66f;
    const bool heldAway = ball->GetOwner() && !hands;
    const bool failed = ordered || far || outside || justKicked || heldAway;
    if (failed)
        LogPrintf("#*%s no hace CATCH por %s %s %s %s %s %.02f\n", GetName(), ordered ? "true" : "false",
                  far ? "true" : "false", outside ? "true" : "false", justKicked ? "true" : "false",
                  heldAway ? "true" : "false", std::sqrt(d2));

    const bool spectacular = AnimCarries("PARADA_ESPECTACULAR") && !AnimCarries("PARADA_SALIR");
    if (keeper && !KeeperMayCatch(*this))
    {
        if (d2 < 0.25f)
        {
            ball->Deflect(GetAttackAxis(), 0.5f);
            if (hands && spectacular)
            {
                SayComment("PARDON");
                SayComment("PARADR");
            }
        }
        return;
    }
    if (failed)
        return;

    const bool shot = ball->GetKickState() == CQvKickDesc::kShot;
    if (hands && shot)
    {
        CrowdReact(0.8f, "HAPPY", "APLAUDE", "");
        if (g_pQvMatchGameState && g_pSoundManager)
        {
            // The miss is the shooting side's: the local's shot at the visitor's keeper, and the reverse.
            const CQvSoccerTeam* local = g_pCamp ? g_pCamp->GetLocalTeam() : nullptr;
            const bool localMissed = m_pTeam && local && m_pTeam != local;
            g_pQvMatchGameState->m_hGoalSound.Release();
            g_pQvMatchGameState->m_hGoalSound =
                g_pSoundManager->PlaySound(localMissed ? "falla_gol_local" : "falla_gol_visitante", 1.0f);
        }
    }
    if (hands && spectacular)
    {
        SayComment("PARDON");
        SayComment("PARADR");
    }
    else if (hands)
        SayComment("PARREC");
    else if (ball->GetLastKick().m_pReceiver && ball->GetLastKick().m_pReceiver != this && AnimCarries("INTERCEPTA"))
        SayComment("PASMAL");

    if (CQvCamera* camera = QvBallCamera())
        camera->EndBulletTime();
    ball->Translate(event.m_tBonePosition - ball->GetPosition());
    DoOwnerBall(false);
    m_iBallBone = hands ? boneId : 0;
    // A "BALL" track keeps the ball where it is.
    if (!hands && !m_tAnimQueue.EntryHasBallTrack(m_tAnimQueue.GetPendingAnimIndex()))
    {
        const float haste = m_iHaste == 2 ? 0.4f : 1.0f;
        const float speed = GetMaxSpeed() * event.m_fStrength * m_fSpeedFactor * haste;
        PushBall(*this, m_tContactDir * speed, event.m_strAnimation);
    }
}

void CQvSoccerPlayer::OnKick(const SAnimEvent& event)
{
    CQvBall* ball = g_pBall;
    CQvCamp* camp = g_pCamp;
    const float now = QvMatchTime();
    DragBallTowards(event.m_tBonePosition);
    m_tKick.m_sAnimation = event.m_strAnimation.c_str();
    m_tKick.m_bNoRetry = !m_bTouchPending;
    if (IsHand(event))
        m_tKick.m_bFoot = false;
    bool cancel = IsAnyRehearsedPlayRunning();
    if (IsHead(event))
        m_tKick.m_fForceFactor *= 0.5f;

    bool blocked = false;
    if (m_bShotPending && !m_bPassPending)
    {
        ++m_aiStats[2];
        CrowdReact(0.8f, "HAPPY", "APLAUDE", "");
        const CQvEVector3 rivalGoal =
            m_pTeam && m_pTeam->m_pRivalGoal ? GetRivalTeam()->GetOwnGoalCentre() : CQvEVector3(0.0f, 0.0f, 0.0f);
        if (camp && !camp->IsShotGoal(this, false, false) && (m_tKick.m_vTarget - rivalGoal).LengthSq() < 0.0625f)
        {
            // A shot that does not score, aimed at the goal mouth: the first rival at his foot is fouled.
            CQvSoccerTeam* rivals = GetRivalTeam();
            for (int32_t i = 0; rivals && i < rivals->m_tPlayers.Size(); ++i)
            {
                CQvSoccerPlayer* rival = rivals->m_tPlayers.m_arrPlayers[i];
                if (rival && (rival->GetPosition() - event.m_tBonePosition).LengthSq() <
                                 (0.25f + rival->m_fRadius) * (0.25f + rival->m_fRadius))
                {
                    CommitFoul(rival, 0, false);
                    blocked = true;
                    break;
                }
            }
        }
        if (!blocked)
        {
            if (m_pTeam)
                m_pTeam->m_vecShotTimes.push_back(now);
            if (IsGoalOpen())
                m_tKick.m_vTarget = GetBestDestinyGoal(false, true, false, true);
        }
    }
    else if (m_bPassPending && m_tKick.m_pReceiver)
    {
        CQvSoccerPlayer* target = m_tKick.m_pReceiver;
        const float distance = (m_tKick.m_vTarget - m_tPosition).Length();
        float duration = kPassTime;
        if (!m_tKick.HasNoVelocity())
        {
            const float speed = m_tKick.m_vVelocity.Length();
            if (speed > 0.0f)
                duration = std::min(kPassTime, distance / speed);
        }
        if (m_tKick.m_pOrder || IsTeamCardActive(m_pTeam, 4) || distance > 20.0f)
            duration = kLongPassTime;
        if (target == this)
            duration += kPassTime;
        if (m_pTeam)
            m_pTeam->SetPassTarget(target, m_tKick.m_vTarget, duration, m_tKick.m_bPassTargetFlag ? 1 : 0);
        LogPrintf("%s hace kick poniendo como pass target %s durante %.02f\n", GetName(), target->GetName(), duration);
        // An open-play pass is checked again at contact: a receiver still reachable gets the corrected point,
        // one no longer reachable drops the kick when the chooser asked for that.
        const bool check = m_tKick.m_iCheckKind == CQvKickDesc::kAimOrdinary || g_tJugadaEnCurso.IsRunning();
        if (check && m_tKick.m_iPassKind == CQvKickDesc::kPassNone && !m_tKick.m_bPassTargetFlag)
        {
            if (IsPassable(target, m_tKick, false))
            {
                if (m_pTeam)
                    m_pTeam->SetPassTarget(target, m_tKick.m_vTarget, duration, m_tKick.m_bPassTargetFlag ? 1 : 0);
                LogPrintf("%s corrige la posicion de recepcion\n", GetName());
            }
            else if (m_tRehearsedOrder.m_iMode != 2 && !IsAnyRehearsedPlayRunning())
            {
                cancel = m_tKick.m_bCancelIfUnconfirmed;
                LogPrintf("#*Pase de %s a %s no confirmado, %sse cancelara\n", GetName(), target->GetName(),
                          cancel ? "" : "no ");
            }
        }
        if (!cancel)
        {
            if (g_pCommentaryManager)
                g_pCommentaryManager->AddKickComment(this, m_tKick, false);
            ++m_aiStats[4];
            // The side's record counts the same passes its players kick.
            if (m_pTeam && m_pTeam->m_pStats)
                ++m_pTeam->m_pStats->m_iPasses;
        }
    }

    // A blocked shot still goes on to the kick; only a cancel keeps the ball.
    if (!cancel)
    {
        // Execute.
        if (camp)
            camp->OnBallTouched(this);
        // Most kicks leave the launch to the ball: their velocity is the "not given" mark, a NaN pattern
        // that would print as "-nan" and read like a broken kick.
        char velocity[64] = "no dada";
        if (!m_tKick.HasNoVelocity())
            std::snprintf(velocity, sizeof(velocity), "%.02f,%.02f,%.02f", m_tKick.m_vVelocity.x, m_tKick.m_vVelocity.y,
                          m_tKick.m_vVelocity.z);
        LogPrintf("%s llama a DoKick desde (%.02f,%.02f,%.02f) con vel (%s) target (%.02f,%.02f,%.02f) pTarget %s\n",
                  GetName(), ball->GetPosition().x, ball->GetPosition().y, ball->GetPosition().z, velocity,
                  m_tKick.m_vTarget.x, m_tKick.m_vTarget.y, m_tKick.m_vTarget.z,
                  m_tKick.m_pReceiver ? m_tKick.m_pReceiver->GetName() : "NULL");
        // The ball's kick leaves the pulse of kinds 14 and 16 on the kick point (AddKickPulseEffect).
        const bool shot = m_bShotPending;
        const CQvKickDesc kick = m_tKick;
        ball->Kick(this, kick);
        if (ball->GetOwner())
            ball->SetOwner(nullptr);
        // A kick under way: the interception tests race the ball's path.
        ball->m_iAvailable = ball->m_iAvailable <= 0 ? 1 : std::min(ball->m_iAvailable + 1, ball->m_iCapacity);
        m_fLastOrderTime = m_fKickRetryTime = m_fLastKickTime = now;
        // His kick is his touch: the ball leaving his foot must not glance
        // off him on its way out (a penalty came straight back to the spot).
        m_fLastTouchTime = now;
        if (m_tRehearsedOrder.m_iMode == 2)
        {
            ResetAnimationQueue();
            m_tRehearsedOrder.m_iMode = 0;
        }
        // Commentary.
        if (kick.m_bClearanceComment)
        {
            if (m_iDemarcacion == kGoalkeeper)
                SayComment("PARDES");
            else if (RandomUnit() < 0.33f)
                SayComment("DESNOR");
            else
                SayComment(IsHead(event) ? "DESCAB" : "DESFUE");
        }
        else if (shot && ball->GetLastKick().m_iPassKind == CQvKickDesc::kPassNone)
        {
            // An open-play strike.
            if (std::strstr(event.m_strAnimation.c_str(), "plancha"))
                SayComment("DISPLA");
            else if (IsHead(event))
                SayComment("DISCAB");
            else if (AnimCarries("CHILENA"))
                SayComment("DISCHI");
            else if (ball->m_bFirstTimeKick)
                SayComment(RandomUnit() < 0.5f ? "DISEMP" : "DISVOL");
            else if (ball->GetKickState() == CQvKickDesc::kShot)
                SayComment("DISFUE");
            else
                SayComment("DISNOR");
        }
        if (camp && camp->m_pPassReceiver == this)
            camp->m_pPassReceiver = nullptr;
        m_bPassPending = m_bShotPending = false;
        return;
    }

    // Cancel: he keeps the ball and nudges it ahead at half speed.
    DoOwnerBall(false);
    m_bPassPending = m_bShotPending = false;
    ResetAnimationQueue();
    m_fKickRetryTime = now + RandomUnit();
    PushBall(*this, m_tFacing * (GetMaxSpeed() * m_fSpeedFactor * 0.5f), event.m_strAnimation);
    m_fLastTouchTime = now;
}

void CQvSoccerPlayer::OnDrive(const SAnimEvent& event)
{
    CQvBall* ball = g_pBall;
    CQvEVector3 dir = m_tAimPoint - ball->GetPosition();
    dir.y = 0.0f;
    dir = Normalised(dir);
    const float c = Dot(m_tFacing, dir);
    float scale = kDriveScaleLow + (c + 1.0f) * (kDriveScaleHigh - kDriveScaleLow) * 0.5f;
    DragBallTowards(event.m_tBonePosition);
    m_tKick.Reset();
    if (m_bDribbleBlocked)
        scale = std::min(scale, 1.2f + 0.2f * RandomUnit());
    if (event.m_fStrength > 0.0f)
    {
        const float haste = m_iHaste == 2 ? 0.4f : 1.0f;
        const float speed = GetMaxSpeed() * m_fSpeedFactor * haste * scale * event.m_fStrength;
        PushBall(*this, dir * speed, CQvEString());
        m_fLastTouchTime = QvMatchTime();
    }
    else
        ball->ResetTrajectory();
}
