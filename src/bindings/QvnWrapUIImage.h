#pragma once
// The Lua class UIImage over CQvEUIImage: a free image owned by Lua, or a
// view of one of an element's visual states. A view is a handle (the element
// and the state's name and place), found again at each use, so it stays
// right when the element's list of states grows or shrinks and reads as a
// null reference once the element or the state is gone.
#include "Lua/Lua/LuaParams.h"

class CQvEUIElement;
class CQvEUIImage;

// Pushes a view of the element's state (nil for none).
void QvnPushStateImage(CLuaParams& p, CQvEUIElement* element, const CQvEUIImage* image);
