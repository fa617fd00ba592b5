// A share between 0 and 1 shown by revealing the left part of a picture
// ("media") over its background ("media_bg"), as wide as the share of the bar.
#pragma once

#include "ui/QvEUIElement.h"

class CQvEUIFrame;

class CQvnUIProgressPower : public CQvEUIElement
{
public:
    static constexpr float kWidth = 116.0f;
    static constexpr float kHeight = 16.0f;

    CQvnUIProgressPower() = default;

    // The pictures, the clipping frame and the share (clamped to 0..1).
    void Init(float percentage = 1.0f);
    // The reveal frame's width follows the share, which is kept as given.
    void SetPercentage(float percentage);

    float GetPercentage() const { return m_fPercentage; }
    CQvEUIFrame* GetRevealFrame() const { return m_pReveal; }

    static int32_t GetTypeId();

private:
    CQvEUIFrame* m_pReveal = nullptr;
    float m_fPercentage = 1.0f;
};
