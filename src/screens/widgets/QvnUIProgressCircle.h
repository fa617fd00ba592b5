// A percentage shown as a filled ring with the number in its middle, whose
// changes are animated; in split mode the ring shows two shares of a whole in
// two colours (a club's defence and attack) with the club's line-up
// performance as the number.
#pragma once

#include <cstdint>

#include "ui/QvEUIElement.h"

class CQvnEquipo;
struct CQvEUIBitmap;

// The fan of a pie to a value (0..1 of a turn, clockwise from the top) over
// the unit square: the centre and two points an octant, as points of the
// square from (-1, -1) to (1, 1), y down; triangles (0, 2k+1, 2k+2).
struct SQvnPieFan
{
    static constexpr uint32_t kVertices = 17;
    static constexpr uint32_t kIndices = 24;
    CQvEVector2 m_aPoints[kVertices];
    uint32_t m_aIndices[kIndices];

    static SQvnPieFan Build(float value);
};

// A texture frame's rectangle over four pixel corners (top-left, top-right,
// bottom-left, bottom-right), in a colour, through the frame's
// single-texture shader: the quad the element drawing uses too.
void QvnDrawTexturedQuad(const CQvEVector2* corners, const CQvEUIBitmap& frame, uint32_t colour);

class CQvnUIProgressCircle : public CQvEUIElement
{
public:
    explicit CQvnUIProgressCircle(bool mini = false, bool small = false);

    // The pictures, shader and font of the style; percentage and shares 0.
    void Init();
    // Cut to whole hundredths and clamped; animated over 0.6 s.
    void SetPercentage(float value, bool animate);
    // Clamped; the caption shows the whole hundredths.
    void SetPercentageNow(float value);
    void SetSubPercentages(float share0, float share1, bool animate);
    // Index 0 or 1; any other changes nothing.
    void SetSubPercentage(float value, int32_t index);
    // The club's line-up performance as the number, its defence and attack as the shares.
    void SetRendimientosTeam(CQvnEquipo* team);
    void Draw() override;

    // A pie of the ring: to a value, in a colour, drawn over the ones before it.
    struct SPie
    {
        float value;
        CQvEColor colour;
    };
    // The pies the ring draws now (one plain, three split); returns their count.
    uint32_t GetPies(SPie* out) const;

    float GetPercentage() const { return m_fPercentage; }
    float GetShare(int32_t index) const { return index == 0 ? m_fShare0 : m_fShare1; }
    bool IsMini() const { return m_bMini; }
    bool IsSmall() const { return m_bSmall; }

    static int32_t GetTypeId();

private:
    // A pie to the value in the colour, through the "mask" state's shader and texture.
    void DrawPie(const CQvEVector2* corners, float value, const CQvEColor& colour);

    float m_fPercentage = 0.0f;
    float m_fShare0 = 0.0f;
    float m_fShare1 = 0.0f;
    bool m_bMini;
    bool m_bSmall;
};
