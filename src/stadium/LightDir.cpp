#include "stadium/LightDir.h"

int32_t CLightDir::s_iType = -1;

CLightDir::CLightDir() = default;

CLightDir::~CLightDir() = default;
