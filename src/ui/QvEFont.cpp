#include "ui/QvEFont.h"

#include <cmath>
#include <cstring>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H

#include <map>
#include <memory>
#include <set>
#include <string>

#include "core/QvETrace.h"
#include "core/files/QvEFile.h"
#include "core/files/QvEFileManager.h"
#include "render/QvE2DTools.h"

namespace {

CQvEFont::DrawObserver s_pfnObserver = nullptr;

FT_Library Library()
{
    static FT_Library s_library = [] {
        FT_Library library = nullptr;
        if (FT_Init_FreeType(&library) != 0)
            library = nullptr;
        return library;
    }();
    return s_library;
}

// The code point of a Windows-1252 byte.
uint32_t CodePoint(unsigned char c)
{
    static const uint16_t kHigh[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                       0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
    return c >= 0x80 && c < 0xA0 ? kHigh[c - 0x80] : c;
}

// The faces a font can take: a TrueType file of its own name beside the
// font's file, else the fonts the project installs.
const char* const kFallbackFaces[] = {
    "/usr/share/fonts/truetype/lato/Lato-Regular.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
};

} // namespace

CQvEFont::CQvEFont() = default;

CQvEFont::~CQvEFont()
{
    if (m_pFace)
        FT_Done_Face(static_cast<FT_Face>(m_pFace));
}

CQvEFont::DrawObserver CQvEFont::SetDrawObserver(DrawObserver observer)
{
    DrawObserver old = s_pfnObserver;
    s_pfnObserver = observer;
    return old;
}

bool CQvEFont::Load(const char* path)
{
    const char* base = std::strrchr(path, '\\');
    const char* slash = std::strrchr(path, '/');
    if (slash && (!base || slash > base))
        base = slash;
    base = base ? base + 1 : path;
    const char* dot = std::strrchr(base, '.');
    m_sName.AssignSubstring(base, 0,
                            dot ? static_cast<unsigned>(dot - base) : static_cast<unsigned>(std::strlen(base)));
    // The pixel size is the number the name ends with ("508font14": 14).
    int32_t size = 0;
    int32_t digits = static_cast<int32_t>(m_sName.Length());
    while (digits > 0 && m_sName.c_str()[digits - 1] >= '0' && m_sName.c_str()[digits - 1] <= '9')
        --digits;
    for (const char* p = m_sName.c_str() + digits; *p; ++p)
        size = size * 10 + (*p - '0');
    if (size <= 0 || size > 256)
        size = 14;
    FT_Library library = Library();
    if (!library)
        return false;
    FT_Face face = nullptr;
    CQvEString own;
    own.AssignSubstring(path, 0, dot ? static_cast<unsigned>(dot - path) : static_cast<unsigned>(std::strlen(path)));
    own += ".ttf";
    std::string ownPath = own.c_str();
    for (char& ch : ownPath)
        if (ch == '\\')
            ch = '/';
    if (FT_New_Face(library, ownPath.c_str(), 0, &face) != 0)
        face = nullptr;
    for (const char* candidate : kFallbackFaces)
        if (!face && FT_New_Face(library, candidate, 0, &face) != 0)
            face = nullptr;
    if (!face)
    {
        TracePrintf("Fuente sin tipografía: [%s]", path);
        return false;
    }
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
    m_pFace = face;
    m_fLineHeight = static_cast<float>(face->size->metrics.height) / 64.0f;
    m_fAscent = static_cast<float>(face->size->metrics.ascender) / 64.0f;
    return true;
}

namespace {

// Font files larger than this are refused rather than read.
constexpr uint32_t kMaxFontFileBytes = 32u << 20;

std::map<std::pair<std::string, int32_t>, std::unique_ptr<CQvEFont>>& TtfFonts()
{
    static std::map<std::pair<std::string, int32_t>, std::unique_ptr<CQvEFont>> s_fonts;
    return s_fonts;
}

// The fonts that could not be had, reported once each.
std::set<std::pair<std::string, int32_t>>& TtfFailed()
{
    static std::set<std::pair<std::string, int32_t>> s_failed;
    return s_failed;
}

// A font name is one file name of the fonts folder: no folders, no way out of it.
bool IsPlainName(const char* name)
{
    if (!name || !*name)
        return false;
    for (const char* p = name; *p; ++p)
        if (*p == '/' || *p == '\\' || *p == ':')
            return false;
    return std::strstr(name, "..") == nullptr;
}

} // namespace

bool CQvEFont::LoadTtf(const char* path, int32_t pixelSize)
{
    FT_Library library = Library();
    if (!library || !path || pixelSize <= 0 || pixelSize > 512)
        return false;
    CQvEFile* file = CQvEFileManager::Open(path, QVFILE_READ, false);
    if (!file)
        return false;
    const uint32_t size = file->Size();
    std::vector<uint8_t> bytes;
    if (size > 0 && size <= kMaxFontFileBytes)
    {
        bytes.resize(size);
        if (file->Read(bytes.data(), size) != size)
            bytes.clear();
    }
    CQvEFileManager::CloseFile(file);
    if (bytes.empty())
        return false;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face) != 0)
        return false;
    if (m_pFace)
        FT_Done_Face(static_cast<FT_Face>(m_pFace));
    m_arrFileBytes.swap(bytes);
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
    m_pFace = face;
    for (bool& loaded : m_aLoaded)
        loaded = false;
    m_fLineHeight = static_cast<float>(face->size->metrics.height) / 64.0f;
    m_fAscent = static_cast<float>(face->size->metrics.ascender) / 64.0f;
    const char* base = std::strrchr(path, '\\');
    m_sName = base ? base + 1 : path;
    m_sName.RemoveExtension();
    return true;
}

CQvEFont* CQvEFont::GetTtf(const char* name, int32_t pixelSize)
{
    std::set<std::pair<std::string, int32_t>>& failed = TtfFailed();
    const std::pair<std::string, int32_t> key(name ? name : "", pixelSize);
    auto& fonts = TtfFonts();
    if (const auto found = fonts.find(key); found != fonts.end())
        return found->second.get();
    if (failed.count(key))
        return nullptr;
    auto font = std::make_unique<CQvEFont>();
    const CQvEString path = CQvEString::FromFormat("Textures\\Fonts\\%s.ttf", key.first.c_str());
    if (!IsPlainName(name) || !font->LoadTtf(path.c_str(), pixelSize))
    {
        failed.insert(key);
        TracePrintf("Fuente TrueType no disponible: [%s] %d", key.first.c_str(), pixelSize);
        return nullptr;
    }
    CQvEFont* made = font.get();
    fonts.emplace(key, std::move(font));
    return made;
}

namespace {

// A named font: the face file of the fonts folder and its pixel size.
struct SNamedFont
{
    const char* name;
    const char* face;
    int32_t size;
};

const SNamedFont kNamedFonts[] = {
    {"h1", "LiberationSansBold", 36}, {"h2", "LiberationSansBold", 30},     {"h3", "LiberationSansBold", 24},
    {"h4", "LiberationSansBold", 20}, {"h5", "LiberationSansBold", 16},     {"n1", "LiberationSans", 16},
    {"n2", "LiberationSans", 14},     {"hnOb", "LiberationSansItalic", 20}, {"Round18", "LiberationSansBold", 18},
};

std::map<std::string, std::unique_ptr<CQvEFont>>& NamedFonts()
{
    static std::map<std::string, std::unique_ptr<CQvEFont>> s_fonts;
    return s_fonts;
}

// The face and size of a named font; false for a name that is none.
bool NamedFontFace(const char* name, std::string& face, int32_t& size)
{
    for (const SNamedFont& f : kNamedFonts)
        if (std::strcmp(f.name, name) == 0)
        {
            face = f.face;
            size = f.size;
            return true;
        }
    // "hn" and a size of 16 to 40.
    if (name[0] == 'h' && name[1] == 'n' && name[2] >= '1' && name[2] <= '9')
    {
        int32_t n = 0;
        const char* p = name + 2;
        for (; *p >= '0' && *p <= '9' && n < 100; ++p)
            n = n * 10 + (*p - '0');
        if (!*p && n >= 16 && n <= 40)
        {
            face = "LiberationSans";
            size = n;
            return true;
        }
    }
    return false;
}

} // namespace

CQvEFont* CQvEFont::GetNamed(const char* name)
{
    if (!name || !*name)
        return nullptr;
    auto& fonts = NamedFonts();
    if (const auto found = fonts.find(name); found != fonts.end())
        return found->second.get();
    std::string face;
    int32_t size = 0;
    if (!NamedFontFace(name, face, size))
        return nullptr;
    auto font = std::make_unique<CQvEFont>();
    const CQvEString path = CQvEString::FromFormat("Textures\\Fonts\\%s.ttf", face.c_str());
    if (!font->LoadTtf(path.c_str(), size))
    {
        TracePrintf("#?[CQvEFont] Fuente no disponible: [%s] (%s)", name, path.c_str());
        fonts.emplace(name, nullptr);
        return nullptr;
    }
    font->m_sName = name;
    CQvEFont* made = font.get();
    fonts.emplace(name, std::move(font));
    return made;
}

void CQvEFont::ReleaseTtf()
{
    TtfFonts().clear();
    TtfFailed().clear();
    NamedFonts().clear();
}

const CQvEFont::SGlyph& CQvEFont::Glyph(unsigned char c) const
{
    SGlyph& g = m_aGlyphs[c];
    if (m_aLoaded[c])
        return g;
    m_aLoaded[c] = true;
    auto face = static_cast<FT_Face>(m_pFace);
    if (!face || FT_Load_Char(face, CodePoint(c), FT_LOAD_RENDER) != 0)
        return g;
    const FT_GlyphSlot slot = face->glyph;
    g.advance = static_cast<float>(slot->advance.x) / 64.0f;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    // Bitmap faces may give fewer bits a pixel than a byte: made a byte a pixel first.
    FT_Bitmap converted;
    FT_Bitmap_Init(&converted);
    const FT_Bitmap* bitmap = &slot->bitmap;
    uint32_t levels = 256;
    if (bitmap->pixel_mode != FT_PIXEL_MODE_GRAY)
    {
        if (FT_Bitmap_Convert(Library(), &slot->bitmap, &converted, 1) != 0 || converted.num_grays < 2)
        {
            FT_Bitmap_Done(Library(), &converted);
            return g;
        }
        bitmap = &converted;
        levels = converted.num_grays;
    }
    g.width = static_cast<int32_t>(bitmap->width);
    g.rows = static_cast<int32_t>(bitmap->rows);
    g.coverage.resize(static_cast<size_t>(g.width) * static_cast<size_t>(g.rows));
    for (int32_t r = 0; r < g.rows; ++r)
        for (int32_t col = 0; col < g.width; ++col)
            g.coverage[static_cast<size_t>(r * g.width + col)] =
                static_cast<uint8_t>(bitmap->buffer[r * bitmap->pitch + col] * 255u / (levels - 1));
    FT_Bitmap_Done(Library(), &converted);
    return g;
}

float CQvEFont::GetTextWidth(const char* text, int32_t first, int32_t last) const
{
    if (!text)
        return 0.0f;
    const int32_t n = static_cast<int32_t>(std::strlen(text));
    if (last < 0 || last >= n)
        last = n - 1;
    float width = 0.0f;
    for (int32_t i = first < 0 ? 0 : first; i <= last; ++i)
        width += Glyph(static_cast<unsigned char>(text[i])).advance;
    return width;
}

void CQvEFont::DrawString(float x, float y, const char* text, uint32_t colour, float scaleX, float scaleY,
                          uint32_t flags)
{
    if (!text)
        return;
    if (s_pfnObserver)
        s_pfnObserver(*this, SDrawn{x, y, CQvEString(text), colour, scaleX, scaleY, flags});
    // Each glyph's covered pixels as runs of filled quads of the 2-D tools.
    float penX = x;
    float lineY = y;
    for (const char* p = text; *p; ++p)
    {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '\n')
        {
            penX = x;
            lineY += m_fLineHeight * scaleY;
            continue;
        }
        const SGlyph& g = Glyph(c);
        for (int32_t r = 0; r < g.rows; ++r)
        {
            int32_t run = -1;
            for (int32_t col = 0; col <= g.width; ++col)
            {
                const bool on = col < g.width && g.coverage[static_cast<size_t>(r * g.width + col)] >= 128;
                if (on && run < 0)
                    run = col;
                if (!on && run >= 0)
                {
                    const float x1 = penX + static_cast<float>(g.left + run) * scaleX;
                    const float x2 = penX + static_cast<float>(g.left + col) * scaleX;
                    const float y1 = lineY + (m_fAscent - static_cast<float>(g.top - r)) * scaleY;
                    g_t2DTools.AddRect(x1, y1, x2, y1 + scaleY, colour, colour, colour, colour, true);
                    run = -1;
                }
            }
        }
        penX += g.advance * scaleX;
    }
}

void CQvEFont::DrawText(float x, float y, const char* text, uint32_t colour, float scaleX, float scaleY, uint32_t flags,
                        uint32_t outlineColour, float outlineOffset, float shadowOpacity, float shadowAngle,
                        float shadowDistance)
{
    const uint32_t align = flags & 3;
    if (align == 2 || align == 3)
    {
        const float width = GetTextWidth(text) * scaleX;
        x -= align == 2 ? width * 0.5f : width;
        flags &= ~0xFFu;
    }
    if (outlineColour != 0)
    {
        DrawString(x + outlineOffset, y, text, outlineColour, scaleX, scaleY, flags);
        DrawString(x - outlineOffset, y, text, outlineColour, scaleX, scaleY, flags);
        DrawString(x, y + outlineOffset, text, outlineColour, scaleX, scaleY, flags);
        DrawString(x, y - outlineOffset, text, outlineColour, scaleX, scaleY, flags);
    }
    if (shadowOpacity > 0.0f)
    {
        const uint32_t alpha = static_cast<uint32_t>(shadowOpacity * 255.0f) & 0xFF;
        DrawString(x + std::cos(shadowAngle) * shadowDistance, y + std::sin(shadowAngle) * shadowDistance, text,
                   alpha << 24, scaleX, scaleY, flags);
    }
    DrawString(x, y, text, colour, scaleX, scaleY, flags);
}
