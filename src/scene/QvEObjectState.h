// The captured state of one object (its type and property values), kept by
// the scene for the object editor.
#pragma once

#include <cstdint>

#include "core/math/QvEMath.h"
#include "reflection/QvEPropertyValue.h"

class CQvEGenericObject;

class CQvEObjectState
{
public:
    // Fields only: every field without the no-scene-state flag, each value
    // carrying its field's id; otherwise the whole object.
    static void Capture(CQvEObjectState& state, CQvEGenericObject* object, bool fieldsOnly);
    static void Restore(const CQvEObjectState& state, CQvEGenericObject* object, bool fieldsOnly);
    // The "POS_INITIAL" vector among captured values; false (and zero) when absent.
    static bool GetInitialPosition(const CQvEPropertyValue& values, CQvEVector3& out);
    static void SetInitialPosition(CQvEPropertyValue& values, const CQvEVector3& position);
    // The field stored at that place of the state's type's objects converts
    // the member value into the state's value of that field; false when the
    // type has no field there.
    static bool SetMember(CQvEObjectState& state, int32_t place, const void* member);
    // The same field converts the state's value into the destination; false
    // (the destination untouched) when the type has no field there or the state holds no value of it.
    static bool GetMember(const CQvEObjectState& state, int32_t place, void* destination);

    int32_t m_iType = -1;
    CQvEPropertyValue m_tValues;
};
