#include "ui/QvEFont.h"

#include <algorithm>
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
#include "render/QvED3DDevice.h"
#include "render/QvEVertexBuffer.h"
#include "render/shaders/QvEShader.h"
#include "render/textures/QvETexture.h"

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

// Hinting along y only: stems keep their weight at small sizes and the glyphs their shapes.
constexpr FT_Int32 kLoadFlags = FT_LOAD_TARGET_NORMAL | FT_LOAD_FORCE_AUTOHINT;

// Pixel sizes a text may be rasterised at; beyond them the nearest is scaled.
constexpr int32_t kMinRaster = 1, kMaxRaster = 160;

} // namespace

struct CQvEFont::SRaster
{
    struct SBox
    {
        int32_t left = 0, top = 0, width = 0, rows = 0;
        int32_t x = 0, y = 0;
        // The pen's advance at this size, in its pixels.
        float advance = 0.0f;
    };
    int32_t pixels = 0;
    int32_t width = 0, height = 0;
    SBox boxes[256];
    CQvETexture texture;
};

namespace {

// One glyph's coverage, a byte a pixel, as FreeType renders it.
bool RenderCoverage(FT_Face face, unsigned char c, CQvEFont::SRaster::SBox& box, std::vector<uint8_t>& coverage)
{
    coverage.clear();
    if (FT_Load_Char(face, CodePoint(c), FT_LOAD_RENDER | kLoadFlags) != 0)
        return false;
    const FT_GlyphSlot slot = face->glyph;
    box.advance = static_cast<float>(slot->advance.x) / 64.0f;
    box.left = slot->bitmap_left;
    box.top = slot->bitmap_top;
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
            return false;
        }
        bitmap = &converted;
        levels = converted.num_grays;
    }
    box.width = static_cast<int32_t>(bitmap->width);
    box.rows = static_cast<int32_t>(bitmap->rows);
    coverage.resize(static_cast<size_t>(box.width) * static_cast<size_t>(box.rows));
    for (int32_t r = 0; r < box.rows; ++r)
        for (int32_t col = 0; col < box.width; ++col)
            coverage[static_cast<size_t>(r * box.width + col)] =
                static_cast<uint8_t>(bitmap->buffer[r * bitmap->pitch + col] * 255u / (levels - 1));
    FT_Bitmap_Done(Library(), &converted);
    return true;
}

uint32_t s_uRasterSerial = 0;

// The rectangle text is clipped to, while one is set.
bool s_bClip = false;
float s_aClip[4] = {0.0f, 0.0f, 0.0f, 0.0f};

// Every font alive, for the release of their device objects. Never destroyed: fonts held by statics
// leave it at the end of the process, in any order.
std::set<CQvEFont*>& LiveFonts()
{
    static auto* s_pFonts = new std::set<CQvEFont*>;
    return *s_pFonts;
}

} // namespace

CQvEFont::CQvEFont() { LiveFonts().insert(this); }

CQvEFont::~CQvEFont()
{
    LiveFonts().erase(this);
    m_arrRasters.clear();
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
    SetFace(face, size);
    return true;
}

void CQvEFont::SetFace(void* newFace, int32_t pixelSize)
{
    auto face = static_cast<FT_Face>(newFace);
    if (m_pFace && m_pFace != newFace)
        FT_Done_Face(static_cast<FT_Face>(m_pFace));
    m_arrRasters.clear();
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
    m_pFace = face;
    m_iPixelSize = pixelSize;
    for (bool& loaded : m_aLoaded)
        loaded = false;
    m_fLineHeight = static_cast<float>(face->size->metrics.height) / 64.0f;
    m_fAscent = static_cast<float>(face->size->metrics.ascender) / 64.0f;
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
    // The old face reads from the old bytes: it goes first.
    m_arrRasters.clear();
    if (m_pFace)
        FT_Done_Face(static_cast<FT_Face>(m_pFace));
    m_pFace = nullptr;
    m_arrFileBytes.swap(bytes);
    SetFace(face, pixelSize);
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

void CQvEFont::SetClip(const float* rect)
{
    s_bClip = rect != nullptr;
    if (rect)
        std::copy(rect, rect + 4, s_aClip);
}

void CQvEFont::ReleaseDeviceObjects()
{
    for (CQvEFont* font : LiveFonts())
        font->m_arrRasters.clear();
}

CQvEFont* CQvEFont::GetDefaultTtf()
{
    // The regular face at the size of the interface's small texts: 16 layout units, near eleven pixels at
    // 1280 x 720 and at 1024 x 768, where fourteen would be nine and hard to read.
    return GetTtf("LatoRegular", 16);
}

void CQvEFont::ReleaseTtf()
{
    TtfFonts().clear();
    TtfFailed().clear();
    NamedFonts().clear();
}

const float& CQvEFont::Advance(unsigned char c) const
{
    float& advance = m_aAdvances[c];
    if (m_aLoaded[c])
        return advance;
    m_aLoaded[c] = true;
    advance = 0.0f;
    auto face = static_cast<FT_Face>(m_pFace);
    if (face && FT_Load_Char(face, CodePoint(c), kLoadFlags) == 0)
        advance = static_cast<float>(face->glyph->advance.x) / 64.0f;
    return advance;
}

int32_t CQvEFont::RasterSize(float scaleY) const
{
    auto face = static_cast<FT_Face>(m_pFace);
    // A face of fixed sizes draws at the one it was loaded at.
    if (!face || !FT_IS_SCALABLE(face))
        return m_iPixelSize;
    const float wanted = static_cast<float>(m_iPixelSize) * std::fabs(scaleY);
    const int32_t pixels = static_cast<int32_t>(std::lround(wanted));
    return pixels < kMinRaster ? kMinRaster : pixels > kMaxRaster ? kMaxRaster : pixels;
}

CQvEFont::SRaster* CQvEFont::GetRaster(int32_t pixels)
{
    for (const std::unique_ptr<SRaster>& raster : m_arrRasters)
        if (raster->pixels == pixels)
            return raster.get();
    auto face = static_cast<FT_Face>(m_pFace);
    if (!face)
        return nullptr;
    auto raster = std::make_unique<SRaster>();
    raster->pixels = pixels;
    if (pixels != m_iPixelSize)
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels));
    // Every printable character at once, in rows, a blank pixel between two glyphs so that filtering
    // never reads a neighbour.
    std::vector<std::vector<uint8_t>> coverage(256);
    const int32_t width = pixels <= 20 ? 256 : pixels <= 56 ? 512 : 1024;
    int32_t x = 1, y = 1, rowHeight = 0;
    for (int32_t c = 32; c < 256; ++c)
    {
        SRaster::SBox& box = raster->boxes[c];
        if (!RenderCoverage(face, static_cast<unsigned char>(c), box, coverage[static_cast<size_t>(c)]) ||
            box.width <= 0 || box.rows <= 0 || box.width > width - 2)
        {
            const float advance = box.advance;
            box = SRaster::SBox{};
            box.advance = advance;
            continue;
        }
        if (x + box.width + 1 > width)
        {
            x = 1;
            y += rowHeight + 1;
            rowHeight = 0;
        }
        box.x = x;
        box.y = y;
        x += box.width + 1;
        rowHeight = box.rows > rowHeight ? box.rows : rowHeight;
    }
    if (pixels != m_iPixelSize)
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(m_iPixelSize));
    int32_t height = 1;
    while (height < y + rowHeight + 1)
        height *= 2;
    raster->width = width;
    raster->height = height;
    // White texels whose alpha is the coverage (column by column, as float images are): the vertex colour
    // gives the text its colour.
    std::vector<CQvEColor> texels(static_cast<size_t>(width) * static_cast<size_t>(height),
                                  CQvEColor(1.0f, 1.0f, 1.0f, 0.0f));
    for (int32_t c = 32; c < 256; ++c)
    {
        const SRaster::SBox& box = raster->boxes[c];
        const std::vector<uint8_t>& cov = coverage[static_cast<size_t>(c)];
        for (int32_t r = 0; r < box.rows; ++r)
            for (int32_t col = 0; col < box.width; ++col)
                texels[static_cast<size_t>(box.x + col) * static_cast<size_t>(height) + static_cast<size_t>(box.y + r)]
                    .a = static_cast<float>(cov[static_cast<size_t>(r * box.width + col)]) / 255.0f;
    }
    SQvEFloatImage image;
    image.m_iWidth = width;
    image.m_iHeight = height;
    image.m_pColors = texels.data();
    const CQvEString name = CQvEString::FromFormat("QvEFont_%s_%d_%u", m_sName.c_str(), pixels, ++s_uRasterSerial);
    // One level: the raster is made for the size it is drawn at, and a filter across levels smears it.
    raster->texture.Load(name.c_str(), QV_TEXTURE_ONE_LEVEL);
    raster->texture.SetImage(image);
    m_arrRasters.push_back(std::move(raster));
    return m_arrRasters.back().get();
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
        width += Advance(static_cast<unsigned char>(text[i]));
    return width;
}

namespace {

void PutVertex(uint8_t*& p, float x, float y, uint32_t colour, float u, float v)
{
    // Half a pixel up and left: texel centres land on pixel centres.
    const float values[4] = {x - 0.5f, y - 0.5f, 0.5f, 0.5f};
    std::memcpy(p, values, sizeof(values));
    std::memcpy(p + 16, &colour, 4);
    std::memcpy(p + 20, &u, 4);
    std::memcpy(p + 24, &v, 4);
    p += 28;
}

// Glyphs in one draw of the shared 2-D buffer: two triangles each.
constexpr uint32_t kGlyphBytes = 6 * 28;
constexpr uint32_t kGlyphsPerDraw = QV_VERTEX_BUFFER_2D_BYTES / kGlyphBytes;

} // namespace

void CQvEFont::DrawString(float x, float y, const char* text, uint32_t colour, float scaleX, float scaleY,
                          uint32_t flags)
{
    if (!text)
        return;
    if (s_pfnObserver)
        s_pfnObserver(*this, SDrawn{x, y, CQvEString(text), colour, scaleX, scaleY, flags});
    // A device that draws nothing gets no glyph textures either.
    CQvED3DDevice* device = g_pQvED3DDevice;
    if (!*text || !device || !device->m_pDevice || device->m_eDeviceType == plat::D3DDEVTYPE_NULLREF ||
        (colour >> 24) == 0)
        return;
    SRaster* raster = GetRaster(RasterSize(scaleY));
    if (!raster || raster->pixels <= 0)
        return;
    // Source alpha over what is drawn (blend values as the device numbers them); the shader is looked up by
    // its texture's name, as the interface's images do, so that none outlives the scene's shader list.
    CQvEShader shader = CQvEShader::CreateFromTextureT(raster->texture, 5, 6, 1);
    // The raster's pixels to the drawn ones; about one when the raster was made for this scale.
    const float kx = scaleX * static_cast<float>(m_iPixelSize) / static_cast<float>(raster->pixels);
    const float ky = scaleY * static_cast<float>(m_iPixelSize) / static_cast<float>(raster->pixels);
    const float sx = g_tDeviceApp.m_fScale2DX, sy = g_tDeviceApp.m_fScale2DY;
    const float invW = 1.0f / static_cast<float>(raster->width), invH = 1.0f / static_cast<float>(raster->height);
    // What is queued of the 2-D tools lies under the text.
    g_t2DTools.Flush();
    // The glyphs with pixels, so that each lock is just the size of its draw.
    uint32_t remaining = 0;
    for (const char* c = text; *c; ++c)
    {
        const SRaster::SBox& box = raster->boxes[static_cast<unsigned char>(*c)];
        remaining += box.width > 0 && box.rows > 0 ? 1u : 0u;
    }
    uint8_t* p = nullptr;
    uint32_t queued = 0;
    auto flush = [&] {
        if (!p)
            return;
        g_tVertexBuffer2D.Unlock();
        g_tVertexBuffer2D.DrawPrimitive(QV_FVF_TL_TEX1, plat::D3DPT_TRIANGLELIST, queued * 2, &shader);
        p = nullptr;
        queued = 0;
    };
    // Each line advances by the raster's own advances, evenly stretched to the width the text measures at
    // its loaded size: glyphs keep the spacing they were hinted for, and the line ends where it was laid out.
    const auto lineStretch = [&](const char* from) {
        float measured = 0.0f, drawn = 0.0f;
        for (const char* c = from; *c && *c != '\n'; ++c)
        {
            measured += Advance(static_cast<unsigned char>(*c)) * scaleX;
            drawn += raster->boxes[static_cast<unsigned char>(*c)].advance * kx;
        }
        return drawn > 0.0f ? std::clamp(measured / drawn, 0.8f, 1.25f) : 1.0f;
    };
    float stretch = lineStretch(text);
    float penX = x;
    // Whole pixels for the baseline and each glyph's left edge: the raster's pixels land on the screen's.
    float baseline = std::floor(y + m_fAscent * scaleY + 0.5f);
    for (const char* c = text; *c; ++c)
    {
        const unsigned char ch = static_cast<unsigned char>(*c);
        if (ch == '\n')
        {
            penX = x;
            baseline += std::floor(m_fLineHeight * scaleY + 0.5f);
            stretch = lineStretch(c + 1);
            continue;
        }
        const SRaster::SBox& box = raster->boxes[ch];
        if (box.width > 0 && box.rows > 0)
        {
            if (!p)
            {
                g_tVertexBuffer2D.m_iFVF = static_cast<int32_t>(QV_FVF_TL_TEX1);
                const uint32_t glyphs = remaining < kGlyphsPerDraw ? remaining : kGlyphsPerDraw;
                p = static_cast<uint8_t*>(g_tVertexBuffer2D.Lock(kGlyphBytes * glyphs));
                if (!p)
                    return;
                remaining -= glyphs;
            }
            float x1 = std::floor(penX + static_cast<float>(box.left) * kx + 0.5f);
            float y1 = baseline - static_cast<float>(box.top) * ky;
            float x2 = x1 + static_cast<float>(box.width) * kx, y2 = y1 + static_cast<float>(box.rows) * ky;
            float u1 = static_cast<float>(box.x) * invW, v1 = static_cast<float>(box.y) * invH;
            float u2 = static_cast<float>(box.x + box.width) * invW;
            float v2 = static_cast<float>(box.y + box.rows) * invH;
            if (s_bClip)
            {
                // The part of the glyph inside the rectangle, its texture cut with it; a glyph wholly outside
                // keeps its room in the locked block as a quad of no area.
                const float cx1 = std::max(x1, s_aClip[0]), cy1 = std::max(y1, s_aClip[1]);
                const float cx2 = std::min(x2, s_aClip[2]), cy2 = std::min(y2, s_aClip[3]);
                if (cx2 <= cx1 || cy2 <= cy1)
                {
                    x2 = x1;
                    y2 = y1;
                }
                else
                {
                    const float du = (u2 - u1) / (x2 - x1), dv = (v2 - v1) / (y2 - y1);
                    u1 += (cx1 - x1) * du;
                    u2 -= (x2 - cx2) * du;
                    v1 += (cy1 - y1) * dv;
                    v2 -= (y2 - cy2) * dv;
                    x1 = cx1;
                    x2 = cx2;
                    y1 = cy1;
                    y2 = cy2;
                }
            }
            PutVertex(p, x1 * sx, y1 * sy, colour, u1, v1);
            PutVertex(p, x2 * sx, y1 * sy, colour, u2, v1);
            PutVertex(p, x1 * sx, y2 * sy, colour, u1, v2);
            PutVertex(p, x2 * sx, y1 * sy, colour, u2, v1);
            PutVertex(p, x2 * sx, y2 * sy, colour, u2, v2);
            PutVertex(p, x1 * sx, y2 * sy, colour, u1, v2);
            if (++queued == kGlyphsPerDraw)
                flush();
        }
        penX += box.advance * kx * stretch;
    }
    flush();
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
