#pragma once
// What an interface picture on the OpenGL device needs: the shader contexts,
// the vertex-alpha effect of the 2-D tools and the bold Lato face, written
// into the test's package folder from the project's game folder.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "render/QvE2DTools.h"
#include "render/QvEContextKey.h"
#include "support/FileFixtures.h"
#include "ui/QvEFont.h"
#include "ui/QvEUIElement.h"

namespace qvtest {

inline std::string ProjectFile(const std::string& rel)
{
    std::ifstream in(std::string(QV_SOURCE_DIR) + "/" + rel, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Fills the package folder and readies the 2-D tools; the face's bytes, empty when the set-up did not link it.
inline std::string PrepareUIDrawing(CPackageFixture& files)
{
    files.Dir().Write("Effects/shader_contexts.txt", ProjectFile("game/Effects/shader_contexts.txt"));
    files.Dir().Write("Effects/Vertex_Alpha.qobj", ProjectFile("game/Effects/Vertex_Alpha.qobj"));
    const std::string face = ProjectFile("game/textures/fonts/LatoBold.ttf");
    files.Dir().Write("Textures/Fonts/LatoBold.ttf", face);
    QvEReadShaderContexts();
    CQvEFont::ReleaseTtf();
    g_t2DTools.Init();
    return face;
}

// The colour an opaque state image paints, as the back buffer holds it; 0 without that image.
inline uint32_t StateFill(CQvEUIElement& element, const char* state)
{
    const CQvEUIImage* image = element.GetState(state);
    return image ? (image->m_tColorFill.ToARGB() | 0xFF000000u) : 0u;
}

// A bitmap font of one glyph, 'A': a 16x14 frame, one pixel wide, a bit per pixel (BDF).
inline std::string FrameFontBdf()
{
    std::string bdf = "STARTFONT 2.1\n"
                      "FONT -qv-frame-medium-r-normal--14-140-75-75-c-160-iso8859-1\n"
                      "SIZE 14 75 75\n"
                      "FONTBOUNDINGBOX 16 14 0 -2\n"
                      "STARTPROPERTIES 5\n"
                      "PIXEL_SIZE 14\n"
                      "FONT_ASCENT 12\n"
                      "FONT_DESCENT 2\n"
                      "CHARSET_REGISTRY \"ISO8859\"\n"
                      "CHARSET_ENCODING \"1\"\n"
                      "ENDPROPERTIES\n"
                      "CHARS 1\n"
                      "STARTCHAR A\n"
                      "ENCODING 65\n"
                      "SWIDTH 1000 0\n"
                      "DWIDTH 16 0\n"
                      "BBX 16 14 0 -2\n"
                      "BITMAP\n";
    for (int row = 0; row < 14; ++row)
        bdf += row == 0 || row == 13 ? "FFFF\n" : "8001\n";
    bdf += "ENDCHAR\nENDFONT\n";
    return bdf;
}

// Records the texts the fonts draw while it lives.
class CDrawnTexts
{
public:
    CDrawnTexts() : m_pfnOld(CQvEFont::SetDrawObserver(&Record)) { s_arrTexts.clear(); }
    ~CDrawnTexts() { CQvEFont::SetDrawObserver(m_pfnOld); }
    CDrawnTexts(const CDrawnTexts&) = delete;
    CDrawnTexts& operator=(const CDrawnTexts&) = delete;

    static void Clear() { s_arrTexts.clear(); }
    static bool Has(const std::string& text)
    {
        for (const std::string& t : s_arrTexts)
            if (t == text)
                return true;
        return false;
    }

private:
    static void Record(const CQvEFont&, const CQvEFont::SDrawn& drawn) { s_arrTexts.push_back(drawn.text.c_str()); }
    CQvEFont::DrawObserver m_pfnOld;
    static inline std::vector<std::string> s_arrTexts;
};

} // namespace qvtest
