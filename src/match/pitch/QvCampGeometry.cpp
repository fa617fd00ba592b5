// Where things are on the pitch: coordinate frames, clamps and inside tests,
// touchlines and lanes, the match teams and the searches for players.
#include <algorithm>
#include <cfloat>

#include "core/QvECrc32.h"
#include "game/QvnMain.h"
#include "game/QvnUser.h"
#include "match/pitch/QvCamp.h"
#include "match/pitch/QvGoal.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/team/QvSoccerTeam.h"
#include "match/view/QvFieldEffect.h"
#include "match/view/QvPlayerCrownEffect.h"
#include "matchsim/QvnPartido.h"

namespace {
float Dot(const CQvEVector3& a, const CQvEVector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

float DistanceSq(const CQvEVector3& a, const CQvEVector3& b)
{
    const CQvEVector3 d = a - b;
    return Dot(d, d);
}

// The nearest point of the segment to p, in the ground plane; y = 0.
CQvEVector3 ProjectOnSegment(const CQvEVector3& p, const CQvEVector3& start, const CQvEVector3& end)
{
    const float dz = end.z - start.z, dx = end.x - start.x;
    const float lengthSq = dz * dz + dx * dx;
    float t = lengthSq > 0.0f ? ((p.z - start.z) * dz + (p.x - start.x) * dx) / lengthSq : 0.0f;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return CQvEVector3(start.x + dx * t, 0.0f, start.z + dz * t);
}

CQvnEquipo* MatchClub(bool local)
{
    CQvnPartido* fixture = g_pQvnMain ? g_pQvnMain->m_pPartidoActual : nullptr;
    return fixture ? (local ? fixture->GetEquipoLocal() : fixture->GetEquipoVisitante()) : nullptr;
}

void ListPlayersOnPitch(const CQvSoccerTeam* team, SPlayerList& out)
{
    out.m_iCount = 0;
    for (int32_t i = 0; team && i < team->m_tPlayers.m_iCount; ++i)
        if (team->m_tPlayers.m_arrPlayers[i])
            out.Add(team->m_tPlayers.m_arrPlayers[i]);
}
} // namespace

CQvEVector2 Vector3ToPitch2(const CQvEVector3& point) { return CQvEVector2(point.z, -point.x); }

CQvEVector3 Pitch2ToVector3(const CQvEVector2& point) { return CQvEVector3(-point.y, 0.0f, point.x); }

bool PointInTriangle(float ax, float ay, float az, float bx, float by, float bz, float cx, float cy, float cz, float px,
                     float py, float pz)
{
    const CQvEVector3 a(ax, ay, az);
    const CQvEVector3 e0 = CQvEVector3(cx, cy, cz) - a;
    const CQvEVector3 e1 = CQvEVector3(bx, by, bz) - a;
    const CQvEVector3 w = CQvEVector3(px, py, pz) - a;
    const float d00 = Dot(e0, e0), d01 = Dot(e0, e1), d11 = Dot(e1, e1);
    const float d0w = Dot(e0, w), d1w = Dot(e1, w);
    const float d = d00 * d11 - d01 * d01;
    // A flat triangle holds nothing (and the program traps divisions by zero).
    if (d == 0.0f)
        return false;
    const float u = (d11 * d0w - d01 * d1w) / d;
    const float v = (d00 * d1w - d01 * d0w) / d;
    return u >= 0.0f && v >= 0.0f && u + v < 1.0f;
}

int32_t DefendedSide(const CQvSoccerTeam* team) { return team ? team->GetDefendedSide() : 0; }

int32_t DrawPenaltyOutcome()
{
    static constexpr float kWeights[] = {55.0f, 15.0f, 15.0f, 15.0f};
    float r = static_cast<float>(RandomNext() & 0x7FFF) / 32767.0f * 100.0f;
    for (int32_t i = 0; i < 4; ++i)
    {
        if (kWeights[i] > r)
            return i;
        r -= kWeights[i];
    }
    return 3;
}

CQvEVector3 CQvCamp::ClampToPitch(const CQvEVector3& point, float margin) const
{
    const float maxX = m_pCorners[1].x, maxZ = m_pCorners[0].z, minX = m_pCorners[0].x, minZ = m_pCorners[3].z;
    CQvEVector3 out = point;
    if (out.x > maxX)
        out.x = maxX - margin;
    if (out.z > maxZ)
        out.z = maxZ - margin;
    if (out.x < minX)
        out.x = minX + margin;
    if (out.z < minZ)
        out.z = minZ + margin;
    return out;
}

void CQvCamp::KeepInsidePitch(CQvEVector3& point, float margin) const
{
    const float maxX = m_pCorners[1].x, maxZ = m_pCorners[0].z, minX = m_pCorners[0].x, minZ = m_pCorners[3].z;
    if (point.x + margin > maxX)
        point.x = maxX - margin;
    if (point.z + margin > maxZ)
        point.z = maxZ - margin;
    if (point.x - margin < minX)
        point.x = minX + margin;
    if (point.z - margin < minZ)
        point.z = minZ + margin;
}

bool CQvCamp::IsInsidePitch(float x, float, float z) const
{
    return x >= m_pCorners[0].x && x <= m_pCorners[1].x && z >= m_pCorners[3].z && z <= m_pCorners[0].z;
}

bool CQvCamp::IsInsideField(const CQvEVector3& point) const { return m_tBox.Contains(CQvEVector2(point.x, point.z)); }

CQvEVector3 CQvCamp::NormalisedToWorld(float u, float v) const
{
    return CQvEVector3(m_tBox.min.x + (m_tBox.max.x - m_tBox.min.x) * u, 0.0f,
                       m_tBox.max.y - (m_tBox.max.y - m_tBox.min.y) * v);
}

int32_t CQvCamp::GetThirdFor(const CQvSoccerTeam* team, const CQvEVector3& point) const
{
    // Along the pitch from side 1's goal line (0) to side 0's (1).
    const float length = m_tBox.max.y - m_tBox.min.y;
    const float a = length > 0.0f ? (point.z - m_tBox.min.y) / length : 0.5f;
    const bool side0 = DefendedSide(team) == 0;
    if (side0 ? a >= 0.72f : a <= 0.28f)
        return 1;
    if (a >= 0.28f && a <= 0.72f)
        return 2;
    return 3;
}

bool CQvCamp::GetRelativePoint(const SZona& zone, float u, float v, CQvEVector3& out) const
{
    // Written so that a not-a-number is outside too.
    if (!(u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f))
        return false;
    out = zone.m_vOrigin + (zone.m_vLongEnd - zone.m_vOrigin) * u + (zone.m_vShortEnd - zone.m_vOrigin) * v;
    return zone.Contains(out);
}

void CQvCamp::ProjectOnTouchlines(const CQvEVector3& point, CQvEVector3& onPositiveX, CQvEVector3& onNegativeX) const
{
    // Each touchline from side 1's goal line (u = 0) to side 0's (u = 1).
    onPositiveX = ProjectOnSegment(point, m_pCorners[2], m_pCorners[1]);
    onNegativeX = ProjectOnSegment(point, m_pCorners[3], m_pCorners[0]);
}

void CQvCamp::GetNearestTouchlinePoint(CQvEVector3& out, const CQvEVector3& point) const
{
    CQvEVector3 positive, negative;
    ProjectOnTouchlines(point, positive, negative);
    out = DistanceSq(positive, point) < DistanceSq(negative, point) ? positive : negative;
}

const SZona* CQvCamp::GetLaneZone(const CQvEVector3& point) const
{
    if (!IsInsideField(point))
        return nullptr;
    if (m_aZones[12].ContainsXZ(point))
        return &m_aZones[12];
    if (m_aZones[14].ContainsXZ(point))
        return &m_aZones[14];
    return &m_aZones[13];
}

// The lookups walk the two team slots, which hold the list's teams.
CQvSoccerTeam* CQvCamp::GetLocalTeam() const
{
    const CQvnEquipo* club = MatchClub(true);
    for (CQvSoccerTeam* team : m_pTeams)
        if (club && team && team->m_pEquipo == club)
            return team;
    return nullptr;
}

CQvSoccerTeam* CQvCamp::GetVisitorTeam() const
{
    const CQvnEquipo* club = MatchClub(false);
    for (CQvSoccerTeam* team : m_pTeams)
        if (club && team && team->m_pEquipo == club)
            return team;
    return nullptr;
}

void CQvCamp::AssignHumanTeams()
{
    m_pFirstHumanTeam = m_pSecondHumanTeam = nullptr;
    m_bBothTeamsHuman = false;
    m_lstSubstitutionRequests.clear();
    const CQvnEquipo* home = MatchClub(true);
    const CQvnEquipo* away = MatchClub(false);
    // Slot 0 plays as the home club; a club outside the fixture has no team.
    auto teamOf = [&](const CQvnEquipo* club) -> CQvSoccerTeam* {
        if (!club)
            return nullptr;
        return club == home ? m_pTeams[0] : (club == away ? m_pTeams[1] : nullptr);
    };
    const std::vector<CQvnUser*>& users = g_pQvnMain ? g_pQvnMain->m_vecUsers : std::vector<CQvnUser*>();
    if (users.size() == 1)
        m_pFirstHumanTeam = teamOf(users[0] ? users[0]->GetEquipo() : nullptr);
    else if (!users.empty())
    {
        // Every user once from the current one; the walk ends where it began.
        const CQvnUser* first = g_pQvnMain->GetCurrentUser();
        const CQvnEquipo* own = first ? first->GetEquipo() : nullptr;
        for (size_t i = 0; i < users.size(); ++i)
        {
            const CQvnUser* user = g_pQvnMain->GetCurrentUser();
            const CQvnEquipo* club = user ? user->GetEquipo() : nullptr;
            if (club && club == own)
                m_pFirstHumanTeam = teamOf(club);
            else if (CQvSoccerTeam* team = teamOf(club))
                m_pSecondHumanTeam = team;
            g_pQvnMain->NextUser();
        }
    }
    for (CQvSoccerTeam* team : {m_pFirstHumanTeam, m_pSecondHumanTeam})
        if (team)
            team->SetSubstitutionRequest(false);
    m_bBothTeamsHuman = m_pFirstHumanTeam && m_pSecondHumanTeam;
}

CQvSoccerTeam* CQvCamp::GetHumanLocalTeam() const
{
    if (!m_bBothTeamsHuman)
        return nullptr;
    const CQvnEquipo* club = MatchClub(true);
    return m_pFirstHumanTeam && m_pFirstHumanTeam->m_pEquipo == club ? m_pFirstHumanTeam : m_pSecondHumanTeam;
}

CQvSoccerTeam* CQvCamp::GetHumanVisitorTeam() const
{
    if (!m_bBothTeamsHuman)
        return nullptr;
    const CQvnEquipo* club = MatchClub(false);
    return m_pFirstHumanTeam && m_pFirstHumanTeam->m_pEquipo == club ? m_pFirstHumanTeam : m_pSecondHumanTeam;
}

CQvSoccerTeam* CQvCamp::GetComputerTeam() const
{
    for (CQvSoccerTeam* team : m_pTeams)
        if (team && team != m_pFirstHumanTeam && team != m_pSecondHumanTeam)
            return team;
    return nullptr;
}

CQvSoccerTeam* CQvCamp::GetHumanTeam(int32_t index) const
{
    return index == 0 ? m_pFirstHumanTeam : (index == 1 ? m_pSecondHumanTeam : nullptr);
}

bool CQvCamp::IsHumanBulletTimeActive() const
{
    return (m_pFirstHumanTeam && m_pFirstHumanTeam->m_bBulletTimeActive) ||
           (m_pSecondHumanTeam && m_pSecondHumanTeam->m_bBulletTimeActive);
}

CQvSoccerPlayer* CQvCamp::FindSoccerPlayer(const CQvnJugador* jugador) const
{
    for (const CQvSoccerTeam* team : m_pTeams)
    {
        if (!team || !jugador)
            continue;
        for (int32_t i = 0; i < team->m_tPlayers.m_iCount; ++i)
            if (team->m_tPlayers.m_arrPlayers[i] && team->m_tPlayers.m_arrPlayers[i]->m_pJugador == jugador)
                return team->m_tPlayers.m_arrPlayers[i];
        for (int32_t i = 0; i < team->m_iSubstituteCount; ++i)
            if (team->m_arrSubstitutes[i] && team->m_arrSubstitutes[i]->m_pJugador == jugador)
                return team->m_arrSubstitutes[i];
    }
    return nullptr;
}

void CQvCamp::ClearPassTargets()
{
    for (CQvSoccerTeam* team : m_pTeams)
    {
        if (!team)
            continue;
        if (CQvSoccerPlayer* target = team->m_pPassReceiver)
        {
            target->m_fRushUntil = -FLT_MAX;
            target->m_fPassDueTime = -FLT_MAX;
            team->m_pPassReceiver = nullptr;
        }
        team->m_fPassArrivalTime = -FLT_MAX;
    }
}

void CQvCamp::GetPlayersInTriangle(SPlayerList& out, const CQvEVector3& a, const CQvEVector3& b, const CQvEVector3& c,
                                   CQvSoccerPlayer* player, bool skipGoalkeeper) const
{
    out.m_iCount = 0;
    CQvSoccerTeam* own = player ? player->m_pTeam : nullptr;
    CQvSoccerTeam* rival = nullptr;
    for (CQvSoccerTeam* team : m_pTeams)
        if (own && team && team != own && !rival)
            rival = team;
    if (!rival)
        return;
    SPlayerList candidates;
    ListPlayersOnPitch(rival, candidates);
    if (skipGoalkeeper)
    {
        SPlayerList outfield;
        own->ExcludeDemarcacion(outfield, candidates, 1);
        candidates = outfield;
    }
    const CQvEVector3 starts[3] = {a, b, c};
    const CQvEVector3 ends[3] = {b, c, a};
    for (int32_t i = 0; i < candidates.m_iCount; ++i)
    {
        CQvSoccerPlayer* p = candidates.m_arrPlayers[i];
        const CQvEVector3 q = p->GetPosition();
        bool inside = true;
        for (int32_t e = 0; e < 3 && inside; ++e)
        {
            const CQvEVector3 edge = ends[e] - starts[e];
            const CQvEVector3 normal(edge.z, 0.0f, -edge.x);
            inside = Dot(normal, q - starts[e]) > -0.001f;
        }
        if (inside)
            out.Add(p);
    }
}

int32_t CQvCamp::CountPlayersNearTriangle(const SPlayerList& players, float radius, const CQvEVector3& a,
                                          const CQvEVector3& b, const CQvEVector3& c) const
{
    const float radiusSq = radius * radius;
    const CQvEVector3 starts[3] = {a, b, c};
    const CQvEVector3 ends[3] = {b, c, a};
    int32_t count = 0;
    for (int32_t i = 0; i < players.m_iCount && i < SPlayerList::kCapacity; ++i)
    {
        const CQvSoccerPlayer* p = players.m_arrPlayers[i];
        if (!p)
            continue;
        CQvEVector3 q = p->GetPosition();
        q.y = 0.0f;
        for (int32_t e = 0; e < 3; ++e)
        {
            const CQvEVector3 d = ends[e] - starts[e];
            const float lengthSq = Dot(d, d);
            float t = lengthSq > 0.0f ? Dot(q - starts[e], d) / lengthSq : 0.0f;
            t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
            if (DistanceSq(starts[e] + d * t, q) <= radiusSq)
            {
                ++count;
                break;
            }
        }
    }
    return count;
}

bool CQvCamp::IsPlayerNearTriangle(CQvSoccerPlayer* player, float radius, const CQvEVector3& a, const CQvEVector3& b,
                                   const CQvEVector3& c) const
{
    SPlayerList one;
    one.Add(player);
    return CountPlayersNearTriangle(one, radius, a, b, c) == 1;
}

void CQvCamp::SplitPlayersByLane(const SPlayerList& players, SPlayerList& first, SPlayerList& middle,
                                 SPlayerList& third, bool useTarget) const
{
    first.m_iCount = middle.m_iCount = third.m_iCount = 0;
    if (players.m_iCount <= 0 || !players.m_arrPlayers[0])
        return;
    const CQvSoccerTeam* team = players.m_arrPlayers[0]->m_pTeam;
    const int32_t side = team ? team->GetDefendedSide() : 0;
    const SZona& firstLane = m_aZones[side != 0 ? 12 : 14];
    const SZona& thirdLane = m_aZones[side != 0 ? 14 : 12];
    for (int32_t i = 0; i < players.m_iCount && i < SPlayerList::kCapacity; ++i)
    {
        CQvSoccerPlayer* p = players.m_arrPlayers[i];
        if (!p)
            continue;
        const CQvEVector3 point = useTarget ? p->m_tDemarcacionPoint : p->GetPosition();
        if (firstLane.ContainsXZ(point))
            first.Add(p);
        else if (thirdLane.ContainsXZ(point))
            third.Add(p);
        else if (IsInsideField(point))
            middle.Add(p);
    }
}

void CQvCamp::SplitByThirds(const SPlayerList& players, int32_t side, SPlayerList& attacking, SPlayerList& middle,
                            SPlayerList& defensive) const
{
    const SPlayerList source = players;
    attacking.m_iCount = middle.m_iCount = defensive.m_iCount = 0;
    // Relative length from the negative-z goal line; side 0 attacks that end.
    const float from = m_pCorners[3].z, length = m_pCorners[0].z - m_pCorners[3].z;
    for (int32_t i = 0; i < source.Size(); ++i)
    {
        CQvSoccerPlayer* p = source.m_arrPlayers[i];
        if (!p)
            continue;
        const CQvEVector3& at = p->GetPosition();
        const float u = (at.z - from) / length;
        const bool low = u >= 0.0f && u <= 0.33f, high = u >= 0.66f && u <= 1.0f;
        if (!IsInsidePitch(at.x, at.y, at.z))
            continue;
        if (side == 0 ? low : high)
            attacking.Add(p);
        else if (side == 0 ? high : low)
            defensive.Add(p);
        else
            middle.Add(p);
    }
}

bool CQvCamp::OrderByDemarcation(SPlayerList& players, TQvEDArray<int32_t> preference) const
{
    // The keys stay in this call: behaviour-tree jobs sort lists of players
    // they do not own.
    const int32_t count = std::min(players.m_iCount, SPlayerList::kCapacity);
    struct SKeyed
    {
        CQvSoccerPlayer* player;
        float key;
    };
    SKeyed keyed[SPlayerList::kCapacity];
    bool any = false;
    for (int32_t i = 0; i < count; ++i)
    {
        CQvSoccerPlayer* p = players.m_arrPlayers[i];
        uint32_t rank = preference.count;
        for (uint32_t k = 0; p && k < preference.count; ++k)
            if (preference[k] == p->m_iDemarcacion)
            {
                rank = k;
                any = true;
                break;
            }
        keyed[i] = {p, static_cast<float>(rank)};
    }
    if (count >= 2)
    {
        // Equal ranks keep their order, so that a match plays the same again.
        std::stable_sort(keyed, keyed + count, [](const SKeyed& l, const SKeyed& r) { return l.key < r.key; });
        for (int32_t i = 0; i < count; ++i)
            players.m_arrPlayers[i] = keyed[i].player;
    }
    return any;
}

bool CQvCamp::FindFieldEffect(int32_t kind, const CQvSoccerPlayer* target) const
{
    for (const CQvFieldEffect* effect : m_lstFieldEffects)
    {
        if (!effect || effect->m_iKind != kind)
            continue;
        if (!target || kind < 3 || kind > 5)
            return true;
        if (kind == CQvPlayerCrownEffect::kKind)
        {
            const auto* crown = dynamic_cast<const CQvPlayerCrownEffect*>(effect);
            if (crown && crown->m_pPlayer == target)
                return true;
            continue;
        }
        const auto* circle = dynamic_cast<const CQvAlphaCircle*>(effect);
        if (circle && circle->m_pOwner == target)
            return true;
    }
    return false;
}
