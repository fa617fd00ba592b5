// A window of fixed height onto a tall content element, scrolled vertically
// with momentum: the wheel, the arrow keys and auto-scroll near the edges
// give the content a speed that decays frame by frame, content pulled past
// either end springs back, and a thin knob at the right edge shows the
// position and can be dragged. Motion counts frames, not seconds.
#pragma once

#include "ui/QvEUIFrame.h"

class CQvEUIButton;
class CQvEUIIcon;

class CQvnUIScrollFrame : public CQvEUIFrame
{
public:
    CQvnUIScrollFrame();

    // A frame of the width plus the knob's strip of 20, the height, and a content of that height.
    void Init(float width, float height, float contentHeight);
    void ResetScroll();
    void SetAutoScroll(bool on) { m_bAutoScroll = on; }
    float GetScrollPosition() const;
    void SetScrollPosition(float y);

    void FrameMove(float dt) override;

    CQvEUIElement* GetContent() const { return m_pContent; }
    CQvEUIIcon* GetKnob() const { return m_pKnob; }
    float GetSpeed() const { return m_fSpeed; }
    bool IsScrollable() const { return m_bScrollable; }
    bool IsDragging() const { return m_bDragging; }

    // The arrow impulses: a positive speed moves the content down (towards its top).
    void ImpulseUp() { m_fSpeed = m_fSpeed > 0.0f ? m_fSpeed + 3.0f : 3.0f; }
    void ImpulseDown() { m_fSpeed = m_fSpeed < 0.0f ? m_fSpeed - 3.0f : -3.0f; }
    // A wheel turn of delta (120 a notch), as the frame's wheel handler gives it.
    void Wheel(int32_t delta);

private:
    void Motion();
    void LayoutKnob();

    static void OnFrameEnter(CQvEUIElement* sender, void* frame);
    static void OnFrameExit(CQvEUIElement* sender, void* frame);
    static void OnFrameWheel(CQvEUIElement* sender, void* frame);
    static void OnKnobEnter(CQvEUIElement* sender, void* frame);
    static void OnKnobExit(CQvEUIElement* sender, void* frame);
    static void OnKnobPress(CQvEUIElement* sender, void* frame);
    static void OnArrowEnter(CQvEUIElement* sender, void* frame);
    static void OnArrowExit(CQvEUIElement* sender, void* frame);

    float m_fSpeed = 0.0f;
    float m_fSpring = 0.0f;
    float m_fLowerBound = 0.0f;
    float m_fUpperBound = 0.0f;
    float m_fVisibleWidth = 0.0f;
    float m_fVisibleHeight = 0.0f;
    CQvEUIButton* m_pUpArrow = nullptr;
    CQvEUIButton* m_pDownArrow = nullptr;
    CQvEUIIcon* m_pKnob = nullptr;
    float m_fKnobBaseWidth = 0.0f;
    float m_fArrowBaseWidth = 0.0f;
    float m_fArrowBaseHeight = 0.0f;
    bool m_bDragging = false;
    float m_fGrabOffset = 0.0f;
    CQvEUIElement* m_pContent = nullptr;
    float m_fMaxScroll = 0.0f;
    bool m_bScrollable = true;
    bool m_bAutoScroll = false;
    // The pointer over the frame or any of its parts, as last seen.
    bool m_bHovered = false;
};
