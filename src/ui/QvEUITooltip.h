// The tooltip: a frame shown beside the element that the mouse rests on,
// holding the content that the game's factory makes for it (or the
// element's tooltip text), and gone as soon as the mouse leaves.
#pragma once

#include "ui/QvEUIFrame.h"

class CQvEUITooltip;

// The game's tooltip content for an element; null: the element's text.
using PFNQvEUITooltipContent = CQvEUIElement* (*)(CQvEUIElement* target);
// Dresses a made tooltip (its callout) before it is placed.
using PFNQvEUITooltipCallout = void (*)(CQvEUITooltip* tooltip, CQvEUIElement* target);
// Installed by the game's interface set-up; none: text tooltips only.
extern PFNQvEUITooltipContent g_pfnQvEUITooltipContent;
extern PFNQvEUITooltipCallout g_pfnQvEUITooltipCallout;

class CQvEUITooltip : public CQvEUIFrame
{
public:
    CQvEUITooltip();
    // Places the tooltip by the target's placement code (0 below, 1 above,
    // 2 right, 3 left), inside the layout.
    virtual void PlaceFor(const CQvEUIElement* target);
    // Destroys the tooltip at once.
    virtual void Hide();

    // The manager's step: after the mouse has rested on an element with a
    // tooltip for REST seconds the tooltip shows; it goes when the mouse leaves.
    static void Update(float dt);
    // The tooltip shown, or none.
    static CQvEUITooltip* GetShown();
    static bool HasToolTip(const CQvEUIElement* element);

    static constexpr float REST = 0.5f;
    static constexpr float GAP = 8.0f;
    static constexpr float PADDING = 8.0f;
};
