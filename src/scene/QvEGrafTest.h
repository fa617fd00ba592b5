// A test object: a model playing an animation, which can hang from another
// test object (picked by name) at one of its children or bones.
#pragma once

#include <cstdint>

#include "core/QvEString.h"
#include "core/math/QvEMath.h"
#include "reflection/QvEObjectHandle.h"
#include "scene/QvE3DObject.h"
#include "scene/anim/QvEAnim.h"
#include "scene/anim/QvEAnimPose.h"

class CQvEGrafTest : public CQvE3DObject
{
public:
    CQvEGrafTest();
    ~CQvEGrafTest() override;

    // Loads its model, starts its animation at time 0, hangs from its parent
    // and takes its place and yaw.
    void ReInit() override;
    // Plays the animation at its speed, looping, and turns at its turn speed.
    bool FrameMove(float dt) override;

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

private:
    void ApplyAnimation();
    // The parent is another scene object, which may go first: forget it then.
    void ForgetDeadParent();

    CQvEAnim m_tAnim;
    CQvEAnimPose m_tPose;
    CQvEObjectHandle m_tParent;
};
