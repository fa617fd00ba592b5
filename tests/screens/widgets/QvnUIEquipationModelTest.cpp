// The kit preview's model and material on the null device, from the game
// folder's preview model and kit materials: the model made once and shared,
// the material of a kit with its seven textures in sampler order and its
// constants, equal kits sharing one material, the colour writes of the kit
// panel, template names that are no plain names, and the low material
// without pixel shaders 3.0.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "club/QvnEquipo.h"
#include "platform/d3d/Direct3D9.h"
#include "reflection/QvEPropertyStruct.h"
#include "render/FrameTestSupport.h"
#include "render/RenderTestSupport.h"
#include "render/shaders/QvEShader.h"
#include "render/shaders/QvEShaderEffectResource.h"
#include "render/shaders/QvEShaderResource.h"
#include "render/shadows/QvEShadowDraw.h"
#include "render/textures/QvETexture.h"
#include "screens/widgets/QvnUIEquipationModel.h"

namespace {

class QvnUIEquipationModelTest : public qvtest::CFrameTest
{
protected:
    void SetUp() override
    {
        qvtest::CFrameTest::SetUp();
        qvtest::UseGameFolder();
        ASSERT_TRUE(m_tRig.Make());
        m_pScene = std::make_unique<CQvEScene>();
        m_pScene->MakeCurrent();
        m_pFrame = std::make_unique<qvtest::SFrameRig>();
    }
    void TearDown() override
    {
        m_pFrame.reset();
        m_pScene.reset();
        CQvEScene::s_pCurrent = nullptr;
        CQvEModel::PurgeCache(true);
        qvtest::LeaveGameFolder();
        qvtest::CFrameTest::TearDown();
    }

    qvtest::CDeviceRig m_tRig;
    std::unique_ptr<CQvEScene> m_pScene;
    std::unique_ptr<qvtest::SFrameRig> m_pFrame;
};

CQvnEquipo::SLayout TwoKits()
{
    CQvnEquipo::SLayout layout;
    const char* templates[9] = {"KitPlayerTemplateAC", "KitPlayerTemplateAA", "KitPlayerTemplateAB",
                                "KitPlayerTemplateAD", "KitPlayerTemplateAE", "KitPlayerTemplateAF",
                                "KitPlayerTemplateAG", "KitPlayerTemplateAH", "KitPlayerTemplateAI"};
    CQvnEquipo::SLayout::SPrenda* garments[9] = {&layout.homeShirt,   &layout.homeShorts,   &layout.homeSocks,
                                                 &layout.awayShirt,   &layout.awayShorts,   &layout.awaySocks,
                                                 &layout.keeperShirt, &layout.keeperShorts, &layout.keeperSocks};
    for (int i = 0; i < 9; ++i)
    {
        garments[i]->sTemplate = templates[i];
        garments[i]->colA = CQvEColor(0.1f * float(i), 0.2f, 0.3f, 1.0f);
        garments[i]->colB = CQvEColor(0.5f, 0.05f * float(i), 0.6f, 1.0f);
        garments[i]->colC = CQvEColor(0.7f, 0.8f, 0.02f * float(i), 1.0f);
    }
    return layout;
}

std::vector<float> Constant(CQvEShaderResource& material, const char* name, size_t count)
{
    CQvEPropertyStruct* table = material.GetConstants();
    CQvEPropertyInstance* field = nullptr;
    if (!table || !CQvEShader::FindConstant(*table, name, &field) || !field ||
        material.m_tEffect.m_arrParams.count < uint32_t(field->m_iOffset) + count * sizeof(float))
        return {};
    std::vector<float> v(count);
    std::memcpy(v.data(), material.m_tEffect.m_arrParams.data + field->m_iOffset, count * sizeof(float));
    return v;
}

std::vector<float> Rgba(const CQvEColor& c) { return {c.r, c.g, c.b, c.a}; }

CQvEShaderResource* MaterialOf(const CQvnUIEquipationModel& preview)
{
    return CQvEShader(preview.GetMaterialName().c_str()).GetResource();
}

} // namespace

TEST_F(QvnUIEquipationModelTest, TheKitBecomesTheModelsMaterialWithItsTexturesAndConstants)
{
    const CQvnEquipo::SLayout layout = TwoKits();
    ASSERT_FALSE(IsModelCached("Kit_Editor_Player", ""));
    CQvnUIEquipationModel preview;
    preview.Load(layout);
    ASSERT_TRUE(IsModelCached("Kit_Editor_Player", "")) << "the preview's copy, under the model's own name";
    const CQvEModel file = CQvEModel::Load("Kit_Editor_Player.qom", "");
    ASSERT_TRUE(file.HasGeometry()) << "tools/make_match_assets.py makes the preview's model";
    CQvEModelResource* res = preview.GetModel().GetResource();
    ASSERT_NE(res, nullptr);
    EXPECT_NE(res, file.GetResource());
    EXPECT_EQ(res->m_tMesh.m_arrPositions.count, file.GetResource()->m_tMesh.m_arrPositions.count);
    ASSERT_GT(res->m_arrGroups.count, 0u);
    EXPECT_STREQ(res->m_arrGroups[0].m_hShader.c_str(), preview.GetMaterialName().c_str());
    EXPECT_STREQ(preview.GetMaterialName().c_str(),
                 CQvnUIEquipationModel::MaterialName(CQvnUIEquipationModel::GetKit(layout, true, false)).c_str());
    ASSERT_NE(preview.GetObject(), nullptr);
    EXPECT_TRUE(preview.GetObject()->m_tModel == preview.GetModel());

    CQvEShaderResource* material = MaterialOf(preview);
    ASSERT_NE(material, nullptr);
    ASSERT_NE(material->GetEffect(), nullptr);
    EXPECT_STREQ(material->GetEffect()->GetName().c_str(), "Soccer_Player");
    ASSERT_EQ(material->m_arrTextures.count, 7u);
    const char* textures[7] = {"KitPlayerBody_Fair_AA_D",
                               "m300_body_SJ Normal",
                               "KitPlayerTemplateMask",
                               "KitPlayerTemplateAC",
                               "KitPlayerTemplateAA",
                               "KitPlayerTemplateAB",
                               "Dorsal_0"};
    for (uint32_t i = 0; i < 7; ++i)
        EXPECT_STREQ(material->m_arrTextures[i].m_tTexture.GetName(), textures[i]) << "sampler " << i;
    const CQvETextureResource* number = material->m_arrTextures[6].m_tTexture.m_pResource;
    ASSERT_NE(number, nullptr);
    EXPECT_TRUE(number->m_uFlags & QV_TEXTURE_RENDER_TARGET);
    EXPECT_EQ(number->m_uWidth, 64u);
    EXPECT_EQ(number->m_uHeight, 64u);

    const CQvEColor home[9] = {layout.homeShirt.colA,  layout.homeShirt.colB,  layout.homeShirt.colC,
                               layout.homeShorts.colA, layout.homeShorts.colB, layout.homeShorts.colC,
                               layout.homeSocks.colA,  layout.homeSocks.colB,  layout.homeSocks.colC};
    const char* names[9] = {"g_colShirtA",  "g_colShirtB", "g_colShirtC", "g_colShortsA", "g_colShortsB",
                            "g_colShortsC", "g_colSocksA", "g_colSocksB", "g_colSocksC"};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(Constant(*material, names[i], 4), Rgba(home[i])) << names[i];
    EXPECT_EQ(Constant(*material, "g_colBoots", 4), (std::vector<float>{1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(Constant(*material, "g_vDiffuse", 4), (std::vector<float>{0.5f, 0.4f, 0.5f, 1.0f}));
    EXPECT_EQ(Constant(*material, "g_vEmissive", 4), (std::vector<float>{0.5f, 0.6f, 0.5f, 1.0f}));
    EXPECT_EQ(Constant(*material, "g_fSpecular", 1), std::vector<float>{0.12f});
    EXPECT_EQ(Constant(*material, "g_fGloss", 1), std::vector<float>{11.0f});
    EXPECT_EQ(Constant(*material, "g_fDepth", 1), std::vector<float>{0.5f});

    // A second preview shares the model, and the same kit the material.
    {
        CQvnUIEquipationModel other;
        other.Load(layout);
        EXPECT_EQ(other.GetModel().GetResource(), res);
        EXPECT_EQ(MaterialOf(other), material);
    }

    // The keeper's kit: a material of its own from each of the keeper's garments' three colours.
    preview.ApplyKit(layout, false, true);
    CQvEShaderResource* keeper = MaterialOf(preview);
    ASSERT_NE(keeper, nullptr);
    EXPECT_NE(keeper, material);
    EXPECT_STREQ(res->m_arrGroups[0].m_hShader.c_str(), preview.GetMaterialName().c_str());
    EXPECT_STREQ(keeper->m_arrTextures[3].m_tTexture.GetName(), "KitPlayerTemplateAG");
    EXPECT_EQ(Constant(*keeper, "g_colShortsB", 4), Rgba(layout.keeperShorts.colB));
    EXPECT_EQ(Constant(*keeper, "g_colSocksC", 4), Rgba(layout.keeperSocks.colC));

    // The kit panel's colour writes reach the shown material.
    const CQvEColor a(1.0f, 0.0f, 0.0f, 1.0f), b(0.0f, 1.0f, 0.0f, 1.0f), c(0.0f, 0.0f, 1.0f, 1.0f);
    preview.SetShirtColors(a, b, c);
    preview.SetShortsColors(c, a, b);
    EXPECT_EQ(Constant(*keeper, "g_colShirtA", 4), Rgba(a));
    EXPECT_EQ(Constant(*keeper, "g_colShirtC", 4), Rgba(c));
    EXPECT_EQ(Constant(*keeper, "g_colShortsA", 4), Rgba(c));
    EXPECT_EQ(Constant(*keeper, "g_colSocksA", 4), Rgba(layout.keeperSocks.colA)) << "the socks untouched";
    const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    CQvEShader shown(preview.GetMaterialName().c_str());
    QvEWriteShaderValue(shown, "g_colBoots", black);
    preview.SetSocksColors(b, b, b);
    EXPECT_EQ(Constant(*keeper, "g_colSocksB", 4), Rgba(b));
    EXPECT_EQ(Constant(*keeper, "g_colBoots", 4), (std::vector<float>{1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(preview.GetShownKit().aColors[0].r, 1.0f);
}

// Template names come from team files and saved games: the material is named after what the club holds, but
// only a plain name reaches the texture lookup.
TEST_F(QvnUIEquipationModelTest, ATemplateNameThatIsNoPlainNameLoadsThePlainKit)
{
    CQvnEquipo::SLayout layout = TwoKits();
    layout.homeShirt.sTemplate = "..\\..\\config";
    layout.homeShorts.sTemplate = "KitPlayerTemplate AB";
    CQvnUIEquipationModel preview;
    preview.Load(layout);
    EXPECT_STREQ(preview.GetMaterialName().c_str(),
                 CQvnUIEquipationModel::MaterialName(CQvnUIEquipationModel::GetKit(layout, true, false)).c_str());
    CQvEShaderResource* material = MaterialOf(preview);
    ASSERT_NE(material, nullptr);
    ASSERT_EQ(material->m_arrTextures.count, 7u);
    EXPECT_STREQ(material->m_arrTextures[3].m_tTexture.GetName(), "KitPlayerTemplateAA");
    EXPECT_STREQ(material->m_arrTextures[4].m_tTexture.GetName(), "KitPlayerTemplateAA");
    EXPECT_STREQ(material->m_arrTextures[5].m_tTexture.GetName(), "KitPlayerTemplateAB");
}

TEST_F(QvnUIEquipationModelTest, WithoutPixelShaders3TheKitTakesTheLowMaterial)
{
    m_tRig->m_tCaps.PixelShaderVersion = plat::D3DPS_VERSION(2, 0);
    CQvnUIEquipationModel preview;
    preview.Load(TwoKits());
    CQvEShaderResource* material = MaterialOf(preview);
    ASSERT_NE(material, nullptr);
    ASSERT_NE(material->GetEffect(), nullptr);
    EXPECT_STREQ(material->GetEffect()->GetName().c_str(), "Soccer_Player_Low");
    EXPECT_EQ(material->m_arrTextures.count, 7u);
}
