#include "render/QvEShaderEffectResource.h"

int32_t CQvEShaderEffectResource::s_iType = -1;

CQvEShaderEffectResource::CQvEShaderEffectResource() = default;

CQvEShaderEffectResource::~CQvEShaderEffectResource() = default;
