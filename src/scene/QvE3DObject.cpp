#include "scene/QvE3DObject.h"

#include <cmath>
#include <cstring>

#include "core/QvECase.h"
#include "core/math/QvETriangleEx.h"
#include "scene/QvE3DPhysiqueObject.h"
#include "scene/QvECamera.h"
#include "scene/QvEMatrixHelpers.h"
#include "scene/QvERenderContext.h"
#include "scene/QvEScene.h"
#include "scene/QvESceneHooks.h"
#include "scene/QvEShadowEngine.h"
#include "scene/model/QvEMeshInterface.h"
#include "scene/model/QvEModelDraw.h"
#include "scene/model/QvEModelResource.h"
#include "scene/trees/QvEBoxTree.h"

namespace {

const CQvEVector3 kUnitScale(1.0f, 1.0f, 1.0f);

bool IsUnitScale(const CQvEVector3& s) { return s == kUnitScale; }

bool NamesEqualNoCase(const char* a, const char* b) { return QvStrICmp(a, b) == 0; }

} // namespace

CQvE3DObject::CQvE3DObject(CQvE3DObject* parent) : m_pParent(parent)
{
    QvInvalidate(m_mLocal.m[0][0]);
    QvInvalidate(m_mWorld.m[0][0]);
    QvInvalidate(m_tLocalBounds.min.x);
    QvInvalidate(m_tWorldBox.min.x);
    QvInvalidate(m_tSphere.m_vCenter.x);
    QvInvalidate(m_tSphereCopy.m_vCenter.x);
    m_vWorldPosition = CQvEVector3::Invalid;
    QvInvalidate(m_qWorldRotation.x);
    m_vForward = CQvEVector3::Invalid;
    m_tShadowLink.Reset(this);
}

CQvE3DObject::CQvE3DObject(const CQvE3DObject& other) : CQvE3DObject(nullptr)
{
    m_fOpacity = other.m_fOpacity;
    m_uTagWord = other.m_uTagWord;
    m_vLocalPosition = other.m_vLocalPosition;
    m_qLocalRotation = other.m_qLocalRotation;
    m_vScale = other.m_vScale;
    m_fCapsuleFactor = other.m_fCapsuleFactor;
    {
        CQvEReadWriteLock& lock = CQvEModel::GetLock();
        lock.LockWrite();
        m_tModel = other.m_tModel;
        lock.UnlockWrite();
    }
    for (CQvE3DObject* child = other.m_pFirstChild; child; child = child->m_pNextSibling)
    {
        CQvE3DObject* copy;
        if (CQvE3DPhysiqueObject* physique = child->GetPhysique())
            copy = new CQvE3DPhysiqueObject(*physique);
        else
            copy = new CQvE3DObject(*child);
        AddChild(copy);
    }
    m_uObjectFlags = other.m_uObjectFlags & 0xFFFF0000u;
    m_Name = other.m_Name;
    InvalidatePosition();
    InvalidateRotation();
    m_tSphere = other.m_tSphere;
}

CQvE3DObject::~CQvE3DObject()
{
    if (CQvEScene* scene = CQvEScene::s_pCurrent)
    {
        if (g_tSceneHooks.detach3DObject)
            g_tSceneHooks.detach3DObject(this);
        scene->m_tContainer.Remove(this);
    }
    // Not the virtual one: the derived parts are gone already.
    CQvE3DObject::ClearHierarchy();
    CQvEReadWriteLock& lock = CQvEModel::GetLock();
    lock.LockWrite();
    m_tModel = CQvEModel();
    lock.UnlockWrite();
}

int CQvE3DObject::GetTag() const { return m_uTagWord >= 0xFFFF0000u ? 0 : static_cast<int>(m_uTagWord >> 16); }

void CQvE3DObject::DeleteChildren()
{
    while (CQvE3DObject* child = m_pFirstChild)
    {
        m_pFirstChild = child->m_pNextSibling;
        child->m_pNextSibling = nullptr;
        child->m_pParent = nullptr;
        delete child;
    }
}

void CQvE3DObject::ClearHierarchy()
{
    if (g_tSceneHooks.editorForget)
        g_tSceneHooks.editorForget(this);
    if (m_pParent)
        m_pParent->RemoveChild(this);
    DeleteChildren();
    if (!m_tModel.IsEmpty())
    {
        CQvEReadWriteLock& lock = CQvEModel::GetLock();
        lock.LockWrite();
        m_tModel = CQvEModel();
        lock.UnlockWrite();
    }
    delete m_pPhysicsData;
    m_pPhysicsData = nullptr;
}

void CQvE3DObject::AddChild(CQvE3DObject* child)
{
    if (!child || child == this)
        return;
    // A child sits in one list only.
    if (child->m_pParent)
        child->m_pParent->RemoveChild(child);
    child->m_pNextSibling = nullptr;
    CQvE3DObject** link = &m_pFirstChild;
    while (*link)
        link = &(*link)->m_pNextSibling;
    *link = child;
    child->m_pParent = this;
}

void CQvE3DObject::RemoveChild(CQvE3DObject* child)
{
    for (CQvE3DObject** link = &m_pFirstChild; *link; link = &(*link)->m_pNextSibling)
    {
        if (*link == child)
        {
            *link = child->m_pNextSibling;
            child->m_pNextSibling = nullptr;
            child->m_pParent = nullptr;
            return;
        }
    }
}

void CQvE3DObject::SetParentBone(CQvE3DObject* parent, int32_t bone)
{
    m_pParent = parent;
    if (CQvE3DPhysiqueObject* physique = parent ? parent->GetPhysique() : nullptr)
    {
        physique->MarkBonesNeeded();
        m_iParentBone = bone;
    }
    else
    {
        m_iParentBone = -1;
    }
}

// --- models -----------------------------------------------------------------

void CQvE3DObject::SetModel(CQvEModel model)
{
    if (model != m_tModel)
    {
        CQvEReadWriteLock& lock = CQvEModel::GetLock();
        lock.LockWrite();
        m_tModel = model;
        lock.UnlockWrite();
        m_uObjectFlags |= OBJ_HAS_MODEL | OBJ_MOVED;
        InvalidateTransform();
        QvInvalidate(m_tLocalBounds.min.x);
        QvInvalidate(m_tWorldBox.min.x);
        MarkMoved();
    }
    // The caller's temporary reference goes with `model`, under the lock.
    CQvEReadWriteLock& lock = CQvEModel::GetLock();
    lock.LockWrite();
    model = CQvEModel();
    lock.UnlockWrite();
}

void CQvE3DObject::LoadModel(const char* file, const char* key) { SetModel(CQvEModel::Load(file, key)); }

void CQvE3DObject::SetModelByName(const char* file, const char* key)
{
    if (file && !m_tModel.IsEmpty() && QvStrICmp(m_tModel.GetFileName(), file) == 0)
        return;
    LoadModel(file, key);
}

void CQvE3DObject::SetModelWithChildren(CQvEModel model)
{
    uint32_t children = 0;
    for (CQvE3DObject* child = m_pFirstChild; child; child = child->m_pNextSibling)
        ++children;
    if (model == m_tModel && children == model.GetChildCount())
        return;
    DeleteChildren();
    delete m_pPhysicsData;
    m_pPhysicsData = nullptr;
    SetModel(model);
    for (uint32_t i = 0; i < model.GetChildCount(); ++i)
    {
        const CQvEModel childModel = model.GetChild(i);
        CQvE3DObject* child = new CQvE3DObject(nullptr);
        child->m_iId = TakeNextId();
        if (childModel.GetParentBone() != -1)
            child->SetParentBone(this, childModel.GetParentBone());
        else
            child->m_pParent = this;
        const char* key = childModel.GetKey();
        const size_t length = std::strlen(key);
        child->m_Name = length > 4 ? key + 4 : "";
        child->SetModelWithChildren(childModel);
        child->m_uObjectFlags &= ~OBJ_HAS_MODEL;
        child->SetWorldTransform(childModel.GetLocalMatrix() * GetWorldMatrix());
        AddChild(child);
    }
}

void CQvE3DObject::LoadModelWithChildren(const char* file, const char* key)
{
    if (!file)
        file = "";
    if (!key)
        key = "";
    uint32_t children = 0;
    for (CQvE3DObject* child = m_pFirstChild; child; child = child->m_pNextSibling)
        ++children;
    const CQvEString wanted = CQvEModel::MakeKey(file, key);
    if (!m_tModel.IsEmpty() && NamesEqualNoCase(m_tModel.GetFileName(), file) &&
        NamesEqualNoCase(m_tModel.GetKey(), wanted.c_str()) && children == m_tModel.GetChildCount())
        return;
    SetModelWithChildren(CQvEModel::Load(file, key));
}

bool CQvE3DObject::IsLoaded() const
{
    if (!m_tModel.IsLoaded())
        return false;
    for (const CQvE3DObject* child = m_pFirstChild; child; child = child->m_pNextSibling)
        if (!child->IsLoaded())
            return false;
    return true;
}

void CQvE3DObject::SubmitRender(const float* parentOpacity, const bool* fade, const void* shader)
{
    if (m_fOpacity > 1.1920929e-6f)
    {
        float alpha = m_fOpacity;
        if (fade && *fade)
            alpha *= m_tShadowLink.m_fOpacityFactor;
        if (alpha > 1.1920929e-6f)
        {
            GetWorldMatrix();
            if ((m_uObjectFlags & OBJ_DRAWN_BEHIND) && !shader && g_tModelDrawHooks.queueObject)
                g_tModelDrawHooks.queueObject(this, alpha, 3);
            else
                m_tModel.RenderObject(this, alpha, 3, shader);
        }
        if (m_pFirstChild)
            m_pFirstChild->SubmitRender(&m_fOpacity, fade, shader);
    }
    if (m_pNextSibling)
        m_pNextSibling->SubmitRender(parentOpacity, fade, shader);
}

CQvE3DObject* CQvE3DObject::FindChild(const char* name, int tag)
{
    if (!name)
        return nullptr;
    const char* key = m_tModel.GetKey();
    if (((tag == -1 || tag == GetTag()) && NamesEqualNoCase(m_Name.c_str(), name)) || std::strcmp(key, name) == 0 ||
        (std::strncmp(key, "MOD_", 4) == 0 && NamesEqualNoCase(key + 4, name)))
        return this;
    for (CQvE3DObject* child = m_pFirstChild; child; child = child->m_pNextSibling)
        if (CQvE3DObject* found = child->FindChild(name, tag))
            return found;
    return nullptr;
}

CQvE3DObject* CQvE3DObject::FindByModelKey(const char* key)
{
    if (!key)
        return nullptr;
    if (NamesEqualNoCase(m_tModel.GetKey(), key))
        return this;
    for (CQvE3DObject* child = m_pFirstChild; child; child = child->m_pNextSibling)
        if (CQvE3DObject* found = child->FindByModelKey(key))
            return found;
    return nullptr;
}

// --- transforms -------------------------------------------------------------

CQvEMatrix CQvE3DObject::GetParentBoneMatrix()
{
    CQvE3DPhysiqueObject* physique = m_pParent ? m_pParent->GetPhysique() : nullptr;
    return physique ? physique->GetBoneWorldMatrix(m_iParentBone) : CQvEMatrix();
}

bool CQvE3DObject::GetChainStamp(uint32_t& stamp)
{
    if (QvIsInvalid(m_mWorld.m[0][0]) || m_uWorldStamp > g_tAppView.m_uFrameCounter)
        return false;
    if (m_pParent && m_iParentBone != -1)
    {
        CQvE3DPhysiqueObject* physique = m_pParent->GetPhysique();
        if (physique && physique->AreBonesDirty())
            return false;
    }
    if (!m_pParent)
    {
        stamp = m_uWorldStamp;
        return true;
    }
    uint32_t parentStamp = 0;
    if (!m_pParent->GetChainStamp(parentStamp))
        return false;
    stamp = parentStamp + 1 > m_uWorldStamp ? parentStamp + 1 : m_uWorldStamp;
    return true;
}

const CQvEMatrix& CQvE3DObject::GetWorldMatrix()
{
    uint32_t stamp = 0;
    if (!GetChainStamp(stamp) || m_uWorldStamp < stamp)
        RebuildWorldMatrix();
    return m_mWorld;
}

void CQvE3DObject::RebuildWorldMatrix()
{
    QvInvalidate(m_tWorldBox.min.x);
    m_uWorldStamp = g_tAppView.m_uFrameCounter;
    if (QvIsInvalid(m_mLocal.m[0][0]))
    {
        m_mLocal = MatrixFromRotationTranslation(m_qLocalRotation, m_vLocalPosition);
        if (!IsUnitScale(m_vScale))
        {
            CQvEMatrix scale;
            plat::D3DXMatrixScaling(&scale, m_vScale.x, m_vScale.y, m_vScale.z);
            m_mLocal = scale * m_mLocal;
        }
    }
    if (!m_pParent)
    {
        m_mWorld = m_mLocal;
        m_vWorldPosition = m_vLocalPosition;
        m_qWorldRotation = m_qLocalRotation;
    }
    else
    {
        CQvEMatrix parentMatrix;
        if (m_iParentBone == -1)
        {
            parentMatrix = m_pParent->GetWorldMatrix();
            m_qWorldRotation = m_qLocalRotation * m_pParent->m_qWorldRotation;
        }
        else
        {
            parentMatrix = GetParentBoneMatrix();
            m_qWorldRotation = m_qLocalRotation * QuaternionFromMatrix(parentMatrix);
        }
        m_mWorld = m_mLocal * parentMatrix;
        m_vWorldPosition = CQvEVector3(m_mWorld.m[3][0], m_mWorld.m[3][1], m_mWorld.m[3][2]);
    }
    // The world rotation holds no scale.
    CQvEVector3 product = m_vScale;
    for (CQvE3DObject* ancestor = m_pParent; ancestor; ancestor = ancestor->m_pParent)
    {
        if (!IsUnitScale(ancestor->m_vScale))
        {
            product.x *= ancestor->m_vScale.x;
            product.y *= ancestor->m_vScale.y;
            product.z *= ancestor->m_vScale.z;
        }
    }
    if (!IsUnitScale(product))
    {
        CQvEMatrix unscale;
        plat::D3DXMatrixScaling(&unscale, 1.0f / product.x, 1.0f / product.y, 1.0f / product.z);
        m_qWorldRotation = QuaternionFromMatrix(m_mWorld * unscale);
    }
}

void CQvE3DObject::SetOpacityRecursive(float opacity)
{
    m_fOpacity = opacity < 0.0f ? 0.0f : (opacity > 1.0f ? 1.0f : opacity);
    for (CQvE3DObject* child = m_pFirstChild; child; child = child->m_pNextSibling)
        child->SetOpacityRecursive(m_fOpacity);
}

CQvEVector3 CQvE3DObject::GetWorldPosition()
{
    if (!m_pParent)
        return m_vLocalPosition;
    GetWorldMatrix();
    return m_vWorldPosition;
}

CQvEVector3 CQvE3DObject::GetWorldScale()
{
    if (!m_pParent)
        return m_vScale;
    if (IsUnitScale(m_vScale))
        return m_pParent->GetWorldScale();
    return GetMatrixRowLengths(GetWorldMatrix());
}

CQvEVector3 CQvE3DObject::GetDirection()
{
    if (QvIsInvalid(m_vForward.x))
    {
        GetWorldMatrix();
        CQvEMatrix rotation;
        plat::D3DXMatrixRotationQuaternion(&rotation, &m_qWorldRotation);
        m_vForward = CQvEVector3(0.0f, 0.0f, 1.0f);
        m_vForward.TransformNormal(rotation);
    }
    return m_vForward;
}

void CQvE3DObject::DeriveLocalPosition(const CQvEVector3& world)
{
    if (!m_pParent)
    {
        m_vLocalPosition = world;
    }
    else if (m_iParentBone == -1)
    {
        m_pParent->GetWorldMatrix();
        const CQvEVector3 origin = m_pParent->m_pParent ? m_pParent->m_vWorldPosition : m_pParent->m_vLocalPosition;
        CQvEVector3 local = world - origin;
        const CQvEQuaternion& q = m_pParent->m_qWorldRotation;
        if (!(std::fabs(q.w - 1.0f) < 0.0001f))
        {
            CQvEMatrix rotation;
            const CQvEQuaternion conjugate = QuaternionConjugate(q);
            plat::D3DXMatrixRotationQuaternion(&rotation, &conjugate);
            local.TransformNormal(rotation);
        }
        m_vLocalPosition = local;
    }
    else
    {
        CQvEMatrix inverse;
        const CQvEMatrix bone = GetParentBoneMatrix();
        if (!plat::D3DXMatrixInverse(&inverse, nullptr, &bone))
            inverse = CQvEMatrix();
        CQvEVector3 local = world;
        local.TransformCoord(inverse);
        m_vLocalPosition = local;
    }
    m_mLocal.m[3][0] = m_vLocalPosition.x;
    m_mLocal.m[3][1] = m_vLocalPosition.y;
    m_mLocal.m[3][2] = m_vLocalPosition.z;
}

void CQvE3DObject::SetPosition(const CQvEVector3& world)
{
    InvalidatePosition();
    m_vWorldPosition = world;
    DeriveLocalPosition(world);
}

void CQvE3DObject::SetRotation(const CQvEQuaternion& world)
{
    InvalidateRotation();
    m_qWorldRotation = world;
    if (!m_pParent)
    {
        m_qLocalRotation = world;
        return;
    }
    CQvEQuaternion parentRotation;
    if (m_iParentBone == -1)
    {
        m_pParent->GetWorldMatrix();
        parentRotation = m_pParent->m_qWorldRotation;
    }
    else
    {
        parentRotation = QuaternionFromMatrix(GetParentBoneMatrix());
    }
    const CQvEQuaternion local = world * QuaternionConjugate(parentRotation);
    plat::D3DXQuaternionNormalize(&m_qLocalRotation, &local);
    QvInvalidate(m_mLocal.m[0][0]);
}

void CQvE3DObject::SetLocalPosition(const CQvEVector3& position)
{
    if (!m_pParent)
    {
        SetPosition(position);
        return;
    }
    m_vLocalPosition = position;
    InvalidatePosition();
}

void CQvE3DObject::SetLocalRotation(const CQvEQuaternion& rotation)
{
    if (!m_pParent)
    {
        SetRotation(rotation);
        return;
    }
    m_qLocalRotation = rotation;
    InvalidateRotation();
}

void CQvE3DObject::SetScale(const CQvEVector3& scale)
{
    const float difference = std::fabs(scale.x - 1.0f) + std::fabs(scale.y - 1.0f) + std::fabs(scale.z - 1.0f);
    if (difference <= 0.0001f || QvIsInvalid(scale.x))
        m_vScale = kUnitScale;
    else
        m_vScale = scale;
    InvalidateTransform();
}

void CQvE3DObject::SetUniformScale(float scale)
{
    m_vScale = CQvEVector3(scale, scale, scale);
    InvalidateTransform();
}

void CQvE3DObject::SetWorldMatrix(const CQvEMatrix& matrix)
{
    m_mWorld = matrix;
    m_vWorldPosition = CQvEVector3(matrix.m[3][0], matrix.m[3][1], matrix.m[3][2]);
    m_qWorldRotation = QuaternionFromMatrix(matrix);
    m_uObjectFlags |= OBJ_MOVED;
    QvInvalidate(m_tWorldBox.min.x);
    m_vForward = CQvEVector3::Invalid;
    if (!m_pParent)
    {
        m_mLocal = matrix;
        m_vLocalPosition = m_vWorldPosition;
        m_qLocalRotation = m_qWorldRotation;
    }
    // Children compare their stamps with this one: a placement of this frame makes them rebuild.
    m_uWorldStamp = g_tAppView.m_uFrameCounter;
}

void CQvE3DObject::SetWorldTransform(const CQvEMatrix& matrix)
{
    m_mWorld = matrix;
    m_qWorldRotation = QuaternionFromMatrix(matrix);
    m_vScale = GetMatrixRowLengths(matrix);
    m_vWorldPosition = CQvEVector3(matrix.m[3][0], matrix.m[3][1], matrix.m[3][2]);
    if (m_pParent)
    {
        CQvEMatrix inverse;
        const CQvEMatrix parentMatrix =
            m_iParentBone == -1 ? CQvEMatrix(m_pParent->GetWorldMatrix()) : GetParentBoneMatrix();
        if (!plat::D3DXMatrixInverse(&inverse, nullptr, &parentMatrix))
            inverse = CQvEMatrix();
        m_mLocal = matrix * inverse;
        m_qLocalRotation = QuaternionFromMatrix(m_mLocal);
        m_vLocalPosition = CQvEVector3(m_mLocal.m[3][0], m_mLocal.m[3][1], m_mLocal.m[3][2]);
    }
    else
    {
        m_mLocal = matrix;
        m_qLocalRotation = m_qWorldRotation;
        m_vLocalPosition = m_vWorldPosition;
    }
    m_vForward = CQvEVector3::Invalid;
    QvInvalidate(m_tSphere.m_vCenter.x);
    QvInvalidate(m_tWorldBox.min.x);
    // Every descendant, however deep or wide the hierarchy.
    TQvEDArray<CQvE3DObject*> pending;
    for (CQvE3DObject* child = m_pFirstChild; child; child = child->m_pNextSibling)
        pending.Append(child);
    while (pending.count)
    {
        CQvE3DObject* object = pending[pending.count - 1];
        pending.SetCount(pending.count - 1);
        object->InvalidateTransform();
        for (CQvE3DObject* child = object->m_pFirstChild; child; child = child->m_pNextSibling)
            pending.Append(child);
    }
    m_uWorldStamp = g_tAppView.m_uFrameCounter;
    MarkMoved();
}

void CQvE3DObject::MarkMoved()
{
    m_uObjectFlags |= OBJ_MOVED;
    if (CQvEScene::s_pCurrent)
        m_uMoveStamp = CQvEScene::s_pCurrent->m_uRenderCounter;
    m_uVisibilityStamp = 0;
}

void CQvE3DObject::InvalidateCaches(bool position, bool rotation)
{
    if (position)
    {
        m_vWorldPosition = CQvEVector3::Invalid;
        QvInvalidate(m_tSphere.m_vCenter.x);
    }
    if (rotation)
        QvInvalidate(m_qWorldRotation.x);
    QvInvalidate(m_mWorld.m[0][0]);
    m_vForward = CQvEVector3::Invalid;
    QvInvalidate(m_mLocal.m[0][0]);
    QvInvalidate(m_tWorldBox.min.x);
    MarkMoved();
}

void CQvE3DObject::InvalidatePosition() { InvalidateCaches(true, false); }

void CQvE3DObject::InvalidateRotation() { InvalidateCaches(false, true); }

void CQvE3DObject::InvalidateTransform() { InvalidateCaches(true, true); }

void CQvE3DObject::GetPivot(CQvEVector3& out)
{
    const CQvEPhysicsData* data = m_pPhysicsData;
    CQvE3DPhysiqueObject* physique = GetPhysique();
    if (data && (data->m_uPivotFlags & CQvEPhysicsData::PIVOT_ON_BONE) && physique)
    {
        out = data->m_vPivot;
        out.TransformCoord(physique->GetBoneModelMatrix(0));
        return;
    }
    // Without physics data the pivot is the centre of the bounds.
    out = GetLocalBounds().GetCenter();
    if (data)
        out += data->m_vPivot;
}

void CQvE3DObject::GetWorldPivot(CQvEVector3& out)
{
    GetPivot(out);
    out.TransformCoord(GetWorldMatrix());
}

void CQvE3DObject::PlaceAtPivot(const CQvEVector3& point, const CQvEQuaternion& rotation)
{
    SetRotation(rotation);
    CQvEVector3 pivot;
    GetWorldPivot(pivot);
    SetPosition(point - (pivot - GetWorldPosition()));
}

// --- bounds, visibility, shadows ----------------------------------------------

const CQvEBox& CQvE3DObject::GetLocalBounds()
{
    EnsureLocalBounds();
    return m_tLocalBounds;
}

const CQvESphere& CQvE3DObject::GetBoundingSphere()
{
    EnsureBoundingSphere();
    return m_tSphere;
}

const CQvESphere& CQvE3DObject::GetBoundingSphereCopy()
{
    EnsureBoundingSphere();
    return m_tSphereCopy;
}

void CQvE3DObject::EnsureLocalBounds()
{
    if (!QvIsInvalid(m_tLocalBounds.min.x))
        return;
    QvInvalidate(m_tWorldBox.min.x);
    QvInvalidate(m_tSphere.m_vCenter.x);
    m_tLocalBounds = m_tModel.GetBoundingBox();
    if (!m_pFirstChild)
        return;
    CQvEMatrix inverse;
    const CQvEMatrix& world = GetWorldMatrix();
    if (!plat::D3DXMatrixInverse(&inverse, nullptr, &world))
        inverse = CQvEMatrix();
    TQvEDArray<CQvE3DObject*> pending;
    for (CQvE3DObject* child = m_pFirstChild; child; child = child->m_pNextSibling)
        pending.Append(child);
    while (pending.count)
    {
        CQvE3DObject* object = pending[pending.count - 1];
        pending.SetCount(pending.count - 1);
        const CQvEBox box = object->m_tModel.GetBoundingBox();
        if (!(box.max.x < box.min.x || box.max.y < box.min.y || box.max.z < box.min.z))
        {
            const CQvEMatrix toLocal = object->GetWorldMatrix() * inverse;
            for (unsigned i = 0; i < 8; ++i)
            {
                CQvEVector3 corner((i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y,
                                   (i & 4) ? box.max.z : box.min.z);
                corner.TransformCoord(toLocal);
                m_tLocalBounds.AddPoint(corner);
            }
        }
        for (CQvE3DObject* child = object->m_pFirstChild; child; child = child->m_pNextSibling)
            pending.Append(child);
    }
}

void CQvE3DObject::ComputeWorldBounds()
{
    const CQvEBox& local = GetLocalBounds();
    const CQvEMatrix& world = GetWorldMatrix();
    if (local.max.x < local.min.x || local.max.y < local.min.y || local.max.z < local.min.z)
    {
        const CQvEVector3 position(world.m[3][0], world.m[3][1], world.m[3][2]);
        for (int i = 0; i < 3; ++i)
        {
            m_tWorldOBox.axis[i].dir = CQvEVector3(i == 0, i == 1, i == 2);
            m_tWorldOBox.axis[i].extent = 1.0f;
        }
        m_tWorldOBox.center = position;
        m_tWorldBox = CQvEBox(position, position);
    }
    else
    {
        const float half[3] = {(local.max.x - local.min.x) * 0.5f, (local.max.y - local.min.y) * 0.5f,
                               (local.max.z - local.min.z) * 0.5f};
        for (int i = 0; i < 3; ++i)
        {
            const CQvEVector3 row(world.m[i][0] * half[i], world.m[i][1] * half[i], world.m[i][2] * half[i]);
            const float length = row.Length();
            m_tWorldOBox.axis[i].dir = length > 0.0f ? row / length : CQvEVector3(1.0f, 0.0f, 0.0f);
            m_tWorldOBox.axis[i].extent = length;
        }
        m_tWorldOBox.center = local.GetCenter();
        m_tWorldOBox.center.TransformCoord(world);
        m_tWorldBox = CQvEBox();
        m_tWorldBox.AddOrientedBox(m_tWorldOBox);
    }
    m_tShadowLink.m_uFlags |= CQvEShadowLink::MERGED_STALE;
}

void CQvE3DObject::EnsureWorldBounds()
{
    // A stale world matrix marks the box invalid while it is rebuilt.
    GetWorldMatrix();
    if (QvIsInvalid(m_tWorldBox.min.x))
        ComputeWorldBounds();
}

void CQvE3DObject::EnsureBoundingSphere()
{
    if (!QvIsInvalid(m_tSphere.m_vCenter.x))
        return;
    if (m_pFirstChild)
    {
        EnsureWorldBounds();
        const CQvEBox& local = GetLocalBounds();
        m_tSphere.m_vCenter = m_tWorldBox.GetCenter();
        m_tSphere.m_fRadius = (local.max - local.min).Length() * 0.5f;
    }
    else
    {
        const CQvESphere model = m_tModel.GetBoundingSphere();
        m_tSphere.m_vCenter = model.m_vCenter;
        m_tSphere.m_vCenter.TransformCoord(GetWorldMatrix());
        const CQvEVector3 scale = GetWorldScale();
        float largest = scale.x > scale.y ? scale.x : scale.y;
        largest = largest > scale.z ? largest : scale.z;
        m_tSphere.m_fRadius = model.m_fRadius * largest;
    }
    CopyBoundingSphere();
}

bool CQvE3DObject::IsVisible()
{
    CQvERenderContext* context = g_pRenderContext;
    if (!context)
        return true;
    const uint32_t frame = context->m_uFrameStamp;
    const bool storedThisFrame = m_uVisibilityStamp >= frame && m_uVisibilityStamp <= frame + 32;
    if (context->m_arrPushedCameras.count)
    {
        if (m_uVisibilityStamp == context->m_uCurrentStamp)
            return m_bVisibleInPass;
        EnsureWorldBounds();
        const CQvEScissor* scissor = context->GetScissor();
        const bool inside = !scissor || scissor->IsBoxInside(m_tWorldBox);
        m_bVisibleInPass = inside;
        m_bVisibleInFrame = inside || (m_bVisibleInFrame && storedThisFrame);
        m_uVisibilityStamp = context->m_uCurrentStamp;
        return inside;
    }
    if (storedThisFrame)
        return m_bVisibleInFrame;
    EnsureWorldBounds();
    CQvECamera* camera = context->m_pCamera;
    m_bVisibleInFrame = !camera || camera->IsBoxInFrustum(m_tWorldBox);
    m_uVisibilityStamp = context->m_uCurrentStamp;
    return m_bVisibleInFrame;
}

bool CQvE3DObject::IsWithinDrawDistance(const CQvEVector3& point, float& d2)
{
    const CQvEVector3 position = GetWorldPosition();
    const float dx = point.x - position.x;
    const float dz = point.z - position.z;
    d2 = dx * dx + dz * dz;
    if (!m_tModel.HasGeometry() || !(m_fOpacity > 1.1920929e-7f))
        return false;
    if (d2 <= g_tAppView.m_fDrawDistanceSq)
        return true;
    EnsureWorldBounds();
    const CQvEVector3 size = m_tWorldBox.max - m_tWorldBox.min;
    return size.x * size.y * size.z > 15.0f;
}

bool CQvE3DObject::IsNearCamera()
{
    CQvECamera* camera = g_pRenderContext ? g_pRenderContext->m_pCamera : nullptr;
    if (!camera)
        return false;
    float d2 = 0.0f;
    return IsWithinDrawDistance(camera->GetWorldPosition(), d2);
}

void CQvE3DObject::GetBallTreeCachePath(CQvEString& out) const
{
    out.Format("%sModels\\%s", g_tAppView.m_sDataFolder.c_str(), m_tModel.GetFileName());
    out.RemoveExtension();
    out += ".aux\\";
    const char* key = m_tModel.GetKey();
    out.AppendFormat("%s.ball.A", std::strlen(key) > 4 ? key + 4 : "");
}

CQvEBoxTree* CQvE3DObject::UpdateBoxTree()
{
    CQvEBoxTree* tree = m_tModel.GetBoxTree();
    if (!tree)
        return nullptr;
    CQvETransform placement;
    placement.Build(GetWorldMatrix(), GetWorldScale());
    tree->SetTransform(placement);
    return tree;
}

CQvEBallTree* CQvE3DObject::UpdateBallTree()
{
    if (!m_tModel.GetBallTree())
        BuildBallTree(false);
    CQvEBallTree* tree = m_tModel.GetBallTree();
    if (!tree)
        return nullptr;
    tree->SetOwner(this);
    CQvETransform placement;
    placement.Build(GetWorldMatrix(), GetWorldScale());
    tree->SetTransform(placement);
    // Spheres on bones follow the pose of now: the matrix changes only with
    // where the object stands, and a model of its own never changes owner.
    CQvE3DPhysiqueObject* physique = GetPhysique();
    if (physique && (tree->m_uFlags & CQvEBallTree::FOLLOW_BONES))
    {
        if (physique->AreBonesDirty())
            physique->UpdateBones();
        if (tree->m_uOwnerPose != physique->GetPoseStamp())
        {
            tree->m_uOwnerPose = physique->GetPoseStamp();
            tree->Invalidate();
        }
    }
    return tree;
}

void CQvE3DObject::BuildBallTree(bool write)
{
    if (m_tModel.IsEmpty())
        return;
    CQvEBallTree* tree = new CQvEBallTree;
    tree->SetOwner(this);
    CQvEString modelPath, cachePath;
    modelPath.Format("%sModels\\%s", g_tAppView.m_sDataFolder.c_str(), m_tModel.GetFileName());
    GetBallTreeCachePath(cachePath);
    tree->LoadOrBuild(modelPath.c_str(), cachePath.c_str(), write);
    m_tModel.SetBallTree(tree);
}

bool CQvE3DObject::SkinsVertices(const CQvEVector3* vertices)
{
    const CQvEModelResource* res = m_tModel.GetResource();
    CQvE3DPhysiqueObject* physique = GetPhysique();
    return res && physique && physique->GetBoneCount() != 0 && res->m_arrBones.count != 0 &&
           res->m_tMesh.m_arrPositions.count != 0 &&
           res->m_tMesh.m_arrSkin.count == res->m_tMesh.m_arrPositions.count &&
           (!vertices || vertices == res->m_tMesh.m_arrPositions.data);
}

CQvEVector3 CQvE3DObject::GetCollisionVertex(uint32_t vertex)
{
    const CQvEModelResource* res = m_tModel.GetResource();
    if (!res || vertex >= res->m_tMesh.m_arrPositions.count)
        return CQvEVector3(0.0f, 0.0f, 0.0f);
    const CQvEVector3& stored = res->m_tMesh.m_arrPositions[vertex];
    if (!SkinsVertices(nullptr))
        return stored;
    CQvEVector3 skinned;
    res->m_tMesh.m_arrSkin[vertex].SkinPoint(this, stored, skinned);
    return skinned;
}

void CQvE3DObject::BuildFaceTriangle(uint32_t face, CQvETriangleEx& out, uint32_t kind)
{
    const CQvEModelResource* res = m_tModel.GetResource();
    const TQvEDArray<uint32_t>* indices = res ? &res->m_tMesh.m_arrIndices : nullptr;
    if (!indices || uint64_t(face) * 3 + 2 >= indices->count)
    {
        const CQvEVector3 none(0.0f, 0.0f, 0.0f);
        out.Build(none, none, none, kind);
        return;
    }
    const uint32_t* idx = indices->data + 3 * size_t(face);
    out.Build(GetCollisionVertex(idx[0]), GetCollisionVertex(idx[1]), GetCollisionVertex(idx[2]), kind);
}

void CQvE3DObject::FeedMeshInterface(CQvEMeshInterfaceEx<CQvEVector3>& mesh)
{
    CQvEModelResource* res = m_tModel.GetResource();
    // Nothing of the model the interface showed before stays: its face flags
    // and disabled faces belong to that model.
    mesh.Reset();
    mesh.SetOwner(this);
    if (res)
    {
        CQvESubModel& source = res->m_tMesh;
        mesh.SetVertices(source.m_arrPositions.count ? &source.m_arrPositions[0] : nullptr,
                         source.m_arrPositions.count);
        mesh.SetIndices(source.m_arrIndices.data, &source.m_arrIndices.count);
    }
    else
    {
        const uint32_t none = 0;
        mesh.SetVertices(nullptr, 0);
        mesh.SetIndices(nullptr, &none);
    }
    mesh.SetName(m_Name.c_str());
    mesh.SetMatrix(GetWorldMatrix(), GetWorldScale());
}

bool CQvE3DObject::CastsShadow()
{
    return (CQvEShadowEngine::GetGlobalState() & CQvEShadowEngine::STATE_OBJECTS_CAST) != 0;
}

void CQvE3DObject::ApplyRecursive(bool receives, bool recursive)
{
    m_tShadowLink.SetReceives(receives);
    if (!recursive)
        return;
    for (CQvE3DObject* child = m_pFirstChild; child; child = child->m_pNextSibling)
        child->ApplyRecursive(receives, true);
}

void CQvE3DObject::GetCapsule(SCapsule3D& out)
{
    EnsureWorldBounds();
    const CQvEVector3 centre = m_tWorldBox.GetCenter();
    const float h = (m_tWorldBox.max.y - m_tWorldBox.min.y) * 0.5f;
    const float radius = m_fCapsuleFactor * GetWorldScale().x;
    out.Set(CQvEVector3(centre.x, centre.y - h, centre.z), CQvEVector3(centre.x, centre.y + h, centre.z), radius, true,
            false);
}

bool CQvE3DObject::OverlapsBox(const CQvEBox& box)
{
    EnsureWorldBounds();
    return m_tWorldOBox.OverlapsBox(box);
}

bool CQvE3DObject::OverlapsOrientedBox(const CQvEOrientedBox& box)
{
    EnsureWorldBounds();
    return m_tWorldOBox.OverlapsOrientedBox(box);
}

bool CQvE3DObject::IntersectsBoxTree(const CQvEBoxTree& tree)
{
    EnsureWorldBounds();
    // The query keeps per-thread working state in the tree, not its shape.
    return const_cast<CQvEBoxTree&>(tree).IsIntersectingBox(m_tWorldOBox);
}

bool CQvE3DObject::IntersectSegmentBounds(const CQvEVector3& from, const CQvEVector3& to, CQvEVector3& point,
                                          CQvEVector3& normal)
{
    EnsureWorldBounds();
    return m_tWorldOBox.IntersectSegment(from, to, point, normal);
}

bool CQvE3DObject::IntersectSegment(const CQvEVector3& from, const CQvEVector3& to, CQvEHitInfo& hit)
{
    CQvEBoxTree* tree = UpdateBoxTree();
    return tree && tree->IntersectSegment(from, to, hit);
}

bool CQvE3DObject::IntersectCapsule(const SCapsule3D& capsule, CQvEHitInfo& hit)
{
    EnsureWorldBounds();
    return m_tWorldOBox.IntersectSweptSphere(capsule, hit);
}
