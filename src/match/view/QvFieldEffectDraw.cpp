#include <algorithm>
#include <cmath>

#include "match/view/QvFieldEffect.h"
#include "render/QvEDebugRender.h"

namespace {

constexpr float kRingHeight = 0.1f;
constexpr const char* kRingTexture = "zona-pase";
constexpr const char* kArrowTexture = "flecha-jugadas";

// A ring's square: always just above the grass, whatever the centre's height.
void DrawSquare(const CQvEVector3& c, float h, const CQvEColor& colour)
{
    DrawPitchQuad(CQvEVector3(c.x + h, kRingHeight, c.z - h), CQvEVector3(c.x - h, kRingHeight, c.z - h),
                  CQvEVector3(c.x + h, kRingHeight, c.z + h), CQvEVector3(c.x - h, kRingHeight, c.z + h), kRingTexture,
                  colour, 0.0f, 0);
}

uint8_t Channel(float v) { return uint8_t(int(v * 255.0f)); }

} // namespace

CQvRingEffect::CQvRingEffect(float duration, float radius, const CQvEVector3& centre, const CQvEColor& colour,
                             const void* target)
    : m_fRadius(radius), m_tColour(colour), m_pTarget(target), m_vCentre(centre)
{
    m_fDuration = m_fRemaining = duration;
    m_iKind = 1;
    m_tColour.a = 0.4f;
}

void CQvRingEffect::Draw() { DrawSquare(m_vCentre, m_fRadius, CQvEColor(m_tColour.r, m_tColour.g, m_tColour.b, 0.6f)); }

CQvPulseEffect::CQvPulseEffect(float duration, float size, float extra1, float extra2, const CQvEVector3& centre,
                               const CQvEColor& colour, int32_t tag)
    : CQvRingEffect(duration, size, centre, colour), m_fExtra1(extra1), m_fExtra2(extra2), m_iTag(tag)
{
    m_tColour = colour;
    m_iKind = 2;
}

void QvPulseShape(float duration, float remaining, bool inverse, float radius, float& halfSize, float& alpha)
{
    const float progress = duration > 0.0f ? std::fmax(0.0f, (duration - remaining) / duration) : 1.0f;
    float g = std::sqrt(progress);
    if (inverse)
        g = 1.0f - g;
    halfSize = g * radius;
    alpha = (1.0f - g) * 0.7f;
}

void CQvPulseEffect::Draw()
{
    float h, alpha;
    QvPulseShape(m_fDuration, m_fRemaining, false, m_fRadius, h, alpha);
    DrawSquare(m_vCentre, h, CQvEColor(m_tColour.r, m_tColour.g, m_tColour.b, alpha));
}

void CQvInversePulseEffect::Draw()
{
    float h, alpha;
    QvPulseShape(m_fDuration, m_fRemaining, true, m_fRadius, h, alpha);
    DrawSquare(m_vCentre, h, CQvEColor(m_tColour.r, m_tColour.g, m_tColour.b, alpha));
}

CQvAlphaCircle::CQvAlphaCircle(float duration, float radius, const CQvEVector3& centre, const CQvEColor& colour,
                               const void* target, CQvSoccerPlayer* owner)
    : CQvRingEffect(duration, radius, centre, colour, target), m_pOwner(owner)
{
    m_iKind = 3;
}

CQvSidePlayArrow::CQvSidePlayArrow(float duration, float radius, const CQvEVector3& centre, const CQvEColor& colour,
                                   const void* target, const CQvEVector3& start, const CQvEVector3& end,
                                   const CQvEVector3& second, CQvSoccerPlayer* owner)
    : CQvAlphaCircle(duration, radius, centre, colour, target, owner), m_vStart(start), m_vEnd(end), m_vSecond(second)
{
    m_iKind = 4;
    m_tColour.a = 0.0f;
    const CQvEVector3 d = end - start;
    m_fLength = d.Length();
    // A zero-length arrow keeps a finite direction.
    m_vDirection = d * (m_fLength > 1e-7f ? 1.0f / m_fLength : 1e7f);
    m_vSide.Cross(CQvEVector3(0.0f, 1.0f, 0.0f), m_vDirection);
    float sideLength;
    m_vSide.NormalizeKeepLength(sideLength);
    m_fSecondDistance = (second - start).Length();
}

float QvSidePlayFade(float duration, float remaining, int32_t& phase)
{
    const float half = duration * 0.5f;
    if (phase == 1 && remaining < half)
        phase = 2;
    if (!(half > 0.0f))
        return 0.0f;
    // Exactly at half its life the arrow is at full strength, not blank.
    if (phase == 1 && remaining >= half)
        return std::pow(std::fmax(0.0f, duration - remaining) / half, 0.4f);
    if (phase == 2 && remaining < half)
        return 1.0f - std::pow(1.0f - std::fmax(0.0f, remaining) / half, 8.0f);
    return 0.0f;
}

void CQvSidePlayArrow::Draw()
{
    m_tColour.a = QvSidePlayFade(m_fDuration, m_fRemaining, m_iPhase) * 0.3f;
    const float e = std::pow(std::fmax(0.0f, m_fDuration - m_fRemaining), 0.3f);
    const CQvEVector3 slide = m_vDirection * m_fLength * e;
    const uint32_t argb = uint32_t(Channel(m_tColour.a)) << 24 | uint32_t(Channel(m_tColour.r)) << 16 |
                          uint32_t(Channel(m_tColour.g)) << 8 | Channel(m_tColour.b);
    DrawPlanarArrow(m_vStart + slide, m_vSecond + slide, 0.0f, argb, kArrowTexture, 10.0f, 4.0f, false, -1);
}

void QvUpdateFieldEffects(std::vector<CQvFieldEffect*>& effects, float step)
{
    if (effects.empty())
        return;
    std::vector<CQvFieldEffect*> done;
    for (CQvFieldEffect* effect : effects)
    {
        if (!effect)
            continue;
        effect->Draw();
        effect->m_fRemaining -= step;
        if (effect->m_fRemaining <= 0.0f)
            done.push_back(effect);
    }
    for (CQvFieldEffect* effect : done)
    {
        effects.erase(std::find(effects.begin(), effects.end(), effect));
        delete effect;
    }
}

void DrawPitchQuad(const CQvEVector3& c1, const CQvEVector3& c2, const CQvEVector3& c3, const CQvEVector3& c4,
                   const char* texture, const CQvEColor& colour, float lifetime, int32_t blend)
{
    if (!g_pDebugRender)
        return;
    const CQvEVector3 corners[4] = {c1, c2, c3, c4};
    // The renderer queues the square from its pool when it must wait, and
    // otherwise adds it to this frame's batch straight from the stack.
    g_pDebugRender->AddSquare(lifetime, corners, texture, colour, blend != 0);
}

void DrawPlanarArrow(const CQvEVector3& from, const CQvEVector3& to, float lifetime, uint32_t colour,
                     const char* texture, float width, float headLength, bool flag, int32_t extra)
{
    if (!g_pDebugRender)
        return;
    g_pDebugRender->AddArrow(lifetime, from, to, colour, texture, width, headLength, flag, uint32_t(extra));
}
