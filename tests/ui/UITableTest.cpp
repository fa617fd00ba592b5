// The interface table's icons: found by the last 64 characters of their
// upper-cased names, the first of a name winning, and the default icon for the rest.
#include <gtest/gtest.h>

#include <string>

#include "ui/QvEUITable.h"

TEST(UITableTest, IconsByCaseFreeCutNamesWithTheDefaultForTheRest)
{
    CQvEUITable table;
    EXPECT_EQ(CQvEUITable::s_pCurrent, &table);
    const std::string longName(70, 'x');
    const std::string otherHead = "yz" + std::string(64, 'X');
    const std::string otherTail = std::string(64, 'X') + "yz";
    const char* names[] = {"fold_up", "Undo", "undo", longName.c_str()};
    for (const char* name : names)
    {
        CQvEUITable::IconData* icon = table.m_arrIcons.AddNew();
        icon->m_Name = name;
        icon->m_tTexCoords = CQvEBox2(0.0f, 0.0f, 0.25f, 0.25f);
    }
    table.m_arrIcons[2].m_uPaint = CQvEUIImage::PAINT_BITMAP_ADDITIVE;
    table.m_tIconDefault.m_Name = "default";
    table.ReInit();
    struct Case
    {
        const char* name;
        int expected;
    };
    const Case cases[] = {
        {"FOLD_UP", 0},
        {"fold_Up", 0},
        {"UNDO", 1},
        // Only the last 64 characters count: another head still finds it, another tail does not.
        {otherHead.c_str(), 3},
        {otherTail.c_str(), -1},
        {"redo", -1},
        {"", -1},
        {nullptr, -1},
    };
    for (const Case& c : cases)
    {
        const CQvEUITable::IconData* icon = table.FindIcon(c.name);
        if (c.expected < 0)
        {
            EXPECT_EQ(icon, nullptr) << (c.name ? c.name : "null");
            EXPECT_EQ(&table.GetIconOrDefault(c.name), &table.m_tIconDefault);
        }
        else
        {
            EXPECT_EQ(icon, &table.m_arrIcons[static_cast<uint32_t>(c.expected)]) << c.name;
        }
    }
    // Icons added after the reading are found too.
    table.m_arrIcons.AddNew()->m_Name = "redo";
    EXPECT_NE(table.FindIcon("REDO"), nullptr);
    // The image shows the icon's part with its paint; an icon without a paint is a bitmap.
    CQvEUIImage image;
    CQvEUITable::SetImageToIcon(image, table.m_arrIcons[0]);
    EXPECT_EQ(image.m_uPaint, CQvEUIImage::PAINT_BITMAP);
    ASSERT_NE(image.FindFrame(0), nullptr);
    EXPECT_FLOAT_EQ(image.FindFrame(0)->m_tTexRect.max.x, 0.25f);
}

TEST(UITableTest, TheLastTableLeavingClearsTheCurrent)
{
    {
        CQvEUITable table;
        EXPECT_EQ(CQvEUITable::s_pCurrent, &table);
    }
    EXPECT_EQ(CQvEUITable::s_pCurrent, nullptr);
}
