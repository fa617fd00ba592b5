// The projected-shadow engine as the objects and the render context see it:
// its state bits, which also give every 3-D object its default answers to
// whether it casts and receives, and its per-pass entry points.
#pragma once

#include <cstdint>

#include "core/math/QvEMath.h"

class CQvE3DObject;

// A receiver of projected shadows registered for a camera pass: its
// triangles come from the object's model, placed by its world matrix.
class CQvEShadowCatcher
{
public:
    CQvE3DObject* m_pObject = nullptr;
};

class CQvEShadowEngine
{
public:
    enum : uint32_t
    {
        STATE_INITIALISED = 0x1,
        STATE_ENABLED = 0x2,
        STATE_IN_PASS = 0x4,
        STATE_DRAWING_CASTER = 0x8,
        // Plain 3-D objects cast.
        STATE_OBJECTS_CAST = 0x10,
        STATE_0x20 = 0x20,
        // Physique objects cast, and receive.
        STATE_PHYSIQUES_CAST = 0x40,
        STATE_PHYSIQUES_RECEIVE = 0x80,
        STATE_0x100 = 0x100,
        STATE_STENCIL_GUARD = 0x200,
        STATE_HIGH_QUALITY = 0x400,
        STATE_0x800 = 0x800,
        STATE_SINGLE_RECEIVER_PASS = 0x1000,
        STATE_POLYGON_CLIPPER = 0x2000,
    };

    CQvEShadowEngine();
    virtual ~CQvEShadowEngine();

    CQvEShadowEngine(const CQvEShadowEngine&) = delete;
    CQvEShadowEngine& operator=(const CQvEShadowEngine&) = delete;

    virtual void Init(int mode) = 0;
    virtual void Done() = 0;
    virtual void OnResetDevice() = 0;
    virtual void SetEnabled(bool on);
    // Writes the answer bits whatever the arguments.
    virtual void SetEnabledMode(bool on, int mode);
    virtual void ClearPassLists() = 0;
    virtual void Render() = 0;
    virtual void AddCaster(CQvE3DObject* object) = 0;
    virtual void AddCatcher(CQvEShadowCatcher* catcher) = 0;
    virtual void AddPlane(const CQvEPlane& plane) = 0;

    // The engine in use; null before the application creates it.
    static CQvEShadowEngine* s_pGlobal;
    // The state bits of the engine in use (0 without one).
    static uint32_t GetGlobalState() { return s_pGlobal ? s_pGlobal->m_uState : 0; }

    // 0 no shadows; 1 light straight above each caster; 2 and 3 each caster's own light vector.
    int m_iMode = 0;
    uint32_t m_uState = 0;
    float m_fTuning[4] = {-0.05f, -2.8f, 0.6f, 0.4f};
    int m_iDrawMode = 0;
    // Counts camera pushes: the frame's first push takes it to 0.
    int m_iPassCounter = 1;
};
