#include <gtest/gtest.h>

#include "render/shadows/QvEShadowBlackList.h"
#include "support/FileFixtures.h"

TEST(ShadowBlackListTest, NamesPerLineWithRemarksAndRepeats)
{
    CPackageFixture fixture;
    fixture.Dir().Write("shadow_volume_black_list.qet",
                        "Goal_Net remark after the name\r\nflag\nGoal_Net\n\nlast_line");
    LoadShadowBlackList();
    const TQvEDArray<CQvEString>& list = GetShadowBlackList();
    ASSERT_EQ(list.count, 3u);
    EXPECT_STREQ(list[0].c_str(), "Goal_Net");
    EXPECT_STREQ(list[1].c_str(), "flag");
    EXPECT_STREQ(list[2].c_str(), "last_line");
    struct Case
    {
        const char* name;
        bool listed;
    } cases[] = {{"Goal_Net", true}, {"goal_net", false}, {"flag", true}, {"fla", false}, {"remark", false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsShadowBlackListed(c.name), c.listed) << c.name;
}

TEST(ShadowBlackListTest, MissingFileLeavesTheListEmpty)
{
    CPackageFixture fixture;
    TQvEDArray<CQvEString> list;
    list.Append(CQvEString("old"));
    EXPECT_FALSE(ReadNameList("shadow_volume_black_list.qet", list));
    EXPECT_EQ(list.count, 0u);
    LoadShadowBlackList();
    EXPECT_FALSE(IsShadowBlackListed("Goal_Net"));
}
