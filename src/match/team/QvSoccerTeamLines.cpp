// What the leaves that place players without the ball keep on the team: the
// holder of the defensive line, the marking groups they join, and the
// spacing of a free point among team-mates.
#include <algorithm>
#include <cfloat>

#include "match/player/QvSoccerPlayer.h"
#include "match/team/QvMarkingGroup.h"
#include "match/team/QvSoccerTeam.h"

CQvSoccerPlayer* CQvSoccerTeam::GetLineHolder() const
{
    Lock lock(*this);
    return m_pLineHolder;
}

void CQvSoccerTeam::SetLineHolder(CQvSoccerPlayer* player)
{
    Lock lock(*this);
    m_pLineHolder = player;
}

CQvEVector3& CQvSoccerTeam::ChooseFreePoint(CQvEVector3& out, const SPlayerList& players,
                                            const TQvEDArray<CQvEVector3>& candidates) const
{
    out = CQvEVector3(0.0f, 0.0f, 0.0f);
    float best = -1.0f;
    for (uint32_t i = 0; i < candidates.count; ++i)
    {
        float room = FLT_MAX;
        for (int32_t k = 0; k < players.Size(); ++k)
            if (const CQvSoccerPlayer* p = players.m_arrPlayers[k])
                room = std::min(room, (p->GetPosition() - candidates[i]).LengthSq());
        if (room > best)
        {
            best = room;
            out = candidates[i];
        }
    }
    return out;
}
