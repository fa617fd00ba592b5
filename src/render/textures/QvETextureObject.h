// A texture produced by a procedure.
#pragma once

#include <cstdint>

#include "reflection/QvEGenericObject.h"

class CQvETextureProcedure;

class CQvETextureObject : public CQvEGenericObject
{
public:
    CQvETextureObject();
    ~CQvETextureObject() override;

    static int32_t s_iType;

    CQvETextureProcedure* m_pTP = nullptr; // owned
};
