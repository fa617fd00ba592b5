// A font of the application's font list: measuring and drawing text.
#pragma once

#include <cstdint>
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

private:
    struct SGlyph
    {
        float advance = 0.0f;
        int32_t left = 0, top = 0, width = 0, rows = 0;
        std::vector<uint8_t> coverage;
    };
    const SGlyph& Glyph(unsigned char c) const;

    CQvEString m_sName;
    float m_fLineHeight = 0.0f;
    float m_fAscent = 0.0f;
    void* m_pFace = nullptr;
    // The file a TrueType face reads from, kept for the face's life.
    std::vector<uint8_t> m_arrFileBytes;
    mutable SGlyph m_aGlyphs[256];
    mutable bool m_aLoaded[256] = {};
};
