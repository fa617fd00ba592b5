// The render manager's light choice and hand-over: light limits by vertex
// shader version, directional lights first, the counts in the context key,
// culling against the visible box, the ambient sum and its attenuation.
#include <gtest/gtest.h>

#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "render/QvEContextKey.h"
#include "render/QvERenderManager.h"
#include "scene/model/QvEModel.h"
#include "scene/model/QvEModelResource.h"

using namespace qvtest;
using Light = CQvERenderManager::Light;

namespace {

Light Directional(float r, float dy = -1.0f)
{
    Light l;
    l.m_uType = 3;
    l.m_fColor[0] = l.m_fColor[1] = l.m_fColor[2] = r;
    l.m_vDirection = CQvEVector3(0.0f, dy, 0.0f);
    return l;
}

Light Point(float x, float range = 1.0f, float colour = 1.0f)
{
    Light l;
    l.m_uType = 1;
    l.m_vPosition = CQvEVector3(x, 0.0f, 0.0f);
    l.m_fRange = range;
    l.m_fColor[0] = l.m_fColor[1] = l.m_fColor[2] = colour;
    return l;
}

// Types of a list, 'd' for directional and 'p' for the others.
std::string Kinds(const TQvEDArray<Light>& lights, uint32_t n)
{
    std::string out;
    for (uint32_t i = 0; i < n; ++i)
        out += lights[i].IsDirectional() ? 'd' : 'p';
    return out;
}

class RenderManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_iSavedLevel = g_iQvEDynamicLighting;
        g_uShaderContextKey = 0;
        manager.m_tVisibleBox = CQvEBox(CQvEVector3(-10, -10, -10), CQvEVector3(10, 10, 10));
    }
    void TearDown() override
    {
        g_iQvEDynamicLighting = m_iSavedLevel;
        g_uShaderContextKey = 0;
    }

    CQvERenderManager manager;
    int32_t m_iSavedLevel = 1;
};

} // namespace

TEST_F(RenderManagerTest, LightLimitFollowsTheVertexShaderVersion)
{
    CDeviceRig rig;
    ASSERT_TRUE(rig.Make());
    const struct
    {
        DWORD version;
        uint32_t limit;
    } cases[] = {{0xFFFE0200u, 5}, {0xFFFE0201u, 13}, {0xFFFE0300u, 13}, {0xFFFE0101u, 5}};
    for (const auto& c : cases)
    {
        rig->m_uVertexShaderVersion = c.version;
        EXPECT_EQ(CQvERenderManager().m_uLightLimit, c.limit) << std::hex << c.version;
    }
}

TEST_F(RenderManagerTest, HandOverPutsDirectionalLightsFirstAndCountsThemInTheKey)
{
    manager.m_uLightLimit = 5;
    g_uShaderContextKey = 0xFFFFFFFFu;
    TQvEDArray<Light> list;
    for (Light l : {Point(1), Point(2), Point(3), Directional(0.5f), Directional(0.7f)})
        list.Append(l);
    manager.SetLights(list);
    EXPECT_EQ(Kinds(manager.m_arrSelected, manager.m_arrSelected.count), "ddppp");
    EXPECT_FLOAT_EQ(manager.m_arrSelected[1].m_fColor[0], 0.7f);
    EXPECT_EQ(manager.m_arrSelected[2].m_vPosition.x, 1.0f);
    EXPECT_EQ((g_uShaderContextKey >> 2) & 0xF, 2u);
    EXPECT_EQ((g_uShaderContextKey >> 6) & 0xF, 3u);
    EXPECT_EQ(g_uShaderContextKey | 0x3FCu, 0xFFFFFFFFu);

    // Only the first five of seven take part, whatever their types.
    list.Append(Directional(0.1f));
    list.Append(Directional(0.2f));
    manager.SetLights(list);
    EXPECT_EQ(Kinds(manager.m_arrSelected, manager.m_arrSelected.count), "ddppp");

    manager.SetNoLights();
    EXPECT_EQ(g_uShaderContextKey & 0x3FCu, 0u);
    EXPECT_EQ(manager.m_arrSelected.count, 0u);
    for (uint32_t i = 0; i < manager.m_arrSelected.capacity; ++i)
    {
        EXPECT_EQ(manager.m_arrSelected.data[i].m_uType, 0u);
        EXPECT_EQ(manager.m_arrSelected.data[i].m_fColor[0], 0.0f);
    }
}

TEST_F(RenderManagerTest, ShortSelections)
{
    manager.m_uLightLimit = 2;
    for (Light l : {Point(1), Directional(0.5f), Point(2), Directional(0.7f)})
        manager.m_arrLights.Append(l);
    manager.SetDirectionalLightsOnly();
    EXPECT_EQ(Kinds(manager.m_arrSelected, manager.m_arrSelected.count), "dd");
    manager.SetFirstLights();
    EXPECT_EQ(Kinds(manager.m_arrSelected, manager.m_arrSelected.count), "dp");
    EXPECT_EQ((g_uShaderContextKey >> 2) & 0xFF, 0x11u);
}

TEST_F(RenderManagerTest, FrameLightChoiceTable)
{
    struct SCase
    {
        const char* what;
        int level;
        uint32_t limit;
        std::vector<Light> configured;
        std::string kinds;
        float ambient;
        float firstPointColour; // -1: no point light to look at
    };
    const std::vector<SCase> cases = {
        {"no light, level 0: a grey light pointing down", 0, 5, {}, "d", 0.33f, -1.0f},
        {"no light, level 1: black light and a placeholder", 1, 5, {}, "dp", 0.0f, 0.0f},
        {"four points, limit 3: two stay", 1, 3, {Point(1), Point(2), Point(3), Point(4)}, "pp", 0.0f, 1.0f},
        {"points outside the visible box are culled", 1, 5, {Point(50), Point(60, 5)}, "p", 0.0f, 0.0f},
        {"a box edge touched counts", 1, 5, {Point(11, 1)}, "p", 0.0f, 1.0f},
        {"level 0 drops point lights", 0, 5, {Point(1), Directional(0.1f)}, "d", 0.33f, -1.0f},
        {"bright sun: attenuation bottoms out at 0.2", 1, 5, {Directional(0.9f), Point(1)}, "dp", 0.9f, 0.2f},
        {"a light pointing up raises the factor to 1", 1, 5, {Directional(0.5f, 1.0f), Point(1)}, "dp", -0.5f, 1.0f},
    };
    for (const SCase& c : cases)
    {
        CQvERenderManager m;
        m.m_tVisibleBox = manager.m_tVisibleBox;
        g_iQvEDynamicLighting = c.level;
        m.m_uLightLimit = c.limit;
        for (const Light& l : c.configured)
            m.m_arrLights.Append(l);
        m.ChooseFrameLights();
        EXPECT_EQ(Kinds(m.m_arrWorking, m.m_arrWorking.count), c.kinds) << c.what;
        EXPECT_NEAR(m.m_fAmbientSum[0], c.ambient, 1e-6f) << c.what;
        EXPECT_EQ(m.m_fAmbientSum[3], 1.0f);
        for (const Light& l : m.m_arrWorking)
            if (!l.IsDirectional())
            {
                EXPECT_NEAR(l.m_fColor[0], c.firstPointColour, 1e-6f) << c.what;
                break;
            }
    }
}

TEST_F(RenderManagerTest, DefaultLightStaysConfiguredAndTheConfiguredAmbientIsAdded)
{
    g_iQvEDynamicLighting = 1;
    manager.m_fAmbient[0] = 0.25f;
    manager.ChooseFrameLights();
    ASSERT_EQ(manager.m_arrLights.count, 1u);
    EXPECT_EQ(manager.m_arrLights[0].m_uType, 3u);
    EXPECT_EQ(manager.m_arrLights[0].m_vDirection, CQvEVector3(0, -1, 0));
    EXPECT_FLOAT_EQ(manager.m_fAmbientSum[0], 0.25f);
    // The placeholder has range 1 and stays black.
    ASSERT_EQ(manager.m_arrWorking.count, 2u);
    EXPECT_EQ(manager.m_arrWorking[1].m_fRange, 1.0f);
    EXPECT_EQ(manager.m_arrWorking[1].m_fColor[2], 0.0f);
    manager.Clear();
    EXPECT_EQ(manager.m_arrLights.count, 0u);
    EXPECT_EQ(manager.m_fAmbient[0], 0.0f);
}

TEST(RenderManagerRunTimeModelsTest, UniqueNamesFromTheTimeAndACounter)
{
    CQvEModel::CreateCache();
    CQvEModel a, b;
    a.CreateUnique();
    b.CreateUnique();
    const std::regex form("[0-9]{12}_[0-9]+");
    EXPECT_TRUE(std::regex_match(a.GetFileName(), form)) << a.GetFileName();
    EXPECT_NE(std::string(a.GetFileName()), std::string(b.GetFileName()));
    ASSERT_NE(a.GetResource(), nullptr);
    EXPECT_NE(a.GetResource(), b.GetResource());
    EXPECT_TRUE(a.GetResource()->m_uFlags & QV_MODEL_NO_FILE);
    EXPECT_EQ(a.GetResource()->m_tMesh.m_arrPositions.count, 0u);
}

TEST(RenderManagerBoxHelpersTest, IntersectsIsInclusiveAndRefusesNaN)
{
    const CQvEBox unit(CQvEVector3(0, 0, 0), CQvEVector3(1, 1, 1));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        CQvEBox other;
        bool expected;
    } cases[] = {
        {CQvEBox(CQvEVector3(1, 1, 1), CQvEVector3(2, 2, 2)), true},
        {CQvEBox(CQvEVector3(1.001f, 0, 0), CQvEVector3(2, 1, 1)), false},
        {CQvEBox(CQvEVector3(0.2f, 0.2f, 0.2f), CQvEVector3(0.3f, 0.3f, 0.3f)), true},
        {CQvEBox(CQvEVector3(0, nan, 0), CQvEVector3(1, 1, 1)), false},
        {CQvEBox::FromSphere(CQvEVector3(2, 0.5f, 0.5f), 1.0f), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(unit.Intersects(c.other), c.expected);
    EXPECT_EQ(CQvEBox::FromSphere(CQvEVector3(2, 0, 0), 0.5f).min, CQvEVector3(1.5f, -0.5f, -0.5f));
}
