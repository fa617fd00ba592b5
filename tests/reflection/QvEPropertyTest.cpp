#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/QvEObjectEditor.h"
#include "reflection/QvEPropertyBasic.h"
#include "reflection/QvEPropertyStruct.h"
#include "reflection/ReflectionSupport.h"

namespace {

std::vector<std::string> g_Deleted;

class CTracked : public CQvEPropertyBool
{
public:
    explicit CTracked(const char* name) { SetName(name); }
    ~CTracked() override { g_Deleted.push_back(m_Name.c_str()); }
};

std::string Caption(CQvEProperty& p, const char* shown, const char* owner, const CQvEPropertyValue& value = {})
{
    char text[256];
    p.GetCaption(text, sizeof(text), shown, owner, value);
    return text;
}

} // namespace

using QvEPropertyReflectionTest = ReflectionTest;

TEST_F(QvEPropertyReflectionTest, FindIgnoresCaseAndLooksAtTheLast32Characters)
{
    CQvEProperty* b = CQvEPropertyBool::Instance();
    EXPECT_EQ(CQvEProperty::Find("bool"), b);
    EXPECT_EQ(CQvEProperty::Find("BOOL"), b);
    EXPECT_EQ(CQvEProperty::Find("Bool"), b);
    EXPECT_EQ(CQvEProperty::Find("no_such_kind"), nullptr);
    EXPECT_EQ(CQvEProperty::Find("uint"), CQvEPropertyInt::Uint());

    // Same last 32 characters, one key: while the map exists a new
    // descriptor does not replace an entry; a rebuilt map keeps the newest.
    const char* tail = "_abcdefghijklmnopqrstuvwxyz01234"; // 32 characters
    CQvEPropertyStruct older((std::string("first") + tail).c_str());
    CQvEPropertyStruct newer((std::string("second") + tail).c_str());
    EXPECT_EQ(CQvEProperty::Find((std::string("other") + tail).c_str()), &older);
    {
        CQvEPropertyStruct discard("discard_the_map");
    }
    EXPECT_EQ(CQvEProperty::Find((std::string("FIRST") + tail).c_str()), &newer);

    // Constructed after the map was built: found at once.
    CQvEPropertyStruct late("late_kind");
    EXPECT_EQ(CQvEProperty::Find("LATE_KIND"), &late);
    late.SetName("renamed_kind");
    EXPECT_EQ(CQvEProperty::Find("late_kind"), nullptr);
    EXPECT_EQ(CQvEProperty::Find("renamed_kind"), &late);
    {
        CQvEPropertyStruct gone("gone_kind");
        EXPECT_EQ(CQvEProperty::Find("gone_kind"), &gone);
    }
    EXPECT_EQ(CQvEProperty::Find("gone_kind"), nullptr);
    EXPECT_EQ(CQvEProperty::Find("renamed_kind"), &late);
    EXPECT_STREQ(late.GetName(), "RENAMED_KIND");
}

TEST_F(QvEPropertyReflectionTest, UnnamedDescriptorsAreNumberedInOrder)
{
    CQvEPropertyStruct a;
    CQvEPropertyStruct b;
    int na = std::atoi(a.GetName() + 8);
    EXPECT_EQ(std::string(a.GetName(), 8), "UNKNOWN_");
    EXPECT_EQ(std::string(b.GetName()), "UNKNOWN_" + std::to_string(na + 1));
    EXPECT_EQ(CQvEProperty::Find(b.GetName()), &b);
}

TEST_F(QvEPropertyReflectionTest, TeardownDeletesOwnedDescriptorsNewestFirstAndOnce)
{
    g_Deleted.clear();
    CTracked* first = new CTracked("first_owned");
    CTracked* second = new CTracked("second_owned");
    CQvEProperty::AddOwned(first);
    CQvEProperty::AddOwned(second);
    CQvEProperty::AddOwned(first);
    CQvEProperty* b = CQvEPropertyBool::Instance();
    EXPECT_EQ(CQvEPropertyBool::Instance(), b);
    CQvEProperty::DestroyOwned();
    EXPECT_EQ(g_Deleted, (std::vector<std::string>{"SECOND_OWNED", "FIRST_OWNED"}));
    EXPECT_EQ(CQvEProperty::Find("first_owned"), nullptr);
    // A singleton is made again after teardown.
    EXPECT_NE(CQvEPropertyBool::Instance(), nullptr);
    EXPECT_EQ(CQvEProperty::Find("bool"), CQvEPropertyBool::Instance());
}

TEST_F(QvEPropertyReflectionTest, BaseCaptions)
{
    CQvEPropertyStruct light("light");
    EXPECT_EQ(Caption(light, "2 LIGHT", "SCENE"), "LIGHT 3");
    EXPECT_EQ(Caption(light, "AB LIGHT", "SCENE"), "LIGHT");
    EXPECT_EQ(Caption(light, "RADIUS", "SCENE"), "RADIUS");

    CQvETranslateTable::Get().Insert("PROPNAME_SCENE_RADIUS", "Radio");
    CQvETranslateTable::Get().Insert("PROPNAME_SCENE_LIGHT", "Luz");
    // Translations only while the editor runs in its simple mode.
    EXPECT_EQ(Caption(light, "RADIUS", "SCENE"), "RADIUS");
    CQvEObjectEditor editor;
    EXPECT_EQ(Caption(light, "RADIUS", "scene"), "Radio");
    EXPECT_EQ(Caption(light, "0 LIGHT", "SCENE"), "Luz 1");
    editor.m_bSimpleMode = false;
    EXPECT_EQ(Caption(light, "RADIUS", "SCENE"), "RADIUS");

    char small[4];
    light.GetCaption(small, sizeof(small), "RADIUS", "SCENE", CQvEPropertyValue());
    EXPECT_STREQ(small, "RAD");
}

TEST_F(QvEPropertyReflectionTest, NumberCaptionsTakeNoDirectivesFromTheTextTables)
{
    CQvEObjectEditor editor;
    CQvETranslateTable& table = CQvETranslateTable::Get();
    table.Insert("PROPNUM_SPEED", "%d km/h");
    table.Insert("PROPNUM_RATIO", "%.1f%% del total");
    table.Insert("PROPNUM_EVIL", "%s%n%s %d %d");
    table.Insert("PROPNUM_WIDE", "%999999d");
    table.Insert("PROPBOOL_ON_TRUE", "Encendido");

    CQvEPropertyValue seven;
    seven.SetInt32(7);
    CQvEPropertyValue half;
    half.SetFloat(0.25f);
    EXPECT_EQ(Caption(*CQvEPropertyInt::Instance(), "SPEED", "CAR", seven), "7 km/h");
    EXPECT_EQ(Caption(*CQvEPropertyFloat::Instance(), "RATIO", "CAR", half), "0.2% del total");
    // A format asking for anything but the one number shows the key.
    EXPECT_EQ(Caption(*CQvEPropertyInt::Instance(), "EVIL", "CAR", seven), "PROPNUM_EVIL");
    EXPECT_EQ(Caption(*CQvEPropertyInt::Instance(), "WIDE", "CAR", seven), "PROPNUM_WIDE");
    EXPECT_EQ(Caption(*CQvEPropertyFloat::Instance(), "SPEED", "CAR", half), "PROPNUM_SPEED")
        << "an int format for a float";

    CQvEPropertyValue unset;
    CQvEPropertyFloat::Instance()->MakeUnsetValue(unset);
    EXPECT_EQ(Caption(*CQvEPropertyFloat::Instance(), "RATIO", "CAR", unset), "RATIO");

    CQvEPropertyValue on;
    on.SetByte(1);
    EXPECT_EQ(Caption(*CQvEPropertyBool::Instance(), "ON", "CAR", on), "Encendido");
    CQvEPropertyBool::Instance()->MakeUnsetValue(on);
    EXPECT_EQ(Caption(*CQvEPropertyBool::Instance(), "ON", "CAR", on), "ON");
}
