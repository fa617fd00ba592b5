// What the batch renderer, the model drawing and the render manager learn
// from shader objects, and what they hand to the shaders.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "registry/QvEProperties.h"
#include "render/QvEBatchRender.h"
#include "render/QvEContextKey.h"
#include "render/QvERenderManager.h"
#include "render/ShaderSceneSupport.h"
#include "render/shaders/QvEPass.h"
#include "render/shaders/QvEShader.h"
#include "render/shaders/QvEShaderCalls.h"
#include "render/shaders/QvEShaderConstants.h"
#include "render/shaders/QvEShaderEffectResource.h"
#include "render/shaders/QvEShaderResource.h"
#include "render/shadows/QvEShadowMap.h"
#include "scene/QvEScene.h"
#include "scene/QvESceneCommon.h"

namespace {

const char* const kOpaque =
    "{ array<technique> techniques { { array<pass> pass { { shader_fragment ps_fragment { string source "
    "\"void OpaquePS(out float4 vDiffuse) { vDiffuse = float4(1,1,1,1); }\" } } } } } }";
// Two passes; the test makes the second one blend.
const char* const kSecondPassBlends =
    "{ array<technique> techniques { { array<pass> pass { { shader_fragment ps_fragment { string source "
    "\"void APS(out float4 vDiffuse) { vDiffuse = float4(1,1,1,1); }\" } } "
    "{ shader_fragment ps_fragment { string source "
    "\"void BPS(out float4 vDiffuse) { vDiffuse = float4(1,1,1,1); }\" } } } } } }";

class ShaderWiringTest : public ShaderSceneTest
{
};

} // namespace

TEST_F(ShaderWiringTest, BlendingFlagsAndBatchRendererComeFromTheShaderObject)
{
    AddEffect("Opaque", kOpaque);
    AddEffect("TwoPass", kSecondPassBlends);
    CQvEShaderResource* opaque = AddShader("opaque", "Opaque");
    CQvEShaderResource* two = AddShader("two", "TwoPass");
    ASSERT_EQ(CQvEShader("two").GetPassCount(), 2u);
    two->GetEffect()->GetTechnique()->m_arrPass[1].m_uBlendOp = 1;

    struct Case
    {
        const char* what;
        CQvEShaderResource* resource;
        uint32_t overrideOp;
        bool blends;
    } cases[] = {
        {"no pass blends", opaque, 255, false},
        {"a later pass blends", two, 255, true},
        {"the shader's own operation 6 stands for every pass", two, 6, false},
        {"the shader's own blending operation", opaque, 1, true},
    };
    for (const Case& c : cases)
    {
        c.resource->m_uPassBlendOp = c.overrideOp;
        EXPECT_EQ(QvEShaderBlends(CQvEShader(c.resource->GetName().c_str())), c.blends) << c.what;
        c.resource->m_uPassBlendOp = 255;
    }
    // A handle that names no shader object draws as an opaque, unflagged shader.
    EXPECT_FALSE(QvEShaderBlends(CQvEShader("nowhere")));
    EXPECT_EQ(QvEShaderObjectFlags(CQvEShader("nowhere")), 0u);

    two->m_uFlags = 0x21;
    EXPECT_EQ(QvEShaderObjectFlags(CQvEShader("two")), 0x21u);

    CQvEBatchRender main(2);
    CQvEBatchRender own(0, "own");
    CQvEBatchRender* const savedDefault = CQvEBatchRender::s_pDefault;
    CQvEBatchRender::s_pDefault = &main;
    two->m_pBatchRender = &own;
    EXPECT_EQ(QvEShaderBatchRender(CQvEShader("two")), &own);
    EXPECT_EQ(QvEShaderBatchRender(CQvEShader("opaque")), &main);
    EXPECT_EQ(QvEShaderBatchRender(CQvEShader("nowhere")), &main);
    CQvEBatchRender::s_pDefault = savedDefault;
}

TEST_F(ShaderWiringTest, HandlesOfOneShaderObjectShareTheirIdentity)
{
    AddEffect("Opaque", kOpaque);
    CQvEShaderResource* opaque = AddShader("opaque", "Opaque");
    AddShader("other", "Opaque");
    const CQvEShader a("opaque");
    CQvEShader b("OPAQUE");
    b.m_uPassFlags = 1;
    EXPECT_EQ(QvEShaderIdentity(a), opaque);
    EXPECT_EQ(QvEShaderIdentity(b), QvEShaderIdentity(a));
    EXPECT_NE(QvEShaderIdentity(CQvEShader("other")), QvEShaderIdentity(a));
    // Without an object the name tells them apart, the same name giving the same identity.
    EXPECT_EQ(QvEShaderIdentity(CQvEShader("ghost")), QvEShaderIdentity(CQvEShader("ghost")));
    EXPECT_NE(QvEShaderIdentity(CQvEShader("ghost")), QvEShaderIdentity(CQvEShader("spirit")));
}

TEST_F(ShaderWiringTest, ARequestsValuesLieOverTheShadersForOneDrawOnly)
{
    AddEffect("Opaque", kOpaque);
    CQvEShaderResource* resource = AddShader("opaque", "Opaque");
    TQvEDArray<uint8_t>& values = resource->m_tEffect.m_arrParams;
    values.SetCount(8);
    for (uint32_t i = 0; i < 8; ++i)
        values[i] = uint8_t(i);
    const uint8_t block[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    CQvEShader shader("opaque");
    std::vector<uint8_t> saved;
    QvEShaderOverlayValues(shader, block, saved);
    EXPECT_EQ(std::memcmp(values.begin(), block, 8), 0);
    QvEShaderRestoreValues(shader, saved);
    for (uint32_t i = 0; i < 8; ++i)
        EXPECT_EQ(values[i], i);

    // A draw in between that shrank the block gets back only what fits.
    QvEShaderOverlayValues(shader, block, saved);
    values.SetCount(4);
    QvEShaderRestoreValues(shader, saved);
    EXPECT_EQ(values[3], 3u);

    // Without a shader object nothing is saved or written.
    CQvEShader ghost("ghost");
    QvEShaderOverlayValues(ghost, block, saved);
    EXPECT_TRUE(saved.empty());
}

TEST_F(ShaderWiringTest, HandedLightsReachTheShadersDirectionalFirstAndTheRestGoDark)
{
    CQvERenderManager manager(m_pScene.get());
    g_tShaderGlobals.arrLights[4].fRange = 7.0f;
    TQvEDArray<CQvERenderManager::Light> lights;
    CQvERenderManager::Light point;
    point.m_uType = 1;
    point.m_fColor[0] = 1.0f;
    point.m_fIntensity = 0.5f;
    point.m_vPosition = CQvEVector3(1, 2, 3);
    point.m_fRange = 4.0f;
    CQvERenderManager::Light sun;
    sun.m_fColor[1] = 0.8f;
    sun.m_vDirection = CQvEVector3(0, -1, 0);
    lights.Append(point);
    lights.Append(sun);
    manager.SetLights(lights);

    const SQvEShaderGlobals::Light& first = g_tShaderGlobals.arrLights[0];
    EXPECT_FLOAT_EQ(first.vColor[1], 0.8f);
    EXPECT_FLOAT_EQ(first.vDir[1], 1.0f);
    const SQvEShaderGlobals::Light& second = g_tShaderGlobals.arrLights[1];
    EXPECT_FLOAT_EQ(second.vColor[0], 0.5f);
    EXPECT_FLOAT_EQ(second.vPos[2], 3.0f);
    EXPECT_FLOAT_EQ(second.fRange, 4.0f);
    EXPECT_FLOAT_EQ(g_tShaderGlobals.arrLights[4].fRange, 0.0f);
    EXPECT_EQ(g_uShaderContextKey & QV_KEY_LIGHT_BITS, (1u | (1u << 4)) << 2);

    manager.SetNoLights();
    EXPECT_FLOAT_EQ(g_tShaderGlobals.arrLights[0].vColor[1], 0.0f);
    EXPECT_EQ(g_uShaderContextKey & QV_KEY_LIGHT_BITS, 0u);
}

TEST_F(ShaderWiringTest, ClearingTheLightsPutsOutTheSun)
{
    ASSERT_GE(CQvEShadowMap::s_iType, 0);
    auto* map = static_cast<CQvEShadowMap*>(m_pScene->CreateObject(CQvEShadowMap::s_iType));
    ASSERT_NE(map, nullptr);
    m_pScene->m_pShadowMapObject = map;
    map->m_vSunColor = CQvEVector3(1, 0.5f, 0.25f);
    CQvERenderManager manager(m_pScene.get());
    manager.Clear();
    EXPECT_EQ(map->m_vSunColor, CQvEVector3(0, 0, 0));
}

TEST_F(ShaderWiringTest, TheConstantTableGoesWithItsRegistry)
{
    ASSERT_NE(QvEGlobalShaderConstants(), nullptr);
    ASSERT_GE(QvEGetGlobalConstantIndex("g_vAmbient"), 0);
    delete m_pRegistry;
    m_pRegistry = nullptr;
    EXPECT_EQ(QvEGlobalShaderConstants(), nullptr);
    EXPECT_EQ(QvEGetGlobalConstantIndex("g_vAmbient"), -1);
    EXPECT_EQ(QvEDeclareGlobalConstant("g_fMine", nullptr), -1);
}
