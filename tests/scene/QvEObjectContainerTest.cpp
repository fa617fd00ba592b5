#include "scene/QvEObjectContainer.h"

#include <gtest/gtest.h>

#include "scene/QvE3DObject.h"
#include "scene/SceneTestSupport.h"
#include "support/TraceCapture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// An object whose world box is given.
class CBoxObject : public CQvE3DObject
{
public:
    explicit CBoxObject(const CQvEBox& box) : m_tBox(box) {}
    void ComputeWorldBounds() override { m_tWorldBox = m_tBox; }
    CQvEBox m_tBox;
};

CQvEBox Box(float x0, float z0, float x1, float z1) { return CQvEBox(CQvEVector3(x0, 0, z0), CQvEVector3(x1, 1, z1)); }

class QvEObjectContainerTest : public SceneStateTest
{
protected:
    // 130 x 130 units grown to 132 x 132: cells of 66 units, 2 x 2 of them.
    void SetUp() override
    {
        SceneStateTest::SetUp();
        m_tContainer.Init(CQvEBox(CQvEVector3(0, 0, 0), CQvEVector3(130, 10, 130)), 66.0f);
    }
    CQvEObjectContainer m_tContainer;
};

TEST_F(QvEObjectContainerTest, GridSizeFollowsTheBoxAndTheRequestedCell)
{
    CTraceCapture trace;
    CQvEObjectContainer grid;
    grid.Init(CQvEBox(CQvEVector3(0, 0, 0), CQvEVector3(3000, 10, 50)), 8.0f);
    EXPECT_EQ(grid.m_iCounts[0], 128);
    EXPECT_EQ(grid.m_iCounts[1], 1);
    EXPECT_EQ(grid.m_iCounts[2], 2);
    EXPECT_EQ(grid.m_iShiftZ, 7);
    EXPECT_EQ(grid.m_iTotalBits, 8);
    EXPECT_EQ(grid.m_uMasks[2], 1u << 7);
    EXPECT_EQ(grid.m_arrCells.count, 256u);
    EXPECT_NEAR(grid.m_vCellSize.x, 3002.0f / 128.0f, 1e-3f);
    EXPECT_NEAR(grid.m_vCellSize.z, 26.0f, 1e-4f);
    const std::vector<std::string> lines = trace.Lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.rfind("#*[Timing] CQvEObjectContainer::Init (256 cells, 0 objs) en ", 0) == 0 && line.size() > 5 &&
               line.compare(line.size() - 4, 4, " seg") == 0;
    }));
    // Without a floor the world box is the grid's.
    EXPECT_EQ(g_tSceneWorldBox.min.x, -1.0f);
    EXPECT_EQ(g_tSceneWorldBox.max.z, 51.0f);

    // Border cells reach to infinity; inner bounds are regular.
    const CQvEObjectContainer::Cell& first = grid.m_arrCells[0];
    EXPECT_EQ(first.m_tBounds.min.x, -QV_FLOAT_MAX);
    EXPECT_NEAR(first.m_tBounds.max.x, -1.0f + 3002.0f / 128.0f, 1e-3f);
    EXPECT_EQ(grid.m_arrCells[127 | (1u << 7)].m_tBounds.max.x, QV_FLOAT_MAX);
    EXPECT_EQ(grid.m_arrCells[127 | (1u << 7)].m_tBounds.max.z, QV_FLOAT_MAX);

    struct Case
    {
        CQvEVector3 point;
        uint32_t index;
    } cases[] = {{{-1e9f, 0, -1e9f}, 0}, {{1e9f, 5, 1e9f}, 127u | (1u << 7)}, {{30, 0, 30}, 1u | (1u << 7)}};
    for (const Case& c : cases)
        EXPECT_EQ(grid.CellKey(c.point), c.index) << c.point.x;
}

TEST_F(QvEObjectContainerTest, QueriesReturnEachObjectOnce)
{
    CBoxObject spanning(Box(50, 50, 80, 80)); // all four cells
    CBoxObject corner(Box(10, 10, 11, 11));   // the first cell
    CBoxObject faraway(Box(-5000, 10, -4990, 11));
    m_tContainer.Insert(&spanning);
    m_tContainer.Insert(&corner);
    m_tContainer.Insert(&faraway);
    EXPECT_EQ(spanning.m_uContainerCells[0], 0u);
    EXPECT_EQ(spanning.m_uContainerCells[1], 3u);
    for (const CQvEObjectContainer::Cell& cell : m_tContainer.m_arrCells)
        EXPECT_EQ(std::count(cell.m_arrObjects.begin(), cell.m_arrObjects.end(), &spanning), 1);

    TQvEDArray<CQvE3DObject*> found;
    m_tContainer.GetObjectsOverlappingBox(found, Box(-1e6f, -1e6f, 1e6f, 1e6f));
    EXPECT_EQ(found.count, 3u);

    // Far outside the grid: the border cell is searched and holds the object filed there.
    found.SetCount(0);
    m_tContainer.GetObjectsInSphere(found, CQvEVector3(-4000, 0, 0), 10);
    ASSERT_EQ(found.count, 3u);
    EXPECT_NE(std::find(found.begin(), found.end(), &faraway), found.end());

    // A segment through the upper cells only.
    found.SetCount(0);
    m_tContainer.GetObjectsInBox(found, CQvEVector3(200, 0.5f, 100), CQvEVector3(100, 0.5f, 100));
    ASSERT_EQ(found.count, 1u);
    EXPECT_EQ(found[0], &spanning);

    // A volume: the half space x >= 70 (normal pointing out towards -x).
    CQvEConvexoide2 volume;
    volume.m_arrPlanes.Append(CQvEPlane(-1, 0, 0, 70));
    volume.m_arrPoints.Append(CQvEVector3(70, 0, 0));
    volume.m_arrPoints.Append(CQvEVector3(200, 1, 200));
    found.SetCount(0);
    m_tContainer.GetObjectsInConvex(found, volume);
    ASSERT_EQ(found.count, 1u);
    EXPECT_EQ(found[0], &spanning);

    m_tContainer.Remove(&spanning);
    m_tContainer.Remove(&corner);
    m_tContainer.Remove(&faraway);
    for (const CQvEObjectContainer::Cell& cell : m_tContainer.m_arrCells)
        EXPECT_EQ(cell.m_arrObjects.count, 0u);
}

TEST_F(QvEObjectContainerTest, UpdateMovesFiledObjectsOnly)
{
    CBoxObject mover(Box(10, 10, 11, 11));
    m_tContainer.Insert(&mover);
    mover.m_tBox = Box(100, 100, 101, 101);
    mover.InvalidatePosition();
    m_tContainer.Update(&mover);
    EXPECT_EQ(mover.m_uObjectFlags & CQvE3DObject::OBJ_MOVED, 0u);
    EXPECT_EQ(m_tContainer.m_arrCells[0].m_arrObjects.count, 0u);
    ASSERT_EQ(m_tContainer.m_arrCells[3].m_arrObjects.count, 1u);

    // Never added: the range is recorded, nothing is filed.
    CBoxObject stranger(Box(100, 10, 101, 11));
    m_tContainer.Update(&stranger);
    EXPECT_EQ(stranger.m_uContainerCells[0], 1u);
    EXPECT_EQ(m_tContainer.m_arrCells[1].m_arrObjects.count, 0u);
    m_tContainer.Remove(&mover);
}

TEST_F(QvEObjectContainerTest, RemovalUsesTheKeysOfTheLastInsertion)
{
    // A finer grid: 8 x 8 cells of about 16.5 units.
    CQvEObjectContainer grid;
    grid.Init(CQvEBox(CQvEVector3(0, 0, 0), CQvEVector3(130, 10, 130)), 32.0f);
    ASSERT_EQ(grid.m_iCounts[0], 8);
    ASSERT_EQ(grid.m_iCounts[2], 8);
    auto listed = [&grid](const CQvE3DObject* o) {
        int n = 0;
        for (const CQvEObjectContainer::Cell& cell : grid.m_arrCells)
            n += static_cast<int>(std::count(cell.m_arrObjects.begin(), cell.m_arrObjects.end(), o));
        return n;
    };
    // Three cells along x and two along z: listed six times.
    CBoxObject wide(Box(20, 20, 60, 40));
    grid.Insert(&wide);
    EXPECT_EQ(listed(&wide), 6);
    // Moved without a new insertion: the old cells are left exactly.
    wide.m_tBox = Box(100, 100, 120, 120);
    wide.InvalidatePosition();
    EXPECT_TRUE(grid.Remove(&wide));
    EXPECT_EQ(listed(&wide), 0);
    // Never inserted (or removed already): false, and no list changes.
    CBoxObject other(Box(20, 20, 21, 21));
    grid.Insert(&other);
    EXPECT_FALSE(grid.Remove(&wide));
    EXPECT_EQ(listed(&other), 1);
    EXPECT_TRUE(grid.Remove(&other));
}

TEST(QvEObjectContainerPowerOfTwoTest, RoundsUp)
{
    struct Case
    {
        float x;
        uint32_t p;
        int32_t e;
    } cases[] = {{0.0f, 1, 0}, {1.0f, 1, 0}, {1.2f, 2, 1}, {100.0f, 128, 7}, {128.0f, 128, 7}, {129.0f, 256, 8}};
    for (const Case& c : cases)
    {
        int32_t e = -1;
        EXPECT_EQ(CQvEObjectContainer::RoundUpPowerOfTwo(c.x, e), c.p) << c.x;
        EXPECT_EQ(e, c.e);
    }
}

} // namespace
