// Whether a shot beats the goalkeeper, decided before the ball flies: the
// shoot-out takes its results from the penalties window, a penalty kick
// weighs the kicker's shooting against his defending, and a shot in open
// play weighs where it is taken from, the angle, the defenders in the way,
// the shooter's rating and the goalkeeper's cover.
#include <cmath>

#include "club/QvnPuntuacionJugador.h"
#include "core/QvECrc32.h"
#include "match/QvMatchEvents.h"
#include "match/QvnSimMain.h"
#include "match/pitch/QvCamp.h"
#include "match/pitch/QvGoal.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/states/QvMatchClock.h"
#include "match/team/QvSoccerTeam.h"

PFNQvShootOutResult g_pfnQvShootOutResult = nullptr;

namespace {

constexpr int32_t kShootOut = 4;
constexpr int32_t kScored = 4;
constexpr float kPenaltyHold = 2.0f;
constexpr float kDegrees = 57.295776f;

float ClockTime() { return g_pMatchClock ? g_pMatchClock->GetTime() : 0.0f; }

int32_t Period() { return g_pQvnSimMain ? g_pQvnSimMain->m_iPeriod : 0; }

// The angle at the vertex between the directions to a and b, in degrees, on the ground.
float AngleAt(const CQvEVector3& vertex, const CQvEVector3& a, const CQvEVector3& b)
{
    const float ax = a.x - vertex.x, az = a.z - vertex.z, bx = b.x - vertex.x, bz = b.z - vertex.z;
    const float lengths = std::sqrt(ax * ax + az * az) * std::sqrt(bx * bx + bz * bz);
    if (!(lengths > 0.0f))
        return 0.0f;
    float c = (ax * bx + az * bz) / lengths;
    c = c < -1.0f ? -1.0f : (c > 1.0f ? 1.0f : c);
    return std::acos(c) * kDegrees;
}

float GroundDistanceSq(const CQvEVector3& a, const CQvEVector3& b)
{
    const float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}

CQvSoccerTeam* RivalTeam(const CQvCamp& camp, const CQvSoccerTeam* team)
{
    for (CQvSoccerTeam* other : camp.m_pTeams)
        if (other && other != team)
            return other;
    return nullptr;
}

CQvSoccerPlayer* Goalkeeper(const CQvSoccerTeam* team)
{
    for (int32_t i = 0; team && i < team->m_tPlayers.m_iCount; ++i)
        if (team->m_tPlayers.m_arrPlayers[i] && team->m_tPlayers.m_arrPlayers[i]->m_iDemarcacion == 1)
            return team->m_tPlayers.m_arrPlayers[i];
    return nullptr;
}

bool IsForward(const CQvSoccerTeam* team, int32_t demarcacion)
{
    for (int32_t d : team->m_arrDelanteros)
        if (d == demarcacion)
            return true;
    return false;
}

// The chance in 100 of a lucky goal by the shooter's role.
int32_t LuckyChance(int32_t role)
{
    switch (role)
    {
    case 0:
    case 4: return 1;
    case 3: return 3;
    case 1: return 5;
    default: return 0;
    }
}

// The penalties window's stored result of the team's current kick.
bool ShootOutResult(const CQvSoccerTeam* team, int32_t& result)
{
    return team && g_pfnQvShootOutResult && g_pfnQvShootOutResult(team->m_iSide, team->m_iPenaltiesTaken, result);
}

} // namespace

bool CQvCamp::IsShotGoal(CQvSoccerPlayer* shooter, bool penalty, bool commit)
{
    if (!shooter)
        return false;
    CQvSoccerTeam* team = shooter->m_pTeam;
    const float now = ClockTime();
    if (Period() == kShootOut)
    {
        int32_t result = 0;
        if (ShootOutResult(team, result))
            return result == kScored;
        QvFireMatchEvent<int>("ON_FINISH", kShootOut);
        // A random-time condition of period 6 s that holds over [0, 5].
        const float phase = std::fmod(now, 6.0f);
        return phase >= 0.0f && phase <= 5.0f;
    }
    if (shooter->m_bShotDecided)
        return shooter->m_bShotScores;

    const float factor = shooter->GetCurrentFactor();
    if (penalty)
    {
        // Both figures are the kicker's: he scores with the chance 5a / (5a + b).
        const float a = factor * shooter->m_fTiro;
        const float b = factor * shooter->m_fDefensa;
        const float scale = 5.0f * a + b;
        RandomScaled(scale, 0.0f);
        const bool scores = RandomScaled(scale, 0.0f) > b;
        shooter->m_bShotScores = scores;
        shooter->m_bShotDecided = true;
        shooter->m_fShotDecisionUntil = now + kPenaltyHold;
        if (!scores)
        {
            CQvnPuntuacionJugador::PenalizarFallo(shooter->m_pJugador);
            if (const CQvSoccerPlayer* keeper = Goalkeeper(RivalTeam(*this, team)))
                CQvnPuntuacionJugador::BonusAccion(keeper->m_pJugador);
        }
        return scores;
    }

    if (now < shooter->m_fShotDecisionUntil)
        return shooter->m_bShotScores;
    if (!team)
        return false;
    const int32_t side = DefendedSide(team);
    const int32_t rivalSide = 1 - side;
    const CQvEVector3 position = shooter->GetPosition();

    float place = 0.0f;
    if (team->GetAreaOfPoint(position) == 3)
    {
        if (m_aSides[rivalSide].GetGoalAreaZone().ContainsXZ(position))
            place = 1.0f;
        else if (m_aZones[side == 1 ? 8 : 10].ContainsXZ(position))
            place = 0.85f;
        else if (m_aSides[rivalSide].IsInAreaBig(position))
            place = 0.7f;
        else if (m_aZones[side == 1 ? 9 : 11].ContainsXZ(position))
            place = 0.35f;
        else
            place = 0.2f;
    }

    const CQvGoal* goal = GetGoal(rivalSide);
    const float goalZ = goal ? goal->GetPosition().z : (rivalSide == 0 ? 52.45f : -52.45f);
    CQvEVector3 postA(CQvGoal::kHalfWidth, 0.0f, goalZ), postB(-CQvGoal::kHalfWidth, 0.0f, goalZ);
    const SZona& pitch = m_aZones[kWholePitchZone];
    CQvEVector3 cornerA, cornerB;
    GetRelativePoint(pitch, side == 0 ? 0.0f : 1.0f, side == 0 ? 0.0f : 1.0f, cornerA);
    GetRelativePoint(pitch, side == 0 ? 0.0f : 1.0f, side == 0 ? 1.0f : 0.0f, cornerB);
    const CQvEVector3& nearPost =
        GroundDistanceSq(postA, position) <= GroundDistanceSq(postB, position) ? postA : postB;
    const CQvEVector3& nearCorner =
        GroundDistanceSq(cornerA, position) <= GroundDistanceSq(cornerB, position) ? cornerA : cornerB;
    float angle = 0.0f;
    if (AngleAt(nearPost, nearCorner, position) > 25.0f)
    {
        float mouth = AngleAt(position, postA, postB);
        mouth = mouth < 5.0f ? 5.0f : (mouth > 20.0f ? 20.0f : mouth);
        angle = (mouth - 5.0f) / 15.0f;
    }

    // The triangle of the posts and the shooter, wound as the search expects.
    CQvEVector3 b = postA, c = postB;
    if ((b.z - position.z) * (c.x - position.x) - (b.x - position.x) * (c.z - position.z) <= 0.0f)
        std::swap(b, c);
    SPlayerList blockers;
    GetPlayersInTriangle(blockers, position, b, c, shooter, true);
    const float blocked = blockers.m_iCount ? 1.0f / static_cast<float>(blockers.m_iCount + 1) : 1.0f;
    const float chance = (0.3f * blocked + 0.7f * angle) * place;

    float value = factor * shooter->m_fTiro;
    if (commit)
    {
        value = factor * (shooter->m_fTiro + shooter->m_fPase) / 2.0f;
        shooter->m_bShotDecided = true;
    }
    const float estimate = 0.6f * value + 0.4f * chance;
    const bool open = shooter->GetBallArea() == 3;

    if (open && IsForward(team, shooter->m_iDemarcacion))
    {
        const int32_t lucky = LuckyChance(shooter->GetMatchRole());
        if (lucky > 0 && RandomInt(0, 99) < lucky)
        {
            shooter->m_bShotScores = true;
            shooter->m_fShotDecisionUntil = now + 1.0f;
            if (commit)
                CQvnPuntuacionJugador::BonusAccion(shooter->m_pJugador);
            return true;
        }
    }

    const CQvSoccerPlayer* keeper = Goalkeeper(RivalTeam(*this, team));
    const CQvEVector3 k = keeper ? keeper->GetPosition() : CQvEVector3(0.0f, 0.0f, 0.0f);
    const bool covered = keeper && PointInTriangle(postA.x, postA.y, postA.z, postB.x, postB.y, postB.z, position.x,
                                                   position.y, position.z, k.x, k.y, k.z);
    bool scores = false;
    float hold = 0.5f;
    if (covered)
    {
        float d = estimate - keeper->GetCurrentFactor() * keeper->m_fDefensa;
        d = d < -0.3f ? -0.3f : (d > 0.3f ? 0.3f : d);
        float threshold = 0.67f;
        if (d <= 0.0f)
        {
            // The better the goalkeeper, the higher the bar: 0.67 when level, 0.9 at his best.
            const float t = d / -0.3f;
            threshold = t * 0.9f + (1.0f - t) * 0.67f;
        }
        else
        {
            const float t = d / 0.3f;
            threshold = t * 0.25f + (1.0f - t) * 0.67f;
        }
        scores = RandomUnit() > threshold;
        hold = 1.0f;
    }
    else
        scores = RandomUnit() < estimate;

    if (open)
    {
        shooter->m_bShotScores = scores;
        shooter->m_fShotDecisionUntil = now + hold;
        if (scores && commit)
            CQvnPuntuacionJugador::BonusAccion(shooter->m_pJugador);
    }
    else if (commit)
        // A decided shot answers the same again: its decision is kept with it.
        shooter->m_bShotScores = scores;
    return scores;
}

int32_t CQvCamp::GetPenaltyKind(CQvSoccerPlayer* taker)
{
    // In a shoot-out without the window's choice the kind is drawn: deciding
    // the kick here would end the shoot-out.
    int32_t result = 0;
    if (Period() == kShootOut)
        return taker && ShootOutResult(taker->m_pTeam, result) ? result : DrawPenaltyOutcome();
    return GetPenaltyKickResult(taker);
}

bool CQvCamp::GetShootOutKickResult(const CQvSoccerPlayer* taker, int32_t& result) const
{
    return Period() == kShootOut && taker && ShootOutResult(taker->m_pTeam, result);
}

bool CQvCamp::AcceptsPenaltyShooter(const CQvSoccerPlayer* shooter) const
{
    int32_t result = 0;
    // A kick the window scored is accepted: the keeper's touch becomes a dive
    // the wrong way. One it decided as a miss meets his real save (with
    // refusal read the other way round he dived away from every miss on
    // target and let it in).
    if (Period() == kShootOut && shooter && ShootOutResult(shooter->m_pTeam, result))
        return result == kScored;
    return shooter && shooter->m_bShotDecided && !shooter->m_bShotScores;
}

int32_t CQvCamp::GetPenaltyKickResult(CQvSoccerPlayer* kicker)
{
    int32_t result = 0;
    if (Period() == kShootOut && kicker && ShootOutResult(kicker->m_pTeam, result))
        return result;
    RandomNext();
    if (IsShotGoal(kicker, true, false))
        return kScored;
    return DrawPenaltyOutcome();
}
