#include "ai/leaves/QvShotLeaves.h"

#include <cfloat>

#include "ai/leaves/QvHoldBallLeaves.h"
#include "ai/leaves/QvLeafByName.h"
#include "ai/leaves/QvPassLeaves.h"
#include "bt/LeafRegistry.h"
#include "core/QvECrc32.h"
#include "match/ball/QvBall.h"
#include "match/pitch/QvCamp.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/player/QvSoccerPlayerQueries.h"
#include "match/states/QvMatchClock.h"
#include "match/team/QvSoccerTeam.h"

using myBT::LeafClass;

namespace {
const LeafClass<CQvSoccerPlayer, CQvDoShotAction, const char*> s_tDoShot("CQvDoShotAction");
const LeafClass<CQvSoccerPlayer, CQvDespejeAction, const char*> s_tDespeje("CQvDespejeAction");
const LeafClass<CQvSoccerPlayer, CQvDespejarDeCabezaAction> s_tCabeza("CQvDespejarDeCabezaAction");
const LeafClass<CQvSoccerPlayer, CQvTiroAPuertaPrototipoAction> s_tTiro("CQvTiroAPuertaPrototipoAction");

// The contact kind of a first-time strike at the arriving ball.
constexpr int32_t kFirstTimeContact = 5;
// The team's clearance setting "Despejes": 0 "balon_jugado", 1 "balon_largo".
constexpr int32_t kClearancePlayed = 0;
constexpr int32_t kClearanceLong = 1;

bool Holds(const CQvSoccerPlayer* player) { return g_pBall && g_pBall->GetOwner() == player; }

// Meets the arriving ball with the animation so that it is kicked on contact.
bool PrepareBallContact(CQvSoccerPlayer* player, const char* animation, bool real)
{
    int32_t kind = kFirstTimeContact;
    return player->InteractWithBall(animation, "KICK", real, &kind, true);
}

// His own pursuit of the ball, the requested haste left as it is.
void PursueBall(CQvSoccerPlayer* player)
{
    player->m_tSeek.m_bActive = false;
    player->m_tPursue.m_bActive = true;
    player->m_tPursue.m_pTarget = g_pBall;
}

bool CardActive(const CQvSoccerTeam* team, int32_t kind) { return team && team->IsPassCardActive(kind); }

float UnitRandom() { return static_cast<float>(RandomNext() & 0x7FFFu) / 32767.0f; }

// The header towards a wing: at the nearer touchline, or a teammate near it,
// 10 to 15 m away, spread by up to 4 m.
CQvEVector3 WingHeaderTarget(const CQvSoccerPlayer* player)
{
    const CQvEVector3& at = player->GetPosition();
    CQvEVector3 x = at;
    if (const CQvCamp* camp = qvplayer::Camp())
    {
        CQvEVector3 a, b;
        camp->ProjectOnTouchlines(CQvEVector3(at.x, 0.0f, at.z), a, b);
        x = qvplayer::DistSq(a, at) <= qvplayer::DistSq(b, at) ? a : b;
    }
    SPlayerList near;
    if (const CQvSoccerTeam* team = player->m_pTeam)
        for (int32_t i = 0; i < team->m_tPlayers.Size(); ++i)
            if (CQvSoccerPlayer* p = team->m_tPlayers.m_arrPlayers[i];
                p && p != player && p != team->m_pGoalkeeper && qvplayer::DistSq(p->GetPosition(), x) < 225.0f)
                near.Add(p);
    if (near.Size() > 0)
        x = near.m_arrPlayers[RandomNext() % static_cast<uint32_t>(near.Size())]->GetPosition();
    CQvEVector3 toward = x - at;
    toward.y = 0.0f;
    const CQvEVector3 p = at + qvplayer::Normalised(toward) * RandomRange(10.0f, 15.0f);
    CQvEVector3 r;
    do
    {
        r = CQvEVector3((UnitRandom() - 0.5f) * 8.0f, (UnitRandom() - 0.5f) * 8.0f, (UnitRandom() - 0.5f) * 8.0f);
    } while (r.Length() > 4.0f);
    // The spread moves the point on the ground.
    return CQvEVector3(p.x + r.x, 0.0f, p.z + r.z);
}
} // namespace

void CQvDoShotAction::OnEnter() { OrderShot(); }

void CQvDoShotAction::OrderShot()
{
    CQvSoccerPlayer* player = GetOwner();
    // Without an animation there is nothing to shoot with.
    if (!player || m_sAnimation.empty())
        return;
    const bool holds = Holds(player);
    CQvKickDesc kick;
    kick.m_sAnimation = m_sAnimation;
    kick.m_vTarget = player->GetBestDestinyGoal(true, true, !holds, false);
    kick.m_iTrajectoryMode = CQvKickDesc::kShot;
    kick.m_iCheckKind = CQvKickDesc::kAimShotAtGoal;
    // The team's statistics count the shot when the ball takes it: an order
    // the trees take back or a volley never reached is no shot.
    player->OrderKick(kick);
    if (!holds)
        PrepareBallContact(player, m_sAnimation.c_str(), false);
}

int32_t CQvDoShotAction::Update(float)
{
    // The trees rely on it: done as soon as he has not the ball, also a volley never reached.
    CQvSoccerPlayer* player = GetOwner();
    if (!Holds(player))
        return myBT::STATUS_SUCCESS;
    // He holds the ball but the shot is gone (taken back by a cancel, or cleared when he took the
    // ball). The leaf stays his active one, so nothing would order it again and he would stand
    // with the ball for good: once his retry time has passed the shot is ordered anew. That is
    // the attempt already counted: a holder whose kick keeps being taken back is not shooting.
    player->m_csAnimQueue.Enter();
    const bool ordered = player->m_bShotPending || player->HasAnimation(m_sAnimation.c_str());
    const float retry = player->m_fKickRetryTime;
    player->m_csAnimQueue.Leave();
    if (!ordered && QvMatchTime() >= retry)
        OrderShot();
    return myBT::STATUS_RUNNING;
}

int32_t CQvDespejeAction::Update(float dt)
{
    CQvSoccerPlayer* player = GetOwner();
    if (!player)
        return myBT::STATUS_RUNNING;
    if (m_sAnimation.empty())
    {
        player->m_tPendingKick.Reset();
        return myBT::STATUS_RUNNING;
    }
    if (player->HasAnimation(m_sAnimation.c_str()))
        return myBT::STATUS_SUCCESS;
    if (!Holds(player) && !PrepareBallContact(player, m_sAnimation.c_str(), true))
    {
        PursueBall(player);
        return myBT::STATUS_RUNNING;
    }
    CQvSoccerTeam* team = player->m_pTeam;
    CQvKickDesc& kick = player->m_tPendingKick;
    if (!team)
    {
        kick.Reset();
        return myBT::STATUS_RUNNING;
    }
    const int32_t setting = team->m_tTacticMod.despejes;
    if (CardActive(team, 4))
    {
        bool found = false;
        {
            CQvSoccerTeam::Lock lock(*team);
            team->PlanPossessionPass(kick, player, found);
        }
        if (!found)
        {
            kick.Reset();
            if (CQvSoccerPlayer* nearest = player->GetNearestPlayer())
            {
                kick.m_vTarget = nearest->GetPosition();
                kick.m_pReceiver = nearest;
                kick.m_bCancelIfUnconfirmed = true;
            }
            // Not kicked in this tick; but while he stands on the ball the
            // play around him can stand still too, so once he has held it
            // past the spell the pass to the nearest player is played.
            if (!Holds(player) || !(player->m_fTimeWithBall > kRetentionSpell) || !kick.m_pReceiver)
                return myBT::STATUS_RUNNING;
        }
    }
    else
    {
        static const qvleaves::CQvNamedCondition s_tCanPassFar("CQvCanPassCondition", "",
                                                               {{false, "0"}, {false, "FLT_MAX"}, {false, "1"}});
        bool clear = true;
        if (setting != kClearanceLong && s_tCanPassFar.Evaluate(player, dt))
            clear = CardActive(team, 8);
        if (clear)
        {
            CQvSoccerTeam::Lock lock(*team);
            team->PlanClearance(kick, player);
        }
        else if (setting == kClearancePlayed)
            team->ChooseBallPlay(player, kick, false);
    }
    player->RequestKick(kick);
    return myBT::STATUS_SUCCESS;
}

int32_t CQvDespejarDeCabezaAction::Update(float)
{
    CQvSoccerPlayer* player = GetOwner();
    if (!player)
        return myBT::STATUS_RUNNING;
    const CQvCamp* camp = qvplayer::Camp();
    if (player->HasAnimation("REMATA") || (QvBallIsShootOut() && camp && camp->m_pPenaltyTaker))
        return myBT::STATUS_SUCCESS;
    CQvKickDesc kick;
    kick.m_sAnimation = "REMATA_CABEZA";
    kick.m_iTrajectoryMode = CQvKickDesc::kLob;
    const CQvEVector3& at = player->GetPosition();
    const CQvEVector3 axis = player->GetAxisTowardRivalGoal();
    const int32_t area = g_pBall ? player->GetAreaOfPoint(g_pBall->GetFlightTarget()) : 3;
    const CQvSoccerPlayer* kicker = g_pBall ? g_pBall->GetLastKicker() : nullptr;
    if (area == 2 && kicker)
    {
        const bool rival = kicker->m_pTeam != player->m_pTeam;
        kick.m_vTarget = at + axis * (rival ? RandomRange(12.5f, 17.5f) : RandomRange(10.0f, 15.0f));
    }
    else if (area == 1 && player->CountRivalsInRadius(20.0f) > 0)
        kick.m_vTarget = WingHeaderTarget(player);
    else
        kick.m_vTarget = at + axis * RandomRange(10.0f, 15.0f);
    if (camp)
        kick.m_vTarget = camp->ClampToPitch(kick.m_vTarget, 1.0f);
    // A header clearance: the ball pursuit treats it as a loose ball.
    kick.m_iKickKind = 17;
    kick.m_bClearanceComment = true;
    player->RequestKick(kick);
    if (!Holds(player) && !PrepareBallContact(player, "REMATA_CABEZA", true))
        player->PursueAgent(g_pBall, 5);
    return myBT::STATUS_RUNNING;
}

void CQvTiroAPuertaPrototipoAction::OnEnter()
{
    CQvSoccerPlayer* player = GetOwner();
    if (!player)
        return;
    player->SetSetPieceAction(player->GetCurrentSetPieceMessage());
    CQvDoShotAction shot(player, "DoShot", "SHOOT");
    shot.OnEnter();
    ShowLeafPlate(player, "SIM_COMMAND_KICK");
}

int32_t CQvTiroAPuertaPrototipoAction::Update(float)
{
    CQvSoccerPlayer* player = GetOwner();
    CQvSoccerTeam* team = player ? player->m_pTeam : nullptr;
    // Out of play his team's orders end; the team's lock guards them.
    if (team && !QvBallIsPlaying() && team->HasPendingKickMessage())
        team->CancelAllQueuedMessages();
    return myBT::STATUS_SUCCESS;
}
