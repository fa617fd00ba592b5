#pragma once
// What the assistant's widgets share: the staff member who speaks for a
// category, his picture, and the widgets' easing.
#include <cstdint>

#include "core/QvEString.h"
#include "core/math/QvEMath.h"
#include "screens/QvnAnimBuilders.h"

class CQvEUIElement;
class CQvEUIIcon;
class CQvEUILabel;
class CQvnEmpleado;
class IQvnScreen;

inline const CQvEColor kSIPWhite(1.0f, 1.0f, 1.0f, 1.0f);
// The light grey of the messages' texts.
inline const CQvEColor kSIPTextGrey(0.8666667f, 0.8666667f, 0.8666667f, 1.0f);
// The staff member's stars.
inline constexpr float kSIPStarsScale = 0.6666667f;

// The current user's staff member of a category 0 to 4; null for any other
// category or without a current user.
CQvnEmpleado* QvnSIPStaffMember(int32_t category);
// An icon whose "on" image is the category's staff picture (the first one
// for a category outside 0 to 4), at the picture's size.
CQvEUIIcon* QvnSIPStaffPicture(int32_t category);
// The staff member who answers for a screen (CQvnUIScreen::GetCategory):
// 0 to 4, 6 for nobody (and for a screen that is no management screen), 7
// the match day; 4 without a screen.
int32_t QvnSIPScreenCategory(IQvnScreen* screen);
// The standard easing of the assistant's tweens and slides.
QvnAnim::FloatInterpolator QvnSIPEasing();
// A white "LatoRegular" label of that size, sized to its text, at (x, y) of
// the parent; text only, so the pointer goes through it.
CQvEUILabel* QvnSIPAddLabel(CQvEUIElement* parent, const CQvEString& text, int32_t size, float x, float y);
