#include "match/QvJugadaEnCurso.h"

#include <cfloat>

#include "core/QvECrc32.h"
#include "match/ball/QvBall.h"
#include <utility>

#include "match/QvCommentaryManager.h"
#include "match/QvnSimMain.h"
#include "match/pitch/QvCamp.h"
#include "match/states/QvMatchClock.h"
#include "match/team/QvSoccerTeam.h"
#include "scene/anim/QvEAnimQueue.h"

CQvJugadaEnCurso g_tJugadaEnCurso;

namespace {
CQvCamp* MatchCamp()
{
    if (g_pQvnSimMain && g_pQvnSimMain->m_pCamp)
        return g_pQvnSimMain->m_pCamp;
    return g_pCamp;
}

// The player the pitch manager credits with the last touch: a pass step is
// played once he touched it and let it go, a wait ends when he has it.
bool IsPlayActor(const CQvSoccerPlayer* player)
{
    const CQvCamp* camp = MatchCamp();
    return camp && player && camp->m_pLastToucher == player;
}

// The step becomes his current order, naming him.
void GiveStep(CQvSoccerPlayer* player, const SRehearsedPlayOrder& step)
{
    player->m_tRehearsedOrder = step;
    player->m_tRehearsedOrder.m_iLead = player->m_iAgentId + 1;
}
} // namespace

void CQvJugadaEnCurso::Reset()
{
    std::lock_guard<std::recursive_mutex> lock(m_tLock);
    m_bCancelRequested.store(false);
    m_fElapsed = 0.0f;
    m_fTimeLimit = 0.0f;
    // The storage stays for the next play.
    m_arrSteps.SetCount(0);
    CQvCamp* camp = g_pQvnSimMain ? g_pQvnSimMain->m_pCamp : nullptr;
    if (!camp)
        return;
    const SRehearsedPlayOrder empty;
    for (CQvSoccerTeam* team : camp->m_arrTeams)
        if (team)
            for (int32_t i = 0; i < team->m_tPlayers.Size(); ++i)
                if (CQvSoccerPlayer* p = team->m_tPlayers.m_arrPlayers[i])
                    p->m_tRehearsedOrder = empty;
}

void CQvJugadaEnCurso::Update(float dt)
{
    std::lock_guard<std::recursive_mutex> lock(m_tLock);
    if (m_bCancelRequested.load())
    {
        Reset();
        return;
    }
    bool expired = false;
    if (m_fElapsed < m_fTimeLimit)
    {
        m_fElapsed += dt;
        expired = m_fElapsed >= m_fTimeLimit;
    }
    bool end = false;
    while (m_arrSteps.count > 0)
    {
        const SRehearsedPlayOrder step = m_arrSteps[0];
        if (!RunStep(step))
            break;
        m_arrSteps.RemoveAt(0, false);
        if (expired || m_arrSteps.count == 0)
            end = true;
    }
    // A play crossing its limit ends even with steps left.
    if (end || expired)
        Reset();
}

bool CQvJugadaEnCurso::RunStep(const SRehearsedPlayOrder& step)
{
    CQvSoccerPlayer* q = GetStepPlayer(step);
    // A step whose player left the pitch has nobody to carry it out.
    if (!q)
        return true;
    switch (step.m_iMode)
    {
    case kPass:
    {
        const CQvBall* ball = g_pBall;
        if (IsPlayActor(q) && !(ball && ball->GetOwner() == q))
            return true;
        GiveStep(q, step);
        return false;
    }
    case kAnimation:
        q->m_tAnimQueue.Reset(true);
        q->m_tAnimQueue.QueueAnim(Crc32String(CQvEString(step.m_tKick.m_sAnimation.c_str())), 0, 0, 0.2f, FLT_MAX);
        return true;
    case kWaitForBall: return IsPlayActor(q);
    default: GiveStep(q, step); return true;
    }
}

SRehearsedPlayOrder CQvJugadaEnCurso::MakeStep(const CQvSoccerPlayer* player, int32_t mode, const CQvKickDesc& kick)
{
    SRehearsedPlayOrder step;
    step.m_iLead = player ? player->m_iAgentId + 1 : 0;
    step.m_iMode = mode;
    step.m_tKick = kick;
    return step;
}

CQvSoccerPlayer* CQvJugadaEnCurso::GetStepPlayer(const SRehearsedPlayOrder& step)
{
    const int32_t agent = step.m_iLead - 1;
    const CQvCamp* camp = MatchCamp();
    if (agent < 0 || !camp)
        return nullptr;
    for (CQvSoccerTeam* team : camp->m_arrTeams)
        if (team)
            for (int32_t i = 0; i < team->m_tPlayers.Size(); ++i)
                if (CQvSoccerPlayer* p = team->m_tPlayers.m_arrPlayers[i]; p && p->m_iAgentId == agent)
                    return p;
    return nullptr;
}

void CQvJugadaEnCurso::AddStep(const SRehearsedPlayOrder& step)
{
    std::lock_guard<std::recursive_mutex> lock(m_tLock);
    m_arrSteps.Append(step);
}

bool CQvJugadaEnCurso::IsRunning() const
{
    std::lock_guard<std::recursive_mutex> lock(m_tLock);
    return m_fElapsed < m_fTimeLimit && !m_bCancelRequested.load();
}

bool CQvJugadaEnCurso::NamesPlayer(const CQvSoccerPlayer* player) const
{
    if (!player)
        return false;
    std::lock_guard<std::recursive_mutex> lock(m_tLock);
    for (uint32_t i = 0; i < m_arrSteps.count; ++i)
        if (m_arrSteps[i].m_iLead == player->m_iAgentId + 1)
            return true;
    return false;
}

CQvSoccerTeam* CQvJugadaEnCurso::GetFirstStepTeam() const
{
    std::lock_guard<std::recursive_mutex> lock(m_tLock);
    if (m_arrSteps.count == 0)
        return nullptr;
    const CQvSoccerPlayer* p = GetStepPlayer(m_arrSteps[0]);
    return p ? p->m_pTeam : nullptr;
}

// Combination plays.

namespace {
bool IsOnPitch(const CQvSoccerPlayer* player)
{
    CQvCamp* camp = g_pQvnSimMain && g_pQvnSimMain->m_pCamp ? g_pQvnSimMain->m_pCamp : g_pCamp;
    if (!player || !camp)
        return false;
    for (CQvSoccerTeam* team : camp->m_pTeams)
        if (team && team->m_tPlayers.Contains(player))
            return true;
    return false;
}
} // namespace

bool CQvJugadaEnCurso::HasStepFor(const CQvSoccerPlayer* player) const { return NamesPlayer(player); }

void CQvJugadaEnCurso::RequestCombo(const SComboRequest& request)
{
    m_csComboRequest.Enter();
    if (!m_tComboRequest.m_bSet || (m_tComboRequest.m_arrSteps.empty() && !request.m_arrSteps.empty()))
    {
        m_tComboRequest = request;
        m_tComboRequest.m_bSet = true;
    }
    m_csComboRequest.Leave();
}

bool CQvJugadaEnCurso::HasComboRequest()
{
    m_csComboRequest.Enter();
    const bool set = m_tComboRequest.m_bSet;
    m_csComboRequest.Leave();
    return set;
}

bool CQvJugadaEnCurso::ApplyComboRequest()
{
    m_csComboRequest.Enter();
    SComboRequest request = std::move(m_tComboRequest);
    m_tComboRequest = SComboRequest();
    m_csComboRequest.Leave();
    if (!request.m_bSet || IsComboRunning())
        return false;
    Reset();
    // A partner who left the pitch since the request refuses the whole play.
    for (const SComboStep& step : request.m_arrSteps)
        if (!IsOnPitch(step.m_pPlayer))
            return false;
    for (SComboStep& step : request.m_arrSteps)
    {
        if (step.m_bBestGoalTarget)
            step.m_tKick.m_vTarget = step.m_pPlayer->GetBestDestinyGoal(true, step.m_bBestGoalEpicMiss, false, false);
        AddStep(MakeStep(step.m_pPlayer, step.m_iKind, step.m_tKick));
    }
    const float now = g_pMatchClock ? g_pMatchClock->GetTime() : 0.0f;
    if (!request.m_arrSteps.empty())
    {
        m_fElapsed = 0.0f;
        m_fTimeLimit = request.m_fDuration;
        if (request.m_pTeam)
            request.m_pTeam->m_fLastComboTime = now;
    }
    if (request.m_pChipped && IsOnPitch(request.m_pChipped) && !request.m_pChipped->IsAnimationBusy())
    {
        request.m_pChipped->ResetAnimationQueue();
        request.m_pChipped->QueueAnimation("RECIBE_SOMBRERITO", 0.2f);
        request.m_pChipped->QueueAnimation("RECIBE_SOMBRERITO", 0.2f);
    }
    if (!request.m_sComment.empty() && g_pCommentaryManager)
    {
        if (request.m_bCommentDelayed)
            g_pCommentaryManager->AddComment(CQvCommentaryMessage(request.m_sComment.c_str(), request.m_fCommentDelay));
        else
            g_pCommentaryManager->AddComment(CQvCommentaryMessage(request.m_sComment.c_str()));
    }
    return true;
}
