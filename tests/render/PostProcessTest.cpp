// The render-target pool (sharing by owner, moving off a taken target), the
// blur's levels, kernels and Gaussian weights, and the pool's reduced sizes.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "registry/RegistrySupport.h"
#include "render/QvEPostProcess.h"
#include "render/RenderTestSupport.h"
#include "render/shaders/QvEPass.h"
#include "render/shaders/QvEShaderEffectResource.h"
#include "render/shaders/QvEShaderResource.h"
#include "scene/QvEScene.h"
#include "scene/QvESceneCommon.h"

using namespace plat;
using namespace qvtest;

namespace {

constexpr uint32_t kA8R8G8B8 = 21;
constexpr uint32_t kR32F = 114;

class PostProcessTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CQvETexture::CreateTable(0);
        ASSERT_TRUE(m_Rig.Make());
        CQvEPostProcess::Get().ReleaseTargets();
    }
    void TearDown() override
    {
        CQvEPostProcess::Get().ReleaseTargets();
        CQvETexture::DestroyAll();
        CQvETexture::CreateTable(0);
    }
    CDeviceRig m_Rig;
};

TEST(PostProcessBoxBlurTest, LevelKernelAndWeightFollowTheRadius)
{
    struct Case
    {
        float radius;
        int level, kernel;
        float weight;
    };
    // Worked out by hand: b = r / 2, c = b - 0.5, halved while c > 3.
    const Case cases[] = {
        {6.0f, 1, 3, 0.5f},  // c = 2.5
        {20.0f, 3, 2, 1.0f}, // c = 9.5, 4.5, 2
        {7.0f, 1, 3, 1.0f},  // c = 3 exactly stays at level 1
        {8.0f, 2, 2, 0.5f},  // c = 3.5, then 1.5
        {2.0f, 1, 1, 0.5f},  // c = 0.5
        {1.0f, 1, 1, 0.0f},  // c = 0: the smallest kernel, not blended
    };
    for (const Case& c : cases)
    {
        CQvEBoxBlur b;
        b.m_fRadius = c.radius;
        b.ComputeLevel();
        EXPECT_EQ(b.m_iLevel, c.level) << c.radius;
        EXPECT_EQ(b.m_iKernel, c.kernel) << c.radius;
        EXPECT_FLOAT_EQ(b.m_fWeight, c.weight) << c.radius;
    }
}

TEST(PostProcessGaussianBlurTest, WeightsBlendTwoNormalisedKernels)
{
    // Computed apart from the rule (sigma k and k + 1, side taps counted twice).
    struct Case
    {
        int kernel;
        std::vector<float> w1, w2;
    };
    const Case cases[] = {
        {1, {1.0f, 0.0f}, {-0.6383355f, 0.3191678f}},
        {2, {0.3616645f, 0.3191678f, 0.0f}, {-0.1391155f, -0.1086455f, 0.1782033f}},
    };
    for (const Case& c : cases)
    {
        std::vector<float> w1, w2;
        CQvEGaussianBlur::ComputeWeights(c.kernel, w1, w2);
        ASSERT_EQ(w1.size(), c.w1.size());
        for (size_t i = 0; i < w1.size(); ++i)
        {
            EXPECT_NEAR(w1[i], c.w1[i], 2e-7f) << c.kernel << " " << i;
            EXPECT_NEAR(w2[i], c.w2[i], 2e-7f) << c.kernel << " " << i;
        }
    }
}

TEST(PostProcessGaussianBlurTest, PixelFragmentOfKernelOne)
{
    // Written out by hand: three samples, the pair at -1.5 and +1.5 texels.
    const std::string expected = "void ps(out float4 vDiffuse,float2 vTexCoords0) {\n"
                                 "\tfloat4 sample0 = tex2D(g_texSampler0,vTexCoords0);\n"
                                 "\tvDiffuse = sample0*(1.0000000+g_fAlpha*-0.6383355);\n"
                                 "\tfloat4 sample1 = tex2D(g_texSampler0,vTexCoords0+g_vKernelFactor*-1.5000);\n"
                                 "\tvDiffuse += sample1*(0.0000000+g_fAlpha*0.3191678);\n"
                                 "\tfloat4 sample2 = tex2D(g_texSampler0,vTexCoords0+g_vKernelFactor*1.5000);\n"
                                 "\tvDiffuse += sample2*(0.0000000+g_fAlpha*0.3191678);\n"
                                 "}\n";
    EXPECT_EQ(CQvEGaussianBlur::BuildPixelFragment(1), expected);
    // Kernel 2: the second pair sits at -3.5 and 3.5 with the third weights.
    const std::string two = CQvEGaussianBlur::BuildPixelFragment(2);
    EXPECT_NE(two.find("float4 sample3 = tex2D(g_texSampler0,vTexCoords0+g_vKernelFactor*-3.5000);\n"
                       "\tvDiffuse += sample3*(0.0000000+g_fAlpha*0.1782033);"),
              std::string::npos)
        << two;
    EXPECT_NE(two.find("sample4 = tex2D(g_texSampler0,vTexCoords0+g_vKernelFactor*3.5000);"), std::string::npos);
}

TEST(PostProcessSizeTest, ReducedSizesHalveToAtMost512)
{
    const uint32_t cases[][2] = {{1920, 480}, {1080, 270}, {800, 400}, {600, 300}, {512, 512}, {513, 256}, {1, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(CQvEPostProcess::ReduceSize(c[0]), c[1]) << c[0];
}

TEST(PostProcessSizeTest, KeysPackSizeFormatDepthAndMultisampling)
{
    EXPECT_EQ(CQvEPostProcess::MakeSizeKey(1024, 768), 0x03000400u);
    EXPECT_EQ(CQvEPostProcess::MakeFormatKey(768, kR32F, 75, 0), 0x4B72u);
    EXPECT_EQ(CQvEPostProcess::MakeFormatKey(768, kA8R8G8B8, 0, 0x4000), 0x10015u);
    // Flags other than multisampling do not tell targets apart.
    EXPECT_EQ(CQvEPostProcess::MakeFormatKey(768, kA8R8G8B8, 0, 0x20), 0x15u);
}

TEST(PostProcessSizeTest, MarginFanRepeatsTheRightAndBottomEdges)
{
    // A 100 x 50 level, rectangle (0.1, 0.2, 0.5, 0.6): x0 9.5, y0 9.5, x1 49.5, y1 29.5, margin 10.
    const float uv[4] = {0.1f, 0.2f, 0.5f, 0.6f};
    float v[8][4];
    CQvEPostProcess::ComputeMarginFan(100, 50, uv, v);
    const float expected[8][4] = {{49.5f, 29.5f, 0.5f, 0.6f}, {9.5f, 29.5f, 0.1f, 0.6f}, {9.5f, 9.5f, 0.1f, 0.2f},
                                  {49.5f, 9.5f, 0.5f, 0.2f},  {60.5f, 9.5f, 0.5f, 0.2f}, {60.5f, 40.5f, 0.5f, 0.6f},
                                  {9.5f, 40.5f, 0.1f, 0.6f},  {9.5f, 29.5f, 0.1f, 0.6f}};
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(v[i][j], expected[i][j], 1e-4f) << i << " " << j;
}

TEST_F(PostProcessTest, OwnedTargetsAreNotSharedUntilOwnershipEnds)
{
    CQvEPostProcess& pool = CQvEPostProcess::Get();
    CQvERenderTargetHandle a, b, c;
    pool.GetRenderTarget(a, 64, 32, kA8R8G8B8, 0, 0);
    // Not owned yet: the same size and format share one target.
    pool.GetRenderTarget(b, 64, 32, kA8R8G8B8, 0, 0);
    EXPECT_EQ(a.GetStoreable(), b.GetStoreable());
    b.Release();

    CQvETexture held = a.Acquire();
    EXPECT_EQ(held.m_pResource, a.GetTexture().m_pResource);
    // Named by width and creation number (the pool's counter runs on across releases).
    const int first = a.GetStoreable()->m_iId;
    EXPECT_EQ(std::string(held.GetName()), "RenderTarget_0064_" + std::to_string(first));
    pool.GetRenderTarget(b, 64, 32, kA8R8G8B8, 0, 0);
    EXPECT_NE(a.GetStoreable(), b.GetStoreable());
    EXPECT_EQ(std::string(b.GetTexture().GetName()), "RenderTarget_0064_" + std::to_string(first + 1));

    a.ReleaseOwnership();
    b.Acquire();
    b.ReleaseOwnership();
    pool.GetRenderTarget(c, 64, 32, kA8R8G8B8, 0, 0);
    EXPECT_EQ(c.GetStoreable(), a.GetStoreable());
    // A different format or a depth surface is a different target.
    CQvERenderTargetHandle d, e;
    pool.GetRenderTarget(d, 64, 32, kR32F, 0, 0);
    pool.GetRenderTarget(e, 64, 32, kA8R8G8B8, 75, 0);
    EXPECT_NE(d.GetStoreable(), a.GetStoreable());
    EXPECT_NE(e.GetStoreable(), a.GetStoreable());
    EXPECT_NE(e.GetStoreable(), d.GetStoreable());
}

TEST_F(PostProcessTest, TakenTargetMovesToAFreeOneOfTheSameSizeWhateverTheFormat)
{
    CQvEPostProcess& pool = CQvEPostProcess::Get();
    CQvERenderTargetHandle a, b, free;
    pool.GetRenderTarget(free, 32, 32, kR32F, 0, 0);
    CQvERenderTargetStoreable* other = free.GetStoreable();
    pool.GetRenderTarget(a, 32, 32, kA8R8G8B8, 0, 0);
    pool.GetRenderTarget(b, 32, 32, kA8R8G8B8, 0, 0);
    ASSERT_EQ(a.GetStoreable(), b.GetStoreable());
    CQvERenderTargetStoreable* shared = a.GetStoreable();
    a.Acquire();
    CQvETexture mine = b.Acquire();
    EXPECT_EQ(b.GetStoreable(), other);
    EXPECT_EQ(mine.m_pResource, other->m_tTexture.m_pResource);
    EXPECT_EQ(shared->m_iReferences, 1);
    EXPECT_EQ(other->m_iReferences, 2);
    EXPECT_EQ(shared->m_iOwner, a.m_iSlot);
    EXPECT_EQ(other->m_iOwner, b.m_iSlot);

    // With no free target of that size a new one is made, with a depth surface when the old had one.
    CQvERenderTargetHandle c, d;
    pool.GetRenderTarget(c, 16, 16, kA8R8G8B8, 75, 0);
    pool.GetRenderTarget(d, 16, 16, kA8R8G8B8, 75, 0);
    ASSERT_EQ(c.GetStoreable(), d.GetStoreable());
    c.Acquire();
    d.Acquire();
    ASSERT_NE(c.GetStoreable(), d.GetStoreable());
    const CQvETextureResource* made = d.GetTexture().m_pResource;
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->m_uWidth, 16u);
    EXPECT_TRUE(made->m_uFlags & QV_TEXTURE_OWN_DEPTH);
}

TEST_F(PostProcessTest, ReleasedSlotsAreReusedAndCopiesCount)
{
    CQvEPostProcess& pool = CQvEPostProcess::Get();
    CQvERenderTargetHandle a;
    pool.GetRenderTarget(a, 8, 8, kA8R8G8B8, 0, 0);
    const int32_t slot = a.m_iSlot;
    CQvERenderTargetStoreable* st = a.GetStoreable();
    {
        CQvERenderTargetHandle copy = a;
        EXPECT_EQ(copy.m_iSlot, slot);
        EXPECT_EQ(pool.m_arrSlots[size_t(slot)].m_iReferences, 2);
        EXPECT_EQ(st->m_iReferences, 2);
    }
    a.Acquire();
    a.Release();
    EXPECT_TRUE(a.IsNull());
    EXPECT_EQ(st->m_iReferences, 0);
    EXPECT_EQ(st->m_iOwner, -1);
    EXPECT_EQ(pool.m_iFreeSlot, slot);
    CQvERenderTargetHandle b;
    pool.GetRenderTarget(b, 8, 8, kA8R8G8B8, 0, 0);
    EXPECT_EQ(b.m_iSlot, slot);
    EXPECT_EQ(b.GetStoreable(), st);

    // The null handle releases nothing and keeps slot 0 out of the free chain.
    CQvERenderTargetHandle none;
    none.Release();
    EXPECT_EQ(pool.m_arrSlots[0].m_iReferences, 1);
    EXPECT_TRUE(none.GetTexture().IsEmpty());
}

TEST_F(PostProcessTest, ReleasingTargetsLeavesLiveHandlesOnTheEmptyEntry)
{
    CQvEPostProcess& pool = CQvEPostProcess::Get();
    CQvERenderTargetHandle a, b;
    pool.GetRenderTarget(a, 8, 8, kA8R8G8B8, 0, 0);
    pool.GetRenderTarget(b, 4, 4, kA8R8G8B8, 0, 0);
    b.Acquire();
    pool.ReleaseTargets();
    EXPECT_EQ(pool.m_arrStoreables.size(), 1u);
    EXPECT_TRUE(a.GetTexture().IsEmpty());
    // A target made afterwards is not counted down by the old handles.
    CQvERenderTargetHandle c;
    pool.GetRenderTarget(c, 8, 8, kA8R8G8B8, 0, 0);
    a.Release();
    b.Release();
    EXPECT_EQ(c.GetStoreable()->m_iReferences, 1);
    EXPECT_FALSE(c.GetTexture().IsEmpty());
}

TEST_F(PostProcessTest, RegionsShareOnePyramidDeepEnoughForTheLargestRadius)
{
    CQvEPostProcess& pool = CQvEPostProcess::Get();
    pool.InitDeviceObjects(64, 64);
    CQvERenderTargetHandle source, out;
    pool.GetRenderTarget(source, 64, 64, kA8R8G8B8, 0, 0);
    CQvEBoxBlur wide, narrow;
    wide.m_fRadius = 20.0f;
    wide.m_fLeft = 0.5f;
    narrow.m_fRadius = 6.0f;
    narrow.m_fRight = 0.5f;
    std::vector<CQvEBoxBlur> regions = {wide, narrow};
    pool.BlurRegions(out, source, regions, QV_BLUR_MARGIN);
    // Levels 0-3 (radius 20 is blurred at level 3), sorted by level, edges put back.
    ASSERT_EQ(pool.m_arrLevels.size(), 4u);
    const uint32_t widths[] = {64, 32, 16, 8};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(pool.m_arrLevels[i].GetTexture().m_pResource->m_uWidth, widths[i]);
    EXPECT_EQ(regions[0].m_fRadius, 6.0f);
    EXPECT_EQ(regions[0].m_fRight, 0.5f);
    EXPECT_EQ(regions[1].m_fRight, 1.0f);
    EXPECT_EQ(out.GetStoreable(), pool.m_arrLevels[1].GetStoreable());
    ASSERT_GT(pool.m_arrGaussians.size(), 3u);
    EXPECT_NE(pool.m_arrGaussians[2], nullptr);
    EXPECT_NE(pool.m_arrGaussians[3], nullptr);
    // Nothing is left owned: the next user may take any of the targets.
    for (const CQvERenderTargetHandle& level : pool.m_arrLevels)
        EXPECT_EQ(level.GetStoreable()->m_iOwner, -1);
}

TEST_F(PostProcessTest, ARadiusThatIsNotFiniteIsRefused)
{
    for (float bad : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                      std::numeric_limits<float>::quiet_NaN()})
    {
        CQvEBoxBlur b;
        b.m_fRadius = bad;
        b.ComputeLevel();
        EXPECT_EQ(b.m_iLevel, 1);
        EXPECT_EQ(b.m_iKernel, 0);
    }
    CQvEPostProcess& pool = CQvEPostProcess::Get();
    pool.InitDeviceObjects(64, 64);
    CQvERenderTargetHandle source, out;
    pool.GetRenderTarget(source, 64, 64, kA8R8G8B8, 0, 0);
    CQvEBoxBlur bad, good;
    bad.m_fRadius = std::numeric_limits<float>::infinity();
    good.m_fRadius = 6.0f;
    std::vector<CQvEBoxBlur> regions = {bad};
    pool.BlurRegions(out, source, regions, 0);
    EXPECT_TRUE(regions.empty());
    // The finite region next to it is blurred as if alone.
    regions = {bad, good};
    pool.BlurRegions(out, source, regions, 0);
    ASSERT_EQ(regions.size(), 1u);
    EXPECT_EQ(regions[0].m_fRadius, 6.0f);
    EXPECT_EQ(pool.m_arrLevels.size(), 2u);
}

TEST_F(PostProcessTest, PartialAmountBlendsTheLastLevelOverTheSource)
{
    CQvEPostProcess& pool = CQvEPostProcess::Get();
    pool.InitDeviceObjects(64, 64);
    CQvERenderTargetHandle source, out;
    pool.GetRenderTarget(source, 64, 64, kA8R8G8B8, 0, 0);
    CQvEBoxBlur region;
    region.m_fRadius = 6.0f;
    pool.Blur(out, source, region, 1.0f, 0);
    EXPECT_EQ(out.GetTexture().m_pResource->m_uWidth, 32u);

    pool.m_bBlendFactor = true;
    pool.Blur(out, source, region, 0.5f, 0);
    EXPECT_EQ(out.GetStoreable(), source.GetStoreable());
    EXPECT_EQ(pool.m_arrLevels.size(), 1u);
    // Alpha 0.5 x 255 truncated.
    EXPECT_EQ(m_Rig->GetRenderState(D3DRS_BLENDFACTOR), 0x7FFFFFFFu);
}

TEST_F(PostProcessTest, PoolSizeFollowsThePowerOfTwoRestriction)
{
    CQvEPostProcess& pool = CQvEPostProcess::Get();
    pool.InitDeviceObjects(1920, 1080);
    EXPECT_EQ(pool.m_uWidth, 1920u);
    EXPECT_EQ(pool.m_uReducedWidth, 480u);
    EXPECT_EQ(pool.m_uReducedHeight, 270u);
    EXPECT_FALSE(pool.m_bBlendFactor);
    EXPECT_NE(pool.m_tBlitBuffer.m_pBuffer, nullptr);

    m_Rig->m_tCaps.TextureCaps |= D3DPTEXTURECAPS_POW2;
    m_Rig->m_tCaps.TextureCaps &= ~D3DPTEXTURECAPS_NONPOW2CONDITIONAL;
    uint32_t w = 0, h = 0;
    CQvEPostProcess::GetPoolSize(800, 600, &w, &h);
    // Only the wrapper's caps are overridden here; the device itself may take any size.
    EXPECT_EQ(w, 1024u);
    EXPECT_EQ(h, 1024u);
}

// With a scene the pool makes its shaders: the store shaders and one
// Gaussian effect per kernel, whose generated fragment compiles.
class PostProcessShadersTest : public RegistryTest
{
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        m_pScene = std::make_unique<CQvEScene>();
        m_pScene->MakeCurrent();
        CQvETexture::CreateTable(0);
        ASSERT_TRUE(m_Rig.Make());
    }
    void TearDown() override
    {
        CQvEPostProcess::Get().ReleaseTargets();
        for (CQvEShader& s : CQvEPostProcess::Get().m_aStoreShaders)
            s.Release();
        m_pScene.reset();
        CQvEScene::s_pCurrent = nullptr;
        g_tSceneCommon.Clear();
        CQvETexture::DestroyAll();
        CQvETexture::CreateTable(0);
        RegistryTest::TearDown();
    }
    std::unique_ptr<CQvEScene> m_pScene;
    CDeviceRig m_Rig;
};

TEST_F(PostProcessShadersTest, StoreAndGaussianShadersAreMadeAndCompile)
{
    CQvEPostProcess& pool = CQvEPostProcess::Get();
    pool.InitDeviceObjects(64, 64);
    const char* const names[] = {"RenderTargetStore1", "RenderTargetStore2", "RenderTargetStore3"};
    for (int i = 0; i < 3; ++i)
    {
        CQvEShaderResource* res = pool.m_aStoreShaders[i].GetResource();
        ASSERT_NE(res, nullptr) << names[i];
        EXPECT_EQ(res->GetName(), names[i]);
    }
    CQvEGaussianBlur* blur = pool.GetGaussian(3);
    ASSERT_NE(blur, nullptr);
    CQvEShaderResource* res = blur->m_hShader.GetResource();
    ASSERT_NE(res, nullptr);
    EXPECT_EQ(res->GetName(), "BlurGaussian_3");
    EXPECT_NE(blur->m_pKernelFactor, nullptr);
    EXPECT_NE(blur->m_pAlpha, nullptr);
    CQvETechnique* technique = res->GetEffect()->GetTechnique();
    ASSERT_NE(technique, nullptr);
    EXPECT_EQ(technique->m_arrPass[0].m_uFlags, 4);
    CQvEShaderVariant* variant = technique->m_arrPass[0].GetVariant(0);
    ASSERT_NE(variant, nullptr);
    EXPECT_NE(variant->m_tPS.m_pCode, nullptr) << variant->m_tPS.m_sSource;
    // A second request finds the same object.
    EXPECT_EQ(pool.GetGaussian(3), blur);
}

} // namespace
