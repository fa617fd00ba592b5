// Effects drawn on the grass for a while: rings under zones and players,
// pulses that grow or shrink and fade, and the sliding arrow of a rehearsed
// side play. The pitch manager draws and ages them every match frame.
#pragma once

#include <cstdint>
#include <vector>

#include "core/math/QvEMath.h"

class CQvSoccerPlayer;

class CQvFieldEffect
{
public:
    virtual ~CQvFieldEffect() = default;
    virtual void Draw() {}

    float m_fDuration = 0.0f;
    float m_fRemaining = 0.0f;
    // 1 ring, 2 pulse, 3 alpha circle, 4 side-play arrow, 5 player crown.
    int32_t m_iKind = 0;
};

// A "zona-pase" square under a zone or a player.
class CQvRingEffect : public CQvFieldEffect
{
public:
    // The colour's alpha becomes 0.4.
    CQvRingEffect(float duration, float radius, const CQvEVector3& centre, const CQvEColor& colour,
                  const void* target = nullptr);
    void Draw() override;

    float m_fRadius = 0.0f;
    CQvEColor m_tColour{1.0f, 1.0f, 1.0f, 0.4f};
    const void* m_pTarget = nullptr;
    CQvEVector3 m_vCentre{0.0f, 0.0f, 0.0f};
};

// A ring that grows from nothing and fades out.
class CQvPulseEffect : public CQvRingEffect
{
public:
    CQvPulseEffect(float duration, float size, float extra1, float extra2, const CQvEVector3& centre,
                   const CQvEColor& colour, int32_t tag);
    void Draw() override;

    float m_fExtra1 = 0.0f;
    float m_fExtra2 = 0.0f;
    int32_t m_iTag = 0;
};

// A ring that shrinks from full size and fades in.
class CQvInversePulseEffect : public CQvPulseEffect
{
public:
    using CQvPulseEffect::CQvPulseEffect;
    void Draw() override;
};

class CQvAlphaCircle : public CQvRingEffect
{
public:
    CQvAlphaCircle(float duration, float radius, const CQvEVector3& centre, const CQvEColor& colour, const void* target,
                   CQvSoccerPlayer* owner);

    int32_t m_iPhase = 1;
    int32_t m_iSecond = 0;
    CQvSoccerPlayer* m_pOwner = nullptr;
};

// The arrow of a side play, sliding along its direction as it ages.
class CQvSidePlayArrow : public CQvAlphaCircle
{
public:
    CQvSidePlayArrow(float duration, float radius, const CQvEVector3& centre, const CQvEColor& colour,
                     const void* target, const CQvEVector3& start, const CQvEVector3& end, const CQvEVector3& second,
                     CQvSoccerPlayer* owner);
    void Draw() override;

    CQvEVector3 m_vStart;
    CQvEVector3 m_vEnd;
    CQvEVector3 m_vSecond;
    CQvEVector3 m_vDirection;
    float m_fLength = 0.0f;
    CQvEVector3 m_vSide;
    float m_fSecondDistance = 0.0f;
};

// Draws each effect, then ages it by the step; those whose time has run out
// are removed (the others keep their order) and deleted.
void QvUpdateFieldEffects(std::vector<CQvFieldEffect*>& effects, float step);

// The half-size and alpha a pulse draws with at its age.
void QvPulseShape(float duration, float remaining, bool inverse, float radius, float& halfSize, float& alpha);
// The side-play arrow's fade (0..1) at its age; moves phase 1 to 2 past half life.
float QvSidePlayFade(float duration, float remaining, int32_t& phase);

// A textured quad lying on the pitch, queued for the frame (lifetime above 0
// or while a frame is being built) or drawn with this frame's batch.
void DrawPitchQuad(const CQvEVector3& c1, const CQvEVector3& c2, const CQvEVector3& c3, const CQvEVector3& c4,
                   const char* texture, const CQvEColor& colour, float lifetime, int32_t blend);
// A flat arrow on the pitch, by the same rule.
void DrawPlanarArrow(const CQvEVector3& from, const CQvEVector3& to, float lifetime, uint32_t colour,
                     const char* texture, float width, float headLength, bool flag, int32_t extra);
