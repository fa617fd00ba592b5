#include "render/textures/QvETextureObject.h"

#include "render/textures/QvETextureProcedure.h"

int32_t CQvETextureObject::s_iType = -1;

CQvETextureObject::CQvETextureObject() = default;

CQvETextureObject::~CQvETextureObject() { delete m_pTP; }
