// Wall styles: models read from ".qom" files written here, moved to start at
// z = 0, measured in tiles and sorted; the height; a missing model; and the
// floor's slots when a style goes.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <utility>

#include "editor/floor/QvEFloor.h"
#include "editor/floor/QvEWallStyle.h"
#include "scene/ModelFixtures.h"
#include "scene/QvEScene.h"
#include "scene/SceneFixture.h"

namespace {

// A closed box, x 0..1, y 0..top, z from..to.
SQomMesh WallBox(const std::string& key, float from, float to, float top)
{
    SQomMesh m;
    m.key = key;
    for (int c = 0; c < 8; ++c)
        m.positions.push_back(CQvEVector3((c & 1) ? 1.0f : 0.0f, (c & 2) ? top : 0.0f, (c & 4) ? to : from));
    m.indices = {0, 1, 3, 0, 3, 2, 4, 7, 5, 4, 6, 7, 0, 5, 1, 0, 4, 5,
                 2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
    m.groups = {{36, 0, 8, "Rock"}};
    return m;
}

// The four sides of a box without its ends (x 0..1, y 0..top, z from..to), each face turning outwards.
SQomMesh WallTube(const std::string& key, float from, float to, float top)
{
    SQomMesh m;
    m.key = key;
    const float a = from, b = to, h = top;
    const CQvEVector3 faces[4][4] = {
        {{0, 0, a}, {0, 0, b}, {0, h, b}, {0, h, a}},
        {{1, 0, a}, {1, h, a}, {1, h, b}, {1, 0, b}},
        {{0, 0, a}, {1, 0, a}, {1, 0, b}, {0, 0, b}},
        {{0, h, a}, {0, h, b}, {1, h, b}, {1, h, a}},
    };
    for (const auto& face : faces)
    {
        const uint32_t base = static_cast<uint32_t>(m.positions.size());
        for (const CQvEVector3& p : face)
            m.positions.push_back(p);
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
            m.indices.push_back(base + i);
    }
    m.groups = {{24, 0, 16, "Rock"}};
    return m;
}

// Every edge of the model's triangles is met by one running the other way (positions compared).
bool IsClosed(const CQvEModel& model)
{
    const CQvESubModel& mesh = model.GetResource()->m_tMesh;
    std::map<std::pair<std::array<long, 3>, std::array<long, 3>>, int> edges;
    auto key = [&](uint32_t v) {
        const CQvEVector3 p = mesh.m_arrPositions[v];
        return std::array<long, 3>{std::lround(p.x * 1000), std::lround(p.y * 1000), std::lround(p.z * 1000)};
    };
    for (uint32_t i = 0; i + 2 < mesh.m_arrIndices.count; i += 3)
        for (int k = 0; k < 3; ++k)
            ++edges[{key(mesh.m_arrIndices[i + k]), key(mesh.m_arrIndices[i + (k + 1) % 3])}];
    for (const auto& [edge, count] : edges)
    {
        auto back = edges.find({edge.second, edge.first});
        if (back == edges.end() || back->second != count)
            return false;
    }
    return true;
}

} // namespace

class QvEWallStyleTest : public CModelFileTest
{
protected:
    void SetUp() override
    {
        CModelFileTest::SetUp();
        dir.Write("Models/long.qom", WriteQom(8, {WallBox("MOD_long", 2.0f, 6.4f, 3.4f)}, {}));
        dir.Write("Models/short.qom", WriteQom(8, {WallBox("MOD_short", -1.0f, 0.0f, 5.0f)}, {}));
        dir.Write("Models/tube.qom", WriteQom(8, {WallTube("MOD_tube", 2.0f, 6.4f, 3.0f)}, {}));
        dir.Write("Models/joint.qom", WriteQom(8, {WallBox("MOD_joint", 0.0f, 1.0f, 1.0f)}, {}));
    }
};

TEST_F(QvEWallStyleTest, ModelsStartAtZeroAreMeasuredAndSortedByLength)
{
    CQvEWallStyle style;
    style.m_arrModels.Append(CQvEString("long.qom"));
    style.m_arrModels.Append(CQvEString("short.qom"));
    style.m_arrJoints.Append(CQvEString("joint.qom"));
    style.ReInit();

    ASSERT_EQ(style.m_arrModelEntries.count, 2u);
    EXPECT_EQ(style.m_arrModelEntries[0].m_uLength, 1u);
    EXPECT_EQ(style.m_arrModelEntries[1].m_uLength, 4u);
    const CQvEModel& long0 = style.m_arrModelEntries[1].m_aVariants[0];
    EXPECT_STREQ(long0.GetKey(), "MOD_long");
    EXPECT_FLOAT_EQ(long0.GetBoundingBox().min.z, 0.0f);
    EXPECT_NEAR(long0.GetBoundingBox().max.z, 4.4f, 1e-5f);
    // The height is the first named model's top (3.4), a whole number.
    EXPECT_FLOAT_EQ(style.m_fHeight, 3.0f);
    // The variants are copies of their own.
    for (int k = 1; k < 4; ++k)
        EXPECT_NE(style.m_arrModelEntries[1].m_aVariants[k], long0);
    // The box is closed at z = 0 already: no face is added there.
    EXPECT_EQ(style.m_arrModelEntries[1].m_aVariants[1].GetResource()->m_arrGroups.count, 1u);
    ASSERT_EQ(style.m_arrJointModels.count, 1u);
    EXPECT_STREQ(style.m_arrJointModels[0].GetKey(), "MOD_joint");

    // Again: the shared model is not moved a second time.
    style.ReInit();
    ASSERT_EQ(style.m_arrModelEntries.count, 2u);
    EXPECT_NEAR(style.m_arrModelEntries[1].m_aVariants[0].GetBoundingBox().max.z, 4.4f, 1e-5f);
    EXPECT_EQ(style.m_arrModelEntries[1].m_uLength, 4u);
}

TEST_F(QvEWallStyleTest, CopiesAreClosedAtTheEndsOfARunUnlessTheStyleIsNatural)
{
    CQvEWallStyle style;
    style.m_arrModels.Append(CQvEString("tube.qom"));
    style.ReInit();
    ASSERT_EQ(style.m_arrModelEntries.count, 1u);
    const CQvEWallStyle::Model& entry = style.m_arrModelEntries[0];
    EXPECT_EQ(entry.m_uLength, 4u);
    EXPECT_FALSE(IsClosed(entry.m_aVariants[0]));
    EXPECT_EQ(entry.m_aVariants[0].GetResource()->m_arrGroups.count, 1u);
    // Closed at its start: the tube's length kept, a face of its own at z = 0.
    EXPECT_FALSE(IsClosed(entry.m_aVariants[1]));
    EXPECT_NEAR(entry.m_aVariants[1].GetBoundingBox().max.z, 4.4f, 1e-5f);
    ASSERT_EQ(entry.m_aVariants[1].GetResource()->m_arrGroups.count, 2u);
    EXPECT_EQ(entry.m_aVariants[1].GetResource()->m_arrGroups[1].m_uIndexCount, 6u);
    // Closed at its end: cut at its length in tiles.
    EXPECT_FALSE(IsClosed(entry.m_aVariants[2]));
    EXPECT_FLOAT_EQ(entry.m_aVariants[2].GetBoundingBox().max.z, 4.0f);
    EXPECT_FLOAT_EQ(entry.m_aVariants[2].GetBoundingBox().min.z, 0.0f);
    // Closed at both: nothing open is left.
    EXPECT_TRUE(IsClosed(entry.m_aVariants[3]));
    EXPECT_FLOAT_EQ(entry.m_aVariants[3].GetBoundingBox().max.z, 4.0f);

    // A natural style's copies are the model as it is.
    CModelFileTest::TearDown();
    CModelFileTest::SetUp();
    dir.Write("Models/tube.qom", WriteQom(8, {WallTube("MOD_tube", 2.0f, 6.4f, 3.0f)}, {}));
    CQvEWallStyle natural;
    natural.m_bNatural = true;
    natural.m_arrModels.Append(CQvEString("tube.qom"));
    natural.ReInit();
    ASSERT_EQ(natural.m_arrModelEntries.count, 1u);
    const CQvEModelResource& open = *natural.m_arrModelEntries[0].m_aVariants[0].GetResource();
    for (int k = 1; k < 4; ++k)
    {
        const CQvEModelResource& copy = *natural.m_arrModelEntries[0].m_aVariants[k].GetResource();
        EXPECT_EQ(copy.m_tMesh.m_arrIndices.count, open.m_tMesh.m_arrIndices.count) << k;
        EXPECT_EQ(copy.m_tBox, open.m_tBox) << k;
    }
}

TEST_F(QvEWallStyleTest, NoModelsOrAMissingOneLeaveHeightZeroAndNoEntry)
{
    CQvEWallStyle none;
    none.ReInit();
    EXPECT_EQ(none.m_arrModelEntries.count, 0u);
    EXPECT_FLOAT_EQ(none.m_fHeight, 0.0f);

    CQvEWallStyle missing;
    missing.m_arrModels.Append(CQvEString("gone.qom"));
    missing.m_arrModels.Append(CQvEString("short.qom"));
    missing.ReInit();
    ASSERT_EQ(missing.m_arrModelEntries.count, 1u);
    EXPECT_STREQ(missing.m_arrModelEntries[0].m_aVariants[0].GetKey(), "MOD_short");
    EXPECT_FLOAT_EQ(missing.m_fHeight, 5.0f);
}

TEST(QvEWallStyleSlotsTest, ADestroyedStyleLeavesNoSlotPointingAtIt)
{
    auto floor = std::make_unique<CQvEFloor>();
    ASSERT_EQ(CQvEFloor::GetCurrent(), floor.get());
    auto gone = std::make_unique<CQvEWallStyle>();
    CQvEWallStyle kept;
    floor->m_apWallStyleSlots[2] = gone.get();
    floor->m_apWallStyleSlots[5] = gone.get();
    floor->m_apWallStyleSlots[3] = &kept;
    gone.reset();
    for (uint32_t i = 0; i < CQvEFloor::WALL_STYLE_SLOTS; ++i)
        EXPECT_EQ(floor->m_apWallStyleSlots[i], i == 3 ? &kept : nullptr) << i;
    floor.reset();
    EXPECT_EQ(CQvEFloor::GetCurrent(), nullptr);
}

class QvEWallStyleFillTest : public SceneFixture
{
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        m_iSavedType = CQvEWallStyle::s_iType;
        CQvEWallStyle::s_iType =
            RegisterSceneType("wall_style", 0x3120, []() -> CQvEGenericObject* { return new CQvEWallStyle; });
        m_pScene = std::make_unique<CQvEScene>();
        m_pScene->MakeCurrent();
    }
    void TearDown() override
    {
        m_pScene.reset();
        CQvEScene::s_pCurrent = nullptr;
        CQvEWallStyle::s_iType = m_iSavedType;
        SceneFixture::TearDown();
    }
    CQvEWallStyle* Style(bool natural, float height)
    {
        auto* style = static_cast<CQvEWallStyle*>(m_pScene->CreateObject(CQvEWallStyle::s_iType));
        style->m_bNatural = natural;
        style->m_fHeight = height;
        return style;
    }

    int m_iSavedType = -1;
    std::unique_ptr<CQvEScene> m_pScene;
};

TEST_F(QvEWallStyleFillTest, NaturalStylesAndThoseAsHighAsTheWallsFillTheSlots)
{
    CQvEFloor floor;
    floor.m_fWallHeight = 3.0f;
    // No style yet: every slot stays empty.
    floor.FillWallStyleSlots();
    for (CQvEWallStyle* slot : floor.m_apWallStyleSlots)
        EXPECT_EQ(slot, nullptr);

    CQvEWallStyle* tall = Style(false, 4.0f);
    CQvEWallStyle* natural = Style(true, 0.0f);
    CQvEWallStyle* fitting = Style(false, 3.0f);
    floor.FillWallStyleSlots();
    EXPECT_EQ(floor.m_apWallStyleSlots[0], natural);
    EXPECT_EQ(floor.m_apWallStyleSlots[1], fitting);
    for (uint32_t k = 2; k < CQvEFloor::WALL_STYLE_SLOTS; ++k)
        EXPECT_EQ(floor.m_apWallStyleSlots[k], natural) << k;

    // None fits the new height: slot 0 keeps its style, and every slot names it.
    natural->m_bNatural = false;
    floor.m_fWallHeight = 5.0f;
    floor.FillWallStyleSlots();
    for (CQvEWallStyle* slot : floor.m_apWallStyleSlots)
        EXPECT_EQ(slot, natural);

    // Seven at most are taken.
    floor.m_fWallHeight = 4.0f;
    for (int i = 0; i < 8; ++i)
        Style(false, 4.0f);
    floor.FillWallStyleSlots();
    EXPECT_EQ(floor.m_apWallStyleSlots[0], tall);
    EXPECT_NE(floor.m_apWallStyleSlots[6], tall);
    EXPECT_NE(floor.m_apWallStyleSlots[6], nullptr);
}
