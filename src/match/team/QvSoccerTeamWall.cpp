// The free-kick wall: lined up 9 m from the ball towards a post, each player
// 0.7 m from the next, facing the ball, standing until a third of a second
// before the kick and then jumping.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "core/QvECrc32.h"
#include "match/pitch/QvGoal.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/player/QvSoccerPlayerModel.h"
#include "match/states/QvMatchClock.h"
#include "match/team/QvSetPieceSupport.h"
#include "match/team/QvSoccerTeam.h"
#include "scene/anim/QvEAnimQueue.h"

using namespace qvsetpiece;

namespace {
constexpr float kWallDistanceSoccerTeamWall = 9.0f;
constexpr float kWallSpacing = 0.7f;
// The wall jumps this long before the kick.
constexpr float kJumpLead = 0.33f;

// Turned about the vertical axis to face the ball from the point.
void FaceBall(CQvSoccerPlayer* player, const CQvEVector3& from, const CQvEVector3& ball)
{
    const CQvEVector3 d = ball - from;
    const float length = d.Length();
    // Too short to normalise: the direction (0, 1, 0), whose ground part is zero.
    const float dx = length < 1e-7f ? 0.0f : d.x / length;
    const float dz = length < 1e-7f ? 0.0f : d.z / length;
    CQvEQuaternion rotation;
    rotation.FromAxisAngle(CQvEVector3(0.0f, 1.0f, 0.0f), -std::atan2(dz, dx) - 1.5707964f);
    player->m_tOrientation = rotation;
    if (player->m_pModel)
        player->m_pModel->SetRotation(rotation);
}

void QueueByName(CQvEAnimQueue& queue, const char* name, float duration)
{
    const uint32_t crc = Crc32String(CQvEString(name));
    const int32_t index = queue.m_pList ? FindAnimIndex(queue.m_pList, crc) : -1;
    if (index >= 0)
        queue.QueueAnimByIndex(static_cast<uint32_t>(index), 0, 0, 0.2f, duration);
    else
        queue.QueueAnim(crc, 0, 0, 0.2f, duration);
}

// The wall stance until the jump time, then the jump.
void AnimateWall(CQvSoccerPlayer* player, float kickTime)
{
    const float jump = kickTime - kJumpLead;
    CQvEAnimQueue& queue = player->m_tAnimQueue;
    queue.m_arrCommands.SetCount(0);
    QueueByName(queue, "BARRERA", std::max(0.0f, jump - QvMatchTime()));
    QueueByName(queue, "BARRERA_SALTO", FLT_MAX);
    queue.QueueStep();
}
} // namespace

int32_t CQvSoccerTeam::GetNearPostChoice(const CQvEVector3& ball) const
{
    return DistanceSq(SecondPost(m_pOwnGoal), ball) <= DistanceSq(FirstPost(m_pOwnGoal), ball) ? 2 : 1;
}

void CQvSoccerTeam::FormWall(int32_t postChoice, SPlayerList players, CQvEVector3 ball, float kickTime)
{
    const CQvEVector3 post = postChoice == 2 ? SecondPost(m_pOwnGoal) : FirstPost(m_pOwnGoal);
    CQvEVector3 centre, along;
    ComputeWallPoint(centre, ball, post, kWallDistanceSoccerTeamWall, along);
    for (int32_t i = 0; i < players.Size(); ++i)
    {
        CQvSoccerPlayer* p = players.m_arrPlayers[i];
        if (!p)
            continue;
        const CQvEVector3 spot = centre + along * (kWallSpacing * static_cast<float>(i));
        PlaceAt(p, spot);
        // He stands where his model does, his avoidance body with him: a
        // wide free kick's wall was not placed before.
        p->Teleport(spot);
        p->m_tPrevPosition = spot;
        p->m_tSeek.m_bActive = false;
        p->m_tPursue.m_bActive = false;
        if (p->m_pModel)
            p->m_pModel->SetPosition(spot);
        FaceBall(p, spot, ball);
        AnimateWall(p, kickTime);
    }
}

void CQvSoccerTeam::RetimeWall(SPlayerList players, float kickTime, CQvEVector3 ball)
{
    for (int32_t i = 0; i < players.Size(); ++i)
        if (CQvSoccerPlayer* p = players.m_arrPlayers[i])
        {
            FaceBall(p, p->m_tPosition, ball);
            AnimateWall(p, kickTime);
        }
}
