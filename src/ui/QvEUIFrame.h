// A frame: a plain-colour (or textured) rectangle that clips its children
// and consumes no input itself.
#pragma once

#include "render/textures/QvETexture.h"
#include "ui/QvEUIElement.h"

class CQvEUIFrame : public CQvEUIElement
{
public:
    CQvEUIFrame();
    CQvEUIFrame(float x, float y, float width, float height, const char* name);
    // A frame showing the texture, sized to it.
    CQvEUIFrame(float x, float y, const CQvETexture& texture, const CQvEColor& colour);
    // The default style of frames: type 8, clipping, a transparent plain fill.
    void InitFrame();
    // The absolute rectangle while the frame clips, else the unbounded box.
    CQvEBox2 GetClipBox() const;
    // Covers the element: the same absolute top-left corner and size (both
    // pivots top-left); nothing unless the frame and the element have parents.
    void SetElement(const CQvEUIElement* element);
    // Measures the shown children and adds (or updates) a vertical bar when
    // they reach below the frame and a horizontal one when they reach beyond
    // its right edge, each `thickness` wide, the content's range grown by
    // `margin`; a bar no longer needed is hidden. The bars move the children.
    void UpdateScrollBars(bool vertical, bool horizontal, float thickness, float margin);
    // Hides and disables both bars when the frame has them.
    void HideScrollBars();

    // The frame's vertical or horizontal bar; null when it has none (or it was deleted).
    CQvEUIScrollBar* GetScrollBar(bool vertical) const;

private:
    static void OnScroll(CQvEUIElement* sender, void* userData);
    CQvEUIElementRef m_tScrollV;
    CQvEUIElementRef m_tScrollH;
};
