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

    static int32_t s_iType;

    TQvEDArray<Camera> m_arrCameras;
};
