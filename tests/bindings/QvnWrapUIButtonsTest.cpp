// The game's buttons as the scripts make and drive them: round buttons in
// their looks and scales, composite buttons wired to their children, box
// buttons, the box filter's selection by script and by the mouse, and the
// shine.
#include <gtest/gtest.h>

#include <string>

#include "Lua/Lua/LuaParams.h"
#include "UIBindingTestSupport.h"
#include "screens/QvnImageAtlas.h"
#include "screens/widgets/QvnUIBoxButton.h"
#include "screens/widgets/QvnUICompositeButton.h"
#include "ui/QvEUIElement.h"

namespace {

const char kButtonHelpers[] = "log = {} function LOG(text) log[#log + 1] = text end\n"
                              "function LOGGED() local t = table.concat(log, ' ') log = {} return t end\n"
                              "function SIZE(e) return e.width .. 'x' .. e.height end\n";

// A registered picture of that size (no texture: the sizes are what count).
void AddButtonPicture(const char* name, float width, float height)
{
    SAtlasImage image;
    image.m_fW = width;
    image.m_fH = height;
    CQvnImageAtlas::GetInstance().AddImage(name, image);
}

class QvnWrapUIButtonsTest : public qvtest::CUIBindingTest
{
protected:
    QvnWrapUIButtonsTest() : CUIBindingTest(kButtonHelpers) {}
    void SetUp() override
    {
        CUIBindingTest::SetUp();
        AddButtonPicture("general\\btn_round", 40.0f, 40.0f);
        AddButtonPicture("general\\btn_cerrar", 30.0f, 32.0f);
    }
    void TearDown() override
    {
        ClearImageAtlases();
        CUIBindingTest::TearDown();
    }
};

template <class T> T* ButtonGlobal(const char* name) { return qvtest::LuaGlobalObject<T>(name); }

} // namespace

TEST_F(QvnWrapUIButtonsTest, RoundButtonsTakeTheirLookScaleAndCaptionLabel)
{
    const std::pair<const char*, const char*> cases[] = {
        {"(function() local b = UIRoundButton.New() return SIZE(b) .. ' ' .. s(b.captionLabel) end)()", "40x40 nil"},
        // Styles outside EStyle look like E_NORMAL.
        {"SIZE(UIRoundButton.New(12)) .. ' ' .. SIZE(UIRoundButton.New(-1)) .. ' ' .. "
         "SIZE(UIRoundButton.New(EStyle.E_CLOSE, '', 0.5))",
         "40x40 40x40 15x16"},
        // Each Set scales the size it finds.
        {"(function() local b = UIRoundButton.New() b:Set(EStyle.E_NORMAL, '', 2) b:Set(EStyle.E_NORMAL, '', 2) "
         "return SIZE(b) end)()",
         "160x160"},
        {"(function() local b = UIRoundButton.New(EStyle.E_NORMAL, 'y') b:Set(EStyle.E_CLOSE, 'x') "
         "local l = b.captionLabel return l.caption .. ' ' .. getmetatable(l)._name end)()",
         "x UIIcon"},
        {"(function() local b = UIRoundButton.New(EStyle.E_NORMAL, 'y') b:Set(EStyle.E_CLOSE) "
         "return s(b.captionLabel) .. ' ' .. b:GetImage('on').color.a end)()",
         "nil 1"},
    };
    for (const auto& [expression, expected] : cases)
        EXPECT_EQ(Eval(expression), expected) << expression;
    // One caption label is left once the frame has let the old one go.
    ASSERT_EQ(Error("r = UIRoundButton.New(EStyle.E_NORMAL, 'y') r:Set(EStyle.E_CLOSE, 'x')"), "");
    m_tUI.m_tUI.FrameMove(0.0f);
    EXPECT_EQ(Eval("r:GetNumChildren() .. r:GetChild(0).caption"), "1x");
    const std::pair<const char*, const char*> errors[] = {
        {"UIRoundButton.New().captionLabel = UIIcon.New()",
         "Can't modify a read-only property (QvnWrapUIControlsQvn::captionLabel)"},
        {"UIRoundButton.Set(nil)", "Null object reference (QvnWrapUIControlsQvn::QvnWrapUIRoundButton::Set)"},
        {"UIRoundButton.Get_captionLabel(nil)",
         "Null object reference (QvnWrapUIControlsQvn::QvnWrapUIRoundButton::Get_captionLabel)"},
        {"UICompositeButton.Init(nil)", "Null object reference (QvnWrapUIControlsQvn::QvnWrapUICompositeButton::Init)"},
        {"UIBoxButton.Set_selected(nil, true)", "Null object reference (QvnWrapUIControlsQvn::selected)"},
    };
    for (const auto& [chunk, error] : errors)
        EXPECT_NE(Error(chunk).find(error), std::string::npos) << chunk << ": " << Error(chunk);
}

TEST_F(QvnWrapUIButtonsTest, ACompositeButtonTakesTheClicksOfItsChildren)
{
    ASSERT_EQ(Error("b = UICompositeButton.New(100, 100, 200, 60) UI.AddElement(b) "
                    "face = UIElement.New(0, 0, 100, 60) face:GetImage('on').color = Color.New(1, 0, 0, 1) "
                    "b:AddElement(face) b:Init() "
                    "b.OnClick = function() LOG('click') end b.OnLeftButtonPress = function() LOG('press') end"),
              "");
    // A click on the child counts for the button.
    m_tUI.Click(150.0f, 130.0f);
    EXPECT_EQ(Eval("LOGGED()"), "press click");
    // Its images come back from what Init saved.
    ASSERT_EQ(Error("face:GetImage('on').color = Color.New(0, 0, 1, 1) b:ResetImages()"), "");
    EXPECT_EQ(Eval("face:GetImage('on').color.r .. face:GetImage('on').color.b"), "10");
    // Clear lowers the hover count and never below 0.
    m_tUI.MoveTo(1000.0f, 1000.0f);
    auto* button = ButtonGlobal<CQvnUICompositeButton>("b");
    ASSERT_EQ(button->GetHoverCount(), 0);
    ASSERT_EQ(Error("b:Clear()"), "");
    EXPECT_EQ(button->GetHoverCount(), 0);
    EXPECT_FALSE(button->IsPressed());
}

TEST_F(QvnWrapUIButtonsTest, BoxButtonsAndTheirIcons)
{
    AddButtonPicture("general\\btn_ico_switch", 20.0f, 20.0f);
    ASSERT_EQ(Error("b = UIBoxButton.New('Hola') i = UIBoxButton.New('x', true, true, EIcon.E_SWITCH)"), "");
    const auto* plain = ButtonGlobal<CQvnUIBoxButton>("b");
    EXPECT_EQ(Eval("s(b.selected) .. b.caption .. b:GetNumChildren() .. b.height"), "falseHola040");
    EXPECT_EQ(plain->GetIcon(), nullptr);
    EXPECT_EQ(Eval("s(i.selected) .. i.height .. ' ' .. i:GetChild(0).width"), "true50 20");
    // Setting the flag it has changes nothing; the other one swaps the "on" role.
    const uint8_t on = plain->m_uOnImage;
    ASSERT_EQ(Error("b.selected = false"), "");
    EXPECT_EQ(plain->m_uOnImage, on);
    ASSERT_EQ(Error("b.selected = true"), "");
    EXPECT_EQ(Eval("s(b:Get_selected())"), "true");
    EXPECT_STREQ(plain->m_arrImages[plain->m_uOnImage].m_Name.c_str(), "selected");
    // An element of the script's as the icon, given again to the next Set: it stays, shown once.
    ASSERT_EQ(Error("icon = UIElement.New(0, 0, 8, 8) icon.name = 'mine' b:Set('a', false, false, EIcon.E_NONE, icon) "
                    "b:Set('b', false, false, EIcon.E_NONE, icon)"),
              "");
    m_tUI.m_tUI.FrameMove(0.0f);
    EXPECT_EQ(Eval("b:GetNumChildren() .. b:GetChild(0).name .. b.caption .. icon.name"), "1minebmine");
    // The button itself, or an element above it, never becomes its icon.
    ASSERT_EQ(Error("holder = UIElement.New() holder:AddElement(b) b:Set('c', false, false, EIcon.E_NONE, holder)"),
              "");
    m_tUI.m_tUI.FrameMove(0.0f);
    EXPECT_EQ(Eval("b:GetNumChildren() .. holder:GetNumChildren()"), "01");
    EXPECT_EQ(Eval("QvnHelp['UIBoxButton.New'][1]"),
              "(caption = '', selected = false, filter = false, icon = E_NONE, iconElement = nil)");
}

TEST_F(QvnWrapUIButtonsTest, TheBoxFilterSelectsByScriptSilentlyAndByTheMouseAloud)
{
    ASSERT_EQ(Error("f = UIBoxFilter.New() UI.AddElement(f) "
                    "f.OnChangeValue = function() LOG('changed ' .. f.selected) end"),
              "");
    EXPECT_EQ(Eval("f.numOptions .. ' ' .. f.selected .. ' ' .. SIZE(f)"), "0 0 0x0");
    ASSERT_EQ(Error("a = f:AddOption('A') b = f:AddOption('B') c = f:AddOption('C', EIcon.E_NONE)"), "");
    const std::pair<const char*, const char*> cases[] = {
        {"f.numOptions .. ' ' .. f.selected .. ' ' .. s(a.selected) .. s(b.selected) .. s(c.selected)",
         "3 0 truefalsefalse"},
        {"getmetatable(f:GetButton(2))._name .. ' ' .. f:GetButton(2).caption .. ' ' .. s(f:GetButton(3))",
         "UIBoxButton C nil"},
        // Set by the script: no handler.
        {"(function() f.selected = 1 return s(a.selected) .. s(b.selected) .. ' ' .. LOGGED() end)()", "falsetrue "},
        // Past the last option every option is deselected and the index kept.
        {"(function() f.selected = 7 return f.selected .. s(a.selected) .. s(b.selected) .. s(c.selected) end)()",
         "7falsefalsefalse"},
    };
    for (const auto& [expression, expected] : cases)
        EXPECT_EQ(Eval(expression), expected) << expression;
    // A click selects and tells the script.
    ASSERT_EQ(Error("f.selected = 0"), "");
    const CQvEBox2 third = ButtonGlobal<CQvEUIElement>("c")->GetAbsBox();
    m_tUI.Click(third.GetCenter().x, third.GetCenter().y);
    EXPECT_EQ(Eval("LOGGED() .. ' ' .. s(a.selected) .. s(c.selected)"), "changed 2 falsetrue");

    // An element of the script's is the next option, returned as it is.
    ASSERT_EQ(Error("mine = UIBoxButton.New('M') back = f:AddOption(mine)"), "");
    EXPECT_EQ(Eval("f.numOptions .. back.caption .. f:GetButton(3).caption"), "4MM");
    const std::pair<const char*, const char*> errors[] = {
        {"f.numOptions = 2", "Can't modify a read-only property (CQvnUIBoxFilter::numOptions)"},
        {"f:AddOption(nil)", "Null object reference (QvnWrapUIControlsQvn::QvnWrapUIBoxFilter::AddOption)"},
        // The filter itself is no option of its own.
        {"f:AddOption(f)", "Null object reference (QvnWrapUIControlsQvn::QvnWrapUIBoxFilter::AddOption)"},
        {"UIBoxFilter.GetButton(nil, 0)",
         "Null object reference (QvnWrapUIControlsQvn::QvnWrapUIBoxFilter::GetButton)"},
        {"UIBoxFilter.Get_selected(nil)", "Null object reference (QvnWrapUIControlsQvn::selected)"},
    };
    for (const auto& [chunk, error] : errors)
        EXPECT_NE(Error(chunk).find(error), std::string::npos) << chunk << ": " << Error(chunk);
    // An element that is no box button pushed as one reads null to the box button's members.
    ASSERT_EQ(Error("odd = f:AddOption(UIElement.New(0, 0, 10, 10))"), "");
    EXPECT_NE(Error("odd.selected = true").find("Null object reference (QvnWrapUIControlsQvn::selected)"),
              std::string::npos);
    EXPECT_EQ(Eval("QvnHelp['UIBoxFilter.AddOption'][1]"),
              "(text, iconType = E_NONE, iconElement = nil) -> UIBoxButton");
}

TEST_F(QvnWrapUIButtonsTest, AShineLiesOverItsContainer)
{
    ASSERT_EQ(Error("box = UIElement.New(0, 0, 300, 100) box.name = 'box' sh = UIShine.Add(box, 10, true)"), "");
    EXPECT_EQ(Eval("getmetatable(sh)._name .. ' ' .. sh.parent.name .. ' ' .. s(sh.height <= 100)"),
              "UIShine box true");
    EXPECT_NE(Error("UIShine.Add(nil)").find("Null object reference (QvnWrapUIControlsQvn::QvnWrapUIShine::Add)"),
              std::string::npos);
    EXPECT_EQ(Eval("s(rawget(UIShine, 'New'))"), "nil") << "UIShine declares no New of its own";
}
