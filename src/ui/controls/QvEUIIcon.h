// An image element: shows its "on" image, sized to it by default.
#pragma once

#include "ui/QvEUIElement.h"

class CQvEUIIcon : public CQvEUIElement
{
public:
    CQvEUIIcon();
    CQvEUIIcon(float x, float y, float width, float height, const char* caption);
    // The default style of icons: type 3, a bitmap "on" image, and a size of
    // its texture's while none is given.
    void InitIcon();
    // Shows the texture as the "on" image and fits the size to it when there is none.
    void SetTexture(const CQvETexture& texture);
};
