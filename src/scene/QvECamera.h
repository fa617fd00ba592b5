// A 3-D object that looks from its position (the eye) at a target point,
// with its view, projection and frustum kept as caches rebuilt on demand.
#pragma once

#include <cstdint>

#include "scene/QvE3DObject.h"

class alignas(16) CQvECamera : public CQvE3DObject
{
public:
    enum : uint32_t
    {
        VIEW_DIRTY = 0x1000,
        PROJECTION_DIRTY = 0x4000,
        USE_OVERRIDE_VIEW = 0x40000,
    };

    explicit CQvECamera(CQvE3DObject* parent = nullptr);
    ~CQvECamera() override;

    void OnResetDevice() override;
    CQvECamera* GetCamera() override { return this; }
    void SetPosition(const CQvEVector3& eye) override;
    // A camera's orientation comes from its eye, target and roll only.
    void SetRotation(const CQvEQuaternion&) override {}
    void SetWorldMatrix(const CQvEMatrix& matrix) override;
    CQvEVector3 GetDirection() override;
    // Rows right, up, direction and eye.
    const CQvEMatrix& GetWorldMatrix() override;
    void InvalidatePosition() override;

    void SetLookAt(const CQvEVector3& eye, const CQvEVector3& target, const CQvEVector3& up);
    void GetView(CQvEVector3& eye, CQvEVector3& target, CQvEVector3& up);
    const CQvEVector3& GetTarget() const { return m_vTarget; }
    const CQvEVector3& GetUp();
    const CQvEVector3& GetRight();
    float GetRoll();
    void SetRoll(float roll);
    void SetFovAspect(float fovH, float fovV);
    // The horizontal field of view with the vertical one of the aspect; an
    // angle equal to the current one is not sent again.
    void SetHorizontalFov(float fovH);
    void SetVerticalFov(float fovV);
    void SetAspect(float aspect);
    void SetAspectFromScreen();
    void SetNearFar(float zNear, float zFar);
    void SetProjectionOverride(bool on, const float* rect, const CQvEMatrix& view);
    void Update();
    void UpdateView();
    void UpdateProjection();
    void UpdateProjectionFactors();
    void UpdateFrustum();
    // False when one frustum plane has the whole box outside (touching counts as outside).
    bool IsBoxInFrustum(const CQvEBox& box);
    // True only when the whole box lies strictly inside.
    bool IsBoxInsideFrustum(const CQvEBox& box);
    // Near, far, left, right, top, bottom; normals point into the volume.
    const CQvEPlane* GetFrustumPlanes();
    const CQvEPlane& GetFrustumPlane(int index);
    // The world-space ray direction through the pixel (x, y) of the screen,
    // with a component of 1 along the view direction (not normalised).
    CQvEVector3 UnprojectScreenPoint(float x, float y);
    // Becomes the render context's camera.
    void MakeCurrent(bool rebuild);

    CQvEMatrix m_mViewProj;
    CQvEMatrix m_mView;
    CQvEMatrix m_mPreviousView;
    CQvEMatrix m_mOverrideView;
    CQvEMatrix m_mProjection;
    CQvEMatrix m_mInverseView;
    CQvEMatrix m_mRotation;
    float m_fRotation3x3[3][3] = {};
    CQvEMatrix m_mYawBillboard;
    CQvEPlane m_tFrustum[6];
    float m_fOverrideRect[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    CQvEVector3 m_vTarget;
    CQvEVector3 m_vDirection;
    float m_fRoll = 0.0f;
    CQvEVector3 m_vUp;
    CQvEVector3 m_vRight;
    uint32_t m_uCameraFlags = 0;
    float m_fFovV = 0.0f;
    float m_fFovH = 0.0f;
    float m_fTanHalfFovV = 0.0f;
    float m_fTanHalfFovH = 0.0f;
    float m_fCosHalfFovH = 0.0f;
    float m_fAspect = 0.0f;
    float m_fInvAspect = 0.0f;
    float m_fNear = 0.1f;
    float m_fFar = 350.0f;

private:
    // The world position, made current for a camera with a parent.
    CQvEVector3 GetEye();
    void ComputeUpAndRight();
    void MarkViewChanged();
};
