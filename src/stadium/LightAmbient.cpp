#include "stadium/LightAmbient.h"

int32_t CLightAmbient::s_iType = -1;

CLightAmbient::CLightAmbient() = default;

CLightAmbient::~CLightAmbient() = default;
