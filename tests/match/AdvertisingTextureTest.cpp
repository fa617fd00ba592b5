// The animated boards: the logos matching a sponsor, the switch after 20
// seconds, and each transition's quad.
#include <gtest/gtest.h>

#include <cmath>

#include "core/QvECrc32.h"
#include "match/view/AdvertisingTexture.h"
#include "render/ShaderSceneSupport.h"

namespace {

class AdvertisingTextureTest : public ShaderSceneTest
{
protected:
    CAdvertisingTexture* Boards()
    {
        auto* boards = dynamic_cast<CAdvertisingTexture*>(m_pScene->CreateObject(CAdvertisingTexture::s_iType));
        if (boards)
            for (const char* name : {"Sponsors\\Transparent\\Ace-Stars", "Sponsors\\Transparent\\Darwin",
                                     "Sponsors\\Transparent\\Big-Darwin", "Sponsors\\Transparent\\Enduro"})
                boards->AddBoardTexture(name, 0xFF102030u);
        return boards;
    }
};

} // namespace

TEST_F(AdvertisingTextureTest, MatchingLogosJoinTheRotationInTableOrder)
{
    CAdvertisingTexture* boards = Boards();
    ASSERT_NE(boards, nullptr);
    boards->AddAdsMatching("darwin");
    ASSERT_EQ(boards->m_arrRotation.count, 2u);
    EXPECT_EQ(boards->m_arrRotation[0], 1);
    EXPECT_EQ(boards->m_arrRotation[1], 2);
    boards->AddAdsMatching("Nobody");
    boards->AddAdsMatching("");
    EXPECT_EQ(boards->m_arrRotation.count, 2u);
    EXPECT_TRUE(boards->HasSponsor());
    // Each board object has a render target of its own name.
    CAdvertisingTexture* other = Boards();
    ASSERT_NE(other, nullptr);
    EXPECT_STRNE(boards->m_tRenderTarget.GetName(), other->m_tRenderTarget.GetName());
}

TEST_F(AdvertisingTextureTest, TheLogoChangesOnlyAfterMoreThanTwentySeconds)
{
    CAdvertisingTexture* boards = Boards();
    ASSERT_NE(boards, nullptr);
    g_RandomState = 99;
    // An empty rotation never switches.
    m_pScene->m_fTime = 100.0f;
    boards->FrameMove(0.0f);
    EXPECT_EQ(boards->m_fLastSwitch, 0.0f);

    for (int32_t i : {0, 1, 3})
        boards->m_arrRotation.Append(i);
    m_pScene->m_fTime = 20.0f;
    boards->FrameMove(0.0f);
    EXPECT_EQ(boards->m_iPosition, 0);
    m_pScene->m_fTime = 20.001f;
    boards->FrameMove(0.0f);
    EXPECT_EQ(boards->m_iPosition, 1);
    EXPECT_EQ(boards->m_fLastSwitch, 20.001f);
    EXPECT_GE(boards->m_iTransition, 0);
    EXPECT_LE(boards->m_iTransition, 15);
    // Round the list.
    for (float t : {40.01f, 60.02f})
    {
        m_pScene->m_fTime = t;
        boards->FrameMove(0.0f);
    }
    EXPECT_EQ(boards->m_iPosition, 0);
}

TEST_F(AdvertisingTextureTest, TransitionsMoveScaleOrClipTheLogo)
{
    // A quarter of a second in: half way through the eased transition.
    const struct
    {
        int32_t kind;
        float rect[4];
        float clip;
    } cases[] = {
        {0, {-0.5f, 0.0f, 0.5f, 1.0f}, 1.0f},       {1, {0.5f, 0.0f, 1.5f, 1.0f}, 1.0f},
        {2, {0.0f, -0.5f, 1.0f, 0.5f}, 1.0f},       {3, {0.0f, 0.5f, 1.0f, 1.5f}, 1.0f},
        {4, {0.25f, 0.0f, 0.75f, 1.0f}, 1.0f},      {5, {0.0f, 0.25f, 1.0f, 0.75f}, 1.0f},
        {6, {0.25f, 0.25f, 0.75f, 0.75f}, 1.0f},    {7, {0.25f, 0.25f, 0.75f, 0.75f}, 1.0f},
        {8, {-2.25f, 0.0f, 3.25f, 1.0f}, 1.0f},     {9, {0.0f, -2.25f, 1.0f, 3.25f}, 1.0f},
        {10, {-2.25f, -2.25f, 3.25f, 3.25f}, 1.0f}, {11, {-2.25f, -2.25f, 3.25f, 3.25f}, 1.0f},
        {12, {0.0f, 0.0f, 1.0f, 1.0f}, 0.5f},       {15, {0.0f, 0.0f, 1.0f, 1.0f}, 0.5f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.kind);
        const CAdvertisingTexture::SQuad q = CAdvertisingTexture::ComputeQuad(0.25f, 3.0f, 0xFF000000u, c.kind);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(q.m_afRect[i], c.rect[i], 1e-5f) << i;
        EXPECT_FLOAT_EQ(q.m_fClip, c.clip);
        // The white sweep runs from -1 to 2 over a second and a half.
        EXPECT_NEAR(q.m_fWhite, -0.5f, 1e-5f);
    }
    // At the start the quad is white; after a third of a second it has the board's colour (no flicker at
    // that scene time).
    EXPECT_EQ(CAdvertisingTexture::ComputeQuad(0.0f, 3.0f, 0xFF102030u, 4).m_uColour, 0xFFFFFFFFu);
    const float calm = 3.14159265f / 50.265484f;
    const uint32_t settled = CAdvertisingTexture::ComputeQuad(1.0f, calm, 0xFFCA0202u, 4).m_uColour;
    EXPECT_NEAR(double((settled >> 16) & 0xFF), 0xCA, 1.0);
    EXPECT_NEAR(double((settled >> 8) & 0xFF), 0x02, 1.0);
    EXPECT_EQ(settled >> 24, 0xFFu);
    EXPECT_FLOAT_EQ(CAdvertisingTexture::ComputeQuad(2.0f, calm, 0xFFCA0202u, 4).m_fWhite, 2.0f);
    // Flicker darkens by at most three per cent.
    const uint32_t dim = CAdvertisingTexture::ComputeQuad(1.0f, 0.0f, 0xFFC8C8C8u, 4).m_uColour;
    EXPECT_NEAR(double(dim & 0xFF), 200.0 * 0.97, 1.0);
}
