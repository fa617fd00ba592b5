// The one render context: the current camera, the visibility stamps of the
// current pass and frame, the stack of pushed cameras and the scissor stack.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "core/math/QvEConvexoide.h"
#include "core/math/QvEMath.h"

class CQvECamera;
class CQvE3DObject;
class CQvEShadowCatcher;

struct CQvERenderRequest
{
    uint32_t m_uWords[3] = {0, 0, 0};
};
using CQvERenderList = TQvEDArray<CQvERenderRequest>;

// One scissor: a pixel rectangle for the device and a culling volume.
class CQvEScissor
{
public:
    CQvEScissor();

    // Unbounded rectangle and the camera's frustum as the volume.
    void InitFull();
    // The current camera's frustum planes, turned to face out of the volume.
    void SetFrustumPlanes();
    bool CoversViewport() const;
    void GetPixelRect(int32_t* rect) const;
    // Gives the rectangle to the device (the test off when it covers the viewport).
    void Apply();
    bool IsBoxInside(const CQvEBox& box) const { return m_tVolume.TouchesBox(box); }

    // left, top, right, bottom in pixels; a new scissor is empty.
    float m_fRect[4];
    CQvEConvexoide m_tVolume;
};

// One camera pass: the camera's view saved for its restore, and the lists
// that the shadow engine fills during the pass.
class CQvEPushCamera
{
public:
    CQvEPushCamera();

    void SetRestore(bool restore);
    // Saves the current camera's view.
    void Capture();
    // Gives the saved view back to the current camera.
    void Restore();
    void RestoreIfSaved();

    CQvEVector3 m_vEye;
    CQvEVector3 m_vDirection;
    CQvEVector3 m_vUp;
    CQvEMatrix m_mOverrideView;
    float m_fOverrideRect[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float m_fFovH = 0.0f;
    float m_fFovV = 0.0f;
    bool m_bRestore = false;
    bool m_bHasOverride = false;
    TQvEDArray<CQvE3DObject*> m_arrObjects;
    TQvEDArray<CQvEShadowCatcher*> m_arrCatchers;
    TQvEDArray<CQvEPlane> m_arrPlanes;
    TQvEDArray<CQvERenderList> m_arrRenderLists;
};

class CQvERenderContext
{
public:
    CQvERenderContext();
    ~CQvERenderContext();

    CQvERenderContext(const CQvERenderContext&) = delete;
    CQvERenderContext& operator=(const CQvERenderContext&) = delete;

    void SetCamera(CQvECamera* camera) { m_pCamera = camera; }
    void ClearCamera() { m_pCamera = nullptr; }
    CQvECamera* GetCamera() const { return m_pCamera; }

    void BeginFrameScissor();
    void PopScissor();
    // (left, top, right, bottom); left -1 switches the test off. True when
    // the device was reached.
    bool SetScissorRect(const int32_t* rect, bool force);
    // The current scissor; null when the stack is empty.
    CQvEScissor* GetScissor();

    void BeginFrameCamera();
    void PushCamera(bool restore);
    void PopCamera();
    void RunShadowHook();
    // The top pushed camera; null when none is pushed.
    CQvEPushCamera* GetTopCamera();

    CQvECamera* m_pCamera = nullptr;
    uint32_t m_uCurrentStamp = 64;
    uint32_t m_uFrameStamp = 64;
    int32_t m_iScissorRect[4] = {-1, 0, 0, 0};
    int32_t m_iPreviousScissorRect[4] = {-1, 0, 0, 0};
    TQvEDArray<CQvEPushCamera> m_arrPushedCameras;
    TQvEDArray<CQvEScissor> m_arrScissors;
    TQvEDArray<uint32_t> m_arrScissorStack;
    // Render flags of the frame (bit 0x400000 lasts until the render manager's pass ends).
    uint32_t m_uRenderFlags = 0;
};

// The render context in use; null before the application creates it.
extern CQvERenderContext* g_pRenderContext;
