// The advertising boards around the pitch.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "core/QvEString.h"

#include "scene/QvE3DObject.h"

// Pending: draws and scrolls the advertising around the pitch.
class CAdvertisingTexture : public CQvE3DObject
{
public:
    CAdvertisingTexture();
    ~CAdvertisingTexture() override;

    struct SBoardTexture
    {
        CQvEString m_sTexture;
        uint32_t m_uColour = 0;
    };
    void AddBoardTexture(const char* texture, uint32_t colour)
    {
        m_arrBoardTextures.Append({CQvEString(texture), colour});
    }

    // The logos the boards may show (file path, ARGB colour), in the order given.
    TQvEDArray<SBoardTexture> m_arrBoardTextures;

    static int32_t s_iType;
};
