#include "render/textures/QvETextureProcedure.h"

CQvETextureProcedure::~CQvETextureProcedure() = default;

bool CQvETextureProcedure::GetSize(uint32_t& width, uint32_t& height) const
{
    width = height = 0;
    return false;
}

void CQvETextureProcedure::Compute(uint32_t, uint32_t, std::vector<CQvEColor>& image) const { image.clear(); }
