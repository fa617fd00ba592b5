// The marker a player's model draws over or under him while he wears the
// crown or is a pass target: a ring on the grass or the spinning 3-D marker.
#include <cmath>

#include "match/QvnSimMain.h"
#include "match/pitch/QvCamp.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/player/QvSoccerPlayerQueries.h"
#include "match/states/QvMatchClock.h"
#include "match/team/QvSoccerTeam.h"
#include "match/view/QvFieldEffect.h"
#include "platform/d3dx/D3DXMath.h"

void CQvSoccerPlayer::DrawMarker(float dt)
{
    const bool flagged = m_uCrownFlag || m_uPassTargetFlag;
    if (!flagged && m_fCrown <= 0.0f)
        return;
    const float v = m_fCrown;
    if (QvnSimApp().GetMatchMarker() == 1)
    {
        const bool highlight = m_pTeam && m_pTeam->GetDiscHighlight();
        const float c = highlight ? 1.0f : 0.0f;
        const float h = 1.65f;
        const float y = 0.05f;
        const CQvEVector3& p = m_tPosition;
        DrawPitchQuad(CQvEVector3(p.x + h, y, p.z - h), CQvEVector3(p.x - h, y, p.z - h),
                      CQvEVector3(p.x + h, y, p.z + h), CQvEVector3(p.x - h, y, p.z + h), "chapa-borde-continuo",
                      CQvEColor(c, c, c, v * (highlight ? 0.75f : 0.35f)), 0.0f, 0);
    }
    else if (!m_tSelectionMarker.IsEmpty())
    {
        const float now = g_pMatchClock ? g_pMatchClock->GetTime() : 0.0f;
        CQvEMatrix world;
        plat::D3DXMatrixRotationY(&world, std::fmod(now, 30.0f));
        world.m[3][0] = m_tPosition.x;
        world.m[3][1] = m_tPosition.y;
        world.m[3][2] = m_tPosition.z;
        m_tSelectionMarker.Render(world, nullptr, v, CQvEModel::DRAW_OPAQUE | CQvEModel::DRAW_BLENDING, nullptr);
    }
    // Slow motion runs while a rehearsed play of either team's card runs.
    const bool slow = qvplayer::IsAnyRehearsedPlayRunning();
    if (!flagged)
    {
        m_fCrown = std::fmax(0.0f, v - (slow ? dt / 0.025f * 5.0f : 2.0f * dt));
        return;
    }
    if (m_fCrown < 1.0f)
        m_fCrown += slow ? dt / 0.025f * 15.0f : 5.0f * dt;
    m_fCrown = std::fmin(m_fCrown, 1.0f);
    m_uPassTargetFlag = 0;
}
