#include "ai/conditions/QvDebugConditions.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "ai/leaves/QvOffBallSupport.h"
#include "bt/LeafRegistry.h"
#include "match/QvSimulatorBenchmark.h"
#include "match/ball/QvBall.h"
#include "match/pitch/QvCamp.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/player/QvSoccerPlayerQueries.h"
#include "match/states/QvMatchClock.h"
#include "match/team/QvSoccerTeam.h"

using namespace qvoffball;

namespace {
const myBT::LeafClass<CQvSoccerPlayer, CQvCondicionPruebaCondition> s_tPrueba("CQvCondicionPruebaCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvCondicionDebugCondition> s_tDebug("CQvCondicionDebugCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvZonaDesmarqueCondition> s_tZona("CQvZonaDesmarqueCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvDesmarqueGenericoCondition> s_tGenerico("CQvDesmarqueGenericoCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvHazardCondition> s_tHazard("CQvHazardCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvPrueba3Condition> s_tPrueba3("CQvPrueba3Condition");
const myBT::LeafClass<CQvSoccerPlayer, CQvTestSameBandBackwardCondition, float>
    s_tSameBand("CQvTestSameBandBackwardCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvPruebaEntradaCondition> s_tEntrada("CQvPruebaEntradaCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvPruebaPasesCondition> s_tPases("CQvPruebaPasesCondition");

// The nearest squared distance of a rival to the ground segment from a to b.
float ClosestRivalApproach(const CQvSoccerPlayer* p, const CQvEVector3& a, const CQvEVector3& b)
{
    const CQvSoccerTeam* rival = p->GetRivalTeam();
    float best = FLT_MAX;
    if (!rival)
        return best;
    const float sx = b.x - a.x, sz = b.z - a.z, len = sx * sx + sz * sz;
    for (int32_t i = 0; i < rival->m_tPlayers.Size(); ++i)
    {
        const CQvEVector3 q = rival->m_tPlayers.m_arrPlayers[i]->GetPosition();
        float u = len > 0.0f ? ((q.x - a.x) * sx + (q.z - a.z) * sz) / len : 0.0f;
        u = u < 0.0f ? 0.0f : (u > 1.0f ? 1.0f : u);
        const float dx = a.x + sx * u - q.x, dz = a.z + sz * u - q.z;
        best = std::fmin(best, dx * dx + dz * dz);
    }
    return best;
}

// Builds the registered action of that class on the stack, runs one of its
// steps for the player and destroys it.
void RunAction(CQvSoccerPlayer* p, const char* className, const char* nodeName, bool enter, float dt)
{
    std::vector<myBT::SLeafParam> params;
    myBT::TreeNodeLeaf<CQvSoccerPlayer>* leaf =
        myBT::LeafRegistry<CQvSoccerPlayer>::Instance().Create(className, p, nodeName, params);
    if (!leaf)
        return;
    if (enter)
        leaf->OnEnter();
    else
        leaf->Update(dt);
    delete leaf;
}

float FrameStep() { return g_pMatchClock ? g_pMatchClock->GetDeltaTime() : 0.0f; }

} // namespace

bool CQvCondicionPruebaCondition::Evaluate(float)
{
    // A work record on the stack: where his velocity takes him within the range.
    const CQvSoccerPlayer* p = GetOwner();
    if (p)
    {
        volatile float reach = (p->GetPosition() + qvplayer::Normalised(p->GetVelocity()) * 50.0f).Length();
        (void)reach;
    }
    return true;
}

bool CQvCondicionDebugCondition::Evaluate(float)
{
    const CQvSoccerPlayer* p = GetOwner();
    if (!p)
        return false;
    const CQvEVector3 at = p->GetPosition();
    const CQvEVector3 foot(at.x, 0.0f, RivalGoalZ(p));
    const CQvEVector3 toward = qvplayer::Normalised(CQvEVector3(foot.x - at.x, 0.0f, foot.z - at.z));
    float best = -1.0f;
    for (int32_t step = -3; step <= 3; ++step)
    {
        const float angle = static_cast<float>(step) * 10.0f * 3.14159265f / 180.0f;
        const float c = std::cos(angle), s = std::sin(angle);
        const CQvEVector3 dir(toward.x * c - toward.z * s, 0.0f, toward.x * s + toward.z * c);
        best = std::fmax(best, ClosestRivalApproach(p, at, at + dir * 10.0f));
    }
    (void)best;
    return false;
}

bool CQvZonaDesmarqueCondition::Evaluate(float)
{
    CQvSoccerPlayer* p = GetOwner();
    if (!p)
        return true;
    p->m_fNextShortRunTime = Now() + 0.75f;
    CQvSoccerPlayer::SSupportRunValues values;
    values.m_fHorizon = 2.0f;
    values.m_fNear = 9.0f;
    values.m_fFar = 12.0f;
    values.m_fSpread = 60.0f;
    values.m_fReach = 2.2f;
    const CQvEVector3 keep = p->GetPredictedPosition();
    CQvEVector3 point;
    p->GetShortPassSupportPoint(point, values);
    // The planning lowers the free-run flag when it falls back; the run point then keeps its value.
    p->SetPredictedPosition(p->m_bInRun ? point : keep);
    return true;
}

bool CQvDesmarqueGenericoCondition::Evaluate(float)
{
    const CQvSoccerPlayer* p = GetOwner();
    if (!p)
        return true;
    CQvEVector3 ref, dir;
    CQvSoccerPlayer* mate = nullptr;
    bool onBall = false;
    p->GetPlayReference(ref, 3.0f, dir, mate, onBall);
    const CQvEVector3 centre = ref + p->GetAttackDirection() * (3.2f * p->GetMaxSpeed() - 3.0f);
    CQvEVector3 best = centre;
    float bestRoom = -1.0f;
    for (int32_t i = 0; i < 5; ++i)
        for (int32_t k = 0; k < 5; ++k)
        {
            const CQvEVector3 point(centre.x - 3.0f + 1.5f * i, 0.0f, centre.z - 3.0f + 1.5f * k);
            const float room = ClosestRivalApproach(p, point, point);
            if (room > bestRoom)
            {
                bestRoom = room;
                best = point;
            }
        }
    (void)best;
    return true;
}

bool CQvHazardCondition::Evaluate(float)
{
    const CQvSoccerPlayer* p = GetOwner();
    if (!p || !p->m_pTeam)
        return true;
    TRatedReceivers table;
    p->m_pTeam->RateReceivers(table, p->m_pTeam->m_tPlayers, 2.5f, 5.0f, false, false);
    std::string text;
    char entry[48];
    for (const auto& [level, rated] : table)
    {
        std::snprintf(entry, sizeof(entry), "%d:%.2f ", level, rated.second);
        text += entry;
    }
    return true;
}

bool CQvPrueba3Condition::Evaluate(float)
{
    // The statistics file is the main thread's to write.
    PostToMainThread([] {
        if (g_pCamp && g_pCamp->m_pBenchmark)
            CQvSimulatorBenchmark::RunTestCondition(*g_pCamp->m_pBenchmark);
    });
    return true;
}

int32_t CountTeammatesBehindInZone(const CQvSoccerPlayer* player)
{
    if (!player || !player->m_pTeam || !g_pCamp)
        return 0;
    const CQvEVector3 at = player->GetPosition();
    // The bands: every zone of the pitch manager but the whole pitch.
    const SZona* band = nullptr;
    for (int32_t i = 0; i < CQvCamp::kZoneCount - 1 && !band; ++i)
        if (g_pCamp->m_aZones[i].ContainsXZ(at))
            band = &g_pCamp->m_aZones[i];
    if (!band)
        return 0;
    const float mine = player->GetDistanceToRivalGoalLine(at);
    int32_t n = 0;
    const SPlayerList& mates = player->m_pTeam->m_tPlayers;
    for (int32_t i = 0; i < mates.Size(); ++i)
    {
        const CQvSoccerPlayer* q = mates.m_arrPlayers[i];
        if (q && q != player && q->m_iDemarcacion != 0x1 && band->ContainsXZ(q->GetPosition()) &&
            player->GetDistanceToRivalGoalLine(q->GetPosition()) > mine)
            ++n;
    }
    return n;
}

bool CQvTestSameBandBackwardCondition::Evaluate(float)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%d", CountTeammatesBehindInZone(GetOwner()));
    return true;
}

bool CQvPruebaEntradaCondition::Evaluate(float)
{
    CQvSoccerPlayer* p = GetOwner();
    if (!p)
        return true;
    RunAction(p, "CQvEntradaLimpiaPruebaAction", "EntradaLimpiaPrueba", true, 0.0f);
    RunAction(p, "CQvEntradaLimpiaPruebaAction", "EntradaLimpiaPrueba", false, FrameStep());
    return true;
}

bool CQvPruebaPasesCondition::Evaluate(float)
{
    CQvSoccerPlayer* p = GetOwner();
    if (!p)
        return true;
    RunAction(p, "CQvPaseDelanteroCentroAction", "PASS", true, 0.0f);
    RunAction(p, "CQvPaseDelanteroCentroAction", "PASS", false, FrameStep());
    return true;
}
