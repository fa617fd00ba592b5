#pragma once
// What the sporting director's two screens (the player search and the
// offers) build alike: their colours, a TrueType label, a plain stripe and
// the placing of an element by its own point and its parent's.
#include <cstdint>

#include "core/QvEString.h"
#include "core/math/QvEMath.h"
#include "screens/QvnUI.h"
#include "ui/controls/QvEUIIcon.h"
#include "ui/controls/QvEUILabel.h"

namespace QvnDirectorUI {

inline const CQvEColor kPanelBlack(0.0f, 0.0f, 0.0f, 0.73333335f);
inline const CQvEColor kStripeA(19.0f / 255.0f, 18.0f / 255.0f, 16.0f / 255.0f, 1.0f);
inline const CQvEColor kStripeB(24.0f / 255.0f, 24.0f / 255.0f, 21.0f / 255.0f, 1.0f);
inline const CQvEColor kGrey(221.0f / 255.0f, 221.0f / 255.0f, 221.0f / 255.0f, 1.0f);
inline const CQvEColor kBlue(23.0f / 255.0f, 172.0f / 255.0f, 208.0f / 255.0f, 1.0f);
inline const CQvEColor kWhite(1.0f, 1.0f, 1.0f, 1.0f);

// The element's own point `pivot` at (x, y) from the parent's point `parentPivot`.
inline void Place(CQvEUIElement* e, float x, float y, uint32_t pivot, uint32_t parentPivot)
{
    e->m_uPivot = pivot;
    e->m_uParentPivot = parentPivot;
    e->m_vPos = CQvEVector2(x, y);
}

// A label of the font sized to its text, taking no input, added to the parent.
inline CQvEUILabel* Label(CQvEUIElement* parent, const CQvEString& text, const char* font, int32_t size,
                          const CQvEColor& colour)
{
    auto* label = new CQvEUILabel(text.c_str());
    QvnUI::SetTextParamsTtf(label, font, size, colour);
    label->SetEnabled(false);
    if (parent)
        parent->AddElement(label);
    return label;
}

// A plain box of the colour, added to the parent.
inline CQvEUIIcon* Stripe(CQvEUIElement* parent, float x, float y, float width, float height, const CQvEColor& colour)
{
    auto* stripe = new CQvEUIIcon(x, y, width, height, "");
    QvnUI::SetFlatColour(stripe, colour);
    stripe->SetEnabled(false);
    if (parent)
        parent->AddElement(stripe);
    return stripe;
}

} // namespace QvnDirectorUI
