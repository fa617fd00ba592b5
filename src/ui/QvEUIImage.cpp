#include "ui/QvEUIImage.h"

#include <deque>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/QvETrace.h"
#include "ui/QvEUIImageLookup.h"

namespace {

// A deque keeps entries in place while the table grows: a layer handed out stays valid.
struct SBitmapTable
{
    std::deque<CQvEUIBitmap> entries;
    std::vector<uint16_t> freeList;
    uint32_t live = 0;
};

// Never destroyed: its bitmaps hold textures, whose registry may be made
// after it and so be gone first at exit.
SBitmapTable& Table()
{
    static SBitmapTable* s_pTable = new SBitmapTable;
    return *s_pTable;
}

CQvEColor Mix(const CQvEColor& a, const CQvEColor& b, float f)
{
    return CQvEColor(a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f);
}

float Mix(float a, float b, float f) { return a + (b - a) * f; }

} // namespace

// --- the bitmap table ---

void CQvEUIBitmap::GetTextureSize(uint32_t& width, uint32_t& height) const
{
    width = height = 0;
    if (m_tTexture.IsEmpty())
        return;
    uint32_t bits = 0, last = 0;
    double bytes = 0.0;
    bool cube = false;
    m_tTexture.GetInfo(width, height, bits, last, bytes, cube);
}

uint16_t CQvEUIBitmapTable::Acquire()
{
    SBitmapTable& t = Table();
    uint16_t index;
    if (!t.freeList.empty())
    {
        index = t.freeList.back();
        t.freeList.pop_back();
    }
    else
    {
        if (t.entries.size() >= NONE)
            return NONE;
        index = static_cast<uint16_t>(t.entries.size());
        t.entries.emplace_back();
    }
    t.entries[index] = CQvEUIBitmap();
    t.entries[index].m_uRefs = 1;
    ++t.live;
    return index;
}

void CQvEUIBitmapTable::AddRef(uint16_t index)
{
    if (CQvEUIBitmap* entry = Get(index))
        ++entry->m_uRefs;
}

void CQvEUIBitmapTable::Release(uint16_t index)
{
    CQvEUIBitmap* entry = Get(index);
    if (!entry || entry->m_uRefs == 0)
        return;
    if (--entry->m_uRefs > 0)
        return;
    *entry = CQvEUIBitmap();
    Table().freeList.push_back(index);
    --Table().live;
}

CQvEUIBitmap* CQvEUIBitmapTable::Get(uint16_t index)
{
    SBitmapTable& t = Table();
    return index < t.entries.size() ? &t.entries[index] : nullptr;
}

uint32_t CQvEUIBitmapTable::Count() { return static_cast<uint32_t>(Table().entries.size()); }

uint32_t CQvEUIBitmapTable::LiveCount() { return Table().live; }

// --- the image ---

CQvEUIImage::CQvEUIImage() { Reset(""); }

CQvEUIImage::CQvEUIImage(const CQvEUIImage& other)
{
    CopyFrom(other);
    m_Name = other.m_Name;
}

CQvEUIImage& CQvEUIImage::operator=(const CQvEUIImage& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

CQvEUIImage::CQvEUIImage(CQvEUIImage&& other) noexcept { *this = std::move(other); }

CQvEUIImage& CQvEUIImage::operator=(CQvEUIImage&& other) noexcept
{
    if (this == &other)
        return *this;
    ReleaseFrames();
    CopyFrom(other);
    m_Name = other.m_Name;
    // The source keeps no frames: their references moved here.
    other.ReleaseFrames();
    return *this;
}

CQvEUIImage::~CQvEUIImage() { ReleaseFrames(); }

void CQvEUIImage::ReleaseFrames()
{
    for (uint16_t& frame : m_aFrames)
    {
        CQvEUIBitmapTable::Release(frame);
        frame = CQvEUIBitmapTable::NONE;
    }
}

void CQvEUIImage::CopyFrom(const CQvEUIImage& other)
{
    // The source's frames are taken before this image's are let go: they may be the same entries.
    for (uint32_t i = 0; i < FRAME_COUNT; ++i)
        CQvEUIBitmapTable::AddRef(other.m_aFrames[i]);
    ReleaseFrames();
    for (uint32_t i = 0; i < FRAME_COUNT; ++i)
        m_aFrames[i] = CQvEUIBitmapTable::Get(other.m_aFrames[i]) ? other.m_aFrames[i] : CQvEUIBitmapTable::NONE;
    m_Bitmap = other.m_Bitmap;
    m_tColorFill = other.m_tColorFill;
    m_tColorBorder = other.m_tColorBorder;
    m_tTextColor = other.m_tTextColor;
    m_tTextGlowColor = other.m_tTextGlowColor;
    m_fTextGlowSize = other.m_fTextGlowSize;
    m_fTextShadowAlpha = other.m_fTextShadowAlpha;
    m_fBlur = other.m_fBlur;
    m_uPaint = other.m_uPaint;
    m_iBorderWidth = other.m_iBorderWidth;
    m_fAngle = other.m_fAngle;
    m_uFlags = other.m_uFlags;
    m_tShader = other.m_tShader;
    m_fBlendFactor = other.m_fBlendFactor;
}

void CQvEUIImage::Reset(const char* name)
{
    ReleaseFrames();
    m_Bitmap = "";
    m_Name = name ? name : "";
    const CQvEColor white(1.0f, 1.0f, 1.0f, 1.0f);
    m_tColorFill = m_tColorBorder = m_tTextColor = white;
    m_tTextGlowColor = CQvEColor(0.0f, 0.0f, 0.0f, 0.0f);
    m_fTextGlowSize = 1.0f;
    m_fTextShadowAlpha = 0.0f;
    m_fBlur = 0.0f;
    m_uPaint = E_BITMAP;
    m_fAngle = 0.0f;
    m_iBorderWidth = 0;
    m_uFlags = 0;
    m_tShader = CQvEShader();
    m_fBlendFactor = 0.0f;
}

CQvEUIImage::SFrame& CQvEUIImage::GetFrame(uint32_t i)
{
    static CQvEUIBitmap s_none;
    if (i >= FRAME_COUNT)
    {
        s_none = CQvEUIBitmap();
        return s_none;
    }
    CQvEUIBitmap* entry = CQvEUIBitmapTable::Get(m_aFrames[i]);
    if (entry && entry->m_uRefs == 1)
        return *entry;
    const uint16_t own = CQvEUIBitmapTable::Acquire();
    CQvEUIBitmap* made = CQvEUIBitmapTable::Get(own);
    if (!made)
    {
        s_none = CQvEUIBitmap();
        return s_none;
    }
    // Shared with another image: this one gets its own copy.
    if (entry)
    {
        const CQvEUIBitmap shared = *entry;
        *made = shared;
        made->m_uRefs = 1;
        CQvEUIBitmapTable::Release(m_aFrames[i]);
    }
    m_aFrames[i] = own;
    return *made;
}

const CQvEUIImage::SFrame* CQvEUIImage::FindFrame(uint32_t i) const
{
    return i < FRAME_COUNT ? CQvEUIBitmapTable::Get(m_aFrames[i]) : nullptr;
}

void CQvEUIImage::SetFrame(uint32_t i, const CQvETexture& texture, const CQvEBox2& texRect)
{
    SFrame& frame = GetFrame(i);
    frame.m_tTexture = texture;
    frame.m_tTexRect = texRect;
}

bool CQvEUIImage::HasTexture() const
{
    const SFrame* frame = FindFrame(0);
    return frame && !frame->m_tTexture.IsEmpty();
}

float CQvEUIImage::GetWidth() const
{
    const SFrame* frame = FindFrame(0);
    if (!frame)
        return 0.0f;
    uint32_t w = 0, h = 0;
    frame->GetTextureSize(w, h);
    const float part = frame->m_tTexRect.max.x - frame->m_tTexRect.min.x;
    return part * static_cast<float>(w);
}

float CQvEUIImage::GetHeight() const
{
    const SFrame* frame = FindFrame(0);
    if (!frame)
        return 0.0f;
    uint32_t w = 0, h = 0;
    frame->GetTextureSize(w, h);
    const float part = frame->m_tTexRect.max.y - frame->m_tTexRect.min.y;
    return part * static_cast<float>(h);
}

void CQvEUIImage::Blend(const CQvEUIImage& a, const CQvEUIImage& b, float f)
{
    // Copies first: a or b may be this image.
    const CQvEUIImage from(a);
    const CQvEUIImage to(b);
    *this = f <= 0.5f ? from : to;
    if (!(f > 0.0f && f < 1.0f))
        return;
    m_tColorFill = Mix(from.m_tColorFill, to.m_tColorFill, f);
    m_tColorBorder = Mix(from.m_tColorBorder, to.m_tColorBorder, f);
    m_tTextColor = Mix(from.m_tTextColor, to.m_tTextColor, f);
    m_tTextGlowColor = Mix(from.m_tTextGlowColor, to.m_tTextGlowColor, f);
    m_fTextGlowSize = Mix(from.m_fTextGlowSize, to.m_fTextGlowSize, f);
    m_fTextShadowAlpha = Mix(from.m_fTextShadowAlpha, to.m_fTextShadowAlpha, f);
    m_fBlur = Mix(from.m_fBlur, to.m_fBlur, f);
    m_fAngle = Mix(from.m_fAngle, to.m_fAngle, f);
    m_iBorderWidth =
        static_cast<int32_t>(Mix(static_cast<float>(from.m_iBorderWidth), static_cast<float>(to.m_iBorderWidth), f));
    if (from.m_uPaint == E_BITMAP && to.m_uPaint == E_BITMAP)
    {
        m_uPaint = E_BITMAP_BLEND2;
        for (uint32_t layer = 0; layer < 2; ++layer)
        {
            const uint16_t frame = (layer == 0 ? from : to).m_aFrames[0];
            CQvEUIBitmapTable::AddRef(frame);
            CQvEUIBitmapTable::Release(m_aFrames[layer]);
            m_aFrames[layer] = CQvEUIBitmapTable::Get(frame) ? frame : CQvEUIBitmapTable::NONE;
        }
        m_fBlendFactor = f;
    }
}

void CQvEUIImage::AfterRead()
{
    if (m_Bitmap.Length() == 0)
        return;
    SQvEUINamedImage found;
    if (!QvEUIFindImage(m_Bitmap.c_str(), found) || !found.m_pTexture)
    {
        // Reported once a name: the image keeps its colours and draws no bitmap.
        static std::set<std::string> s_reported;
        if (s_reported.insert(m_Bitmap.c_str()).second)
            TracePrintf("#?[CQvEUIImage] Imagen no encontrada: [%s]", m_Bitmap.c_str());
        return;
    }
    SetFrame(0, *found.m_pTexture, found.m_tTexRect);
}
