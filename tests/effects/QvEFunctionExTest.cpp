// The curves of the effects over their time: the stretch of key times, and
// the preparation that shakes, lights, shader animations and particle systems
// make after an effect file is read by name.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "effects/QvEEffect.h"
#include "effects/QvEEffectResource.h"
#include "effects/QvEFunctionEx.h"
#include "effects/QvELightEffect.h"
#include "effects/QvEParticleParams.h"
#include "effects/QvEParticleSystem.h"
#include "effects/QvEShaderFX.h"
#include "effects/QvEShake.h"
#include "scene/SceneTestSupport.h"
#include "support/FileFixtures.h"
#include "support/RegistryScene.h"

namespace {

std::vector<float> Times(const CQvEVector2Array& curve)
{
    std::vector<float> times;
    for (const CQvEVector2& key : curve)
        times.push_back(key.x);
    return times;
}

CQvEVector2Array Curve(const std::vector<float>& times)
{
    CQvEVector2Array curve;
    for (float t : times)
        curve.Append(CQvEVector2(t, 1.0f));
    return curve;
}

} // namespace

TEST(QvEFunctionExTest, KeyTimesStretchToTheDurationOnlyWhenTheyCan)
{
    struct Case
    {
        std::vector<float> keys;
        float duration;
        std::vector<float> expected;
    };
    const Case cases[] = {
        {{0.0f, 0.5f, 1.0f}, 2.0f, {0.0f, 1.0f, 2.0f}}, // stretched
        {{0.0f, 2.0f, 4.0f}, 1.0f, {0.0f, 0.5f, 1.0f}}, // and shrunk
        {{0.0f, 1.0f}, 1.0f, {0.0f, 1.0f}},             // already ends at the duration
        {{0.5f}, 3.0f, {0.5f}},                         // one key: a constant
        {{0.0f, 1.0f}, 1.1920929e-7f, {0.0f, 1.0f}},    // no duration to speak of
        {{0.0f, 1.0f}, -2.0f, {0.0f, 1.0f}},            // nor a negative one
        {{0.0f, 0.0f}, 2.0f, {0.0f, 0.0f}},             // a last key at 0 cannot be stretched
        {{}, 2.0f, {}},
    };
    for (const Case& c : cases)
    {
        CQvEVector2Array curve = Curve(c.keys);
        QvEStretchKeyTimes(curve, c.duration);
        EXPECT_EQ(Times(curve), c.expected) << "duration " << c.duration;
    }

    CQvEColorFunction colours;
    colours.SetConstantColor(CQvEColor(1.0f, 0.0f, 0.0f, 1.0f));
    QvEStretchKeyTimes(colours, 0.6f);
    ASSERT_EQ(colours.m_arrColors.count, 2u);
    EXPECT_FLOAT_EQ(colours.m_arrColors[1].m_fTime, 0.6f);
    EXPECT_EQ(colours.m_arrColors[1].m_tColor.r, 1.0f);
}

class QvEFunctionExAfterReadTest : public SceneStateTest
{
protected:
    void SetUp() override
    {
        SceneStateTest::SetUp();
        m_pWorld = std::make_unique<CRegistryScene>();
    }

    void TearDown() override
    {
        m_pWorld.reset();
        SceneStateTest::TearDown();
    }

    template <class T> T* SubEffect(CQvEEffectResource& effect)
    {
        for (CQvESubEffect* s : effect.m_arrSubEffects)
            if (auto* found = dynamic_cast<T*>(s))
                return found;
        return nullptr;
    }

    CPackageFixture m_tFiles;
    std::unique_ptr<CRegistryScene> m_pWorld;
};

TEST_F(QvEFunctionExAfterReadTest, AnEffectReadByNameStretchesItsCurvesAndFindsItsShaderConstantsAndImage)
{
    m_tFiles.Dir().Write("Effects/Glowing.qobj", "EFFECT\n{\n property_struct constants\n {\n"
                                                 "  array<property_instance> properties { { \"float\" \"g_fGlow\" } }\n"
                                                 " }\n}\n");
    m_tFiles.Dir().Write("Shaders/glow.qobj",
                         "SHADER\n{\n string name \"glow\"\n resource_ex_effect effect \"Glowing\"\n}\n");
    // The scene's particle parameters hold the images that particle systems name.
    auto* params = static_cast<CQvEParticleParams*>(m_pWorld->Scene().CreateObject(CQvEParticleParams::s_iType));
    ASSERT_NE(params, nullptr);
    params->m_arrImages.SetCount(2);
    params->m_arrImages[0].m_BitmapName = "spark";
    params->m_arrImages[1].m_BitmapName = "Smoke";

    const char* points = "function function { array<vector2> points { { 0 0 } { 0.5 1 } { 1 0 } } }";
    std::string fx = "FX\n{\n array<sub_effect> subeffects\n {\n";
    fx += std::string("  \"shake\" { float max_system_time 2.0 function_ex physic_radius { float value 1 ") + points +
          " } }\n";
    fx += std::string("  \"light_effect\" { float max_system_time 3.0 function_ex color_intensity { ") + points +
          " } function_ex range { " + points + " } }\n";
    fx += std::string("  \"shader_fx\" { resource_shader shader \"glow\" array<shaderfx_float_param> float_params"
                      " { { string name \"G_FGLOW\" function_ex function { ") +
          points + " } } { string name \"g_fMissing\" } } float max_system_time 4.0 }\n";
    fx += std::string(
              "  \"particle_system\" { string image \"smoke\" float max_system_time 5.0 function_ex start_vel { ") +
          points + " } function_ex size { " + points + " } function_ex max_part_time { float value 0.25 } }\n";
    fx += " }\n}\n";
    m_tFiles.Dir().Write("Fxs/boom.qobj", fx);

    CQvEEffect effect("boom");
    CQvEEffectResource* resource = effect.Get();
    ASSERT_NE(resource, nullptr);
    ASSERT_EQ(resource->m_arrSubEffects.count, 4u);

    const CQvEShake* shake = SubEffect<CQvEShake>(*resource);
    ASSERT_NE(shake, nullptr);
    EXPECT_EQ(Times(shake->m_tPhysicRadius.m_tFunction), (std::vector<float>{0.0f, 1.0f, 2.0f}));

    const CQvELightEffect* light = SubEffect<CQvELightEffect>(*resource);
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(Times(light->m_tColorIntensity.m_tFunction), (std::vector<float>{0.0f, 1.5f, 3.0f}));
    EXPECT_EQ(Times(light->m_tRange.m_tFunction), (std::vector<float>{0.0f, 1.5f, 3.0f}));

    const CQvEShaderFX* shader = SubEffect<CQvEShaderFX>(*resource);
    ASSERT_NE(shader, nullptr);
    ASSERT_EQ(shader->m_arrFloatParams.count, 2u);
    EXPECT_EQ(shader->m_arrFloatParams[0].m_iConstant, 0) << "found without regard to case";
    EXPECT_EQ(shader->m_arrFloatParams[1].m_iConstant, -1) << "the shader has no such constant";
    EXPECT_EQ(Times(shader->m_arrFloatParams[0].m_tFunction.m_tFunction), (std::vector<float>{0.0f, 2.0f, 4.0f}));

    const CQvEParticleSystem* particles = SubEffect<CQvEParticleSystem>(*resource);
    ASSERT_NE(particles, nullptr);
    EXPECT_EQ(particles->m_iImage, 1);
    // The emitter's curves run over the system's time, a particle's own over its life.
    EXPECT_EQ(Times(particles->m_tStartVel.m_tFunction), (std::vector<float>{0.0f, 2.5f, 5.0f}));
    EXPECT_EQ(Times(particles->m_tSize.m_tFunction), (std::vector<float>{0.0f, 0.125f, 0.25f}));
}

TEST_F(QvEFunctionExAfterReadTest, AParticleSystemWithoutItsImageOrParametersFindsNone)
{
    m_tFiles.Dir().Write("Fxs/puff.qobj",
                         "FX { array<sub_effect> subeffects { \"particle_system\" { string image \"smoke\" } } }");
    CQvEEffect effect("puff");
    ASSERT_NE(effect.Get(), nullptr);
    const CQvEParticleSystem* particles = SubEffect<CQvEParticleSystem>(*effect.Get());
    ASSERT_NE(particles, nullptr);
    EXPECT_EQ(particles->m_iImage, -1);
}
