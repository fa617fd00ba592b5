#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "render/shaders/QvEOldShader.h"
#include "render/shaders/QvEShaderFunction.h"
#include "support/FileFixtures.h"

namespace {

CQvEOldShader OneStage(uint32_t colorOp, uint32_t alphaOp)
{
    CQvEOldShader s;
    CQvEOldShader::Texture* t = s.m_arrTextures.AddNew();
    t->m_uColorOp = colorOp;
    t->m_uAlphaOp = alphaOp;
    return s;
}

} // namespace

TEST(OldShaderTest, NameIsTheChecksumOfStateAndStages)
{
    CQvEOldShader a = OneStage(3, 3);
    a.m_uAlphaFunc = 5;
    a.m_fAlphaRef = 0.5f;
    a.ComputeName();
    // CRC-32 of the 24 state bytes, xor that of the stage's 36 bytes (worked out apart).
    EXPECT_STREQ(a.m_sName.c_str(), "Olds\\Old_fff57afb");
    // Colours and textures stay out of the name.
    CQvEOldShader b = OneStage(3, 3);
    b.m_uAlphaFunc = 5;
    b.m_fAlphaRef = 0.5f;
    b.m_vDiffuse[1] = 0.25f;
    b.ComputeName();
    EXPECT_STREQ(b.m_sName.c_str(), a.m_sName.c_str());
    b.m_arrTextures[0].m_uColorOp = 4;
    b.ComputeName();
    EXPECT_STRNE(b.m_sName.c_str(), a.m_sName.c_str());
}

TEST(OldShaderTest, PixelFragmentTexts)
{
    CQvEOldShader plain = OneStage(3, 3);
    plain.m_uAlphaFunc = 5;
    CQvEOldShader reflect = OneStage(4, 2);
    reflect.m_uFlags |= CQvEOldShader::FLAG_VERTEX_COLOR;
    CQvEOldShader::Texture& t = reflect.m_arrTextures[0];
    t.m_uTexCoord = 3u << 16;
    t.m_uColorArg1 = 2 | 32;
    t.m_uAlphaArg1 = 2;
    t.m_uColorArg2 = 0;
    t.m_uAlphaArg2 = 2;
    struct Case
    {
        CQvEOldShader* shader;
        const char* text;
    } cases[] = {
        {&plain, "\nvoid ps_old(float2 vTexCoords0,out float4 vDiffuse) {\n"
                 "\tfloat4 vCurrent = (g_vDiffuse+float4(g_vEmissive,0.0f));\n"
                 "\tvDiffuse = vCurrent;\n"
                 "\tfloat4 vTex,vArg0,vArg1,vArg2;\n"
                 "\tvTex = tex2D(g_texSampler0,vTexCoords0);\n"
                 "\tvArg1 = vCurrent;\n"
                 "\tvArg2 = vTex;\n"
                 "\tvCurrent = vArg2;\n"
                 "\tclip(vCurrent.a-g_fAlphaRef);\n"
                 "\tvDiffuse = vCurrent;\n}\n"},
        {&reflect, "\nvoid ps_old(inout float4 vDiffuse,float3 vPos,float3 vNor) {\n"
                   "\tfloat4 vCurrent = (vDiffuse+float4(g_vEmissive,0.0f));\n"
                   "\tvDiffuse = vCurrent;\n"
                   "\tfloat3 vFromCamera = vPos-g_vCameraPos;\n"
                   "\tfloat3 vReflect = vFromCamera-2.0f*dot(vFromCamera,vNor)*vNor;\n"
                   "\tfloat4 vTex,vArg0,vArg1,vArg2;\n"
                   "\tvTex = tex2D(g_texSampler0,vReflect.xy);\n"
                   "\tvArg1 = float4(vTex.aaa,vTex.a);\n"
                   "\tvArg2 = float4(vDiffuse.rgb,vTex.a);\n"
                   "\tvCurrent.rgb = vArg1.rgb*vArg2.rgb;\n"
                   "\tvCurrent.a = vArg1.a;\n"
                   "\tvDiffuse = vCurrent;\n}\n"},
    };
    for (const Case& c : cases)
    {
        CQvEString name;
        std::string hlsl;
        c.shader->GeneratePixelFragment(name, hlsl);
        EXPECT_EQ(hlsl, c.text);
        EXPECT_STREQ(name.c_str(), c.shader->m_sName.c_str());
        // The fragment is one the parser takes as a pixel function.
        CQvEShaderFunction f;
        f.m_Source = hlsl.c_str();
        EXPECT_TRUE(f.Compute(CQvEShaderFunction::STAGE_PIXEL, nullptr));
        EXPECT_STREQ(f.m_sEntry.c_str(), "ps_old");
        EXPECT_NE(f.m_tSignature.m_uWritten & 0x10, 0u);
    }
}

TEST(OldShaderTest, ModelDefaultsKeepLightingBlendingNeverTestAndFirstTexture)
{
    struct Case
    {
        uint32_t alphaFunc;
        uint32_t wantFunc;
        uint32_t wantBlendOp;
    } cases[] = {{1, 1, 1}, {5, 8, 6}};
    for (const Case& c : cases)
    {
        CQvEOldShader s = OneStage(7, 4);
        s.m_arrTextures.AddNew()->m_uColorOp = 10;
        s.m_uFlags = CQvEOldShader::FLAG_LIGHTING;
        s.m_uAlphaFunc = c.alphaFunc;
        s.m_vDiffuse[0] = 0.25f;
        s.m_arrTextures[0].m_uTexCoord = (1u << 16) | 1;
        s.ApplyModelDefaults();
        EXPECT_EQ(s.m_uFlags, 0xDu);
        EXPECT_EQ(s.m_uAlphaFunc, c.wantFunc);
        EXPECT_EQ(s.m_uBlendOp, c.wantBlendOp);
        EXPECT_EQ(s.m_fAlphaRef, 1.0f / 255.0f);
        EXPECT_EQ(s.m_vDiffuse[0], 1.0f);
        EXPECT_EQ(s.m_vEmissive[3], 1.0f);
        ASSERT_EQ(s.m_arrTextures.count, 1u);
        const CQvEOldShader::Texture& t = s.m_arrTextures[0];
        EXPECT_EQ(t.m_uColorOp, 3u);
        EXPECT_EQ(t.m_uAlphaOp, 3u);
        EXPECT_EQ(t.m_uColorArg2, 2u);
        EXPECT_EQ(t.m_uTexCoord, 0u);
        EXPECT_EQ(s.m_sName.c_str()[0], 'O');
    }
}

namespace {

const char* kQvsh =
    "other { HIGHDETAIL { pass { DIFFUSE 0 0 0 0 } } }\n"
    "/* the model's material */\n"
    "Body { HIGHDETAIL { pass {\n"
    "  BLENDFUNC SRCALPHA ONE LIGHTING NO\n"
    "  ALPHATEST GREATER 128\n"
    "  DIFFUSE 255 128 0 255\n"
    "  SPECULAR 0.5 0.5 0.5 1 8\n"
    "  UNKNOWNWORD\n"
    "  TXTR0 { NAME \"textures\\skin.dds\" COLOROP SELECTARG1 ALPHAOP MODULATE }\n"
    "  txtr1 { NAME $ reflection TEXGEN REFLECTIONVECTOR COLOROP MODULATEALPHA_ADDCOLOR ALPHAOP BOGUS }\n"
    "} } }\n"
    "Half { ULTRADETAIL { pass { ALPHATEST LESS 0.5 ZWRITE NO ZFUNC NEVER } } }\n"
    "Wrong { BESTDETAIL { pass { } } }\n";

} // namespace

TEST(OldShaderTest, ReadsDescriptionsFromShaderFiles)
{
    CPackageFixture fixture;
    fixture.Dir().Write("model.qvsh", kQvsh);
    CTraceCapture trace;

    CQvEOldShader s;
    ASSERT_TRUE(s.Read("model.qvsh", "BODY"));
    EXPECT_EQ(s.m_uFlags, 0xCu);
    EXPECT_EQ(s.m_uSrcBlend, 5u);
    EXPECT_EQ(s.m_uDestBlend, 2u);
    EXPECT_EQ(s.m_uBlendOp, 1u);
    EXPECT_EQ(s.m_uAlphaFunc, 5u);
    EXPECT_FLOAT_EQ(s.m_fAlphaRef, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(s.m_vDiffuse[1], 128.0f / 255.0f);
    EXPECT_EQ(s.m_vDiffuse[0], 1.0f);
    EXPECT_EQ(s.m_vDiffuse[2], 0.0f);
    EXPECT_EQ(s.m_vSpecular[3], 1.0f);
    EXPECT_EQ(s.m_fSpecularPower, 8.0f);
    ASSERT_EQ(s.m_arrTextures.count, 2u);
    const CQvEOldShader::Texture& t0 = s.m_arrTextures[0];
    EXPECT_STREQ(t0.m_sTextureName.c_str(), "textures\\skin");
    EXPECT_EQ(t0.m_uColorOp, 3u); // argument 1 without arguments: the texture
    EXPECT_EQ(t0.m_uAlphaOp, 4u);
    EXPECT_EQ(t0.m_uTexCoord, 0u);
    const CQvEOldShader::Texture& t1 = s.m_arrTextures[1];
    EXPECT_STREQ(t1.m_sTextureName.c_str(), "$reflection");
    EXPECT_EQ(t1.m_uTexCoord, (3u << 16) | 1);
    EXPECT_EQ(t1.m_uColorOp, 18u);
    EXPECT_EQ(t1.m_uColorArg1, 2u);
    EXPECT_EQ(t1.m_uColorArg2, 1u);
    EXPECT_EQ(t1.m_uAlphaOp, 1u);
    EXPECT_TRUE(trace.Contains("#![Shaders] Error en el argumento de TexOp. Palabra desconocida: 'BOGUS'"));
    EXPECT_EQ(s.m_sName.c_str()[0], 'O');

    ASSERT_TRUE(s.Read("model.qvsh", "Half"));
    EXPECT_EQ(s.m_uAlphaFunc, 1u);
    EXPECT_EQ(s.m_fAlphaRef, 0.5f);
    EXPECT_EQ(s.m_uFlags, 0x5u);

    EXPECT_FALSE(s.Read("model.qvsh", "Wrong"));
    EXPECT_FALSE(s.Read("model.qvsh", "Missing"));
    EXPECT_FALSE(s.Read("absent.qvsh", "Body"));
    EXPECT_TRUE(trace.Contains("#¡[Engine] Fichero 'absent.qvsh' no encontrado."));
}

TEST(OldShaderTest, KeywordTables)
{
    struct Case
    {
        uint32_t (*lookup)(const char*);
        const char* word;
        uint32_t value;
    } cases[] = {
        {&CQvEOldShader::TexOpValue, "MODULATE05X", 0x0FFF0000},
        {&CQvEOldShader::TexOpValue, "modulate", 1},
        {&CQvEOldShader::TexArgValue, "ALPHAREPLICATE", 32},
        {&CQvEOldShader::TexArgValue, "X", 1},
        {&CQvEOldShader::BlendValue, "ONE_MINUS_DST_ALPHA", 8},
        {&CQvEOldShader::BlendValue, "X", 1},
        {&CQvEOldShader::BlendOpValue, "REVSUB", 3},
        {&CQvEOldShader::BlendOpValue, "LIGHTING", 0},
        {&CQvEOldShader::CompareValue, "=<", 4},
        {&CQvEOldShader::CompareValue, "GE", 7},
        {&CQvEOldShader::CompareValue, "X", 8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.lookup(c.word), c.value) << c.word;
}

// Descriptions cut short after a keyword, or stopped by a NUL byte, end the
// read; run in a child so that a read that never ends fails the test.
TEST(OldShaderTest, DescriptionsCutShortEndTheRead)
{
    CPackageFixture fixture;
    const std::string head = "Body { HIGHDETAIL { pass {\n  ";
    const std::string cases[] = {
        head + "BLENDFUNC",
        head + "BLENDFUNC SRCALPHA",
        head + "BLENDFUNC SRCALPHA ONE",
        head + "BLENDFUNC" + std::string(1, '\0') + " } } }",
        head + "BLENDFUNC SRCALPHA ONE" + std::string(1, '\0') + " } } }",
        head + "TXTR0 { NAME",
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        fixture.Dir().Write("cut" + std::to_string(i) + ".qvsh", cases[i]);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        alarm(20);
        for (size_t i = 0; i < std::size(cases); ++i)
        {
            CQvEOldShader s;
            s.Read(("cut" + std::to_string(i) + ".qvsh").c_str(), "Body");
        }
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "the read did not end";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // A blend without its operation keeps the default one.
    CQvEOldShader s;
    ASSERT_TRUE(s.Read("cut2.qvsh", "Body"));
    EXPECT_EQ(s.m_uSrcBlend, 5u);
    EXPECT_EQ(s.m_uDestBlend, 2u);
    EXPECT_EQ(s.m_uBlendOp, 1u);
}
