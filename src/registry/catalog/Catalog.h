// The vocabulary of object files, scene files and the configuration: the
// fields of every registered type and the structures and enumerations they
// use. Each structure is made on first use and kept for the run; each
// "Add...Fields" function fills the record of one type, in field order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "reflection/QvEObjectDesc.h"
#include "reflection/QvEPropertyBasic.h"
#include "reflection/QvEPropertyEnum.h"
#include "reflection/QvEPropertyMisc.h"
#include "reflection/QvEPropertyStruct.h"

class CQvEProperties;

// Field flags.
enum : uint32_t
{
    QVE_FIELD_NO_SCENE_STATE = 0x2,
    QVE_FIELD_NOT_SAVED = 0x4,
    QVE_FIELD_HIDDEN = 0x10,
    QVE_FIELD_NO_UNDO = 0x20,
};

// A member of a record as a field row names it: its byte offset, with the
// record's and the member's types kept for the checks of Field and
// FieldDefault. The records are ordinary classes with single inheritance,
// which the compiler lays out base first, so the offsets hold although the
// classes are not standard-layout.
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
#define QV_OFFSET(Class, member)                                                                                       \
    (::qvcatalog::TMember<Class, decltype(std::declval<Class&>().member)>{                                             \
        static_cast<int32_t>(offsetof(Class, member))})

class CQvETexture;
class CQvEResourcePtr;
struct SQvEResourceEx;

namespace qvcatalog {

template <class Record, class Member> struct TMember
{
    int32_t offset;
    constexpr operator int32_t() const { return offset; }
};

// The i-th element of an array member, as a field row names it.
template <class R, class E, size_t N> constexpr TMember<R, E> Element(TMember<R, E[N]> array, size_t i)
{
    return {array.offset + static_cast<int32_t>(i * sizeof(E))};
}

// The element type of an enumeration descriptor.
template <class T> T EnumValue(const CQvEPropertyEnum<T>*);
void EnumValue(const void*);

// Whether a descriptor of static type D can describe a member of type M.
// Structures and arrays made elsewhere describe records that their static
// type does not tell; they pass here and are checked by their own fields. A
// descriptor known only as CQvEProperty tells nothing, so its row is refused.
template <class D, class M> constexpr bool Describes()
{
    static_assert(!std::is_same_v<std::remove_cv_t<D>, CQvEProperty>,
                  "the field's descriptor is known only as CQvEProperty: hold it as its own type");
    using E = decltype(EnumValue(static_cast<const D*>(nullptr)));
    if constexpr (std::is_base_of_v<CQvEPropertyTexture, D>)
        return std::is_same_v<M, CQvETexture>;
    else if constexpr (std::is_base_of_v<CQvEPropertyString, D>)
        return std::is_same_v<M, CQvEString>;
    else if constexpr (std::is_base_of_v<CQvEPropertyFloat, D>)
        return std::is_same_v<M, float>;
    else if constexpr (std::is_base_of_v<CQvEPropertyInt, D>)
        return std::is_same_v<M, int32_t> || std::is_same_v<M, uint32_t>;
    else if constexpr (std::is_base_of_v<CQvEPropertyBool, D> || std::is_base_of_v<CQvEPropertyByte, D>)
        return sizeof(M) == 1 && (std::is_integral_v<M> || std::is_enum_v<M>);
    else if constexpr (!std::is_void_v<E>)
        return std::is_same_v<M, E> || ((std::is_enum_v<M> || std::is_enum_v<E>)&&(
                                            std::is_integral_v<M> || std::is_enum_v<M>)&&sizeof(M) == sizeof(E));
    else if constexpr (std::is_base_of_v<CQvEPropertyResourceEx, D>)
        return std::is_same_v<M, SQvEResourceEx>;
    else if constexpr (std::is_base_of_v<CQvEPropertyResource, D>)
        return std::is_same_v<M, CQvEResourcePtr>;
    else if constexpr (std::is_base_of_v<CQvEPropertyVector3, D>)
        return sizeof(M) == 3 * sizeof(float) && (std::is_class_v<M> || std::is_same_v<M, float[3]>);
    else
        return true;
}

// An array descriptor of elements T ("array<%s>"), for TQvEDArray<T> members.
template <class T> struct TArrayOf
{
    CQvEPropertyArray* descriptor;
    operator CQvEPropertyArray*() const { return descriptor; }
};

// An editor button: a row without a member (its command runs on the record).
inline int ButtonField(CQvEPropertyStruct* s, const char* name, CQvEProperty* button, uint32_t flags = 0)
{
    return s->AddMember(name, flags, 0, button, nullptr);
}

// A row at a computed offset, for value layouts built by position (the
// channels of a colour, the cells of a matrix); every other row names its
// member with QV_OFFSET.
inline int FieldAt(CQvEPropertyStruct* s, const char* name, int32_t offset, CQvEProperty* type, uint32_t flags = 0)
{
    return s->AddMember(name, flags, offset, type, nullptr);
}
template <class V>
int FieldDefaultAt(CQvEPropertyStruct* s, const char* name, int32_t offset, CQvEProperty* type, const V& def)
{
    return s->AddMember(name, 0, offset, type, &def);
}

// A field without a default: a file that does not give it leaves the member as it is.
template <class R, class M, class D>
int Field(CQvEPropertyStruct* s, const char* name, TMember<R, M> member, D* type, uint32_t flags = 0)
{
    static_assert(Describes<D, M>(), "the field's descriptor does not describe a member of this type");
    return s->AddMember(name, flags, member.offset, type, nullptr);
}

template <class R, class M, class T>
int Field(CQvEPropertyStruct* s, const char* name, TMember<R, M> member, TArrayOf<T> type, uint32_t flags = 0)
{
    static_assert(std::is_same_v<M, TQvEDArray<T>>, "the array field's member is not an array of its elements");
    return s->AddMember(name, flags, member.offset, type.descriptor, nullptr);
}

// A field whose default is the given member value. The default is copied as
// the member's bytes, so it has the member's type.
template <class R, class M, class D, class V>
int FieldDefault(CQvEPropertyStruct* s, const char* name, TMember<R, M> member, D* type, const V& def,
                 uint32_t flags = 0)
{
    static_assert(Describes<D, M>(), "the field's descriptor does not describe a member of this type");
    static_assert(std::is_same_v<V, M>, "the field's default does not have the member's type");
    return s->AddMember(name, flags, member.offset, type, &def);
}

// A descriptor made once by `make` and kept by the descriptor registry; one
// of that name and kind that another builder made first is shared instead.
template <class T, class Make> T* FirstUse(T*& slot, const char* name, Make make)
{
    if (!slot)
    {
        if (T* shared = dynamic_cast<T*>(CQvEProperty::Find(name)))
            return shared;
        slot = make();
        CQvEProperty::AddOwned(slot, reinterpret_cast<CQvEProperty**>(&slot));
    }
    return slot;
}

// A named structure made once; `fill` adds its fields when it is made.
CQvEPropertyStruct* FirstUseStruct(CQvEPropertyStruct*& slot, const char* name, void (*fill)(CQvEPropertyStruct*));

// An editor button made once, running a command without arguments.
CQvEProperty* FirstUseButton(CQvEProperty*& slot, const char* name, const char* caption, void (*command)());

// Adds the members in order.
struct EnumMember;
void FillEnum(CQvEPropertyEnumBase& e, const EnumMember* members, size_t count);

// An enumeration made once, with its members in order.
struct EnumMember
{
    uint32_t value;
    const char* name;
};
template <class T>
CQvEPropertyEnum<T>* FirstUseEnum(CQvEPropertyEnum<T>*& slot, const char* name, const EnumMember* members, size_t count)
{
    return FirstUse(slot, name, [&] {
        auto* e = new CQvEPropertyEnum<T>(name);
        FillEnum(*e, members, count);
        return e;
    });
}
template <class T, size_t N>
CQvEPropertyEnum<T>* FirstUseEnum(CQvEPropertyEnum<T>*& slot, const char* name, const EnumMember (&members)[N])
{
    return FirstUseEnum(slot, name, members, N);
}

// The shared "array<%s>" descriptor of an element type.
template <class T> TArrayOf<T> ArrayOf(CQvEProperty* element) { return {CQvEPropertyArray::Get<T>(element)}; }

// The resource descriptor of a registered type ("resource_" and its name), made on first use.
CQvEPropertyResource* ResourceOf(int type);

// The descriptor of that name when it is a T (rows hold descriptors as their own type).
template <class T> T* FindAs(const char* name) { return dynamic_cast<T*>(CQvEProperty::Find(name)); }

// Post-read callbacks that call a member function of the record.
template <class T, void (T::*F)()> uint32_t CallAfterRead(void* record)
{
    (static_cast<T*>(record)->*F)();
    return 0;
}

} // namespace qvcatalog

// Value structures shared by the engine and the game.
CQvEPropertyStruct* BuildColorDescription();           // "color": r, g, b, a, each 1; compact
CQvEPropertyStruct* BuildBox2Description();            // "box2": min, max vector2; compact
CQvEPropertyStruct* BuildFunctionDescription();        // "function": a curve of points
CQvEPropertyStruct* BuildColorFunctionDescription();   // "color_function": keys of a time and a colour
CQvEPropertyStruct* BuildFunctionExDescription();      // "function_ex"
CQvEPropertyStruct* BuildColorFunctionExDescription(); // "color_function_ex"
CQvEPropertyStruct* BuildFloorAreaDescription();       // "floor_area"

// Rendering and shaders.
CQvEPropertyStruct* BuildPassDescription();
CQvEPropertyStruct* BuildShaderFragmentDescription();
CQvEPropertyEnumBase* BuildBlendOpDescription();
CQvEPropertyEnumBase* BuildBlendDescription();
void FillShaderDebugEnum(CQvEPropertyEnumBase& e);
void AddEffectFields(CQvEProperties& registry, CQvEObjectDesc* record);
void AddShaderFields(CQvEProperties& registry, CQvEObjectDesc* record);
void AddTextureObjectFields(CQvEProperties& registry, CQvEObjectDesc* record);
void AddAppContextFields(CQvEProperties& registry, CQvEObjectDesc* record);

// Effects, particles and sound.
void FillParticleEnums(CQvEProperties& registry);
void AddSubEffectClasses(CQvEProperties& registry);
void AddFxFields(CQvEProperties& registry, CQvEObjectDesc* record);
void AddParticleParamsFields(CQvEProperties& registry, CQvEObjectDesc* record);
void AddFxListFields(CQvEProperties& registry, CQvEObjectDesc* record);
void AddJukeboxFields(CQvEProperties& registry, CQvEObjectDesc* record);
void AddBeamFields(CQvEProperties& registry, CQvEObjectDesc* record);

// Floors, walls, models and animation.
void AddGrafTestFields(CQvEProperties& registry, CQvEObjectDesc* record);
CQvEPropertyStruct* BuildAnimListStruct(); // a fresh "anim_list" structure (not kept)
void AddWallStyleFields(CQvEProperties& registry, CQvEObjectDesc* record);
void AddFloorParamsFields(CQvEProperties& registry, CQvEObjectDesc* record);
void AddFloorFields(CQvEProperties& registry, CQvEObjectDesc* record);
void AddMorphableModelFields(CQvEProperties& registry, CQvEObjectDesc* record);

// User interface, input and tutorial.
void FillKeyboardEnum(CQvEPropertyEnumBase& e);
void FillUIEnums(CQvEProperties& registry);
void AddUIBitmapFields(CQvEProperties& registry, CQvEObjectDesc* record);
void AddUIElementFields(CQvEProperties& registry, CQvEObjectDesc* record);
void AddUITableFields(CQvEProperties& registry, CQvEObjectDesc* record);
void AddTutorialFields(CQvEProperties& registry, CQvEObjectDesc* record);
