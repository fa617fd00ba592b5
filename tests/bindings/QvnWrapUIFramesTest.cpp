// The game's containers as the scripts drive them: the accordion opened by
// the script and by the mouse, the scroll frame's content and position, the
// locked overlay, a table filled through the scripts' fill functions and the
// frame of rows.
#include <gtest/gtest.h>

#include <string>

#include "Lua/Lua/LuaParams.h"
#include "UIBindingTestSupport.h"
#include "screens/tables/QvnTablaManager.h"
#include "screens/tables/QvnUITabla.h"
#include "screens/tables/QvnUITablaDescriptor.h"
#include "screens/widgets/QvnUIAccordion.h"
#include "screens/widgets/QvnUITableFrame.h"
#include "ui/QvEUIElement.h"
#include "ui/QvnAnim.h"
#include "ui/controls/QvEUIIcon.h"

namespace {

const char kFrameHelpers[] = "function SIZE(e) return e.width .. 'x' .. e.height end\n";

class QvnWrapUIFramesTest : public qvtest::CUIBindingTest
{
protected:
    QvnWrapUIFramesTest() : CUIBindingTest(kFrameHelpers) {}
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            QvnAnim::RunSequencers(1.0f / 60.0f);
            m_tUI.m_tUI.FrameMove(1.0f / 60.0f);
        }
    }
};

template <class T> T* FrameGlobal(const char* name) { return qvtest::LuaGlobalObject<T>(name); }

// A table of three rows whose fill functions the test's script gives.
class CFramesTablaDesc : public CQvnUITablaDescriptor
{
public:
    const char* GetClassName() const override { return "CFramesTablaDesc"; }
    float GetWidth() override { return 300.0f; }
    float GetHeight() override { return 200.0f; }
    uint32_t GetNumFilas() override { return 3; }
};

} // namespace

TEST_F(QvnWrapUIFramesTest, TheAccordionOpensOneCategoryAtATime)
{
    ASSERT_EQ(Error("a = UIAccordion.New() UI.AddElement(a) "
                    "a:AddCategory('Uno', UIElement.New(0, 0, 300, 125)) "
                    "a:AddCategory('Dos', UIElement.New(0, 0, 200, 125))"),
              "");
    EXPECT_EQ(Eval("SIZE(UIAccordion.New()) .. ' ' .. UIAccordion.New().open .. ' ' .. UIAccordion.New().numButtons"),
              "133x125 -1 0");
    const std::pair<const char*, const char*> steps[] = {
        {"a:Toggle(1)", "1"},
        {"a:Toggle(1)", "-1"},
        {"a:Open(0)", "0"},
        // The open one again changes nothing, nor does an index of no category.
        {"a.open = 0", "0"},
        {"a:Open(5)", "0"},
        {"a:Close()", "-1"},
        {"a.open = 1", "1"},
        {"a.open = -1", "-1"},
    };
    for (const auto& [chunk, open] : steps)
    {
        ASSERT_EQ(Error(chunk), "") << chunk;
        Frames(30);
        EXPECT_EQ(Eval("a.open .. a:GetOpen() .. a:Get_open()"), std::string(open) + open + open) << chunk;
    }
    EXPECT_EQ(Eval("a.numButtons .. a:GetNumButtons() .. ' ' .. a:GetButton(1).caption .. ' ' .. "
                   "getmetatable(a:GetContent(0))._name .. ' ' .. s(a:GetButton(2)) .. s(a:GetContent(-1))"),
              "22 Dos UIFrame nilnil");
    // A click on a title button toggles it; one while the accordion moves is ignored.
    auto* accordion = FrameGlobal<CQvnUIAccordion>("a");
    const CQvEBox2 second = accordion->GetButton(1)->GetAbsBox();
    m_tUI.Click(second.GetCenter().x, second.GetCenter().y);
    EXPECT_EQ(Eval("a.open"), "1");
    const CQvEBox2 first = accordion->GetButton(0)->GetAbsBox();
    m_tUI.Click(first.GetCenter().x, first.GetCenter().y);
    EXPECT_EQ(Eval("a.open"), "1") << "still animating";
    Frames(30);
    m_tUI.Click(first.GetCenter().x, first.GetCenter().y);
    EXPECT_EQ(Eval("a.open"), "0");

    const std::pair<const char*, const char*> errors[] = {
        {"a.numButtons = 3", "Can't modify a read-only property (CQvnUIAccordion::numButtons)"},
        {"a:AddCategory('Tres')", "Null object reference (QvnWrapUIControlsQvn::QvnWrapUIAccordion::AddCategory)"},
        {"a:AddCategory('Tres', a)", "Null object reference (QvnWrapUIControlsQvn::QvnWrapUIAccordion::AddCategory)"},
        {"UIAccordion.Toggle(nil, 0)", "Null object reference (QvnWrapUIControlsQvn::QvnWrapUIAccordion::Toggle)"},
        {"UIAccordion.Get_open(nil)", "Null object reference (QvnWrapUIControlsQvn::open)"},
    };
    for (const auto& [chunk, error] : errors)
        EXPECT_NE(Error(chunk).find(error), std::string::npos) << chunk << ": " << Error(chunk);
    EXPECT_EQ(Eval("QvnHelp['UIAccordion.New'][1] .. QvnHelp['UIAccordion.AddCategory'][1]"), "()(title, content)");
}

TEST_F(QvnWrapUIFramesTest, TheScrollFramesContentAndPosition)
{
    const std::pair<const char*, const char*> cases[] = {
        {"(function() local f = UIScrollFrame.New() return s(f.content) .. ' ' .. f.scrollPosition end)()", "nil 0"},
        // New with the sizes is New then Init.
        {"(function() local f = UIScrollFrame.New(300, 200, 800) return SIZE(f) .. ' ' .. SIZE(f.content) end)()",
         "320x200 300x800"},
        {"(function() local f = UIScrollFrame.New() f:Init(300, 200, 800) return SIZE(f) .. ' ' .. SIZE(f.content) .. "
         "' ' .. getmetatable(f)._name end)()",
         "320x200 300x800 UIScrollFrame"},
        // Positions are kept as given, beyond the content too; ResetScroll brings it back.
        {"(function() local f = UIScrollFrame.New(300, 200, 800) f.scrollPosition = -150 local a = f.scrollPosition "
         "f.scrollPosition = -5000 local b = f.scrollPosition f:ResetScroll() return a .. ' ' .. b .. ' ' .. "
         "f.scrollPosition end)()",
         "-150 -5000 0"},
        // Before Init there is nothing to move.
        {"(function() local f = UIScrollFrame.New() f:ResetScroll() f.scrollPosition = 10 return f.scrollPosition "
         "end)()",
         "0"},
    };
    for (const auto& [expression, expected] : cases)
        EXPECT_EQ(Eval(expression), expected) << expression;
    EXPECT_NE(Error("UIScrollFrame.New().content = UIElement.New()")
                  .find("Can't modify a read-only property (QvnWrapUIControlsQvn::content)"),
              std::string::npos);
    EXPECT_NE(Error("UIScrollFrame.SetAutoScroll(nil)")
                  .find("Null object reference (QvnWrapUIControlsQvn::QvnWrapUIScrollFrame::SetAutoScroll)"),
              std::string::npos);
    // The frame is a UIFrame too.
    EXPECT_EQ(Eval("s(UIScrollFrame.New().scissors)"), "true");

    // Auto-scroll: the left button held in the bottom fifth moves the content up, only while it is on.
    ASSERT_EQ(Error("a = UIScrollFrame.New(300, 200, 800) UI.AddElement(a)"), "");
    for (const bool on : {false, true})
    {
        ASSERT_EQ(Error(on ? "a:SetAutoScroll() a:ResetScroll()" : "a:SetAutoScroll(false) a:ResetScroll()"), "");
        m_tUI.MoveTo(150.0f, 190.0f);
        m_tUI.m_tUI.OnMouseButton(0, true);
        Frames(20);
        m_tUI.m_tUI.OnMouseButton(0, false);
        EXPECT_EQ(Eval("s(a.scrollPosition < -1)"), on ? "true" : "false") << on;
    }
}

TEST_F(QvnWrapUIFramesTest, LockedFramesAndRowFrames)
{
    ASSERT_EQ(Error("l = UILockedFrame.New(400, 300, 'Pronto') h = UILockedFrame.New(400, 300, '', true)"), "");
    EXPECT_EQ(Eval("SIZE(l) .. ' ' .. l:GetChild(1).caption"), "400x300 Pronto");
    ASSERT_EQ(Error("l:SetText('Luego') l:SetInfoArea(Box2.New(10, 10, 390, 290))"), "");
    EXPECT_EQ(Eval("l:GetChild(1).caption"), "Luego");
    EXPECT_NE(Error("l:SetInfoArea(nil)")
                  .find("Null object reference (QvnWrapUIControlsQvn::QvnWrapUILockedFrame::SetInfoArea)"),
              std::string::npos);

    ASSERT_EQ(Error("r = UIRowFrame.New(400, 30, 5)"), "");
    EXPECT_EQ(Eval("SIZE(r) .. ' ' .. r.numRows .. ' ' .. r:GetRow(0).relPos.y .. ' ' .. r:GetRow(4).relPos.y .. ' ' "
                   ".. s(r:GetRow(5)) .. ' ' .. getmetatable(r)._name"),
              "400x150 5 0 120 nil UIRowFrame");
    EXPECT_NE(Error("r.numRows = 2").find("Can't modify a read-only property (CQvnUIRowFrame::numRows)"),
              std::string::npos);
    // A count no screen needs is held to what a screen can show.
    EXPECT_EQ(Eval("UIRowFrame.New(10, 1, 4000000000).numRows"), "1024");
}

TEST_F(QvnWrapUIFramesTest, AScriptsFillFunctionsDressTheTable)
{
    ASSERT_EQ(Error("filas = false kind_of = false UI.TableCall = function(kind, name) "
                    "  if kind == 'TableFillTabla' and name == 'CFramesTablaDesc' then "
                    "    return function(t) "
                    "      local a = UIElement.New(0, 0, 80, 20) a.name = 'nombre' t:AddElement(a) "
                    "      local b = UIElement.New(90, 0, 80, 20) b.name = 'media' t:AddElement(b) "
                    "      t:AddCampo(a, 'nombre') t:AddCampo(b, 'media') t:SetDefaultCampo() "
                    "      filas = t:GetNumFilas() kind_of = getmetatable(t)._name "
                    "    end "
                    "  end "
                    "end"),
              "");
    auto* manager = new CQvnTablaManager();
    m_tUI.m_tUI.AddElement(manager);
    CQvnUITabla* tabla = manager->AddTabla(new CFramesTablaDesc, nullptr);
    ASSERT_NE(tabla, nullptr);
    EXPECT_EQ(Eval("filas .. ' ' .. kind_of"), "3 UITabla");
    const CQvEUIElement* media = tabla->FindChild("media");
    ASSERT_NE(media, nullptr);
    EXPECT_EQ(media->GetAttr("index")->m_iValue, 1);
    EXPECT_STREQ(media->GetAttr("order_field")->m_sText.c_str(), "media");
    // SetDefaultCampo(): column 0, descending.
    EXPECT_EQ(tabla->GetSortField(), 0);
    EXPECT_EQ(tabla->GetSortDirection(), 1);
    ASSERT_NE(tabla->GetSortArrow(), nullptr);
    EXPECT_EQ(tabla->GetSortArrow()->m_pParent, tabla->FindChild("nombre"));
}

TEST_F(QvnWrapUIFramesTest, TableFramesTakeTheirFormFromTheFirstArgument)
{
    // TF(args): "x,y wxh|header label width (or hidden)|title|look's frame image".
    ASSERT_EQ(Error("function TF(f) local p = f.relPos local t = f:GetChild('title') "
                    "return p.x .. ',' .. p.y .. ' ' .. SIZE(f) end"),
              "");
    struct SCase
    {
        const char* args;
        const char* geometry;
        float header;
        const char* title;
        int32_t look;
    } const cases[] = {
        {"", "0,0 0x0", 241.0f, "  ", 1},
        {"'Squad'", "0,0 0x0", 241.0f, "  Squad", 1},
        {"'Squad', UI.HeaderType.E_NO_HEADER", "0,0 0x0", 0.0f, "  Squad", 1},
        {"Vector2.New(10, 20), Vector2.New(310, 220), 'v'", "10,20 300x200", 241.0f, "  v", 1},
        {"Vector2.New(10, 20), 300, 200, 'w', 0, 3", "10,20 300x200", 0.0f, "  w", 3},
        {"5, 6, 300, 200, 'r', UI.HeaderType.E_SHORT_HEADER", "5,6 300x200", 153.0f, "  r", 1},
        // Fewer than five arguments: the header and the look, whatever they are.
        {"1, 2", "0,0 0x0", 153.0f, "  ", 2},
        {"10, 20, 300, 200", "0,0 0x0", 0.0f, "  ", 3},
    };
    for (const SCase& c : cases)
    {
        const std::string chunk = std::string("t = UITableFrame.New(") + c.args + ")";
        ASSERT_EQ(Error(chunk.c_str()), "") << chunk;
        EXPECT_EQ(Eval("TF(t) .. ' ' .. getmetatable(t)._name"), std::string(c.geometry) + " UITableFrame") << chunk;
        const auto* frame = FrameGlobal<CQvnUITableFrame>("t");
        ASSERT_NE(frame->GetTitle(), nullptr) << chunk;
        if (c.header > 0.0f)
            EXPECT_EQ(frame->GetTitle()->m_fWidth, c.header) << chunk;
        EXPECT_EQ(frame->GetTitle()->m_bVisible, c.header > 0.0f) << chunk;
        EXPECT_STREQ(frame->GetTitle()->m_Caption.c_str(), c.title) << chunk;
        EXPECT_EQ(frame->GetDecoration() != nullptr, c.look <= 2) << chunk;
    }
    // Init dresses any element: gradient, header label, shine, by the look.
    const std::pair<const char*, const char*> looks[] = {
        {"UI.FrameType.E_ALPHA_SHINE", "nil UILabel UIIcon"},
        {"UI.FrameType.E_ALPHA", "nil UILabel nil"},
        {"UI.FrameType.E_LIGHT_RIGHT", "UIElement UILabel nil"},
    };
    for (const auto& [look, got] : looks)
    {
        const std::string expression =
            std::string("(function() local g, l, sh = UITableFrame.Init(UIElement.New(0, 0, 300, 200), 2, ") + look +
            ") local function n(v) return v and getmetatable(v)._name or 'nil' end "
            "return n(g) .. ' ' .. n(l) .. ' ' .. n(sh) end)()";
        EXPECT_EQ(Eval(expression.c_str()), got) << look;
    }
    // The locked frame's text exists on the E_NOT_AVAILABLE look only.
    ASSERT_EQ(
        Error("na = UITableFrame.New(0, 0, 300, 200, 'na', 2, UI.FrameType.E_NOT_AVAILABLE) "
              "na:SetNotAvailableText('Pronto') ok = UITableFrame.New('ok') ok:SetNotAvailableText('Pronto') "
              "ok:SetHeaderLength(100) ok:SetHeaderTextColor(Color.New(1, 0, 0, 1)) ok:SetCaptionGravityBottom()"),
        "");
    EXPECT_EQ(Eval("na:GetChild('locked_frame'):GetChild(1).caption .. ' ' .. s(ok:GetChild('locked_frame'))"),
              "Pronto nil");
    EXPECT_EQ(FrameGlobal<CQvnUITableFrame>("ok")->GetTitle()->m_fWidth, 100.0f);
    // A vector whose object is gone is no vector to make a frame at.
    ASSERT_EQ(Error("dead = Vector2.New(1, 1) rawset(dead, '_self', nil)"), "");
    for (const char* chunk : {"ok:SetHeaderTextColor(nil)", "UITableFrame.New(Vector2.New(1, 1), dead)",
                              "UITableFrame.New(dead)", "UITableFrame.Init(nil)"})
        EXPECT_NE(Error(chunk).find("Null object reference (QvnWrapUIControlsQvn::QvnWrapUITableFrame::"),
                  std::string::npos)
            << chunk << ": " << Error(chunk);
    EXPECT_EQ(Eval("#QvnHelp['UITableFrame.New'] .. QvnHelp['UITableFrame.New'][5]"),
              "5(vPos1, vPos2, text, header = E_NORMAL_HEADER, frameType = E_LIGHT_LEFT)");
}
