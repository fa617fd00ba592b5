// The text of a trait a player has just earned, floating over the 3D match
// next to him for five seconds.
#pragma once

#include <cstdint>

#include "core/QvEString.h"
#include "core/math/QvEMath.h"
#include "ui/QvEUIElement.h"

class CQvSoccerPlayer;

class CQvnSoccerPlayerOverlayText : public CQvEUIElement
{
public:
    CQvnSoccerPlayerOverlayText(CQvSoccerPlayer* player, const CQvEString& title, const CQvEString& body);

    void FrameMove(float dt) override;

    CQvSoccerPlayer* m_pPlayer = nullptr;
    float m_fCreated = 0.0f;
    CQvEUIElement* m_pTitle = nullptr;
    CQvEUIElement* m_pBody = nullptr;
};

// The text of the trait the player has just earned ("canonero", "hat_trick").
void ShowTraitOverlay(CQvSoccerPlayer* player, const char* trait);
// The translated text with its first two "%s" replaced by the values in
// order; "%%" is a percent sign and everything else stays as it is, so a
// text table (which mods can supply) never acts as a format.
CQvEString QvnSubstituteValues(const char* text, const char* first, const char* second);
