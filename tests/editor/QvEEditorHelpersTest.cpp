// The editor's small shared operations: tile blocks and heights, snapping to
// the half grid, 64-character name keys and sorted name lists.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "editor/QvEEditorHelpers.h"
#include "editor/QvEObjectEditor.h"
#include "editor/QvEObjectEditorRow.h"
#include "scene/QvE3DObject.h"
#include "ui/QvEUITable.h"

TEST(QvEEditorHelpersTest, SnapToHalfGridAndTileHeights)
{
    struct SCase
    {
        float in, out;
    } cases[] = {{1.26f, 1.5f},   {1.24f, 1.0f}, {0.25f, 0.0f}, {-0.25f, 0.0f},
                 {-1.26f, -1.5f}, {0.75f, 0.5f}, {0.76f, 1.0f}};
    for (const SCase& c : cases)
    {
        const CQvEVector3 p = SnapToHalfGrid(CQvEVector3(c.in, 3.3f, c.in));
        EXPECT_FLOAT_EQ(p.x, c.out) << c.in;
        EXPECT_FLOAT_EQ(p.z, c.out) << c.in;
        EXPECT_FLOAT_EQ(p.y, 3.3f);
    }
    EXPECT_FLOAT_EQ(TileHeight(0x7880), 0.0f);
    EXPECT_FLOAT_EQ(TileHeight(0xFF), 63.5f);
    EXPECT_FLOAT_EQ(TileHeight(0x80000000u), -64.0f);
}

TEST(QvEEditorHelpersTest, TileBlocksResizeCopyAndCutRegions)
{
    TileBlock source;
    source.Resize(3, 4);
    for (uint32_t i = 0; i < 3; ++i)
        for (uint32_t j = 0; j < 4; ++j)
            source.At(i, j) = i * 10 + j;
    const uint32_t* words = &source.m_arrTiles[0];
    source.Resize(3, 4);
    EXPECT_EQ(&source.m_arrTiles[0], words) << "the same counts keep the words";
    EXPECT_EQ(source.At(2, 3), 23u);

    TileBlock region;
    ASSERT_TRUE(region.CopyRegion(source, 1, 2, 2, 2));
    EXPECT_EQ(region.m_uCount0, 2u);
    EXPECT_EQ(region.At(0, 0), 12u);
    EXPECT_EQ(region.At(1, 1), 23u);
    // Past the source's edge: refused, nothing read.
    EXPECT_FALSE(region.CopyRegion(source, 2, 2, 2, 2));
    EXPECT_EQ(region.m_uCount0, 0u);

    TileBlock copy;
    copy.CopyFrom(source);
    EXPECT_EQ(copy.m_uCount1, 4u);
    EXPECT_EQ(copy.At(1, 2), 12u);
    copy.Resize(0, 5);
    EXPECT_EQ(copy.m_uCount0, 0u);
    EXPECT_EQ(copy.m_uCount1, 0u);
    EXPECT_EQ(copy.m_arrTiles.count, 0u);
    TileBlock empty;
    copy.CopyFrom(empty);
    EXPECT_EQ(copy.m_arrTiles.count, 0u);
}

TEST(QvEEditorHelpersTest, KeysKeepTheLast64CharactersUpperCased)
{
    const std::string name = "abcdef" + std::string(64, 'x');
    char key[65];
    MakeUpperKey64(key, name.c_str());
    EXPECT_EQ(std::string(key), std::string(64, 'X'));
    MakeUpperKey64(key, "suelo_\xE9");
    EXPECT_STREQ(key, "SUELO_\xC9");
    EXPECT_EQ(key[20], 0);
    char other[65];
    MakeUpperKey64(other, "SUELO_\xC9");
    EXPECT_FALSE(KeyLess64(key, other));
    EXPECT_FALSE(KeyLess64(other, key));
    MakeUpperKey64(other, "SUELO_A");
    EXPECT_TRUE(KeyLess64(other, key)) << "bytes compare unsigned";
}

TEST(QvEEditorHelpersTest, SortedListsFindAndInsertEqualTextsAfter)
{
    TQvEDArray<CQvEString> list;
    int32_t index = 7;
    EXPECT_FALSE(FindSorted(list, "a", index));
    EXPECT_EQ(index, -1);
    for (const char* text : {"m", "c", "x", "a", "p", "c"})
        InsertSorted(list, text);
    std::vector<std::string> got;
    for (uint32_t i = 0; i < list.count; ++i)
        got.push_back(list[i].c_str());
    EXPECT_EQ(got, (std::vector<std::string>{"a", "c", "c", "m", "p", "x"}));
    // An equal text goes after the ones already there.
    const char* firstC = list[1].c_str();
    EXPECT_EQ(InsertSorted(list, "c"), 3u);
    EXPECT_EQ(list[1].c_str(), firstC);
    for (const char* text : {"a", "m", "p", "x"})
    {
        ASSERT_TRUE(FindSorted(list, text, index)) << text;
        EXPECT_STREQ(list[static_cast<uint32_t>(index)].c_str(), text);
    }
    EXPECT_FALSE(FindSorted(list, "b", index));
    EXPECT_EQ(index, -1);
}

TEST(QvEEditorHelpersTest, TheCursorIconIsTheTablesIconItsDefaultOrNone)
{
    CQvEObjectEditor editor;
    EXPECT_FALSE(editor.HasCursorIcon());
    // No table: no icon to show.
    editor.SetCursorIcon("floor");
    EXPECT_FALSE(editor.HasCursorIcon());

    CQvEUITable table;
    table.m_tIconDefault.m_tTexCoords = CQvEBox2(0.0f, 0.0f, 0.125f, 0.125f);
    CQvEUITable::IconData* icon = table.m_arrIcons.AddNew();
    icon->m_Name = "floor";
    icon->m_tTexCoords = CQvEBox2(0.25f, 0.5f, 0.5f, 0.75f);
    struct SCase
    {
        const char* name;
        bool shown;
        CQvEBox2 region;
    } cases[] = {
        {"floor", true, CQvEBox2(0.25f, 0.5f, 0.5f, 0.75f)},
        {"Floor", true, CQvEBox2(0.25f, 0.5f, 0.5f, 0.75f)},
        {"no_such_icon", true, CQvEBox2(0.0f, 0.0f, 0.125f, 0.125f)},
        {"", false, {}},
        {nullptr, false, {}},
    };
    for (const SCase& c : cases)
    {
        editor.SetCursorIcon("floor");
        editor.SetCursorIcon(c.name);
        EXPECT_EQ(editor.HasCursorIcon(), c.shown) << (c.name ? c.name : "null");
        if (c.shown)
            EXPECT_EQ(editor.m_rcCursorIcon, c.region) << c.name;
    }
}

TEST(QvEEditorHelpersTest, HoverListsCoverSiblingsAndDescendantsKeepingTheStrongerLight)
{
    CQvE3DObject root, child, grandchild, sibling;
    root.AddChild(&child);
    child.AddChild(&grandchild);
    // Siblings of the first object: the hover walks the sibling chain from it.
    root.m_pNextSibling = &sibling;
    TQvEDArray<CQvEObjectEditor::SHoverEntry> hover;
    hover.Append(CQvEObjectEditor::SHoverEntry{&grandchild, 0.9f});
    CQvEObjectEditor::AddObjectOverHierarchy(hover, &root, 0.5f);
    ASSERT_EQ(hover.count, 4u);
    EXPECT_EQ(hover[0].m_pObject, &grandchild);
    EXPECT_FLOAT_EQ(hover[0].m_fIntensity, 0.9f) << "the stronger light stays";
    EXPECT_EQ(hover[1].m_pObject, &root);
    EXPECT_EQ(hover[2].m_pObject, &child);
    EXPECT_EQ(hover[3].m_pObject, &sibling);
    CQvEObjectEditor::AddObjectOverHierarchy(hover, &grandchild, 1.0f);
    EXPECT_FLOAT_EQ(hover[0].m_fIntensity, 1.0f);
    EXPECT_EQ(hover.count, 4u);
    root.m_pNextSibling = nullptr;
    child.RemoveChild(&grandchild);
    root.RemoveChild(&child);

    // Rows with their parts: every row counted once.
    TQvEDArray<CQvEObjectEditorRow*> rows;
    rows.Append(new CQvEObjectEditorRow);
    rows.Append(new CQvEObjectEditorRow);
    rows[0]->m_arrChildren.Append(new CQvEObjectEditorRow);
    rows[0]->m_arrChildren[0]->m_arrChildren.Append(new CQvEObjectEditorRow);
    rows[0]->m_arrChildren[0]->m_arrChildren.Append(new CQvEObjectEditorRow);
    EXPECT_EQ(CQvEObjectEditorRow::CountAll(rows), 5u);
    for (CQvEObjectEditorRow* row : rows)
        delete row;

    // The plane of three points, normal by the right-hand order of the edges.
    CQvEPlane plane;
    CQvEPlane::FromPoints(plane, CQvEVector3(0.0f, 2.0f, 0.0f), CQvEVector3(0.0f, 2.0f, 1.0f),
                          CQvEVector3(1.0f, 2.0f, 0.0f));
    EXPECT_FLOAT_EQ(plane.b, 1.0f);
    EXPECT_FLOAT_EQ(plane.d, -2.0f);
    EXPECT_FLOAT_EQ(plane.Distance(CQvEVector3(5.0f, 3.0f, -4.0f)), 1.0f);
}
