// The engine's controls as the scripts make and drive them: the four forms of
// New on every control, their members and errors, and the check box, window
// and movie driven by the mouse, the keys and the frames.
#include <gtest/gtest.h>

#include <string>

#include "Lua/Lua/LuaParams.h"
#include "UIBindingTestSupport.h"
#include "support/TraceCapture.h"
#include "ui/QvEFont.h"
#include "ui/QvEUI.h"
#include "ui/QvnAnim.h"
#include "ui/controls/QvEUIButton.h"
#include "ui/controls/QvEUICheckBox.h"
#include "ui/controls/QvEUIInputText.h"
#include "ui/controls/QvEUIWindow.h"

namespace {

// fonts-liberation, which the set-up installs (its second version keeps the face in another folder).
bool LoadControlsFont(CQvEFont& font)
{
    return font.LoadTtf("/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf", 20) ||
           font.LoadTtf("/usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf", 20);
}

// G(e): the geometry and caption of a control, "x,y wxh [caption]"; KIND(e): its program class.
const char kControlHelpers[] = "log = {} function LOG(text) log[#log + 1] = text end\n"
                               "function LOGGED() local t = table.concat(log, ' ') log = {} return t end\n"
                               "function G(e) local p = e.relPos return p.x .. ',' .. p.y .. ' ' .. e.width .. 'x' .. "
                               "e.height .. ' [' .. e.caption .. ']' end\n";

class QvnWrapUIControlsTest : public qvtest::CUIBindingTest
{
protected:
    QvnWrapUIControlsTest() : CUIBindingTest(kControlHelpers) {}
    void SetUp() override
    {
        CUIBindingTest::SetUp();
        ASSERT_TRUE(LoadControlsFont(m_tMono)) << "fonts-liberation is installed by the set-up";
        m_tUI.m_tUI.m_pDefaultFont = &m_tMono;
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            QvnAnim::RunSequencers(1.0f / 60.0f);
            m_tUI.m_tUI.FrameMove(1.0f / 60.0f);
        }
    }

    CQvEFont m_tMono;
};

template <class T> T* ControlGlobal(const char* name) { return qvtest::LuaGlobalObject<T>(name); }

} // namespace

TEST_F(QvnWrapUIControlsTest, EveryControlTakesTheFourFormsOfNew)
{
    const char* const classes[] = {"UIButton",    "UICheckBox", "UIFrame", "UIIcon",           "UILabel",
                                   "UIInputText", "UIWindow",   "UIMovie", "UICompositeButton"};
    struct SForm
    {
        const char* args;
        const char* geometry;
    } const forms[] = {
        {"'a\\\\nb'", "[a\nb]"},
        {"10, 20", "10,20 0x0 []"},
        {"10, 20, 100", "10,20 100x0 []"},
        {"10, 20, 100, 50, 'x'", "10,20 100x50 [x]"},
        {"Vector2.New(10, 20)", "10,20 0x0 []"},
        {"Vector2.New(10, 20), 30, 40, 'p'", "10,20 30x40 [p]"},
        {"Vector2.New(10, 20), Vector2.New(110, 70), 'c'", "10,20 100x50 [c]"},
        // The corners swapped: the size as computed.
        {"Vector2.New(100, 50), Vector2.New(0, 0)", "100,50 -100x-50 []"},
    };
    for (const char* cls : classes)
    {
        for (const SForm& f : forms)
        {
            const std::string expression = std::string("G(") + cls + ".New(" + f.args + "))";
            const std::string got = Eval(expression.c_str());
            // The caption form keeps the class's own size: only the caption is compared.
            if (f.geometry[0] == '[')
                EXPECT_EQ(got.substr(got.find('[')), f.geometry) << expression;
            else
                EXPECT_EQ(got, f.geometry) << expression;
        }
        // Each made its own program class, pushed under its Lua class.
        EXPECT_EQ(Eval((std::string("getmetatable(") + cls + ".New())._name").c_str()), cls);
        // A table that is no vector makes nothing.
        const std::string label =
            std::string(cls == std::string("UICompositeButton") ? "QvnWrapUIControlsQvn" : "QvnWrapUIControls") +
            "::QvnWrap" + cls + "::New";
        EXPECT_NE(Error((std::string(cls) + ".New({})").c_str()).find("Null object reference (" + label + ")"),
                  std::string::npos)
            << cls;
        EXPECT_NE(Error((std::string(cls) + ".New(Vector2.New(1, 2), {})").c_str()).find(label), std::string::npos);
    }
    // The caption-only button (and composite button) is sized to its caption; with numbers it keeps the size given.
    ASSERT_EQ(Error("b = UIButton.New('OK') c = UICompositeButton.New('Fichar') "
                    "n = UIButton.New(0, 0, 5, 6, 'OK') e = UIButton.New() i = UIInputText.New('hola')"),
              "");
    const CQvEUIButton ok("OK");
    const CQvEUIButton fichar("Fichar");
    EXPECT_GT(ok.m_fWidth, 2.0f * m_tMono.GetTextWidth("a"));
    EXPECT_FLOAT_EQ(ControlGlobal<CQvEUIButton>("b")->m_fWidth, ok.m_fWidth);
    EXPECT_FLOAT_EQ(ControlGlobal<CQvEUIButton>("c")->m_fWidth, fichar.m_fWidth);
    EXPECT_EQ(ControlGlobal<CQvEUIButton>("c")->m_sClickSound, CQvEString("click"));
    EXPECT_EQ(Eval("n.width .. 'x' .. n.height .. e.caption .. '|' .. i.caption"), "5x6|hola");
}

TEST_F(QvnWrapUIControlsTest, MembersReadAndWriteTheirControls)
{
    ASSERT_EQ(Error("f = UIFrame.New(0, 0, 10, 10) i = UIInputText.New() w = UIWindow.New() "
                    "l = UILabel.New(0, 0, 40, 10, 'uno\\\\ndos')"),
              "");
    const std::pair<const char*, const char*> cases[] = {
        {"s(f.scissors) .. s(f:Get_scissors())", "truetrue"},
        {"(function() f.scissors = false return s(f.scissors) end)()", "false"},
        {"(function() f:Set_scissors(true) return s(f.scissors) end)()", "true"},
        {"s(i.isPassword) .. i.maxChars", "false2147483647"},
        {"(function() i.isPassword = true i.maxChars = 12 return s(i.isPassword) .. i.maxChars end)()", "true12"},
        // Past the signed range: as good as no limit.
        {"(function() i.maxChars = 4294967295 return i.maxChars end)()", "2147483647"},
        // The mask passes through: set, add, remove.
        {"(function() i:SetAllowSet(1) i:AddAllowSet(4) return 0 end)()", "0"},
        // The label measures its two lines.
        {"(function() l:SetHeightFromText() return l.width .. ' ' .. s(l.height > 30) end)()", "40 true"},
    };
    for (const auto& [expression, expected] : cases)
        EXPECT_EQ(Eval(expression), expected) << expression;
    auto* input = ControlGlobal<CQvEUIInputText>("i");
    EXPECT_EQ(input->m_uAllowSet, 5u);
    // Removing a mask and adding it back leaves all its bits set.
    ASSERT_EQ(Error("i:RemoveAllowSet(0x11) i:AddAllowSet(0x11)"), "");
    EXPECT_EQ(input->m_uAllowSet, 0x15u);
    ASSERT_EQ(Error("i:SetTextSelected(true, Color.New(0.5, 0.25, 1, 0.75)) i:SetTextSelected(false)"), "");
    EXPECT_FALSE(input->m_bTextSelected);
    const CQvEUIImage* selection = input->GetState("selection");
    ASSERT_NE(selection, nullptr);
    EXPECT_TRUE(selection->m_tColorFill == CQvEColor(0.5f, 0.25f, 1.0f, 0.75f));
    EXPECT_TRUE(ControlGlobal<CQvEUIWindow>("w")->m_bCancelKey);
    ASSERT_EQ(Error("w:SetEnabledCancelKey(false)"), "");
    EXPECT_FALSE(ControlGlobal<CQvEUIWindow>("w")->m_bCancelKey);
    ASSERT_EQ(Error("w:SetEnabledCancelKey()"), "");
    EXPECT_TRUE(ControlGlobal<CQvEUIWindow>("w")->m_bCancelKey);

    // SetElement: the frame covers the element, both under parents.
    ASSERT_EQ(Error("root = UIElement.New(100, 100, 500, 500) a = UIElement.New(10, 10, 200, 200) "
                    "x = UIElement.New(5, 7, 30, 40) root:AddElement(a) a:AddElement(x) "
                    "g = UIFrame.New() root:AddElement(g) g:SetElement(x)"),
              "");
    EXPECT_EQ(Eval("G(g)"), "15,17 30x40 []");

    const std::pair<const char*, const char*> errors[] = {
        {"b = UIButton.New() b.pressed = true", "Can't modify a read-only property (CQvEUIButton::pressed)"},
        {"UIButton.New():Set_pressed(true)", "Can't modify a read-only property (CQvEUIButton::pressed)"},
        {"UIButton.IsButtonPressed(nil)",
         "Null object reference (QvnWrapUIControls::QvnWrapUIButton::IsButtonPressed)"},
        {"UIButton.Get_pressed(nil)", "Null object reference (QvnWrapUIControls::pressed)"},
        {"UICheckBox.Set_checked(nil, true)", "Null object reference (QvnWrapUIControls::checked)"},
        {"UIFrame.Get_scissors(nil)", "Null object reference (QvnWrapUIControls::QvnWrapUIFrame::Get_scissors)"},
        {"f:SetElement(nil)", "Null object reference (QvnWrapUIControls::QvnWrapUIFrame::SetElement)"},
        {"UIInputText.Set_maxChars(nil, 3)", "Null object reference (QvnWrapUIControls::maxChars)"},
        {"UIWindow.Close(nil)", "Null object reference (QvnWrapUIControls::QvnWrapUIWindow::Close)"},
        {"UIMovie.Stop(nil)", "Null object reference (QvnWrapUIControls::QvnWrapUIMovie::Stop)"},
        // A plain element is no button: an argument error, never a cast.
        {"UIButton.IsButtonPressed(UIElement.New())", "UIButton expected, got UIElement"},
        {"UIWindow.Close(f)", "UIWindow expected, got UIFrame"},
    };
    for (const auto& [chunk, error] : errors)
        EXPECT_NE(Error(chunk).find(error), std::string::npos) << chunk << ": " << Error(chunk);
    EXPECT_TRUE(ControlGlobal<CQvEUIButton>("b") != nullptr);
    EXPECT_EQ(Eval("s(b.pressed) .. s(b:IsButtonPressed())"), "falsefalse");
    EXPECT_EQ(Eval("UIIcon.New().caption .. UIWindow.New('t').caption"), "t");
    EXPECT_EQ(Eval("QvnHelp['UIWindow.Close'][1] .. '|' .. QvnHelp['UIWindow.SetEnabledCancelKey'][1]"),
              "(destroy = true)|(enabledCancelKey = true)");
}

TEST_F(QvnWrapUIControlsTest, TheCheckBoxTellsTheScriptOfClicksOnlyWhileEnabled)
{
    ASSERT_EQ(Error("c = UICheckBox.New(100, 100, 200, 30, 'Recordar') UI.AddElement(c) "
                    "c.OnClick = function() LOG('click ' .. s(c.checked)) end "
                    "c.OnChangeValue = function() LOG('changed ' .. s(c.checked)) end"),
              "");
    // Set from the script: the images swap, no handler runs; the second value changes nothing.
    const CQvEUICheckBox* box = ControlGlobal<CQvEUICheckBox>("c");
    ASSERT_EQ(Error("c:SetChecked(true, false)"), "");
    EXPECT_TRUE(box->m_bChecked);
    ASSERT_EQ(Error("c:SetChecked(true)"), "");
    EXPECT_EQ(Eval("s(c:IsChecked()) .. s(c.checked) .. LOGGED()"), "truetrue");
    ASSERT_EQ(Error("c.checked = false"), "");
    EXPECT_EQ(Eval("s(c:IsChecked()) .. LOGGED()"), "false");

    m_tUI.Click(150.0f, 115.0f);
    EXPECT_EQ(Eval("LOGGED()"), "click true changed true");
    m_tUI.Click(150.0f, 115.0f);
    EXPECT_EQ(Eval("LOGGED()"), "click false changed false");
    // Disabled: the click neither toggles nor reaches the script.
    ASSERT_EQ(Error("c.enabled = false"), "");
    m_tUI.Click(150.0f, 115.0f);
    EXPECT_EQ(Eval("s(c.checked) .. LOGGED()"), "false");
}

TEST_F(QvnWrapUIControlsTest, AWindowClosesDestroyedOrKeptAndTheCancelKeyFollowsTheFlag)
{
    ASSERT_EQ(Error("w = UIWindow.New(100, 100, 300, 200, 'uno') UI.AddElement(w) "
                    "k = UIWindow.New(100, 100, 300, 200, 'dos') UI.AddElement(k)"),
              "");
    const CQvEUIElementRef destroyed(ControlGlobal<CQvEUIElement>("w"));
    const CQvEUIElementRef kept(ControlGlobal<CQvEUIElement>("k"));
    ASSERT_EQ(Error("w:Close() k:Close(false)"), "");
    Frames(30);
    EXPECT_EQ(destroyed.Get(), nullptr);
    ASSERT_NE(kept.Get(), nullptr);
    EXPECT_EQ(Eval("s(UI.IsAdded(k))"), "false");
    EXPECT_EQ(Eval("s(w.name)"), "<error>") << "the destroyed window's object reads null";
    // The kept one comes back as it was and closes again, this time for good.
    ASSERT_EQ(Error("UI.AddElement(k)"), "");
    EXPECT_FLOAT_EQ(kept.Get()->m_fAlpha, 1.0f);
    EXPECT_FALSE(static_cast<CQvEUIWindow*>(kept.Get())->IsClosing());
    // Escape closes a window only while its cancel-key flag is set.
    ASSERT_EQ(Error("k:SetEnabledCancelKey(false)"), "");
    m_tUI.m_tUI.QueueKey(2, 0x1B, 0x80000000LL);
    Frames(30);
    ASSERT_NE(kept.Get(), nullptr);
    ASSERT_EQ(Error("k:SetEnabledCancelKey(true)"), "");
    m_tUI.m_tUI.QueueKey(2, 0x1B, 0x80000000LL);
    Frames(30);
    EXPECT_EQ(kept.Get(), nullptr);
}

TEST_F(QvnWrapUIControlsTest, AMovieIsPlayedByItsNameInTheMoviesFolderOnly)
{
    CTraceCapture trace;
    ASSERT_EQ(Error("m = UIMovie.New(0, 0, 320, 180) m.visible = false"), "");
    CQvEUIElement* movie = ControlGlobal<CQvEUIElement>("m");
    // Lua's text of each name, and the name.
    const std::pair<const char*, const char*> refused[] = {
        {"'..' .. string.char(92) .. 'secret'", "..\\secret"},
        {"'videos/intro'", "videos/intro"},
        {"'C:intro'", "C:intro"},
        {"'a..b'", "a..b"},
        {"''", ""},
    };
    for (const auto& [lua, name] : refused)
    {
        ASSERT_EQ(Error((std::string("m:Play(") + lua + ", false, true)").c_str()), "") << name;
        EXPECT_EQ(trace.Count(std::string("not \"") + name + "\""), 1u) << name;
    }
    EXPECT_EQ(trace.Count("No se puede reproducir"), 0u) << "nothing was opened";
    // A plain name is looked up among the game's movies (this one is missing: the picture stays).
    ASSERT_EQ(Error("m:Play('nada') m:Stop()"), "");
    EXPECT_EQ(trace.Count("[textures\\videos\\nada]"), 1u);
    EXPECT_FALSE(movie->m_bVisible);
    const CQvEUIImage* on = movie->GetState("on");
    EXPECT_EQ(on->m_uPaint, CQvEUIImage::PAINT_BOX_FILLED);
}
