// The filter selector as the scripts drive it: labels selected by the script
// and by the mouse, the limit of selected labels, the lock, and the hover
// events.
#include <gtest/gtest.h>

#include <string>

#include "Lua/Lua/LuaParams.h"
#include "UIBindingTestSupport.h"
#include "screens/widgets/inputs/QvnUIFilterSelector.h"
#include "ui/controls/QvEUILabel.h"

namespace {

const char kSelectorHelpers[] = "log = {} function LOG(text) log[#log + 1] = text end\n"
                                "function LOGGED() local t = table.concat(log, ' ') log = {} return t end\n"
                                "function SEL(f) local t = {} for i = 0, f:GetNumLabels() - 1 do "
                                "t[#t + 1] = f:IsSelected(i) and 'x' or '.' end return table.concat(t) end\n";

class QvnWrapUIFilterSelectorTest : public qvtest::CUIBindingTest
{
protected:
    QvnWrapUIFilterSelectorTest() : CUIBindingTest(kSelectorHelpers) {}
    void SetUp() override
    {
        CUIBindingTest::SetUp();
        ASSERT_EQ(Error("f = UIFilterSelector.New() UI.AddElement(f) "
                        "a = f:AddLabel('A') b = f:AddLabel('B') c = f:AddLabel('C') "
                        "f.OnChangeValue = function() LOG('changed ' .. f:GetSelected()) end"),
                  "");
    }
};

} // namespace

TEST_F(QvnWrapUIFilterSelectorTest, TheScriptSelectsWithinTheLimitAndTheLock)
{
    const std::pair<const char*, const char*> steps[] = {
        {"", "x.. 0 "},
        {"f:SetLabelAsSelected(2)", "..x 2 changed 2"},
        // Selected already: no handler.
        {"f:SetLabelAsSelected(2)", "..x 2 "},
        {"f:SetLabelAsSelected(3) f:SetLabelAsSelected(-1)", "..x 2 "},
        {"f.locked = true f:SetLabelAsSelected(0)", "..x 2 "},
        {"f.locked = false f:SetLabelAsSelected(0)", "x.. 0 changed 0"},
        // Two at once: the highest selected one makes room.
        {"f:SetMaxSelected(2) f:SetLabelAsSelected(1)", "xx. 0 changed 0"},
        {"f:SetLabelAsSelected(2)", "x.x 0 changed 0"},
    };
    for (const auto& [chunk, expected] : steps)
    {
        ASSERT_EQ(Error(chunk), "") << chunk;
        EXPECT_EQ(Eval("SEL(f) .. ' ' .. f:GetSelected() .. ' ' .. LOGGED()"), expected) << chunk;
    }
    const std::pair<const char*, const char*> cases[] = {
        {"f:GetNumLabels() .. f:GetTextLabel(1) .. '|' .. f:GetTextLabel(99) .. '|' .. s(f:GetLabel(99)) .. "
         "s(f:GetLabel(-1))",
         "3B||nilnil"},
        {"getmetatable(f:GetLabel(0))._name .. ' ' .. f:GetSelectedLabel().caption .. ' ' .. s(f.locked)",
         "UILabel A false"},
        {"(function() f:SetTextLabel('Bee', 1) return b.caption end)()", "Bee"},
        {"s(UIFilterSelector.New(true, true):GetSelectedLabel())", "nil"},
    };
    for (const auto& [expression, expected] : cases)
        EXPECT_EQ(Eval(expression), expected) << expression;
    EXPECT_NE(Error("UIFilterSelector.GetSelected(nil)")
                  .find("Null object reference (QvnWrapUIControlsQvn::QvnWrapUIFilterSelector::GetSelected)"),
              std::string::npos);
    EXPECT_NE(
        Error("UIFilterSelector.Set_locked(nil, true)").find("Null object reference (QvnWrapUIControlsQvn::locked)"),
        std::string::npos);
    EXPECT_EQ(Eval("QvnHelp['UIFilterSelector.SetTextLabel'][1]"), "(text, index)");
}

TEST_F(QvnWrapUIFilterSelectorTest, TheMouseSelectsAnEnabledLabelAndTheHoverIsTold)
{
    ASSERT_EQ(Error("f:SetCallback('mouse_over_filter', function() LOG('over ' .. f:GetLastOver()) end) "
                    "f:SetCallback('mouse_exit_filter', function() LOG('exit ' .. f:GetLastOver()) end) "
                    "f:SetLabelEnabled(1, false)"),
              "");
    auto* selector = qvtest::LuaGlobalObject<CQvnUIFilterSelector>("f");
    const auto centre = [&](int32_t i) { return selector->GetLabel(i)->GetAbsBox().GetCenter(); };
    m_tUI.Click(centre(2).x, centre(2).y);
    EXPECT_EQ(Eval("SEL(f)"), "..x");
    EXPECT_NE(Eval("LOGGED()").find("changed 2"), std::string::npos);
    // A disabled label is not taken by the mouse.
    m_tUI.Click(centre(1).x, centre(1).y);
    EXPECT_EQ(Eval("SEL(f)"), "..x");
    ASSERT_EQ(Error("log = {}"), "");
    m_tUI.MoveTo(centre(0).x, centre(0).y);
    ASSERT_EQ(Error("f:PassMouseOnMe()"), "");
    EXPECT_NE(Eval("LOGGED()").find("over 0"), std::string::npos);
    EXPECT_EQ(Eval("f:GetLastOver()"), "0");
    // Off the label last over: its exit is told once the mouse has left it.
    m_tUI.MoveTo(centre(0).x, centre(0).y + 300.0f);
    ASSERT_EQ(Error("log = {} f:PassMouseOnMe()"), "");
    EXPECT_EQ(Eval("LOGGED()"), "exit 0");
}
