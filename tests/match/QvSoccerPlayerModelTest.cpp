// The dressed player model: the look's key and the shared resource, the
// goalkeeper's kit choice, the body scale, data bytes kept to their tables,
// the materials of the dressing and a player's model set-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "core/QvECrc32.h"
#include "core/QvEThreadPool.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/player/QvSoccerPlayerModel.h"
#include "match/states/QvMatchClock.h"
#include "match/team/QvSoccerTeam.h"
#include "render/FrameTestSupport.h"
#include "render/shaders/QvEShader.h"
#include "render/shaders/QvEShaderResource.h"
#include "scene/QvE3DPhysiqueObject.h"
#include "scene/QvEAnimListResource.h"
#include "scene/QvESceneCommon.h"
#include "scene/model/QvEModelResource.h"
#include "support/TraceCapture.h"

namespace {

const char* const kTemplates[3] = {"KitPlayerTemplateAA", "KitPlayerTemplateAH", "KitPlayerTemplateAI"};
const uint32_t kColours[9] = {0xFFCC0000, 0xFFFFFFFF, 0xFF000000, 0xFF000000, 0xFFCC0000,
                              0xFFFFFFFF, 0xFFCC0000, 0xFFCC0000, 0xFF000000};
constexpr uint32_t kBoots = 0xFF000000u;

CQvEModel Dress(uint8_t skin, uint8_t style, uint8_t colour, int32_t number, bool keeper,
                const char* const* templates = kTemplates)
{
    return CQvSoccerPlayer::BuildPlayerModel(templates, kColours, skin, style, colour, number, keeper, kBoots,
                                             "Jugador.qom");
}

// The game's folder with a scene to hold the materials; no device.
class QvSoccerPlayerModelTest : public qvtest::CFrameTest
{
protected:
    void SetUp() override
    {
        qvtest::CFrameTest::SetUp();
        qvtest::UseGameFolder();
        CQvEModel::CreateCache();
        m_pScene = std::make_unique<CQvEScene>();
        m_pScene->MakeCurrent();
    }
    void TearDown() override
    {
        // The scene's objects go while their types are known.
        m_pScene.reset();
        CQvEScene::s_pCurrent = nullptr;
        CQvEModel::PurgeCache(true);
        qvtest::LeaveGameFolder();
        qvtest::CFrameTest::TearDown();
    }
    // A field player of 180 cm and 80 kg at (3, 0, 4), his model set up.
    void MakePlayer(CQvSoccerPlayer& p)
    {
        m_tJugador.m_uAltura = 180;
        m_tJugador.m_uPeso = 80;
        m_tJugador.m_uDorsal = 4;
        p.m_pJugador = &m_tJugador;
        p.m_pTeam = &m_tTeam;
        p.m_iDemarcacion = 0x10;
        p.m_tPosition = CQvEVector3(3.0f, 0.0f, 4.0f);
        p.SetupModel(true);
    }
    std::unique_ptr<CQvEScene> m_pScene;
    CQvnJugador m_tJugador;
    CQvSoccerTeam m_tTeam{0};
};

TEST_F(QvSoccerPlayerModelTest, IdenticalLooksShareOneResourceNamedByTheirKey)
{
    const CQvEModel a = Dress(1, 2, 3, 9, false);
    const CQvEModel b = Dress(1, 2, 3, 9, false);
    ASSERT_FALSE(a.IsEmpty());
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a.HasGeometry());
    char name[32];
    std::snprintf(name, sizeof(name), "Jugador_0x%08x",
                  CQvSoccerPlayer::ComputeModelKey(kTemplates, kColours, 1, 2, 3, 9, false, kBoots, "Jugador.qom"));
    EXPECT_STREQ(a.GetFileName(), name);
    // Anything that dresses the model makes another one.
    EXPECT_TRUE(a != Dress(1, 2, 3, 10, false));
    EXPECT_TRUE(a != Dress(0, 2, 3, 9, false));
    EXPECT_TRUE(a != Dress(1, 2, 3, 9, true));
}

TEST_F(QvSoccerPlayerModelTest, TheKeyCoversEveryInputInItsByteOrder)
{
    // The standard CRC-32 over the listed bytes, worked out here byte by byte.
    std::string bytes;
    for (const char* t : kTemplates)
        bytes += t;
    const auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes += char((v >> (8 * i)) & 0xFF);
    };
    for (uint32_t c : kColours)
        u32(c);
    bytes += char(1);
    bytes += char(2);
    bytes += char(3);
    u32(9);
    bytes += char(0);
    u32(kBoots);
    bytes += "Jugador.qom";
    EXPECT_EQ(CQvSoccerPlayer::ComputeModelKey(kTemplates, kColours, 1, 2, 3, 9, false, kBoots, "Jugador.qom"),
              Crc32(bytes.data(), uint32_t(bytes.size())));
}

TEST_F(QvSoccerPlayerModelTest, DataBytesAndTemplateNamesAreKeptToWhatTheTablesHold)
{
    CTraceCapture trace;
    // Hair style 200 and colour 99 are the tables' last entries; skin 9 the last tone.
    EXPECT_TRUE(Dress(9, 200, 99, 5, false) == Dress(3, 3, 6, 5, false));
    // A template that is not a plain name is the default kit's.
    const char* const unsafe[3] = {"..\\..\\x", "KitPlayerTemplateAA", "Kit Player"};
    const char* const plain[3] = {"KitPlayerTemplateAA", "KitPlayerTemplateAA", "KitPlayerTemplateAA"};
    EXPECT_TRUE(Dress(0, 0, 0, 5, false, unsafe) == Dress(0, 0, 0, 5, false, plain));
}

TEST_F(QvSoccerPlayerModelTest, TheDressingGivesBodyHeadAndHairTheirMaterials)
{
    const CQvEModel outfield = Dress(2, 1, 4, 11, false);
    const CQvEModelResource* res = outfield.GetResource();
    ASSERT_NE(res, nullptr);
    char body[40];
    std::snprintf(body, sizeof(body), "Soccer_Player_0x%08x",
                  CQvSoccerPlayer::ComputeModelKey(kTemplates, kColours, 2, 1, 4, 11, false, kBoots, "Jugador.qom"));
    bool sawBody = false, sawHead = false;
    for (const CQvEModelResource::IndexGroup& group : res->m_arrGroups)
    {
        sawBody = sawBody || group.m_hShader == body;
        sawHead = sawHead || group.m_hShader == "Soccer_Player_Head_2";
    }
    EXPECT_TRUE(sawBody && sawHead);

    CQvEShader material(body);
    CQvEShaderResource* shader = material.GetResource();
    ASSERT_NE(shader, nullptr);
    ASSERT_GE(shader->m_arrTextures.count, 7u);
    EXPECT_STREQ(shader->m_arrTextures[0].m_tTexture.GetName(), "KitPlayerBody_Brown_AA_D");
    EXPECT_STREQ(shader->m_arrTextures[1].m_tTexture.GetName(), "m300_body_SJ Normal");
    EXPECT_STREQ(shader->m_arrTextures[2].m_tTexture.GetName(), "KitPlayerTemplateMask");
    EXPECT_STREQ(shader->m_arrTextures[4].m_tTexture.GetName(), "KitPlayerTemplateAH");
    EXPECT_STREQ(shader->m_arrTextures[6].m_tTexture.GetName(), "Dorsal_11");
    CQvEPropertyInstance* field = nullptr;
    ASSERT_TRUE(CQvEShader::FindConstant(*shader->GetConstants(), "g_colShirtA", &field));
    float colour[4];
    std::memcpy(colour, shader->m_tEffect.m_arrParams.data + field->m_iOffset, sizeof(colour));
    EXPECT_FLOAT_EQ(colour[0], 0xCC / 255.0f);
    EXPECT_EQ(colour[1], 0.0f);
    EXPECT_EQ(colour[3], 1.0f);

    // The hair hangs on the head bone.
    ASSERT_GE(res->m_arrChildren.count, 1u);
    const CQvEModelChild& hair = res->m_arrChildren[res->m_arrChildren.count - 1];
    EXPECT_EQ(hair.m_iBone, 13);
    EXPECT_STREQ(hair.m_hModel.GetFileName(), "Soccer_Player_Hair_1_4");
}

TEST_F(QvSoccerPlayerModelTest, AGoalkeepersBareHandsAreHidden)
{
    const CQvEModel outfield = Dress(0, 0, 0, 1, false);
    const CQvEModel keeper = Dress(0, 0, 0, 1, true);
    const CQvESubModel& mesh = keeper.GetResource()->m_tMesh;
    EXPECT_LT(mesh.m_arrIndices.count, outfield.GetResource()->m_tMesh.m_arrIndices.count);
    // No triangle is left with all three corners on a bare hand; the two hand boxes (12 triangles each) are gone.
    EXPECT_EQ(outfield.GetResource()->m_tMesh.m_arrIndices.count - mesh.m_arrIndices.count, 2u * 12u * 3u);
    for (uint32_t f = 0; f + 2 < mesh.m_arrIndices.count; f += 3)
        for (float side : {1.0f, -1.0f})
        {
            const CQvEVector3 hand(0.58f * side, 0.93f, -0.06f);
            bool allNear = true;
            for (uint32_t k = 0; k < 3; ++k)
                allNear = allNear && (mesh.m_arrPositions[mesh.m_arrIndices[f + k]] - hand).Length() <= 0.12f;
            EXPECT_FALSE(allNear) << f / 3;
        }
}

TEST_F(QvSoccerPlayerModelTest, AtRestHisSkinSitsWhereHisModelHoldsIt)
{
    // Skinned through bind and bone matrices, every vertex of the sample player stays on his body:
    // hands at the arms' ends, the head on top.
    const CQvEModel model = Dress(1, 2, 2, 8, false);
    const CQvEModelResource* res = model.GetResource();
    ASSERT_NE(res, nullptr);
    ASSERT_EQ(res->m_tMesh.m_arrSkin.count, res->m_tMesh.m_arrPositions.count);
    CQvE3DPhysiqueObject body;
    body.SetModel(model);
    ASSERT_EQ(body.GetBoneCount(), res->m_arrBones.count);
    float far = 0.0f, top = -1.0f, handX = 0.0f;
    for (uint32_t v = 0; v < res->m_tMesh.m_arrPositions.count; ++v)
    {
        const CQvEVector3& at = res->m_tMesh.m_arrPositions[v];
        CQvEVector3 skinned;
        res->m_tMesh.m_arrSkin[v].SkinPoint(&body, at, skinned);
        far = std::max(far, (skinned - at).Length());
        top = std::max(top, skinned.y);
        if (std::lround(res->m_tMesh.m_arrSkin[v].m_fRegister[0] / 3.0f) == 20)
            handX = std::max(handX, skinned.x);
    }
    EXPECT_LT(far, 1e-3f);
    EXPECT_GT(top, 1.5f);
    EXPECT_NEAR(handX, 0.63f, 0.05f);
}

TEST_F(QvSoccerPlayerModelTest, APlayersSetUpMakesHisScaledModelWithTheBallNodeAndTheAnimationSet)
{
    CQvSoccerPlayer p;
    MakePlayer(p);
    ASSERT_NE(p.m_pModel, nullptr);
    EXPECT_EQ(p.m_pModel->m_pOwner, &p);
    EXPECT_NE(p.m_pBallDummy, nullptr);
    EXPECT_GT(p.m_fHalfHeight, 0.5f);
    EXPECT_NE(p.m_tAnimQueue.m_pList, nullptr);
    ASSERT_GE(p.m_tAnimQueue.m_arrCommands.count, 1u);
    EXPECT_EQ(p.m_tAnimQueue.m_arrCommands[p.m_tAnimQueue.m_arrCommands.count - 1].m_uAnim, HashName("IDLE"));
    EXPECT_EQ(p.m_tAnimQueue.m_fTurnStep, 3.14159265f / 4.0f);
    const CQvEVector3 scale = p.m_pModel->m_vScale;
    EXPECT_FLOAT_EQ(scale.x, scale.z);
    EXPECT_TRUE(p.m_pModel->GetWorldPosition() == p.m_tPosition);
    // His model moves with him.
    p.m_tPosition = CQvEVector3(-5.0f, 0.0f, 1.0f);
    p.UpdateModelTransform();
    EXPECT_TRUE(p.m_pModel->GetWorldPosition() == p.m_tPosition);
    CQvEVector3 at;
    CQvEQuaternion rotation;
    EXPECT_TRUE(p.GetBallBone(at, rotation));
    p.ReleaseModelAndFonts();
    EXPECT_EQ(p.m_pModel, nullptr);
    EXPECT_EQ(p.m_pBallDummy, nullptr);
    EXPECT_FALSE(p.GetBallBone(at, rotation));
    p.ReleaseModelAndFonts();
}

// The animation list's move factors are fitted to the world's scale once a
// list: a second player leaves them, and the set read again for a later
// match (its resources freed meanwhile) is fitted as the first one was.
TEST_F(QvSoccerPlayerModelTest, AnAnimationListIsFittedToTheWorldOnceEachTimeItIsRead)
{
    std::vector<float> fitted;
    {
        CQvSoccerPlayer p, q;
        MakePlayer(p);
        const CQvEAnimListResource* list = p.m_tAnimQueue.m_pList;
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(list->m_bAdjusted);
        for (uint32_t i = 0; i < list->m_arrAnims.count; ++i)
            fitted.push_back(list->m_arrAnims.data[i].m_fMoveFactor);
        ASSERT_FALSE(fitted.empty());
        MakePlayer(q);
        ASSERT_EQ(q.m_tAnimQueue.m_pList, list);
        for (uint32_t i = 0; i < list->m_arrAnims.count; ++i)
            EXPECT_EQ(list->m_arrAnims.data[i].m_fMoveFactor, fitted[i]) << i;
        p.ReleaseModelAndFonts();
        q.ReleaseModelAndFonts();
    }
    // The scenes' shared resources go, the list with them.
    m_pScene.reset();
    CQvEScene::s_pCurrent = nullptr;
    g_tSceneCommon.Clear();
    CQvEModel::PurgeCache(true);
    CQvEModel::CreateCache();
    m_pScene = std::make_unique<CQvEScene>();
    m_pScene->MakeCurrent();
    CQvSoccerPlayer r;
    MakePlayer(r);
    const CQvEAnimListResource* again = r.m_tAnimQueue.m_pList;
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->m_bAdjusted);
    ASSERT_EQ(again->m_arrAnims.count, fitted.size());
    for (uint32_t i = 0; i < again->m_arrAnims.count; ++i)
        EXPECT_EQ(again->m_arrAnims.data[i].m_fMoveFactor, fitted[i]) << i;
    r.ReleaseModelAndFonts();
}

// The colour A of the shirt that a set-up player's body material wears.
CQvEColor ShirtColourOf(const CQvSoccerPlayer& p)
{
    const CQvEModelResource* res = p.m_pModel ? p.m_pModel->m_tModel.GetResource() : nullptr;
    for (uint32_t g = 0; res && g < res->m_arrGroups.count; ++g)
    {
        CQvEShader material(res->m_arrGroups[g].m_hShader.c_str());
        CQvEShaderResource* shader = material.GetResource();
        CQvEPropertyInstance* field = nullptr;
        if (!shader || !CQvEShader::FindConstant(*shader->GetConstants(), "g_colShirtA", &field))
            continue;
        float c[4];
        std::memcpy(c, shader->m_tEffect.m_arrParams.data + field->m_iOffset, sizeof(c));
        return CQvEColor(c[0], c[1], c[2], c[3]);
    }
    return CQvEColor(-1.0f, -1.0f, -1.0f, -1.0f);
}

// The match team wears its club's kits: the first, or the second for a visitor whose match chose it.
TEST_F(QvSoccerPlayerModelTest, HeWearsHisClubsKitTheVisitorItsSecondWhenTheMatchChoseIt)
{
    CQvnEquipo club(77);
    club.m_tLayout.homeShirt.colA = CQvEColor(0.2f, 0.4f, 0.8f, 1.0f);
    club.m_tLayout.awayShirt.colA = CQvEColor(0.8f, 0.6f, 0.0f, 1.0f);
    m_tTeam.m_pEquipo = &club;
    for (const bool second : {false, true})
    {
        m_tTeam.m_bAlternateKit = second;
        CQvSoccerPlayer p;
        MakePlayer(p);
        const CQvEColor want = second ? club.m_tLayout.awayShirt.colA : club.m_tLayout.homeShirt.colA;
        EXPECT_EQ(m_tTeam.m_tLayout.awayShirt.colA.r, club.m_tLayout.awayShirt.colA.r);
        const CQvEColor got = ShirtColourOf(p);
        EXPECT_NEAR(got.r, want.r, 1.0f / 255.0f) << second;
        EXPECT_NEAR(got.g, want.g, 1.0f / 255.0f) << second;
        EXPECT_NEAR(got.b, want.b, 1.0f / 255.0f) << second;
        p.ReleaseModelAndFonts();
    }
    m_tTeam.m_pEquipo = nullptr;
}

TEST_F(QvSoccerPlayerModelTest, HisQueuePlaysTheAnimationSetIntoHisBonesAndFilesItsEvents)
{
    CQvSoccerPlayer p;
    MakePlayer(p);
    ASSERT_NE(p.m_pModel, nullptr);
    CQvEAnimQueue& queue = p.m_tAnimQueue;
    const int32_t pass = FindAnimIndex(queue.m_pList, HashName("PASS"));
    ASSERT_GE(pass, 0);
    ASSERT_NE(queue.GetEntryAnim(pass), nullptr);
    EXPECT_NEAR(queue.GetEntryDuration(pass), 0.9f, 1e-4f);
    ASSERT_GT(p.m_pModel->GetBoneCount(), 9u);

    queue.Reset(false);
    queue.QueueAnimByName(CQvEString("PASS"), 0, 0, 0.2f, FLT_MAX);
    queue.QueueStep();
    queue.m_vRootPosition = p.m_tPosition;
    const CQvEQuaternion rest = p.m_pModel->GetBone(5)->m_qLocalRotation;
    int kicks = 0;
    for (int f = 0; f < 60; ++f)
    {
        p.AdvanceAnimation(1.0f / 60.0f);
        p.EvaluateAnimation();
        if (f == 20)
        {
            // Winding up: the kicking leg swings back.
            EXPECT_FALSE(p.m_pModel->GetBone(5)->m_qLocalRotation == rest);
        }
        for (const CQvSoccerPlayer::SAnimEvent& e : p.m_arrFrameEvents)
        {
            if (e.m_strName != "KICK")
                continue;
            ++kicks;
            EXPECT_NEAR(f, 23, 1);
            EXPECT_EQ(e.m_uKind, 3);
            EXPECT_EQ(e.m_iBone, 9);
            EXPECT_EQ(e.m_strAnimation, "PASS");
            EXPECT_EQ(e.m_strBoneName, "bone 9");
            // The foot's place, not the body's.
            EXPECT_FALSE(e.m_tBonePosition == queue.m_vRootPosition);
            EXPECT_LT((e.m_tBonePosition - p.m_tPosition).Length(), 1.5f);
        }
        p.m_arrFrameEvents.clear();
    }
    EXPECT_EQ(kicks, 1);
    // The pass travels nowhere: he stands where he was; it is over and he idles.
    EXPECT_TRUE(p.m_pModel->GetWorldPosition() == p.m_tPosition);
    EXPECT_FALSE(AnimHasEvent(queue, "KICK"));
    EXPECT_EQ(queue.GetPendingAnimIndex(), -1);
    p.ReleaseModelAndFonts();
}

// Animation jobs pose the players on the worker pool while other jobs queue new animations on them.
class QvSoccerPlayerModelThreadsTest : public QvSoccerPlayerModelTest
{
};

TEST_F(QvSoccerPlayerModelThreadsTest, AnimationJobsPoseWhileTreeJobsQueue)
{
    constexpr int kPlayers = 4;
    std::vector<std::unique_ptr<CQvSoccerPlayer>> players;
    for (int i = 0; i < kPlayers; ++i)
    {
        players.push_back(std::make_unique<CQvSoccerPlayer>());
        MakePlayer(*players.back());
        players.back()->PlayAnimationByName("PASS");
    }
    CQvEThreadPool pool(3);
    int kicks = 0;
    for (int frame = 0; frame < 90; ++frame)
    {
        for (auto& p : players)
        {
            // The match frame's update, on this thread, under his lock.
            p->m_csUpdate.Enter();
            p->AdvanceAnimation(1.0f / 60.0f);
            for (const CQvSoccerPlayer::SAnimEvent& e : p->m_arrFrameEvents)
                kicks += e.m_strName == "KICK";
            p->m_arrFrameEvents.clear();
            p->m_csUpdate.Leave();
        }
        for (auto& p : players)
        {
            const uintptr_t user = reinterpret_cast<uintptr_t>(p.get());
            pool.Submit([](CQvEThreadPool::Thread*, uintptr_t u,
                           uintptr_t) { reinterpret_cast<CQvSoccerPlayer*>(u)->EvaluateAnimation(); },
                        user, 0);
            if (frame % 30 == 29)
                pool.Submit([](CQvEThreadPool::Thread*, uintptr_t u,
                               uintptr_t) { reinterpret_cast<CQvSoccerPlayer*>(u)->PlayAnimationByName("PASS"); },
                            user, 0);
        }
        pool.WaitAllDone();
    }
    // Three passes each: the first and the two queued by the jobs.
    EXPECT_EQ(kicks, 3 * kPlayers);
    for (auto& p : players)
        p->ReleaseModelAndFonts();
}

TEST(QvSoccerPlayerModelKitTest, AKeeperKitClashesOnlyWhenNearBothOutfieldKits)
{
    const std::vector<CQvEColor> red = {CQvEColor(0xFFCC0000)};
    const std::vector<CQvEColor> blue = {CQvEColor(0xFF0000CC)};
    const uint32_t state = g_RandomState;
    // Far from either kit (4000 or more): he keeps his kit.
    EXPECT_EQ(CQvSoccerPlayer::ChooseGoalkeeperLayout({CQvEColor(0xFF00CC00)}, red, blue, 7), -1);
    EXPECT_EQ(CQvSoccerPlayer::ChooseGoalkeeperLayout(red, red, {CQvEColor(0xFFFFFFFF)}, 7), -1);

    // Near both, with every layout near one of them: drawn among all eight with the seed.
    std::vector<CQvEColor> everything = red;
    for (int32_t l = 0; l < 8; ++l)
    {
        const char* templates[3];
        uint32_t colours[9];
        CQvSoccerPlayer::GetGoalkeeperLayout(l, templates, colours);
        everything.push_back(CQvEColor(colours[0]));
        everything.push_back(CQvEColor(colours[1]));
    }
    for (uint32_t seed : {1u, 2u, 12345u})
    {
        g_RandomState = seed;
        const uint32_t draw = RandomNext();
        g_RandomState = state;
        EXPECT_EQ(CQvSoccerPlayer::ChooseGoalkeeperLayout(red, everything, everything, seed), int32_t(draw % 8));
        // The generator is back where it was.
        EXPECT_EQ(g_RandomState, state);
    }

    // Both outfield kits in layout 2's visible colour: the draw never gives layout 2.
    const char* templates[3];
    uint32_t colours[9];
    CQvSoccerPlayer::GetGoalkeeperLayout(2, templates, colours);
    const std::vector<CQvEColor> lime = {CQvEColor(colours[1])};
    for (uint32_t seed = 0; seed < 40; ++seed)
        EXPECT_NE(CQvSoccerPlayer::ChooseGoalkeeperLayout(lime, lime, lime, seed), 2);
}

TEST(QvSoccerPlayerModelKitTest, TheBodyScaleFollowsHeightAndWeight)
{
    // 180 cm and 80 kg on a 1.8 m model: the world scale on every axis.
    const CQvEVector3 even = CQvSoccerPlayer::ComputeBodyScale(180, 80, 1.8f, 1.25f);
    EXPECT_FLOAT_EQ(even.x, 1.25f);
    EXPECT_FLOAT_EQ(even.y, 1.25f);
    EXPECT_FLOAT_EQ(even.z, 1.25f);
    // A taller player grows by a quarter less than his height says; a heavier one gets broader.
    const CQvEVector3 tall = CQvSoccerPlayer::ComputeBodyScale(198, 80, 1.8f, 1.0f);
    EXPECT_FLOAT_EQ(tall.y, 1.0f + 0.1f * 0.75f);
    EXPECT_GT(CQvSoccerPlayer::ComputeBodyScale(180, 95, 1.8f, 1.0f).x, even.x / 1.25f);
    // A height of 90 cm (or 100, where the formula divides by zero) is taken as the lowest sane height.
    for (int32_t height : {90, 100, 0})
    {
        const CQvEVector3 s = CQvSoccerPlayer::ComputeBodyScale(height, 80, 1.8f, 1.0f);
        EXPECT_TRUE(std::isfinite(s.x) && s.x > 0.0f) << height;
        EXPECT_TRUE(s == CQvSoccerPlayer::ComputeBodyScale(140, 80, 1.8f, 1.0f)) << height;
    }
}

} // namespace
