#pragma once
// What the object descriptors need of the scene above them: object types by
// name and new objects of a type. The scene installs this port; without it
// there is no type and no object.
#include <cstdint>

#include "core/QvnPort.h"

class CQvEGenericObject;

class IQvEObjectTypePort
{
public:
    virtual ~IQvEObjectTypePort() = default;

    // Index of the type whose stored name equals the text; -1 when none.
    virtual int FindObjectType(const char* /*name*/) { return -1; }
    // A new object of the type, not yet in any scene; null when none.
    virtual CQvEGenericObject* CreateObjectOfType(int /*type*/) { return nullptr; }
};

inline IQvEObjectTypePort& QvEObjectTypePort() { return TQvnPort<IQvEObjectTypePort>::Get(); }
// The caller keeps ownership; null puts the "none" answers back.
inline void QvESetObjectTypePort(IQvEObjectTypePort* port) { TQvnPort<IQvEObjectTypePort>::Set(port); }
