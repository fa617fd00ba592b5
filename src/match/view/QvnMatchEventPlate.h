// A caption that pops up over the 3D match for a second or so: over a point
// of the pitch (a penalty, corner, goal, offside or clearance) or over a
// player who starts an order of the rehearsed plays. It fades in, stays,
// fades out and removes itself; nobody keeps a pointer to it.
#pragma once

#include <cstdint>

#include "core/QvEString.h"
#include "core/math/QvEMath.h"
#include "ui/QvEUIElement.h"

class CQvSoccerPlayer;

class CQvnMatchEventPlate : public CQvEUIElement
{
public:
    // A plate that stays where the event happened.
    CQvnMatchEventPlate(const CQvEVector3& point, const float& duration, const float& fadeIn, const float& fadeOut,
                        const CQvEString& text);
    // A plate that follows the player.
    CQvnMatchEventPlate(CQvSoccerPlayer* player, const float& duration, const float& fadeIn, const float& fadeOut,
                        const CQvEString& text);
    ~CQvnMatchEventPlate() override = default;

    void Draw() override;
    void FrameMove(float dt) override;

    // The plate's top-left corner in interface coordinates, centred on its anchor.
    CQvEVector2 GetScreenPosition() const;
    // The fade factor in 0..1 at the plate's age.
    float GetFade() const { return GetFade(m_fElapsed, m_fDuration, m_fFadeIn, m_fFadeOut); }
    static float GetFade(float t, float duration, float fadeIn, float fadeOut);

    float m_fElapsed = 0.0f;
    float m_fDuration = 0.0f;
    float m_fFadeIn = 0.0f;
    float m_fFadeOut = 0.0f;
    float m_fAlphaScale = 0.6f;
    CQvEVector3 m_vPoint{0.0f, 0.0f, 0.0f};
    CQvEUIElement* m_pBackground = nullptr;
    CQvEUIElement* m_pLabel = nullptr;
    CQvEString m_sText;
    CQvSoccerPlayer* m_pPlayer = nullptr;

private:
    void Build(const float& duration, const float& fadeIn, const float& fadeOut, const CQvEString& text);
    // Leaves the interface at the end of its frame.
    void RemoveSelf();
};

// Plates asked for from any thread: the plate is made by the main thread's
// next interface frame. The key is a text key.
void QvnShowPointPlate(const char* key, const CQvEVector3& point, float duration = 1.5f, float fadeIn = 0.5f,
                       float fadeOut = 0.5f);
void QvnShowPlayerPlate(CQvSoccerPlayer* player, const char* key);
// A point plate of a text already translated.
void QvnShowPointPlateText(const char* text, const CQvEVector3& point, float duration, float fadeIn, float fadeOut);
// An order action starting: stamps the player's plate time with the match
// clock and shows the plate, a throttled one only when more than 7 s have
// passed since the stamp before.
void QvnAnnounceOrder(CQvSoccerPlayer* player, const char* key, bool throttled);
