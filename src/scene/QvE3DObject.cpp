#include "scene/QvE3DObject.h"

#include "core/QvEConstants.h"

CQvE3DObject::CQvE3DObject()
    : m_vCachedPosition(UNDEFINED_VECTOR3)
    , m_fCachedRadius(UNDEFINED_FLOAT)
{
}

CQvE3DObject::~CQvE3DObject() = default;
