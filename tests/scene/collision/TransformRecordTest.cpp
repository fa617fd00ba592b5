#include "scene/collision/QvETransform.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(TransformRecord, ScaleFlags)
{
    struct Case {
        CQvEVector3 scale;
        bool unit;
        uint32_t flags;
        float maxScale;
    } cases[] = {
        {{1.000005f, 1, 0.999995f}, true, 0xC0010, 1.000005f},
        {{2, 2, 2}, false, 0x80010, 2.0f},
        {{1, 1, 3}, false, 0x10, 3.0f},
    };
    for (const Case& c : cases) {
        CQvETransform t;
        EXPECT_EQ(t.SetScale(c.scale), c.unit);
        EXPECT_EQ(t.m_uFlags, c.flags);
        EXPECT_EQ(t.m_fMaxScale, c.maxScale);
    }
}

TEST(TransformRecord, SnappingAndTranslation)
{
    CQvEMatrix nearly;
    nearly.m[0][1] = 0.00003f;
    nearly.m[3][0] = 0.00005f;

    CQvETransform unit;
    unit.Build(nearly, CQvEVector3(1, 1, 1));
    EXPECT_TRUE(unit.m_mMatrix.IsIdentity());
    EXPECT_EQ(unit.m_uFlags, QV_TRANSFORM_IDENTITY | QV_TRANSFORM_INVERSE_VALID);

    CQvETransform scaled;
    scaled.Build(nearly, CQvEVector3(2, 2, 2));
    EXPECT_EQ(scaled.m_mMatrix.m[3][0], 0.00005f);  // stored unchanged
    EXPECT_EQ(scaled.m_uFlags & (QV_TRANSFORM_MATRIX_IDENTITY | QV_TRANSFORM_NO_TRANSLATION), 0u);

    CQvEMatrix turned;
    plat::D3DXMatrixRotationY(&turned, 1.0f);
    CQvETransform noMove;
    noMove.Build(turned, CQvEVector3(1, 1, 1));
    EXPECT_EQ(noMove.m_uFlags & QV_TRANSFORM_NO_TRANSLATION, QV_TRANSFORM_NO_TRANSLATION);
    turned.m[3][2] = NAN;  // NaN counts as a translation
    noMove.SetMatrix(turned);
    EXPECT_EQ(noMove.m_uFlags & QV_TRANSFORM_NO_TRANSLATION, 0u);
}

TEST(TransformRecord, IdentityAndInverse)
{
    CQvETransform t;
    t.m_uFlags = QV_TRANSFORM_IDENTITY | 0x1;
    t.m_mMatrix.m[0][0] = 5.0f;
    t.SetIdentity();  // already marked: left alone
    EXPECT_EQ(t.m_mMatrix.m[0][0], 5.0f);
    t.m_uFlags = 0;
    t.SetIdentity();
    EXPECT_TRUE(t.m_mMatrix.IsIdentity());
    EXPECT_EQ(t.m_uFlags, QV_TRANSFORM_IDENTITY);

    CQvEMatrix move;
    plat::D3DXMatrixTranslation(&move, 1, 2, 3);
    t.Build(move, CQvEVector3(1, 1, 1));
    EXPECT_EQ(t.m_uFlags & QV_TRANSFORM_INVERSE_VALID, 0u);
    EXPECT_EQ(t.GetInverse().m[3][1], -2.0f);
    EXPECT_NE(t.m_uFlags & QV_TRANSFORM_INVERSE_VALID, 0u);

    // A flattened placement has no inverse: it reads as NaNs, never as a
    // made-up matrix.
    CQvEMatrix flat;
    plat::D3DXMatrixScaling(&flat, 1, 0, 1);
    t.Build(flat, CQvEVector3(1, 0, 1));
    EXPECT_TRUE(std::isnan(t.GetInverse().m[0][0]));
}

} // namespace
