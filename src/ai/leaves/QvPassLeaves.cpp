#include "ai/leaves/QvPassLeaves.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "ai/leaves/QvHoldBallLeaves.h"
#include "bt/LeafRegistry.h"
#include "core/QvECrc32.h"
#include "core/QvETranslate.h"
#include "match/QvnSimMain.h"
#include "match/ball/QvBall.h"
#include "match/pitch/QvCamp.h"
#include "match/pitch/QvCampSide.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/player/QvSoccerPlayerQueries.h"
#include "match/states/QvMatchClock.h"
#include "match/team/QvSoccerTeam.h"
#include "match/view/QvScoreBoard.h"
#include "match/view/QvnMatchEventPlate.h"
#include "ui/QvEUI.h"

using myBT::LeafClass;

namespace {
const LeafClass<CQvSoccerPlayer, CQvBallPassAction, const char*, float, float, bool> s_tBallPass("CQvBallPassAction");
const LeafClass<CQvSoccerPlayer, CQvDoPassAction> s_tDoPass("CQvDoPassAction");
const LeafClass<CQvSoccerPlayer, CQvPaseLargoAction, const char*> s_tPaseLargo("CQvPaseLargoAction");
const LeafClass<CQvSoccerPlayer, CQvPaseDelanteroCentroAction> s_tDelantero("CQvPaseDelanteroCentroAction");
const LeafClass<CQvSoccerPlayer, CQvPaseParaRemateAction, const char*> s_tParaRemate("CQvPaseParaRemateAction");
const LeafClass<CQvSoccerPlayer, CQvCentrarAlAreaContrariaAction, const char*>
    s_tCentrar("CQvCentrarAlAreaContrariaAction");
const LeafClass<CQvSoccerPlayer, CQvLongPassCardAction> s_tLongPassCard("CQvLongPassCardAction");
const LeafClass<CQvSoccerPlayer, CQvThroughBallPassAction> s_tThroughBall("CQvThroughBallPassAction");
const LeafClass<CQvSoccerPlayer, CQvThroughBallForcedPassAction> s_tThroughBallForced("CQvThroughBallForcedPassAction");

// Below it a goalkeeper's throw is a short one; shared with the throw-in rules.
constexpr float kShortThrowDistance = 10.0f;
// The speed the pass for a finish is timed with (m/s).
constexpr float kFinishPassSpeed = 13.89f;

// The pass leaves' test of the player's cards.
bool CardActive(const CQvSoccerTeam* team, int32_t kind) { return team && team->IsPassCardActive(kind); }

// The kick wait: while his pass is pending or an animation of that name plays.
int32_t KickWait(const CQvSoccerPlayer* player, const std::string& animation)
{
    if (!player)
        return myBT::STATUS_SUCCESS;
    return player->m_bPassPending || player->HasAnimation(animation.c_str()) ? myBT::STATUS_RUNNING
                                                                             : myBT::STATUS_SUCCESS;
}

// The fallback to the nearest player of either side: false, with the kick
// reset, when there is nobody.
bool AimAtNearestPlayer(CQvSoccerPlayer* passer, CQvKickDesc& kick, bool receptionPoint)
{
    kick.Reset();
    CQvSoccerPlayer* nearest = passer->GetNearestPlayer();
    if (!nearest)
        return false;
    kick.m_pReceiver = nearest;
    if (receptionPoint)
        nearest->GetReceptionPoint(kick.m_vTarget);
    else
        kick.m_vTarget = nearest->GetPosition();
    kick.m_bCancelIfUnconfirmed = true;
    return true;
}

// A pass taken back at contact leaves him with the ball and the pass leaf
// still his active one, so nothing would choose again and he would stand
// with the ball for good: once his retry time has passed he chooses anew.
void ForgetATakenBackPass(CQvSoccerPlayer* passer, bool& issued)
{
    if (!issued || !passer || !g_pBall || g_pBall->GetOwner() != passer)
        return;
    passer->m_csUpdate.Enter();
    const bool gone = !passer->m_bPassPending && !passer->m_bShotPending;
    const float retry = passer->m_fKickRetryTime;
    passer->m_csUpdate.Leave();
    if (gone && QvMatchTime() >= retry)
        issued = false;
}

// For the leaves that ask for their kick on entry: true once a kick they
// asked for was taken back and its retry time has passed, so they ask again.
bool AskAgainAfterATakenBackPass(CQvSoccerPlayer* passer, bool& requested)
{
    const bool was = requested;
    ForgetATakenBackPass(passer, requested);
    return was && !requested;
}

// The retried pass: running while the chooser finds nothing; one kick, then
// running again until the leaf is entered anew. The leaf does not move him,
// so while it finds nothing the play around him can stand still as well:
// once he has held the ball past the spell, his team's pass (else the
// nearest player) is played all the same.
template <class Chooser> int32_t IssueOnce(CQvSoccerPlayer* passer, bool& issued, Chooser choose)
{
    CQvSoccerTeam* team = passer ? passer->m_pTeam : nullptr;
    ForgetATakenBackPass(passer, issued);
    CQvKickDesc kick;
    if (issued || !team)
        return myBT::STATUS_RUNNING;
    if (!choose(team, passer, kick))
    {
        if (!g_pBall || g_pBall->GetOwner() != passer || !(passer->m_fTimeWithBall > kRetentionSpell))
            return myBT::STATUS_RUNNING;
        if (!team->ChooseBallPlay(passer, kick, false) && !kick.m_pReceiver)
            return myBT::STATUS_RUNNING;
    }
    issued = true;
    passer->RequestKick(kick);
    return myBT::STATUS_SUCCESS;
}

// The one-off exit: the test-action mode ends with the leaf.
void EndTestAction(CQvSoccerPlayer* player)
{
    if (player)
        player->m_bHarnessRequest = false;
}
} // namespace

void ShowLeafPlate(CQvSoccerPlayer* player, const char* key) { QvnAnnounceOrder(player, key, false); }

const char* CQvBallPassAction::PickAnimation(const std::string& animation, float receiverDistSq, float targetDistSq)
{
    if (animation == "SAQUE_MANO" && receiverDistSq < kShortThrowDistance * kShortThrowDistance)
        return "SAQUE_MANO_CORTO";
    if (animation == "PASS" && targetDistSq > 256.0f)
        return "PASS_LONG";
    return animation.c_str();
}

void CQvBallPassAction::OnEnter()
{
    m_bRequested = false;
    CQvSoccerPlayer* passer = GetOwner();
    CQvSoccerTeam* team = passer ? passer->m_pTeam : nullptr;
    if (!team)
        return;
    CQvKickDesc kick;
    if (passer->GetBallInHands() &&
        (team->GetEstilo() == 0 || CardActive(team, 2) || CardActive(team, 3) || CardActive(team, 4)))
    {
        // The hand throw his team chooses, when it lands within 16 m.
        const bool chosen = team->ChooseBallPlay(passer, kick, false);
        const float distSq = qvplayer::DistSq(kick.m_vTarget, passer->GetPosition());
        if (chosen && distSq < 256.0f)
        {
            kick.m_sAnimation = distSq < 100.0f ? "SAQUE_MANO_CORTO" : "SAQUE_MANO";
            m_bRequested = true;
            passer->RequestKick(kick);
            return;
        }
        kick.Reset();
    }
    CQvSoccerPlayer* receiver = nullptr;
    if (!passer->FindPassReceiver(receiver, kick, m_fMinimum, m_fMaximum, m_bRelief) || !receiver)
        return;
    kick.m_sAnimation = PickAnimation(m_sAnimation, qvplayer::DistSq(receiver->GetPosition(), passer->GetPosition()),
                                      qvplayer::DistSq(kick.m_vTarget, passer->GetPosition()));
    if (kick.m_sAnimation.empty())
        return;
    kick.m_pReceiver = receiver;
    m_bRequested = true;
    passer->RequestKick(kick);
}

int32_t CQvBallPassAction::Update(float)
{
    CQvSoccerPlayer* passer = GetOwner();
    // Running while he holds the ball: a kick taken back would leave him
    // holding it for good (a goalkeeper in his area stops the half ending).
    if (AskAgainAfterATakenBackPass(passer, m_bRequested))
        OnEnter();
    return g_pBall && g_pBall->GetOwner() == passer ? myBT::STATUS_RUNNING : myBT::STATUS_SUCCESS;
}

int32_t CQvDoPassAction::Update(float)
{
    CQvSoccerPlayer* passer = GetOwner();
    ForgetATakenBackPass(passer, m_bIssued);
    if (m_bIssued)
        return myBT::STATUS_RUNNING;
    CQvSoccerTeam* team = passer ? passer->m_pTeam : nullptr;
    if (!team)
        return myBT::STATUS_SUCCESS;
    CQvKickDesc kick;
    {
        CQvSoccerTeam::Lock lock(*team);
        team->PlanShortPass(kick, passer, m_bIssued, false);
    }
    if (!m_bIssued)
    {
        m_bIssued = true;
        if (!AimAtNearestPlayer(passer, kick, false))
            return myBT::STATUS_SUCCESS;
    }
    passer->RequestKick(kick);
    return myBT::STATUS_SUCCESS;
}

int32_t CQvPaseLargoAction::Update(float)
{
    // The chooser sets the animation; the leaf's own is not used.
    return IssueOnce(GetOwner(), m_bIssued, [](CQvSoccerTeam* team, CQvSoccerPlayer* passer, CQvKickDesc& kick) {
        return team->ChooseLongPassPlay(passer, kick);
    });
}

void CQvPaseLargoAction::OnExit(bool) { EndTestAction(GetOwner()); }

int32_t CQvPaseDelanteroCentroAction::Update(float)
{
    return IssueOnce(GetOwner(), m_bIssued, [](CQvSoccerTeam* team, CQvSoccerPlayer* passer, CQvKickDesc& kick) {
        return team->ChooseBallPlay(passer, kick, false);
    });
}

void CQvPaseParaRemateAction::OnEnter()
{
    m_bRequested = false;
    Request();
}

void CQvPaseParaRemateAction::Request()
{
    CQvSoccerPlayer* passer = GetOwner();
    CQvSoccerTeam* team = passer ? passer->m_pTeam : nullptr;
    if (!team || !g_pBall || g_pBall->GetOwner() != passer)
        return;
    CQvSoccerPlayer* finisher = nullptr;
    {
        CQvSoccerTeam::Lock lock(*team);
        finisher = team->m_pRematador;
    }
    if (!finisher)
        return;
    const float t = (finisher->GetPosition() - passer->GetPosition()).Length() / kFinishPassSpeed;
    const float s = qvplayer::ApproxSqrt(passer->GetGaitSpeed(4, false));
    CQvKickDesc kick;
    kick.m_pReceiver = finisher;
    kick.m_iTrajectoryMode = CQvKickDesc::kLob;
    kick.m_iKickKind = 23;
    kick.m_sAnimation =
        qvplayer::DistSq(finisher->GetPosition(), g_pBall->GetPosition()) > 225.0f ? "PASS_LONG" : "PASS";
    const CQvEVector3 lead = finisher->GetPosition() + finisher->GetAttackDirection() * (t * s);
    const CQvCamp* camp = qvplayer::Camp();
    kick.m_vTarget = camp ? camp->ClampToPitch(lead, 1.0f) : lead;
    ShowLeafPlate(passer, "SIM_KNOCKDOWNPASS");
    m_bRequested = true;
    passer->RequestKick(kick);
}

int32_t CQvPaseParaRemateAction::Update(float)
{
    if (AskAgainAfterATakenBackPass(GetOwner(), m_bRequested))
        Request();
    return KickWait(GetOwner(), m_sAnimation);
}

CQvSoccerPlayer* CQvCentrarAlAreaContrariaAction::PickReceiver(SPlayerList& candidates, const CQvEVector3& passer)
{
    const int32_t n = candidates.Size();
    if (n == 0)
        return nullptr;
    // Farthest first, in a local array: the players' shared keys are other trees' too.
    std::pair<float, CQvSoccerPlayer*> entries[SPlayerList::kCapacity];
    for (int32_t i = 0; i < n; ++i)
        entries[i] = {qvplayer::DistSq(candidates.m_arrPlayers[i]->GetPosition(), passer), candidates.m_arrPlayers[i]};
    std::stable_sort(entries, entries + n, [](const auto& a, const auto& b) { return a.first > b.first; });
    for (int32_t i = 0; i < n; ++i)
        candidates.m_arrPlayers[i] = entries[i].second;
    if (n <= 2)
        return candidates.m_arrPlayers[0];
    return candidates.m_arrPlayers[RandomNext() % static_cast<uint32_t>(n / 2 + 1)];
}

void CQvCentrarAlAreaContrariaAction::OnEnter()
{
    m_bRequested = false;
    Request();
}

void CQvCentrarAlAreaContrariaAction::Request()
{
    CQvSoccerPlayer* passer = GetOwner();
    CQvSoccerTeam* team = passer ? passer->m_pTeam : nullptr;
    const CQvSoccerTeam* rivals = passer ? passer->GetRivalTeam() : nullptr;
    if (!team || !rivals || !rivals->m_pCampSide || m_sAnimation.empty())
        return;
    CQvKickDesc kick;
    kick.m_sAnimation = m_sAnimation;
    // Near the penalty spot, by a random offset of at most 3 m.
    CQvEVector3 r;
    do
    {
        const auto unit = [] { return static_cast<float>(RandomNext() % 32768u) / 32767.0f - 0.5f; };
        r.x = unit() * 6.0f;
        r.y = unit() * 6.0f;
        r.z = unit() * 6.0f;
    } while (r.LengthSq() > 9.0f);
    const CQvEVector3 goal = rivals->GetOwnGoalCentre();
    kick.m_vTarget = CQvEVector3(goal.x + r.x, 0.0f, 0.79f * goal.z + r.z);

    SPlayerList candidates;
    for (int32_t i = 0; i < team->m_tPlayers.Size(); ++i)
        if (CQvSoccerPlayer* p = team->m_tPlayers.m_arrPlayers[i];
            p && rivals->m_pCampSide->IsInAreaBig(p->GetPosition()))
            candidates.Add(p);
    bool cardCross = false;
    CQvSoccerPlayer *second = nullptr, *first = nullptr;
    if (CardActive(team, 3) && team->GetSidePlayTargets(second, first) && (passer == first || passer == second))
    {
        cardCross = true;
        CQvSoccerPlayer* excluded = passer == first ? second : first;
        if (excluded && candidates.Size() >= 2)
            candidates.Remove(excluded, false);
    }
    if (CQvSoccerPlayer* receiver = PickReceiver(candidates, passer->GetPosition()))
    {
        kick.m_vTarget = receiver->GetPosition();
        kick.m_pReceiver = receiver;
    }
    if (passer->GetCurrentFactor() * passer->m_fPase < 0.7f && !cardCross)
        kick.m_vTarget = passer->ApplyCrossError(kick.m_vTarget);
    if (g_pBall && qvplayer::DistSq(kick.m_vTarget, g_pBall->GetPosition()) < 225.0f)
        kick.m_sAnimation = "PASS";
    kick.m_iKickKind = 28;
    const CQvCamp* camp = qvplayer::Camp();
    if (camp)
        kick.m_vTarget = camp->ClampToPitch(kick.m_vTarget, 1.0f);
    m_bRequested = true;
    passer->RequestKick(kick);
}

int32_t CQvCentrarAlAreaContrariaAction::Update(float)
{
    if (AskAgainAfterATakenBackPass(GetOwner(), m_bRequested))
        Request();
    return KickWait(GetOwner(), m_sAnimation);
}

void CQvCentrarAlAreaContrariaAction::OnExit(bool) { EndTestAction(GetOwner()); }

void CQvLongPassCardAction::OnEnter()
{
    CQvSoccerPlayer* passer = GetOwner();
    CQvSoccerTeam* team = passer ? passer->m_pTeam : nullptr;
    if (!team)
        return;
    CQvKickDesc kick;
    bool found = true;
    {
        CQvSoccerTeam::Lock lock(*team);
        team->PlanLongPass(kick, passer, found, true);
    }
    if (!found && !AimAtNearestPlayer(passer, kick, true))
        return;
    passer->RequestKick(kick);
}

namespace {
void ThroughBall(CQvSoccerPlayer* passer, bool forced)
{
    CQvSoccerTeam* team = passer ? passer->m_pTeam : nullptr;
    if (!team)
        return;
    CQvKickDesc kick;
    bool found = true;
    {
        CQvSoccerTeam::Lock lock(*team);
        team->PlanThroughBall(kick, passer, found, forced);
    }
    if (found)
        passer->RequestKick(kick);
}
} // namespace

void CQvThroughBallPassAction::OnEnter() { ThroughBall(GetOwner(), false); }

void CQvThroughBallForcedPassAction::OnEnter() { ThroughBall(GetOwner(), true); }
