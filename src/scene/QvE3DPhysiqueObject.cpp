#include "scene/QvE3DPhysiqueObject.h"

#include "scene/QvEShadowEngine.h"

void CQvE3DPhysiqueObject::UpdateBones()
{
    // Pending: recomputes the bone matrices from the pose.
    m_bBonesDirty = false;
}

CQvEMatrix CQvE3DPhysiqueObject::GetBoneModelMatrix(int32_t)
{
    // Pending: the bone's model-space matrix; without a skeleton every bone sits at the origin.
    return CQvEMatrix();
}

CQvEMatrix CQvE3DPhysiqueObject::GetBoneWorldMatrix(int32_t bone)
{
    if (m_bBonesDirty)
        UpdateBones();
    return GetBoneModelMatrix(bone) * GetWorldMatrix();
}

bool CQvE3DPhysiqueObject::CastsShadow()
{
    return (CQvEShadowEngine::GetGlobalState() & CQvEShadowEngine::STATE_PHYSIQUES_CAST) != 0;
}

bool CQvE3DPhysiqueObject::ReceivesShadow()
{
    return (CQvEShadowEngine::GetGlobalState() & CQvEShadowEngine::STATE_PHYSIQUES_RECEIVE) != 0;
}
