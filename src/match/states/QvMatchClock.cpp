#include "match/states/QvMatchClock.h"

#include <cstdio>

#include "core/QvECrc32.h"
#include "match/QvCommentaryManager.h"
#include "match/QvMatchEvents.h"
#include "match/QvPhysicsManager.h"
#include "match/QvnProvisionalClassification.h"
#include "match/QvnSimMain.h"
#include "match/ball/QvBall.h"
#include "match/pitch/QvCamp.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/states/QvMatchStates.h"
#include "match/view/QvScoreBoard.h"

CQvMatchClock* g_pMatchClock = nullptr;

namespace {
int32_t PeriodMatchClock() { return g_pQvnSimMain ? g_pQvnSimMain->m_iPeriod : 0; }

CQvMatchState* MatchChild() { return g_pQvMatchGameState ? g_pQvMatchGameState->GetSM()->m_pCurrent : nullptr; }
bool InPenaltyArea(CQvCamp* camp)
{
    for (int32_t i = 0; i < 2; ++i)
        if (const CQvCampSide* side = camp->GetSide(i); side && side->IsBallInPenaltyArea())
            return true;
    return false;
}
} // namespace

float QvMatchTime() { return g_pMatchClock ? g_pMatchClock->GetTime() : 0.0f; }

CQvMatchClock::CQvMatchClock()
{
    const int32_t period = PeriodMatchClock();
    m_iMinute = GetPeriodEndMinute(static_cast<uint32_t>(period - 1));
    m_iPeriodEnd = GetPeriodEndMinute(static_cast<uint32_t>(period));
    if (!g_pMatchClock)
        g_pMatchClock = this;
}

CQvMatchClock::~CQvMatchClock()
{
    if (g_pMatchClock == this)
        g_pMatchClock = nullptr;
}

int32_t CQvMatchClock::GetPeriodEndMinute(uint32_t period)
{
    static const int32_t kEnds[] = {45, 90, 105, 120};
    return period < 4 ? kEnds[period] : 0;
}

void CQvMatchClock::SetTimeScale(const float* scale)
{
    m_fScale = *scale;
    if (g_pPhysicsManager)
        g_pPhysicsManager->SetTimeStep(GetDeltaTime());
}

int32_t CQvMatchClock::GetDisplayMinute() const
{
    switch (PeriodMatchClock())
    {
    case 0: return m_iMinute < 45 ? m_iMinute : 45;
    case 1: return m_bStoppage ? 45 : m_iMinute - 45;
    case 2: return m_bStoppage ? 15 : m_iMinute - 90;
    case 3: return m_bStoppage ? 15 : m_iMinute - 105;
    default: return 0;
    }
}

void CQvMatchClock::Step(const float* step)
{
    m_fStep = *step;
    while (m_fSecondFraction >= 1.0f)
    {
        m_iSecond += 1;
        m_fSecondFraction -= 1.0f;
    }
    if (m_iSecond >= 60)
    {
        while (m_iSecond >= 60)
        {
            m_iMinute += 1;
            m_iSecond -= 60;
            switch (m_iMinute)
            {
            case 15:
            case 30:
            case 40:
            case 60:
            case 75:
            case 85: m_iMinuteCue = m_iMinute; break;
            default: break;
            }
            if (g_pQvnSimMain && g_pQvnSimMain->m_pProvisional)
                g_pQvnSimMain->m_pProvisional->Update(false);
        }
        if (g_pQvnSimMain && g_pQvnSimMain->m_pScoreBoard)
            g_pQvnSimMain->m_pScoreBoard->RefreshClock();
        if (m_iMinute == m_iPeriodEnd)
        {
            m_bStoppage = true;
            const float x = static_cast<float>(RandomNext() & 0x7FFF) / 32767.0f;
            switch (PeriodMatchClock())
            {
            case 0: m_iStoppage = x <= 0.4f ? 0 : (x <= 0.8f ? 1 : 2); break;
            case 2:
            case 3: m_iStoppage = x <= 0.5f ? 0 : 1; break;
            default: m_iStoppage = x <= 0.4f ? 2 : (x <= 0.8f ? 3 : 4); break;
            }
        }
    }
    if (m_iMinuteCue > 0 && m_iMinuteCue <= m_iMinute && m_iMinute < m_iMinuteCue + 3 && g_pCommentaryManager &&
        g_pCommentaryManager->IsQuietMoment())
    {
        char code[16];
        std::snprintf(code, sizeof(code), "MINU%02d", m_iMinuteCue);
        g_pCommentaryManager->AddComment(CQvCommentaryMessage(code));
        m_iMinuteCue = 0;
    }
    CheckEndOfPeriod();
    m_fTime += GetDeltaTime();
    CQvMatchState* child = MatchChild();
    if (child && (child == g_pQvPlayingGameState || child == g_pQvKickOffGameState))
        m_fSecondFraction += GetMatchSecondsStep();
    if (child && child == g_pQvKickOffGameState)
        m_fDeadBallTime += GetMatchSecondsStep();
}

void CQvMatchClock::CheckEndOfPeriod()
{
    const int32_t period = PeriodMatchClock();
    if (m_iMinute < m_iPeriodEnd + m_iStoppage || period == 4 || !g_pQvPlayingGameState ||
        MatchChild() != g_pQvPlayingGameState)
        return;
    CQvBall* ball = g_pQvnSimMain ? g_pQvnSimMain->m_pBall : nullptr;
    CQvCamp* camp = g_pQvnSimMain ? g_pQvnSimMain->m_pCamp : nullptr;
    bool finish = false;
    // A holder in his own half ends it at once, unless he stands with the
    // ball in his own big area.
    if (ball && camp)
    {
        CQvSoccerPlayer* holder = ball->GetHolder();
        if (holder && holder->GetBallArea() <= 2)
        {
            const CQvCampSide* side = camp->GetSideOf(holder);
            finish = !side || !side->IsInAreaBig(ball->GetPosition());
        }
    }
    // Otherwise after ten match seconds of grace, when no shot is under way
    // and the ball is in neither penalty area.
    if (!finish && m_iSecond + 60 * m_iMinute >= 60 * (m_iPeriodEnd + m_iStoppage) + 10)
    {
        const bool shot = ball && ball->GetKickState() == 1;
        const bool inArea = camp && (InPenaltyArea(camp));
        finish = !shot && !inArea;
    }
    if (finish)
        QvFireMatchEvent<int>("ON_FINISH", period);
}
