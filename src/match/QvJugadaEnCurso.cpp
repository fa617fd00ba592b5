#include "match/QvJugadaEnCurso.h"

#include <utility>

#include "match/QvCamp.h"
#include "match/QvCommentaryManager.h"
#include "match/QvMatchClock.h"
#include "match/QvSoccerTeam.h"
#include "match/QvnSimMain.h"

CQvJugadaEnCurso g_tJugadaEnCurso;

void CQvJugadaEnCurso::Reset()
{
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

bool CQvJugadaEnCurso::HasStepFor(const CQvSoccerPlayer* player) const
{
    if (!player)
        return false;
    for (uint32_t i = 0; i < m_arrSteps.count; ++i)
        if (m_arrSteps[i].m_iLead == player->m_iAgentId)
            return true;
    return false;
}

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
        SRehearsedPlayOrder order;
        order.m_iLead = step.m_pPlayer->m_iAgentId;
        order.m_iMode = step.m_iKind;
        order.m_tKick = step.m_tKick;
        m_arrSteps.Append(order);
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
