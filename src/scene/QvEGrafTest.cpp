#include "scene/QvEGrafTest.h"

#include <algorithm>
#include <cmath>

#include "platform/d3dx/D3DXMath.h"
#include "scene/QvEScene.h"
#include "scene/model/QvEModelResource.h"

int32_t CQvEGrafTest::s_iType = -1;

CQvEGrafTest::CQvEGrafTest() = default;

CQvEGrafTest::~CQvEGrafTest() { ForgetDeadParent(); }

void CQvEGrafTest::ForgetDeadParent()
{
    // Not in the parent's child list: a parent that is gone is only forgotten.
    if (m_pParent && !m_tParent.Get())
    {
        m_pParent = nullptr;
        CQvE3DObject::m_iParentBone = -1;
        InvalidateTransform();
    }
}

void CQvEGrafTest::ReInit()
{
    CQvE3DObject::ReInit();
    if (!m_Qom.IsEmpty())
        LoadModel(m_Qom.c_str(), "");
    SetScale(CQvEVector3(1.0f, 1.0f, 1.0f));
    // Its radius: the larger half-extent of its model's box across the ground.
    const CQvEBox box = m_tModel.GetBoundingBox();
    if (!m_tModel.IsEmpty() && box.max.x >= box.min.x && box.max.z >= box.min.z)
        m_fCapsuleFactor = std::max(box.max.x - box.min.x, box.max.z - box.min.z) * 0.5f;

    m_tPose.Build(nullptr);
    if (m_Qva.IsEmpty())
        m_tAnim.Release();
    else
    {
        m_tAnim.Set(m_Qva.c_str());
        m_tPose.Build(this);
        m_tPose.AddAnim(m_tAnim);
    }
    m_fQvaTime = 0.0f;
    ApplyAnimation();

    // The parent is another object of the scene, by name; then, when named, its child.
    if (m_tParent.GetIndex() != 0)
    {
        // Hung from an earlier parent: let go of it first.
        if (m_tParent.Get() == m_pParent)
            SetParentBone(nullptr, -1);
        m_tParent = CQvEObjectHandle();
        ForgetDeadParent();
    }
    CQvE3DObject* parent = nullptr;
    if (!m_Parent.IsEmpty() && CQvEScene::s_pCurrent)
        if (CQvEGenericObject* found = CQvEScene::s_pCurrent->FindObject(m_Parent.c_str(), s_iType))
            if (found != this)
                parent = static_cast<CQvE3DObject*>(found);
    if (parent && !m_ParentChild.IsEmpty())
        if (CQvE3DObject* child = parent->FindChild(m_ParentChild.c_str(), -1))
            parent = child;
    if (parent)
    {
        const CQvEModelResource* res = parent->m_tModel.GetResource();
        const uint32_t bones = res ? res->m_arrBones.count : 0;
        const bool onBone = m_iParentBone >= 0 && static_cast<uint32_t>(m_iParentBone) < bones;
        SetParentBone(parent, onBone ? m_iParentBone : -1);
        m_tParent = CQvEObjectHandle(parent, &parent->m_iRefCount);
    }

    CQvEQuaternion yaw;
    plat::D3DXQuaternionRotationYawPitchRoll(&yaw, m_fYaw, 0.0f, 0.0f);
    SetLocalPosition(m_vPosInitial);
    SetLocalRotation(yaw);
}

bool CQvEGrafTest::FrameMove(float dt)
{
    ForgetDeadParent();
    const float duration = m_tAnim.GetDuration();
    if (duration > 0.0f)
    {
        m_fQvaTime = std::fmod(m_fQvaTime + dt * m_fQvaSpeed, duration);
        if (m_fQvaTime < 0.0f)
            m_fQvaTime += duration;
        ApplyAnimation();
    }
    if (m_fRotSpeed != 0.0f)
    {
        m_fYaw += m_fRotSpeed * dt;
        CQvEQuaternion yaw;
        plat::D3DXQuaternionRotationYawPitchRoll(&yaw, m_fYaw, 0.0f, 0.0f);
        SetLocalRotation(yaw);
    }
    return false;
}

void CQvEGrafTest::ApplyAnimation()
{
    if (!m_tPose.m_pRoot || !m_tAnim.GetResource())
        return;
    m_tAnim.GetPose(m_tPose, m_fQvaTime);
    m_tPose.Apply();
}
