#include "render/QvETextureObject.h"

#include "render/QvETextureProcedure.h"

int32_t CQvETextureObject::s_iType = -1;

CQvETextureObject::CQvETextureObject() = default;

CQvETextureObject::~CQvETextureObject() { delete m_pTP; }
