// The orders a footballer carries out in his update: the current step of a
// rehearsed play, and the pass or shot that he, holding the ball, is to start.
#include <cfloat>
#include <cmath>
#include <cstring>

#include "core/QvECrc32.h"
#include "match/ball/QvBall.h"
#include "match/pitch/QvGoal.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/player/QvSoccerPlayerInteract.h"
#include "match/states/QvMatchClock.h"
#include "match/states/QvMatchStates.h"
#include "match/team/QvSoccerTeam.h"
#include "match/view/QvFieldEffect.h"
#include "scene/QvESceneCommon.h"
#include "scene/anim/QvEAnimQueue.h"

namespace {

// How long after his last touch a pass order may start again.
float g_fPassRestartDelay = 0.2f;

bool IsZeroVectorSoccerPlayerOrders(const CQvEVector3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

void DrawPlayArrow(const CQvSoccerPlayer* player, const CQvEVector3& to, uint32_t colour)
{
    if (!qvballplay::IsDebugDisplayOn() && !qvballplay::IsCardActive(player->m_pTeam, 9))
        return;
    DrawPlanarArrow(player->GetPosition(), to, 0.1f, colour, "flecha-jugadas", 1.2f, 2.5f, false, 0);
}

// The time of the event in the animation a command plays; -1 without one.
float CommandEventTime(const CQvEAnimQueue& queue, const CQvEAnimCommand& command, const char* name)
{
    const CQvEAnimListResource* list = queue.m_pList;
    if (!list)
        return -1.0f;
    const int32_t index = command.m_uKind == QVANIMCMD_ANIM_INDEX ? static_cast<int32_t>(command.m_uAnim)
                                                                  : FindAnimIndex(list, command.m_uAnim);
    if (index < 0 || static_cast<uint32_t>(index) >= list->m_arrAnims.count)
        return -1.0f;
    const auto& events = list->m_arrAnims.data[index].m_arrEvents;
    for (uint32_t i = 0; i < events.count; ++i)
        if (events.data[i].m_Name == name)
            return events.data[i].m_fTime;
    return -1.0f;
}

// The event of that name in the named animation, or null.
const CQvEAnimListResource::AnimEvent* FindNamedEvent(const CQvEAnimQueue& queue, const char* anim, const char* name)
{
    const CQvEAnimListResource* list = queue.m_pList;
    const int32_t index = FindAnimIndex(list, Crc32String(CQvEString(anim)));
    if (!list || index < 0)
        return nullptr;
    const auto& events = list->m_arrAnims.data[index].m_arrEvents;
    for (uint32_t i = 0; i < events.count; ++i)
        if (events.data[i].m_Name == name)
            return &events.data[i];
    return nullptr;
}

// Plays the ball with the animation, or else one step towards the aim with
// it; the touch is then pending.
void PlayOrStepTowards(CQvSoccerPlayer* player, const std::string& animation, int32_t kind, const CQvEVector3& aim)
{
    const std::string name = animation;
    if (!player->InteractWithBall(name.c_str(), "KICK", false, &kind, true))
    {
        player->m_tAnimQueue.Reset(false);
        player->m_tAnimQueue.QueueAnimAt(aim, name.c_str());
    }
    player->m_bTouchPending = true;
}

bool IsNormalSpeed() { return g_pQvMatchGameState && g_pQvMatchGameState->m_iSpeed == 1; }

} // namespace

void CQvSoccerPlayer::UpdateRehearsedStep(bool amIPassTarget)
{
    SRehearsedPlayOrder& order = m_tRehearsedOrder;
    if (order.m_iMode == 1 && !amIPassTarget)
    {
        DrawPlayArrow(this, order.m_tKick.m_vTarget, CQvEColor(1.0f, 1.0f, 1.0f, 0.6f).ToARGB());
        GoTo(order.m_tKick.m_vTarget, 5);
        return;
    }
    if (order.m_iMode != 2 || AnimHasEvent(m_tAnimQueue, order.m_tKick.m_sAnimation.c_str()))
        return;
    const CQvEVector3 to =
        order.m_tKick.m_pReceiver ? order.m_tKick.m_pReceiver->GetPosition() : order.m_tKick.m_vTarget;
    DrawPlayArrow(this, to, CQvEColor(1.0f, 1.0f, 0.0f, 0.6f).ToARGB());

    m_tPendingKick = order.m_tKick;
    if (m_tPendingKick.m_pReceiver && IsZeroVectorSoccerPlayerOrders(m_tPendingKick.m_vTarget) &&
        !qvballplay::IsPassable(this, m_tPendingKick))
        return;
    CQvBall* ball = g_pBall;
    if (!ball)
        return;
    const bool holds = ball->GetOwner() == this;
    std::string& anim = m_tPendingKick.m_sAnimation;
    if (holds && anim == "REMATA")
        anim = "SHOOT";
    if (anim == "REMATA_CABEZA" && m_pTeam && m_pTeam->m_pRivalGoal)
    {
        const CQvEVector3 goal = m_pTeam->m_pRivalGoal->GetPosition();
        const float dx = goal.x - m_tPosition.x, dz = goal.z - m_tPosition.z;
        if (std::sqrt(dx * dx + dz * dz) > 0.21f * std::fabs(goal.z))
            anim = "REMATA_EMPALME";
    }
    CQvEAnimPlay probe;
    int32_t kind = 5;
    if (holds || (!ball->GetOwner() && CanInteractWithBall(probe, anim.c_str(), "KICK", true, &kind)))
    {
        OrderKick(m_tPendingKick);
        if (!ball->GetOwner())
        {
            kind = 5;
            const std::string name = anim;
            InteractWithBall(name.c_str(), "KICK", false, &kind, true);
        }
        order.m_tKick = m_tPendingKick;
    }
}

void CQvSoccerPlayer::UpdatePendingKick()
{
    CQvBall* ball = g_pBall;
    if (!ball || ball->GetOwner() != this)
        return;
    CQvEVector3 aim = m_tKick.m_vTarget;
    if (IsZeroVectorSoccerPlayerOrders(aim) && m_tKick.m_pReceiver)
        aim = m_tKick.m_pReceiver->GetPosition();
    aim += GetAttackAxis() * 5.0f;

    if (m_bShotPending)
    {
        if (AnimHasEvent(m_tAnimQueue, m_tKick.m_sAnimation.c_str()))
            return;
        m_tPendingKick = m_tKick;
        PlayOrStepTowards(this, m_tKick.m_sAnimation, 5, aim);
        // The shot's animation starts at once.
        m_tAnimQueue.m_vRootPosition = m_tPosition;
        AdvanceAnimation(1.0f / 60.0f);
        if (m_tAnimQueue.m_arrCommands.count >= 2 && IsNormalSpeed())
        {
            const float kick = CommandEventTime(m_tAnimQueue, m_tAnimQueue.m_arrCommands[1], "KICK");
            if (kick >= 0.0f)
                g_tSceneCommon.AddSlowMo(1.0f, 0.1f, std::fmax(0.0f, kick - 0.1f));
        }
        return;
    }
    if (!m_bPassPending || AnimHasEvent(m_tAnimQueue, m_tKick.m_sAnimation.c_str()) ||
        !(QvMatchTime() - m_fLastTouchTime > g_fPassRestartDelay))
        return;
    m_tPendingKick = m_tKick;
    if (m_tPendingKick.m_sAnimation == "SAQUE")
    {
        const CQvEAnimListResource::AnimEvent* event = FindNamedEvent(m_tAnimQueue, "SAQUE", "KICK");
        if (event && (event->m_uPosition == CQvEAnimListResource::BODY_POSITION_RIGHT_WEAPON ||
                      event->m_uPosition == CQvEAnimListResource::BODY_POSITION_LEFT_WEAPON))
            m_iBallBone = event->m_iBone;
        m_tAnimQueue.Reset(false);
        m_tAnimQueue.QueueAnimAt(aim, "ROT");
        m_tAnimQueue.QueueAnim(Crc32String(CQvEString("SAQUE")), 0, 0, 0.2f, FLT_MAX);
        return;
    }
    if (m_tPendingKick.m_sAnimation == "PASS" && GetDistanceToRivalGoalLine(m_tPosition) < 45.0f)
        m_tPendingKick.m_sAnimation = "PASS_TURBO";
    PlayOrStepTowards(this, m_tPendingKick.m_sAnimation, 0, aim);
    m_fContactWeight = 3.0f;
}
