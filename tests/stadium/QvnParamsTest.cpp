// The weather object: day and night presets build their flares and
// shadows, the rain's strength steps towards targets drawn every 15 match
// minutes, the streaks drawn follow it, boots normalise and the fog thins
// in the dry.
#include <gtest/gtest.h>

#include <cmath>

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <string>

#include "app/QvendoApp.h"
#include "match/ball/QvBall.h"
#include "match/pitch/QvCamp.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/player/QvSoccerPlayerModel.h"
#include "match/states/QvMatchClock.h"
#include "match/team/QvSoccerTeam.h"
#include "render/QvEAppContext.h"
#include "render/ShaderSceneSupport.h"
#include "render/shaders/QvEShaderConstants.h"
#include "scene/model/QvEModelResource.h"
#include "stadium/CameraFilter.h"
#include "stadium/LensFlareInstance.h"
#include "stadium/MatchSceneEffects.h"
#include "stadium/NightShadows.h"
#include "stadium/QvnParams.h"

namespace {

class QvnParamsTest : public ShaderSceneTest
{
protected:
    CQvnParams* Params(bool day, float rain = 0.0f)
    {
        auto* params = dynamic_cast<CQvnParams*>(m_pScene->CreateObject(CQvnParams::s_iType));
        if (!params)
            return nullptr;
        CQvnParams::LightParams light;
        light.m_bShadowMaps = day;
        light.m_fRain = rain;
        light.m_fGrayScale = 0.2f;
        light.m_fContrast = 0.4f;
        light.m_tFogColor = CQvEColor(0.1f, 0.1f, 0.1f, 0.8f);
        params->m_arrLightParams.Append(light);
        return params;
    }

    // A pitch with two teams of eleven players, each with a model, and a ball.
    void Pitch()
    {
        m_pCamp = std::make_unique<CQvCamp>();
        for (int t = 0; t < 2; ++t)
        {
            auto* team = new CQvSoccerTeam;
            m_pCamp->m_arrTeams.Append(team);
            for (int i = 0; i < 11; ++i)
            {
                auto* player = new CQvSoccerPlayer;
                m_arrModels.push_back(std::make_unique<CQvSoccerPlayerModel>());
                player->m_pModel = m_arrModels.back().get();
                team->AddPlayer(player);
            }
        }
        m_pBall = std::make_unique<CQvBall>();
    }

    void SetUp() override
    {
        ShaderSceneTest::SetUp();
        CQvEModel::CreateCache();
        // The real match facts, read from the globals the tests set.
        QvnInstallMatchSceneHooks();
    }
    void TearDown() override
    {
        m_pCamp.reset();
        m_pBall.reset();
        qvfx::g_tMatchSceneHooks = qvfx::SMatchSceneHooks{};
        ShaderSceneTest::TearDown();
        CQvEModel::PurgeCache(true);
    }

    uint32_t Count(int type) const
    {
        const TQvEDArray<CQvEGenericObject*>* list = m_pScene->GetObjects(type);
        return list ? list->count : 0;
    }

    std::unique_ptr<CQvCamp> m_pCamp;
    std::unique_ptr<CQvBall> m_pBall;
    std::vector<std::unique_ptr<CQvSoccerPlayerModel>> m_arrModels;
};

} // namespace

TEST_F(QvnParamsTest, ADayPresetLightsOneFlareAndNoNightShadows)
{
    Pitch();
    m_pScene->CreateObject(CNightShadows::s_iType);
    CQvnParams* params = Params(true);
    ASSERT_NE(params, nullptr);
    params->ReInit();
    EXPECT_EQ(Count(CLensFlareInstance::s_iType), 1u);
    EXPECT_EQ(Count(CNightShadows::s_iType), 0u);
    auto* flare = static_cast<CLensFlareInstance*>((*m_pScene->GetObjects(CLensFlareInstance::s_iType))[0]);
    EXPECT_EQ(flare->m_DescName, "lens_flares_day");
    EXPECT_EQ(flare->m_vPosition, CQvEVector3(35.0f, 50.0f, 0.0f));
    // The sun stands 0.941 radians high.
    EXPECT_NEAR(params->m_vLightDir.y, std::sin(-0.941f), 1e-4f);
}

TEST_F(QvnParamsTest, ANightPresetLightsTwoFlaresAndEveryPlayerAndTheBallCastShadows)
{
    Pitch();
    CQvnParams* params = Params(false);
    ASSERT_NE(params, nullptr);
    params->ReInit();
    EXPECT_EQ(Count(CLensFlareInstance::s_iType), 2u);
    ASSERT_EQ(Count(CNightShadows::s_iType), 1u);
    auto* shadows = static_cast<CNightShadows*>((*m_pScene->GetObjects(CNightShadows::s_iType))[0]);
    ASSERT_EQ(shadows->m_arrCasters.count, 23u);
    EXPECT_EQ(shadows->m_arrCasters[22].m_pObject, m_pBall.get());

    // Initialised again (a new match, or the editor's "activate"): the lists are rebuilt, not added to.
    params->ReInit();
    EXPECT_EQ(Count(CLensFlareInstance::s_iType), 2u);
    EXPECT_EQ(shadows->m_arrCasters.count, 23u);
    // Back to day: the shadows go and one flare stays.
    params->m_arrLightParams[0].m_bShadowMaps = true;
    params->Activate(0);
    EXPECT_EQ(Count(CNightShadows::s_iType), 0u);
    EXPECT_EQ(Count(CLensFlareInstance::s_iType), 1u);
}

TEST_F(QvnParamsTest, OutsideAMatchInitLeavesTheSceneAloneButSetsTheCameraFiltersLook)
{
    auto* filter = dynamic_cast<CCameraFilter*>(m_pScene->CreateObject(CCameraFilter::s_iType));
    ASSERT_NE(filter, nullptr);
    CQvnParams* params = Params(false);
    ASSERT_NE(params, nullptr);
    params->ReInit();
    EXPECT_EQ(Count(CLensFlareInstance::s_iType), 0u);
    EXPECT_EQ(Count(CNightShadows::s_iType), 0u);
    EXPECT_FLOAT_EQ(filter->m_fGrayNear, 0.2f);
    EXPECT_FLOAT_EQ(filter->m_fGrayFar, 0.53f);
    EXPECT_FLOAT_EQ(filter->m_fContrast, 0.4f);
    // A preset index past the list falls back to the first.
    params->m_iCurrentLightParams = 7;
    params->ReInit();
    EXPECT_EQ(params->m_iCurrentLightParams, 0);
}

TEST_F(QvnParamsTest, BootProbabilitiesNormalise)
{
    CQvnParams* params = Params(true);
    ASSERT_NE(params, nullptr);
    for (float p : {1.0f, 1.0f, 2.0f})
    {
        CQvnParams::Boots boots;
        boots.m_fProbability = p;
        params->m_arrBoots.Append(boots);
    }
    params->ReInit();
    EXPECT_FLOAT_EQ(params->m_arrBoots[0].m_fNormalized, 0.25f);
    EXPECT_FLOAT_EQ(params->m_arrBoots[1].m_fNormalized, 0.25f);
    EXPECT_FLOAT_EQ(params->m_arrBoots[2].m_fNormalized, 0.5f);
}

TEST_F(QvnParamsTest, TheRainStepsByAFifteenthOfTheFrameTowardsTargetsDrawnEveryFifteenMinutes)
{
    CQvnParams* params = Params(true, 1.0f);
    ASSERT_NE(params, nullptr);
    params->ReInit();
    EXPECT_EQ(params->m_fRainFactor, 0.0f);
    EXPECT_EQ(params->m_fRainTarget, 0.0f);
    CQvMatchClock clock;
    ASSERT_EQ(g_pMatchClock, &clock);

    // Before minute 15 it stays dry.
    clock.m_iMinute = 14;
    params->FrameMove(1.0f);
    EXPECT_EQ(params->m_fRainTarget, 0.0f);
    EXPECT_EQ(params->m_fRainFactor, 0.0f);

    // Targets are 0, 0.5 or 1, drawn once per 15 minutes; the factor moves 1/15 of the step towards them.
    std::set<float> targets;
    for (int quarter = 1; quarter <= 40; ++quarter)
    {
        clock.m_iMinute = 15 * quarter;
        params->FrameMove(0.0f);
        const float target = params->m_fRainTarget;
        targets.insert(target);
        EXPECT_EQ(params->m_iLastRainMinute, 15 * quarter);
        clock.m_iMinute = 15 * quarter + 14;
        const float before = params->m_fRainFactor;
        params->FrameMove(1.5f);
        EXPECT_EQ(params->m_fRainTarget, target) << "drawn again before 15 minutes passed";
        const float expected = std::fabs(target - before) <= 0.1f ? target : before + (target > before ? 0.1f : -0.1f);
        EXPECT_NEAR(params->m_fRainFactor, expected, 1e-6f);
    }
    EXPECT_EQ(targets, (std::set<float>{0.0f, 0.5f, 1.0f}));
}

TEST_F(QvnParamsTest, TheRainFactorDecidesHowManyStreaksAreDrawnFromAModelBuiltAtItsFirstFrame)
{
    EXPECT_EQ(CQvnParams::VisibleQuads(CQvnParams::kRainQuads, 0.5f), 50000u);
    EXPECT_EQ(CQvnParams::VisibleQuads(CQvnParams::kRainQuads, 0.0f), 0u);
    EXPECT_EQ(CQvnParams::VisibleQuads(CQvnParams::kRainQuads, 1.0f), CQvnParams::kRainQuads);
    EXPECT_EQ(CQvnParams::VisibleQuads(3, 0.5f), 2u);

    // Reading and initialising build no weather: a dry set never builds any.
    CQvnParams* params = Params(true);
    ASSERT_NE(params, nullptr);
    params->ReInit();
    CQvMatchClock clock;
    params->FrameMove(0.0f);
    auto quads = [](const CQvEModel& model) {
        const CQvEModelResource* res = model.GetResource();
        return res ? res->m_tMesh.m_arrPositions.count / 4 : 0u;
    };
    EXPECT_EQ(quads(params->m_tRainModel), 0u);
    EXPECT_EQ(quads(params->m_tSnowModel), 0u);

    // The first frame under rain builds the rain's model, that many quads of six indices each, once.
    params->m_arrLightParams[0].m_fRain = 1.0f;
    params->ReInit();
    EXPECT_EQ(quads(params->m_tRainModel), 0u);
    params->FrameMove(0.0f);
    const CQvEModelResource* rain = params->m_tRainModel.GetResource();
    ASSERT_NE(rain, nullptr);
    ASSERT_EQ(rain->m_arrGroups.count, 1u);
    EXPECT_EQ(rain->m_arrGroups[0].m_uIndexCount, CQvnParams::kRainQuads * 6);
    EXPECT_EQ(quads(params->m_tRainModel), CQvnParams::kRainQuads);
    EXPECT_EQ(quads(params->m_tSnowModel), 0u);
    const CQvEVector3 first = rain->m_tMesh.m_arrPositions[0];
    params->ReInit();
    params->FrameMove(0.0f);
    EXPECT_EQ(quads(params->m_tRainModel), CQvnParams::kRainQuads);
    EXPECT_EQ(params->m_tRainModel.GetResource()->m_tMesh.m_arrPositions[0], first) << "built again";
    // Inside the cube of side 40 around the origin.
    CQvEBox box;
    for (const CQvEVector3& p : rain->m_tMesh.m_arrPositions)
        box.AddPoint(p);
    EXPECT_GE(box.min.x, -20.1f);
    EXPECT_LE(box.max.z, 20.1f);

    // Snow, drawn where it does not rain, builds its own.
    params->m_arrLightParams[0].m_fRain = 0.0f;
    params->m_arrLightParams[0].m_fSnow = 1.0f;
    params->FrameMove(0.0f);
    EXPECT_EQ(quads(params->m_tSnowModel), CQvnParams::kSnowQuads);
}

TEST_F(QvnParamsTest, TheFogValuesReachTheGamesFogContextAndThinInTheDryOnlyUnderRainOrSnow)
{
    // The game's "fog" context declares the values the weather writes.
    const std::string text = ReadFixture("../../game/Effects/shader_contexts.txt");
    const size_t name = text.find("\"fog\"");
    ASSERT_NE(name, std::string::npos);
    std::unique_ptr<CQvEGenericObject> context(ReadObject(CQvEAppContext::s_iType, text.substr(text.rfind('{', name))));
    ASSERT_NE(context, nullptr);
    static_cast<CQvEAppContext*>(context.get())->Init();
    const int fog = qvfx::FindShaderContextVariable("g_colFog");
    const int fogMin = qvfx::FindShaderContextVariable("g_fFogDistMin");
    const int fogInv = qvfx::FindShaderContextVariable("g_fFogDistIntervalInv");
    ASSERT_GE(fog, 0);
    ASSERT_GE(fogMin, 0);
    ASSERT_GE(fogInv, 0);
    auto value = [](int index, int component) {
        float v[4] = {};
        const TQvEDArray<uint8_t>* bytes = QvEGlobalConstantValue(index);
        std::memcpy(v, bytes->data, std::min<size_t>(bytes->count, sizeof v));
        return v[component];
    };

    Pitch();
    CQvMatchClock clock;
    CQvnParams* params = Params(true, 0.0f);
    ASSERT_NE(params, nullptr);
    params->m_arrLightParams[0].m_fFogMinDist = 30.0f;
    params->m_arrLightParams[0].m_fFogMaxDist = 80.0f;
    params->ReInit();
    EXPECT_FLOAT_EQ(value(fogMin, 0), 30.0f);
    EXPECT_FLOAT_EQ(value(fogInv, 0), 0.02f);
    params->FrameMove(0.0f);
    EXPECT_FLOAT_EQ(value(fog, 3), 0.8f);
    params->m_arrLightParams[0].m_fRain = 1.0f;
    params->FrameMove(0.0f);
    EXPECT_FLOAT_EQ(value(fog, 3), 0.4f);
    // Equal distances give no interval rather than a division by zero.
    params->m_arrLightParams[0].m_fFogMaxDist = 30.0f;
    params->ReInit();
    EXPECT_EQ(value(fogInv, 0), 0.0f);
}

TEST_F(QvnParamsTest, TheBakedLightIsFullByDayAndFadesAwayFromThePitchAtNight)
{
    EXPECT_EQ(CQvnParams::BakedLight(CQvEVector3(80.0f, 10.0f, 90.0f), true), 1.0f);
    EXPECT_EQ(CQvnParams::BakedLight(CQvEVector3(10.0f, 0.0f, 20.0f), false), 1.0f);
    const float stand = CQvnParams::BakedLight(CQvEVector3(60.0f, 10.0f, 0.0f), false);
    EXPECT_LT(stand, 1.0f);
    EXPECT_GE(CQvnParams::BakedLight(CQvEVector3(500.0f, 10.0f, 500.0f), false), 0.4f);
}
