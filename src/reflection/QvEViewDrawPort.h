#pragma once
// What the path and ring descriptors draw in the view through the editor
// above them. The editor installs this port when the program starts; without
// it nothing is drawn.
#include <cstdint>

#include "core/QvnPort.h"
#include "core/math/QvEMath.h"

class IQvEViewDrawPort
{
public:
    virtual ~IQvEViewDrawPort() = default;

    // A camera-facing ribbon from a to b; texture null for the editor's path ribbon.
    virtual void DrawSegment(const CQvEVector3& /*a*/, const CQvEVector3& /*b*/, float /*width*/, uint32_t /*colour*/,
                             const char* /*texture*/)
    {
    }
    // A camera-facing point marker.
    virtual void DrawMarker(const CQvEVector3& /*centre*/, float /*size*/, uint32_t /*colour*/) {}
    // The editor's display of one path: made, stepped, drawn (points of
    // three floats, the caller's) and freed.
    virtual void* PathDisplayNew() { return nullptr; }
    virtual void PathDisplayUpdate(void* /*display*/, float /*seconds*/) {}
    virtual void PathDisplayDraw(void* /*display*/, const float* /*points*/, int /*count*/, bool /*closed*/,
                                 int /*selected*/)
    {
    }
    virtual void PathDisplayDelete(void* /*display*/) {}
};

inline IQvEViewDrawPort& QvEViewDrawPort() { return TQvnPort<IQvEViewDrawPort>::Get(); }
// The caller keeps ownership; null puts the "none" answers back.
inline void QvESetViewDrawPort(IQvEViewDrawPort* port) { TQvnPort<IQvEViewDrawPort>::Set(port); }
