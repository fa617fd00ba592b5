#pragma once
// What the editor-driven descriptors (names picked in the view, yaw rings,
// paths) need of the scene and the mouse above them. The editor installs
// this port when the program starts; without it there are no objects and no
// mouse.
#include <cstdint>

#include "core/QvEDArray.h"
#include "core/QvnPort.h"
#include "core/math/QvEMath.h"

class CQvEGenericObject;

class IQvESceneQueryPort
{
public:
    virtual ~IQvESceneQueryPort() = default;

    // The objects of the type in the current scene, in list order; null when none.
    virtual const TQvEDArray<CQvEGenericObject*>* ObjectsOfType(int /*type*/) { return nullptr; }
    // The object of the type with that name (case ignored), or null.
    virtual CQvEGenericObject* FindObject(const char* /*name*/, int /*type*/) { return nullptr; }
    // The object that the mouse ray meets first, or null.
    virtual CQvEGenericObject* ObjectUnderMouse() { return nullptr; }
    // A 3-D object's world position, scale and world box; false for other objects.
    virtual bool ObjectPlacement(CQvEGenericObject* /*object*/, CQvEVector3* /*position*/, CQvEVector3* /*scale*/,
                                 CQvEBox* /*box*/)
    {
        return false;
    }
    // The eye and the direction under the mouse; false without a camera.
    virtual bool MouseRay(CQvEVector3& /*eye*/, CQvEVector3& /*direction*/) { return false; }
    // The left button is held; it went down this frame.
    virtual bool LeftDown() { return false; }
    virtual bool LeftPressed() { return false; }
    // The mouse is over an interface element (not over the view).
    virtual bool MouseOverInterface() { return false; }
};

inline IQvESceneQueryPort& QvESceneQueryPort() { return TQvnPort<IQvESceneQueryPort>::Get(); }
// The caller keeps ownership; null puts the "none" answers back.
inline void QvESetSceneQueryPort(IQvESceneQueryPort* port) { TQvnPort<IQvESceneQueryPort>::Set(port); }
