#include "stadium/TexCoordShader.h"

int32_t CTexCoordShader::s_iType = -1;

CTexCoordShader::CTexCoordShader() = default;

CTexCoordShader::~CTexCoordShader() = default;
