// A frame: a plain-colour (or textured) rectangle that clips its children
// and consumes no input itself.
#pragma once

#include "render/QvETexture.h"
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
};
