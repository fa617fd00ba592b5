// HLSL compilation: constant tables of the generated-shader subset, errors,
// and compiled shaders drawing on the OpenGL back end.
#include "platform/d3dx/D3DXShader.h"
#include "platform/d3d/DeviceTestSupport.h"

#include <chrono>
#include <cstdio>

using namespace plat;
using namespace qvtest;

namespace {

struct SExpected
{
    const char* name;
    D3DXREGISTER_SET set;
    UINT index, count;
};

struct SCase
{
    const char* what;
    const char* profile;
    const char* text;
    std::vector<SExpected> constants;
};

const char* kSkinnedVs = R"(float4x4 g_matViewProj;
float4 g_arr192Bones[192];
int g_iMinBone;
void main(
	float3 vPos: TEXCOORD3,
	float4 vBoneIndices: BLENDINDICES,
	float4 vBoneWeights: BLENDWEIGHT,
	float4 vDiffuse: COLOR,
	out float4 vPosProj: POSITION,
	out float4 vColor: COLOR)
{
	float3 vTotalPos = float3(0.0f,0.0f,0.0f);
	for (int i=0; i<4; i++) {
		int iIndex = int(vBoneIndices[i])-g_iMinBone;
		float3 vThisPos;
		vThisPos.x = dot(g_arr192Bones[iIndex+0],float4(vPos,1.0f));
		vThisPos.y = dot(g_arr192Bones[iIndex+1],float4(vPos,1.0f));
		vThisPos.z = dot(g_arr192Bones[iIndex+2],float4(vPos,1.0f));
		vTotalPos += vBoneWeights[i]*vThisPos;
	}
	vPosProj = mul(float4(vTotalPos,1.0f),g_matViewProj);
	vColor = vDiffuse;
}
)";

const char* kColourPs = R"(void main(float4 vDiffuse: COLOR, out float4 vColor: COLOR)
{
	vColor = saturate(vDiffuse);
}
)";

const char* kTexturedVs = R"(float4x4 g_matViewProj;
void main(float3 vPos: TEXCOORD3, float2 vTexCoords0: TEXCOORD0, out float4 vPosProj: POSITION,
	out float2 vOutTex: TEXCOORD0)
{
	vPosProj = mul(float4(vPos,1.0f),g_matViewProj);
	vOutTex = vTexCoords0;
}
)";

const char* kCubePs = R"(sampler g_texSamplerCube;
void main(float2 vTexCoords0: TEXCOORD0, out float4 vColor: COLOR)
{
	vColor = texCUBE(g_texSamplerCube,float3(vTexCoords0.x*2.0f-1.0f,1.0f-vTexCoords0.y*2.0f,0.5f));
}
)";

const std::vector<SCase>& Cases()
{
    static const std::vector<SCase> cases = {
        {"skinning with the bone palette",
         "vs_3_0",
         kSkinnedVs,
         {{"g_matViewProj", D3DXRS_FLOAT4, 0, 4},
          {"g_arr192Bones", D3DXRS_FLOAT4, 4, 192},
          {"g_iMinBone", D3DXRS_FLOAT4, 196, 1}}},
        {"structs in and out",
         "vs_2_0",
         R"(float4x4 g_matWorld;
float3x3 g_matBillboard;
struct VS_IN { float3 vPos: TEXCOORD3; float3 vNor: NORMAL; };
struct VS_OUT { float4 vPosProj: POSITION; float3 vNor: TEXCOORD1; };
VS_OUT main(VS_IN i)
{
	VS_OUT o;
	o.vPosProj = mul(float4(i.vPos,1.0f),g_matWorld);
	o.vNor = normalize(mul(i.vNor,g_matBillboard));
	return o;
}
)",
         {{"g_matWorld", D3DXRS_FLOAT4, 0, 4}, {"g_matBillboard", D3DXRS_FLOAT4, 4, 3}}},
        {"samplers, clip, lerp and two outputs",
         "ps_3_0",
         R"(sampler g_texSampler0;
sampler g_texSamplerCube;
float g_fAlphaTest;
float3 g_vCameraPos;
void main(float2 vTexCoords0: TEXCOORD0, float3 vPos: TEXCOORD3, out float4 vColor: COLOR, out float4 vColor1: COLOR1)
{
	float4 vDiffuse = tex2D(g_texSampler0,vTexCoords0);
	float3 vReflect = vPos-g_vCameraPos;
	vDiffuse += 0.5f*texCUBE(g_texSamplerCube,vReflect);
	vColor = lerp(vDiffuse,float4(1.0f,1.0f,1.0f,1.0f),0.25f);
	clip(vColor.a-g_fAlphaTest);
	vColor1 = float4(saturate(vPos*0.5f+0.5f),1.0f);
}
)",
         {{"g_fAlphaTest", D3DXRS_FLOAT4, 0, 1},
          {"g_vCameraPos", D3DXRS_FLOAT4, 1, 1},
          {"g_texSampler0", D3DXRS_SAMPLER, 0, 1},
          {"g_texSamplerCube", D3DXRS_SAMPLER, 1, 1}}},
        {"a loop bounded by a uniform",
         "ps_3_0",
         R"(sampler g_texSamplerShadowMap;
int g_nShadowMapSamples;
float g_fShadowMapPCFInc;
void main(float3 vShadow: TEXCOORD4, out float4 vColor: COLOR)
{
	const int c_nSamples = g_nShadowMapSamples;
	float fLight = c_nSamples*c_nSamples;
	for (int i=0; i<c_nSamples; i++)
		for (int j=0; j<c_nSamples; j++)
			fLight -= saturate(vShadow.z-tex2D(g_texSamplerShadowMap,vShadow.xy+float2(i,j)*g_fShadowMapPCFInc).r);
	vColor = float4(fLight,fLight,fLight,1.0f);
}
)",
         {{"g_nShadowMapSamples", D3DXRS_FLOAT4, 0, 1},
          {"g_fShadowMapPCFInc", D3DXRS_FLOAT4, 1, 1},
          {"g_texSamplerShadowMap", D3DXRS_SAMPLER, 0, 1}}},
        {"intrinsics that data fragments may use",
         "ps_3_0",
         R"(sampler g_texSampler0;
sampler2D g_texSampler1;
float4 g_vParams;
float4x4 g_matView;
void main(float2 vTexCoords0: TEXCOORD0, float4 vPos: TEXCOORD1, float3 vNor: NORMAL, out float4 vColor: COLOR)
{
	float4 a = tex2Dlod(g_texSampler0,float4(vTexCoords0,0,1))*tex2Dproj(g_texSampler1,vPos);
	a += tex2Dbias(g_texSampler0,float4(vTexCoords0,0,0.5f));
	float s, co;
	sincos(vPos.x,s,co);
	float3 r = reflect(normalize(vNor),float3(0,1,0));
	float f = frac(vPos.y)+fmod(vPos.z,2.0f)+step(0.5f,vPos.w)+smoothstep(0.0f,1.0f,vPos.x)+exp2(vPos.x);
	f += log2(abs(vPos.y)+1)+rsqrt(vPos.z*vPos.z+1)+sign(vPos.w)+floor(vPos.x)+ceil(vPos.y)+round(vPos.z);
	f += ddx(vPos.x)+ddy(vPos.y)+(any(vNor) ? 1 : 0)+max(s,co)+pow(abs(f),2.2f);
	float3 t = mul((float3x3)g_matView,r)+cross(r,vNor)*length(vNor)+distance(r,vNor);
	vColor = a+float4(t,f)*g_vParams+tex2D(g_texSampler1,vTexCoords0.yx);
}
)",
         {{"g_vParams", D3DXRS_FLOAT4, 0, 1},
          {"g_matView", D3DXRS_FLOAT4, 1, 4},
          {"g_texSampler0", D3DXRS_SAMPLER, 0, 1},
          {"g_texSampler1", D3DXRS_SAMPLER, 1, 1}}},
    };
    return cases;
}

TEST(D3DXShaderTest, GeneratedShaderSubsetCompilesWithItsConstantTable)
{
    for (const SCase& c : Cases())
    {
        ID3DXBuffer *code = nullptr, *errors = nullptr;
        ID3DXConstantTable* table = nullptr;
        const HRESULT hr = D3DXCompileShader(c.text, UINT(std::strlen(c.text)), nullptr, nullptr, "main", c.profile, 0,
                                             &code, &errors, &table);
        ASSERT_EQ(hr, D3D_OK) << c.what << ": " << (errors ? static_cast<const char*>(errors->GetBufferPointer()) : "");
        D3DXCONSTANTTABLE_DESC desc{};
        table->GetDesc(&desc);
        EXPECT_EQ(desc.Constants, c.constants.size()) << c.what;
        for (const SExpected& e : c.constants)
        {
            D3DXHANDLE h = table->GetConstantByName(nullptr, e.name);
            ASSERT_NE(h, nullptr) << c.what << ": " << e.name;
            D3DXCONSTANT_DESC d{};
            UINT n = 1;
            ASSERT_EQ(table->GetConstantDesc(h, &d, &n), D3D_OK);
            EXPECT_STREQ(d.Name, e.name);
            EXPECT_EQ(d.RegisterSet, e.set) << c.what << ": " << e.name;
            EXPECT_EQ(d.RegisterIndex, e.index) << c.what << ": " << e.name;
            EXPECT_EQ(d.RegisterCount, e.count) << c.what << ": " << e.name;
        }
        // The table read back from the code alone is the same.
        ID3DXConstantTable* again = nullptr;
        ASSERT_EQ(D3DXGetShaderConstantTable(static_cast<const DWORD*>(code->GetBufferPointer()), &again), D3D_OK);
        D3DXCONSTANTTABLE_DESC desc2{};
        again->GetDesc(&desc2);
        EXPECT_EQ(desc2.Constants, desc.Constants);
        again->Release();
        table->Release();
        code->Release();
    }
}

TEST(D3DXShaderTest, ErrorsComeBackAsTextAndAFailure)
{
    const struct
    {
        const char* text;
        const char* profile;
        HRESULT result;
    } cases[] = {
        {"void main(out float4 c: COLOR) { c = undeclared; }", "ps_3_0", E_FAIL},
        {"void main(out float4 c: COLOR) { c = float4(1,1,1,1) }", "ps_2_0", E_FAIL},
        {"void main(float4 v: COLOR, out float4 c: COLOR) { c = v; }", "gs_4_0", D3DERR_INVALIDCALL},
        // An input the vertex declaration could never feed.
        {"void main(float4 v: VFACE, out float4 p: POSITION) { p = v; }", "vs_3_0", E_FAIL},
    };
    for (const auto& c : cases)
    {
        ID3DXBuffer *code = nullptr, *errors = nullptr;
        ID3DXConstantTable* table = nullptr;
        EXPECT_EQ(D3DXCompileShader(c.text, 0, nullptr, nullptr, "main", c.profile, 0, &code, &errors, &table),
                  c.result)
            << c.text;
        EXPECT_EQ(code, nullptr);
        EXPECT_EQ(table, nullptr);
        ASSERT_NE(errors, nullptr) << c.text;
        EXPECT_GT(std::strlen(static_cast<const char*>(errors->GetBufferPointer())), 0u);
        errors->Release();
    }
}

TEST(D3DXShaderTest, DeeplyNestedSourcesCompileAndOversizedOnesAreRefused)
{
    const std::string head = "float4 main(float4 p: POSITION): POSITION { return ";
    std::string unary;
    for (int i = 0; i < 8000; ++i)
        unary += "- ";
    const struct
    {
        const char* what;
        std::string text;
        HRESULT result;
    } cases[] = {
        // Deeper than the parser's recursion fits on an ordinary thread's stack.
        {"brackets", head + std::string(8000, '(') + "p" + std::string(8000, ')') + "; }", D3D_OK},
        {"signs", head + unary + "p; }", D3D_OK},
        {"too large", head + "p; }\n//" + std::string(70000, 'x') + "\n", E_FAIL},
    };
    for (const auto& c : cases)
    {
        ID3DXBuffer *code = nullptr, *errors = nullptr;
        EXPECT_EQ(D3DXCompileShader(c.text.c_str(), 0, nullptr, nullptr, "main", "vs_3_0", 0, &code, &errors, nullptr),
                  c.result)
            << c.what;
        EXPECT_EQ(code != nullptr, c.result == D3D_OK) << c.what;
        if (errors)
            EXPECT_NE(std::strstr(static_cast<const char*>(errors->GetBufferPointer()), "too large"), nullptr);
        if (code)
            code->Release();
        if (errors)
            errors->Release();
    }
}

TEST(D3DXShaderTest, SameTextIsCompiledOnce)
{
    ClearShaderCache();
    for (int i = 0; i < 2; ++i)
    {
        ID3DXBuffer* code = nullptr;
        ASSERT_EQ(D3DXCompileShader(kColourPs, 0, nullptr, nullptr, "main", "ps_3_0", 0, &code, nullptr, nullptr),
                  D3D_OK);
        code->Release();
    }
    const SShaderCacheStats s = GetShaderCacheStats();
    EXPECT_EQ(s.entries, 1u);
    EXPECT_EQ(s.hits, 1u);
}

// Compiles a vertex and pixel text into shaders of the device.
void MakeShaders(IDirect3DDevice9* d, const char* vsText, const char* psText, IDirect3DVertexShader9** vs,
                 ID3DXConstantTable** vsTable, IDirect3DPixelShader9** ps, ID3DXConstantTable** psTable)
{
    ID3DXBuffer *code = nullptr, *errors = nullptr;
    ASSERT_EQ(D3DXCompileShader(vsText, 0, nullptr, nullptr, "main", "vs_3_0", 0, &code, &errors, vsTable), D3D_OK)
        << (errors ? static_cast<const char*>(errors->GetBufferPointer()) : "");
    ASSERT_EQ(d->CreateVertexShader(static_cast<const DWORD*>(code->GetBufferPointer()), vs), D3D_OK);
    code->Release();
    ASSERT_EQ(D3DXCompileShader(psText, 0, nullptr, nullptr, "main", "ps_3_0", 0, &code, &errors, psTable), D3D_OK)
        << (errors ? static_cast<const char*>(errors->GetBufferPointer()) : "");
    ASSERT_EQ(d->CreatePixelShader(static_cast<const DWORD*>(code->GetBufferPointer()), ps), D3D_OK);
    code->Release();
}

TEST(D3DXShaderGlTest, SkinnedQuadMovesWithItsTwoBones)
{
    QV_GL_RIG(rig);
    IDirect3DDevice9* d = rig.m_pDevice;
    IDirect3DVertexShader9* vs = nullptr;
    IDirect3DPixelShader9* ps = nullptr;
    ID3DXConstantTable *vsTable = nullptr, *psTable = nullptr;
    MakeShaders(d, kSkinnedVs, kColourPs, &vs, &vsTable, &ps, &psTable);
    ASSERT_NE(vsTable, nullptr);

    struct SSkinned
    {
        float x, y, z;
        float indices[4];
        float weights[4];
        D3DCOLOR colour;
    };
    const D3DVERTEXELEMENT9 elements[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_TEXCOORD, 3},
                                          {0, 12, D3DDECLTYPE_FLOAT4, 0, D3DDECLUSAGE_BLENDINDICES, 0},
                                          {0, 28, D3DDECLTYPE_FLOAT4, 0, D3DDECLUSAGE_BLENDWEIGHT, 0},
                                          {0, 44, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
                                          D3DDECL_END()};
    IDirect3DVertexDeclaration9* decl = nullptr;
    ASSERT_EQ(d->CreateVertexDeclaration(elements, &decl), D3D_OK);
    // Half on bone 0 (10 pixels right), half on bone 1 (20 pixels down): the quad moves by (5, 10).
    const float lo = -0.5f, hi = 15.5f;
    const SSkinned quad[4] = {{lo, lo, 0.5f, {0, 3, 0, 0}, {0.5f, 0.5f, 0, 0}, 0xFFFF8000},
                              {hi, lo, 0.5f, {0, 3, 0, 0}, {0.5f, 0.5f, 0, 0}, 0xFFFF8000},
                              {lo, hi, 0.5f, {0, 3, 0, 0}, {0.5f, 0.5f, 0, 0}, 0xFFFF8000},
                              {hi, hi, 0.5f, {0, 3, 0, 0}, {0.5f, 0.5f, 0, 0}, 0xFFFF8000}};
    IDirect3DVertexBuffer9* vb = nullptr;
    ASSERT_EQ(d->CreateVertexBuffer(sizeof(quad), 0, 0, D3DPOOL_MANAGED, &vb, nullptr), D3D_OK);
    void* p = nullptr;
    vb->Lock(0, 0, &p, 0);
    std::memcpy(p, quad, sizeof(quad));
    vb->Unlock();

    // Each bone is three rows: the columns of its row-vector matrix (translation last).
    const float bones[24] = {1, 0, 0, 10, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 20, 0, 0, 1, 0};
    float screen[16];
    ScreenMatrix(screen, kTargetSize, kTargetSize);
    d->SetVertexShader(vs);
    d->SetPixelShader(ps);
    ASSERT_EQ(vsTable->SetFloatArray(d, "g_matViewProj", screen, 16), D3D_OK);
    ASSERT_EQ(vsTable->SetFloatArray(d, vsTable->GetConstantByName(nullptr, "g_arr192Bones"), bones, 24), D3D_OK);
    ASSERT_EQ(vsTable->SetInt(d, "g_iMinBone", 0), D3D_OK);
    d->SetVertexDeclaration(decl);
    d->SetStreamSource(0, vb, 0, sizeof(SSkinned));
    d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    ASSERT_EQ(d->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
    const std::vector<uint32_t> px = ReadBackBuffer(d);
    auto at = [&](UINT x, UINT y) { return px[y * kTargetSize + x]; };
    EXPECT_EQ(at(5, 10), 0xFFFF8000u);
    EXPECT_EQ(at(20, 25), 0xFFFF8000u);
    EXPECT_EQ(at(4, 10), 0xFF000000u);
    EXPECT_EQ(at(5, 9), 0xFF000000u);
    EXPECT_EQ(at(21, 25), 0xFF000000u);
    EXPECT_EQ(at(20, 26), 0xFF000000u);

    d->SetStreamSource(0, nullptr, 0, 0);
    for (IUnknownLike* u : std::initializer_list<IUnknownLike*>{vb, decl, vs, ps, vsTable, psTable})
        u->Release();
}

TEST(D3DXShaderGlTest, TexturedQuadThroughACubeMap)
{
    QV_GL_RIG(rig);
    IDirect3DDevice9* d = rig.m_pDevice;
    IDirect3DVertexShader9* vs = nullptr;
    IDirect3DPixelShader9* ps = nullptr;
    ID3DXConstantTable *vsTable = nullptr, *psTable = nullptr;
    MakeShaders(d, kTexturedVs, kCubePs, &vs, &vsTable, &ps, &psTable);
    ASSERT_NE(psTable, nullptr);
    const UINT unit = psTable->GetSamplerIndex(psTable->GetConstantByName(nullptr, "g_texSamplerCube"));
    ASSERT_EQ(unit, 0u);

    IDirect3DCubeTexture9* cube = nullptr;
    ASSERT_EQ(d->CreateCubeTexture(4, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &cube, nullptr), D3D_OK);
    const D3DCOLOR faces[6] = {0xFFFF0000, 0xFF00FFFF, 0xFF00FF00, 0xFFFF00FF, 0xFF0000FF, 0xFFFFFF00};
    for (int f = 0; f < 6; ++f)
    {
        D3DLOCKED_RECT r{};
        cube->LockRect(f, 0, &r, nullptr, 0);
        for (int i = 0; i < 16; ++i)
            std::memcpy(static_cast<uint8_t*>(r.pBits) + (i / 4) * r.Pitch + (i % 4) * 4, &faces[f], 4);
        cube->UnlockRect(f, 0);
    }
    d->SetTexture(unit, cube);
    d->SetVertexShader(vs);
    d->SetPixelShader(ps);
    float screen[16];
    ScreenMatrix(screen, kTargetSize, kTargetSize);
    ASSERT_EQ(vsTable->SetFloatArray(d, "g_matViewProj", screen, 16), D3D_OK);
    ASSERT_EQ(rig.DrawQuad(-0.5f, -0.5f, 63.5f, 63.5f, 0.5f, 0xFFFFFFFF), D3D_OK);
    const std::vector<uint32_t> px = ReadBackBuffer(d);
    EXPECT_EQ(px[32 * kTargetSize + 32], 0xFF0000FFu); // +z
    EXPECT_EQ(px[1 * kTargetSize + 32], 0xFF00FF00u);  // +y at the top
    EXPECT_EQ(px[32 * kTargetSize + 62], 0xFFFF0000u); // +x at the right
    EXPECT_EQ(px[62 * kTargetSize + 32], 0xFFFF00FFu); // -y at the bottom
    d->SetTexture(unit, nullptr);
    for (IUnknownLike* u : std::initializer_list<IUnknownLike*>{cube, vs, ps, vsTable, psTable})
        u->Release();
}

// Not a test: how long one vertex and pixel pair takes to compile, cache cleared.
// Run with --gtest_also_run_disabled_tests --gtest_filter='*CompileTimePerShaderPair*'.
TEST(D3DXShaderBenchmarkTest, DISABLED_CompileTimePerShaderPair)
{
    const struct
    {
        const char* name;
        const char *vs, *ps;
    } pairs[] = {{"skinned", kSkinnedVs, kColourPs}, {"cube", kTexturedVs, kCubePs}};
    for (const auto& pair : pairs)
    {
        constexpr int kRounds = 5;
        double total = 0;
        for (int i = 0; i < kRounds; ++i)
        {
            ClearShaderCache();
            const auto start = std::chrono::steady_clock::now();
            ID3DXBuffer *a = nullptr, *b = nullptr;
            D3DXCompileShader(pair.vs, 0, nullptr, nullptr, "main", "vs_3_0", 0, &a, nullptr, nullptr);
            D3DXCompileShader(pair.ps, 0, nullptr, nullptr, "main", "ps_3_0", 0, &b, nullptr, nullptr);
            total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            if (a)
                a->Release();
            if (b)
                b->Release();
        }
        const auto start = std::chrono::steady_clock::now();
        ID3DXBuffer* a = nullptr;
        D3DXCompileShader(pair.vs, 0, nullptr, nullptr, "main", "vs_3_0", 0, &a, nullptr, nullptr);
        const double cached =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (a)
            a->Release();
        std::printf("[bench] %s pair: %.2f ms to compile, %.3f ms for a vertex stage from the cache\n", pair.name,
                    total / kRounds, cached);
    }
}

} // namespace
