// The camera flights of a match's introduction, each fitting some stands.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "core/QvEMath.h"
#include "core/QvEString.h"
#include "reflection/QvEGenericObject.h"

// Pending: flies the introduction camera along a flight that fits the stadium.
class CQvnIntroCameras : public CQvEGenericObject
{
public:
    class Waypoint
    {
    public:
        CQvEVector3 m_vPos{0.0f, 0.0f, 0.0f};
        CQvEVector3 m_vTarget{0.0f, 0.0f, 0.0f};
        CQvEVector3 m_vUp{0.0f, 0.0f, 0.0f};
        float m_fFov = 0.0f;
    };

    class Camera
    {
    public:
        TQvEDArray<CQvEString> m_arrCompatibleStands;
        TQvEDArray<Waypoint> m_arrWaypoints;
    };

    CQvnIntroCameras();
    ~CQvnIntroCameras() override;

    // The type's reset: Init.
    void ReInit() override;
    // No flight chosen, none playing.
    void Init();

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
