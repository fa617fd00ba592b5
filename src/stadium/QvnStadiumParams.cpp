#include "stadium/QvnStadiumParams.h"

#include "stadium/QvnStadiumScene.h"

int32_t CQvnStadiumParams::s_iType = -1;

CQvnStadiumParams::CQvnStadiumParams() = default;

CQvnStadiumParams::~CQvnStadiumParams() = default;

void CQvnStadiumParams::ReInit()
{
    CQvEGenericObject::ReInit();
    // The apply may make this object, which initialises it again.
    static bool s_bApplying = false;
    CQvnStadiumScene* scene = CQvnStadiumScene::s_pCurrent;
    if (!scene || s_bApplying)
        return;
    s_bApplying = true;
    scene->ApplyStadiumParams(true);
    s_bApplying = false;
}

void CQvnStadiumParams::CopyValues(const CQvnStadiumParams& other)
{
    m_arrCamerasInfo = other.m_arrCamerasInfo;
    m_arrCamerasBuild = other.m_arrCamerasBuild;
    m_arrLightsDirInfo = other.m_arrLightsDirInfo;
    m_tLightAmbientInfo = other.m_tLightAmbientInfo;
    m_fFogDistMinInfo = other.m_fFogDistMinInfo;
    m_fFogDistMaxInfo = other.m_fFogDistMaxInfo;
    m_tFogColorInfo = other.m_tFogColorInfo;
    m_arrLightsDirBuild = other.m_arrLightsDirBuild;
    m_tLightAmbientBuild = other.m_tLightAmbientBuild;
    m_fDofBlur = other.m_fDofBlur;
}
