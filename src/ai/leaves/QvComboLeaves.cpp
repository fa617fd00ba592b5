#include "ai/leaves/QvComboLeaves.h"

#include <cmath>

#include "ai/conditions/QvIsRandomTimeCondition.h"
#include "ai/conditions/QvPassingOptionConditions.h"
#include "ai/leaves/QvLeafByName.h"
#include "bt/LeafRegistry.h"
#include "core/QvECrc32.h"
#include "core/math/QvEGeometryHelpers.h"
#include "match/QvJugadaEnCurso.h"
#include "match/ball/QvBall.h"
#include "match/pitch/QvCampSide.h"
#include "match/pitch/QvGoal.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/player/QvSoccerPlayerInteract.h"
#include "match/states/QvMatchClock.h"
#include "match/team/QvSoccerTeam.h"

namespace {
const myBT::LeafClass<CQvSoccerPlayer, CQvActivateComboCondition> s_tActivate("CQvActivateComboCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvIsComboRunningCondition> s_tRunning("CQvIsComboRunningCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvPuedoHacerParedEstaticaCondition>
    s_tParedEstatica("CQvPuedoHacerParedEstaticaCondition");

using SStep = CQvJugadaEnCurso::SComboStep;
using SRequest = CQvJugadaEnCurso::SComboRequest;

constexpr int32_t kTriangulationCard = 9;
constexpr float kFrame = 1.0f / 60.0f;

float Now() { return g_pMatchClock ? g_pMatchClock->GetTime() : 0.0f; }

bool IsGoalkeeper(const CQvSoccerPlayer* p) { return p->m_iDemarcacion == QVN_DEMARCACION_PORTERO; }

CQvEVector3 RivalGoalCentre(const CQvSoccerPlayer* p)
{
    return p->m_pTeam && p->m_pTeam->m_pRivalGoal ? p->m_pTeam->m_pRivalGoal->GetPosition()
                                                  : CQvEVector3(0.0f, 0.0f, 0.0f);
}

CQvEVector3 Axis(const CQvSoccerPlayer* p)
{
    return CQvEVector3(0.0f, 0.0f, RivalGoalCentre(p).z > p->GetPosition().z ? 1.0f : -1.0f);
}

// The approximate distances of the plays: to the rival goal's centre, and between two players.
float D(const CQvSoccerPlayer* p) { return ApproxSqrt((RivalGoalCentre(p) - p->GetPosition()).LengthSq()); }
float Dist(const CQvSoccerPlayer* a, const CQvSoccerPlayer* b)
{
    return ApproxSqrt((a->GetPosition() - b->GetPosition()).LengthSq());
}
float L(const CQvSoccerPlayer* p) { return std::fabs(RivalGoalCentre(p).z - p->GetPosition().z); }

bool IsCardActive(const CQvSoccerPlayer* p, int32_t kind) { return qvballplay::IsCardActive(p->m_pTeam, kind); }

// The skill conditions by name; until their classes are there, their rules.
bool CanDoRehearsedPlays(CQvSoccerPlayer* p, float dt)
{
    static const qvleaves::CQvNamedCondition s_tRehearsed("CQvPuedoHacerJugadasEnsayadasCondition");
    return s_tRehearsed.Evaluate(p, dt);
}
bool CanChipDefender(CQvSoccerPlayer* p, float dt)
{
    static const qvleaves::CQvNamedCondition s_tChip("CQvPuedoHacerSombreritoCondition", "PuedoHacerSombrerito");
    return s_tChip.Evaluate(p, dt, p->GetCurrentFactor() * p->m_fRegate >= 0.8f);
}
bool CanChipKeeper(CQvSoccerPlayer* p, float dt)
{
    static const qvleaves::CQvNamedCondition s_tLob("CQvPuedoHacerVaselinaCondition", "PuedoHacerVaselina");
    return s_tLob.Evaluate(p, dt);
}

bool Gate(float a, float b, float factor) { return CQvIsRandomTimeCondition::IsNow(a, b, 15.0f, factor); }

bool IsPassableTo(CQvSoccerPlayer* s, CQvSoccerPlayer* p)
{
    CQvKickDesc kick;
    kick.m_pReceiver = p;
    return s->IsPassable(p, kick, false);
}

SStep Run(CQvSoccerPlayer* x, const CQvEVector3& target)
{
    SStep step;
    step.m_pPlayer = x;
    step.m_iKind = 1;
    step.m_tKick.m_vTarget = target;
    step.m_tKick.m_iTrajectoryMode = CQvKickDesc::kPass;
    return step;
}
SStep Pass(CQvSoccerPlayer* x, CQvSoccerPlayer* y, int32_t mode)
{
    SStep step;
    step.m_pPlayer = x;
    step.m_iKind = 2;
    step.m_tKick.m_pReceiver = y;
    step.m_tKick.m_iTrajectoryMode = mode;
    return step;
}
SStep Finish(CQvSoccerPlayer* x, bool head)
{
    SStep step;
    step.m_pPlayer = x;
    step.m_iKind = 2;
    step.m_bBestGoalTarget = true;
    step.m_bBestGoalEpicMiss = true;
    step.m_tKick.m_iTrajectoryMode = CQvKickDesc::kShot;
    step.m_tKick.m_sAnimation = head ? "REMATA_CABEZA" : "REMATA_EMPALME";
    return step;
}
// A point about the rival penalty spot, uniform within 3 m.
SStep Spot(CQvSoccerPlayer* x, CQvSoccerPlayer* s)
{
    const CQvEVector3 c = RivalGoalCentre(s);
    auto draw = []() { return (static_cast<float>(RandomNext() & 0x7FFF) * 3.0518509e-5f - 0.5f) * 6.0f; };
    float a = 0.0f, b = 0.0f, d = 0.0f;
    do
    {
        a = draw();
        b = draw();
        d = draw();
    } while (a * a + b * b + d * d > 9.0f);
    SStep step;
    step.m_pPlayer = x;
    step.m_iKind = 2;
    step.m_tKick.m_vTarget = CQvEVector3(c.x + b, 0.0f, 0.79f * c.z + d);
    step.m_tKick.m_iTrajectoryMode = CQvKickDesc::kLob;
    return step;
}
bool HeadDraw() { return (RandomNext() & 1) != 0; }

struct SCandidates
{
    CQvSoccerPlayer* s;
    bool w;
    float dt;
    // A teammate who may be asked, before the play's own distance tests.
    bool Accepts(CQvSoccerPlayer* p, bool staticPlay) const
    {
        if (!p || p == s || IsGoalkeeper(p))
            return false;
        if (w || CanDoRehearsedPlays(p, dt))
            return true;
        if (!staticPlay)
            return false;
        CQvPuedoHacerParedEstaticaCondition accept(p, "");
        return accept.Evaluate(dt);
    }
    // Walks the team in its order: the last partner that the play's own test
    // and the pass check accept, or the first one when `first`.
    template <class Test>
    CQvSoccerPlayer* Find(const SPlayerList& mates, bool first, bool staticPlay, const Test& test) const
    {
        CQvSoccerPlayer* found = nullptr;
        for (int32_t i = 0; i < mates.Size(); ++i)
        {
            CQvSoccerPlayer* p = mates.m_arrPlayers[i];
            if (!Accepts(p, staticPlay) || !test(p) || !IsPassableTo(s, p))
                continue;
            found = p;
            if (first)
                break;
        }
        return found;
    }
};
} // namespace

bool IsComboStepFor(const CQvSoccerPlayer* player) { return g_tJugadaEnCurso.HasStepFor(player); }

CQvSoccerPlayer* FindRivalNearPoint(const CQvSoccerPlayer* player, const CQvEVector3& centre, float radius)
{
    const CQvSoccerTeam* rivals = player ? player->GetRivalTeam() : nullptr;
    if (!rivals)
        return nullptr;
    for (int32_t i = 0; i < rivals->m_tPlayers.Size(); ++i)
    {
        CQvSoccerPlayer* r = rivals->m_tPlayers.m_arrPlayers[i];
        if (!r)
            continue;
        // His body: his radius across, up to his height.
        const CQvEVector3& at = r->GetPosition();
        const float height = r->m_fHalfHeight > 0.0f ? 2.0f * r->m_fHalfHeight : 1.8f;
        const CQvEVector3 lo(at.x - r->m_fRadius, at.y, at.z - r->m_fRadius);
        const CQvEVector3 hi(at.x + r->m_fRadius, at.y + height, at.z + r->m_fRadius);
        const float sum = CQvEBox(lo, hi).GetSquaredDistanceToPoint(centre);
        if (sum < radius * radius)
            return r;
    }
    return nullptr;
}

bool CQvIsComboRunningCondition::Evaluate(float) { return g_tJugadaEnCurso.IsComboRunning(); }

bool CQvPuedoHacerParedEstaticaCondition::Evaluate(float dt)
{
    CQvSoccerPlayer* p = GetOwner();
    if (!p)
        return false;
    const float now = Now();
    if (!(now > p->m_fNextStaticOneTwoTime))
        return false;
    p->m_fNextStaticOneTwoTime = now + 0.5f;
    const float e = p->GetCurrentFactor() * p->m_fPase;
    static const qvleaves::CQvNamedCondition s_tFinishing("CQvModFinalizacionParedCondition");
    const bool finishing = s_tFinishing.Evaluate(p, dt, p->GetFinalizacion() == 1);
    const bool inWindow = CQvIsRandomTimeCondition::IsNow(0.0f, e * e, 1.05f, 1.0f);
    return finishing && inWindow;
}

bool CQvActivateComboCondition::Evaluate(float dt)
{
    CQvSoccerPlayer* s = GetOwner();
    CQvSoccerTeam* team = s ? s->m_pTeam : nullptr;
    if (!team || !g_pBall)
        return false;

    // 1. Another card than the triangulations card keeps the team to its plan.
    bool anyCard = false;
    for (int32_t kind = 0; kind <= 9 && !anyCard; ++kind)
        anyCard = IsCardActive(s, kind);
    if (anyCard && !IsCardActive(s, kTriangulationCard))
        return false;
    // 2. A teammate carrying out an order (state 5 as well, which no order reaches).
    {
        CQvSoccerTeam::Lock lock(*team);
        for (int32_t i = 0; i < team->m_tPlayers.Size(); ++i)
        {
            const CQvSoccerPlayer* p = team->m_tPlayers.m_arrPlayers[i];
            const SQueuedMessage* order = p ? p->GetSetPieceAction() : nullptr;
            if (order && (order->m_iKind == 2 || order->m_iKind == 5))
                return false;
        }
    }
    // 3 to 6.
    if (g_tJugadaEnCurso.IsComboRunning() || g_pBall->GetOwner() != s || s->IsAnimationBusy())
        return false;
    if (const CQvSoccerTeam* rivalHalf = s->GetRivalTeam();
        rivalHalf && rivalHalf->m_pCampSide && rivalHalf->m_pCampSide->GetPenaltyAreaCell(s) == 1)
        return false;

    // 7. The record is reset whatever follows; the main thread does it after the jobs.
    SRequest request;
    request.m_pTeam = team;
    const float now = Now();
    float factor = 1.0f;
    if (IsCardActive(s, kTriangulationCard))
        factor = now - team->m_fLastComboTime > 7.5f ? 100.0f : 4.0f;
    const CQvEVector3 pos = s->GetPosition();
    const CQvEVector3 axis = Axis(s);
    const CQvEVector3 velocity = s->m_tVelocity;
    auto start = [&](float duration, const char* comment, bool delayed) {
        request.m_fDuration = duration;
        if (comment)
            request.m_sComment = comment;
        request.m_bCommentDelayed = delayed;
        request.m_fCommentDelay = 0.5f;
        g_tJugadaEnCurso.RequestCombo(request);
        return true;
    };

    // 1. Chip over a defender.
    if (CanChipDefender(s, dt) && velocity.z * axis.z > 0.8660254f && L(s) >= 20.0f && L(s) <= 40.0f &&
        (velocity.x > 0.0f) == (pos.x < 0.0f) && Gate(0.0f, 1.0f, factor))
    {
        if (CQvSoccerPlayer* rival = FindRivalNearPoint(s, pos + axis * 5.0f, 5.0f))
        {
            CQvKickDesc kick;
            kick.m_vTarget = pos + velocity * 9.0f;
            kick.m_pReceiver = s;
            kick.m_sAnimation = "AUTOPASS";
            kick.m_iTrajectoryMode = CQvKickDesc::kLob;
            kick.m_bHighlight = true;
            kick.m_iKickKind = 26;
            s->RequestKick(kick);
            request.m_pChipped = rival;
            return start(0.0f, "SOMBRE", true);
        }
    }

    const bool w = CanDoRehearsedPlays(s, dt);
    const SCandidates candidates{s, w, dt};
    const bool clear = s->IsPathToGoalClearFromHere();
    const SPlayerList& mates = team->m_tPlayers;
    auto& steps = request.m_arrSteps;
    const float ds = D(s);

    // 2. Close one-two: the last partner more beside than ahead.
    // 10 to 15 m away and more beside him than ahead.
    auto beside = [&](const CQvSoccerPlayer* p) {
        const float d = Dist(s, p);
        const CQvEVector3 gap = pos - p->GetPosition();
        return d >= 10.0f && d <= 15.0f && std::fabs(gap.x) > std::fabs(gap.z);
    };
    CQvSoccerPlayer* partner = nullptr;
    if (ds < 23.0f && Gate(1.0f, 6.0f, factor) && !clear)
        partner = candidates.Find(mates, false, false, beside);
    if (partner)
    {
        CQvSoccerPlayer* p = partner;
        if (ds < 12.0f)
        {
            steps = {Run(p, p->GetPosition() + axis * 20.0f), Pass(s, p, 0), Run(s, pos + axis * 20.0f),
                     Finish(p, HeadDraw())};
            return start(3.0f, nullptr, false);
        }
        steps = {Run(p, p->GetPosition() + Axis(p) * 20.0f), Pass(s, p, 2), Run(s, pos + axis * 20.0f)};
        if (pos.x < -20.0f || pos.x > 20.0f)
        {
            steps.push_back(Pass(p, s, 2));
            steps.push_back(Spot(s, s));
        }
        else
        {
            steps.push_back(Pass(p, s, 0));
            steps.push_back(Finish(s, HeadDraw()));
        }
        return start(3.0f, "PAREDE", true);
    }

    // 3. Double one-two: the last partner level with him.
    bool tryWing = true;
    if (ds >= 19.0f && ds <= 35.0f && Gate(6.0f, 8.0f, factor) && !clear)
    {
        tryWing = false;
        partner = candidates.Find(mates, false, false, [&](const CQvSoccerPlayer* p) {
            const float d = Dist(s, p);
            const float level = L(s) - L(p);
            return d >= 10.0f && d <= 15.0f && level >= -7.5f && level <= 7.5f;
        });
        if (partner)
        {
            CQvSoccerPlayer* p = partner;
            steps = {
                Run(p, p->GetPosition() + axis * 20.0f),    Pass(s, p, 2), Run(s, pos + axis * 20.0f), Pass(p, s, 2),
                Run(p, p->GetPosition() + Axis(p) * 20.0f), Pass(s, p, 2), Finish(p, HeadDraw())};
            return start(5.0f, "PAREDE", true);
        }
    }

    // 4. Wing move: a forward receiver ahead, a winger level with him.
    if (tryWing && L(s) >= 30.0f && L(s) <= 45.0f && pos.x >= -20.0f && pos.x <= 20.0f && !clear)
    {
        const float zL = pos.z + 13.3f * axis.z;
        CQvSoccerPlayer* forward = nullptr;
        CQvSoccerPlayer* winger = nullptr;
        for (int32_t i = 0; i < mates.Size(); ++i)
        {
            CQvSoccerPlayer* p = mates.m_arrPlayers[i];
            if (!p || p == s || IsGoalkeeper(p))
                continue;
            const CQvEVector3& at = p->GetPosition();
            if (std::fabs(at.z - zL) < 6.66f && !p->IsNearerRivalGoalThanRivals() &&
                (w || CanDoRehearsedPlays(p, dt)) && IsPassableTo(s, p))
                forward = p;
            if (at.z >= pos.z - 10.0f && at.z <= pos.z + 10.0f && (at.x < -15.0f || at.x > 15.0f))
                winger = p;
        }
        if (forward && winger)
        {
            CQvSoccerPlayer* o = forward;
            CQvSoccerPlayer* h = winger;
            if (RandomBit())
                steps = {Pass(s, o, 2), Run(h, h->GetPosition() + Axis(h) * 50.0f), Run(s, pos + axis * 50.0f),
                         Pass(o, h, 2), Spot(h, s)};
            else
                steps = {Pass(s, o, 2), Run(s, pos + axis * 50.0f), Pass(o, h, 2), Pass(h, s, 0),
                         Finish(s, RandomBit() != 0)};
            return start(5.0f, nullptr, false);
        }
    }

    // 5. Quick one-two: the first partner more beside than ahead.
    if (ds > 28.0f && Gate(8.0f, 9.0f, factor) && !clear)
        if (CQvSoccerPlayer* p = candidates.Find(mates, true, false, beside))
        {
            steps = {Run(p, p->GetPosition() + axis * 20.0f), Run(p, p->GetPosition()), Pass(s, p, 2),
                     Run(s, pos + axis * 20.0f), Pass(p, s, 2)};
            return start(3.0f, nullptr, false);
        }

    // 6. Static one-two: a partner 5 to 10 m nearer the goal while a rival stands in his way.
    if (ds > 28.0f && Gate(9.0f, 12.0f, factor) && !clear)
        if (CQvSoccerPlayer* p = candidates.Find(mates, true, true, [&](const CQvSoccerPlayer* q) {
                const float d = Dist(s, q);
                const float nearer = ds - D(q);
                return d >= 12.0f && d <= 20.0f && nearer >= 5.0f && nearer <= 10.0f &&
                       FindRivalNearPoint(s, pos + axis * 5.0f, 5.0f);
            }))
        {
            SStep give;
            give.m_pPlayer = s;
            give.m_iKind = 2;
            give.m_tKick.m_pReceiver = p;
            give.m_tKick.m_vTarget = p->GetPosition();
            give.m_tKick.m_iTrajectoryMode = CQvKickDesc::kPass;
            give.m_tKick.m_bPassTargetFlag = true;
            steps = {Run(p, p->GetPosition()), give, Run(s, pos + axis * 20.0f), Pass(p, s, 2)};
            return start(3.0f, "PAREDE", true);
        }

    // 7. Chip over the goalkeeper.
    CQvSoccerTeam* rivals = s->GetRivalTeam();
    CQvSoccerPlayer* keeper = rivals ? rivals->m_pGoalkeeper : nullptr;
    if (keeper && CanChipKeeper(s, dt) && ds >= 10.0f && ds <= 28.0f &&
        (keeper->GetPosition() - pos).LengthSq() < 64.0f && pos.x >= -15.0f && pos.x <= 15.0f)
    {
        if (CQvIsRandomTimeCondition::IsNow(0.0f, 5.0f, 20.0f, 1.0f))
        {
            SStep chip;
            chip.m_pPlayer = s;
            chip.m_iKind = 2;
            chip.m_bBestGoalTarget = true;
            chip.m_tKick.m_iTrajectoryMode = CQvKickDesc::kLob;
            SStep save;
            save.m_pPlayer = keeper;
            save.m_iKind = 3;
            save.m_tKick.m_sAnimation = "PARADA_VASELINA";
            steps = {chip, save};
            return start(1.0f, "VASELI", false);
        }
    }

    // 8. Nothing: the reset alone.
    g_tJugadaEnCurso.RequestCombo(request);
    return false;
}
