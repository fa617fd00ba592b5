// The game's horizontal slider: a track, a coloured fill that grows from the
// left up to the value, and a small knob. A press on the track or on the knob
// starts a drag that follows the mouse until the button is released.
#pragma once

#include "ui/QvEUIElement.h"

class CQvEUIFrame;

class CQvnUISlider : public CQvEUIElement
{
public:
    explicit CQvnUISlider(const CQvEColor& fill = CQvEColor(1.0f, 1.0f, 1.0f, 1.0f));

    void Init(const CQvEColor& fill);
    void SetRange(float minimum, float maximum, float value);
    // Clamps and stores the value, moves the knob and the fill; notify fires ChangeValue.
    void Set(float value, bool notify);
    float GetValue() const { return m_fValue; }
    float GetMinimum() const { return m_fMinimum; }
    float GetMaximum() const { return m_fMaximum; }
    bool IsDragging() const { return m_bDragging; }
    CQvEUIFrame* GetMask() const { return m_pFill; }
    CQvEUIElement* GetKnob() const { return m_pKnob; }

    // The press handler of the slider and its knob: the slider starts dragging.
    static void OnPress(CQvEUIElement* element, void* slider);
    // While dragging: the value follows the mouse; the release ends the drag with a click.
    void FrameMove(float dt) override;
    bool OnInput(const SQvEUIInput& input) override;

    static int32_t GetTypeId();

private:
    friend CQvEUIElement* CopySlider(const CQvEUIElement& source);

    float m_fMinimum = 0.0f;
    float m_fMaximum = 0.0f;
    float m_fValue = 0.0f;
    CQvEUIFrame* m_pFill = nullptr;
    CQvEUIElement* m_pKnob = nullptr;
    bool m_bDragging = false;
};
