#include "match/pitch/QvCampBalance.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "club/QvnEquipo.h"
#include "core/QvECrc32.h"
#include "game/QvnMain.h"
#include "match/pitch/QvCamp.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/states/QvMatchClock.h"
#include "match/team/QvSoccerTeam.h"
#include "matchsim/QvnPartePartido.h"
#include "matchsim/QvnPartido.h"

namespace {

// A gap of performance below this counts as equal strength.
constexpr float kGapThreshold = 0.05f;
constexpr float kMinFactor = 0.5f;
constexpr float kMaxFactor = 1.05f;

float Clamp(float value, float lo, float hi) { return value < lo ? lo : value > hi ? hi : value; }

} // namespace

SQvBalanceChange ComputeBalanceChange(int32_t localScored, int32_t visitorScored, int32_t difference, float localPerf,
                                      float visitorPerf)
{
    SQvBalanceChange out;
    const int32_t most = std::max(localScored, visitorScored);
    if (difference > 0)
    {
        out.m_iLocalGoals = most + difference;
        out.m_iVisitorGoals = visitorScored;
    }
    else if (difference < 0)
    {
        out.m_iLocalGoals = localScored;
        out.m_iVisitorGoals = most - difference;
    }
    else if (localScored > visitorScored)
        out.m_iVisitorGoals = localScored - visitorScored;
    else if (localScored < visitorScored)
        out.m_iLocalGoals = visitorScored - localScored;

    const int32_t tl = out.m_iLocalGoals, tv = out.m_iVisitorGoals;
    const float gap = std::fabs(localPerf - visitorPerf);
    const bool counts = gap > kGapThreshold;
    const bool localStronger = localPerf > visitorPerf;
    float& dl = out.m_fLocalAdd;
    float& dv = out.m_fVisitorAdd;
    if (tl == tv)
    {
        if (counts)
        {
            dl = localStronger ? -gap : gap;
            dv = localStronger ? gap : -gap;
        }
        return out;
    }

    const float n = Clamp(static_cast<float>(std::abs(tl - tv)), 1.0f, 4.0f);
    const float t = Clamp((n - 1.0f) / 3.0f, 0.0f, 1.0f);
    const float small = t * 0.016666668f + (1.0f - t) * 0.05f;
    const float push = (gap - 0.05f) * 0.5f * (1.0f - t) + 0.05f + (gap - 0.05f) * 0.125f * t;
    const float a = (1.0f - t) * 0.016666668f + t * 0.075f;
    const float b = (1.0f - t) * 0.05f + t * 0.125f;
    const float catchUp = gap + (1.0f - t) * 0.025f + t * 0.15f;
    const bool localAhead = tl > tv;
    if (!counts)
    {
        // The coin decides which side gets the larger amount.
        const bool first = RandomInt(0, 1) == 0;
        if (localAhead)
        {
            dl = first ? a : b;
            dv = first ? -b : -a;
        }
        else
        {
            dl = first ? -b : -a;
            dv = first ? a : b;
        }
    }
    else if (localAhead == localStronger)
    {
        // The side the forecast favours is the stronger one: a little for it,
        // the rest taken from the weaker side.
        (localAhead ? dl : dv) = small;
        (localAhead ? dv : dl) = -push;
    }
    else
    {
        // The forecast favours the weaker side: it gets the gap, the stronger
        // side loses more.
        (localAhead ? dl : dv) = gap;
        (localAhead ? dv : dl) = -catchUp;
    }
    return out;
}

void ApplyBalanceChange(CQvSoccerTeam* team, float add)
{
    if (!team)
        return;
    for (int32_t i = 0; i < team->m_tPlayers.m_iCount; ++i)
        if (CQvSoccerPlayer* player = team->m_tPlayers.m_arrPlayers[i])
            player->m_fRendimiento = Clamp(player->m_fRendimiento + add, kMinFactor, kMaxFactor);
    team->m_fSimModifier = add;
}

namespace {

CQvnPartido* Fixture() { return g_pQvnMain ? g_pQvnMain->m_pPartidoActual : nullptr; }

float Performance(CQvSoccerTeam* team)
{
    return team && team->m_pEquipo ? team->m_pEquipo->GetRendimientoTitulares() : 0.0f;
}

} // namespace

void CQvCamp::AddBalanceRecord(const SQvBalanceRecord& record) { m_arrBalanceLog.Append(record); }

void CQvCamp::ComputeMatchBalance(int32_t reason)
{
    CQvnPartido* fixture = Fixture();
    CQvnPartePartido* period = fixture ? fixture->GetUltimaParte() : nullptr;
    int32_t scoredL = 0, scoredV = 0, difference = 0;
    if (period)
    {
        scoredL = static_cast<int32_t>(period->GetGoleadores(true).size());
        scoredV = static_cast<int32_t>(period->GetGoleadores(false).size());
        // The period's forecast goal difference, positive for the local side.
        difference = period->GetForecastDifference();
    }
    CQvSoccerTeam* local = GetLocalTeam();
    CQvSoccerTeam* visitor = GetVisitorTeam();
    const float perfL = Performance(local), perfV = Performance(visitor);
    const SQvBalanceChange change = ComputeBalanceChange(scoredL, scoredV, difference, perfL, perfV);
    m_iForecastDifference = difference;
    m_iLocalForecastGoals = change.m_iLocalGoals;
    m_iVisitorForecastGoals = change.m_iVisitorGoals;
    ApplyBalanceChange(local, change.m_fLocalAdd);
    ApplyBalanceChange(visitor, change.m_fVisitorAdd);

    SQvBalanceRecord record;
    record.m_iEventReason = reason;
    record.m_iMinute = g_pMatchClock ? g_pMatchClock->m_iMinute : 0;
    record.m_fLocalPerf = perfL;
    record.m_fLocalAdd = change.m_fLocalAdd;
    record.m_fVisitorPerf = perfV;
    record.m_fVisitorAdd = change.m_fVisitorAdd;
    record.m_iLocalForecastGoals = change.m_iLocalGoals;
    record.m_iVisitorForecastGoals = change.m_iVisitorGoals;
    AddBalanceRecord(record);
}
