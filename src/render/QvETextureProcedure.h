// Base of the procedures that generate a texture's pixels. No procedure
// class exists yet, so a texture object never holds one.
#pragma once

#include <cstdint>

class CQvETextureProcedure
{
public:
    virtual ~CQvETextureProcedure();

    // The kind id that the object-list descriptor stores at creation.
    int32_t m_iKind = -1;
};
