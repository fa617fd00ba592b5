// Whether a ground pass reaches a teammate: a free point near him, first in
// the gaps between the rivals around him, then on a grid ahead of him, that
// no rival can cut off; a step of the play under way may aim at his run. And
// the choosers that pick the receiver of such a pass.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "core/QvELog.h"
#include "core/math/QvEGeometry.h"
#include "match/QvJugadaEnCurso.h"
#include "match/pitch/QvCamp.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/player/QvSoccerPlayerQueries.h"
#include "match/states/QvMatchClock.h"
#include "match/team/QvSoccerTeam.h"
#include "scene/QvEAnimListResource.h"
#include "scene/anim/QvEAnimQueue.h"
#include "scene/trees/QvEInterception.h"

using namespace qvplayer;

// Tunable values of the pass check.
float g_fPassRunScale = 1.75f;
float g_fPassCapsuleRadius = 1.0f;

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.28318531f;

float Now() { return g_pMatchClock ? g_pMatchClock->GetTime() : 0.0f; }

// The pitch rectangle (min x, min z, max x, max z).
void PitchRectangle(float& minX, float& minZ, float& maxX, float& maxZ)
{
    const CQvCamp* camp = Camp();
    if (camp && camp->m_pCorners)
    {
        minX = camp->m_tBox.min.x;
        minZ = camp->m_tBox.min.y;
        maxX = camp->m_tBox.max.x;
        maxZ = camp->m_tBox.max.y;
        return;
    }
    minX = -30.0f;
    maxX = 30.0f;
    minZ = -52.45f;
    maxZ = 52.45f;
}

bool InsideWithMargins(const CQvEVector3& p, float side, float end)
{
    float minX, minZ, maxX, maxZ;
    PitchRectangle(minX, minZ, maxX, maxZ);
    return p.x >= minX + side && p.x <= maxX - side && p.z >= minZ + end && p.z <= maxZ - end;
}

CQvEVector3 ClampWithMargins(CQvEVector3 p, float side, float end)
{
    float minX, minZ, maxX, maxZ;
    PitchRectangle(minX, minZ, maxX, maxZ);
    p.x = std::clamp(p.x, minX + side, maxX - side);
    p.z = std::clamp(p.z, minZ + end, maxZ - end);
    return p;
}

// The name of the animation his queue plays now, for the trace.
const char* CurrentAnimationName(const CQvSoccerPlayer* player)
{
    const CQvEAnimQueue& queue = player->m_tAnimQueue;
    const CQvEAnimListResource* list = queue.m_pList;
    if (!list || queue.m_arrCommands.count == 0)
        return "";
    const CQvEAnimCommand& command = queue.m_arrCommands[0];
    const int32_t index = command.m_uKind == QVANIMCMD_ANIM_INDEX ? static_cast<int32_t>(command.m_uAnim)
                                                                  : FindAnimIndex(list, command.m_uAnim);
    if (index < 0 || static_cast<uint32_t>(index) >= list->m_arrAnims.count)
        return "";
    return list->m_arrAnims.data[index].m_Filename.c_str();
}

// Whether the player still stands on his team's pitch.
bool IsOnPitch(const CQvSoccerPlayer* player)
{
    return player && player->m_pTeam && player->m_pTeam->m_tPlayers.Contains(player);
}

// A tree job never ends the play itself: it drops its own step and asks
// the main thread's next frame to end it for everybody.
void CancelPlay(CQvSoccerPlayer* passer)
{
    passer->m_tRehearsedOrder = SRehearsedPlayOrder();
    g_tJugadaEnCurso.RequestCancel();
}

} // namespace

bool CQvSoccerPlayer::IsPassable(CQvSoccerPlayer* receiver, CQvKickDesc& kick, bool verbose)
{
    if (!receiver || receiver == this || !m_pTeam)
        return false;
    bool rehearsed = false;
    const SRehearsedPlayOrder& order = m_tRehearsedOrder;
    if (order.m_iMode == CQvJugadaEnCurso::kPass && order.m_tKick.m_pReceiver)
    {
        if (order.m_tKick.m_pReceiver != receiver)
            return false;
        if (!IsOnPitch(receiver))
        {
            LogPrintf("#*[IsPassable] Jugada cancelada: %s ya no esta en el campo\n", receiver->GetName());
            CancelPlay(this);
            return false;
        }
        if (receiver->IsBeyondRivalLine())
        {
            LogPrintf("#*[IsPassable] Jugada cancelada por fuera de juego\n");
            CancelPlay(this);
            return false;
        }
        rehearsed = true;
    }
    else
    {
        if (Now() - m_fLastKickTime < 0.5f)
            return false;
        // His own job may be refilling his queue now: read it under his queue lock.
        receiver->m_csAnimQueue.Enter();
        const bool busy = AnimIsBusy(receiver->m_tAnimQueue);
        receiver->m_csAnimQueue.Leave();
        if (busy)
            return false;
    }

    const CQvEVector3 p = m_tPosition;
    const CQvEVector3 r = receiver->GetPosition();
    const CQvSoccerTeam* rivals = GetRivalTeam();

    // The rivals near the pass by the angle at which the receiver sees them.
    m_arrRivalAngles.SetCount(0);
    const float reach = (r - p).Length() + 20.0f;
    for (int32_t i = 0; rivals && i < rivals->m_tPlayers.Size(); ++i)
    {
        CQvSoccerPlayer* rival = rivals->m_tPlayers.m_arrPlayers[i];
        if (!rival)
            continue;
        const CQvEVector3 at = rival->GetPosition();
        if (!(DistSq(at, p) < reach * reach && DistSq(at, r) < reach * reach))
            continue;
        const CQvEVector3 d = Normalised(CQvEVector3(at.x - r.x, 0.0f, at.z - r.z));
        const float angle = std::atan2(d.z, d.x);
        uint32_t lo = 0, hi = m_arrRivalAngles.count;
        while (lo < hi)
        {
            const uint32_t mid = (lo + hi) / 2;
            if (m_arrRivalAngles[mid].m_fAngle <= angle)
                lo = mid + 1;
            else
                hi = mid;
        }
        SRivalAngle entry;
        entry.m_pRival = rival;
        entry.m_fAngle = angle;
        m_arrRivalAngles.InsertAt(entry, lo);
    }

    // Gap candidates, ring by ring, then the grid ahead of him.
    m_arrPassCandidates.SetCount(0);
    const CQvEVector3 axis = GetAttackAxis();
    const float run = receiver->GetMaxSpeed() * g_fPassRunScale;
    static const float kRings[4] = {1.0f, 0.8f, 0.6f, 0.4f};
    const uint32_t n = m_arrRivalAngles.count;
    // Each gap's middle direction, the same on every ring: worked out once.
    CQvEVector3 gapDirections[SPlayerList::kCapacity];
    uint32_t ahead = 0;
    for (uint32_t i = 0; i < n; ++i)
    {
        const float a = m_arrRivalAngles[i].m_fAngle;
        const float next = m_arrRivalAngles[(i + 1) % n].m_fAngle;
        float diff = std::fmod(next - a, kTwoPi);
        if (diff > kPi)
            diff -= kTwoPi;
        else if (diff < -kPi)
            diff += kTwoPi;
        const float m = (a + (a + diff)) * 0.5f;
        const CQvEVector3 u(std::cos(m), 0.0f, std::sin(m));
        if (Dot3(u, axis) >= 0.7071f)
            gapDirections[ahead++] = u;
    }
    for (float ring : kRings)
        for (uint32_t i = 0; i < ahead; ++i)
            m_arrPassCandidates.Append(r + gapDirections[i] * (run * ring));
    const uint32_t gaps = m_arrPassCandidates.count;
    if (!rehearsed)
    {
        static const float kDepths[3] = {10.0f, 7.0f, 4.0f};
        static const float kSides[6] = {1.0f, -1.0f, 4.0f, -4.0f, 7.0f, -7.0f};
        for (float depth : kDepths)
            for (float side : kSides)
                m_arrPassCandidates.Append(r + CQvEVector3(side, 0.0f, depth * axis.z));
    }

    const SPlayerList* mates = &m_pTeam->m_tPlayers;
    for (uint32_t c = 0; c < m_arrPassCandidates.count; ++c)
    {
        const CQvEVector3 target = m_arrPassCandidates[c];
        const char* kind = c < gaps ? "al hueco" : "normal";
        if (!InsideWithMargins(target, 2.0f, 10.0f))
            continue;
        if (!rehearsed && !receiver->IsPointInMyZones(target))
            continue;
        const float t = receiver->GetTimeToReach(target);
        const float distance = (target - p).Length();
        const float speed = std::min(distance / t, 15.0f);
        if (!(speed >= 7.5f))
            continue;
        const CQvEVector3 w = Normalised(target - p);
        const CQvEVector3 velocity = w * speed;
        const CQvEVector3 start = p + w * 2.0f;
        // The ball's path, for the nearest point to each player.
        const SSegment3D path(start, target);
        auto nearestOnPath = [&path](const CQvEVector3& at) {
            CQvEVector3 out;
            path.ClosestPoint(at, out);
            return out;
        };

        bool blocked = false;
        for (int32_t i = 0; !blocked && rivals && i < rivals->m_tPlayers.Size(); ++i)
        {
            const CQvSoccerPlayer* rival = rivals->m_tPlayers.m_arrPlayers[i];
            if (!rival)
                continue;
            const CQvEVector3 at = rival->GetPosition();
            const CQvEVector3 e = nearestOnPath(at);
            const bool ahead = Dot3(at - p, velocity) > 0.0f;
            if (ahead && DistSq(at, e) < g_fPassCapsuleRadius * g_fPassCapsuleRadius)
            {
                if (verbose)
                    LogPrintf("%s pasando a %s %s dist %.02f: %s choca con la capsula\n", GetName(),
                              receiver->GetName(), kind, distance, rival->GetName());
                blocked = true;
                continue;
            }
            if (ApproxSqrt(DistSq(at, e)) - 2.0f <= ApproxSqrt(DistSq(p, e)))
            {
                CQvEVector3 runVelocity;
                float meeting = 0.0f;
                if (rival->CanInterceptPass(p, velocity, t, runVelocity, meeting))
                {
                    if (verbose)
                        LogPrintf("%s pasando a %s %s dist %.02f: %s interceptara en %.02f<%.02f (a %.02f del "
                                  "pasador)\n",
                                  GetName(), receiver->GetName(), kind, distance, rival->GetName(), meeting, t,
                                  (velocity * meeting).Length());
                    blocked = true;
                }
            }
        }
        for (int32_t i = 0; !blocked && i < mates->Size(); ++i)
        {
            const CQvSoccerPlayer* mate = mates->m_arrPlayers[i];
            if (!mate || mate == this || mate == receiver)
                continue;
            const CQvEVector3 at = mate->GetPosition();
            blocked = Dot3(at - p, velocity) > 0.0f &&
                      DistSq(at, nearestOnPath(at)) < g_fPassCapsuleRadius * g_fPassCapsuleRadius;
        }
        if (blocked)
            continue;
        if (verbose)
            LogPrintf("%.02f %s pasando a %s (que esta '%s')%s dist %.02f vel %.02f tiempo %.02f\n", Now(), GetName(),
                      receiver->GetName(), CurrentAnimationName(receiver), kind, distance, speed, t);
        kick.m_vTarget = target;
        kick.m_vVelocity = velocity;
        return true;
    }
    if (!rehearsed)
        return false;

    // The rehearsed pass meets the receiver on his run.
    const SRehearsedPlayOrder& step = receiver->m_tRehearsedOrder;
    CQvEVector3 direction = step.m_iMode == CQvJugadaEnCurso::kRun ? step.m_tKick.m_vTarget - r : axis;
    direction.y = 0.0f;
    direction = Normalised(direction);
    const CQvEVector3 end = ClampWithMargins(r + direction * run, 2.0f, 15.0f);
    const CQvEVector3 runVelocity = direction * ((end - r).Length() / g_fPassRunScale);
    const float ballSpeed = std::max(12.0f, (end - p).Length() / g_fPassRunScale);
    CQvEVector3 ballVelocity;
    float meeting = FLT_MAX;
    if (SolvePursuitMeeting(r, runVelocity, p, ballSpeed, ballVelocity, meeting) && meeting > 0.0f && meeting <= 5.0f)
    {
        kick.m_vTarget = r + runVelocity * meeting;
        kick.m_vVelocity = ballVelocity;
        kick.m_bLeadsReceiver = ballVelocity.LengthSq() < 100.0f;
        return true;
    }
    LogPrintf("#*[IsPassable] Jugada cancelada: fTimeToReceive %.02f\n", meeting);
    CancelPlay(this);
    return false;
}

bool CQvSoccerPlayer::FindPassReceiver(CQvSoccerPlayer*& receiver, CQvKickDesc& kick, float minDist, float maxDist,
                                       bool relief)
{
    const SRehearsedPlayOrder& order = m_tRehearsedOrder;
    if (order.m_iMode == CQvJugadaEnCurso::kPass && order.m_tKick.m_pReceiver)
    {
        receiver = order.m_tKick.m_pReceiver;
        return IsPassable(receiver, kick, false);
    }
    if (Now() - m_fLastKickTime < 0.5f || !m_pTeam)
        return false;
    // Only the relief pass weighs his own pressure against theirs.
    const float pressure = relief ? GetRivalPressure(false) : 0.0f;
    const CQvCamp* camp = Camp();
    float e = 0.0f;
    if (camp && camp->m_pPossessionTeam == m_pTeam)
    {
        e = Now() - camp->m_fPossessionChangeTime;
        if (camp->m_bSetPieceMode && camp->m_pDesignatedPlayer)
            e *= 3.0f;
    }
    const float length = camp && camp->m_fLength > 0.0f ? camp->m_fLength : 104.9f;
    const float depthLimit = std::max(0.25f * length, 0.8f * length * (1.0f - e / 30.0f));
    const bool forward = IsForwardConeClear(m_tPosition, m_pTeam);
    const float d0 = GetDistanceAlongLengthToRivalGoal();
    const SPlayerList mates = m_pTeam->m_tPlayers;
    // The dearer tests, in their order; they only read.
    auto passes = [&](CQvSoccerPlayer* t, float dt, CQvKickDesc& candidate) {
        const float theirs = t->GetRivalPressure(false);
        if (relief ? !(pressure - theirs > 5.0f || (pressure > theirs && dt < d0)) : !(theirs <= 10.0f))
            return false;
        candidate = kick;
        if (!IsPassable(t, candidate, false))
            return false;
        return !forward || IsForwardConeClear(t->GetPosition(), m_pTeam);
    };
    // The team-mates in range, with the cheap tests passed. A team-mate who
    // passes every test replaces the one kept unless his preference is
    // higher: the answer is, of those with the lowest preference who pass,
    // the last in the team's order. So they are tried from the lowest
    // preference up, the later first among equals, until one passes, and the
    // rest are never asked.
    struct SCandidate
    {
        CQvSoccerPlayer* m_pPlayer;
        float m_fPreference;
        float m_fDepth;
        int32_t m_iOrder;
    };
    SCandidate candidates[SPlayerList::kCapacity];
    int32_t count = 0;
    bool ordered = true;
    for (int32_t i = 0; i < mates.Size(); ++i)
    {
        CQvSoccerPlayer* t = mates.m_arrPlayers[i];
        if (!t || t == this)
            continue;
        const float dt = t->GetDistanceAlongLengthToRivalGoal();
        if (dt > depthLimit && dt > d0)
            continue;
        const float preference = t->m_fPassPreference;
        // Before his pressure, a look at all the rivals: most team-mates lie out of the pass's range.
        const float distSq = DistSq(t->GetPosition(), m_tPosition);
        if (distSq < minDist * minDist || distSq > maxDist * maxDist)
            continue;
        ordered = ordered && !std::isnan(preference);
        candidates[count++] = SCandidate{t, preference, dt, i};
    }
    CQvKickDesc candidate;
    if (!ordered)
    {
        // A preference that is no number takes any later one: in turn, as kept.
        float best = FLT_MAX;
        bool found = false;
        for (int32_t c = 0; c < count; ++c)
        {
            const SCandidate& next = candidates[c];
            if (next.m_fPreference > best || !passes(next.m_pPlayer, next.m_fDepth, candidate))
                continue;
            receiver = next.m_pPlayer;
            kick.m_vTarget = candidate.m_vTarget;
            kick.m_vVelocity = candidate.m_vVelocity;
            best = next.m_fPreference;
            found = true;
        }
        return found;
    }
    std::sort(candidates, candidates + count, [](const SCandidate& a, const SCandidate& b) {
        return a.m_fPreference < b.m_fPreference || (a.m_fPreference == b.m_fPreference && a.m_iOrder > b.m_iOrder);
    });
    for (int32_t c = 0; c < count; ++c)
    {
        // Never below the first best, the largest float.
        if (candidates[c].m_fPreference > FLT_MAX)
            break;
        if (!passes(candidates[c].m_pPlayer, candidates[c].m_fDepth, candidate))
            continue;
        receiver = candidates[c].m_pPlayer;
        kick.m_vTarget = candidate.m_vTarget;
        kick.m_vVelocity = candidate.m_vVelocity;
        return true;
    }
    return false;
}

bool CQvSoccerPlayer::FindPassableInList(const SPlayerList& players, CQvKickDesc& kick, float maxDist, float minDist)
{
    if (players.Size() == 0)
        return false;
    kick.Reset();
    for (int32_t i = 0; i < players.Size(); ++i)
    {
        CQvSoccerPlayer* p = players.m_arrPlayers[i];
        if (!p || p == this)
            continue;
        const float distSq = DistSq(p->GetPosition(), m_tPosition);
        if (distSq < maxDist * maxDist && IsPassable(p, kick, false) && distSq > minDist * minDist)
        {
            kick.m_pReceiver = p;
            return true;
        }
    }
    return false;
}

CQvSoccerPlayer* CQvSoccerPlayer::ChooseSafeReceiver(const SPlayerList& candidates, bool& found, float rivalRadius)
{
    found = false;
    if (candidates.Size() == 0)
        return nullptr;
    SPlayerList near;
    GetRivalsInRadiusPredicted(near, rivalRadius, 1.0f);
    CQvSoccerPlayer* chosen = nullptr;
    if (near.Size() == 0)
        ChooseBestReceiver(candidates, 3.0f, chosen);
    else
    {
        SPlayerList open;
        FilterUnblockedReceivers(open, near, candidates, m_tPosition, false);
        SPlayerList passable;
        for (int32_t i = 0; i < open.Size(); ++i)
        {
            CQvKickDesc probe;
            if (IsPassable(open.m_arrPlayers[i], probe, false))
                passable.Add(open.m_arrPlayers[i]);
        }
        if (passable.Size() == 0)
            return nullptr;
        ChooseBestReceiver(passable, 3.0f, chosen);
    }
    found = chosen != nullptr;
    return chosen;
}
