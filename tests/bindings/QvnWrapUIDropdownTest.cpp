// The dropdown as the scripts drive it: options, the selection by the script
// (with or without the handler) and by the mouse, the list's folding.
#include <gtest/gtest.h>

#include <string>

#include "Lua/Lua/LuaParams.h"
#include "UIBindingTestSupport.h"
#include "screens/widgets/QvnUICompositeButton.h"
#include "screens/widgets/inputs/QvnUIDropdown.h"
#include "ui/QvnAnim.h"

namespace {

const char kDropdownHelpers[] = "log = {} function LOG(text) log[#log + 1] = text end\n"
                                "function LOGGED() local t = table.concat(log, ' ') log = {} return t end\n";

class QvnWrapUIDropdownTest : public qvtest::CUIBindingTest
{
protected:
    QvnWrapUIDropdownTest() : CUIBindingTest(kDropdownHelpers) {}
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            QvnAnim::RunSequencers(1.0f / 60.0f);
            m_tUI.m_tUI.FrameMove(1.0f / 60.0f);
        }
    }
};

} // namespace

TEST_F(QvnWrapUIDropdownTest, TheScriptSelectsWithOrWithoutTheHandler)
{
    ASSERT_EQ(Error("d = UIDropdown.New(240, 260, 150) UI.AddElement(d) "
                    "d.OnChangeValue = function() LOG('changed ' .. d.selected) end"),
              "");
    auto* dropdown = qvtest::LuaGlobalObject<CQvnUIDropdown>("d");
    EXPECT_EQ(Eval("d.width .. 'x' .. d.height .. ' ' .. #d.options"), "240x21 0");
    ASSERT_EQ(Error("d:AddOption('Uno') d:AddOption('Dos') d:AddOption('Tres')"), "");
    EXPECT_EQ(Eval("#d.options .. d.options[1] .. d.options[3]"), "3UnoTres");
    // Kept as given, shown as the nearest option.
    ASSERT_EQ(Error("d:SetSelected(7)"), "");
    EXPECT_EQ(Eval("d.selected .. ' ' .. LOGGED()"), "7 changed 7");
    EXPECT_STREQ(dropdown->GetDisplay()->m_Caption.c_str(), "Tres");
    ASSERT_EQ(Error("d:SetSelected(0, false)"), "");
    EXPECT_EQ(Eval("d.selected .. ' ' .. LOGGED()"), "0 ");
    EXPECT_STREQ(dropdown->GetDisplay()->m_Caption.c_str(), "Uno");
    ASSERT_EQ(Error("d.selected = 1"), "");
    EXPECT_EQ(Eval("d:Get_selected() .. ' ' .. LOGGED()"), "1 changed 1");

    // Folding: the same value twice changes nothing.
    ASSERT_EQ(Error("d.expanded = true d.expanded = true"), "");
    Frames(20);
    EXPECT_TRUE(dropdown->IsExpanded());
    ASSERT_EQ(Error("d.expanded = false d.expanded = false"), "");
    Frames(20);
    EXPECT_FALSE(dropdown->IsExpanded());
    ASSERT_EQ(Error("d:ToggleExpand()"), "");
    Frames(20);
    EXPECT_EQ(Eval("s(d.expanded) .. ' ' .. s(d.content ~= nil) .. ' ' .. s(rawget(UIDropdown, 'Set_content'))"),
              "true true nil");

    const std::pair<const char*, const char*> errors[] = {
        {"d.options = {}", "Can't modify a read-only property (QvnWrapUIControlsQvn::options)"},
        {"UIDropdown.SetSelected(nil, 1)",
         "Null object reference (QvnWrapUIControlsQvn::QvnWrapUIDropdown::SetSelected)"},
        {"UIDropdown.Get_expanded(nil)",
         "Null object reference (QvnWrapUIControlsQvn::QvnWrapUIDropdown::Get_expanded)"},
        {"UIDropdown.Set_selected(nil, 1)", "Null object reference (QvnWrapUIControlsQvn::selected)"},
    };
    for (const auto& [chunk, error] : errors)
        EXPECT_NE(Error(chunk).find(error), std::string::npos) << chunk << ": " << Error(chunk);
    EXPECT_EQ(Eval("QvnHelp['UIDropdown.SetSelected'][1] .. ' ' .. s(QvnHelp['UIDropdown.content'])"),
              "(index, callback=true) nil");
}
