// The GUI kit's renderer on the engine's 2-D drawing, and the manager that
// makes the renderer and the skin when the game starts.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "core/math/QvEMath.h"
#include "platform/d3d/Direct3D9.h"
#include "platform/gwen/Gwen.h"

class CQvEFont;

namespace Gwen {
namespace Renderer {

class Qvn : public Base
{
public:
    explicit Qvn(plat::IDirect3DDevice9* device);
    ~Qvn() override;

    void Begin() override {}
    void End() override {}
    void SetDrawColor(Color color) override;
    void DrawFilledRect(Rect rect) override;
    void StartClip() override;
    void EndClip() override;
    void LoadTexture(Texture* texture) override;
    void FreeTexture(Texture* texture) override;
    void DrawTexturedRect(Texture* texture, Rect rect, float u1 = 0.0f, float v1 = 0.0f, float u2 = 1.0f,
                          float v2 = 1.0f) override;
    void DrawMissingImage(Rect) override {}
    Color PixelColour(Texture* texture, unsigned int x, unsigned int y,
                      const Color& def = Color(255, 255, 255, 255)) override;
    ICacheToTexture* GetCTT() override { return nullptr; }
    void LoadFont(Font* font) override;
    void FreeFont(Font*) override {}
    using Base::MeasureText;
    using Base::RenderText;
    void RenderText(Font* font, Point pos, const UnicodeString& text) override;
    Point MeasureText(Font* font, const UnicodeString& text) override;

    // The drawing colour as A8R8G8B8.
    uint32_t PackedColour() const;

    // One textured quad as drawn: the image, the rectangle's corners, the
    // texture coordinates and the colour.
    struct SQuad
    {
        std::string image;
        float rect[4];
        float texRect[4];
        uint32_t colour;
    };
    using QuadObserver = void (*)(const SQuad& quad);
    static QuadObserver SetQuadObserver(QuadObserver observer);

    CQvEColor m_tColor;
    plat::IDirect3DDevice9* m_pDevice;
    std::map<std::string, CQvEFont*> m_mapFonts;

private:
    CQvEFont* FontOf(Font* font) const;
    void Draw(const char* image, const float* rect, const float* texRect, uint32_t colour);
};

} // namespace Renderer
} // namespace Gwen

class CQvGUIManager
{
public:
    static void Create();
    static void OnStart();
    static void Release();
    static void Destroy();

    Gwen::Skin::TexturedBase* m_pSkin = nullptr;
    Gwen::Renderer::Qvn* m_pRenderer = nullptr;
};

// The one manager; null before the factory makes it.
extern CQvGUIManager* g_pGUIManager;

// The image a kit texture name stands for: the name cut at its first '.'.
std::string GwenImageName(const Gwen::UnicodeString& name);
