#include "effects/QvEFXListResource.h"

int32_t CQvEFXListResource::s_iType = -1;

CQvEFXListResource::CQvEFXListResource() = default;

CQvEFXListResource::~CQvEFXListResource() = default;
