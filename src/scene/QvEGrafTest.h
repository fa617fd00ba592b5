// A test object: a model playing an animation, which can hang from another
// test object (picked by name) at one of its children or bones.
#pragma once

#include <cstdint>

#include "core/QvEMath.h"
#include "core/QvEString.h"
#include "scene/QvE3DObject.h"

class CQvEGrafTest : public CQvE3DObject
{
public:
    CQvEGrafTest();
    ~CQvEGrafTest() override;

    // Loads its model and takes its place and yaw.
    // Pending: playing "qva" and hanging from the "parent" object's bone wait for the animation queue
    // and physique skinning, which only record their requests yet.
    void ReInit() override;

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
