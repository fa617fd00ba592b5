// The camera views and lighting of the stadium screen, for showing the
// stadium and for its building mode.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "core/math/QvEMath.h"
#include "reflection/QvEGenericObject.h"

class CQvnStadiumParams : public CQvEGenericObject
{
public:
    class Camera
    {
    public:
        CQvEVector3 m_vPos{0.0f, 0.0f, 0.0f};
        CQvEVector3 m_vTarget{0.0f, 0.0f, 0.0f};
        float m_fFov = 0.0f;
    };

    class LightDir
    {
    public:
        float m_fLightYaw = 0.0f;
        float m_fLightPitch = 0.0f;
        CQvEColor m_tLightColor{0.0f, 0.0f, 0.0f, 0.0f};
    };

    CQvnStadiumParams();
    ~CQvnStadiumParams() override;

    static int32_t s_iType;

    // Loaded or edited again: the stadium view takes the new values at once.
    void ReInit() override;
    // The values of another parameters object (the game scene's, for the
    // stadium view's own scene).
    void CopyValues(const CQvnStadiumParams& other);

    TQvEDArray<Camera> m_arrCamerasInfo;
    TQvEDArray<Camera> m_arrCamerasBuild;
    TQvEDArray<LightDir> m_arrLightsDirInfo;
    // These have no defaults in the files; they start at zero.
    CQvEColor m_tLightAmbientInfo{0.0f, 0.0f, 0.0f, 0.0f};
    float m_fFogDistMinInfo = 0.0f;
    float m_fFogDistMaxInfo = 0.0f;
    CQvEColor m_tFogColorInfo{0.0f, 0.0f, 0.0f, 0.0f};
    TQvEDArray<LightDir> m_arrLightsDirBuild;
    CQvEColor m_tLightAmbientBuild{0.0f, 0.0f, 0.0f, 0.0f};
    float m_fDofBlur = 0.0f;
};
