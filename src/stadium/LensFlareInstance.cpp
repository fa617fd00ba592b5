#include "stadium/LensFlareInstance.h"

int32_t CLensFlareInstance::s_iType = -1;

CLensFlareInstance::CLensFlareInstance() = default;

CLensFlareInstance::~CLensFlareInstance() = default;
