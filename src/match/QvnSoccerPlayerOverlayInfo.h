// The screen overlay that follows one match player while he is near the camera.
#pragma once

#include "core/QvEMath.h"
#include "ui/QvEUIElement.h"

class CQvSoccerPlayer;

class CQvnSoccerPlayerOverlayInfo : public CQvEUIElement
{
public:
    // The per-frame slot: placed at the player's screen point, or fading out
    // when he is far from the camera or a replay plays.
    void FrameMove(float dt) override;
    void Update();
    // Marks the element "fading_out" and has the interface remove it at the end of the frame; once only.
    void FadeOut();

    CQvSoccerPlayer* m_pPlayer = nullptr;
    // Added to the player's screen point, in the interface's units.
    CQvEVector2 m_vOffset{0.0f, 0.0f};
};
