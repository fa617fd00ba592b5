#pragma once
// Shared pieces of the device tests: a device on either back end, a fixed
// GLSL shader pair packed as shader code, quads in pixel coordinates and
// pixel read-back.
#include "platform/d3d/Device.h"
#include "platform/d3d/ShaderCode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace qvtest {

using namespace plat;

inline constexpr UINT kTargetSize = 64;

// Position (pixels, z, w) as TEXCOORD3, a texture coordinate as TEXCOORD0, a colour.
struct SVertex
{
    float x, y, z, w;
    float u, v;
    D3DCOLOR colour;
};

inline const D3DVERTEXELEMENT9 kVertexElements[] = {
    {0, 0, D3DDECLTYPE_FLOAT4, 0, D3DDECLUSAGE_TEXCOORD, 3},
    {0, 16, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
    {0, 24, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
    D3DDECL_END(),
};

inline const char* kVertexGlsl = R"(#version 330 core
in vec4 in_position;
in vec2 in_uv;
in vec4 in_colour;
uniform mat4 g_mScreen;
uniform vec2 qv_halfPixel;
out vec2 v_uv;
out vec4 v_colour;
void main()
{
    gl_Position = in_position * g_mScreen;
    gl_Position.xy += qv_halfPixel * gl_Position.w;
    v_uv = in_uv;
    v_colour = in_colour;
}
)";

inline std::vector<DWORD> VertexCode()
{
    SShaderCode c;
    c.stage = EShaderStage::Vertex;
    c.glsl = kVertexGlsl;
    c.inputs = {{D3DDECLUSAGE_TEXCOORD, 3, "in_position"},
                {D3DDECLUSAGE_TEXCOORD, 0, "in_uv"},
                {D3DDECLUSAGE_COLOR, 0, "in_colour"}};
    c.constants = {{"g_mScreen", "g_mScreen", ERegisterSet::Float4, EConstantType::Matrix4, 0, 4, 1}};
    return WriteShaderCode(c);
}

enum class EPixel
{
    Colour,     // the vertex colour
    Texture,    // tex2D of sampler 0
    Cube,       // texCUBE of sampler 1 along (2u-1, 1-2v, 0.5)
    TwoTargets, // colour to target 0, its inverse to target 1
};

inline std::vector<DWORD> PixelCode(EPixel kind)
{
    SShaderCode c;
    c.stage = EShaderStage::Pixel;
    std::string body;
    switch (kind)
    {
    case EPixel::Colour: body = "layout(location = 0) out vec4 o_c0;\nvoid main() { o_c0 = v_colour; }\n"; break;
    case EPixel::Texture:
        body = "uniform sampler2D g_tex;\nlayout(location = 0) out vec4 o_c0;\n"
               "void main() { o_c0 = texture(g_tex, v_uv); }\n";
        c.constants = {{"g_tex", "g_tex", ERegisterSet::Sampler, EConstantType::Sampler2D, 0, 1, 1}};
        break;
    case EPixel::Cube:
        body = "uniform samplerCube g_cube;\nlayout(location = 0) out vec4 o_c0;\n"
               "void main() { o_c0 = texture(g_cube, vec3(v_uv.x * 2.0 - 1.0, 1.0 - v_uv.y * 2.0, 0.5)); }\n";
        c.constants = {{"g_cube", "g_cube", ERegisterSet::Sampler, EConstantType::SamplerCube, 1, 1, 1}};
        break;
    case EPixel::TwoTargets:
        body = "layout(location = 0) out vec4 o_c0;\nlayout(location = 1) out vec4 o_c1;\n"
               "void main() { o_c0 = v_colour; o_c1 = vec4(1.0 - v_colour.rgb, 1.0); }\n";
        break;
    }
    c.glsl = "#version 330 core\nin vec2 v_uv;\nin vec4 v_colour;\n" + body;
    return WriteShaderCode(c);
}

// Pixels (x right, y down) to clip space, as rows of a row-vector matrix.
inline void ScreenMatrix(float out[16], UINT width, UINT height)
{
    const float m[16] = {2.0f / float(width), 0, 0, 0, 0, -2.0f / float(height), 0, 0, 0, 0, 1, 0, -1, 1, 0, 1};
    std::memcpy(out, m, sizeof(m));
}

// A rectangle between pixel corners (the engine writes corners at -0.5), as a strip.
inline void Quad(SVertex out[4], float left, float top, float right, float bottom, float z, D3DCOLOR colour,
                 float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1)
{
    out[0] = {left, top, z, 1, u0, v0, colour};
    out[1] = {right, top, z, 1, u1, v0, colour};
    out[2] = {left, bottom, z, 1, u0, v1, colour};
    out[3] = {right, bottom, z, 1, u1, v1, colour};
}

inline D3DPRESENT_PARAMETERS Params(UINT width = kTargetSize, UINT height = kTargetSize)
{
    D3DPRESENT_PARAMETERS p{};
    p.BackBufferWidth = width;
    p.BackBufferHeight = height;
    p.BackBufferFormat = D3DFMT_A8R8G8B8;
    p.BackBufferCount = 1;
    p.SwapEffect = D3DSWAPEFFECT_DISCARD;
    p.Windowed = TRUE;
    p.EnableAutoDepthStencil = TRUE;
    p.AutoDepthStencilFormat = D3DFMT_D24S8;
    p.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    return p;
}

// A device with the test shaders, a vertex buffer and a declaration set.
class CDrawRig
{
public:
    bool Make(EDeviceBackEnd backEnd)
    {
        D3DPRESENT_PARAMETERS p = Params();
        if (FAILED(CreateDevice(backEnd, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &m_pDevice)))
            return false;
        const std::vector<DWORD> vs = VertexCode();
        EXPECT_EQ(m_pDevice->CreateVertexShader(vs.data(), &m_pVs), D3D_OK);
        for (EPixel k : {EPixel::Colour, EPixel::Texture, EPixel::Cube, EPixel::TwoTargets})
        {
            const std::vector<DWORD> ps = PixelCode(k);
            EXPECT_EQ(m_pDevice->CreatePixelShader(ps.data(), &m_aPs[int(k)]), D3D_OK);
        }
        EXPECT_EQ(m_pDevice->CreateVertexDeclaration(kVertexElements, &m_pDecl), D3D_OK);
        EXPECT_EQ(m_pDevice->CreateVertexBuffer(64 * sizeof(SVertex), D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, 0,
                                                D3DPOOL_DEFAULT, &m_pVb, nullptr),
                  D3D_OK);
        m_pDevice->SetVertexShader(m_pVs);
        m_pDevice->SetVertexDeclaration(m_pDecl);
        m_pDevice->SetStreamSource(0, m_pVb, 0, sizeof(SVertex));
        m_pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        m_pDevice->SetRenderState(D3DRS_ZENABLE, 0);
        SetScreen(kTargetSize, kTargetSize);
        return true;
    }

    ~CDrawRig()
    {
        for (IUnknownLike* u : std::initializer_list<IUnknownLike*>{m_pVb, m_pDecl, m_pVs, m_aPs[0], m_aPs[1], m_aPs[2],
                                                                    m_aPs[3], m_pDevice})
            if (u)
                u->Release();
    }

    void SetScreen(UINT width, UINT height)
    {
        float m[16];
        ScreenMatrix(m, width, height);
        m_pDevice->SetVertexShaderConstantF(0, m, 4);
    }

    void Use(EPixel kind) { m_pDevice->SetPixelShader(m_aPs[int(kind)]); }

    // Draws vertices as a strip from the start of the buffer (discarding it first).
    HRESULT Strip(const SVertex* v, UINT count)
    {
        void* p = nullptr;
        if (FAILED(m_pVb->Lock(0, count * sizeof(SVertex), &p, D3DLOCK_DISCARD)))
            return E_FAIL;
        std::memcpy(p, v, count * sizeof(SVertex));
        m_pVb->Unlock();
        return m_pDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, count - 2);
    }

    HRESULT DrawQuad(float left, float top, float right, float bottom, float z, D3DCOLOR colour)
    {
        SVertex q[4];
        Quad(q, left, top, right, bottom, z, colour);
        return Strip(q, 4);
    }

    IDirect3DDevice9* m_pDevice = nullptr;
    IDirect3DVertexShader9* m_pVs = nullptr;
    IDirect3DPixelShader9* m_aPs[4] = {};
    IDirect3DVertexDeclaration9* m_pDecl = nullptr;
    IDirect3DVertexBuffer9* m_pVb = nullptr;
};

// Every pixel of a 32-bit surface, row by row, as ARGB.
inline std::vector<uint32_t> ReadPixels(IDirect3DSurface9* s)
{
    D3DSURFACE_DESC d{};
    s->GetDesc(&d);
    std::vector<uint32_t> out;
    D3DLOCKED_RECT r{};
    if (FAILED(s->LockRect(&r, nullptr, D3DLOCK_READONLY)))
        return out;
    out.resize(size_t(d.Width) * d.Height);
    for (UINT y = 0; y < d.Height; ++y)
        std::memcpy(&out[size_t(y) * d.Width], static_cast<uint8_t*>(r.pBits) + size_t(y) * r.Pitch, d.Width * 4);
    s->UnlockRect();
    return out;
}

inline std::vector<uint32_t> ReadBackBuffer(IDirect3DDevice9* device)
{
    IDirect3DSurface9* back = nullptr;
    device->GetBackBuffer(0, 0, 0, &back);
    std::vector<uint32_t> out = ReadPixels(back);
    back->Release();
    return out;
}

// Channels within a tolerance (software rasterisers round differently).
inline bool Near(uint32_t a, uint32_t b, int tolerance = 2)
{
    for (int shift = 0; shift < 32; shift += 8)
    {
        const int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
        if (d > tolerance || d < -tolerance)
            return false;
    }
    return true;
}

} // namespace qvtest

#define QV_GL_RIG(rig)                                                                                                 \
    qvtest::CDrawRig rig;                                                                                              \
    if (!rig.Make(plat::EDeviceBackEnd::OpenGL))                                                                       \
        GTEST_SKIP() << "no OpenGL 3.3 context (surfaceless EGL) on this machine";
