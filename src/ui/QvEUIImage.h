// One painted layer of a user-interface element: a bitmap, a box or a shape,
// with its colours and text colours.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "core/QvEMath.h"
#include "core/QvEString.h"
#include "render/QvETexture.h"

class CQvEUIImage
{
public:
    enum Paint : uint32_t
    {
        PAINT_NONE = 0,
        PAINT_BITMAP = 1,
        PAINT_BITMAP_COMPOUND = 2,
        PAINT_BITMAP_TILEABLE = 3,
        PAINT_BITMAP_MIRROR_X = 4,
        PAINT_BITMAP_MIRROR_Y = 5,
        PAINT_BITMAP_ROTATE = 6,
        PAINT_BITMAP_ADDITIVE = 7,
        PAINT_BITMAP_GRAYSCALE = 8,
        PAINT_BITMAP_ALPHATEST = 9,
        PAINT_BITMAP_OPAQUE = 10,
        PAINT_BITMAP_SHADER = 11,
        PAINT_BITMAP_BLEND2 = 12,
        PAINT_BOX = 13,
        PAINT_BOX_FILLED = 14,
        PAINT_BOX_ROUNDED = 15,
        PAINT_TAB = 16,
        PAINT_ARROW_UP = 17,
        PAINT_ARROW_DOWN = 18,
        PAINT_ARROW_LEFT = 19,
        PAINT_ARROW_RIGHT = 20,
        PAINT_TILE = 21,
        // The names the scripts know the paint kinds by.
        E_NONE = PAINT_NONE,
        E_BITMAP = PAINT_BITMAP,
        E_BOX = PAINT_BOX,
        E_BOX_FILLED = PAINT_BOX_FILLED,
    };

    // One bitmap layer: a texture and the part of it shown (fractions of the texture).
    struct SFrame
    {
        CQvETexture m_tTexture;
        CQvEBox2 m_tTexRect{0.0f, 0.0f, 1.0f, 1.0f};
    };

    // Clears the image and names it: white colours, paint E_BITMAP.
    void Reset(const char* name);
    // The i-th bitmap layer, made when missing.
    SFrame& GetFrame(uint32_t i);
    bool HasTexture() const { return m_arrFrames.count > 0 && !m_arrFrames[0].m_tTexture.IsEmpty(); }

    // Pending: applies the values read and looks its bitmap up by name among the loaded images.
    void AfterRead();

    CQvEString m_Name;
    uint32_t m_uPaint = 0;
    CQvEString m_Bitmap;
    CQvEColor m_tColorFill{0.0f, 0.0f, 0.0f, 0.0f};
    CQvEColor m_tColorBorder{0.0f, 0.0f, 0.0f, 0.0f};
    int32_t m_iBorderWidth = 0;
    float m_fAngle = 0.0f;
    CQvEColor m_tTextColor{0.0f, 0.0f, 0.0f, 0.0f};
    CQvEColor m_tTextGlowColor{0.0f, 0.0f, 0.0f, 0.0f};
    float m_fTextGlowSize = 0.0f;
    float m_fTextShadowAlpha = 0.0f;
    uint8_t m_uFlags = 0;
    float m_fBlur = 0.0f;
    TQvEDArray<SFrame> m_arrFrames;
};
