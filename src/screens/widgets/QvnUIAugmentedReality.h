// The game's hints: a translucent box around a content element that pops up
// over the mouse pointer like a tooltip (bubble mode), or stands beside a
// target element or a fixed point, joined to it by a traced line that ends
// in a knob at the target (pointer mode). The tooltip machinery shows and
// hides them through the tooltip's own operations.
#pragma once

#include <cstdint>

#include "ui/controls/QvEUITooltip.h"

class CQvnUILineTracer;

class CQvnUIAugmentedReality : public CQvEUITooltip
{
public:
    // Side codes: 1 left at a fixed gap, 2 above, 8 right, 16 left, any other automatic.
    enum ESide : int32_t
    {
        SIDE_LEFT_FIXED = 1,
        SIDE_ABOVE = 2,
        SIDE_RIGHT = 8,
        SIDE_LEFT = 16,
        SIDE_AUTO = 0
    };

    CQvnUIAugmentedReality(CQvEUIElement* target, CQvEUIElement* content, bool pointerMode, float inset, bool animate);
    // Pointing at a fixed point of the screen.
    CQvnUIAugmentedReality(CQvEUIElement* content, float x, float y, int32_t side, float distance = 105.0f);

    // Pointer mode: the box beside the target (or the fixed point) and the line to it.
    void Place(CQvEUIElement* target) override;
    // Fades out (at once with the option "TOOLTIPS") and is removed.
    void Hide() override;
    // A bubble goes when it is pressed.
    void FrameMove(float dt) override;

    // The point a bubble is placed at while it is made; null: the mouse pointer.
    static void SetPlacementPoint(const CQvEVector2* point);

    CQvEUIElement* GetFrame() const { return m_pFrame; }
    CQvEUIElement* GetKnob() const { return m_pKnob; }
    CQvnUILineTracer* GetLine() const { return m_pLine; }
    bool IsPointerMode() const { return m_bPointerMode; }

private:
    void Build(CQvEUIElement* target, CQvEUIElement* content);

    bool m_bAnimate = true;
    bool m_bPointerMode = false;
    float m_fInset = 0.0f;
    CQvnUILineTracer* m_pLine = nullptr;
    CQvEUIElement* m_pKnob = nullptr;
    CQvEUIElement* m_pFrame = nullptr;
    int32_t m_iSide = SIDE_AUTO;
    float m_fFixedX = 0.0f;
    float m_fFixedY = 0.0f;
    float m_fDistance = 105.0f;
};

// The content of an element's text tooltip: its text as a label, at most 600 wide.
CQvEUIElement* QvnTooltipLabel(CQvEUIElement* target);
// The bubble that carries a tooltip's content for its element.
CQvEUITooltip* QvnTooltipCallout(CQvEUIElement* target, CQvEUIElement* content);
