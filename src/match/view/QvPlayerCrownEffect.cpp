#include "match/view/QvPlayerCrownEffect.h"

#include "match/player/QvSoccerPlayer.h"

CQvPlayerCrownEffect::CQvPlayerCrownEffect(float duration, CQvSoccerPlayer* player) : m_pPlayer(player)
{
    m_fDuration = duration;
    m_fRemaining = duration;
    m_iKind = kKind;
    if (m_pPlayer)
    {
        m_pPlayer->m_uCrownFlag = 1;
        m_pPlayer->m_fCrown = 0.0f;
    }
}

CQvPlayerCrownEffect::~CQvPlayerCrownEffect()
{
    if (m_pPlayer)
        m_pPlayer->m_uCrownFlag = 0;
}
