#include "app/QvGUIManager.h"

#include <cstring>

#include "app/QvnApplication.h"
#include "core/QvEProfiler.h"
#include "platform/d3dx/D3DXTexture.h"
#include "render/QvE2DTools.h"
#include "render/QvED3DDevice.h"
#include "screens/QvnImageAtlas.h"
#include "screens/QvnUI.h"
#include "ui/QvEFont.h"
#include "ui/QvEUI.h"

CQvGUIManager* g_pGUIManager = nullptr;

namespace {

Gwen::Renderer::Qvn::QuadObserver s_pfnQuadObserver = nullptr;

constexpr DWORD kBlendSrcAlpha = 5;
constexpr DWORD kBlendInvSrcAlpha = 6;
constexpr DWORD kBlendOpAdd = 1;
constexpr DWORD kScissorTest = 174;

// The flat white patch of the skin that filled rectangles are drawn with.
constexpr float kSkinWhite[4] = {0.56640625f, 0.3515625f, 0.599609375f, 0.375f};

uint8_t ToByte(float v) { return static_cast<uint8_t>(v * 255.0f); }

} // namespace

std::string GwenImageName(const Gwen::UnicodeString& name)
{
    std::string text = Gwen::Utility::UnicodeToString(name);
    const size_t dot = text.find('.');
    return dot == std::string::npos ? text : text.substr(0, dot);
}

namespace Gwen {
namespace Renderer {

Qvn::Qvn(plat::IDirect3DDevice9* device) : m_pDevice(device) {}

Qvn::~Qvn() = default;

Qvn::QuadObserver Qvn::SetQuadObserver(QuadObserver observer)
{
    QuadObserver old = s_pfnQuadObserver;
    s_pfnQuadObserver = observer;
    return old;
}

void Qvn::SetDrawColor(Color color)
{
    m_tColor.Set(static_cast<float>(color.r) / 255.0f, static_cast<float>(color.g) / 255.0f,
                 static_cast<float>(color.b) / 255.0f, static_cast<float>(color.a) / 255.0f);
}

uint32_t Qvn::PackedColour() const
{
    return static_cast<uint32_t>(ToByte(m_tColor.a)) << 24 | static_cast<uint32_t>(ToByte(m_tColor.r)) << 16 |
           static_cast<uint32_t>(ToByte(m_tColor.g)) << 8 | ToByte(m_tColor.b);
}

void Qvn::Draw(const char* image, const float* rect, const float* texRect, uint32_t colour)
{
    if (s_pfnQuadObserver)
    {
        SQuad quad{
            image, {rect[0], rect[1], rect[2], rect[3]}, {texRect[0], texRect[1], texRect[2], texRect[3]}, colour};
        s_pfnQuadObserver(quad);
    }
    const SAtlasImage& found = CQvnImageAtlas::GetInstance().GetImage(image);
    if (!found.m_tTexture.IsEmpty())
        CQvE2DTools::DrawTexture(found.m_tTexture, rect, texRect, colour, kBlendSrcAlpha, kBlendInvSrcAlpha,
                                 kBlendOpAdd);
}

void Qvn::DrawFilledRect(Rect rect)
{
    Translate(rect.x, rect.y);
    const float corners[4] = {static_cast<float>(rect.x), static_cast<float>(rect.y),
                              static_cast<float>(rect.x + rect.w), static_cast<float>(rect.y + rect.h)};
    Draw("skin", corners, kSkinWhite, PackedColour());
}

void Qvn::StartClip()
{
    const Rect& clip = ClipRegion();
    const CQvEUI* ui = g_pQvEUI;
    const float ox = ui ? ui->m_fOffset[0] : 0.0f;
    const float oy = ui ? ui->m_fOffset[1] : 0.0f;
    const float sx = ui ? ui->m_fScale[0] : 1.0f;
    const float sy = ui ? ui->m_fScale[1] : 1.0f;
    const int32_t scissor[4] = {static_cast<int32_t>((ox + static_cast<float>(clip.x)) * sx),
                                static_cast<int32_t>((oy + static_cast<float>(clip.y)) * sy),
                                static_cast<int32_t>((ox + static_cast<float>(clip.x + clip.w)) * sx),
                                static_cast<int32_t>((oy + static_cast<float>(clip.y + clip.h)) * sy)};
    if (g_pQvED3DDevice)
    {
        g_pQvED3DDevice->SetScissorRect(scissor);
        g_pQvED3DDevice->SetRenderState(kScissorTest, TRUE);
    }
}

void Qvn::EndClip()
{
    if (g_pQvED3DDevice)
        g_pQvED3DDevice->SetRenderState(kScissorTest, FALSE);
}

void Qvn::LoadTexture(Texture* texture)
{
    plat::IDirect3DTexture9* loaded = nullptr;
    plat::D3DXIMAGE_INFO info{};
    const std::string path = Utility::UnicodeToString(texture->name);
    if (m_pDevice && SUCCEEDED(plat::D3DXCreateTextureFromFileEx(
                         m_pDevice, path.c_str(), 0, 0, plat::D3DX_DEFAULT, 0, plat::D3DFMT_UNKNOWN,
                         plat::D3DPOOL_MANAGED, plat::D3DX_DEFAULT, plat::D3DX_DEFAULT, 0, &info, nullptr, &loaded)))
    {
        texture->data = loaded;
        texture->width = static_cast<int>(info.Width);
        texture->height = static_cast<int>(info.Height);
        return;
    }
    const SAtlasImage& image = CQvnImageAtlas::GetInstance().GetImage(GwenImageName(texture->name).c_str());
    texture->width = static_cast<int>(image.m_fW);
    texture->height = static_cast<int>(image.m_fH);
}

void Qvn::FreeTexture(Texture* texture)
{
    if (texture->data)
    {
        static_cast<plat::IDirect3DTexture9*>(texture->data)->Release();
        texture->data = nullptr;
    }
}

void Qvn::DrawTexturedRect(Texture* texture, Rect rect, float u1, float v1, float u2, float v2)
{
    const std::string name = GwenImageName(texture->name);
    const SAtlasImage& image = CQvnImageAtlas::GetInstance().GetImage(name.c_str());
    Translate(rect.x, rect.y);
    const float corners[4] = {static_cast<float>(rect.x), static_cast<float>(rect.y),
                              static_cast<float>(rect.x + rect.w), static_cast<float>(rect.y + rect.h)};
    float tex[4] = {u1, v1, u2, v2};
    float tw = 0.0f, th = 0.0f;
    image.GetTextureSize(tw, th);
    if (name != "skin" && tw > 0.0f && th > 0.0f)
    {
        // The image's own rectangle, whatever part Gwen asked for.
        const CQvEBox2 rect = image.GetTexCoords();
        tex[0] = rect.min.x;
        tex[1] = rect.min.y;
        tex[2] = rect.max.x;
        tex[3] = rect.max.y;
    }
    Draw(name.c_str(), corners, tex, 0xFFFFFFFFu);
}

Color Qvn::PixelColour(Texture* texture, unsigned int x, unsigned int y, const Color& def)
{
    auto* d3d = static_cast<plat::IDirect3DTexture9*>(texture ? texture->data : nullptr);
    if (!d3d)
        return def;
    plat::IDirect3DSurface9* surface = nullptr;
    if (FAILED(d3d->GetSurfaceLevel(0, &surface)) || !surface)
        return def;
    plat::D3DSURFACE_DESC desc{};
    surface->GetDesc(&desc);
    plat::D3DLOCKED_RECT locked{};
    Color result = def;
    // Only a pixel inside the surface is read.
    if (x < desc.Width && y < desc.Height && SUCCEEDED(surface->LockRect(&locked, nullptr, plat::D3DLOCK_READONLY)))
    {
        const auto* row = static_cast<const uint8_t*>(locked.pBits) + static_cast<size_t>(y) * locked.Pitch;
        uint32_t pixel;
        std::memcpy(&pixel, row + static_cast<size_t>(x) * 4, 4);
        surface->UnlockRect();
        result = Color(static_cast<unsigned char>(pixel >> 16), static_cast<unsigned char>(pixel >> 8),
                       static_cast<unsigned char>(pixel), static_cast<unsigned char>(pixel >> 24));
    }
    surface->Release();
    return result;
}

void Qvn::LoadFont(Font* font)
{
    const std::string name = Utility::UnicodeToString(font->facename);
    if (CQvEFont* found = g_pApp ? g_pApp->GetFont(name.c_str()) : nullptr)
        m_mapFonts[name] = found;
}

CQvEFont* Qvn::FontOf(Font* font) const
{
    if (font)
    {
        const auto it = m_mapFonts.find(Utility::UnicodeToString(font->facename));
        if (it != m_mapFonts.end())
            return it->second;
    }
    return g_pQvEUI ? g_pQvEUI->m_pDefaultFont : nullptr;
}

void Qvn::RenderText(Font* font, Point pos, const UnicodeString& text)
{
    Translate(pos.x, pos.y);
    CQvEFont* f = FontOf(font);
    if (!f)
        return;
    const std::string narrow = Utility::UnicodeToString(text);
    f->DrawText(static_cast<float>(pos.x), static_cast<float>(pos.y), narrow.c_str(), PackedColour(), 1.0f, 1.0f, 1, 0,
                1.0f, 0.0f, 0.0f, 0.0f);
}

Point Qvn::MeasureText(Font* font, const UnicodeString& text)
{
    CQvEFont* f = FontOf(font);
    if (!f)
        return Point(0, 0);
    const std::string narrow = Utility::UnicodeToString(text);
    int lines = 1;
    for (char c : narrow)
        lines += c == '\n';
    return Point(static_cast<int>(f->GetTextWidth(narrow.c_str())),
                 static_cast<int>(f->GetLineHeight() * static_cast<float>(lines)));
}

} // namespace Renderer
} // namespace Gwen

void CQvGUIManager::Create()
{
    if (!g_pGUIManager)
        g_pGUIManager = new CQvGUIManager;
}

void CQvGUIManager::OnStart()
{
    CQvEProfileScope scope("CQvGUIManager::OnStart");
    if (!g_pGUIManager)
        return;
    g_pGUIManager->m_pRenderer = new Gwen::Renderer::Qvn(g_pQvED3DDevice ? g_pQvED3DDevice->GetDevice() : nullptr);
    g_pGUIManager->m_pSkin = new Gwen::Skin::TexturedBase;
    g_pGUIManager->m_pSkin->SetRender(g_pGUIManager->m_pRenderer);
    g_pGUIManager->m_pSkin->Init("skin.png");
    QvnUI::SetCursor(0);
}

void CQvGUIManager::Release()
{
    if (!g_pGUIManager)
        return;
    delete g_pGUIManager->m_pSkin;
    g_pGUIManager->m_pSkin = nullptr;
    delete g_pGUIManager->m_pRenderer;
    g_pGUIManager->m_pRenderer = nullptr;
}

void CQvGUIManager::Destroy()
{
    delete g_pGUIManager;
    g_pGUIManager = nullptr;
}
