// The key tests of the object editor's commands, on the input engine's state.
#pragma once

#include <initializer_list>

namespace qveditorkeys {

// DirectInput codes of the keys the editor reads that the key table leaves out.
inline constexpr int KEY_F = 0x21;
inline constexpr int KEY_V = 0x2F;
inline constexpr int KEY_F3 = 0x3D;

// Every key of the chord down now and one of them up in the previous frame.
bool Pressed(std::initializer_list<int> keys);
// Down while the game window has the focus.
bool Held(int key);
// Went up in this frame while the game window has the focus.
bool Released(int key);
// The focused element is a text input, a number input or a list box.
bool HasTextFocus();
bool ShiftHeld();
bool ControlHeld();

} // namespace qveditorkeys
