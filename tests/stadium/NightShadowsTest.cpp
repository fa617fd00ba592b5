// Night shadows: atlas cells for the visible casters (the nearest 25 when
// more are visible), the ten quads of a caster and their alpha by distance
// from each side's floodlights.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "render/QvEBatchRender.h"
#include "stadium/MatchSceneEffects.h"
#include "stadium/NightShadows.h"

namespace {

struct SCasters
{
    std::vector<std::unique_ptr<CQvE3DObject>> objects;
    CNightShadows shadows;

    void Add(int n, float x0)
    {
        for (int i = 0; i < n; ++i)
        {
            objects.push_back(std::make_unique<CQvE3DObject>());
            objects.back()->SetPosition(CQvEVector3(x0 + float(objects.size()), 0.0f, 0.0f));
            shadows.AddCaster(objects.back().get());
        }
    }
};

} // namespace

TEST(NightShadowsTest, TwentyThreeCastersTakeTwentyThreeCellsInRowsOfFive)
{
    SCasters c;
    c.Add(23, 0.0f);
    EXPECT_EQ(c.shadows.AssignCells(CQvEVector3(0.0f, 10.0f, 0.0f)), 23u);
    const CNightShadows::Caster& last = c.shadows.m_arrCasters[22];
    EXPECT_FLOAT_EQ(last.m_fLeft, 0.4f);
    EXPECT_FLOAT_EQ(last.m_fTop, 0.8f);
    EXPECT_FLOAT_EQ(last.m_fRight, 0.6f);
    EXPECT_FLOAT_EQ(last.m_fBottom, 1.0f);
}

TEST(NightShadowsTest, MoreThanTwentyFiveCastersLeaveTheFarthestUndrawn)
{
    SCasters c;
    c.Add(30, 0.0f);
    // The eye at the far end: the first five casters are the farthest.
    const uint32_t drawn = c.shadows.AssignCells(CQvEVector3(100.0f, 0.0f, 0.0f));
    EXPECT_EQ(drawn, 25u);
    for (uint32_t i = 0; i < 30; ++i)
    {
        const CNightShadows::Caster& cell = c.shadows.m_arrCasters[i];
        if (i < 5)
            EXPECT_EQ(cell.m_fLeft, -1.0f) << i;
        else
        {
            EXPECT_GE(cell.m_fLeft, 0.0f) << i;
            EXPECT_LE(cell.m_fBottom, 1.0f) << i;
        }
    }
}

TEST(NightShadowsTest, TenQuadsFanAwayFromTheFloodlightsAndFadeWithDistance)
{
    CNightShadows::Caster cell;
    cell.m_fLeft = 0.2f;
    cell.m_fTop = 0.4f;
    cell.m_fRight = 0.4f;
    cell.m_fBottom = 0.6f;
    CNightShadows::SQuad quads[CNightShadows::kQuadsPerCaster];
    CNightShadows::BuildQuads(CQvEVector3(-30.0f, 0.0f, 0.0f), 1.8f, cell, quads);
    // Near the side at -35: len 1.5 there, alpha (0.2 - 0.03) x 1; len 7.5 from +35, alpha 0.05.
    EXPECT_EQ(quads[0].m_uColour >> 24, uint32_t(0.17f * 255.0f));
    EXPECT_EQ(quads[1].m_uColour >> 24, uint32_t(0.05f * 255.0f));
    for (const CNightShadows::SQuad& q : quads)
    {
        EXPECT_EQ(q.m_aCorners[0], CQvEVector3(-30.0f, 0.05f, -2.0f));
        EXPECT_EQ(q.m_aCorners[1], CQvEVector3(-30.0f, 0.05f, 2.0f));
        EXPECT_EQ(q.m_aUV[0], CQvEVector2(0.2f, 0.6f));
        EXPECT_EQ(q.m_aUV[3], CQvEVector2(0.4f, 0.4f));
    }
    // The shadow of the -35 side points away from it (towards +x).
    EXPECT_GT(quads[0].m_aCorners[2].x, -30.0f);
    EXPECT_LT(quads[1].m_aCorners[2].x, -30.0f);

    // 90 units or more from a side's line its shadow has no alpha; a short caster is dimmer.
    CNightShadows::BuildQuads(CQvEVector3(50.0f, 0.0f, 0.0f), 0.15f, cell, quads);
    EXPECT_EQ(quads[0].m_uColour >> 24, 0u);
    EXPECT_EQ(quads[1].m_uColour >> 24, uint32_t((0.2f - 0.02f * -0.5f) * 0.2f * 255.0f));
}

namespace {
std::vector<CQvE3DObject*> s_vMatchCasters;
void MatchCasters(TQvEDArray<CQvE3DObject*>& out)
{
    for (CQvE3DObject* o : s_vMatchCasters)
        out.Append(o);
}
bool s_bMatchLoaded = true;
bool MatchLoaded() { return s_bMatchLoaded; }
} // namespace

TEST(NightShadowsTest, EachFrameTakesTheMatchsCastersAsTheyStandNow)
{
    const qvfx::SMatchSceneHooks saved = qvfx::g_tMatchSceneHooks;
    qvfx::g_tMatchSceneHooks.shadowCasters = &MatchCasters;
    qvfx::g_tMatchSceneHooks.matchLoaded = &MatchLoaded;
    // No batch: the frame takes its casters and draws nothing.
    CQvEBatchRender* const batch = CQvEBatchRender::s_pDefault;
    CQvEBatchRender::s_pDefault = nullptr;
    CNightShadows shadows;
    auto first = std::make_unique<CQvE3DObject>();
    CQvE3DObject second;
    shadows.AddCaster(first.get());
    // The first caster is freed and another takes its place: the frame draws only the one there now.
    first.reset();
    s_vMatchCasters = {&second};
    shadows.Render();
    ASSERT_EQ(shadows.m_arrCasters.count, 1u);
    EXPECT_EQ(shadows.m_arrCasters[0].m_pObject, &second);
    s_vMatchCasters.clear();
    shadows.Render();
    EXPECT_EQ(shadows.m_arrCasters.count, 0u);
    // With no match loaded (the stadium on its own) the casters added by hand stay.
    s_bMatchLoaded = false;
    shadows.AddCaster(&second);
    shadows.Render();
    EXPECT_EQ(shadows.m_arrCasters.count, 1u);
    s_bMatchLoaded = true;
    CQvEBatchRender::s_pDefault = batch;
    qvfx::g_tMatchSceneHooks = saved;
}
