// A value out of a maximum as a bright green bar in a dark green box. An
// animated change grows or shrinks the bar while an attached number counts
// along, and the bar flashes lighter when the value rises, redder when it falls.
#pragma once

#include "ui/QvEUIElement.h"
#include "ui/QvnAnimProperty.h"

class CQvnUIProgressGradient : public CQvEUIElement
{
public:
    explicit CQvnUIProgressGradient(float maximum = 1.0f);

    // Size and look of the box, and the bar inside it.
    void Init();
    // Clamped to 0..maximum; the animation only shows the change, the value is stored at once.
    void SetValue(float value, bool animate);
    // Stores the maximum, then the value again (clamped to it).
    void SetMaxValue(float maximum, bool animate);
    // The attached number shows v x 100, rounded, two places wide; nothing without a label.
    void SetLabelText(float v);

    float GetValue() const { return m_fValue; }
    float GetMaxValue() const { return m_fMaxValue; }
    CQvEUIElement* GetBar() const { return m_pBar; }
    // The number that counts along; not owned, and it reads null once deleted.
    void SetAttachedLabel(CQvEUIElement* label) { m_tAttachedLabel = CQvEUIElementRef(label); }
    CQvEUIElement* GetAttachedLabel() const { return m_tAttachedLabel.Get(); }

    static int32_t GetTypeId();

private:
    // The bar's width for a value: none for a maximum of 0 or less.
    float BarWidth(float value) const;

    float m_fValue = 0.0f;
    float m_fMaxValue;
    CQvEUIElement* m_pBar = nullptr;
    CQvEUIElementRef m_tAttachedLabel;
};

// The attached number of a gradient as an animated value.
class AnimAttachedLabel : public QvnAnim::TAnimProperty<float>
{
public:
    explicit AnimAttachedLabel(CQvnUIProgressGradient* gradient) : m_pGradient(gradient) {}
    // The gradient's own handlers hold the step: it names no element to be dropped with.
    bool UsesElement(const CQvEUIElement*) const override { return false; }
    void Apply(const float& v) override { m_pGradient->SetLabelText(v); }
    TAnimProperty<float>* Clone() const override { return new AnimAttachedLabel(m_pGradient); }

private:
    CQvnUIProgressGradient* m_pGradient;
};
