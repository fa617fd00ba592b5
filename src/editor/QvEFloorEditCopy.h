// The floor editor's copy buffer.
#pragma once

#include <cstdint>

#include "reflection/QvEGenericObject.h"

// Pending: holds the tiles that the floor editor copies and pastes.
class CQvEFloorEditCopy : public CQvEGenericObject
{
public:
    CQvEFloorEditCopy();
    ~CQvEFloorEditCopy() override;

    static int32_t s_iType;
};
