#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/QvED3DDevice.h"
#include "render/shaders/QvEShaderFunction.h"
#include "support/TraceCapture.h"

namespace {

// Runs a test as if the device's pixel shaders had that version.
class PixelShaderVersion
{
public:
    explicit PixelShaderVersion(DWORD version)
    {
        m_pSaved = g_pQvED3DDevice;
        g_pQvED3DDevice = &m_tDevice;
        m_tDevice.m_uPixelShaderVersion = version;
    }
    ~PixelShaderVersion() { g_pQvED3DDevice = m_pSaved; }

private:
    CQvED3DDevice* m_pSaved;
    CQvED3DDevice m_tDevice;
};

struct Found
{
    std::string name;
    std::string semantic;
    int index;
    int direction;
};

std::vector<Found> ParamsOf(const CQvEShaderSignature& s)
{
    std::vector<Found> out;
    for (const CQvEShaderSignature::Param& p : s.m_arrParams)
        out.push_back({p.m_pName, p.m_pSemantic, p.m_uSemanticIndex, p.m_uDirection});
    return out;
}

bool Parse(CQvEShaderFunction& f, const char* text, int stage)
{
    f.m_Source = text;
    return f.Compute(stage, nullptr);
}

} // namespace

TEST(ShaderFunctionTest, TokensSplitPunctuationAndDropComments)
{
    const std::vector<std::string> t =
        CQvEShaderFunction::Tokenise("a=1.0f; // gone ( \n/* gone\n too */b[2]!c /* open to the end");
    const std::vector<std::string> expected = {"a", "=", "1", ".", "0f", ";", "b", "[", "2", "]", "!", "c"};
    EXPECT_EQ(t, expected);
}

TEST(ShaderFunctionTest, EntryIsFoundByStageTagOrMain)
{
    struct Case
    {
        const char* text;
        int stage;
        bool ok;
        const char* entry;
    } cases[] = {
        {"void MyPS(float3 vPos) { }", 1, true, "MyPS"},
        {"void MyPS(float3 vPos) { }", 0, false, ""},
        {"void Main(float3 vPos) { }", 0, true, "Main"},
        {"void helper_vs(float a) { } void skin_vs(float3 vPos) { }", 0, true, "skin_vs"},
        {"void skin_vs(float3 vPos) { } void other(float a) { }", 0, true, "skin_vs"},
        {"} void vs(float3 vPos) { }", 0, false, ""},
    };
    for (const Case& c : cases)
    {
        CQvEShaderFunction f;
        EXPECT_EQ(Parse(f, c.text, c.stage), c.ok) << c.text;
        EXPECT_STREQ(f.m_sEntry.c_str(), c.entry) << c.text;
    }
}

TEST(ShaderFunctionTest, ReturnTypesAndMissingBodyAreReported)
{
    CTraceCapture trace;
    CQvEShaderFunction f;
    EXPECT_FALSE(Parse(f, "float4 ps(float2 vTexCoords0) { return 0; }", 1));
    EXPECT_TRUE(trace.Contains("#¡Error en QvEPixelShader CQvEShaderFunction::Compute 351"));
    EXPECT_FALSE(Parse(f, "void ps(float2 vTexCoords0);", 1));
    EXPECT_TRUE(trace.Contains("#¡Error en QvEPixelShader CQvEShaderFunction::Compute 345"));
}

TEST(ShaderFunctionTest, ParametersTakeSemanticsFromTextOrTable)
{
    PixelShaderVersion ps3(plat::D3DPS_VERSION(3, 0));
    CQvEShaderFunction f;
    ASSERT_TRUE(Parse(f,
                      "void vs(in float3 vPos, inout float3 vNor, out float4 vColor : COLOR1,\n"
                      "        float2 vTexCoords1, const float fSpecular, out float myValue) { }",
                      0));
    const std::vector<Found> got = ParamsOf(f.m_tSignature);
    ASSERT_EQ(got.size(), 6u);
    EXPECT_EQ(got[0].semantic + std::to_string(got[0].index), "TEXCOORD3");
    EXPECT_EQ(got[1].semantic + std::to_string(got[1].index), "NORMAL0");
    EXPECT_EQ(got[1].direction, 3);
    EXPECT_EQ(got[2].semantic + std::to_string(got[2].index), "COLOR1");
    EXPECT_EQ(got[3].semantic + std::to_string(got[3].index), "TEXCOORD1");
    // Variables without a fixed semantic take free indices from 4 up.
    EXPECT_EQ(got[4].semantic + std::to_string(got[4].index), "TEXCOORD4");
    EXPECT_EQ(got[5].semantic + std::to_string(got[5].index), "TEXCOORD5");
    EXPECT_EQ(f.m_tSignature.m_uRead, 0x1u | 0x2 | 0x800 | 0x20);
    EXPECT_EQ(f.m_tSignature.m_uWritten, 0x2u | 0x400000);
}

TEST(ShaderFunctionTest, OlderPixelShadersPlaceNormalsAndLightingTermsOnTexCoords)
{
    PixelShaderVersion ps2(plat::D3DPS_VERSION(2, 0));
    CQvEShaderFunction f;
    ASSERT_TRUE(Parse(f, "void ps(float3 vNor, float fGloss, float3 vTan) { }", 1));
    const std::vector<Found> got = ParamsOf(f.m_tSignature);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].semantic + std::to_string(got[0].index), "TEXCOORD4");
    EXPECT_EQ(got[1].semantic + std::to_string(got[1].index), "TEXCOORD8");
    EXPECT_EQ(got[2].semantic + std::to_string(got[2].index), "TEXCOORD5");
}

TEST(ShaderFunctionTest, ReferenceSignatureKeepsIndicesConsistent)
{
    PixelShaderVersion ps3(plat::D3DPS_VERSION(3, 0));
    CQvEShaderFunction a;
    ASSERT_TRUE(Parse(a, "void vs(out float vShared, out float vOnlyVs) { }", 0));
    CQvEShaderFunction b;
    b.m_Source = "void ps(float vOther, float vShared) { }";
    ASSERT_TRUE(b.Compute(1, &a.m_tSignature));
    const std::vector<Found> got = ParamsOf(b.m_tSignature);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].index, 6); // 4 and 5 are taken by the vertex fragment
    EXPECT_EQ(got[1].index, 4);
}

TEST(ShaderFunctionTest, StructuresGiveInputsAndOutputsWithNesting)
{
    PixelShaderVersion ps3(plat::D3DPS_VERSION(3, 0));
    CQvEShaderFunction f;
    ASSERT_TRUE(Parse(f,
                      "struct Inner { float4 vColor : COLOR0; };\n"
                      "struct VsOut { float4 vPosProj : POSITION; Inner inner; };\n"
                      "struct VsIn { float3 vPos; float4 vBoneWeights; };\n"
                      "VsOut vs(VsIn input) { VsOut o; return o; }",
                      0));
    EXPECT_EQ(f.m_tSignature.m_uRead, 0x1u | 0x20000);
    EXPECT_EQ(f.m_tSignature.m_uWritten, 0x200000u | 0x400000);
}

TEST(ShaderFunctionTest, StreamAndPatchForms)
{
    CQvEShaderFunction f;
    ASSERT_TRUE(Parse(f,
                      "struct GsOut { float4 vColor : COLOR; };\n"
                      "struct Patch { float3 vPos; };\n"
                      "void main(InputPatch<Patch, 3> ip, inout TriangleStream<GsOut> s) { }",
                      0));
    EXPECT_EQ(f.m_tSignature.m_uRead, 0x1u);
    EXPECT_EQ(f.m_tSignature.m_uWritten, 0x400000u);
}

TEST(ShaderFunctionSignatureTest, MergeRemoveAndMaskOperations)
{
    PixelShaderVersion ps3(plat::D3DPS_VERSION(3, 0));
    CQvEShaderSignature s;
    s.Merge(CQvEShaderSignature::MakeParam("float", "zeta", nullptr, 0, 1, &s));
    s.Merge(CQvEShaderSignature::MakeParam("float2", "vTexCoords0", nullptr, 0, 1, &s));
    s.Merge(CQvEShaderSignature::MakeParam("float3", "vPos", nullptr, 0, 1, &s));
    s.Merge(CQvEShaderSignature::MakeParam("float", "alpha", nullptr, 0, 2, &s));
    s.Merge(CQvEShaderSignature::MakeParam("float3", "vPos", nullptr, 0, 2, &s));
    const std::vector<Found> got = ParamsOf(s);
    ASSERT_EQ(got.size(), 4u);
    // Standard names by bit, then the others by bytes.
    EXPECT_EQ(got[0].name, "vPos");
    EXPECT_EQ(got[0].direction, 3);
    EXPECT_EQ(got[1].name, "vTexCoords0");
    EXPECT_EQ(got[2].name, "alpha");
    EXPECT_EQ(got[3].name, "zeta");
    EXPECT_EQ(s.m_uRead, 0x401u);
    EXPECT_EQ(s.m_uWritten, 0x1u);

    CQvEShaderSignature outs;
    outs.CopyDirection(s, 2, 1);
    ASSERT_EQ(outs.m_arrParams.count, 2u);
    EXPECT_EQ(outs.m_uRead, 0x1u);
    EXPECT_EQ(outs.m_uWritten, 0u);

    CQvEShaderSignature drop;
    drop.Append(CQvEShaderSignature::MakeParam("float3", "vPos", nullptr, 0, 2, &drop));
    s.Remove(drop);
    ASSERT_EQ(s.m_arrParams.count, 4u);
    EXPECT_EQ(s.m_arrParams[0].m_uDirection, 1);
    drop.m_arrParams[0].m_uDirection = 1;
    s.Remove(drop);
    EXPECT_EQ(s.m_arrParams.count, 3u);
    EXPECT_EQ(s.m_uRead, 0x400u);

    s.KeepMask(0xFFFFFF);
    ASSERT_EQ(s.m_arrParams.count, 1u);
    EXPECT_STREQ(s.m_arrParams[0].m_pName, "vTexCoords0");

    CQvEShaderSignature built;
    built.BuildFromMask(0x400000 | 0x40 | 0x20 | 0x1, 2);
    const std::vector<Found> b = ParamsOf(built);
    ASSERT_EQ(b.size(), 4u);
    EXPECT_EQ(b[0].semantic + std::to_string(b[0].index), "TEXCOORD3");
    EXPECT_EQ(b[1].semantic + std::to_string(b[1].index), "TEXCOORD4");
    EXPECT_EQ(b[2].semantic + std::to_string(b[2].index), "TEXCOORD5");
    EXPECT_EQ(b[3].semantic + std::to_string(b[3].index), "COLOR0");
    EXPECT_EQ(built.m_uWritten, 0x400061u);
}

TEST(ShaderFunctionSignatureTest, FreeIndexRunsOutAt255)
{
    CQvEShaderSignature s;
    for (int i = 4; i < 32; ++i)
        s.Append(CQvEShaderSignature::MakeParam("float", ("v" + std::to_string(i)).c_str(), "TEXCOORD", i, 1, &s));
    EXPECT_EQ(s.FreeTexCoordIndex("another"), 255);
    EXPECT_EQ(s.FreeTexCoordIndex("v7"), 7);
}
