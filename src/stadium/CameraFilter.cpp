#include "stadium/CameraFilter.h"

int32_t CCameraFilter::s_iType = -1;

CCameraFilter::CCameraFilter() = default;

CCameraFilter::~CCameraFilter() = default;
