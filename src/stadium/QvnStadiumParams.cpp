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
