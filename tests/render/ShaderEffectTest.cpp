#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/QvEBytes.h"
#include "core/QvECase.h"
#include "reflection/QvEObjectDesc.h"
#include "reflection/QvEPropertyBasic.h"
#include "reflection/QvEPropertyStruct.h"
#include "reflection/QvEPropertyValue.h"
#include "registry/RegistrySupport.h"
#include "render/QvEAppContext.h"
#include "render/RenderTestSupport.h"
#include "render/ShaderSceneSupport.h"
#include "render/shaders/QvEOldShader.h"
#include "render/shaders/QvEPass.h"
#include "render/shaders/QvEShader.h"
#include "render/shaders/QvEShaderConstants.h"
#include "render/shaders/QvEShaderEffectResource.h"
#include "render/shaders/QvEShaderResource.h"
#include "render/textures/QvETexture.h"
#include "scene/QvECamera.h"
#include "scene/QvERenderContext.h"
#include "scene/QvEScene.h"
#include "scene/QvESceneCommon.h"
#include "scene/QvESceneHooks.h"
#include "support/FileFixtures.h"
#include "support/TraceCapture.h"

namespace {

class ShaderEffectTest : public ShaderSceneTest
{
};

const char* const kOnePass =
    "{ property_struct constants { array<property_instance> properties { { \"vector4\" \"g_vDiffuse\" } "
    "{ \"float\" \"G_FGLOSS\" } { \"float\" \"g_fOwn\" } } } "
    "int num_textures 1 "
    "array<technique> techniques { { array<pass> pass { { shader_fragment ps_fragment { string source "
    "\"void OnePS(float2 vTexCoords0, out float4 vDiffuse) { vDiffuse = g_vDiffuse*tex2D(g_texSampler0,vTexCoords0); "
    "}\" } } } } } }";

} // namespace

TEST_F(ShaderEffectTest, EffectsLoadTheirPassesAndConstantDefaults)
{
    CQvEShaderEffectResource* effect = AddEffect("One", kOnePass);
    ASSERT_NE(effect, nullptr);
    CQvETechnique* technique = effect->GetTechnique();
    ASSERT_NE(technique, nullptr);
    ASSERT_EQ(technique->m_arrPass.count, 1u);
    const CQvEPass& pass = technique->m_arrPass[0];
    EXPECT_STREQ(pass.m_tPSFragment.m_sEntry.c_str(), "OnePS");
    EXPECT_EQ(pass.m_pEffect, effect);
    EXPECT_FALSE(pass.Blends());

    // A shader on the effect gets the named defaults; other members keep their own.
    CQvEShaderResource* shader = AddShader("one", "One");
    ASSERT_EQ(shader->GetEffect(), effect);
    const TQvEDArray<unsigned char>& block = shader->m_tEffect.m_arrParams;
    ASSERT_EQ(block.count, effect->m_tConstants.GetValueSize());
    float diffuse[4], gloss, own;
    std::memcpy(diffuse, block.begin(), sizeof diffuse);
    std::memcpy(&gloss, block.begin() + effect->m_tConstants.GetField(1).m_iOffset, sizeof gloss);
    std::memcpy(&own, block.begin() + effect->m_tConstants.GetField(2).m_iOffset, sizeof own);
    EXPECT_EQ(diffuse[0], 1.0f);
    EXPECT_EQ(diffuse[3], 1.0f);
    EXPECT_EQ(gloss, 30.0f);
    EXPECT_EQ(own, 0.0f);
    EXPECT_EQ(shader->m_arrTextures.count, 1u);
    EXPECT_FALSE(shader->SetEffect("Missing"));

    // Handles find shaders by name without regard to case.
    CQvEShader handle("ONE");
    EXPECT_EQ(handle.GetResource(), shader);
    EXPECT_EQ(handle.GetPassCount(), 1u);
    EXPECT_EQ(handle.GetFirstPassFlags(), 3);
    EXPECT_EQ(CQvEShader("nothing").GetResource(), nullptr);
}

TEST_F(ShaderEffectTest, TechniquesFollowTheDetailLevel)
{
    struct Case
    {
        const char* lods;
        int level;
        int technique;
    } cases[] = {{"0 1 3", 2, 1}, {"1 2", 0, 0}, {"0 1 3", 5, 2}, {"0", 0, 0}};
    for (const Case& c : cases)
    {
        std::string text = "{ array<technique> techniques { ";
        for (const char* p = c.lods; *p; ++p)
            if (*p != ' ')
                text += std::string("{ int lod ") + *p + " } ";
        text += "} }";
        CQvEShaderEffectResource* effect = AddEffect(c.lods, text);
        ASSERT_NE(effect, nullptr);
        CQvEShaderEffectResource::SetDetailLevel(c.level);
        EXPECT_EQ(effect->m_iTechnique, c.technique) << c.lods << " at " << c.level;
    }
    CQvEShaderEffectResource::SetDetailLevel(0);
}

TEST_F(ShaderEffectTest, PassesAdjustTheKeyForTheirDraws)
{
    CQvEShaderEffectResource* effect = AddEffect("One", kOnePass);
    CQvEShaderResource* shader = AddShader("one", "One");
    CQvEPass& pass = effect->GetTechnique()->m_arrPass[0];
    const uint32_t everything = 0x00FFFFFE;
    struct Case
    {
        const char* what;
        uint8_t passFlags;
        uint8_t shaderPassFlags;
        int32_t contextMask;
        uint32_t drawFlags;
        uint32_t key;
        uint32_t expected;
        uint32_t depth;
    } cases[] = {
        // Bit 14 belongs to screen-space draws alone.
        {"depth test and write keep everything", 3, 255, -1, 0, everything, everything & ~0x4000u, 3},
        {"no depth: no soft depth, no second colour", 0, 255, -1, 0, everything, everything & ~0xC06000u, 0},
        {"unlit shader: no lights, clouds or sun", 3, 4, -1, 0, everything, everything & ~0xE067FCu, 0},
        {"unlit with depth", 3, 7, -1, 0, everything, everything & ~0x2047FCu, 3},
        {"the context mask cuts bits", 3, 255, 0xFF, 0, 0x8000 | 0x44, 0x44, 3},
        {"camera direction replaces the normal", 0xB, 255, -1, 0, 0x400000, 0x800000, 3},
        {"screen-space draws test no depth", 3, 255, -1, CQvEPass::DRAW_SCREEN_SPACE, 0x4, 0x4 | 0x4000, 0},
        {"screen-space draws are never skinned", 3, 255, -1, CQvEPass::DRAW_SCREEN_SPACE, 0x1, 0x4000, 0},
    };
    for (const Case& c : cases)
    {
        pass.m_uFlags = c.passFlags;
        shader->m_uPassFlags = c.shaderPassFlags;
        shader->m_iContextMask = c.contextMask;
        uint32_t depth = 99;
        EXPECT_EQ(pass.AdjustKey(shader, c.key, c.drawFlags, &depth), c.expected) << c.what;
        EXPECT_EQ(depth, c.depth) << c.what;
    }

    // A blending pass never writes depth to alpha nor clears it.
    shader->m_uPassFlags = 255;
    shader->m_iContextMask = -1;
    pass.m_uFlags = 3;
    pass.m_uBlendOp = 1;
    EXPECT_EQ(pass.AdjustKey(shader, 0x1800 | 0x4, 0, nullptr), 0x4u);
}

TEST_F(ShaderEffectTest, ApplySetsBlendingAndDepthOnTheDevice)
{
    qvtest::CDeviceRig rig;
    ASSERT_TRUE(rig.Make());
    CQvEAppContext fade;
    fade.m_Name = "alpha_blend";
    fade.m_arrValues.SetCount(1);
    fade.m_arrValues[0].m_tPS.m_Source = "void FadePS(inout float4 vDiffuse) { vDiffuse.a *= 0.5f; }";
    fade.Init();
    AddEffect("One", kOnePass);
    CQvEShaderResource* resource = AddShader("one", "One");
    CQvEShader shader("one");
    CQvEPass& pass = resource->GetEffect()->GetTechnique()->m_arrPass[0];

    struct Case
    {
        const char* what;
        uint32_t key;
        uint32_t overrideOp;
        DWORD blendEnable, srcBlend, zWrite, colourMask;
    } cases[] = {
        {"opaque", 0, 255, 0, 5, 1, 15},
        {"faded opaque pass blends without writing depth", 0x80000000u, 255, 1, 5, 0, 15},
        {"the shader's override switches blending on", 0, 1, 1, 2, 1, 15},
    };
    for (const Case& c : cases)
    {
        g_uShaderContextKey = c.key;
        resource->m_uPassBlendOp = c.overrideOp;
        resource->m_uPassSrcBlend = 2;
        resource->m_uPassDestBlend = 2;
        ASSERT_TRUE(pass.Apply(shader, 0)) << c.what;
        EXPECT_EQ(rig->GetRenderState(27), c.blendEnable) << c.what;
        EXPECT_EQ(rig->GetRenderState(19), c.srcBlend) << c.what;
        EXPECT_EQ(rig->GetRenderState(14), c.zWrite) << c.what;
        EXPECT_EQ(rig->GetRenderState(7), 1u) << c.what;
        EXPECT_EQ(rig->GetRenderState(168), c.colourMask) << c.what;
    }
    // One variant per key, kept for the next draws.
    EXPECT_EQ(pass.m_mapVariants.size(), 2u);
    EXPECT_NE(pass.m_mapVariants.at(0x80000000u)->m_tPS.m_sSource.find("FadePS( vDiffuse);"), std::string::npos);
}

TEST_F(ShaderEffectTest, DescriptionsMakeTheirOwnEffects)
{
    CQvEOldShader description;
    description.m_uFlags = CQvEOldShader::FLAG_ZENABLE | CQvEOldShader::FLAG_LIGHTING;
    description.m_uBlendOp = 1;
    description.m_fAlphaRef = 0.25f;
    description.m_arrTextures.SetCount(1);
    CQvEShader shader;
    ASSERT_TRUE(shader.Create("Wall", description, false));
    CQvEShaderResource* resource = shader.GetResource();
    ASSERT_NE(resource, nullptr);
    EXPECT_STREQ(resource->GetName().c_str(), "Wall");
    CQvEShaderEffectResource* effect = resource->GetEffect();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(std::string(effect->GetName().c_str()).rfind("Olds\\Old_", 0), 0u) << effect->GetName().c_str();
    EXPECT_EQ(effect->m_iNumTextures, 1);
    const CQvEPass& pass = effect->GetTechnique()->m_arrPass[0];
    EXPECT_EQ(pass.m_uFlags, 1);
    EXPECT_TRUE(pass.Blends());
    EXPECT_STREQ(pass.m_tPSFragment.m_sEntry.c_str(), "ps_old");
    CQvEPropertyInstance* alphaRef = nullptr;
    ASSERT_TRUE(CQvEShader::FindConstant(effect->m_tConstants, "g_fAlphaRef", &alphaRef));
    float value = 0.0f;
    std::memcpy(&value, resource->m_tEffect.m_arrParams.begin() + alphaRef->m_iOffset, sizeof value);
    EXPECT_EQ(value, 0.25f);

    // A second shader of the same description shares the effect.
    CQvEShader other;
    ASSERT_TRUE(other.Create("Floor", description, false));
    EXPECT_EQ(other.GetResource()->GetEffect(), effect);
}

TEST_F(ShaderEffectTest, ReferencesByNameFallBackToAConstantShader)
{
    AddEffect("Constant", "{ array<technique> techniques { { array<pass> pass { { } } } } }");
    AddShader("Known", "Constant");
    struct Case
    {
        const char* name;
        bool logged;
    } cases[] = {{"known", false}, {"Ghost", true}};
    for (const Case& c : cases)
    {
        std::vector<uint8_t> bytes;
        CQvEByteWriter w(bytes);
        bytes.push_back(0);
        w.U32(uint32_t(std::strlen(c.name)));
        w.Bytes(c.name, std::strlen(c.name));
        CTraceCapture trace;
        CQvEByteReader in(bytes.data(), bytes.size());
        CQvEShader shader;
        ASSERT_TRUE(shader.ReadReference(in, "model.bin")) << c.name;
        ASSERT_NE(shader.GetResource(), nullptr) << c.name;
        EXPECT_EQ(QvStrICmp(shader.GetResource()->GetName().c_str(), c.name), 0);
        EXPECT_EQ(shader.GetResource()->GetEffect()->GetName(), "Constant");
        bool logged = false;
        for (const std::string& line : trace.Lines())
            logged = logged || line.find("contiene referencia a un shader 'Ghost' inexistente") != std::string::npos;
        EXPECT_EQ(logged, c.logged) << c.name;
    }
    // A length past the bytes is refused.
    const uint8_t damaged[] = {0, 200, 0, 0, 0, 'a'};
    CQvEByteReader in(damaged, sizeof damaged);
    CQvEShader shader;
    EXPECT_FALSE(shader.ReadReference(in, "model.bin"));
}

TEST_F(ShaderEffectTest, TheGamesEffectsLoadAndCompile)
{
    // The game's own effects, as their object files give them.
    const char* const files[][2] = {{"Constant", "../../game/Effects/Constant.qobj"},
                                    {"Vertex_Alpha", "../../game/Effects/Vertex_Alpha.qobj"},
                                    {"Shadow_map", "../../game/Effects/Shadow_map.qobj"},
                                    {"Shadow_map_pre_blur", "../../game/Effects/Shadow_map_pre_blur.qobj"},
                                    {"orn_filter_ssao", "../../game/Effects/orn_filter_ssao.qobj"},
                                    {"Shadows_to_scene", "../../game/Effects/Shadows_to_scene.qobj"},
                                    {"ImageBasedAntiAliasing", "../../game/Effects/ImageBasedAntiAliasing.qobj"}};
    for (const auto& f : files)
    {
        const std::string text = ReadFixture(f[1]);
        const size_t open = text.find('{');
        ASSERT_NE(open, std::string::npos) << f[1];
        CQvEShaderEffectResource* effect = AddEffect(f[0], text.substr(open));
        ASSERT_NE(effect, nullptr) << f[1];
        CQvETechnique* technique = effect->GetTechnique();
        ASSERT_TRUE(technique && technique->m_arrPass.count == 1) << f[1];
        for (uint32_t key : {0x0u, 0x4u, 0x45u})
        {
            CQvEShaderVariant* variant = technique->m_arrPass[0].GetVariant(key);
            EXPECT_NE(variant->m_tVS.m_pCode, nullptr) << f[0] << " " << key;
            EXPECT_NE(variant->m_tPS.m_pCode, nullptr) << f[0] << " " << key << variant->m_tPS.m_sSource;
        }
    }
    // The default shaders made at start-up.
    QvECreateDefaultShaders();
    ASSERT_NE(g_tQvEShaderConstant.GetResource(), nullptr);
    EXPECT_EQ(g_tQvEShaderConstant.GetResource()->GetEffect()->GetName(), "Constant");
    float diffuse[4];
    std::memcpy(diffuse, g_tQvEShaderConstant.GetResource()->m_tEffect.m_arrParams.begin(), sizeof diffuse);
    EXPECT_EQ(diffuse[0], 0.0f);
    EXPECT_EQ(diffuse[3], 1.0f);
    ASSERT_NE(g_tQvEShaderConstantBlend.GetResource(), nullptr);
    EXPECT_EQ(g_tQvEShaderConstantBlend.GetResource()->m_uPassBlendOp, 1u);
    EXPECT_EQ(CQvEShader("constant").GetResource(), g_tQvEShaderConstant.GetResource());
    ASSERT_NE(g_tQvEShaderVertexColor.GetResource(), nullptr);
    EXPECT_EQ(g_tQvEShaderVertexColor.GetResource()->m_uPassFlags, 0);
    EXPECT_EQ(g_tQvEShaderCelerity.GetResource(), nullptr);
    for (CQvEShader* s : {&g_tQvEShaderConstant, &g_tQvEShaderConstantBlend, &g_tQvEShaderVertexColor})
        s->Release();
}

// On OpenGL -----------------------------------------------------------------

TEST_F(ShaderEffectTest, ALitTexturedQuadDrawsOnOpenGlPlainAndSkinned)
{
    constexpr UINT kSize = 32;
    qvtest::CDeviceRig rig;
    if (!rig.Make(plat::EDeviceBackEnd::OpenGL, false, kSize, kSize))
        GTEST_SKIP() << "no OpenGL 3.3 context (surfaceless EGL) on this machine";
    plat::IDirect3DDevice9* d = rig->m_pDevice;

    // A camera 2 units in front of the quad, 90 degrees both ways.
    g_tAppView.m_bExists = true;
    CQvERenderContext context;
    CQvECamera* camera = new CQvECamera;
    camera->SetLookAt(CQvEVector3(0, 0, -2), CQvEVector3(0, 0, 0), CQvEVector3(0, 1, 0));
    camera->SetNearFar(0.1f, 10.0f);
    camera->SetFovAspect(1.5707964f, 1.5707964f);
    camera->MakeCurrent(true);

    // Red on the left, green on the right.
    CQvETexture texture;
    texture.Load("lit_quad_test", 0);
    plat::IDirect3DTexture9* made = nullptr;
    ASSERT_EQ(d->CreateTexture(2, 1, 1, 0, plat::D3DFMT_A8R8G8B8, plat::D3DPOOL_MANAGED, &made, nullptr), plat::D3D_OK);
    texture.m_pResource->m_pTexture = made;
    plat::D3DLOCKED_RECT locked{};
    ASSERT_EQ(made->LockRect(0, &locked, nullptr, 0), plat::D3D_OK);
    const uint32_t texels[2] = {0xFFFF0000u, 0xFF00FF00u};
    std::memcpy(locked.pBits, texels, sizeof texels);
    made->UnlockRect(0);
    rig->SetSamplerState(0, plat::D3DSAMP_MAGFILTER, plat::D3DTEXF_POINT);
    rig->SetSamplerState(0, plat::D3DSAMP_MINFILTER, plat::D3DTEXF_POINT);
    rig->SetSamplerState(0, plat::D3DSAMP_MIPFILTER, plat::D3DTEXF_NONE);

    AddEffect("Lit", "{ int num_textures 1 array<technique> techniques { { array<pass> pass { { shader_fragment "
                     "ps_fragment { string source \"void LitPS(float2 vTexCoords0, out float4 vDiffuse) "
                     "{ vDiffuse = tex2D(g_texSampler0,vTexCoords0); }\" } } } } } }");
    CQvEShaderResource* resource = AddShader("lit", "Lit");
    resource->m_arrTextures[0].m_tTexture = texture;
    CQvEShader shader("lit");
    CQvEPass& pass = resource->GetEffect()->GetTechnique()->m_arrPass[0];
    pass.m_uFlags = 0;

    // One directional light of half intensity shining straight at the quad.
    g_tShaderGlobals = SQvEShaderGlobals{};
    SQvEShaderGlobals::Light& light = g_tShaderGlobals.arrLights[0];
    const float grey[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    std::memcpy(light.vColor, grey, sizeof grey);
    light.vDir[2] = -1.0f;
    g_uShaderContextKey = 0x4;

    // Position, normal and texture coordinates, one interleaved stream.
    const float quad[4][8] = {
        {-3, 3, 0, 0, 0, -1, 0, 0}, {3, 3, 0, 0, 0, -1, 1, 0}, {-3, -3, 0, 0, 0, -1, 0, 1}, {3, -3, 0, 0, 0, -1, 1, 1}};
    plat::IDirect3DVertexBuffer9* vb = nullptr;
    ASSERT_EQ(rig->CreateVertexBuffer(sizeof quad, 0, 0, plat::D3DPOOL_DEFAULT, &vb, quad), plat::D3D_OK);
    rig->Clear(0xFF000000);
    const DWORD fvf = plat::D3DFVF_XYZ | plat::D3DFVF_NORMAL | (1u << plat::D3DFVF_TEXCOUNT_SHIFT);
    ASSERT_TRUE(pass.Apply(shader, 0, fvf));
    const CQvEShaderVariant& variant = *pass.m_mapVariants.at(0x4);
    ASSERT_NE(variant.m_tVS.m_pVertexShader, nullptr) << variant.m_tVS.m_sSource;
    ASSERT_NE(variant.m_tPS.m_pPixelShader, nullptr) << variant.m_tPS.m_sSource;
    d->SetStreamSource(0, vb, 0, sizeof quad[0]);
    ASSERT_EQ(rig->DrawPrimitive(plat::D3DPT_TRIANGLESTRIP, 0, 2), plat::D3D_OK);

    const auto pixels = [&] {
        std::vector<uint32_t> px;
        plat::IDirect3DSurface9* back = nullptr;
        if (FAILED(d->GetBackBuffer(0, 0, 0, &back)))
            return px;
        plat::D3DLOCKED_RECT r{};
        if (SUCCEEDED(back->LockRect(&r, nullptr, plat::D3DLOCK_READONLY)))
        {
            for (UINT y = 0; y < kSize; ++y)
                for (UINT x = 0; x < kSize; ++x)
                {
                    uint32_t c;
                    std::memcpy(&c, static_cast<uint8_t*>(r.pBits) + size_t(y) * r.Pitch + x * 4, 4);
                    px.push_back(c);
                }
            back->UnlockRect();
        }
        back->Release();
        return px;
    };
    // Half the texture's colour on each side: the light reached the texels.
    const auto near = [](uint32_t c, uint32_t expected) {
        for (int shift = 0; shift < 32; shift += 8)
        {
            const int a = int((c >> shift) & 0xFF), b = int((expected >> shift) & 0xFF);
            if (a - b > 2 || b - a > 2)
                return false;
        }
        return true;
    };
    const auto expectSides = [&](uint32_t left, uint32_t right) {
        const std::vector<uint32_t> px = pixels();
        ASSERT_EQ(px.size(), size_t(kSize) * kSize);
        for (UINT y : {2u, 16u, 29u})
        {
            EXPECT_TRUE(near(px[y * kSize + 4], left)) << std::hex << px[y * kSize + 4];
            EXPECT_TRUE(near(px[y * kSize + 27], right)) << std::hex << px[y * kSize + 27];
        }
    };
    expectSides(0xFF800000u, 0xFF008000u);
    vb->Release();

    // Skinned, from separate streams: one bone that mirrors x swaps the sides.
    const float positions[4][3] = {{-3, 3, 0}, {3, 3, 0}, {-3, -3, 0}, {3, -3, 0}};
    const float normals[4][3] = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
    const float uvs[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    float skin[4][8] = {};
    for (auto& v : skin)
        v[4] = 1.0f;
    const float rows[3][4] = {{-1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    g_pQvECurrentBones = &rows[0][0];
    g_uQvECurrentBoneRows = 3;
    g_iQvEMinBone = 0;
    resource->m_uFlags = 1;
    struct Stream
    {
        UINT slot;
        const void* data;
        UINT bytes;
        UINT stride;
    } streams[] = {{0, positions, sizeof positions, 12},
                   {1, normals, sizeof normals, 12},
                   {4, uvs, sizeof uvs, 8},
                   {7, skin, sizeof skin, 32}};
    std::vector<plat::IDirect3DVertexBuffer9*> buffers;
    for (const Stream& st : streams)
    {
        plat::IDirect3DVertexBuffer9* b = nullptr;
        ASSERT_EQ(rig->CreateVertexBuffer(st.bytes, 0, 0, plat::D3DPOOL_DEFAULT, &b, st.data), plat::D3D_OK);
        d->SetStreamSource(st.slot, b, 0, st.stride);
        buffers.push_back(b);
    }
    rig->Clear(0xFF000000);
    g_uShaderContextKey = 0x5;
    ASSERT_TRUE(pass.Apply(shader, 0, 0));
    ASSERT_NE(pass.m_mapVariants.at(0x5)->m_tVS.m_pVertexShader, nullptr);
    ASSERT_EQ(rig->DrawPrimitive(plat::D3DPT_TRIANGLESTRIP, 0, 2), plat::D3D_OK);
    expectSides(0xFF008000u, 0xFF800000u);
    for (plat::IDirect3DVertexBuffer9* b : buffers)
        b->Release();
    g_pQvECurrentBones = nullptr;
    g_uQvECurrentBoneRows = 0;
    g_tShaderGlobals = SQvEShaderGlobals{};
    delete camera;
    texture.m_pResource->m_pTexture = nullptr;
    made->Release();
}

namespace {

// A constant table that records what is set through it.
class CRecordingTable : public plat::ID3DXConstantTable
{
public:
    struct Call
    {
        std::string what;
        std::string constant;
        UINT count;
        float first;
    };
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT GetDesc(plat::D3DXCONSTANTTABLE_DESC*) override { return plat::D3D_OK; }
    HRESULT GetConstantDesc(plat::D3DXHANDLE, plat::D3DXCONSTANT_DESC*, UINT*) override { return plat::D3D_OK; }
    UINT GetSamplerIndex(plat::D3DXHANDLE) override { return 0; }
    plat::D3DXHANDLE GetConstant(plat::D3DXHANDLE, UINT) override { return nullptr; }
    plat::D3DXHANDLE GetConstantByName(plat::D3DXHANDLE, const char*) override { return nullptr; }
    HRESULT SetInt(plat::IDirect3DDevice9*, plat::D3DXHANDLE c, INT v) override
    {
        m_arrCalls.push_back({"int", c, 1, float(v)});
        return plat::D3D_OK;
    }
    HRESULT SetFloat(plat::IDirect3DDevice9*, plat::D3DXHANDLE c, float v) override
    {
        m_arrCalls.push_back({"float", c, 1, v});
        return plat::D3D_OK;
    }
    HRESULT SetFloatArray(plat::IDirect3DDevice9*, plat::D3DXHANDLE c, const float* v, UINT n) override
    {
        m_arrCalls.push_back({"floats", c, n, n ? v[0] : 0.0f});
        return plat::D3D_OK;
    }
    std::vector<Call> m_arrCalls;
};

} // namespace

TEST_F(ShaderEffectTest, BoundConstantsTakeTheirValuesFromTheirTables)
{
    qvtest::CDeviceRig rig;
    ASSERT_TRUE(rig.Make());
    CQvEShaderEffectResource* effect = AddEffect("One", kOnePass);
    CQvEShaderResource* shader = AddShader("one", "One");
    const int fade = QvEDeclareGlobalConstant("g_fFade", DescriptorForShaderType("float"));
    const float quarter = 0.25f;
    ASSERT_TRUE(QvESetGlobalConstantValue(fade, &quarter, sizeof quarter));
    CQvEPropertyInstance* own = nullptr;
    ASSERT_TRUE(CQvEShader::FindConstant(effect->m_tConstants, "g_fOwn", &own));
    const float seven = 7.0f;
    CQvEShader::WriteConstant(shader->m_tEffect.m_arrParams, *own, &seven);

    std::vector<float> bones(200 * 4);
    for (size_t i = 0; i < bones.size(); ++i)
        bones[i] = float(i / 4);
    g_pQvECurrentBones = bones.data();
    g_uQvECurrentBoneRows = 200;
    g_tShaderGlobals.arrLights[2].fRange = 0.0f;
    g_tShaderGlobals.arrLights[3].fRange = 4.0f;
    struct Case
    {
        const char* name;
        int minBone;
        const char* what;
        UINT count;
        float first;
    } cases[] = {
        {"g_arr192Bones", 0, "floats", 192 * 4, 0.0f},
        {"g_arr192Bones", 150, "floats", 50 * 4, 150.0f},
        {"g_iMinBone", 150, "int", 1, 150.0f},
        {"g_fLightRange2", 0, "float", 1, 3.4028235e38f},
        {"g_fLightRange3", 0, "float", 1, 0.25f},
        {"g_fEyeDistMax", 0, "float", 1, 200.0f},
        {"g_fFade", 0, "float", 1, 0.25f},
        {"g_fOwn", 0, "float", 1, 7.0f},
        {"g_vDiffuse", 0, "floats", 4, 1.0f},
    };
    for (const Case& c : cases)
    {
        SQvEConstantBinding binding;
        ASSERT_TRUE(CQvEShader::BindConstant(binding, 0, c.name, &effect->m_tConstants)) << c.name;
        binding.hConstant = c.name;
        g_iQvEMinBone = c.minBone;
        CRecordingTable table;
        CQvEShader::SetConstant(binding, &table, shader);
        ASSERT_EQ(table.m_arrCalls.size(), 1u) << c.name;
        EXPECT_EQ(table.m_arrCalls[0].what, c.what) << c.name;
        EXPECT_EQ(table.m_arrCalls[0].constant, c.name);
        EXPECT_EQ(table.m_arrCalls[0].count, c.count) << c.name;
        EXPECT_EQ(table.m_arrCalls[0].first, c.first) << c.name;
    }
    g_pQvECurrentBones = nullptr;
    g_uQvECurrentBoneRows = 0;
    g_iQvEMinBone = 0;
    g_tShaderGlobals = SQvEShaderGlobals{};
}

TEST_F(ShaderEffectTest, PrecompiledVariantsAreReadFromTheEffectsCache)
{
    qvtest::CDeviceRig rig;
    ASSERT_TRUE(rig.Make());
    CPackageFixture files;
    // Code of our own compiler for one variant, as a cache would hold it.
    CQvEShaderEffectResource* source = AddEffect("Source", kOnePass);
    CQvEShaderVariant* compiled = source->GetTechnique()->m_arrPass[0].GetVariant(0x8);
    ASSERT_NE(compiled->m_tPS.m_pCode, nullptr);
    const auto code = [](const CQvEShaderProgram& p) {
        return std::string(static_cast<const char*>(p.m_pCode->GetBufferPointer()), p.m_pCode->GetBufferSize());
    };
    // keep: bytes of each stage's code written, the rest cut off.
    const auto cache = [&](uint32_t magic, uint32_t count, bool records, size_t keep = std::string::npos) {
        std::vector<uint8_t> bytes;
        CQvEByteWriter w(bytes);
        w.U32(magic);
        w.U32(count);
        if (records)
        {
            // An empty pixel stage: compiled at load.
            w.U32(0x4);
            w.U32(0);
            w.U32(0);
            w.U32(0x8);
            for (const CQvEShaderProgram* p : {&compiled->m_tVS, &compiled->m_tPS})
            {
                const std::string c = code(*p).substr(0, keep);
                w.U32(uint32_t(c.size()));
                w.Bytes(c.data(), c.size());
            }
        }
        return std::string(bytes.begin(), bytes.end());
    };
    struct Case
    {
        const char* what;
        std::string file;
        size_t variants;
        const char* logged;
        // Variant 0x8 uses the cached code rather than compiling.
        bool cached;
    } cases[] = {
        {"another magic is ignored", cache(206, 2, true), 0, nullptr, false},
        {"two variants", cache(207, 2, true), 2, "Cargados 2/2 shaders precompilados", true},
        {"counts past the bytes", cache(207, 5, false), 0, "incompleta", false},
        // Code whose own length runs past its bytes is compiled at load instead.
        {"code of one word", cache(207, 2, true, 4), 2, "Cargados 2/2 shaders precompilados", false},
        {"code cut short", cache(207, 2, true, 12), 2, "Cargados 2/2 shaders precompilados", false},
    };
    for (const Case& c : cases)
    {
        files.Dir().Write("Effects/Cached.qsh3", c.file);
        CTraceCapture trace;
        CQvEShaderEffectResource* effect = AddEffect("Cached", kOnePass);
        const CQvEPass& pass = effect->GetTechnique()->m_arrPass[0];
        EXPECT_EQ(pass.m_mapVariants.size(), c.variants) << c.what;
        bool logged = false;
        for (const std::string& line : trace.Lines())
            logged = logged || (c.logged && line.find(c.logged) != std::string::npos);
        EXPECT_EQ(logged, c.logged != nullptr) << c.what;
        if (c.variants != 2)
            continue;
        const CQvEShaderVariant& atLoad = *pass.m_mapVariants.at(0x4);
        EXPECT_FALSE(atLoad.m_tPS.m_sSource.empty());
        EXPECT_NE(atLoad.m_tPS.m_pPixelShader, nullptr);
        const CQvEShaderVariant& read = *pass.m_mapVariants.at(0x8);
        EXPECT_EQ(read.m_tPS.m_sSource.empty(), c.cached) << c.what;
        EXPECT_NE(read.m_tPS.m_pPixelShader, nullptr);
        EXPECT_NE(read.m_tVS.m_pVertexShader, nullptr);
        ASSERT_EQ(read.m_tPS.m_arrSamplerMap.count, 1u);
    }
}

TEST_F(ShaderEffectTest, AStageThatDoesNotCompileIsReportedOnceAndDrawsWithoutAShader)
{
    qvtest::CDeviceRig rig;
    ASSERT_TRUE(rig.Make());
    AddEffect("Broken",
              "{ array<technique> techniques { { array<pass> pass { { shader_fragment ps_fragment { "
              "string source \"void BrokenPS(out float4 vDiffuse) { vDiffuse = nothing_here; }\" } } } } } }");
    AddShader("broken", "Broken");
    CQvEShader shader("broken");
    CQvEPass& pass = shader.GetResource()->GetEffect()->GetTechnique()->m_arrPass[0];
    CTraceCapture trace;
    ASSERT_TRUE(pass.Apply(shader, 0));
    ASSERT_TRUE(pass.Apply(shader, 0));
    int reports = 0;
    bool numbered = false;
    for (const std::string& line : trace.Lines())
    {
        reports +=
            line.find("pixel shader del efecto 'Broken' no compila con el contexto 0x00000000") != std::string::npos;
        numbered = numbered || line.find("Line 02: ") != std::string::npos;
    }
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(numbered);
    ASSERT_EQ(pass.m_mapVariants.size(), 1u);
    const CQvEShaderVariant& variant = *pass.m_mapVariants.at(0);
    EXPECT_EQ(variant.m_tPS.m_pPixelShader, nullptr);
    EXPECT_NE(variant.m_tVS.m_pVertexShader, nullptr);
}

TEST_F(ShaderEffectTest, MissingShadersAreReadFromTheCurrentDefinitionFile)
{
    CPackageFixture files;
    files.Dir().Write("model.qvsh", "Body { HIGHDETAIL { pass {\n"
                                    "  BLENDFUNC SRCALPHA ONE LIGHTING NO\n"
                                    "  TXTR0 { NAME \"textures\\skin.dds\" COLOROP MODULATE }\n"
                                    "} } }\n");
    CQvEShader shader;
    EXPECT_FALSE(shader.Load("Body"));
    g_sQvECurrentShaderFile = "model.qvsh";
    ASSERT_TRUE(shader.Load("Body"));
    CQvEShaderResource* resource = shader.GetResource();
    ASSERT_NE(resource, nullptr);
    ASSERT_NE(resource->GetEffect(), nullptr);
    ASSERT_EQ(resource->m_arrTextures.count, 1u);
    EXPECT_STREQ(resource->m_arrTextures[0].m_tTexture.GetName(), "textures\\skin");
    // Found by name from now on; a name the file lacks stays missing.
    EXPECT_EQ(CQvEShader("body").GetResource(), resource);
    CQvEShader other;
    EXPECT_FALSE(other.Load("Head"));
    g_sQvECurrentShaderFile = "";
}

namespace {

// A value tree in the binary property-value form (short nodes where they fit).
void EncodeNode(const CQvEPropertyValue& v, CQvEByteWriter& w, std::vector<uint8_t>& out)
{
    const uint32_t n = v.GetChildCount();
    if (n < 255 && v.GetByteCount() < 256)
    {
        out.push_back(uint8_t(n));
        out.push_back(uint8_t(v.GetByteCount()));
        w.U32(v.m_uId);
        w.Bytes(v.GetBytes(), v.GetByteCount());
    }
    else
    {
        out.push_back(255);
        w.U32(v.m_uId);
        w.U32(v.GetByteCount());
        w.Bytes(v.GetBytes(), v.GetByteCount());
        w.U32(n);
    }
    for (uint32_t i = 0; i < n; ++i)
        EncodeNode(v.GetChild(i), w, out);
}

} // namespace

TEST_F(ShaderEffectTest, InlineShaderReferencesMakeOrFindTheirShader)
{
    AddEffect("One", kOnePass);
    CQvEShaderResource* original = AddShader("Inline", "One");
    original->m_iContextMask = 5;
    CQvEPropertyValue value;
    CQvEObjectDesc::GetType(CQvEShaderResource::s_iType)->ToValue(value, original);
    std::vector<uint8_t> node;
    CQvEByteWriter nodeWriter(node);
    EncodeNode(value, nodeWriter, node);
    std::vector<uint8_t> bytes;
    CQvEByteWriter w(bytes);
    bytes.push_back(1);
    w.U32(uint32_t(node.size()));
    w.Bytes(node.data(), node.size());

    // While a shader of that name exists, the reference points at it.
    {
        CQvEByteReader in(bytes.data(), bytes.size());
        CQvEShader shader;
        ASSERT_TRUE(shader.ReadReference(in, "model.bin"));
        EXPECT_EQ(shader.GetResource(), original);
    }
    // Without it, the block makes a new one with the same values.
    original->SetName("Renamed");
    CQvEByteReader in(bytes.data(), bytes.size());
    CQvEShader shader;
    ASSERT_TRUE(shader.ReadReference(in, "model.bin"));
    ASSERT_NE(shader.GetResource(), nullptr);
    EXPECT_NE(shader.GetResource(), original);
    EXPECT_EQ(shader.GetResource()->GetName(), "Inline");
    EXPECT_EQ(shader.GetResource()->m_iContextMask, 5);
    EXPECT_NE(shader.GetResource()->GetEffect(), nullptr);
    EXPECT_EQ(CQvEShader("inline").GetResource(), shader.GetResource());

    // A block cut short is refused.
    std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 3);
    CQvEByteReader short_(cut.data(), cut.size());
    CQvEShader none;
    EXPECT_FALSE(none.ReadReference(short_, "model.bin"));
}

TEST_F(ShaderEffectTest, ShadersAndTheirEffectsLoadFromObjectFiles)
{
    CPackageFixture files;
    files.Dir().Write("Effects/Tinted.qobj", std::string("EFFECT\n") + kOnePass);
    files.Dir().Write("Shaders/red.qobj", "SHADER\n{\n\tresource_ex_effect effect \"Tinted\" { float g_fown 2.0 }\n"
                                          "\tint context_mask 255\n}\n");
    CQvEShader shader("Red");
    ASSERT_NE(shader.GetResource(), nullptr);
    EXPECT_EQ(shader.GetResource()->m_iContextMask, 255);
    CQvEShaderEffectResource* effect = shader.GetResource()->GetEffect();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetName(), "Tinted");
    ASSERT_NE(effect->GetTechnique(), nullptr);
    EXPECT_STREQ(effect->GetTechnique()->m_arrPass[0].m_tPSFragment.m_sEntry.c_str(), "OnePS");
    EXPECT_EQ(shader.GetResource()->m_tEffect.m_arrParams.count, effect->m_tConstants.GetValueSize());
    CQvEPropertyInstance* own = nullptr;
    ASSERT_TRUE(CQvEShader::FindConstant(effect->m_tConstants, "g_fOwn", &own));
    float value = 0.0f;
    std::memcpy(&value, shader.GetResource()->m_tEffect.m_arrParams.begin() + own->m_iOffset, sizeof value);
    EXPECT_EQ(value, 2.0f);
    EXPECT_EQ(CQvEShader("Blue").GetResource(), nullptr);
}

// Constants are typed by descriptor name ("vector4", "color"); an HLSL name there is no type, and both the
// reader and the stage that uses the constant say so.
TEST_F(ShaderEffectTest, AConstantOfAnUnknownTypeIsReportedWhereItIsReadAndWhereItIsUsed)
{
    qvtest::CDeviceRig rig;
    ASSERT_TRUE(rig.Make());
    CTraceCapture trace;
    AddEffect("Tinted",
              "{ property_struct constants { array<property_instance> properties { { \"float4\" \"g_vTint\" } } }\n"
              "array<technique> techniques { { array<pass> pass { { shader_fragment ps_fragment { "
              "string source \"void TintPS(inout float4 vDiffuse) { vDiffuse *= g_vTint; }\" } } } } } }");
    AddShader("tinted", "Tinted");
    CQvEShader shader("tinted");
    CQvEPass& pass = shader.GetResource()->GetEffect()->GetTechnique()->m_arrPass[0];
    pass.Apply(shader, 0);
    EXPECT_TRUE(trace.Contains("#\xA1[CQvEPropertyProperty] En 'test.qobj:1' propiedad 'float4' no encontrada."));
    EXPECT_TRUE(
        trace.Contains("#![CQvEShader] El pixel shader del efecto 'Tinted' no compila con el contexto 0x00000000."));
}
