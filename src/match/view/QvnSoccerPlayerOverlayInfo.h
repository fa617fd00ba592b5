// The information panel over the 3D match: the name, position and form of
// the player under the pointer, and for a user's player his instructions
// and role. One at a time.
#pragma once

#include <cstdint>

#include "core/QvEString.h"
#include "core/math/QvEMath.h"
#include "ui/QvEUIElement.h"

class CQvSoccerPlayer;

class CQvnSoccerPlayerOverlayInfo : public CQvEUIElement
{
public:
    // The panel of the player: the current one when it already shows him,
    // else a new one that closes the current.
    static CQvnSoccerPlayerOverlayInfo* Create(CQvSoccerPlayer* player);
    // The current panel, or none.
    static CQvnSoccerPlayerOverlayInfo* GetCurrent() { return s_pCurrent; }
    ~CQvnSoccerPlayerOverlayInfo() override;

    void Draw() override;
    // The per-frame slot: Update.
    void FrameMove(float dt) override;
    // Placed at the player's screen point; closes when the pointer moves
    // away from him or a replay plays; gone with the match.
    void Update();
    // Marks the element "fading_out" and has the interface remove it at the
    // end of the frame; once only.
    void FadeOut();
    void Close() { FadeOut(); }
    bool IsClosing() const { return HasAttr("fading_out"); }

    CQvEVector2 GetScreenPosition() const;
    // "%2d" of the performance times 100, rounded to the nearest with halves toward zero.
    static CQvEString FormatPerformance(float performance);

    CQvSoccerPlayer* m_pPlayer = nullptr;
    float m_fCreated = 0.0f;
    CQvEVector2 m_vPanelOffset{110.0f, 67.0f};
    // The children that show the player, for the checks of the tests.
    CQvEUIElement* m_pFrame = nullptr;
    CQvEUIElement* m_pValueLabel = nullptr;

private:
    explicit CQvnSoccerPlayerOverlayInfo(CQvSoccerPlayer* player);
    void BuildChildren();

    static inline CQvnSoccerPlayerOverlayInfo* s_pCurrent = nullptr;
};
