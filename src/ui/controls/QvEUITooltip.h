// The tooltip: a frame shown beside the element that the mouse rests on,
// holding the content that the game's factory makes for it (or the
// element's tooltip text), and gone as soon as the mouse leaves.
#pragma once

#include "ui/QvEUIFrame.h"

class CQvEUITooltip;

// The game's content of a text tooltip for an element; none: a plain label of the text.
using PFNQvEUITooltipContent = CQvEUIElement* (*)(CQvEUIElement* target);
// The game's tooltip carrying the content for the target; none: the engine's own frame.
using PFNQvEUITooltipFactory = CQvEUITooltip* (*)(CQvEUIElement* target, CQvEUIElement* content);
// Installed by the game's interface set-up.
extern PFNQvEUITooltipContent g_pfnQvEUITooltipContent;
extern PFNQvEUITooltipFactory g_pfnQvEUITooltipFactory;

class CQvEUITooltip : public CQvEUIFrame
{
public:
    CQvEUITooltip();
    // Lays the tooltip out for the target (or none): by the target's placement
    // code (0 below, 1 above, 2 right, 3 left), inside the layout.
    virtual void Place(CQvEUIElement* target);
    // Takes the tooltip away: the engine's destroys it at once.
    virtual void Hide();
    // The content of a text tooltip: the game's, else a label of the element's text.
    static CQvEUIElement* MakeTextContent(CQvEUIElement* target);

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
