// The markers on the grass: ring squares, pulse sizes and alphas, the side
// play arrow's fade and slide, the quad's queue-or-draw rule and the ageing
// of the pitch manager's list.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "match/view/QvFieldEffect.h"
#include "render/QvEBatchRender.h"
#include "render/QvEDebugRender.h"

namespace {

class QvFieldEffectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved = CQvEBatchRender::s_pDefault;
        CQvEBatchRender::s_pDefault = &batch;
        savedDebug = g_pDebugRender;
        g_pDebugRender = &debug;
    }
    void TearDown() override
    {
        g_pDebugRender = savedDebug;
        CQvEBatchRender::s_pDefault = saved;
    }

    CQvEBatchRender batch{2, "markers"};
    CQvEDebugRender debug;
    CQvEBatchRender* saved = nullptr;
    CQvEDebugRender* savedDebug = nullptr;
};

// Counts deletions so the ageing can be checked.
class CCountedEffect : public CQvFieldEffect
{
public:
    CCountedEffect(float remaining, int* drawn, int* deleted) : m_pDrawn(drawn), m_pDeleted(deleted)
    {
        m_fDuration = m_fRemaining = remaining;
    }
    ~CCountedEffect() override { ++*m_pDeleted; }
    void Draw() override { ++*m_pDrawn; }
    int* m_pDrawn;
    int* m_pDeleted;
};

} // namespace

TEST_F(QvFieldEffectTest, ARingIsAFlatSquareJustAboveTheGrass)
{
    CQvRingEffect ring(2.0f, 1.5f, CQvEVector3(10, 3, -4), CQvEColor(1, 0, 0, 1));
    EXPECT_EQ(ring.m_iKind, 1);
    EXPECT_FLOAT_EQ(ring.m_tColour.a, 0.4f);
    ring.Draw();
    ASSERT_EQ(batch.GetRequests().size(), 1u);
    const CQvEBatchGeometry& quad = batch.GetRequests()[0];
    EXPECT_STREQ(quad.m_Texture.c_str(), "zona-pase");
    const CQvEVector3 corners[4] = {
        {11.5f, 0.1f, -5.5f}, {8.5f, 0.1f, -5.5f}, {11.5f, 0.1f, -2.5f}, {8.5f, 0.1f, -2.5f}};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(quad.m_aVertices[i].position, corners[i]);
    EXPECT_EQ(quad.m_aVertices[0].colour, CQvEColor(1, 0, 0, 0.6f).ToARGB());
    // Drawn for this frame only: nothing waits in the debug list.
    EXPECT_EQ(debug.m_aPrimitives.count, 0u);
}

TEST_F(QvFieldEffectTest, PulsesGrowOrShrinkAndFade)
{
    struct SCase
    {
        bool inverse;
        float remaining, half, alpha;
    };
    // Duration 4, radius 2.
    const SCase cases[] = {{false, 4.0f, 0.0f, 0.7f}, {false, 3.0f, 1.0f, 0.35f}, {false, 0.0f, 2.0f, 0.0f},
                           {true, 4.0f, 2.0f, 0.0f},  {true, 3.0f, 1.0f, 0.35f},  {true, 0.0f, 0.0f, 0.7f}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.inverse << " " << c.remaining);
        float half, alpha;
        QvPulseShape(4.0f, c.remaining, c.inverse, 2.0f, half, alpha);
        EXPECT_NEAR(half, c.half, 1e-6f);
        EXPECT_NEAR(alpha, c.alpha, 1e-6f);
    }
    // The drawn square and alpha of a pulse a quarter into its life.
    CQvPulseEffect pulse(4.0f, 2.0f, 0.0f, 6.0f, CQvEVector3(0, 0, 0), CQvEColor(0.21f, 0.33f, 0.26f, 1.0f), 35);
    EXPECT_EQ(pulse.m_iKind, 2);
    pulse.m_fRemaining = 3.0f;
    pulse.Draw();
    ASSERT_EQ(batch.GetRequests().size(), 1u);
    EXPECT_FLOAT_EQ(batch.GetRequests()[0].m_aVertices[0].position.x, 1.0f);
    EXPECT_EQ(batch.GetRequests()[0].m_aVertices[0].colour >> 24, uint32_t(int(0.35f * 255.0f)));
}

TEST_F(QvFieldEffectTest, TheSidePlayArrowFadesInAndOutAndSlidesForward)
{
    struct SCase
    {
        float remaining, fade;
    };
    // Duration 2: invisible at both ends, full at half its life.
    const SCase cases[] = {{2.0f, 0.0f}, {1.0f, 1.0f}, {1.0001f, 1.0f}, {0.9999f, 1.0f}, {0.0f, 0.0f}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.remaining);
        int32_t phase = c.remaining < 1.0f ? 2 : 1;
        EXPECT_NEAR(QvSidePlayFade(2.0f, c.remaining, phase), c.fade, 1e-3f);
    }
    // Past half its life the phase turns to fading out, for good.
    int32_t phase = 1;
    QvSidePlayFade(2.0f, 0.5f, phase);
    EXPECT_EQ(phase, 2);
    EXPECT_FLOAT_EQ(QvSidePlayFade(2.0f, 1.5f, phase), 0.0f);

    CQvSidePlayArrow arrow(2.0f, 1.0f, CQvEVector3(0, 0, 0), CQvEColor(0, 1, 0, 1), nullptr, CQvEVector3(0, 0, 0),
                           CQvEVector3(0, 0, 10), CQvEVector3(0, 0, 4), nullptr);
    EXPECT_EQ(arrow.m_iKind, 4);
    EXPECT_FLOAT_EQ(arrow.m_fLength, 10.0f);
    EXPECT_FLOAT_EQ(arrow.m_fSecondDistance, 4.0f);
    EXPECT_EQ(arrow.m_vSide, CQvEVector3(1, 0, 0));
    // One second in: full alpha 0.3, the arrow moved on by the whole length.
    arrow.m_fRemaining = 1.0f;
    arrow.Draw();
    EXPECT_NEAR(arrow.m_tColour.a, 0.3f, 1e-6f);
    ASSERT_EQ(batch.GetRequests().size(), 1u);
    const CQvEBatchGeometry& strip = batch.GetRequests()[0];
    EXPECT_STREQ(strip.m_Texture.c_str(), "flecha-jugadas");
    EXPECT_EQ(strip.m_aVertices[0].colour, 0x4C00FF00u);
    // The tail at start + 10, the head towards second point + 10.
    EXPECT_NEAR(strip.m_aVertices[0].position.z, 10.0f, 1e-4f);
    EXPECT_NEAR(strip.m_aVertices[strip.m_aVertices.size() - 1].position.z, 14.0f, 1e-4f);
}

TEST_F(QvFieldEffectTest, AQuadWaitsInTheListOnlyWhenItMust)
{
    const CQvEVector3 c(0, 0.1f, 0);
    // Lifetime 0 outside a frame being built: into this frame's batch, not the list.
    DrawPitchQuad(c, c, c, c, "zona-pase", CQvEColor(1, 1, 1, 1), 0.0f, 0);
    EXPECT_EQ(debug.m_aPrimitives.count, 0u);
    EXPECT_EQ(batch.GetRequests().size(), 1u);
    // With a lifetime, or while a frame is being built, it waits in the list.
    DrawPitchQuad(c, c, c, c, "zona-pase", CQvEColor(1, 1, 1, 1), 1.0f, 0);
    debug.m_bQueueOpen = true;
    DrawPitchQuad(c, c, c, c, "zona-pase", CQvEColor(1, 1, 1, 1), 0.0f, 0);
    EXPECT_EQ(debug.m_aPrimitives.count, 2u);
    EXPECT_EQ(batch.GetRequests().size(), 1u);
}

TEST_F(QvFieldEffectTest, EffectsAreDrawnAgedAndRemovedInOrder)
{
    int drawn = 0, deleted = 0;
    std::vector<CQvFieldEffect*> list = {new CCountedEffect(0.5f, &drawn, &deleted),
                                         new CCountedEffect(0.1f, &drawn, &deleted),
                                         new CCountedEffect(2.0f, &drawn, &deleted)};
    CQvFieldEffect* last = list[2];
    CQvFieldEffect* first = list[0];
    // Exactly 0 after ageing goes in the same frame.
    QvUpdateFieldEffects(list, 0.1f);
    EXPECT_EQ(drawn, 3);
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(list, (std::vector<CQvFieldEffect*>{first, last}));
    EXPECT_FLOAT_EQ(first->m_fRemaining, 0.4f);
    QvUpdateFieldEffects(list, 1.0f);
    EXPECT_EQ(list, (std::vector<CQvFieldEffect*>{last}));
    delete last;
}
