// Base of the procedures that generate a texture's pixels. The engine's
// registry adds no procedure class to its list, so a texture object read
// from a file holds none unless a later registry adds one.
#pragma once

#include <cstdint>
#include <vector>

#include "core/math/QvEMath.h"

class CQvETextureProcedure
{
public:
    virtual ~CQvETextureProcedure();

    // The size of the texture it makes; false (and 0 by 0) when it makes none.
    virtual bool GetSize(uint32_t& width, uint32_t& height) const;
    // Its colours, width x height of them, column by column.
    virtual void Compute(uint32_t width, uint32_t height, std::vector<CQvEColor>& image) const;

    // The kind id that the object-list descriptor stores at creation.
    int32_t m_iKind = -1;
};
