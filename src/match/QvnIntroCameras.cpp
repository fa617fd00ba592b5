#include "match/QvnIntroCameras.h"

int32_t CQvnIntroCameras::s_iType = -1;

CQvnIntroCameras::CQvnIntroCameras() = default;

CQvnIntroCameras::~CQvnIntroCameras() = default;

void CQvnIntroCameras::ReInit() { Init(); }

void CQvnIntroCameras::Init()
{
    m_arrActiveCameras.SetCount(0);
    m_uCurrent = 0;
    m_fTime = 0.0f;
}
