// The camera flights of a match's introduction: before the first kick-off one
// or two authored flights through the stadium, chosen to fit its stands, each
// four seconds long and ending in a white flash.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "core/QvEString.h"
#include "core/math/QvEMath.h"
#include "reflection/QvEGenericObject.h"

class CQvnIntroCameras : public CQvEGenericObject
{
public:
    class Waypoint
    {
    public:
        CQvEVector3 m_vPos{0.0f, 0.0f, 0.0f};
        CQvEVector3 m_vTarget{0.0f, 0.0f, 0.0f};
        CQvEVector3 m_vUp{0.0f, 0.0f, 0.0f};
        // Radians across the view, handed to the render camera as it is.
        float m_fFov = 0.0f;
    };

    class Camera
    {
    public:
        // Stand models this flight fits; empty: every stadium.
        TQvEDArray<CQvEString> m_arrCompatibleStands;
        TQvEDArray<Waypoint> m_arrWaypoints;
    };

    CQvnIntroCameras();
    ~CQvnIntroCameras() override;

    // The type's reset: Init.
    void ReInit() override;
    // No flight chosen, none playing.
    void Init();
    // Chooses this match's flights for the fixture's stadium.
    void Activate();
    // Chooses up to two of the flights that fit one of the stands, in random
    // order, each forwards or backwards at random.
    void ActivateForStands(const CQvEString* stands, uint32_t count);
    // Plays the flights; never asks to be recycled.
    bool FrameMove(float dt) override;
    bool IsRunning() const { return m_uCurrent < m_arrActiveCameras.count; }

    // The scene's intro cameras (made on first use when asked), or null.
    static CQvnIntroCameras* Get(bool create);
    // Whether the scene's intro cameras have a flight still to play.
    static bool IsAnyRunning();

    static int32_t s_iType;

    // Every authored flight, as read from the object file.
    TQvEDArray<Camera> m_arrCameras;
    // The flights chosen for this match, in playing order.
    TQvEDArray<Camera> m_arrActiveCameras;
    // The active flight now playing (a flight plays while this is below the
    // active count), and its real seconds so far.
    uint32_t m_uCurrent = 0;
    float m_fTime = 0.0f;
};

// The point at f of the cubic from p1 to p2 whose inner control points
// follow the neighbours p0 and p3 with the spline tension.
CQvEVector3 CardinalSplinePoint(const CQvEVector3& p0, const CQvEVector3& p1, const CQvEVector3& p2,
                                const CQvEVector3& p3, float f);
