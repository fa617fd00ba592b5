#include "ai/conditions/QvPressureConditions.h"

#include <cmath>

#include "bt/LeafRegistry.h"
#include "core/QvECrc32.h"
#include "match/QvTemporaryConditions.h"
#include "match/ball/QvBall.h"
#include "match/pitch/QvCampSide.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/states/QvMatchClock.h"
#include "match/team/QvSoccerTeam.h"

namespace {
const myBT::LeafClass<CQvSoccerPlayer, CQvIsInDangerCondition> s_tIsInDanger("CQvIsInDangerCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvPoseedorPresionadoCondition> s_tPoseedor("CQvPoseedorPresionadoCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvPoseedorMiEquipoPresionadoCondition>
    s_tPoseedorMiEquipo("CQvPoseedorMiEquipoPresionadoCondition");

constexpr float kRadius = 4.0f;
constexpr float kOwnAreaRadius = 7.0f;
constexpr float kRivalThirdRadius = 3.0f;
constexpr float kTackleMemory = 4.0f;
constexpr float kDribblerLevel = 0.75f;

// The player's own code (the organiser's choice, the danger split) asks the
// same test outside any tree.
bool IsInDangerRule(const CQvSoccerPlayer& player)
{
    return IsPlayerInDanger(const_cast<CQvSoccerPlayer&>(player), g_pMatchClock ? g_pMatchClock->GetDeltaTime() : 0.0f);
}
[[maybe_unused]] const bool s_bRuleInstalled = (TemporaryConditions().IsInDanger = &IsInDangerRule, true);

CQvSoccerPlayer* BallHolder() { return g_pBall ? g_pBall->GetOwner() : nullptr; }

int32_t SideIndex(const CQvSoccerPlayer* p)
{
    return p && p->m_pTeam && p->m_pTeam->m_pCampSide ? p->m_pTeam->m_pCampSide->GetSide() : -1;
}
} // namespace

bool IsPlayerInDanger(CQvSoccerPlayer& player, float dt)
{
    CQvIsInDangerCondition test(&player, "IsInDanger");
    return test.Evaluate(dt);
}

bool CQvIsInDangerCondition::Evaluate(float)
{
    const CQvSoccerPlayer* p = GetOwner();
    if (!p || !p->m_pTeam)
        return false;
    if (BallHolder() == p && p->m_iDemarcacion == QVN_DEMARCACION_PORTERO)
        return false;

    const int32_t area = p->IsInsideAreaOfSide();
    float radius = kRadius;
    const CQvCampSide* ownSide = p->m_pTeam->m_pCampSide;
    if (area == 1 && ownSide && ownSide->IsInAreaBig(p->GetPosition()))
        radius = kOwnAreaRadius;
    else if (area == 3)
        radius = kRivalThirdRadius;

    SPlayerList near;
    p->GetPlayersInRadius(near, radius);
    SPlayerList ignored;
    TQvEDArray<CQvSoccerPlayer*> drop;
    p->GetRecentTacklers(ignored, kTackleMemory);
    near.RemoveArray(ignored.CopyTo(drop));
    p->GetKnockedDownRivals(ignored);
    near.RemoveArray(ignored.CopyTo(drop));
    if (area == 2 || area == 3)
    {
        SPlayerList level;
        p->FilterPlayersLevelOrAhead(level, near);
        near = level;
    }
    if (near.Size() == 0)
        return false;
    if (p->m_fRegate >= kDribblerLevel)
    {
        // The draw comes from the job's own generator.
        if (area == 2)
            return RandomInt(0, 9) >= 2;
        if (area == 3)
            return RandomInt(0, 9) >= 4;
    }
    return true;
}

bool CQvPoseedorPresionadoCondition::Evaluate(float dt)
{
    CQvSoccerPlayer* holder = BallHolder();
    return holder && IsPlayerInDanger(*holder, dt);
}

bool CQvPoseedorMiEquipoPresionadoCondition::Evaluate(float dt)
{
    CQvSoccerPlayer* holder = BallHolder();
    const CQvSoccerPlayer* subject = GetOwner();
    if (!holder || !subject || SideIndex(holder) != SideIndex(subject))
        return false;
    return IsPlayerInDanger(*holder, dt);
}

int CompareFloatsDescending(const void* a, const void* b)
{
    const float x = *static_cast<const float*>(a);
    const float y = *static_cast<const float*>(b);
    if (x < y)
        return 1;
    if (x > y)
        return -1;
    return 0;
}
