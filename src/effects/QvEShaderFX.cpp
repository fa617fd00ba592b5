#include "effects/QvEShaderFX.h"

CQvEShaderFX::CQvEShaderFX() = default;

CQvEShaderFX::CQvEShaderFX(const CQvEShaderFX& other) = default;

CQvEShaderFX::~CQvEShaderFX() = default;

void CQvEShaderFX::AfterRead() {}
