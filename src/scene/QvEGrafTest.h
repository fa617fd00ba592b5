// A test object: a model playing an animation, which can hang from another
// test object (picked by name) at one of its children or bones.
#pragma once

#include <cstdint>

#include "core/QvEMath.h"
#include "core/QvEString.h"
#include "scene/QvE3DObject.h"

// Pending: loads its model and animation and attaches itself to its parent on re-initialisation.
class CQvEGrafTest : public CQvE3DObject
{
public:
    CQvEGrafTest();
    ~CQvEGrafTest() override;

    static int32_t s_iType;

    CQvEVector3 m_vPosInitial{0.0f, 0.0f, 0.0f};
    CQvEString m_Qom;
    CQvEString m_Qva;
    float m_fQvaSpeed = 0.0f;
    float m_fQvaTime = 0.0f;
    float m_fRotSpeed = 0.0f;
    float m_fYaw = 0.0f;
    bool m_bShowAnimTime = false;
    CQvEString m_Parent;
    CQvEString m_ParentChild;
    int32_t m_iParentBone = 0;
};
