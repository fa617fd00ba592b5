// The stadium of a new fixture composed from the game's models, and the
// sponsors the boards show.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/QvECrc32.h"
#include "match/pitch/QvCamp.h"
#include "match/view/AdvertisingTexture.h"
#include "match/view/QvCrowd.h"
#include "match/view/QvStadiumModel.h"
#include "render/FrameTestSupport.h"
#include "render/ShaderSceneSupport.h"
#include "render/shaders/QvEShaderResource.h"
#include "scene/model/QvEModelResource.h"
#include "stadium/QvnParams.h"
#include "support/TraceCapture.h"

namespace {

// The game folder serves shaders, effects, textures and models to a scene of registered types.
class QvCampStadiumTest : public ShaderSceneTest
{
protected:
    void SetUp() override
    {
        ShaderSceneTest::SetUp();
        qvtest::UseGameFolder();
        CQvEModel::CreateCache();
        g_RandomState = 5;
        QvSRand(5);
        m_pCamp = std::make_unique<CQvCamp>();
    }
    void TearDown() override
    {
        m_pCamp.reset();
        CQvEModel::PurgeCache(true);
        qvtest::LeaveGameFolder();
        ShaderSceneTest::TearDown();
    }

    // The description the scripts give for the game's stadium.
    static CQvnStadium::ModelInfo Description()
    {
        CQvnStadium::ModelInfo info;
        info.m_sModel = "Stadium\\Estadio_Base";
        info.m_sSurroundings = "Stadium\\Entorno";
        const char* grass[4] = {"Stadium\\Cesped_01_A", "Stadium\\Cesped_01_B", "Stadium\\Cesped_01_C",
                                "Stadium\\Cesped_01_D"};
        for (int i = 0; i < 4; ++i)
        {
            info.m_asGrass[i] = grass[i];
            info.m_asStands[i] = CQvEString::FromFormat("Stadium\\Grada_%d", i + 1);
        }
        info.m_fGrassBlend = 0.5f;
        return info;
    }

    static std::vector<std::string> ChildNames(CQvE3DObject* object)
    {
        std::vector<std::string> out;
        for (CQvE3DObject* c = object ? object->m_pFirstChild : nullptr; c; c = c->m_pNextSibling)
            out.push_back(c->GetName().c_str());
        return out;
    }

    CAdvertisingTexture* Boards() const
    {
        const TQvEDArray<CQvEGenericObject*>* list = m_pScene->GetObjects(CAdvertisingTexture::s_iType);
        return list && list->count ? dynamic_cast<CAdvertisingTexture*>((*list)[0]) : nullptr;
    }

    // The board materials, as the stadium model names them.
    void AddBoardMaterials()
    {
        for (char letter = 'A'; letter <= 'F'; ++letter)
            for (char side : {'A', 'B'})
                AddShader(CQvEString::FromFormat("Adverperim_%c_Logo_%cA_D", side, letter).c_str(), "Constant");
    }

    static std::string Texture(const char* material, uint32_t slot)
    {
        CQvEShader shader(material);
        CQvEShaderResource* res = shader.GetResource();
        return res && slot < res->m_arrTextures.count ? res->m_arrTextures[slot].m_tTexture.GetName() : "";
    }

    std::unique_ptr<CQvCamp> m_pCamp;
};

} // namespace

TEST_F(QvCampStadiumTest, TheLevelPicksThePitchModelAndTheGrassNamesKeepTheStandParts)
{
    const struct
    {
        int32_t level;
        const char* model;
    } levels[] = {{0, "Campo_0_A.qom"}, {1, "Campo_1_A.qom"}, {2, "Campo_2_A.qom"}, {3, "Campo_3_A.qom"},
                  {4, "Campo_4_A.qom"}, {5, "Campo_5_A.qom"}, {6, "Campo_3_A.qom"}, {-1, "Campo_3_A.qom"}};
    for (const auto& c : levels)
        EXPECT_STREQ(CQvStadiumModel::PitchModelForLevel(c.level), c.model) << c.level;

    const struct
    {
        std::vector<const char*> names;
        bool keep;
    } grass[] = {{{"Cesped_01_A", "Cesped_01_B"}, true}, {{"Cesped_02_A", "Cesped_02_B"}, false},
                 {{"Cesped_03_A", "Cesped_01_B"}, true}, {{"Cesped_00"}, true},
                 {{"Cesped_04", "Cesped_03"}, false},    {{"Cesped"}, false}};
    for (const auto& c : grass)
    {
        std::vector<CQvEString> names(c.names.begin(), c.names.end());
        EXPECT_EQ(CQvStadiumModel::KeepsStandParts(names.data(), uint32_t(names.size())), c.keep) << c.names[0];
    }
    EXPECT_STREQ(CQvStadiumModel::BaseName("Stadium\\Grada_1.qom").c_str(), "Grada_1");
    EXPECT_STREQ(CQvStadiumModel::BaseName("Stadium.v2\\Grada").c_str(), "Grada");
}

TEST_F(QvCampStadiumTest, AFixtureStadiumIsComposedWithItsStandsPitchBoardsAndGrass)
{
    CQvnStadium::ModelInfo info = Description();
    // A folder is no sixth part.
    info.m_sExtra = "Stadium\\";
    CTraceCapture trace;
    m_pCamp->ComputeStadiumModel(info);
    for (const std::string& line : trace.Lines())
        EXPECT_EQ(line.find("Falta el modelo"), std::string::npos) << line;

    CQvE3DObject* stadium = m_pCamp->m_pStadium;
    ASSERT_NE(stadium, nullptr);
    EXPECT_STREQ(stadium->m_tModel.GetKey(), "MOD_StadiumSimulator");
    EXPECT_EQ(ChildNames(stadium), (std::vector<std::string>{"Estadio_Base", "Entorno", "Grada_1", "Grada_2", "Grada_3",
                                                             "Grada_4", "Skydome"}));
    EXPECT_FLOAT_EQ(stadium->m_pFirstChild->GetWorldPosition().y, -1.0f);
    CQvE3DObject* sky = stadium->FindChild("MOD_Skydome", -1);
    ASSERT_NE(sky, nullptr);
    EXPECT_TRUE(sky->m_uObjectFlags & 0x1000);

    // Every stand has its three rows of six seats, in the list of its side.
    ASSERT_EQ(m_pCamp->m_arrCrowdPositions.count, 4u);
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(m_pCamp->m_arrCrowdPositions[i].count, 18u) << i;
    for (const CQvCrowd::Position& p : m_pCamp->m_arrCrowdPositions[1])
        EXPECT_GT(p.x, 40.0f);
    for (const CQvCrowd::Position& p : m_pCamp->m_arrCrowdPositions[2])
        EXPECT_LT(p.z, -60.0f);
    // The roof of part C, and the surroundings and base as further parts.
    ASSERT_NE(m_pCamp->m_pStandRoof, nullptr);
    EXPECT_STREQ(m_pCamp->m_pStandRoof->GetName().c_str(), "COVER_Tejado");
    EXPECT_TRUE(m_pCamp->m_pStandRoof->m_uObjectFlags & 0x800);
    ASSERT_EQ(m_pCamp->m_arrStadiumParts.count, 2u);
    EXPECT_STREQ(m_pCamp->m_arrStadiumParts[0]->GetName().c_str(), "Entorno");
    EXPECT_STREQ(m_pCamp->m_arrStadiumParts[1]->GetName().c_str(), "Estadio_Base");

    // No fixture: level 3's pitch; the pitch object without its boards, the root with nothing else.
    EXPECT_STREQ(m_pCamp->m_pCampModel->m_tModel.GetFileName(), "Campo_3_A.qom");
    EXPECT_EQ(ChildNames(m_pCamp->m_pCampModel), (std::vector<std::string>{"Cesped", "Cesped_2"}));
    EXPECT_EQ(ChildNames(m_pCamp->m_pRoot),
              (std::vector<std::string>{"AdvertisingPerimeter_Bandas", "AdvertisingPerimeter_Fondos"}));

    // The weather's light is baked into every vertex.
    const CQvEModelResource* grassHalf = m_pCamp->m_pCampModel->m_pFirstChild->m_tModel.GetResource();
    ASSERT_NE(grassHalf, nullptr);
    ASSERT_GT(grassHalf->m_tMesh.m_arrPositions.count, 0u);
    EXPECT_EQ(grassHalf->m_tMesh.m_arrColors.count, grassHalf->m_tMesh.m_arrPositions.count);
    EXPECT_EQ(grassHalf->m_tMesh.m_arrColors[0], 0xFFFFFFFFu);

    // The two grass halves have materials of their own, each with its two textures.
    const CQvEModelResource* second = m_pCamp->m_pCampModel->m_pFirstChild->m_pNextSibling->m_tModel.GetResource();
    ASSERT_NE(second, nullptr);
    ASSERT_GT(second->m_arrGroups.count, 0u);
    EXPECT_STREQ(second->m_arrGroups[0].m_hShader.c_str(), "GRASS_2");
    EXPECT_EQ(Texture("GRASS", 0), "Stadium\\Cesped_01_A");
    EXPECT_EQ(Texture("GRASS", 1), "Stadium\\Cesped_01_C");
    EXPECT_EQ(Texture("GRASS_2", 0), "Stadium\\Cesped_01_B");
    EXPECT_EQ(Texture("GRASS_2", 1), "Stadium\\Cesped_01_D");

    // The stands: sixteen records each, and empty seats only, with no one at the game.
    ASSERT_EQ(m_pCamp->m_arrCrowds.count, 4u);
    for (CQvCrowd* crowd : m_pCamp->m_arrCrowds)
    {
        ASSERT_NE(crowd, nullptr);
        EXPECT_EQ(crowd->m_arrSeats.count, 16u);
        const CQvESubModel& mesh = crowd->m_atMeshes[CQvCrowd::MESH_FULL].GetResource()->m_tMesh;
        ASSERT_EQ(mesh.m_arrPositions.count, 18u * 4u);
        for (uint32_t v = 0; v < mesh.m_arrUV0.count; ++v)
            EXPECT_LE(mesh.m_arrUV0[v].y, 0.25f);
        EXPECT_FALSE(crowd->m_hMaterial.IsEmpty());
    }

    // A new fixture builds it all again, the same.
    m_pCamp->ComputeStadiumModel(info);
    EXPECT_EQ(ChildNames(stadium).size(), 7u);
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(m_pCamp->m_arrCrowdPositions[i].count, 18u) << i;
}

TEST_F(QvCampStadiumTest, AMissingPartIsTracedAndTheRestIsBuilt)
{
    CQvnStadium::ModelInfo info = Description();
    info.m_sExtra = "Stadium\\Tribuna_Perdida";
    info.m_asStands[3] = "";
    CTraceCapture trace;
    m_pCamp->ComputeStadiumModel(info);
    size_t missing = 0;
    for (const std::string& line : trace.Lines())
        missing += line.find("Stadium\\Tribuna_Perdida.qom") != std::string::npos ? 1 : 0;
    EXPECT_EQ(missing, 1u);
    // The empty stand and the missing extra part still take their places; the sky stays last.
    const CQvEModelResource* composed = m_pCamp->m_pStadium->m_tModel.GetResource();
    ASSERT_NE(composed, nullptr);
    EXPECT_EQ(composed->m_arrChildren.count, 8u);
    EXPECT_STREQ(composed->m_arrChildren[7].m_hModel.GetKey(), "MOD_Skydome");
    EXPECT_EQ(m_pCamp->m_arrCrowdPositions[2].count, 0u);
    EXPECT_EQ(m_pCamp->m_arrCrowdPositions[3].count, 18u);
    EXPECT_EQ(m_pCamp->m_arrCrowdPositions[0].count, 18u);
}

TEST_F(QvCampStadiumTest, PickUnusedIndexDrawsOnlyFreeIndices)
{
    TQvEDArray<int32_t> used;
    EXPECT_EQ(PickUnusedIndex(3, 3, used), -1);
    EXPECT_EQ(PickUnusedIndex(4, 2, used), -1);
    used.Append(0);
    used.Append(2);
    std::set<int32_t> seen;
    for (int i = 0; i < 50; ++i)
        seen.insert(PickUnusedIndex(0, 3, used));
    EXPECT_EQ(seen, (std::set<int32_t>{1, 3}));
    used.Append(1);
    used.Append(3);
    EXPECT_EQ(PickUnusedIndex(0, 3, used), -1);
}

TEST_F(QvCampStadiumTest, ASponsorAndFiveOthersGoOnTheBoards)
{
    AddBoardMaterials();
    CAdvertisingTexture* boards = Boards();
    ASSERT_NE(boards, nullptr);
    for (const char* name : {"Ace-Stars", "Argenture", "Ausboreal", "Betsconn", "COLD-COLA", "Darwin", "Enduro"})
        m_pCamp->m_lstSponsorNames.push_back(CQvEString(name));

    // Not in the list: nothing changes, not even the rotation.
    boards->m_arrRotation.Append(7);
    m_pCamp->AddSponsor(CQvEString("ace-stars"));
    ASSERT_EQ(boards->m_arrRotation.count, 1u);
    EXPECT_EQ(Texture("Adverperim_A_Logo_AA_D", 0), "");

    m_pCamp->AddSponsor(CQvEString("Betsconn"));
    // The first sponsor half of the time, five different others between.
    ASSERT_EQ(boards->m_arrRotation.count, 10u);
    std::set<int32_t> others;
    const int32_t first = boards->m_arrRotation[0];
    EXPECT_STREQ(boards->m_arrBoardTextures[uint32_t(first)].m_sTexture.c_str(), "Sponsors\\Transparent\\Betsconn");
    for (uint32_t i = 0; i < 10; i += 2)
    {
        EXPECT_EQ(boards->m_arrRotation[i], first);
        others.insert(boards->m_arrRotation[i + 1]);
    }
    EXPECT_EQ(others.size(), 5u);
    EXPECT_EQ(others.count(first), 0u);
    std::set<std::string> stills;
    for (char letter = 'A'; letter <= 'F'; ++letter)
    {
        EXPECT_EQ(Texture(CQvEString::FromFormat("Adverperim_A_Logo_%cA_D", letter).c_str(), 0),
                  std::string(boards->m_tRenderTarget.GetName()));
        stills.insert(Texture(CQvEString::FromFormat("Adverperim_B_Logo_%cA_D", letter).c_str(), 0));
    }
    EXPECT_EQ(stills.size(), 6u);
    EXPECT_EQ(stills.count("Sponsors\\Opaque\\Betsconn"), 1u);
}

TEST_F(QvCampStadiumTest, WithOneSponsorEveryBoardShowsItAndNothingRotates)
{
    AddBoardMaterials();
    m_pCamp->m_lstSponsorNames.push_back(CQvEString("Darwin"));
    m_pCamp->AddSponsor(CQvEString("Darwin"));
    ASSERT_NE(Boards(), nullptr);
    EXPECT_EQ(Boards()->m_arrRotation.count, 0u);
    EXPECT_FALSE(Boards()->HasSponsor());
    for (char letter = 'A'; letter <= 'F'; ++letter)
        EXPECT_EQ(Texture(CQvEString::FromFormat("Adverperim_B_Logo_%cA_D", letter).c_str(), 0),
                  "Sponsors\\Opaque\\Darwin");
}

TEST_F(QvCampStadiumTest, ASponsorNameThatLeavesTheFolderPicksNoLogo)
{
    AddBoardMaterials();
    m_pCamp->m_lstSponsorNames.push_back(CQvEString("..\\..\\config"));
    CTraceCapture trace;
    m_pCamp->AddSponsor(CQvEString("..\\..\\config"));
    for (char letter = 'A'; letter <= 'F'; ++letter)
        EXPECT_EQ(Texture(CQvEString::FromFormat("Adverperim_B_Logo_%cA_D", letter).c_str(), 0), "");
    bool traced = false;
    for (const std::string& line : trace.Lines())
        traced = traced || line.find("no es un nombre de archivo") != std::string::npos;
    EXPECT_TRUE(traced);
}
