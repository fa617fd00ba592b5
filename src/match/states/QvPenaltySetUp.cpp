// Where everybody stands at a penalty kick: the spots of the two penalty
// tables around the area, who fills them, and the line 5 m outside the area
// that nobody but the taker and the goalkeeper may cross. In a shoot-out the
// players wait scattered around the centre circle instead.
#include <algorithm>
#include <cmath>

#include "core/QvECrc32.h"
#include "match/QvnSimMain.h"
#include "match/pitch/QvCamp.h"
#include "match/pitch/QvCampSide.h"
#include "match/pitch/QvGoal.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/team/QvSoccerTeam.h"

namespace {
// 9.15 m of the laws plus a margin; the spots keep this far from the spot.
constexpr float kSpotClearance = 9.35f;
constexpr float kSpotClearanceSq = 87.42251f;

// (state & 0x7FFF) / 32767, the match's uniform value.
float UnitPenaltySetUp() { return static_cast<float>(RandomNext() & 0x7FFFu) / 32767.0f; }

bool IsIn(int32_t role, const TQvEDArray<int32_t>& list)
{
    for (int32_t r : list)
        if (r == role)
            return true;
    return false;
}

// The players of the team on the pitch without those of the demarcations, in list order.
SPlayerList Candidates(CQvSoccerTeam* team, std::initializer_list<int32_t> removed)
{
    SPlayerList list = team->m_tPlayers;
    for (int32_t demarcation : removed)
    {
        SPlayerList kept;
        team->ExcludeDemarcacion(kept, list, demarcation);
        list = kept;
    }
    return list;
}

void RemovePlayer(SPlayerList& list, const CQvSoccerPlayer* player)
{
    SPlayerList kept;
    for (int32_t i = 0; i < list.Size(); ++i)
        if (list.m_arrPlayers[i] != player)
            kept.Add(list.m_arrPlayers[i]);
    list = kept;
}

// The one spot as a table of its own; what the assignment writes goes back to the spot.
class COneSpot
{
public:
    explicit COneSpot(const CQvDeadBallPosition& spot)
    {
        m_tSide.GetTable(CQvCampSide::kPenaltyTable).Append(spot);
        m_tSide.GetTable(CQvCampSide::kPenaltyTable)[0].m_bTaken = false;
        m_tSide.GetTable(CQvCampSide::kPenaltyTable)[0].m_pPlayer = nullptr;
    }
    const CQvDeadBallPosition& Spot() { return m_tSide.GetTable(CQvCampSide::kPenaltyTable)[0]; }
    void ByRole(bool attacking, const SPlayerList& players)
    {
        m_tSide.AssignDeadBallPositionsByRole(CQvCampSide::kPenaltyTable, attacking, players.m_arrPlayers,
                                              players.Size());
    }
    void Remaining(bool attacking, const SPlayerList& players)
    {
        m_tSide.AssignRemainingDeadBallPositions(CQvCampSide::kPenaltyTable, attacking, players.m_arrPlayers,
                                                 players.Size());
    }

private:
    CQvCampSide m_tSide;
};

CQvDeadBallPosition Spot(float x, float z, int32_t role, bool attacking)
{
    CQvDeadBallPosition spot;
    spot.m_vPosition = CQvEVector3(x, 0.0f, z);
    spot.m_iRoleMask = role;
    spot.m_bAttacking = attacking;
    return spot;
}

// Stable, so that two spots at the same |x| keep the order they were built in on every run.
void SortByAbsX(TQvEDArray<CQvDeadBallPosition>& table)
{
    std::stable_sort(table.begin(), table.end(), [](const CQvDeadBallPosition& a, const CQvDeadBallPosition& b) {
        return ComparePositionAbsX(a, b) < 0;
    });
}
} // namespace

int32_t ComparePositionAbsX(const CQvDeadBallPosition& a, const CQvDeadBallPosition& b)
{
    const float ax = std::fabs(a.m_vPosition.x), bx = std::fabs(b.m_vPosition.x);
    return ax < bx ? -1 : (ax > bx ? 1 : 0);
}

void CQvCamp::BuildPenaltyTables()
{
    CQvCampSide& side0 = m_aSides[0];
    CQvCampSide& side1 = m_aSides[1];
    const SZona& pitch = m_aZones[kWholePitchZone];
    CQvEVector3 k(30.0f, 0.0f, 52.45f), j(-30.0f, 0.0f, 52.45f);
    GetRelativePoint(pitch, 1.0f, 0.0f, k);
    GetRelativePoint(pitch, 1.0f, 1.0f, j);
    const CQvEVector3 a = side0.GetPenaltyAreaCornerA();
    const CQvEVector3 b = side0.GetPenaltyAreaCornerB();
    const float goal0 = m_apGoals[0] ? m_apGoals[0]->GetPosition().z : 52.45f;
    const float goal1 = m_apGoals[1] ? m_apGoals[1]->GetPosition().z : -52.45f;
    const float s = goal0 == goal1 ? 1.0f : (goal0 - goal1) / std::fabs(goal0 - goal1);

    TQvEDArray<CQvDeadBallPosition>& table = side0.GetTable(CQvCampSide::kPenaltyTable);
    table.SetCount(0);
    static const int32_t kRow1[] = {8192, 2, 1024, 64};
    static const int32_t kRow2[] = {0x20000, 128, 512, 32, 0x10000, 8, 256, 0x4000, 4096, 16, 0x8000, 0x20000, 128};
    static const int32_t kRow3[] = {1024, 64, 4, 2048};
    const float h1 = std::fabs(std::fabs(k.x) - std::fabs(b.x)) / 5.0f;
    for (int32_t i = 0; i < 4; ++i)
        table.Append(Spot(j.x + h1 * static_cast<float>(i + 1), a.z - s, kRow1[i], i % 2 == 0));
    const float h2 = std::fabs(a.x - b.x) / 12.0f;
    for (int32_t i = 0; i < 13; ++i)
        table.Append(Spot(a.x + h2 * static_cast<float>(i), a.z - s, kRow2[i], i % 2 == 0));
    const float h3 = h1;
    for (int32_t i = 0; i < 4; ++i)
        table.Append(Spot(b.x + h3 * static_cast<float>(i + 1), b.z - s, kRow3[i], i % 2 == 1));

    const CQvEVector3 penaltySpot(m_apGoals[0] ? m_apGoals[0]->GetPosition().x : 0.0f, 0.0f, goal0 * 0.79f);
    for (CQvDeadBallPosition& spot : table)
    {
        spot.m_vPosition.x *= 0.5f;
        const CQvEVector3 away = spot.m_vPosition - penaltySpot;
        const CQvEVector3 flat(away.x, 0.0f, away.z);
        if (flat.LengthSq() < kSpotClearanceSq)
        {
            const float length = flat.Length();
            const CQvEVector3 dir = length > 1e-6f ? flat / length : CQvEVector3(0.0f, 0.0f, -s);
            spot.m_vPosition = CQvEVector3(penaltySpot.x, 0.0f, penaltySpot.z) + dir * kSpotClearance;
        }
    }

    TQvEDArray<CQvDeadBallPosition>& mirror = side1.GetTable(CQvCampSide::kPenaltyTable);
    mirror.SetCount(0);
    const uint32_t n = table.count;
    for (uint32_t i = 0; i < n; ++i)
    {
        const CQvDeadBallPosition& from = table[i];
        CQvDeadBallPosition spot =
            Spot(from.m_vPosition.x, -from.m_vPosition.z, table[n - 1 - i].m_iRoleMask, from.m_bAttacking);
        spot.m_vPosition.y = from.m_vPosition.y;
        mirror.Append(spot);
    }
    SortByAbsX(table);
    SortByAbsX(mirror);
}

const TQvEDArray<int32_t>& CQvCamp::GetPenaltyPreference(int32_t roleMask) const
{
    // By the flank of the spot's role, else the centre; any other role goes
    // by the attack order.
    if (IsIn(roleMask, m_arrLeftOrder))
        return m_arrLeftOrder;
    if (IsIn(roleMask, m_arrRightOrder))
        return m_arrRightOrder;
    if (IsIn(roleMask, m_arrCentreOrder))
        return m_arrCentreOrder;
    return m_arrAttackOrder;
}

void CQvCamp::SetUpPenalty(CQvSoccerPlayer* taker)
{
    if (g_pQvnSimMain && g_pQvnSimMain->m_iPeriod == 4)
    {
        // The shoot-out: everybody waits around the centre circle.
        for (CQvSoccerTeam* team : m_arrTeams)
            for (int32_t i = 0; team && i < team->m_tPlayers.Size(); ++i)
                if (CQvSoccerPlayer* player = team->m_tPlayers.m_arrPlayers[i])
                {
                    const float theta = (2.0f * UnitPenaltySetUp() - 1.0f) * 3.14159265f;
                    const float d = UnitPenaltySetUp() * kSpotClearance;
                    player->m_tSetPiecePosition = CQvEVector3(std::cos(theta) * d, 0.0f, std::sin(theta) * d);
                    player->m_bSetPiecePlaced = true;
                }
        return;
    }
    CQvSoccerTeam* team = taker ? taker->m_pTeam : nullptr;
    CQvSoccerTeam* rival = team == m_pTeams[0] ? m_pTeams[1] : m_pTeams[0];
    if (!team || !rival)
        return;
    CQvCampSide& half = m_aSides[DefendedSide(team) == 1 ? 0 : 1];
    half.ReleaseDeadBallPositions(CQvCampSide::kPenaltyTable, true, true);
    team->ClearSetPiecePlacement();
    rival->ClearSetPiecePlacement();

    // Attackers without the goalkeeper, the defenders and the holding
    // midfielder; defenders without the goalkeeper and the attacking players.
    SPlayerList attackers = Candidates(team, {1, 0x10, 0x20, 4, 2, 8, 0x4000});
    SPlayerList defenders = Candidates(rival, {1, 0x200, 0x10000, 0x1000, 0x8000, 0x100, 0x800, 0x2000});
    RemovePlayer(attackers, taker);
    const TQvEDArray<int32_t>& fallback = DefendedSide(team) == 0 ? m_arrAttackOrder : m_arrDefenceOrder;

    TQvEDArray<CQvDeadBallPosition>& table = half.GetTable(CQvCampSide::kPenaltyTable);
    for (CQvDeadBallPosition& spot : table)
    {
        COneSpot one(spot);
        const SPlayerList& candidates = spot.m_bAttacking ? attackers : defenders;
        one.ByRole(spot.m_bAttacking, candidates);
        for (const TQvEDArray<int32_t>* preference : {&GetPenaltyPreference(spot.m_iRoleMask), &fallback})
        {
            if (one.Spot().m_bTaken)
                break;
            SPlayerList sorted = candidates;
            OrderByDemarcation(sorted, *preference);
            one.Remaining(spot.m_bAttacking, sorted);
        }
        if (one.Spot().m_bTaken)
        {
            spot.m_bTaken = true;
            spot.m_pPlayer = one.Spot().m_pPlayer;
        }
    }

    // Nobody but the taker and the goalkeepers within 5 m of the area.
    const CQvEVector3 own = team->GetOwnGoalCentre();
    const CQvEVector3 attacked = team->m_pRivalGoal ? team->m_pRivalGoal->GetPosition() : -own;
    const float towardsOwn = own.z == attacked.z ? 0.0f : (own.z - attacked.z) / std::fabs(own.z - attacked.z);
    const CQvCampSide* rivalHalf = rival->m_pCampSide ? rival->m_pCampSide : &half;
    const float line = rivalHalf->GetPenaltyAreaCornerA().z + 5.0f * towardsOwn;
    for (CQvSoccerTeam* side : {team, rival})
        for (int32_t i = 0; i < side->m_tPlayers.Size(); ++i)
        {
            CQvSoccerPlayer* player = side->m_tPlayers.m_arrPlayers[i];
            if (player && !player->m_bLineRuleExempt)
                KeepBeyondPenaltyLine(player, taker, line);
        }
    for (CQvSoccerTeam* side : {team, rival})
        if (side->m_tPlayers.Size() > 0 && side->m_tPlayers.m_arrPlayers[0])
            KeepBeyondPenaltyLine(side->m_tPlayers.m_arrPlayers[0], taker, line);
}

void CQvCamp::KeepBeyondPenaltyLine(CQvSoccerPlayer* player, CQvSoccerPlayer* taker, float lineZ)
{
    if (!player || !taker)
        return;
    const int32_t s = DefendedSide(taker->m_pTeam);
    CQvEVector3 goalLine(0.0f, 0.0f, s == 1 ? 52.45f : -52.45f);
    GetRelativePoint(m_aZones[kWholePitchZone], s == 1 ? 1.0f : 0.0f, 0.5f, goalLine);
    CQvEVector3 ball, destination;
    player->GetDemarcacionBallPoint(ball, goalLine);
    player->GetDemarcacionPoint(destination, ball, player->m_pTeam == taker->m_pTeam, false, true);
    if (s == 0)
    {
        if (lineZ > destination.z - 3.0f)
            destination.z = lineZ + RandomRange(5.0f, 7.0f);
    }
    else if (destination.z + 3.0f > lineZ)
        destination.z = lineZ - RandomRange(5.0f, 7.0f);
    player->m_tSetPiecePosition = destination;
    player->m_bSetPiecePlaced = true;
}
