// Sampling a positioning scheme: the nearest cell centres around the ball's
// pitch point, blended across and along, against values worked out by hand.
#include <gtest/gtest.h>

#include "stadium/QvnPlayerPositioning.h"

namespace {

// Two cells along u by three across v; the attack position of line-up index
// 4 in cell (i, j) is (10 i + j, 100 + i), the defence one its negative.
QvnPositioningTable MakeTable()
{
    QvnPositioningTable table;
    table.Resize(2, 3);
    for (uint32_t i = 0; i < 2; ++i)
        for (uint32_t j = 0; j < 3; ++j)
        {
            CQvnPlayerPositioningPos& pos = table.m_pCells[i * table.m_uRows + j].m_arrPlayers[4];
            pos.m_vAttack = CQvEVector2(float(10 * i + j), float(100 + i));
            pos.m_vDefense = CQvEVector2(-pos.m_vAttack.x, -pos.m_vAttack.y);
        }
    return table;
}

} // namespace

TEST(QvnPositioningTableTest, SampleBlendsTheNearestCellCentres)
{
    const QvnPositioningTable table = MakeTable();
    struct Case
    {
        float u, v;
        bool first;
        float x, y;
    };
    const Case cases[] = {
        {0.0f, 0.0f, true, 0.0f, 100.0f},         // the first cell
        {0.25f, 1.0f / 6.0f, true, 0.0f, 100.0f}, // its centre
        {0.75f, 0.5f, true, 11.0f, 101.0f},       // the centre of cell (1, 1)
        {1.0f, 1.0f, true, 12.0f, 101.0f},        // the last cell, clamped
        {0.5f, 0.5f, true, 6.0f, 100.5f},         // half way along u between cells (0, 1) and (1, 1)
        {0.6f, 0.4f, true, 7.7f, 100.7f},         // 0.7 along each
        {0.6f, 0.4f, false, -7.7f, -100.7f},      // the defence position
    };
    for (const Case& c : cases)
    {
        CQvEVector2 out(9, 9);
        table.Sample(out, 4, c.first, c.u, c.v);
        EXPECT_NEAR(out.x, c.x, 1e-4f) << c.u << "," << c.v;
        EXPECT_NEAR(out.y, c.y, 1e-4f) << c.u << "," << c.v;
    }
}

TEST(QvnPositioningTableTest, AnEmptyTableOrABadEntryGivesZero)
{
    const QvnPositioningTable table = MakeTable();
    CQvEVector2 out(9, 9);
    table.Sample(out, 11, true, 0.5f, 0.5f);
    EXPECT_EQ(out, CQvEVector2(0, 0));
    out = CQvEVector2(9, 9);
    table.Sample(out, -1, true, 0.5f, 0.5f);
    EXPECT_EQ(out, CQvEVector2(0, 0));
    out = CQvEVector2(9, 9);
    QvnPositioningTable().Sample(out, 4, true, 0.5f, 0.5f);
    EXPECT_EQ(out, CQvEVector2(0, 0));
    // Outside the pitch the edge cells hold.
    MakeTable().Sample(out, 4, true, -3.0f, 7.0f);
    EXPECT_EQ(out, CQvEVector2(2, 100));
}
