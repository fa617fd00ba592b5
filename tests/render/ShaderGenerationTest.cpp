#include <gtest/gtest.h>

#include <string>

#include "reflection/QvEPropertyBasic.h"
#include "reflection/QvEPropertyStruct.h"
#include "registry/RegistrySupport.h"
#include "render/QvEAppContext.h"
#include "render/RenderTestSupport.h"
#include "render/shaders/QvEPass.h"

namespace {

const char* const kTexturePS = "void TexPS(float2 vTexCoords0, out float4 vDiffuse) "
                               "{ vDiffuse = tex2D(g_texSampler0,vTexCoords0); }";

class ShaderGenerationTest : public RegistryTest
{
protected:
    void Make(const char* vs, const char* ps)
    {
        m_tPass.m_tVSFragment.m_Source = vs;
        m_tPass.m_tPSFragment.m_Source = ps;
        m_tPass.Init(nullptr);
    }

    // Both stages of the key, pixel first as a variant is made.
    void Generate(uint32_t key)
    {
        CQvEShaderSignature psIn, psOut, vsIn, vsOut;
        m_tPass.GenerateStage(1, key, psIn, psOut, m_tPass.m_tSignature, nullptr, m_sPS);
        vsOut.CopyDirection(psIn, CQvEShaderSignature::DIR_IN, CQvEShaderSignature::DIR_OUT);
        m_tPass.GenerateStage(0, key, vsIn, vsOut, m_tPass.m_tSignature, nullptr, m_sVS);
    }

    CQvEPass m_tPass;
    std::string m_sVS, m_sPS;
};

} // namespace

// Each text below was written out by hand, statement by statement, from the
// rules of the generator; the texture fragment reads texture coordinates and
// writes the diffuse colour.
TEST_F(ShaderGenerationTest, GoldenTextsForATableOfKeys)
{
    struct Case
    {
        uint32_t key;
        const char* vs;
        const char* ps;
    } cases[] = {
        // Unlit: the vertex stage transforms and projects; the pixel stage's colour is the diffuse.
        {0x0,
         "float4x4 g_matWorld;\n"
         "float4x4 g_matViewProj;\n"
         "void main(\n"
         "\tfloat3 vPos: TEXCOORD3,\n"
         "\tinout float2 vTexCoords0: TEXCOORD0,\n"
         "\tout float4 vPosProj: POSITION)\n"
         "{\n"
         "\tfloat3 vPosBeforeTransform = vPos;\n"
         "\tvPos = mul(float4(vPos,1.0f),g_matWorld).xyz;\n"
         "\tvPosProj = mul(float4(vPos,1.0f),g_matViewProj);\n"
         "\t\n}\n",
         "sampler g_texSampler0;\n"
         "void TexPS(float2 vTexCoords0, out float4 vDiffuse) { vDiffuse = tex2D(g_texSampler0,vTexCoords0); }"
         "void main(\n"
         "\tfloat2 vTexCoords0: TEXCOORD0,\n"
         "\tout float4 vColor: COLOR)\n"
         "{\n"
         "\tfloat4 vDiffuse;\n"
         "\tTexPS( vTexCoords0, vDiffuse);\n"
         "\tvColor = vDiffuse;\n"
         "\t\n}\n"},
        // One directional light: light vectors per vertex, diffuse and specular per pixel.
        {0x4,
         "float4x4 g_matWorld;\n"
         "float3 g_vLightDir0;\n"
         "float4 g_vLightColor0;\n"
         "float3 g_vCameraPos;\n"
         "float4x4 g_matViewProj;\n"
         "void main(\n"
         "\tfloat3 vPos: TEXCOORD3,\n"
         "\tinout float3 vNor: NORMAL,\n"
         "\tinout float2 vTexCoords0: TEXCOORD0,\n"
         "\tout float3 vLightsColor: TEXCOORD4,\n"
         "\tout float3 vLightsDir: TEXCOORD5,\n"
         "\tout float3 vLightsHalf: TEXCOORD6,\n"
         "\tout float4 vPosProj: POSITION)\n"
         "{\n"
         "\tfloat3 vPosBeforeTransform = vPos;\n"
         "\tfloat3 vNorBeforeTransform = vNor;\n"
         "\tvPos = mul(float4(vPos,1.0f),g_matWorld).xyz;\n"
         "\tvNor = normalize(mul(vNor,(float3x3)g_matWorld));\n"
         "\tvLightsDir = -0.05f*vNor;\n"
         "\tvLightsDir += g_vLightDir0*(g_vLightColor0.r+g_vLightColor0.g+g_vLightColor0.b)*"
         "saturate((dot(vNor,g_vLightDir0)+0.3f)*(1.0f/0.3f));\n"
         "\tvLightsDir = normalize(vLightsDir);\n"
         "\tvLightsColor = float3(0.0f,0.0f,0.0f);\n"
         "\tvLightsColor += g_vLightColor0.rgb*saturate(dot(g_vLightDir0,vLightsDir));\n"
         "\tvLightsColor = min(1.5f,vLightsColor);\n"
         "\tfloat3 vToCamera = normalize(g_vCameraPos-vPos);\n"
         "\tvLightsHalf = normalize(vToCamera+vLightsDir);\n"
         "\tvPosProj = mul(float4(vPos,1.0f),g_matViewProj);\n"
         "\t\n}\n",
         "sampler g_texSampler0;\n"
         "float4 g_vAmbient;\n"
         "void TexPS(float2 vTexCoords0, out float4 vDiffuse) { vDiffuse = tex2D(g_texSampler0,vTexCoords0); }"
         "void main(\n"
         "\tfloat3 vNor: NORMAL,\n"
         "\tfloat2 vTexCoords0: TEXCOORD0,\n"
         "\tfloat3 vLightsColor: TEXCOORD4,\n"
         "\tfloat3 vLightsDir: TEXCOORD5,\n"
         "\tfloat3 vLightsHalf: TEXCOORD6,\n"
         "\tout float4 vColor: COLOR)\n"
         "{\n"
         "\tfloat4 vDiffuse;\n"
         "\tvNor = normalize(vNor);\n"
         "\tTexPS( vTexCoords0, vDiffuse);\n"
         "\tfloat fSpecular;\n"
         "\tfloat3 vEmissive;\n"
         "\tfloat fGloss;\n"
         "\tfloat4 vLightsDiffuse;\n"
         "\tfloat4 vLightsSpecular;\n"
         "\tfSpecular = 0.0f;\n"
         "\tvEmissive = float3(0.0f,0.0f,0.0f);\n"
         "\tfGloss = 30.0f;\n"
         "\tvLightsDiffuse = g_vAmbient;\n"
         "\tvLightsDiffuse.rgb += vLightsColor*saturate(dot(vLightsDir,vNor));\n"
         "\tvLightsSpecular = float4(vLightsColor*pow(saturate(dot(vLightsHalf,vNor)),fGloss),0.0f);\n"
         "\tvColor = float4(vLightsDiffuse.rgb*vDiffuse.rgb+vLightsSpecular.rgb*fSpecular,vDiffuse.a);\n"
         "\tvColor.rgb += vEmissive;\n"
         "\t\n}\n"},
        // Skinned: four bones blended from the bone rows; the pixel stage is the unlit one.
        {0x1,
         "int g_iMinBone;\n"
         "float4 g_arr192Bones[192];\n"
         "float4x4 g_matWorld;\n"
         "float4x4 g_matViewProj;\n"
         "void main(\n"
         "\tfloat3 vPos: TEXCOORD3,\n"
         "\tinout float2 vTexCoords0: TEXCOORD0,\n"
         "\tfloat4 vBoneIndices: BLENDINDICES,\n"
         "\tfloat4 vBoneWeights: BLENDWEIGHT,\n"
         "\tout float4 vPosProj: POSITION)\n"
         "{\n"
         "\tfloat3 vPosBeforeTransform = vPos;\n"
         "\tfloat3 vTotalPos = float3(0.0f,0.0f,0.0f);\n"
         "\tfor (int i=0; i<4; i++) {\n"
         "\t\tint iIndex = int(vBoneIndices[i])-g_iMinBone;\n"
         "\t\tfloat3 vThisPos;\n"
         "\t\tvThisPos.x = dot(g_arr192Bones[iIndex+0],float4(vPos,1.0f));\n"
         "\t\tvThisPos.y = dot(g_arr192Bones[iIndex+1],float4(vPos,1.0f));\n"
         "\t\tvThisPos.z = dot(g_arr192Bones[iIndex+2],float4(vPos,1.0f));\n"
         "\t\tvTotalPos += vBoneWeights[i]*vThisPos;\n"
         "\t}\n"
         "\tvPos = mul(float4(vTotalPos,1.0f),g_matWorld).xyz;\n"
         "\tvPosProj = mul(float4(vPos,1.0f),g_matViewProj);\n"
         "\t\n}\n",
         nullptr},
        // Alpha test and clip plane: the pixel stage receives the world position.
        {0x108000,
         "float4x4 g_matWorld;\n"
         "float4x4 g_matViewProj;\n"
         "void main(\n"
         "\tinout float3 vPos: TEXCOORD3,\n"
         "\tinout float2 vTexCoords0: TEXCOORD0,\n"
         "\tout float4 vPosProj: POSITION)\n"
         "{\n"
         "\tfloat3 vPosBeforeTransform = vPos;\n"
         "\tvPos = mul(float4(vPos,1.0f),g_matWorld).xyz;\n"
         "\tvPosProj = mul(float4(vPos,1.0f),g_matViewProj);\n"
         "\t\n}\n",
         "sampler g_texSampler0;\n"
         "float4 g_vClipPlane;\n"
         "float g_fAlphaTest;\n"
         "void TexPS(float2 vTexCoords0, out float4 vDiffuse) { vDiffuse = tex2D(g_texSampler0,vTexCoords0); }"
         "void main(\n"
         "\tfloat3 vPos: TEXCOORD3,\n"
         "\tfloat2 vTexCoords0: TEXCOORD0,\n"
         "\tout float4 vColor: COLOR)\n"
         "{\n"
         "\tfloat4 vDiffuse;\n"
         "\tclip(dot(vPos,g_vClipPlane.xyz)+g_vClipPlane.w);\n"
         "\tTexPS( vTexCoords0, vDiffuse);\n"
         "\tvColor = vDiffuse;\n"
         "\tclip(vColor.a-g_fAlphaTest);\n"
         "\t\n}\n"},
    };
    for (const Case& c : cases)
    {
        Make("", kTexturePS);
        Generate(c.key);
        EXPECT_EQ(m_sVS, c.vs) << std::hex << c.key;
        if (c.ps)
            EXPECT_EQ(m_sPS, c.ps) << std::hex << c.key;
    }
}

TEST_F(ShaderGenerationTest, EveryGeneratedStageCompiles)
{
    const uint32_t keys[] = {0x0, 0x4, 0x1, 0x108000, 0x44 | 0x400000, 0x203 | 0x2000, 0x80 | 0x1000};
    for (uint32_t key : keys)
    {
        Make("", kTexturePS);
        CQvEShaderVariant variant;
        m_tPass.CompileVariant(key, variant, nullptr);
        EXPECT_NE(variant.m_tVS.m_pCode, nullptr) << std::hex << key << "\n" << variant.m_tVS.m_sSource;
        EXPECT_NE(variant.m_tPS.m_pCode, nullptr) << std::hex << key << "\n" << variant.m_tPS.m_sSource;
        // The texture sampler is mapped; the stage's own text gives its main function's signature.
        ASSERT_EQ(variant.m_tPS.m_arrSamplerMap.count, 1u) << std::hex << key;
        EXPECT_GE(variant.m_tPS.m_arrSamplerMap[0], 0);
        EXPECT_TRUE(variant.m_tVS.m_tSignature.m_uWritten & 0x200000) << std::hex << key;
    }
}

TEST_F(ShaderGenerationTest, StagesFollowTheFragmentsAndTheKey)
{
    // A vertex fragment "main" that negates the normal gets it from the stream, in world space.
    Make("void main(inout float3 vNor) { vNor = -vNor; }", kTexturePS);
    Generate(0);
    EXPECT_NE(m_sVS.find("\tfloat3 vNor: NORMAL,\n"), std::string::npos) << m_sVS;
    const size_t transform = m_sVS.find("vNor = normalize(mul(vNor,(float3x3)g_matWorld));");
    const size_t call = m_sVS.find("main( vNor);");
    ASSERT_NE(transform, std::string::npos) << m_sVS;
    ASSERT_NE(call, std::string::npos) << m_sVS;
    EXPECT_LT(transform, call);

    // 15 directional and 15 point lights: 15 terms, all directional.
    Make("", kTexturePS);
    Generate((15u << 2) | (15u << 6));
    EXPECT_NE(m_sVS.find("g_vLightDir14*"), std::string::npos);
    EXPECT_EQ(m_sVS.find("vToLight"), std::string::npos);
    EXPECT_EQ(m_sVS.find("g_vLightDir15"), std::string::npos);

    // Depth to alpha and the second colour output with the normal.
    Generate(0x800 | 0x400000);
    EXPECT_NE(m_sPS.find("out float4 vColor1: COLOR1"), std::string::npos) << m_sPS;
    EXPECT_NE(m_sPS.find("float3 vNorStart = vNor;"), std::string::npos);
    EXPECT_NE(m_sPS.find("vColor1.rgb = vNorStart*0.5f+0.5f;"), std::string::npos);
    EXPECT_NE(m_sPS.find("vColor.a = dot(vPos-g_vCameraPos,g_vCameraDir)*g_fEyeDistMaxInv;"), std::string::npos);
    EXPECT_NE(m_sPS.find("float g_fEyeDistMaxInv;\n"), std::string::npos);

    // A debug view that shows the normals.
    Generate(0x40000);
    EXPECT_NE(m_sPS.find("vColor = float4(vNor*0.5f+0.5f,vDiffuse.a);"), std::string::npos) << m_sPS;
}

TEST_F(ShaderGenerationTest, ScreenSpaceVerticesGoStraightToClipSpace)
{
    // Pixels through the screen transform that the world matrix holds, never through the camera.
    Make("", kTexturePS);
    Generate(0x4000);
    EXPECT_NE(m_sVS.find("vPos = mul(float4(vPos,1.0f),g_matWorld).xyz;"), std::string::npos) << m_sVS;
    EXPECT_NE(m_sVS.find("vPosProj = float4(vPos,1.0f);"), std::string::npos) << m_sVS;
    EXPECT_EQ(m_sVS.find("g_matViewProj"), std::string::npos) << m_sVS;
    Generate(0);
    EXPECT_NE(m_sVS.find("vPosProj = mul(float4(vPos,1.0f),g_matViewProj);"), std::string::npos) << m_sVS;
}

TEST_F(ShaderGenerationTest, EffectConstantsAreDeclaredByTheirNames)
{
    CQvEPropertyStruct effect("constants");
    effect.AddMemberPackedKeepCase("g_vTint", 0, DescriptorForShaderType("float4"));
    effect.AddMemberPackedKeepCase("g_arrWaves", 0, DescriptorForShaderType("float4"));
    effect.Repack();
    Make("", "void TintPS(out float4 vDiffuse) { vDiffuse = g_vTint + g_arrWaves[0]; }");
    CQvEShaderSignature in, out;
    std::string ps;
    m_tPass.GenerateStage(1, 0, in, out, m_tPass.m_tSignature, &effect, ps);
    EXPECT_EQ(ps.rfind("float4 g_vTint;\nfloat4 g_arrWaves[0];\nvoid TintPS", 0), 0u) << ps;
}

TEST_F(ShaderGenerationTest, VertexShader2LightsHalfVectorsPerPixel)
{
    qvtest::CDeviceRig rig;
    ASSERT_TRUE(rig.Make());
    rig->m_uVertexShaderVersion = plat::D3DVS_VERSION(2, 0);
    Make("", kTexturePS);
    Generate(0x4);
    EXPECT_NE(m_sPS.find("\tfloat3 vPos: TEXCOORD3,\n"), std::string::npos) << m_sPS;
    EXPECT_NE(m_sPS.find("vLightsColor: TEXCOORD"), std::string::npos);
    EXPECT_NE(m_sPS.find("vLightsDir: TEXCOORD"), std::string::npos);
    EXPECT_EQ(m_sPS.find("float3 vLightsHalf: "), std::string::npos);
    EXPECT_NE(m_sPS.find("vLightsHalf = normalize(vToCamera+vLightsDir);"), std::string::npos);
    EXPECT_EQ(m_sVS.find("vLightsHalf"), std::string::npos) << m_sVS;
}

TEST_F(ShaderGenerationTest, SelectedContextsAddTheirFragmentsAfterThePasss)
{
    CQvEAppContext fade;
    fade.m_Name = "fade";
    fade.m_arrValues.SetCount(1);
    fade.m_arrValues[0].m_tPS.m_Source = "void FadePS(inout float4 vDiffuse) { vDiffuse.a *= 0.5f; }";
    fade.Init();
    Make("", kTexturePS);
    Generate(0);
    EXPECT_EQ(m_sPS.find("FadePS"), std::string::npos);
    Generate(CQvEAppContext::GetMask("fade"));
    const size_t pass = m_sPS.find("TexPS( vTexCoords0, vDiffuse);");
    const size_t context = m_sPS.find("FadePS( vDiffuse);");
    ASSERT_NE(pass, std::string::npos) << m_sPS;
    ASSERT_NE(context, std::string::npos) << m_sPS;
    EXPECT_LT(pass, context);
    EXPECT_LT(context, m_sPS.find("vColor = vDiffuse;"));
}
