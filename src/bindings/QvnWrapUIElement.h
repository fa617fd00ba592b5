#pragma once
// How interface elements reach the scripts. A Lua object of an element holds
// a reference that reads null once the element is deleted, so a script that
// keeps an object of a removed element gets "Null object reference", never a
// freed element. Lua owns only that reference: collecting the object never
// deletes the element, which belongs to its parent or to the manager.
#include "Lua/Lua/LuaParams.h"
#include "core/QvEString.h"
#include "core/math/QvEMath.h"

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
// The same, of the Lua class or one derived from it, and of the program
// class T: an element pushed under a class it is not (an option of a box
// filter pushed as a box button) reads null, never as a cast.
template <class T> T* QvnCheckElementAs(CLuaParams& p, const char* className, const char* source, const char* member)
{
    T* element = dynamic_cast<T*>(static_cast<CQvEUIElement*>(p.GetObject(className)));
    if (!element)
        LuaNullObjectError(p.m_pL, source, member);
    return element;
}
// The wrapped value is an element's object (a handle that follows it).
bool QvnIsElementObject(const SLuaUserData& wrapped);
// The element an element object at the stack index follows; null for any
// other value and once the element is deleted.
CQvEUIElement* QvnElementAt(lua_State* L, int index);
// The collector of every interface class: frees what the object owns (for
// an element, its reference only).
int LuaGcDeleteElement(lua_State* L);

// The next argument as a wrapped object of the class (or one derived): nil, a
// missing argument, a table without `_self` and a value whose object is gone
// read null; a value of another class raises Lua's argument error.
void* QvnObjectArg(CLuaParams& p, const char* className);
template <class T> T* QvnObjectArg(CLuaParams& p, const char* className)
{
    return static_cast<T*>(QvnObjectArg(p, className));
}

// The next argument as a text that Lua holds (valid while the call runs), so
// that an error of a later argument leaves no copy behind. An absent optional
// text is `def`; a missing required one (def null) or a value that is no
// text raises Lua's argument error.
const char* QvnTextArg(CLuaParams& p, const char* def = nullptr);

// The arguments of New of an element or a control, by the first one: none or a
// caption; two Vector2 corners and a caption; a Vector2 position, width,
// height and caption; or x, y, width, height and caption. A vector argument
// that yields no object (nil, a table without `_self`, a deleted value)
// raises "Null object reference (source::member)" before anything is read
// into the program.
struct SQvnElementForm
{
    bool bCaptionOnly = true;
    CQvEVector2 vPos = CQvEVector2(0.0f, 0.0f);
    float fWidth = 0.0f;
    float fHeight = 0.0f;
    CQvEString sCaption;
};
SQvnElementForm QvnReadElementForm(CLuaParams& p, const char* source, const char* member);

// Registers an enumeration from its declaration text: the global (or the
// field of a library for a dotted name), its entry in Enum.Types and its
// help entry.
void QvnRegisterEnum(const char* name, const char* declaration);
