#include "render/QvETextureProcedure.h"

CQvETextureProcedure::~CQvETextureProcedure() = default;
