#pragma once
// The crown over a player whom a play singles out (the receiver of a
// designed pass, a player pushed up by a card): while the pitch keeps the
// effect his model fades the crown in.
#include "match/view/QvFieldEffect.h"

class CQvPlayerCrownEffect : public CQvFieldEffect
{
public:
    static constexpr int32_t kKind = 5;

    // Lasts the duration; marks the player (when given) as crowned, from a faded crown.
    CQvPlayerCrownEffect(float duration, CQvSoccerPlayer* player);
    ~CQvPlayerCrownEffect() override;
    CQvPlayerCrownEffect(const CQvPlayerCrownEffect&) = delete;
    CQvPlayerCrownEffect& operator=(const CQvPlayerCrownEffect&) = delete;

    CQvSoccerPlayer* m_pPlayer = nullptr;
};
