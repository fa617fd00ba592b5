#pragma once
// How interface elements reach the scripts. A Lua object of an element holds
// a reference that reads null once the element is deleted, so a script that
// keeps an object of a removed element gets "Null object reference", never a
// freed element. Lua owns only that reference: collecting the object never
// deletes the element, which belongs to its parent or to the manager.
#include "Lua/Lua/LuaParams.h"

class CQvEUIElement;

inline constexpr char kQvnUIElementClass[] = "UIElement";

// Pushes the element as an object of the Lua class (nil for none).
void QvnPushElement(CLuaParams& p, const CQvEUIElement* element, const char* className = kQvnUIElementClass);
// The next argument as an element: nil, a missing argument or a deleted
// element read null; anything but an element object is an argument error.
CQvEUIElement* QvnOptionalElement(CLuaParams& p);
// As QvnOptionalElement; null raises "Null object reference (source::member)".
CQvEUIElement* QvnCheckElement(CLuaParams& p, const char* source, const char* member);
// The same for an element pushed under another class (UIImageHelper).
CQvEUIElement* QvnCheckElementOf(CLuaParams& p, const char* className, const char* source, const char* member);
// The wrapped value is an element's object (a handle that follows it).
bool QvnIsElementObject(const SLuaUserData& wrapped);
// The element an element object at the stack index follows; null for any
// other value and once the element is deleted.
CQvEUIElement* QvnElementAt(lua_State* L, int index);
// The collector of every interface class: frees what the object owns (for
// an element, its reference only).
int LuaGcDeleteElement(lua_State* L);

// Registers an enumeration from its declaration text: the global (or the
// field of a library for a dotted name), its entry in Enum.Types and its
// help entry.
void QvnRegisterEnum(const char* name, const char* declaration);
