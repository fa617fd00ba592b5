#include "match/QvnIntroCameras.h"

int32_t CQvnIntroCameras::s_iType = -1;

CQvnIntroCameras::CQvnIntroCameras() = default;

CQvnIntroCameras::~CQvnIntroCameras() = default;
