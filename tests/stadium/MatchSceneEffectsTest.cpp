// The match scene's own object types: a scene file naming each builds the
// right class, the late effects keep their fixed order, an unknown type is
// refused with a trace line, and the effects' random stream leaves the
// game's untouched.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstring>

#include <string>
#include <typeinfo>
#include <vector>

#include "core/QvECrc32.h"
#include "match/view/AdvertisingTexture.h"
#include "match/view/QvCrowd.h"
#include "match/view/QvnIntroCameras.h"
#include "match/view/QvnMatchReplay.h"
#include "matchsim/CommentsParams.h"
#include "render/QvEImageBasedAntiAliasing.h"
#include "render/ShaderSceneSupport.h"
#include "scene/QvESceneCommon.h"
#include "screens/QvnConsoleManager.h"
#include "stadium/CameraFilter.h"
#include "stadium/FieldShields.h"
#include "stadium/LensFlareDesc.h"
#include "stadium/LensFlareInstance.h"
#include "stadium/LightAmbient.h"
#include "stadium/LightDir.h"
#include "stadium/MatchSceneEffects.h"
#include "stadium/NightShadows.h"
#include "stadium/QvnParams.h"
#include "stadium/QvnPlayerPositioning.h"
#include "stadium/QvnStadiumParams.h"
#include "stadium/QvnVignette.h"
#include "stadium/TexCoordShader.h"
#include "support/FileFixtures.h"
#include "support/TraceCapture.h"

namespace {

int TypeOf(const char* name)
{
    std::string upper(name);
    for (char& c : upper)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return CQvEScene::FindTypeByName(upper.c_str());
}

class MatchSceneEffectsTest : public ShaderSceneTest
{
};

struct SNamedType
{
    const char* name;
    const std::type_info& type;
};

// Every game type that a scene file may name (the console, the ball, pitch,
// goal, stadium and player models are made by their owners, not by files).
const SNamedType kTypes[] = {
    {"match_replay", typeid(CQvnMatchReplay)},
    {"vignette", typeid(CQvnVignette)},
    {"crowd", typeid(CQvCrowd)},
    {"light_dir", typeid(CLightDir)},
    {"light_ambient", typeid(CLightAmbient)},
    {"player_positioning", typeid(CQvnPlayerPositioning)},
    {"qvn_camera_filter", typeid(CCameraFilter)},
    {"night_shadows", typeid(CNightShadows)},
    {"field_shields", typeid(CFieldShields)},
    {"qvn_params", typeid(CQvnParams)},
    {"stadium_params", typeid(CQvnStadiumParams)},
    {"intro_cameras", typeid(CQvnIntroCameras)},
    {"advertising_texture", typeid(CAdvertisingTexture)},
    {"lens_flare_desc", typeid(CLensFlareDesc)},
    {"lens_flare_instance", typeid(CLensFlareInstance)},
    {"tex_coord_shader", typeid(CTexCoordShader)},
    {"comments_params", typeid(CCommentsParams)},
};

} // namespace

TEST_F(MatchSceneEffectsTest, ASceneFileNamingEveryTypeBuildsItsClassAndTheLateEffectsKeepTheirOrder)
{
    CPackageFixture fixture;
    std::string text;
    // Written in the reverse of the late order, with an unknown type among them.
    for (auto it = std::rbegin(kTypes); it != std::rend(kTypes); ++it)
        text += std::string(it->name) + "\n{\n}\n";
    text += "qvn_weather_machine\n{\n\tfloat rain 1\n}\n";
    fixture.Dir().Write("match.qet", text);
    CTraceCapture trace;
    ASSERT_TRUE(m_pScene->Read("match.qet"));

    for (const SNamedType& t : kTypes)
    {
        const int type = TypeOf(t.name);
        ASSERT_GE(type, 0) << t.name;

        const TQvEDArray<CQvEGenericObject*>* list = m_pScene->GetObjects(type);
        ASSERT_TRUE(list && list->count == 1) << t.name;
        EXPECT_EQ(typeid(*(*list)[0]), t.type) << t.name;
    }
    EXPECT_TRUE(trace.Contains("#\xA1[Engine] En 'match.qet' tipo de objeto 'QVN_WEATHER_MACHINE' no reconocido."));

    // The scene's special list runs the late effects in this order.
    const char* late[] = {"night_shadows", "field_shields",       "qvn_params",        "lens_flare_instance",
                          "vignette",      "advertising_texture", "qvn_camera_filter", "match_replay"};
    std::vector<std::string> order;
    for (CQvE3DObject* object : m_pScene->m_arrSpecialObjects)
        for (const char* name : late)
            if (object->m_iType == TypeOf(name))
                order.push_back(name);
    EXPECT_EQ(order, std::vector<std::string>(std::begin(late), std::end(late)));
    const int aa = CQvEImageBasedAntiAliasing::s_iType;
    EXPECT_LT(g_tSceneCommon.GetSpecialRank(CQvnParams::s_iType), g_tSceneCommon.GetSpecialRank(aa));
    EXPECT_LT(g_tSceneCommon.GetSpecialRank(aa), g_tSceneCommon.GetSpecialRank(CLensFlareInstance::s_iType));
}

TEST_F(MatchSceneEffectsTest, TheFirstObjectOfATypeIsMadeOnDemandOnlyWhenAsked)
{
    EXPECT_EQ(qvfx::FirstOf<CQvnStadiumParams>(m_pScene.get(), false), nullptr);
    CQvnStadiumParams* made = qvfx::FirstOf<CQvnStadiumParams>(m_pScene.get(), true);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(qvfx::FirstOf<CQvnStadiumParams>(m_pScene.get(), true), made);
    EXPECT_EQ(m_pScene->GetObjects(CQvnStadiumParams::s_iType)->count, 1u);
    EXPECT_EQ(qvfx::FirstOf<CQvnStadiumParams>(nullptr, true), nullptr);
}

TEST_F(MatchSceneEffectsTest, EffectsDrawFromTheirOwnStreamSoTheGamesDrawsDoNotDependOnThem)
{
    g_RandomState = 1234;
    const uint32_t a = RandomNext();
    const uint32_t b = RandomNext();

    g_RandomState = 1234;
    const uint32_t first = RandomNext();
    uint32_t effectDraw = 0;
    {
        qvfx::CEffectRandomScope stream;
        effectDraw = RandomNext();
        RandomNext();
    }
    EXPECT_EQ(first, a);
    EXPECT_EQ(RandomNext(), b);
    // The same algorithm over a state of its own, which carries on between scopes.
    qvfx::CEffectRandomScope::Seed(1234);
    {
        qvfx::CEffectRandomScope stream;
        EXPECT_EQ(RandomNext(), a);
    }
    {
        qvfx::CEffectRandomScope stream;
        EXPECT_EQ(RandomNext(), b);
    }
    (void)effectDraw;
}

TEST_F(MatchSceneEffectsTest, TheFastSquareRootIsTheBitShiftApproximation)
{
    // Exact on even powers of two, within a few percent elsewhere.
    EXPECT_EQ(qvfx::FastSqrt(4.0f), 2.0f);
    EXPECT_EQ(qvfx::FastSqrt(1.0f), 1.0f);
    for (float x : {2.0f, 10.0f, 0.3f, 12345.0f})
        EXPECT_NEAR(qvfx::FastSqrt(x), std::sqrt(x), std::sqrt(x) * 0.07f) << x;
}

TEST_F(MatchSceneEffectsTest, ShaderContextValuesGrowTheirBufferAndIgnoreUnknownNames)
{
    const int index = QvEDeclareGlobalConstant("g_fTestContextValue", CQvEPropertyFloat::Instance());
    ASSERT_GE(index, 0);
    qvfx::SetShaderContextFloat(index, 2.5f);
    const TQvEDArray<uint8_t>* bytes = QvEGlobalConstantValue(index);
    ASSERT_NE(bytes, nullptr);
    float value = 0.0f;
    std::memcpy(&value, bytes->data, 4);
    EXPECT_EQ(value, 2.5f);
    const float colour[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    qvfx::SetShaderContextVector(index, colour);
    ASSERT_GE(QvEGlobalConstantValue(index)->count, 16u);
    float back[4];
    std::memcpy(back, QvEGlobalConstantValue(index)->data, 16);
    EXPECT_EQ(back[3], 0.4f);
    qvfx::SetShaderContextFloat(-1, 1.0f);
    EXPECT_EQ(qvfx::FindShaderContextVariable("g_fNoSuchContextValue"), -1);
}
