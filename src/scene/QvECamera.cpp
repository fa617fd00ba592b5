#include "scene/QvECamera.h"

#include <cmath>

#include "scene/QvEMatrixHelpers.h"
#include "scene/QvERenderContext.h"
#include "scene/QvESceneHooks.h"

namespace {

void MarkTransformsDirty()
{
    if (g_tSceneHooks.markTransformsDirty)
        g_tSceneHooks.markTransformsDirty();
}

CQvEPlane PlaneThrough(const CQvEVector3& normal, const CQvEVector3& point)
{
    return CQvEPlane(normal.x, normal.y, normal.z, -Dot(normal, point));
}

} // namespace

CQvECamera::CQvECamera(CQvE3DObject* parent) : CQvE3DObject(parent)
{
    QvInvalidate(m_mViewProj.m[0][0]);
    QvInvalidate(m_mView.m[0][0]);
    QvInvalidate(m_tFrustum[0].a);
    m_vRight = CQvEVector3::Invalid;
    SetAspectFromScreen();
    m_fNear = 0.1f;
    m_fFar = 350.0f;
    m_fFovH = 0.0f;
    m_fFovV = 0.0f;
    SetVerticalFov(0.7853982f);
    m_fRoll = 0.0f;
    m_vLocalPosition = CQvEVector3(0.0f, 0.0f, -1.0f);
    m_vWorldPosition = m_vLocalPosition;
    m_vTarget = CQvEVector3(0.0f, 0.0f, 0.0f);
    m_vUp = CQvEVector3(0.0f, 1.0f, 0.0f);
    m_vDirection = CQvEVector3(0.0f, 0.0f, 1.0f);
    m_uCameraFlags = 0;
}

CQvECamera::~CQvECamera()
{
    if (g_pRenderContext && g_pRenderContext->m_pCamera == this)
        g_pRenderContext->ClearCamera();
}

void CQvECamera::MarkViewChanged()
{
    m_uCameraFlags |= VIEW_DIRTY;
    QvInvalidate(m_mView.m[0][0]);
    QvInvalidate(m_mViewProj.m[0][0]);
    QvInvalidate(m_tFrustum[0].a);
    MarkTransformsDirty();
}

CQvEVector3 CQvECamera::GetEye()
{
    if (m_pParent)
    {
        CQvE3DObject::GetWorldMatrix();
        return m_vWorldPosition;
    }
    return QvIsInvalid(m_vWorldPosition.x) ? m_vLocalPosition : m_vWorldPosition;
}

void CQvECamera::OnResetDevice()
{
    InvalidatePosition();
    m_uCameraFlags |= VIEW_DIRTY | PROJECTION_DIRTY;
}

void CQvECamera::SetPosition(const CQvEVector3& eye)
{
    m_uCameraFlags |= VIEW_DIRTY;
    QvInvalidate(m_mLocal.m[0][0]);
    QvInvalidate(m_mWorld.m[0][0]);
    m_vRight = CQvEVector3::Invalid;
    m_vDirection = CQvEVector3::Invalid;
    QvInvalidate(m_tFrustum[0].a);
    QvInvalidate(m_mView.m[0][0]);
    MarkTransformsDirty();
    DeriveLocalPosition(eye);
    m_vWorldPosition = eye;
}

void CQvECamera::SetWorldMatrix(const CQvEMatrix& matrix)
{
    m_mWorld = matrix;
    m_vWorldPosition = CQvEVector3(matrix.m[3][0], matrix.m[3][1], matrix.m[3][2]);
    if (!m_pParent)
        m_vLocalPosition = m_vWorldPosition;
    m_uCameraFlags |= VIEW_DIRTY;
    m_vDirection = CQvEVector3::Invalid;
    m_vRight = CQvEVector3::Invalid;
    QvInvalidate(m_tFrustum[0].a);
    QvInvalidate(m_mView.m[0][0]);
}

void CQvECamera::InvalidatePosition()
{
    m_uCameraFlags |= VIEW_DIRTY;
    QvInvalidate(m_mWorld.m[0][0]);
    m_vWorldPosition = CQvEVector3::Invalid;
    m_vRight = CQvEVector3::Invalid;
    m_vDirection = CQvEVector3::Invalid;
    QvInvalidate(m_tFrustum[0].a);
    QvInvalidate(m_mView.m[0][0]);
    MarkTransformsDirty();
}

CQvEVector3 CQvECamera::GetDirection()
{
    const bool eyeValid = m_pParent ? !QvIsInvalid(m_mWorld.m[0][0]) : true;
    if (QvIsInvalid(m_vDirection.x) || QvIsInvalid(m_vTarget.x) || !eyeValid)
        m_vDirection = Normalized(m_vTarget - GetEye());
    return m_vDirection;
}

const CQvEMatrix& CQvECamera::GetWorldMatrix()
{
    if (QvIsInvalid(m_mWorld.m[0][0]))
    {
        const CQvEVector3 right = GetRight();
        const CQvEVector3 up = GetUp();
        const CQvEVector3 direction = GetDirection();
        const CQvEVector3 eye = GetEye();
        CQvEMatrix m;
        const CQvEVector3* rows[4] = {&right, &up, &direction, &eye};
        for (int r = 0; r < 4; ++r)
        {
            m.m[r][0] = rows[r]->x;
            m.m[r][1] = rows[r]->y;
            m.m[r][2] = rows[r]->z;
        }
        m_mWorld = m;
    }
    return m_mWorld;
}

void CQvECamera::SetLookAt(const CQvEVector3& eye, const CQvEVector3& target, const CQvEVector3& up)
{
    SetPosition(eye);
    QvInvalidate(m_fRoll);
    m_vTarget = target;
    m_vUp = up;
    m_vDirection = Normalized(target - eye);
    m_vRight = Normalized(Cross(m_vUp, m_vDirection));
    if (std::fabs(Dot(m_vUp, m_vDirection)) > 0.0001f)
        m_vUp = Cross(m_vDirection, m_vRight);
}

void CQvECamera::GetView(CQvEVector3& eye, CQvEVector3& target, CQvEVector3& up)
{
    eye = GetEye();
    target = m_vTarget;
    up = m_vUp;
}

void CQvECamera::ComputeUpAndRight()
{
    const CQvEVector3 direction = GetDirection();
    CQvEVector3 up(0.0f, 1.0f, 0.0f);
    if (!QvIsInvalid(m_fRoll) && std::fabs(m_fRoll) > 1.1920929e-7f)
    {
        CQvEQuaternion q;
        plat::D3DXQuaternionRotationAxis(&q, &direction, m_fRoll);
        CQvEMatrix rotation;
        plat::D3DXMatrixRotationQuaternion(&rotation, &q);
        up.TransformNormal(rotation);
    }
    m_vRight = Normalized(Cross(up, direction));
    m_vUp = Cross(direction, m_vRight);
    MarkViewChanged();
}

const CQvEVector3& CQvECamera::GetUp()
{
    if (QvIsInvalid(m_vUp.x))
        ComputeUpAndRight();
    return m_vUp;
}

const CQvEVector3& CQvECamera::GetRight()
{
    if (QvIsInvalid(m_vRight.x))
    {
        if (QvIsInvalid(m_vUp.x))
        {
            ComputeUpAndRight();
        }
        else
        {
            m_vRight = Normalized(Cross(m_vUp, GetDirection()));
            MarkViewChanged();
        }
    }
    return m_vRight;
}

float CQvECamera::GetRoll()
{
    if (QvIsInvalid(m_fRoll) && !QvIsInvalid(m_vUp.x))
    {
        const CQvEVector3 right = GetRight();
        m_fRoll = -CQvEVector3::SignedAngle(right, Normalized(CQvEVector3(right.x, 0.0f, right.z)), GetDirection());
    }
    return m_fRoll;
}

void CQvECamera::SetRoll(float roll)
{
    m_fRoll = roll;
    m_vUp = CQvEVector3::Invalid;
    m_vRight = CQvEVector3::Invalid;
    MarkViewChanged();
}

void CQvECamera::SetFovAspect(float fovH, float fovV)
{
    if (fovH == m_fFovH && fovV == m_fFovV)
        return;
    m_fFovH = fovH;
    m_fFovV = fovV;
    m_fTanHalfFovV = std::tan(fovV * 0.5f);
    m_fTanHalfFovH = std::tan(fovH * 0.5f);
    m_fCosHalfFovH = std::cos(fovH * 0.5f);
    m_uCameraFlags |= VIEW_DIRTY | PROJECTION_DIRTY;
    MarkViewChanged();
}

void CQvECamera::SetHorizontalFov(float fovH)
{
    if (fovH == m_fFovH)
        return;
    SetFovAspect(fovH, 2.0f * std::atan(std::tan(fovH * 0.5f) * m_fInvAspect));
}

void CQvECamera::SetVerticalFov(float fovV)
{
    if (fovV == m_fFovV)
        return;
    SetFovAspect(2.0f * std::atan(std::tan(fovV * 0.5f) * m_fAspect), fovV);
}

void CQvECamera::SetAspect(float aspect)
{
    m_fAspect = aspect;
    m_fInvAspect = 1.0f / aspect;
    const float fovV = m_fFovV;
    m_fFovV = 0.0f;
    SetVerticalFov(fovV);
    UpdateProjection();
}

void CQvECamera::SetAspectFromScreen() { SetAspect(g_tAppView.m_fDisplayWidth / g_tAppView.m_fDisplayHeight); }

void CQvECamera::SetNearFar(float zNear, float zFar)
{
    m_fNear = zNear;
    m_fFar = zFar;
    m_uCameraFlags |= PROJECTION_DIRTY;
    QvInvalidate(m_mViewProj.m[0][0]);
    QvInvalidate(m_tFrustum[0].a);
}

void CQvECamera::SetProjectionOverride(bool on, const float* rect, const CQvEMatrix& view)
{
    QvInvalidate(m_mView.m[0][0]);
    if (on)
        m_uCameraFlags |= USE_OVERRIDE_VIEW;
    else
        m_uCameraFlags &= ~USE_OVERRIDE_VIEW;
    m_uCameraFlags |= VIEW_DIRTY;
    if (g_tSceneHooks.markScreenMatrixDirty)
        g_tSceneHooks.markScreenMatrixDirty();
    if (on)
    {
        for (int i = 0; i < 4; ++i)
            m_fOverrideRect[i] = rect[i];
        m_mOverrideView = view;
    }
}

void CQvECamera::UpdateProjection()
{
    if (!(m_uCameraFlags & PROJECTION_DIRTY))
        return;
    m_uCameraFlags &= ~PROJECTION_DIRTY;
    m_mProjection = MatrixPerspectiveFovLH(m_fFovV, m_fAspect, m_fNear, m_fFar);
    if (g_tSceneHooks.setTransform)
        g_tSceneHooks.setTransform(3, m_mProjection);
    if (g_tSceneHooks.setViewToTexture)
        g_tSceneHooks.setViewToTexture(m_mProjection * g_tAppView.m_mScreenScaling);
    UpdateProjectionFactors();
}

void CQvECamera::UpdateProjectionFactors()
{
    float x = 0.0f, y = 0.0f, w = g_tAppView.m_fDisplayWidth, h = g_tAppView.m_fDisplayHeight;
    if (g_tSceneHooks.getViewport)
        g_tSceneHooks.getViewport(&x, &y, &w, &h);
    const float s = g_tAppView.m_fEyeDistMaxInv;
    const float factors[3] = {2.0f * m_fTanHalfFovH / w / s, -2.0f * m_fTanHalfFovV / h / s, 1.0f / s};
    if (g_tSceneHooks.setCoordsResize)
        g_tSceneHooks.setCoordsResize(factors);
}

void CQvECamera::UpdateView()
{
    const CQvEVector3 direction = GetDirection();
    GetUp();
    if (std::fabs(Dot(m_vUp, direction)) > 0.0001f)
    {
        m_vRight = Normalized(Cross(m_vUp, direction));
        m_vUp = Cross(direction, m_vRight);
        QvInvalidate(m_tFrustum[0].a);
    }
    m_mView = (m_uCameraFlags & USE_OVERRIDE_VIEW) ? m_mOverrideView : MatrixLookAtLH(GetEye(), m_vTarget, m_vUp);
    plat::D3DXMatrixRotationY(&m_mYawBillboard, 1.5707964f - std::atan2(direction.z, direction.x));
    if (!plat::D3DXMatrixInverse(&m_mInverseView, nullptr, &m_mView))
        m_mInverseView = CQvEMatrix();
    m_mRotation = m_mInverseView;
    m_mRotation.m[3][0] = m_mRotation.m[3][1] = m_mRotation.m[3][2] = 0.0f;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m_fRotation3x3[r][c] = m_mRotation.m[r][c];
    m_uCameraFlags &= ~VIEW_DIRTY;
    QvInvalidate(m_mViewProj.m[0][0]);
}

void CQvECamera::Update()
{
    if (m_uCameraFlags & PROJECTION_DIRTY)
        UpdateProjection();
    if (m_uCameraFlags & VIEW_DIRTY)
    {
        UpdateView();
        m_mViewProj = m_mView * m_mProjection;
        if (g_tSceneHooks.setWorldToTexture)
            g_tSceneHooks.setWorldToTexture(m_mViewProj * g_tAppView.m_mScreenScaling);
        MarkTransformsDirty();
        m_uWorldStamp = g_tAppView.m_uFrameCounter;
        if (g_tSceneHooks.setTransform)
            g_tSceneHooks.setTransform(2, m_mView);
    }
}

void CQvECamera::UpdateFrustum()
{
    if (QvIsInvalid(m_fAspect))
    {
        QvInvalidate(m_tFrustum[0].a);
        return;
    }
    const CQvEVector3 eye = GetEye();
    const CQvEVector3 direction = GetDirection();
    const CQvEVector3 right = GetRight();
    const CQvEVector3 up = GetUp();
    const CQvEVector3 nearCentre = eye + direction * m_fNear;
    const CQvEVector3 farCentre = eye + direction * m_fFar;
    const CQvEVector3 h = right * (m_fTanHalfFovH * m_fFar);
    const CQvEVector3 v = up * (m_fTanHalfFovV * m_fFar);
    auto side = [&](const CQvEVector3& a, const CQvEVector3& b) {
        return PlaneThrough(Normalized(Cross(a - eye, b - eye)), eye);
    };
    m_tFrustum[0] = PlaneThrough(direction, nearCentre);
    m_tFrustum[1] = PlaneThrough(-direction, farCentre);
    m_tFrustum[2] = side(farCentre - h + v, farCentre - h - v);
    m_tFrustum[3] = side(farCentre + h - v, farCentre + h + v);
    m_tFrustum[4] = side(farCentre + h + v, farCentre - h + v);
    m_tFrustum[5] = side(farCentre - h - v, farCentre + h - v);
}

const CQvEPlane* CQvECamera::GetFrustumPlanes()
{
    if (QvIsInvalid(m_tFrustum[0].a))
        UpdateFrustum();
    return m_tFrustum;
}

const CQvEPlane& CQvECamera::GetFrustumPlane(int index)
{
    return GetFrustumPlanes()[index < 0 ? 0 : (index > 5 ? 5 : index)];
}

bool CQvECamera::IsBoxInFrustum(const CQvEBox& box)
{
    for (const CQvEPlane* p = GetFrustumPlanes(); p != m_tFrustum + 6; ++p)
    {
        const CQvEVector3 corner(p->a >= 0.0f ? box.max.x : box.min.x, p->b >= 0.0f ? box.max.y : box.min.y,
                                 p->c >= 0.0f ? box.max.z : box.min.z);
        if (p->Distance(corner) <= 0.0f)
            return false;
    }
    return true;
}

bool CQvECamera::IsBoxInsideFrustum(const CQvEBox& box)
{
    for (const CQvEPlane* p = GetFrustumPlanes(); p != m_tFrustum + 6; ++p)
    {
        const CQvEVector3 corner(p->a > 0.0f ? box.min.x : box.max.x, p->b > 0.0f ? box.min.y : box.max.y,
                                 p->c > 0.0f ? box.min.z : box.max.z);
        if (p->Distance(corner) <= 0.0f)
            return false;
    }
    return true;
}

void CQvECamera::MakeCurrent(bool rebuild)
{
    if (g_tAppView.m_bExists && g_pRenderContext)
        g_pRenderContext->SetCamera(this);
    m_uCameraFlags |= VIEW_DIRTY | PROJECTION_DIRTY;
    QvInvalidate(m_mView.m[0][0]);
    MarkTransformsDirty();
    if (rebuild)
    {
        SetAspectFromScreen();
        UpdateFrustum();
        UpdateProjection();
        if (m_pParent)
            CQvE3DObject::GetWorldMatrix();
        Update();
    }
}

CQvEVector3 CQvECamera::UnprojectScreenPoint(float x, float y)
{
    const float halfW = g_tAppView.m_fDisplayWidth * 0.5f;
    const float halfH = g_tAppView.m_fDisplayHeight * 0.5f;
    const float sx = (x - halfW) / halfW;
    const float sy = -(y - halfH) / halfH;
    const CQvEVector3 right = GetRight();
    const CQvEVector3 up = GetUp();
    return GetDirection() + right * (std::tan(m_fFovH * 0.5f) * sx) + up * (std::tan(m_fFovV * 0.5f) * sy);
}
