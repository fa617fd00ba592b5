// Ready-made animations of an element and of a whole screen: slides from and
// to the screen's edges, swipes across the parent, fades (the element, its
// text, its subtree), the reset of its transform, and the screens' entrance
// and exit. Each returns a new sequencer that the caller owns.
#pragma once

#include <cstdint>

#include "ui/QvnAnimProperty.h"

namespace QvnAnim {

using FloatInterpolator = TAnimProperty<float>::Interpolator;

// A tween of the property on the widgets' standard curve (the default cubic Bezier), lasting the seconds.
inline CQvnAnimSequencer* StandardTween(const TAnimProperty<float>& property, float from, float to, float seconds)
{
    return MakeTween<float>(property, from, to, SCubicBezier())->SetTime(seconds);
}

CQvnAnimSequencer* EnterLeft(CQvEUIElement* e, FloatInterpolator i);
CQvnAnimSequencer* ExitLeft(CQvEUIElement* e, FloatInterpolator i);
CQvnAnimSequencer* EnterRight(CQvEUIElement* e, FloatInterpolator i);
CQvnAnimSequencer* ExitRight(CQvEUIElement* e, FloatInterpolator i);
CQvnAnimSequencer* EnterTop(CQvEUIElement* e, FloatInterpolator i);
CQvnAnimSequencer* ExitTop(CQvEUIElement* e, FloatInterpolator i);
CQvnAnimSequencer* ExitTopBy(CQvEUIElement* e, float margin, FloatInterpolator i);
CQvnAnimSequencer* EnterBottom(CQvEUIElement* e, FloatInterpolator i);
CQvnAnimSequencer* ExitBottom(CQvEUIElement* e, FloatInterpolator i);
CQvnAnimSequencer* SwipeLeft(CQvEUIElement* e, FloatInterpolator i);
CQvnAnimSequencer* SwipeRight(CQvEUIElement* e, FloatInterpolator i);
CQvnAnimSequencer* SwipeDown(CQvEUIElement* e, FloatInterpolator i);
CQvnAnimSequencer* SwipeUp(CQvEUIElement* e, FloatInterpolator i);
CQvnAnimSequencer* FadeTo(CQvEUIElement* e, float value, FloatInterpolator i);
CQvnAnimSequencer* FadeIn(CQvEUIElement* e, FloatInterpolator i);
CQvnAnimSequencer* FadeOut(CQvEUIElement* e, FloatInterpolator i);
CQvnAnimSequencer* FadeTextTo(CQvEUIElement* e, float value, FloatInterpolator i);
CQvnAnimSequencer* FadeTextIn(CQvEUIElement* e, FloatInterpolator i);
CQvnAnimSequencer* FadeTextOut(CQvEUIElement* e, FloatInterpolator i);
CQvnAnimSequencer* FadeRecursiveTo(CQvEUIElement* e, float value, FloatInterpolator i);
CQvnAnimSequencer* FadeInRecursive(CQvEUIElement* e, FloatInterpolator i);
// The subtree fades out together.
CQvnAnimSequencer* FadeOutRecursive(CQvEUIElement* e, FloatInterpolator i);
// The subtree is set to `start` now and every element returns to its own alpha.
CQvnAnimSequencer* FadeInFrom(CQvEUIElement* e, float start, FloatInterpolator i);
// A call that resets the element's transform to identity.
CQvnAnimSequencer* ClearMatrix(CQvEUIElement* e);
// The screen shrinks and fades for 0.4 s; its values come back at the end.
CQvnAnimSequencer* ScreenOut(CQvEUIElement* screen, FloatInterpolator i);
// The screen fades in and settles from twice its size while its tiles flip
// into place one after another.
CQvnAnimSequencer* ScreenIn(CQvEUIElement* screen, FloatInterpolator i);
// The interface's own generator, which ScreenIn draws its flips from: the
// game's draws never depend on the screens opened.
void SeedInterfaceRandom(uint32_t seed);

} // namespace QvnAnim
