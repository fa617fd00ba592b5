#pragma once
// The GUI kit's base types as the program's renderer and skin use them:
// colours, points, rectangles, textures and fonts, the renderer base with its
// clip region, translation and the narrow-text forwarding, and the textured
// skin. Controls and layout are not part of it.
#include <string>

namespace Gwen {

using String = std::string;
using UnicodeString = std::wstring;

struct Color
{
    Color(unsigned char r_ = 255, unsigned char g_ = 255, unsigned char b_ = 255, unsigned char a_ = 255)
        : r(r_), g(g_), b(b_), a(a_)
    {
    }
    unsigned char r, g, b, a;
};

struct Point
{
    Point(int x_ = 0, int y_ = 0) : x(x_), y(y_) {}
    int x, y;
};

struct Rect
{
    Rect(int x_ = 0, int y_ = 0, int w_ = 0, int h_ = 0) : x(x_), y(y_), w(w_), h(h_) {}
    int x, y, w, h;
};

struct Texture
{
    UnicodeString name;
    void* data = nullptr;
    bool failed = false;
    int width = 4;
    int height = 4;
};

struct Font
{
    UnicodeString facename;
    float size = 10.0f;
};

namespace Utility {
// Wide text to single-byte text: characters above 255 become '?'.
String UnicodeToString(const UnicodeString& text);
UnicodeString StringToUnicode(const String& text);
} // namespace Utility

namespace Renderer {

class ICacheToTexture;

class Base
{
public:
    Base();
    virtual ~Base();
    Base(const Base&) = delete;
    Base& operator=(const Base&) = delete;

    virtual void Begin() {}
    virtual void End() {}
    virtual void SetDrawColor(Color) {}
    virtual void DrawFilledRect(Rect) {}
    virtual void StartClip() {}
    virtual void EndClip() {}
    virtual void LoadTexture(Texture*) {}
    virtual void FreeTexture(Texture*) {}
    virtual void DrawTexturedRect(Texture*, Rect rect, float u1 = 0.0f, float v1 = 0.0f, float u2 = 1.0f,
                                  float v2 = 1.0f);
    virtual void DrawMissingImage(Rect rect);
    virtual Color PixelColour(Texture*, unsigned int, unsigned int, const Color& def = Color(255, 255, 255, 255))
    {
        return def;
    }
    virtual ICacheToTexture* GetCTT() { return nullptr; }
    virtual void LoadFont(Font*) {}
    virtual void FreeFont(Font*) {}
    virtual void RenderText(Font* font, Point pos, const String& text);
    virtual void RenderText(Font* font, Point pos, const UnicodeString& text);
    virtual Point MeasureText(Font* font, const String& text);
    virtual Point MeasureText(Font* font, const UnicodeString& text);
    virtual void DrawLinedRect(Rect rect);
    virtual void DrawPixel(int x, int y);
    virtual void DrawShavedCornerRect(Rect rect, bool slight = false);

    void Translate(int& x, int& y);
    void Translate(Rect& rect);
    void SetRenderOffset(const Point& offset) { m_RenderOffset = offset; }
    void AddRenderOffset(const Rect& offset);
    const Point& GetRenderOffset() const { return m_RenderOffset; }
    void SetClipRegion(Rect rect) { m_rectClipRegion = rect; }
    const Rect& ClipRegion() const { return m_rectClipRegion; }
    void SetScale(float scale) { m_fScale = scale; }
    float Scale() const { return m_fScale; }

private:
    Point m_RenderOffset;
    Rect m_rectClipRegion;
    float m_fScale = 1.0f;
};

} // namespace Renderer

namespace Skin {

class Base
{
public:
    explicit Base(Renderer::Base* renderer = nullptr) : m_Render(renderer) {}
    virtual ~Base() = default;
    Base(const Base&) = delete;
    Base& operator=(const Base&) = delete;
    void SetRender(Renderer::Base* renderer) { m_Render = renderer; }
    Renderer::Base* GetRender() const { return m_Render; }

protected:
    Renderer::Base* m_Render;
};

// A skin whose look is read from one image: the image is loaded through the
// renderer and freed with the skin.
class TexturedBase : public Base
{
public:
    explicit TexturedBase(Renderer::Base* renderer = nullptr) : Base(renderer) {}
    ~TexturedBase() override;
    void Init(const String& textureName);
    Texture m_Texture;
};

} // namespace Skin

} // namespace Gwen
