// What every scene shares: the order of the special object types, the
// object lists of the persistent types, the weak-handle table, slow motion,
// the windows waiting to open, and the main camera's look-at with its shake
// and the object editor's free-flight control. One global object.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "core/QvEString.h"
#include "core/math/QvEMath.h"
#include "reflection/QvEObjectHandle.h"

class CQvEGenericObject;
struct CQvEObjectList;

// A window that waits to be opened modally; deleted once used.
class CQvESceneWindowCreator
{
public:
    virtual ~CQvESceneWindowCreator() = default;
    // The window to open (a user-interface element); null opens nothing.
    virtual void* CreateWindow() = 0;
};

// The main camera's shake: started by effects, damped every frame.
class CQvECameraShake
{
public:
    void Reset();
    // Starts (or strengthens) a shake of the two amplitudes.
    void Start(float amplitude, float jitter);
    // One step: random jitter scaled by the damping factors, amplitudes
    // decaying by 0.95 and 0.9.
    void Update(float damping, float jitterDamping);

    float m_fAmplitude = 0.0f;
    float m_fJitterAmplitude = 0.0f;
    float m_fPhase = 0.0f;
    // The planar offset the camera applies.
    float m_fOffsetX = 0.0f;
    float m_fOffsetY = 0.0f;
};

class CQvESceneCommon
{
public:
    struct SlowMo
    {
        float m_fDuration = 0.0f;
        float m_fFactor = 1.0f;
        float m_fDelay = 0.0f;
    };

    CQvESceneCommon();
    ~CQvESceneCommon();

    CQvESceneCommon(const CQvESceneCommon&) = delete;
    CQvESceneCommon& operator=(const CQvESceneCommon&) = delete;

    // Runs once, while the persistent lists are still empty.
    void Init();
    // Slow motion, fade, the batch queues and the window queue; called by
    // the scene's time step.
    void Update(float dt);
    // The common look-at (with shake and the editor's free camera) onto the
    // current camera; called by the application after the scene's update.
    void FrameMove(float dt);
    // Adds the objects of one type found in an object-list file.
    void ReadObjectList(const char* path, int type);
    // An object made outside a scene joins the common list of its type.
    void AdoptObject(CQvEGenericObject* object);
    // Deletes queued windows, persistent objects and free-pool objects.
    void Clear();
    void OnResetDevice();
    void OnLostAudioDevice();

    void AddSlowMo(float duration, float factor, float delay);
    // Queues a window; the common owns the creator from now on.
    void QueueWindow(CQvESceneWindowCreator* creator);
    // The persistent list of a type (null out of range or before Init).
    CQvEObjectList* GetList(int type);
    bool IsInitialised() const { return m_arrLists.count != 0; }
    // Position of the type in the special-type order; -1 when not special.
    int GetSpecialRank(int type) const;

    TQvEDArray<uint32_t> m_arrSpecialTypes;
    TQvEDArray<CQvEObjectList*> m_arrLists;
    CQvEString m_sFileName;
    bool m_bFirstReadDone = false;
    float m_fTimeScale = 1.0f;
    float m_fTargetScale = 1.0f;
    TQvEDArray<SlowMo> m_arrSlowMo;
    CQvEObjectHandleTable m_tHandleTable;
    TQvEDArray<CQvESceneWindowCreator*> m_arrWindowCreators;
    CQvEVector3 m_vEye{0.0f, 0.0f, 0.0f};
    CQvEVector3 m_vTarget{0.0f, 0.0f, 1.0f};
    CQvEVector3 m_vUp{0.0f, 1.0f, 0.0f};
    float m_fWheelSpeed = 0.0f;
    float m_fDragSpeed = 0.0f;
    CQvEVector3 m_vMouseDelta{0.0f, 0.0f, 0.0f};
    float m_fEyeHeight = 0.0f;
    float m_fYaw = 0.0f;
    float m_fPitch = 0.0f;
    float m_fRefMouse[2] = {0.0f, 0.0f};
    bool m_bFree = false;
    bool m_bFreePrevious = false;
    bool m_bDragMoved = false;
    float m_fZoomOffset = 0.0f;
    bool m_bEngaged = false;
    // The view's own yaw and pitch while they ease towards the stored ones.
    float m_fViewYaw = 0.0f;
    float m_fViewPitch = 0.0f;
    CQvECameraShake m_tShake;
    float m_fFade = 0.0f;
    float m_fFadeTarget = 0.0f;
    // Screens that place the camera themselves (the object editor, the
    // stadium screen) lock the view against SetSceneView.
    bool m_bViewLocked = false;

private:
    void FreeCamera(float dt);
    void ApplyCamera();
};

extern CQvESceneCommon g_tSceneCommon;

// The look-at that the next frame hands to the current camera; ignored while
// the view is locked.
void SetSceneView(const CQvEVector3& eye, const CQvEVector3& target, const CQvEVector3& up);
