// A font of the application's font list: measuring and drawing text.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/QvEString.h"

class CQvEFont
{
public:
    CQvEFont();
    ~CQvEFont();
    CQvEFont(const CQvEFont&) = delete;
    CQvEFont& operator=(const CQvEFont&) = delete;

    // Loads the font of a file of the fonts folder. The name is the file's
    // without folder and extension; its trailing digits give the pixel size.
    bool Load(const char* path);
    // Loads a TrueType file through the file layer at a pixel size.
    bool LoadTtf(const char* path, int32_t pixelSize);
    // The engine's TrueType font "Textures\Fonts\<name>.ttf" at a pixel size,
    // loaded once; null (reported once) when it cannot be had.
    static CQvEFont* GetTtf(const char* name, int32_t pixelSize);
    // Frees every TrueType font loaded by GetTtf and forgets the failures.
    static void ReleaseTtf();
    // Lets every font's glyph textures and shaders go (they are made again when next drawn): before the
    // shader and texture tables are destroyed.
    static void ReleaseDeviceObjects();
    // The face every element without a font of its own draws in, when no bitmap font was loaded: a
    // TrueType face of the fonts folder at that pixel size.
    static CQvEFont* GetDefaultTtf();
    // A named font of the interface ("h1".."h5", "n1", "n2", "hn16".."hn40",
    // "hnOb", "Round18"): an installed TrueType face at a fixed pixel size,
    // loaded once under that name; null (reported once) when unknown or missing.
    static CQvEFont* GetNamed(const char* name);
    const CQvEString& GetName() const { return m_sName; }
    float GetLineHeight() const { return m_fLineHeight; }
    // The pixel width of the characters first..last (last -1: to the end).
    float GetTextWidth(const char* text, int32_t first = 0, int32_t last = -1) const;
    // The string-drawing primitive: one run of text at (x, y).
    void DrawString(float x, float y, const char* text, uint32_t colour, float scaleX, float scaleY, uint32_t flags);
    // Text with its alignment, outline and shadow (each one primitive call).
    void DrawText(float x, float y, const char* text, uint32_t colour, float scaleX, float scaleY, uint32_t flags,
                  uint32_t outlineColour, float outlineOffset, float shadowOpacity, float shadowAngle,
                  float shadowDistance);
    void OnResetDevice() {}

    // While set, every font draws only inside the rectangle (left, top, right, bottom in the pixels
    // DrawString is given): a field's text scrolled under its edges. Null lifts it.
    static void SetClip(const float* rect);

    // One primitive call as drawn, for whoever watches them.
    struct SDrawn
    {
        float x, y;
        CQvEString text;
        uint32_t colour;
        float scaleX, scaleY;
        uint32_t flags;
    };
    using DrawObserver = void (*)(const CQvEFont& font, const SDrawn& drawn);
    static DrawObserver SetDrawObserver(DrawObserver observer);

    // Metrics when no face could be read (a font without glyphs).
    static constexpr float DEFAULT_ADVANCE = 0.0f;

    // The pixel size the face was loaded at: the size its measures are given in.
    int32_t GetPixelSize() const { return m_iPixelSize; }
    // The pixel size a text drawn at that vertical scale is rasterised at.
    int32_t RasterSize(float scaleY) const;

    // The glyphs of one pixel size, in a texture of their own.
    struct SRaster;

private:
    // Advances at the loaded size: the measures of layout, whatever size a text is drawn at.
    const float& Advance(unsigned char c) const;
    SRaster* GetRaster(int32_t pixels);
    void SetFace(void* face, int32_t pixelSize);

    CQvEString m_sName;
    float m_fLineHeight = 0.0f;
    float m_fAscent = 0.0f;
    int32_t m_iPixelSize = 0;
    void* m_pFace = nullptr;
    // The file a TrueType face reads from, kept for the face's life.
    std::vector<uint8_t> m_arrFileBytes;
    mutable float m_aAdvances[256] = {};
    mutable bool m_aLoaded[256] = {};
    std::vector<std::unique_ptr<SRaster>> m_arrRasters;
};
