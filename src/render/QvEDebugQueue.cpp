#include "render/QvEDebugQueue.h"

#include "render/QvEDebugRender.h"

void CQvEDebugRender::Queue(CQvEDebugRendereable* primitive)
{
    m_Lock.LockWrite();
    m_aPrimitives.Append(primitive);
    m_Lock.UnlockWrite();
}

void AddPlanarArrow(const CQvEVector3& start, const CQvEVector3& end, float duration, uint32_t colour,
                    const char* texture, float width, float headLength, bool twoColour, uint32_t secondColour)
{
    if (g_pDebugRender)
        g_pDebugRender->Queue(
            new CQvEArrowPlanar(duration, start, end, colour, texture, width, headLength, twoColour, secondColour));
}

void AddCurvedArrow(const CQvEVector3& start, const CQvEVector3& end, float duration, uint32_t colour,
                    const char* texture, float width, float headLength, float arcHeight, bool fixedHeight,
                    bool twoColour, uint32_t secondColour)
{
    if (g_pDebugRender)
        g_pDebugRender->Queue(new CQvECurvedArrow(duration, start, end, colour, texture, width, headLength, arcHeight,
                                                  fixedHeight, twoColour, secondColour));
}

void AddDebugString3D(const CQvEVector3& position, const char* text, float duration, const CQvEColor& colour,
                      float size)
{
    if (g_pDebugRender)
        g_pDebugRender->Queue(new CQvEDebugString3D(duration, text, nullptr, position, colour, size));
}
