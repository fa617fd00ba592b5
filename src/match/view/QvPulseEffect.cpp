#include "match/view/QvPulseEffect.h"

#include "match/QvnSimMain.h"
#include "match/ball/QvKickDesc.h"
#include "match/pitch/QvCamp.h"
#include "match/view/QvFieldEffect.h"

void AddKickPulseEffect(const CQvKickDesc& kick)
{
    CQvCamp* camp = g_pQvnSimMain && g_pQvnSimMain->m_pCamp ? g_pQvnSimMain->m_pCamp : g_pCamp;
    if (!camp || (kick.m_iKickKind != 14 && kick.m_iKickKind != 16))
        return;
    const CQvEColor colour(0.21f, 0.33f, 0.26f, 1.0f);
    CQvFieldEffect* effect = kick.m_iKickKind == 14
                                 ? new CQvInversePulseEffect(3.0f, 18.0f, 0.0f, 6.0f, kick.m_vTarget, colour, 35)
                                 : new CQvPulseEffect(3.0f, 15.0f, 0.0f, 6.0f, kick.m_vTarget, colour, 35);
    camp->GetFieldEffects().push_back(effect);
}
