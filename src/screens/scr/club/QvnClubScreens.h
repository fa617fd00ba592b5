#pragma once
// What the club's staff screens (squad, training, injuries, board) build
// alike: the dark panels with their thin border, the grey captions, the
// assistant's first-entry notice and the tooltip that goes with the screen.
#include <cstdint>

#include "core/math/QvEMath.h"

class CQvEString;
class CQvEUIElement;
class CQvEUILabel;
class CQvnUser;

namespace QvnClubScreens {

// The screens' grey text, (221, 221, 221).
extern const CQvEColor kGrey;

// A colour given as channels over 255.
CQvEColor Rgb255(int r, int g, int b, int a = 255);
// A disabled element whose "on" image is a box filled with `fill`, outlined
// `borderWidth` wide in `border`, at (x, y) from its parent's top-left corner.
CQvEUIElement* MakePanel(float x, float y, float width, float height, const CQvEColor& fill, const CQvEColor& border,
                         int32_t borderWidth);
// A label of the TrueType font and size in the colour, fitted to its text.
CQvEUILabel* MakeLabel(const CQvEString& text, const char* font, int32_t size, const CQvEColor& colour);
// The translation of the key in capitals.
CQvEString UpperText(const char* key);
// The assistant's message with no parameters, for the user.
void AddNotice(CQvnUser* user, uint32_t id);
// The tooltip shown goes with the screen that leaves: hidden, disabled and forgotten.
void DropTooltip();

} // namespace QvnClubScreens
