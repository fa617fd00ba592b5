// The captured state of one object (its type and property values), kept by
// the scene for the object editor.
#pragma once

#include <cstdint>

#include "core/QvEMath.h"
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

    int32_t m_iType = -1;
    CQvEPropertyValue m_tValues;
};
