// Every object placed in the 3-D scene: transform, hierarchy, model, bounds.
// Such objects hold matrices, so they are allocated on a 16-byte boundary
// (new and delete pick the aligned forms from the class's alignment).
#pragma once

#include "core/QvEMath.h"
#include "scene/QvEGenericObject.h"

class alignas(16) CQvE3DObject : public CQvEGenericObject
{
public:
    CQvE3DObject();
    ~CQvE3DObject() override;

    // Pending: transform, hierarchy, model and bounds arrive with the scene's own work.
    CQvEVector3 m_vCachedPosition;
    float m_fCachedRadius;
};
