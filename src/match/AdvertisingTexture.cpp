#include "match/AdvertisingTexture.h"

int32_t CAdvertisingTexture::s_iType = -1;

CAdvertisingTexture::CAdvertisingTexture() = default;

CAdvertisingTexture::~CAdvertisingTexture() = default;
