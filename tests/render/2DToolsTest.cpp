// 2-D tools: what they collect and write (null back end), and on OpenGL
// that points, lines and a full-screen texture land on exact pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/d3dx/D3DXShader.h"
#include "render/QvE2DTools.h"
#include "render/QvED3DDevice.h"
#include "render/RenderTestSupport.h"
#include "render/textures/QvETexture.h"

using namespace plat;
using namespace qvtest;

namespace {

struct SQuadVertex
{
    float x, y, z, rhw;
    uint32_t colour;
    float u, v;
};

// The four vertices of format 324 that start at byte `offset` of the buffer.
std::vector<SQuadVertex> ReadQuad(IDirect3DVertexBuffer9* buffer, uint32_t offset)
{
    std::vector<SQuadVertex> out;
    void* p = nullptr;
    if (FAILED(buffer->Lock(0, 0, &p, D3DLOCK_READONLY)))
        return out;
    const uint8_t* b = static_cast<const uint8_t*>(p) + offset;
    for (int i = 0; i < 4; ++i, b += 28)
    {
        SQuadVertex v{};
        std::memcpy(&v.x, b, 4);
        std::memcpy(&v.y, b + 4, 4);
        std::memcpy(&v.z, b + 8, 4);
        std::memcpy(&v.rhw, b + 12, 4);
        std::memcpy(&v.colour, b + 16, 4);
        std::memcpy(&v.u, b + 20, 4);
        std::memcpy(&v.v, b + 24, 4);
        out.push_back(v);
    }
    buffer->Unlock();
    return out;
}

struct SPoint
{
    float x, y;
};

std::vector<SPoint> Points(const TQvEDArray<QVETLVERTEX_TEX0>& list)
{
    std::vector<SPoint> out;
    for (uint32_t i = 0; i < list.count; ++i)
        out.push_back({list[i].x, list[i].y});
    return out;
}

void ExpectPoints(const std::vector<SPoint>& got, const std::vector<SPoint>& want, const char* what)
{
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < got.size(); ++i)
    {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-4f) << what << " vertex " << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-4f) << what << " vertex " << i;
    }
}

} // namespace

TEST(TwoDToolsTest, QuadsAreOffsetByHalfAPixel)
{
    CDeviceRig rig;
    ASSERT_TRUE(rig.Make());
    CQvEVertexBuffer buffer;
    ASSERT_TRUE(buffer.Create(112, false));
    const float rect[4] = {0.0f, 0.0f, 64.0f, 64.0f};
    const float tex[4] = {0.0f, 0.25f, 1.0f, 0.75f};
    CQvE2DTools::DrawQuad(buffer, rect, tex, 0xFF102030);
    EXPECT_EQ(buffer.m_iFVF, 324);
    const std::vector<SQuadVertex> q = ReadQuad(buffer.m_pBuffer, 0);
    ASSERT_EQ(q.size(), 4u);
    const SQuadVertex want[4] = {{-0.5f, -0.5f, 0.5f, 0.5f, 0xFF102030, 0.0f, 0.25f},
                                 {63.5f, -0.5f, 0.5f, 0.5f, 0xFF102030, 1.0f, 0.25f},
                                 {-0.5f, 63.5f, 0.5f, 0.5f, 0xFF102030, 0.0f, 0.75f},
                                 {63.5f, 63.5f, 0.5f, 0.5f, 0xFF102030, 1.0f, 0.75f}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(q[i].x, want[i].x) << i;
        EXPECT_EQ(q[i].y, want[i].y) << i;
        EXPECT_EQ(q[i].z, want[i].z) << i;
        EXPECT_EQ(q[i].rhw, want[i].rhw) << i;
        EXPECT_EQ(q[i].colour, want[i].colour) << i;
        EXPECT_EQ(q[i].u, want[i].u) << i;
        EXPECT_EQ(q[i].v, want[i].v) << i;
    }
    // Integer rectangles are {x, y, width, height}.
    const int32_t r[4] = {10, 20, 30, 5};
    CQvE2DTools::DrawRect(buffer, r, tex, 0);
    const std::vector<SQuadVertex> q2 = ReadQuad(buffer.m_pBuffer, 0);
    EXPECT_EQ(q2[3].x, 39.5f);
    EXPECT_EQ(q2[3].y, 24.5f);
}

TEST(TwoDToolsTest, ShapesAreScaledAndOrdered)
{
    g_tDeviceApp.m_fScale2DX = 2.0f;
    g_tDeviceApp.m_fScale2DY = 1.0f;
    CQvE2DTools tools;
    tools.AddRect(10, 10, 20, 20, 1, 2, 3, 4, false);
    ExpectPoints(Points(tools.m_arrLines),
                 {{20, 10}, {40, 10}, {20, 10}, {20, 20}, {40, 10}, {40, 20}, {20, 20}, {40, 20}}, "outline");
    const uint32_t outlineColours[] = {1, 3, 1, 2, 3, 4, 2, 4};
    for (uint32_t i = 0; i < 8; ++i)
        EXPECT_EQ(tools.m_arrLines[i].colour, outlineColours[i]) << i;
    EXPECT_EQ(tools.m_arrLines[0].z, 0.0f);
    EXPECT_EQ(tools.m_arrLines[0].rhw, 0.5f);

    tools.AddRect(10, 10, 20, 20, 1, 2, 3, 4, true);
    ExpectPoints(Points(tools.m_arrQuads), {{20, 20}, {20, 10}, {40, 20}, {40, 10}}, "filled");
    const uint32_t fillColours[] = {2, 1, 4, 3};
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(tools.m_arrQuads[i].colour, fillColours[i]) << i;

    g_tDeviceApp = SQvEDeviceApp{};
    CQvE2DTools shapes;
    const float a[2] = {0, 0}, b[2] = {10, 0}, c[2] = {0, 10};
    shapes.AddTriangle(a, b, c, 7, true);
    ExpectPoints(Points(shapes.m_arrQuads), {{0, 0}, {10, 0}, {0, 10}, {10, 0}}, "filled triangle");
    shapes.AddTriangle(a, b, c, 7, false);
    ExpectPoints(Points(shapes.m_arrLines), {{0, 0}, {10, 0}, {10, 0}, {0, 10}, {0, 10}, {0, 0}}, "triangle edges");

    // Three segments: four lines, a closed square standing on a corner.
    CQvE2DTools circle;
    circle.AddCircle(50, 50, 10, 9, 3);
    ExpectPoints(Points(circle.m_arrLines),
                 {{50, 40}, {60, 50}, {60, 50}, {50, 60}, {50, 60}, {40, 50}, {40, 50}, {50, 40}}, "circle");
}

TEST(TwoDToolsTest, FlushDrawsEachListOnce)
{
    CDeviceRig rig;
    ASSERT_TRUE(rig.Make());
    CQvE2DTools tools;
    tools.Init();
    EXPECT_EQ(tools.m_tShader.m_uPassFlags & 7, 4);
    EXPECT_EQ(tools.m_tBuffer.m_uCapacity, 40960u);

    tools.AddPoint(1, 2, 0xFFFFFFFF);
    tools.AddPoint(3, 4, 0xFFFFFFFF);
    tools.AddRect(0, 0, 8, 8, 1, 1, 1, 1, true);
    tools.AddRect(8, 8, 16, 16, 1, 1, 1, 1, true);
    tools.AddLine(0, 0, 5, 5, 2, 2);
    ClearDeviceRecord(rig.Raw());
    tools.Flush();
    const std::vector<SDeviceRecord>* record = GetDeviceRecord(rig.Raw());
    // The two quads in one draw, as triangles.
    ASSERT_EQ(record->size(), 3u);
    struct SDraw
    {
        int64_t type, start, count;
    };
    const SDraw want[] = {{D3DPT_POINTLIST, 0, 2}, {D3DPT_TRIANGLELIST, 0, 4}, {D3DPT_LINELIST, 0, 1}};
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ((*record)[i].args[0], want[i].type) << i;
        EXPECT_EQ((*record)[i].args[1], want[i].start) << i;
        EXPECT_EQ((*record)[i].args[2], want[i].count) << i;
        EXPECT_EQ((*record)[i].streamStrides[0], 20u) << i;
    }
    EXPECT_EQ(tools.m_arrPoints.count + tools.m_arrQuads.count + tools.m_arrLines.count, 0u);

    // Only lines: one line draw, appended after the earlier blocks, which stay as they were.
    const uint32_t before = tools.m_tBuffer.m_uOffset;
    void* p = nullptr;
    ASSERT_EQ(tools.m_tBuffer.m_pBuffer->Lock(0, 0, &p, D3DLOCK_READONLY), D3D_OK);
    const std::vector<uint8_t> earlier(static_cast<uint8_t*>(p), static_cast<uint8_t*>(p) + before);
    tools.m_tBuffer.m_pBuffer->Unlock();
    tools.AddLine(0, 0, 5, 5, 2, 2);
    tools.AddLine(1, 0, 6, 5, 2, 2);
    ClearDeviceRecord(rig.Raw());
    tools.Flush();
    ASSERT_EQ(record->size(), 1u);
    EXPECT_EQ(record->back().args[0], D3DPT_LINELIST);
    EXPECT_EQ(record->back().args[2], 2);
    EXPECT_EQ(record->back().streamOffsets[0], before);
    ASSERT_EQ(tools.m_tBuffer.m_pBuffer->Lock(0, 0, &p, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(std::memcmp(p, earlier.data(), before), 0);
    tools.m_tBuffer.m_pBuffer->Unlock();
}

// On OpenGL -----------------------------------------------------------------

namespace {

// The shader system is not there yet: the tests set their own programs,
// which place pixel coordinates as the generated 2-D shaders do.
const char* kColourVs = R"(float4 g_vScreen;
void main(float3 vPos: TEXCOORD3, float4 vDiffuse: COLOR, out float4 oPos: POSITION, out float4 oColor: COLOR)
{
	oPos = float4(vPos.x * g_vScreen.x - 1.0f, 1.0f - vPos.y * g_vScreen.y, 0.5f, 1.0f);
	oColor = vDiffuse;
}
)";
const char* kColourPs = R"(void main(float4 vDiffuse: COLOR, out float4 vColor: COLOR)
{
	vColor = vDiffuse;
}
)";
const char* kTexturedVs = R"(float4 g_vScreen;
void main(float3 vPos: TEXCOORD3, float4 vDiffuse: COLOR, float2 vTex: TEXCOORD0, out float4 oPos: POSITION,
	out float4 oColor: COLOR, out float2 oTex: TEXCOORD0)
{
	oPos = float4(vPos.x * g_vScreen.x - 1.0f, 1.0f - vPos.y * g_vScreen.y, 0.5f, 1.0f);
	oColor = vDiffuse;
	oTex = vTex;
}
)";
const char* kTexturedPs = R"(sampler g_texSampler0;
void main(float4 vDiffuse: COLOR, float2 vTex: TEXCOORD0, out float4 vColor: COLOR)
{
	vColor = tex2D(g_texSampler0, vTex) * vDiffuse;
}
)";

constexpr UINT kSize2DTools = 64;

class CGlPrograms
{
public:
    ~CGlPrograms()
    {
        for (IUnknownLike* u : {static_cast<IUnknownLike*>(m_pVs), static_cast<IUnknownLike*>(m_pPs)})
            if (u)
                u->Release();
    }
    bool Make(IDirect3DDevice9* d, const char* vsText, const char* psText)
    {
        ID3DXBuffer* code = nullptr;
        if (FAILED(D3DXCompileShader(vsText, 0, nullptr, nullptr, "main", "vs_3_0", 0, &code, nullptr, nullptr)))
            return false;
        d->CreateVertexShader(static_cast<const DWORD*>(code->GetBufferPointer()), &m_pVs);
        code->Release();
        if (FAILED(D3DXCompileShader(psText, 0, nullptr, nullptr, "main", "ps_3_0", 0, &code, nullptr, nullptr)))
            return false;
        d->CreatePixelShader(static_cast<const DWORD*>(code->GetBufferPointer()), &m_pPs);
        code->Release();
        d->SetVertexShader(m_pVs);
        d->SetPixelShader(m_pPs);
        const float screen[4] = {2.0f / kSize2DTools, 2.0f / kSize2DTools, 0.0f, 0.0f};
        d->SetVertexShaderConstantF(0, screen, 1);
        return m_pVs && m_pPs;
    }
    IDirect3DVertexShader9* m_pVs = nullptr;
    IDirect3DPixelShader9* m_pPs = nullptr;
};

std::vector<uint32_t> BackBufferPixels(IDirect3DDevice9* d)
{
    std::vector<uint32_t> out;
    IDirect3DSurface9* back = nullptr;
    if (FAILED(d->GetBackBuffer(0, 0, 0, &back)))
        return out;
    D3DLOCKED_RECT r{};
    if (SUCCEEDED(back->LockRect(&r, nullptr, D3DLOCK_READONLY)))
    {
        out.resize(size_t(kSize2DTools) * kSize2DTools);
        for (UINT y = 0; y < kSize2DTools; ++y)
            std::memcpy(&out[size_t(y) * kSize2DTools], static_cast<uint8_t*>(r.pBits) + size_t(y) * r.Pitch,
                        kSize2DTools * 4);
        back->UnlockRect();
    }
    back->Release();
    return out;
}

#define QV_GL_DEVICE(rig)                                                                                              \
    CDeviceRig rig;                                                                                                    \
    if (!rig.Make(EDeviceBackEnd::OpenGL, false, kSize2DTools, kSize2DTools))                                          \
        GTEST_SKIP() << "no OpenGL 3.3 context (surfaceless EGL) on this machine";

} // namespace

TEST(TwoDToolsGlTest, PointsAndLinesLandOnPixels)
{
    QV_GL_DEVICE(rig);
    CGlPrograms programs;
    ASSERT_TRUE(programs.Make(rig->m_pDevice, kColourVs, kColourPs));
    rig->SetRenderState(D3DRS_ZENABLE, 0);
    rig->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    rig->Clear(0xFF000000);
    CQvE2DTools tools;
    tools.Init();
    tools.AddPoint(5, 7, 0xFFFF0000);
    tools.AddPoint(63, 0, 0xFF00FF00);
    tools.AddLine(10, 20, 30, 20, 0xFF0000FF, 0xFF0000FF);
    tools.AddLine(40, 30, 40, 50, 0xFFFFFFFF, 0xFFFFFFFF);
    tools.Flush();
    const std::vector<uint32_t> px = BackBufferPixels(rig->m_pDevice);
    ASSERT_EQ(px.size(), size_t(kSize2DTools) * kSize2DTools);
    auto at = [&](int x, int y) { return px[size_t(y) * kSize2DTools + size_t(x)]; };
    EXPECT_EQ(at(5, 7), 0xFFFF0000u);
    EXPECT_EQ(at(4, 7), 0xFF000000u);
    EXPECT_EQ(at(5, 6), 0xFF000000u);
    EXPECT_EQ(at(63, 0), 0xFF00FF00u);
    for (int x = 11; x < 29; ++x)
    {
        EXPECT_EQ(at(x, 20), 0xFF0000FFu) << x;
        EXPECT_EQ(at(x, 19), 0xFF000000u) << x;
        EXPECT_EQ(at(x, 21), 0xFF000000u) << x;
    }
    EXPECT_EQ(at(31, 20), 0xFF000000u);
    for (int y = 31; y < 49; ++y)
    {
        EXPECT_EQ(at(40, y), 0xFFFFFFFFu) << y;
        EXPECT_EQ(at(39, y), 0xFF000000u) << y;
        EXPECT_EQ(at(41, y), 0xFF000000u) << y;
    }
}

TEST(TwoDToolsGlTest, FullScreenTextureMapsTexelsOntoPixels)
{
    QV_GL_DEVICE(rig);
    g_tDeviceApp.m_uViewWidth = g_tDeviceApp.m_uViewHeight = kSize2DTools;
    CGlPrograms programs;
    ASSERT_TRUE(programs.Make(rig->m_pDevice, kTexturedVs, kTexturedPs));
    rig->SetRenderState(D3DRS_ZENABLE, 0);
    rig->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    rig->Clear(0xFF000000);

    // A texture of distinct neighbours: any texel read from beside its pixel shows.
    CQvETexture texture;
    texture.Load("full_screen_test", 0);
    CQvETextureResource* res = texture.m_pResource;
    IDirect3DTexture9* made = nullptr;
    ASSERT_EQ(rig->m_pDevice->CreateTexture(kSize2DTools, kSize2DTools, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &made,
                                            nullptr),
              D3D_OK);
    res->m_pTexture = made;
    auto texel = [](UINT x, UINT y) { return 0xFF000000u | (x * 4) << 16 | (y * 4) << 8 | ((x + y) & 1) * 255; };
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(made->LockRect(0, &locked, nullptr, 0), D3D_OK);
    for (UINT y = 0; y < kSize2DTools; ++y)
        for (UINT x = 0; x < kSize2DTools; ++x)
        {
            const uint32_t c = texel(x, y);
            std::memcpy(static_cast<uint8_t*>(locked.pBits) + size_t(y) * locked.Pitch + x * 4, &c, 4);
        }
    made->UnlockRect(0);

    // Bilinear filtering: a quad off by any part of a pixel would blend neighbours.
    // (The device's anisotropic default is left out: the software rasteriser blurs with it even at 1:1.)
    rig->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    rig->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    rig->SetSamplerState(0, D3DSAMP_MAXANISOTROPY, 1);
    CQvE2DTools::DrawFullScreen(texture);
    const std::vector<uint32_t> px = BackBufferPixels(rig->m_pDevice);
    ASSERT_EQ(px.size(), size_t(kSize2DTools) * kSize2DTools);
    int wrong = 0;
    for (UINT y = 0; y < kSize2DTools; ++y)
        for (UINT x = 0; x < kSize2DTools; ++x)
            if (px[size_t(y) * kSize2DTools + x] != texel(x, y) && ++wrong <= 5)
                ADD_FAILURE() << "pixel " << x << "," << y << std::hex << " is " << px[size_t(y) * kSize2DTools + x]
                              << " not " << texel(x, y);
    EXPECT_EQ(wrong, 0);
    CQvED3DDevice::ReleaseResource(res->m_pTexture);
}
