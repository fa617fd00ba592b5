#include "scene/QvETransform.h"

#include <gtest/gtest.h>

namespace {

TEST(QvETransformTest, ScaleFlags)
{
    struct Case
    {
        CQvEVector3 scale;
        bool unit;
        uint32_t flags;
        float maxScale;
    } cases[] = {
        {{1.000005f, 1, 0.999995f}, true, 0x10 | 0x40000 | 0x80000, 1.000005f},
        {{2, 2, 2}, false, 0x10 | 0x80000, 2},
        {{1, 1, 3}, false, 0x10, 3},
        {{1, 1, 1.0001f}, false, 0x10 | 0x80000, 1.0001f},
    };
    for (const Case& c : cases)
    {
        CQvETransform t;
        // Bits from an earlier scale go when the new one is not unit.
        t.m_uFlags = 0x40000 | 0x80000;
        EXPECT_EQ(t.SetScale(c.scale), c.unit);
        EXPECT_EQ(t.m_uFlags, c.flags) << c.scale.x << " " << c.scale.y << " " << c.scale.z;
        EXPECT_EQ(t.m_fMaxScale, c.maxScale);
    }
}

TEST(QvETransformTest, SnappingNeedsUnitScale)
{
    CQvEMatrix nearIdentity;
    nearIdentity.m[0][1] = 0.00002f;
    nearIdentity.m[3][0] = 0.00005f;

    CQvETransform unit;
    unit.Build(nearIdentity, CQvEVector3(1, 1, 1));
    EXPECT_TRUE(unit.m_mMatrix.IsIdentity());
    EXPECT_TRUE(unit.m_mInverse.IsIdentity());
    EXPECT_EQ(unit.m_uFlags, CQvETransform::IDENTITY_UNIT | CQvETransform::HAS_INVERSE);

    CQvETransform scaled;
    scaled.Build(nearIdentity, CQvEVector3(2, 2, 2));
    EXPECT_EQ(scaled.m_mMatrix, nearIdentity);
    EXPECT_EQ(scaled.m_uFlags, 0x10u | 0x80000u);

    // A translation row beyond the tolerance is kept as it is.
    CQvEMatrix moved;
    moved.m[3][2] = 0.001f;
    CQvETransform t;
    EXPECT_FALSE(t.SetMatrixSnapped(moved));
    EXPECT_EQ(t.m_mMatrix, moved);
    EXPECT_EQ(t.m_uFlags & (CQvETransform::IDENTITY | CQvETransform::NO_TRANSLATION), 0u);
}

TEST(QvETransformTest, TranslationFlagFollowsTheMatrix)
{
    CQvETransform t;
    t.m_uFlags = CQvETransform::IDENTITY | CQvETransform::UNIT_SCALE;
    CQvEMatrix m;
    m.m[0][0] = 2.0f;
    t.SetMatrix(m);
    EXPECT_EQ(t.m_uFlags, CQvETransform::UNIT_SCALE | CQvETransform::NO_TRANSLATION);
    m.m[3][1] = QV_UNDEFINED_FLOAT_VALUE;
    t.SetMatrix(m);
    EXPECT_EQ(t.m_uFlags, CQvETransform::UNIT_SCALE);
}

TEST(QvETransformTest, IdentityIsKeptWhenAlreadySet)
{
    CQvETransform t;
    t.SetIdentity();
    EXPECT_EQ(t.m_uFlags, 0x1F0010u);
    // Already marked identity: the matrices are left as they are.
    t.m_mMatrix.m[1][1] = 5.0f;
    t.SetIdentity();
    EXPECT_EQ(t.m_mMatrix.m[1][1], 5.0f);
    t.m_uFlags = 0x10;
    t.SetIdentity();
    EXPECT_TRUE(t.m_mMatrix.IsIdentity());
    EXPECT_EQ(t.m_uFlags, 0x1F0010u);
}

TEST(QvETransformTest, InverseIsComputedOnce)
{
    CQvETransform t;
    CQvEMatrix m;
    m.m[3][0] = 4.0f;
    t.Build(m, CQvEVector3(2, 2, 2));
    EXPECT_EQ(t.GetInverse().m[3][0], -4.0f);
    EXPECT_TRUE(t.m_uFlags & CQvETransform::HAS_INVERSE);
    t.m_mMatrix.m[3][0] = 8.0f;
    EXPECT_EQ(t.GetInverse().m[3][0], -4.0f);
}

} // namespace
