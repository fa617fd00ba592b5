#pragma once
// Property getters and setters of wrapped classes, one template per shape,
// and the rows that register them (LuaReadOnly, LuaReadWrite, ... at the
// end). Each accessor takes the wrapper's own `Self` (T* Self(CLuaParams&,
// const char* member), which checks the object and raises the wrapper's
// error), the way to the value, and the member label that error texts print;
// a row makes the label from the property's name:
//
//     .Property(LuaReadWrite<Self, "x", LuaNumber, &V2::x, &V2::x>)
//
// The way to the value is a data member, a member function without
// arguments (getters) or with the value (setters), or a function taking the
// object (and, for setters, the value).
#include <array>
#include <cstddef>
#include <type_traits>
#include <utility>

#include "Lua/Lua/LuaParams.h"
#include "Lua/Lua/LuaRegister.h"
#include "core/QvEString.h"

template <auto Get, class T> decltype(auto) LuaReadProperty(T& object)
{
    if constexpr (std::is_member_object_pointer_v<decltype(Get)>)
        return (object.*Get);
    else if constexpr (std::is_member_function_pointer_v<decltype(Get)>)
        return (object.*Get)();
    else
        return Get(object);
}

template <auto Set, class T, class V> void LuaWriteProperty(T& object, const V& value)
{
    if constexpr (std::is_member_object_pointer_v<decltype(Set)>)
        object.*Set = value;
    else if constexpr (std::is_member_function_pointer_v<decltype(Set)>)
        (object.*Set)(value);
    else
        Set(object, value);
}

// A value pushed by one of CLuaParams' pushes.
template <auto Self, auto Get, QvLuaName Label, auto Push> int LuaPushGetter(lua_State* L)
{
    CLuaParams p(L);
    auto* object = Self(p, Label.text);
    (p.*Push)(LuaReadProperty<Get>(*object));
    return p.m_iPushed;
}

// A value converted from the argument as V.
template <auto Self, auto Set, QvLuaName Label, class V> int LuaConvertSetter(lua_State* L)
{
    CLuaParams p(L);
    auto* object = Self(p, Label.text);
    const V value = static_cast<V>(CLuaParam(p));
    LuaWriteProperty<Set>(*object, value);
    return 0;
}

// A number: single precision in the object, Lua's double in scripts.
template <auto Self, auto Get, QvLuaName Label>
inline constexpr lua_CFunction LuaNumberGetter = LuaPushGetter<Self, Get, Label, &CLuaParams::PushNumber>;
template <auto Self, auto Set, QvLuaName Label>
inline constexpr lua_CFunction LuaNumberSetter = LuaConvertSetter<Self, Set, Label, float>;

template <auto Self, auto Get, QvLuaName Label>
inline constexpr lua_CFunction LuaIntegerGetter = LuaPushGetter<Self, Get, Label, &CLuaParams::PushInteger>;

template <auto Self, auto Get, QvLuaName Label>
inline constexpr lua_CFunction LuaBoolGetter = LuaPushGetter<Self, Get, Label, &CLuaParams::PushBool>;
template <auto Self, auto Set, QvLuaName Label>
inline constexpr lua_CFunction LuaBoolSetter = LuaConvertSetter<Self, Set, Label, bool>;

// A text, pushed as a Lua string.
template <auto Self, auto Get, QvLuaName Label> int LuaTextGetter(lua_State* L)
{
    CLuaParams p(L);
    auto* object = Self(p, Label.text);
    const CQvEString text = LuaReadProperty<Get>(*object);
    lua_pushstring(L, text.c_str());
    return 1;
}

// A value pushed by a function of the binding (void Push(CLuaParams&, value)):
// objects that take more than one of CLuaParams' pushes.
template <auto Self, auto Get, auto Push, QvLuaName Label> int LuaFunctionGetter(lua_State* L)
{
    CLuaParams p(L);
    auto* object = Self(p, Label.text);
    Push(p, LuaReadProperty<Get>(*object));
    return p.m_iPushed;
}

// A getter or setter whose body reads its own arguments or pushes its own
// results (a value of one of several types, a new table): int Body(CLuaParams&
// p, T* object) returns the number of values it pushed. A body that checks its
// argument under the same label takes it as a third argument.
template <auto Self, auto Body, QvLuaName Label> int LuaBodyAccessor(lua_State* L)
{
    CLuaParams p(L);
    auto* object = Self(p, Label.text);
    if constexpr (std::is_invocable_v<decltype(Body), CLuaParams&, decltype(object), const char*>)
        return Body(p, object, Label.text);
    else
        return Body(p, object);
}

// A copy of a wrapped value (a new object of the Lua class ValueClass).
template <auto Self, auto Get, QvLuaName ValueClass, QvLuaName Label> int LuaCopyGetter(lua_State* L)
{
    CLuaParams p(L);
    auto* object = Self(p, Label.text);
    const auto value = LuaReadProperty<Get>(*object);
    p.PushCopy(&value, ValueClass.text);
    return p.m_iPushed;
}

// The member itself as a Lua object of ValueClass that keeps its owner (the
// getter's first argument) alive.
template <auto Self, auto Member, QvLuaName ValueClass, QvLuaName Label> int LuaReferenceGetter(lua_State* L)
{
    CLuaParams p(L);
    auto* object = Self(p, Label.text);
    LuaPushDependentObject(p, &(object->*Member), ValueClass.text, 1);
    return p.m_iPushed;
}

// A wrapped value taken from the argument, which `Arg` checks (V* Arg(CLuaParams&,
// const char* member)) under the same label.
template <auto Self, auto Set, auto Arg, QvLuaName Label> int LuaObjectSetter(lua_State* L)
{
    CLuaParams p(L);
    auto* object = Self(p, Label.text);
    const auto* value = Arg(p, Label.text);
    LuaWriteProperty<Set>(*object, *value);
    return 0;
}

// "<Source>::<Name>", made when compiling.
template <QvLuaName Source, QvLuaName Name> struct TLuaMemberLabel
{
    static constexpr auto kText = [] {
        std::array<char, sizeof(Source.text) + sizeof(Name.text) + 1> text{};
        size_t n = 0;
        for (size_t i = 0; Source.text[i]; ++i)
            text[n++] = Source.text[i];
        text[n++] = ':';
        text[n++] = ':';
        for (size_t i = 0; Name.text[i]; ++i)
            text[n++] = Name.text[i];
        return text;
    }();
};

// A method of a wrapped class. `Self` checks the object under the label
// "<Source>::<Name>" (the error texts print it); Body then runs as
// int(CLuaParams& p, T* self) or, when it checks arguments of its own under the
// same label, int(CLuaParams& p, T* self, const char* label), and returns the
// number of results.
template <auto Self, QvLuaName Source, QvLuaName Name, auto Body> int LuaMethodCall(lua_State* L)
{
    constexpr const char* label = TLuaMemberLabel<Source, Name>::kText.data();
    CLuaParams p(L);
    auto* object = Self(p, label);
    if constexpr (std::is_invocable_v<decltype(Body), CLuaParams&, decltype(object), const char*>)
        return Body(p, object, label);
    else
        return Body(p, object);
}

// The row of such a method, for CLuaClassTables::Method: the method's Lua name
// is written once, so its label cannot drift from it.
//
//     .Method(LuaMethod<Self, "QvnWrapBox2", "Set", Set>)
template <auto Self, QvLuaName Source, QvLuaName Name, auto Body>
inline constexpr SLuaMethod LuaMethod{Name.text, &LuaMethodCall<Self, Source, Name, Body>};

// "<A><B><C>" as a name, made when compiling.
template <QvLuaName A, QvLuaName B, QvLuaName C> constexpr auto LuaJoinNames()
{
    QvLuaName<sizeof(A.text) + sizeof(B.text) + sizeof(C.text) - 2> joined;
    size_t n = 0;
    for (size_t i = 0; A.text[i]; ++i)
        joined.text[n++] = A.text[i];
    for (size_t i = 0; B.text[i]; ++i)
        joined.text[n++] = B.text[i];
    for (size_t i = 0; C.text[i]; ++i)
        joined.text[n++] = C.text[i];
    return joined;
}

// "<Source><What><Name>", or Name alone for an empty Source.
template <QvLuaName Source, QvLuaName What, QvLuaName Name> constexpr auto LuaMemberLabel()
{
    if constexpr (sizeof(Source.text) == 1)
        return Name;
    else
        return LuaJoinNames<Source, What, Name>();
}

// The kinds of property rows: how a value goes to scripts and back, and the
// type the scripting reference gives it. Getter and Setter take the wrapper's
// Self, the way to the value and the label the error texts print.
struct LuaNumber
{
    static constexpr const char* kType = "number";
    template <auto Self, auto Get, QvLuaName Label>
    static constexpr lua_CFunction Getter = LuaNumberGetter<Self, Get, Label>;
    template <auto Self, auto Set, QvLuaName Label>
    static constexpr lua_CFunction Setter = LuaNumberSetter<Self, Set, Label>;
};

// A whole number, taken back as V.
template <class V> struct LuaIntegerOf
{
    static constexpr const char* kType = "integer";
    template <auto Self, auto Get, QvLuaName Label>
    static constexpr lua_CFunction Getter = LuaIntegerGetter<Self, Get, Label>;
    template <auto Self, auto Set, QvLuaName Label>
    static constexpr lua_CFunction Setter = LuaConvertSetter<Self, Set, Label, V>;
};
using LuaInteger = LuaIntegerOf<int>;
using LuaUnsigned = LuaIntegerOf<unsigned int>;

struct LuaBool
{
    static constexpr const char* kType = "boolean";
    template <auto Self, auto Get, QvLuaName Label>
    static constexpr lua_CFunction Getter = LuaBoolGetter<Self, Get, Label>;
    template <auto Self, auto Set, QvLuaName Label>
    static constexpr lua_CFunction Setter = LuaBoolSetter<Self, Set, Label>;
};

struct LuaText
{
    static constexpr const char* kType = "string";
    template <auto Self, auto Get, QvLuaName Label>
    static constexpr lua_CFunction Getter = LuaTextGetter<Self, Get, Label>;
    template <auto Self, auto Set, QvLuaName Label>
    static constexpr lua_CFunction Setter = LuaConvertSetter<Self, Set, Label, CQvEString>;
};

// Accessors whose bodies read and push themselves (LuaBodyAccessor); Type is
// what scripts read.
template <QvLuaName Type> struct LuaBody
{
    static constexpr const char* kType = Type.text;
    template <auto Self, auto Get, QvLuaName Label>
    static constexpr lua_CFunction Getter = LuaBodyAccessor<Self, Get, Label>;
    template <auto Self, auto Set, QvLuaName Label>
    static constexpr lua_CFunction Setter = LuaBodyAccessor<Self, Set, Label>;
};

// A value pushed by a function of the binding (LuaFunctionGetter).
template <QvLuaName Type, auto Push> struct LuaPushed
{
    static constexpr const char* kType = Type.text;
    template <auto Self, auto Get, QvLuaName Label>
    static constexpr lua_CFunction Getter = LuaFunctionGetter<Self, Get, Push, Label>;
};

// A copy of a wrapped value of ValueClass; written back through Arg
// (LuaObjectSetter).
template <QvLuaName ValueClass, auto Arg = nullptr> struct LuaCopy
{
    static constexpr const char* kType = ValueClass.text;
    template <auto Self, auto Get, QvLuaName Label>
    static constexpr lua_CFunction Getter = LuaCopyGetter<Self, Get, ValueClass, Label>;
    template <auto Self, auto Set, QvLuaName Label>
    static constexpr lua_CFunction Setter = LuaObjectSetter<Self, Set, Arg, Label>;
};

// A wrapped value written through Arg (LuaObjectSetter).
template <auto Arg> struct LuaObjectOf
{
    template <auto Self, auto Set, QvLuaName Label>
    static constexpr lua_CFunction Setter = LuaObjectSetter<Self, Set, Arg, Label>;
};

// The member itself, kept alive by its owner (LuaReferenceGetter).
template <QvLuaName ValueClass> struct LuaReference
{
    static constexpr const char* kType = ValueClass.text;
    template <auto Self, auto Member, QvLuaName Label>
    static constexpr lua_CFunction Getter = LuaReferenceGetter<Self, Member, ValueClass, Label>;
};

// Read as one kind and written as another (a number written back as a whole
// amount, a text whose setter checks its argument); the type is the read one.
template <class GetKind, class SetKind> struct LuaGetSet
{
    static constexpr const char* kType = GetKind::kType;
    template <auto Self, auto Get, QvLuaName Label>
    static constexpr lua_CFunction Getter = GetKind::template Getter<Self, Get, Label>;
    template <auto Self, auto Set, QvLuaName Label>
    static constexpr lua_CFunction Setter = SetKind::template Setter<Self, Set, Label>;
};

// The rows of a wrapped class's properties, for CLuaClassTables::Property:
// the name is written once and the labels of its error texts are made from
// it and the class. A class's binding fixes Self and its names once:
//
//     template <QvLuaName Name, class Kind, auto Get>
//     constexpr SLuaProperty ReadOnly = LuaReadOnly<Self, "CQvnEquipo", Name, Kind, Get>;
//     ...
//     .Property(ReadOnly<"id", LuaInteger, Id>)
//
// A plain property's errors print its name; writing a read-only one names
// ModelType.
template <auto Self, QvLuaName ModelType, QvLuaName Name, class Kind, auto Get>
inline constexpr SLuaProperty LuaReadOnly{Name.text, Kind::template Getter<Self, Get, Name>,
                                          &LuaReadOnlySetter<ModelType, Name>, Kind::kType, true};
template <auto Self, QvLuaName Name, class Kind, auto Get, auto Set>
inline constexpr SLuaProperty LuaReadWrite{Name.text, Kind::template Getter<Self, Get, Name>,
                                           Kind::template Setter<Self, Set, Name>, Kind::kType, false};

// A property whose errors print "<Source>::Get_<name>" and
// "<Source>::Set_<name>"; writing it when read-only names Owner, Source
// unless told.
template <auto Self, QvLuaName Source, QvLuaName Name, class Kind, auto Get, QvLuaName Owner = Source>
inline constexpr SLuaProperty LuaSourceReadOnly{
    Name.text, Kind::template Getter<Self, Get, LuaJoinNames<Source, "::Get_", Name>()>,
    &LuaReadOnlySetter<Owner, Name>, Kind::kType, true};
// SetSource "" gives the setter the plain name's label.
template <auto Self, QvLuaName Source, QvLuaName Name, class Kind, auto Get, auto Set, QvLuaName SetSource = Source>
inline constexpr SLuaProperty LuaSourceReadWrite{
    Name.text, Kind::template Getter<Self, Get, LuaJoinNames<Source, "::Get_", Name>()>,
    Kind::template Setter<Self, Set, LuaMemberLabel<SetSource, "::Set_", Name>()>, Kind::kType, false};

// The row of a setter without getter (CLuaClassTables::SetterOnly) that only
// answers the read-only error naming Owner.
template <QvLuaName Owner, QvLuaName Name>
inline constexpr SLuaProperty LuaReadOnlyStub{Name.text, nullptr, &LuaReadOnlySetter<Owner, Name>, "", true};

// Rows of properties that have a getter only (CLuaClassTables::GetterOnly):
// writing one is no error of the binding's own.
template <auto Self, QvLuaName Name, class Kind, auto Get>
inline constexpr SLuaProperty LuaGetterOnly{Name.text, Kind::template Getter<Self, Get, Name>, nullptr, Kind::kType,
                                            true};
template <auto Self, QvLuaName Source, QvLuaName Name, class Kind, auto Get>
inline constexpr SLuaProperty LuaSourceGetterOnly{
    Name.text, Kind::template Getter<Self, Get, LuaJoinNames<Source, "::Get_", Name>()>, nullptr, Kind::kType, true};
