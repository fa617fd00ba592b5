#pragma once
// New of the engine's controls, which the game's widgets made in the same
// forms share: the control is made in the form that the arguments choose
// (SQvnElementForm) and pushed under its Lua class, never owned by Lua.
#include <type_traits>

#include "core/QvEDArray.h"
#include "core/QvEString.h"

#include "Lua/Lua/LuaProperty.h"
#include "bindings/QvnWrapUIElement.h"

class CQvnEquipo;
class CQvnJugador;

// The caption-only form is the class's caption constructor where it has one
// (a button sized to its caption), else its default one; the other forms
// place and size the control and keep that size.
template <class T> T* QvnMakeControl(const SQvnElementForm& form)
{
    T* control = nullptr;
    if (form.bCaptionOnly)
    {
        if constexpr (std::is_constructible_v<T, const char*>)
            return new T(form.sCaption.c_str());
        else
            control = new T();
    }
    else
        control = new T(form.vPos.x, form.vPos.y, form.fWidth, form.fHeight, nullptr);
    control->SetCaption(form.sCaption.c_str());
    return control;
}

template <class T, QvLuaName Source, QvLuaName Class, QvLuaName Member> int QvnNewControl(lua_State* L)
{
    CLuaParams p(L);
    const SQvnElementForm form = QvnReadElementForm(p, Source.text, Member.text);
    QvnPushElement(p, QvnMakeControl<T>(form), Class.text);
    return p.m_iPushed;
}

// The game's widgets: their members' errors name this source.
inline constexpr char kQvnWidgetSource[] = "QvnWrapUIControlsQvn";

// The widget a member works on, of the Lua class and the program class.
template <class T, QvLuaName Class> T* QvnWidgetSelf(CLuaParams& p, const char* member)
{
    return QvnCheckElementAs<T>(p, Class.text, kQvnWidgetSource, member);
}

// A method row of a widget class: the label is "QvnWrap<Class>::<Name>".
template <class T, QvLuaName Class, QvLuaName Wrapper, QvLuaName Name, auto Body>
inline constexpr SLuaMethod QvnWidgetRow = LuaMethod<QvnWidgetSelf<T, Class>, Wrapper, Name, Body>;

// An optional flag: the default when the call passes nothing.
inline bool QvnOptionalFlag(CLuaParams& p, bool def) { return p.HasMore() ? static_cast<bool>(CLuaParam(p)) : def; }

// A club or a footballer that a widget's member requires: nil or a missing
// argument raises "Null object reference" under the member's label.
inline CQvnEquipo* QvnWidgetTeamArg(CLuaParams& p, const char* label)
{
    return LuaCheckObject<CQvnEquipo>(p, "Equipo", kQvnWidgetSource, label);
}
inline CQvnJugador* QvnWidgetPlayerArg(CLuaParams& p, const char* label)
{
    return LuaCheckObject<CQvnJugador>(p, "Jugador", kQvnWidgetSource, label);
}

// A new Lua array of the texts, from 1 (the options of a list).
inline int QvnPushTexts(CLuaParams& p, const TQvEDArray<CQvEString>& texts)
{
    lua_createtable(p.m_pL, static_cast<int>(texts.count), 0);
    for (uint32_t i = 0; i < texts.count; ++i)
    {
        lua_pushstring(p.m_pL, texts[i].c_str());
        lua_rawseti(p.m_pL, -2, static_cast<int>(i + 1));
    }
    return 1;
}
