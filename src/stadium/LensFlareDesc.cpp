#include "stadium/LensFlareDesc.h"

int32_t CLensFlareDesc::s_iType = -1;

CLensFlareDesc::CLensFlareDesc() = default;

CLensFlareDesc::~CLensFlareDesc() = default;
