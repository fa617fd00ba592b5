#pragma once
// The members of the UIElement class that live in files of their own; the
// class's one member list (QvnWrapUIElement.cpp) names them in its order.
#include <cstdint>

#include "Lua/Lua/LuaParams.h"
#include "Lua/Lua/LuaRegister.h"
#include "core/QvEString.h"
#include "core/math/QvEMath.h"

class CQvEUIElement;
class CQvEUIImage;

// Pushes a UIPosHelper of the element: its relative or its absolute position.
void QvnPushPosHelper(CLuaParams& p, const CQvEUIElement* element, bool relative);

namespace qvnuielement {
inline constexpr char kSource[] = "QvnWrapUIElement";
using E = CQvEUIElement;

// The element a member works on, or the null-object error under the label.
E* Self(CLuaParams& p, const char* member);
// A required element argument, the same way.
E* ElementArg(CLuaParams& p, const char* member);
void PushElement(CLuaParams& p, const E* element);
// A position argument: a Vector2 object or two numbers.
CQvEVector2 PositionArg(CLuaParams& p, const char* member);
// The state of that name, made when missing; null when the element holds
// as many states as its 8-bit roles can name.
CQvEUIImage* GetOrCreateImage(E& e, const char* name);

// Geometry.
int GetAbsPosition(CLuaParams& p, E* e);
int SetAbsPosition(CLuaParams& p, E* e, const char* label);
int ResetAbsPosition(CLuaParams& p, E* e, const char* label);
int GetRelPosition(CLuaParams& p, E* e);
int SetRelPosition(CLuaParams& p, E* e, const char* label);
int ResetRelPosition(CLuaParams& p, E* e, const char* label);
int MoveRelPosition(CLuaParams& p, E* e, const char* label);
int GetRelPos(CLuaParams& p, E* e);
int SetRelPos(CLuaParams& p, E* e, const char* label);
int GetAbsPos(CLuaParams& p, E* e);
int SetAbsPos(CLuaParams& p, E* e, const char* label);
int GetAbsBox(CLuaParams& p, E* e);
int GetAbsBoxHierarchy(CLuaParams& p, E* e);
int GetRelBox(CLuaParams& p, E* e);
int GetRelBoxHierarchy(CLuaParams& p, E* e);
int64_t Pivot(const E& e);
void SetPivot(E& e, uint32_t v);
int64_t ParentPivot(const E& e);
void SetParentPivot(E& e, uint32_t v);
int SetPositionAndSize(CLuaParams& p, E* e, const char* label);
int SetDimensions(CLuaParams& p, E* e);
int SetBox(CLuaParams& p, E* e, const char* label);
int Scale(CLuaParams& p, E* e);
int ScaleHierarchy(CLuaParams& p, E* e);
int ResizeToCaption(CLuaParams& p, E* e);
int GetScreenSize(lua_State* L);
int GetTitleArea(lua_State* L);
int GetTitleTranslation(lua_State* L);
int GetScreenFactor(lua_State* L);
int GetScreenFactorInv(lua_State* L);
int ApplyScreenSize(lua_State* L);
int TitleTransform(lua_State* L);
int TitleTransformInv(lua_State* L);
int TitleTransformBox(lua_State* L);
int TitleTransformInvBox(lua_State* L);
int TitleTransformX(lua_State* L);
int TitleTransformY(lua_State* L);
int TitleTransformInvX(lua_State* L);
int TitleTransformInvY(lua_State* L);
int GetMouseXPos(lua_State* L);
int GetMouseYPos(lua_State* L);
int GetMousePos(lua_State* L);

// Caption and text.
CQvEString Caption(const E& e);
int SetCaption(CLuaParams& p, E* e);
float TextPixelWidth(const E& e);
int GetTextPixelWidth(CLuaParams& p, E* e);
int ShortenCaption(CLuaParams& p, E* e);
int SetTextGravity(CLuaParams& p, E* e);
int64_t TextGravityX(const E& e);
void SetTextGravityX(E& e, uint32_t v);
int64_t TextGravityY(const E& e);
void SetTextGravityY(E& e, uint32_t v);
int SetTextScale(CLuaParams& p, E* e);
int GetTextScaleX(CLuaParams& p, E* e);
int GetTextScaleY(CLuaParams& p, E* e);
int SetTextColor(CLuaParams& p, E* e, const char* label);
int SetTextColorOff(CLuaParams& p, E* e, const char* label);
int SetTextColorOn(CLuaParams& p, E* e, const char* label);
int SetTextColorOver(CLuaParams& p, E* e, const char* label);
int SetTextFont(CLuaParams& p, E* e);
int SetTextFontTtf(CLuaParams& p, E* e);
int SetTextParams(CLuaParams& p, E* e, const char* label);
int SetTextParamsTtf(CLuaParams& p, E* e, const char* label);
int SetPaddingText(CLuaParams& p, E* e);
int GetPaddingText(CLuaParams& p, E* e);
float PaddingLeft(const E& e);
void SetPaddingLeft(E& e, float v);
float PaddingRight(const E& e);
void SetPaddingRight(E& e, float v);
float PaddingTop(const E& e);
void SetPaddingTop(E& e, float v);
float PaddingBottom(const E& e);
void SetPaddingBottom(E& e, float v);
float LineHeight(const E& e);
void SetLineHeight(E& e, float v);

// Tooltips, the tip element and the shadow.
int GetToolTip(CLuaParams& p, E* e);
int SetToolTipValue(CLuaParams& p, E* e);
int SetToolTip(CLuaParams& p, E* e);
int HasToolTip(CLuaParams& p, E* e);
int SetTipElement(CLuaParams& p, E* e, const char* label);
int GetTipElement(CLuaParams& p, E* e);
int HasTipElement(CLuaParams& p, E* e);
int GetTipElementGravityX(CLuaParams& p, E* e);
int GetTipElementGravityY(CLuaParams& p, E* e);
int SetShadow(CLuaParams& p, E* e, const char* label);
int ClearShadow(CLuaParams& p, E* e);
int HasShadow(CLuaParams& p, E* e);

// Visual states.
int HasImage(CLuaParams& p, E* e);
int GetImageAppropiate(CLuaParams& p, E* e);
int GetImage(CLuaParams& p, E* e);
int GetImageOrOn(CLuaParams& p, E* e);
int RemoveImage(CLuaParams& p, E* e);
int SetImageUnique(CLuaParams& p, E* e);
int GetImages(CLuaParams& p, E* e);
int SetImagesOnOverOff(CLuaParams& p, E* e);

// Events, focus and mouse, sounds.
int SetEventSlot(lua_State* L, int slot);
int ReadWriteOnlyEvent(lua_State* L, const char* property);
template <int Slot> int EventSetter(lua_State* L) { return SetEventSlot(L, Slot); }
template <QvLuaName Property> int EventGetter(lua_State* L) { return ReadWriteOnlyEvent(L, Property.text); }
// The row of an event: a function is written into the slot; reading is an error.
template <QvLuaName Name, int Slot>
inline constexpr SLuaProperty kEventRow{Name.text, &EventGetter<Name>, &EventSetter<Slot>, "function", false};
int SetCallback(CLuaParams& p, E* e, const char* label);
int UnsetCallback(CLuaParams& p, E* e);
int ExecuteCallback(CLuaParams& p, E* e, const char* label);
int IsOver(CLuaParams& p, E* e);
int IsFocusOnMe(CLuaParams& p, E* e);
int IsFocusOnMeOrMyChildren(CLuaParams& p, E* e);
int IsMouseOnMe(CLuaParams& p, E* e);
int IsMouseOnMeIgnoringChildren(CLuaParams& p, E* e);
int PlaySoundA(lua_State* L);
// A reference of the stack value kept by the element until it is destroyed.
CLuaRef* KeepLuaRef(E& e, lua_State* L, int index);
// The element's tooltip builder: the referenced script function.
E* LuaToolTipBuilder(E* sender, void* ref);

// Attributes and animations.
int SetAttr(CLuaParams& p, E* e);
int HasAttr(CLuaParams& p, E* e);
int GetAttr(CLuaParams& p, E* e);
int LuaAnimate(CLuaParams& p, E* e, const char* label);
int StopAnimations(CLuaParams& p, E* e);

// Explanation texts.
int CreateExplanation(lua_State* L);
int UnformatExplanation(lua_State* L);
} // namespace qvnuielement
