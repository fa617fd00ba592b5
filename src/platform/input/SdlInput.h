#pragma once
// The SDL2 back end of the input devices: keyboard by scan code, relative
// mouse movement and wheel, and game controllers, all taken from SDL events.
#include "platform/input/DirectInput.h"

namespace plat {

IInputSystem* GetSdlInputSystem();

// A controller axis value of SDL (-32768..32767) in the range min..max,
// rounded to nearest; the centre 0 maps to the middle of the range.
LONG ScaleSdlAxis(int raw, LONG minimum, LONG maximum);

// The DirectInput button number (0 left, 1 right, 2 middle, 3 and 4 the side
// buttons) of an SDL mouse button; -1 for other buttons.
int SdlMouseButtonToIndex(int sdlButton);

// Wheel counts per notch, as Windows reports them.
inline constexpr LONG WHEEL_DELTA = 120;

} // namespace plat
