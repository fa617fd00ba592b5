// The 2-D tools on OpenGL through the shader system alone: the game's own
// vertex-colour effect and shader contexts, no programs set by the test.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "render/QvE2DTools.h"
#include "render/QvEAppContext.h"
#include "render/QvEContextKey.h"
#include "render/QvED3DDevice.h"
#include "render/RenderTestSupport.h"
#include "render/ShaderSceneSupport.h"
#include "render/shaders/QvEShader.h"
#include "support/FileFixtures.h"
#include "support/TraceCapture.h"

using namespace plat;
using namespace qvtest;

namespace {

constexpr UINT kSize = 64;

std::string GameFile(const char* rel)
{
    std::ifstream in(std::string(QV_SOURCE_DIR) + "/game/" + rel, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<uint32_t> BackBuffer(IDirect3DDevice9* d)
{
    std::vector<uint32_t> out;
    IDirect3DSurface9* back = nullptr;
    if (FAILED(d->GetBackBuffer(0, 0, 0, &back)))
        return out;
    D3DLOCKED_RECT r{};
    if (SUCCEEDED(back->LockRect(&r, nullptr, D3DLOCK_READONLY)))
    {
        out.resize(size_t(kSize) * kSize);
        for (UINT y = 0; y < kSize; ++y)
            std::memcpy(&out[size_t(y) * kSize], static_cast<uint8_t*>(r.pBits) + size_t(y) * r.Pitch, kSize * 4);
        back->UnlockRect();
    }
    back->Release();
    return out;
}

class TwoDToolsShaderTest : public ShaderSceneTest
{
};

} // namespace

TEST_F(TwoDToolsShaderTest, ShapesDrawWithTheGamesVertexColourShaderInTheirContext)
{
    CTraceCapture trace;
    CDeviceRig rig;
    if (!rig.Make(EDeviceBackEnd::OpenGL, false, kSize, kSize))
        GTEST_SKIP() << "no OpenGL 3.3 context (surfaceless EGL) on this machine";
    CPackageFixture files;
    const std::string contexts = GameFile("Effects/shader_contexts.txt");
    const std::string effect = GameFile("Effects/Vertex_Alpha.qobj");
    ASSERT_FALSE(contexts.empty());
    ASSERT_FALSE(effect.empty());
    files.Dir().Write("Effects/shader_contexts.txt", contexts);
    files.Dir().Write("Effects/Vertex_Alpha.qobj", effect);
    QvEReadShaderContexts();
    const uint32_t mask = CQvEAppContext::GetMask("2DTools");
    ASSERT_NE(mask, 0u) << "the game declares no 2DTools context";

    CQvE2DTools tools;
    tools.Init();
    ASSERT_NE(tools.m_tShader.GetResource(), nullptr) << "no Vertex_Alpha shader";
    rig->Clear(0xFF000000);
    // Lights and a depth test of the scene around must not reach the 2-D draws.
    const uint32_t key = 0x3Cu | 0x2000u;
    g_uShaderContextKey = key;
    tools.AddPoint(5, 7, 0xFFFF0000);
    tools.AddLine(10, 20, 30, 20, 0xFF0000FF, 0xFF0000FF);
    tools.AddLine(40, 30, 40, 50, 0xFFFFFFFF, 0xFFFFFFFF);
    tools.AddRect(48, 4, 60, 12, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00, true);
    tools.Flush();
    EXPECT_EQ(g_uShaderContextKey, key) << "the context is switched on for the flush only";

    const std::vector<uint32_t> px = BackBuffer(rig->m_pDevice);
    ASSERT_EQ(px.size(), size_t(kSize) * kSize);
    auto at = [&](int x, int y) { return px[size_t(y) * kSize + size_t(x)]; };
    // Nothing drawn at all: the driver and the trace (shader compile and link errors) say why.
    if (at(5, 7) == 0xFF000000u && at(20, 20) == 0xFF000000u)
    {
        std::string lines;
        for (const std::string& line : trace.Lines())
            lines += line + "\n";
        ADD_FAILURE() << "nothing drawn on '" << RendererName() << "'; the trace:\n" << lines;
    }
    EXPECT_EQ(at(5, 7), 0xFFFF0000u);
    EXPECT_EQ(at(4, 7), 0xFF000000u);
    EXPECT_EQ(at(5, 6), 0xFF000000u);
    for (int x = 11; x < 29; ++x)
    {
        EXPECT_EQ(at(x, 20), 0xFF0000FFu) << x;
        EXPECT_EQ(at(x, 19), 0xFF000000u) << x;
        EXPECT_EQ(at(x, 21), 0xFF000000u) << x;
    }
    for (int y = 31; y < 49; ++y)
        EXPECT_EQ(at(40, y), 0xFFFFFFFFu) << y;
    // The filled rectangle covers 12 by 8 pixels from (48, 4): its edges run through pixel centres,
    // so which row of a tie it takes is the rasteriser's; its inside, size and surroundings are not.
    int green = 0;
    for (int y = 0; y < int(kSize); ++y)
        for (int x = 44; x < int(kSize); ++x)
            if (at(x, y) == 0xFF00FF00u)
            {
                ++green;
                EXPECT_TRUE(x >= 47 && x <= 60 && y >= 3 && y <= 12) << x << "," << y;
            }
    EXPECT_EQ(green, 12 * 8);
    for (int y = 5; y < 11; ++y)
        for (int x = 49; x < 59; ++x)
            EXPECT_EQ(at(x, y), 0xFF00FF00u) << x << "," << y;

    // One variant: the context's first value, unlit, without the soft depth test.
    CQvEShaderEffectResource* fx = tools.m_tShader.GetResource()->GetEffect();
    ASSERT_NE(fx, nullptr);
    const CQvEPass& pass = fx->GetTechnique()->m_arrPass[0];
    ASSERT_EQ(pass.m_mapVariants.size(), 1u);
    const uint32_t used = pass.m_mapVariants.begin()->first;
    EXPECT_EQ(used & mask, mask & (~mask + 1));
    EXPECT_EQ(used & 0x3FCu, 0u);
    EXPECT_EQ(used & 0x2000u, 0u);
}
