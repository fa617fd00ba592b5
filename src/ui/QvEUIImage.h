// One painted layer of a user-interface element: a bitmap, a box or a shape,
// with its colours and text colours. Its bitmaps are entries of one global
// table, shared between images by reference count.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "core/QvEString.h"
#include "core/math/QvEMath.h"
#include "render/shaders/QvEShader.h"
#include "render/textures/QvETexture.h"

// One bitmap of the global table: a texture, the part of it shown and the
// nine-slice borders, as fractions of the texture.
struct CQvEUIBitmap
{
    CQvETexture m_tTexture;
    CQvEBox2 m_tTexRect{0.0f, 0.0f, 1.0f, 1.0f};
    // The unscaled border at the left-top and at the right-bottom.
    CQvEVector2 m_vBorderLU{0.0f, 0.0f};
    CQvEVector2 m_vBorderRD{0.0f, 0.0f};
    uint32_t m_uRefs = 0;

    // The texture's size in pixels (0 while it has none).
    void GetTextureSize(uint32_t& width, uint32_t& height) const;
};

// The global bitmap table; indices of released entries are used again.
class CQvEUIBitmapTable
{
public:
    static constexpr uint16_t NONE = 0xFFFF;
    // A new entry with one reference; NONE when the table is full.
    static uint16_t Acquire();
    static void AddRef(uint16_t index);
    // Drops one reference; an entry that reaches 0 is cleared and its index freed.
    static void Release(uint16_t index);
    // The entry, or null for an index that is not below the table's count (NONE among them).
    static CQvEUIBitmap* Get(uint16_t index);
    static uint32_t Count();
    // Entries in use (for tests of the reference counts).
    static uint32_t LiveCount();
};

// Where an image is drawn: four corners in pixels (top-left, top-right,
// bottom-left, bottom-right) of a parallelogram, and the pixels a layout unit
// spans, which border widths follow.
struct SQvEUIDrawQuad
{
    CQvEVector2 corners[4];
    float scaleX = 1.0f;
    float scaleY = 1.0f;

    static SQvEUIDrawQuad FromRect(float left, float top, float right, float bottom, float scaleX, float scaleY);
    // The point at fractions (u, v) of the quad.
    CQvEVector2 At(float u, float v) const;
    float Width() const;
    float Height() const;
};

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
        E_BITMAP_COMPOUND = PAINT_BITMAP_COMPOUND,
        E_BITMAP_TILEABLE_MASKED = PAINT_BITMAP_TILEABLE,
        E_BITMAP_MIRROR_X = PAINT_BITMAP_MIRROR_X,
        E_BITMAP_MIRROR_Y = PAINT_BITMAP_MIRROR_Y,
        E_BITMAP_ROTATE = PAINT_BITMAP_ROTATE,
        E_BITMAP_ADDITIVE = PAINT_BITMAP_ADDITIVE,
        E_BITMAP_GRAYSCALE = PAINT_BITMAP_GRAYSCALE,
        E_BITMAP_ALPHATEST = PAINT_BITMAP_ALPHATEST,
        E_BITMAP_OPAQUE = PAINT_BITMAP_OPAQUE,
        E_BITMAP_SHADER = PAINT_BITMAP_SHADER,
        E_BITMAP_BLEND2 = PAINT_BITMAP_BLEND2,
        E_BOX = PAINT_BOX,
        E_BOX_FILLED = PAINT_BOX_FILLED,
        E_BOX_ROUNDED = PAINT_BOX_ROUNDED,
        E_TAB = PAINT_TAB,
        E_ARROW_UP = PAINT_ARROW_UP,
        E_ARROW_DOWN = PAINT_ARROW_DOWN,
        E_ARROW_LEFT = PAINT_ARROW_LEFT,
        E_ARROW_RIGHT = PAINT_ARROW_RIGHT,
        E_TILE = PAINT_TILE,
    };
    static constexpr uint32_t FRAME_COUNT = 9;

    // One bitmap layer as the callers see it.
    using SFrame = CQvEUIBitmap;

    // The reset state with the empty name.
    CQvEUIImage();
    // A whole copy, the name included.
    CQvEUIImage(const CQvEUIImage& other);
    // Everything but the name.
    CQvEUIImage& operator=(const CQvEUIImage& other);
    // Moves are how arrays of images relocate them: everything moves, the name too.
    CQvEUIImage(CQvEUIImage&& other) noexcept;
    CQvEUIImage& operator=(CQvEUIImage&& other) noexcept;
    ~CQvEUIImage();

    // Releases the frames, empties the bitmap name, sets the name and gives
    // every other field its reset value (white colours, paint E_BITMAP).
    void Reset(const char* name);
    // The layer i (0 to 8), made when missing; a layer shared with another
    // image is copied first, so that writing it changes this image only.
    SFrame& GetFrame(uint32_t i);
    // The table entry of layer i; null when it has none.
    const SFrame* FindFrame(uint32_t i) const;
    // Layer i shows that part of a texture (a new entry of its own).
    void SetFrame(uint32_t i, const CQvETexture& texture, const CQvEBox2& texRect);
    bool HasTexture() const;
    // The size in pixels of layer 0's part of its texture; 0 without one.
    float GetWidth() const;
    float GetHeight() const;
    // A copy of a when f <= 0.5, else of b; between 0 and 1 the colours and
    // numbers are mixed by f, and two bitmaps become a two-layer blend.
    void Blend(const CQvEUIImage& a, const CQvEUIImage& b, float f);

    // Applies the values read and looks the bitmap up by name among the loaded images.
    void AfterRead();
    // Draws the image by its paint kind with an opacity: nothing for E_NONE
    // and for kinds above E_TILE; a bitmap kind without a bitmap draws nothing.
    void Draw(const SQvEUIDrawQuad& quad, float alpha) const;

    CQvEString m_Name;
    CQvEString m_Bitmap;
    CQvEColor m_tColorFill{1.0f, 1.0f, 1.0f, 1.0f};
    CQvEColor m_tColorBorder{1.0f, 1.0f, 1.0f, 1.0f};
    CQvEColor m_tTextColor{1.0f, 1.0f, 1.0f, 1.0f};
    CQvEColor m_tTextGlowColor{0.0f, 0.0f, 0.0f, 0.0f};
    float m_fTextGlowSize = 1.0f;
    float m_fTextShadowAlpha = 0.0f;
    float m_fBlur = 0.0f;
    uint32_t m_uPaint = E_BITMAP;
    float m_fAngle = 0.0f;
    int32_t m_iBorderWidth = 0;
    uint8_t m_uFlags = 0;
    // The shader of E_BITMAP_SHADER; none by default.
    CQvEShader m_tShader;
    uint16_t m_aFrames[FRAME_COUNT] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    // How much of layer 1 shows over layer 0 in E_BITMAP_BLEND2.
    float m_fBlendFactor = 0.0f;

private:
    void ReleaseFrames();
    void CopyFrom(const CQvEUIImage& other);
};
