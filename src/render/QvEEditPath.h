// The editor's drawing of a path: a ribbon along the points, a marker on
// each, a pulsing marker on the selected one and drop lines to the ground.
#pragma once

#include <cstdint>

#include "core/math/QvEMath.h"
#include "reflection/QvEPropertyEditor.h"

class CQvEPropertyPath::CEditPath
{
public:
    static constexpr uint32_t kSegmentColour = 0xFFFFFF32u;
    static constexpr uint32_t kDropColour = 0xFF3232FFu;
    static constexpr uint32_t kRingColour = 0xFF3232FFu;
    static constexpr uint32_t kPointColour = 0xFF32FF32u;
    static constexpr uint32_t kSelectedColour = 0xFFFF3232u;

    CEditPath();

    // The ground height under (x, z) for the drop lines, installed by the
    // current floor; flat ground at 0 without one.
    static float (*s_pfnGroundHeight)(float x, float z);

    // The points (three floats each) stay the caller's.
    void SetPath(int count, const float* points, bool closed);
    void Update(float seconds);
    // A non-zero colour replaces every colour but the selected point's.
    void Render(uint32_t colourOverride);

    int m_iCount = 0;
    const float* m_pPoints = nullptr;
    bool m_bClosed = false;
    int m_iSelected = -1;
    int m_iHidden = -1;
    CQvEVector3 m_vTarget;
    // Direction of the ground ring in the x-z plane.
    float m_fRingDir[2] = {1.0f, 0.0f};
    float m_fPulse = 1.0f;
    bool m_bPulseGrowing = true;
    bool m_bTarget = false;

private:
    CQvEVector3 Point(int i) const;
    void Segment(int from, int to, uint32_t colour);
};
