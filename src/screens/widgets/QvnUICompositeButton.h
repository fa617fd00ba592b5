// A button made of other elements: pressing or releasing the mouse on any
// child counts for the button, and the whole group lights up smoothly while
// the mouse is over any part of it.
#pragma once

#include "ui/controls/QvEUIButton.h"

class CQvnUICompositeButton : public CQvEUIButton
{
public:
    CQvnUICompositeButton();
    // The engine button's forms (a caption alone sizes the button to it), with the click sound "click".
    explicit CQvnUICompositeButton(const char* caption);
    CQvnUICompositeButton(float x, float y, float width, float height, const char* caption);

    // Wires the current children (call it after they are added; again re-wires them).
    bool Init();
    // The composite and its children get their "on", "over" and "off" images back.
    void ResetImages();
    // The mouse left the composite once (the scripts' Clear).
    void Clear() { OnMouseExit(this, this); }

    void SetEnabled(bool enabled) override;
    void FrameMove(float dt) override;
    bool IsPressed() const override;

    int32_t GetHoverCount() const { return m_iHoverCount; }
    float GetHoverFactor() const { return m_fHoverFactor; }

protected:
    static void OnChildPress(CQvEUIElement* sender, void* composite);
    static void OnChildRelease(CQvEUIElement* sender, void* composite);
    static void OnMouseEnter(CQvEUIElement* sender, void* composite);
    static void OnMouseExit(CQvEUIElement* sender, void* composite);

private:
    // Keeps copies of the element's images under "btn_on", "btn_over" and "btn_off" and drops "over".
    static bool SaveImages(CQvEUIElement* element);
    void RecomputeOn(CQvEUIElement* element) const;

    int32_t m_iHoverCount = 0;
    bool m_bPressed = false;
    float m_fHoverFactor = 0.0f;
};
