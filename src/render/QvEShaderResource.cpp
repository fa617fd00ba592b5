#include "render/QvEShaderResource.h"

int32_t CQvEShaderResource::s_iType = -1;

CQvEShaderResource::CQvEShaderResource() = default;

CQvEShaderResource::~CQvEShaderResource() = default;
