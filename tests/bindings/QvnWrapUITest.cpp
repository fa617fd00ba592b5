// The game's interface helpers as the scripts call them (UI.Qvn) and the
// image atlas's factories (QvnImageAtlas), over an atlas of the test's own:
// one 5 x 3 sheet "general" with the pictures the helpers name.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "BindingWorld.h"
#include "Lua/Lua/LuaParams.h"
#include "UIBindingTestSupport.h"
#include "screens/QvnImageAtlas.h"
#include "ui/QvEUIElement.h"
#include "ui/QvEUIImage.h"

namespace {

// fc(c): a colour as "r,g,b,a" with three decimals; G(e): "x,y wxh"; KEEP(e): the element handed to
// the manager, which deletes it with the pictures it shows before the textures go.
const char kQvnHelpers[] =
    "function f(x) return string.format('%.3f', x) end\n"
    "function fc(c) return f(c.r) .. ',' .. f(c.g) .. ',' .. f(c.b) .. ',' .. f(c.a) end\n"
    "function G(e) local p = e.relPos return p.x .. ',' .. p.y .. ' ' .. e.width .. 'x' .. e.height end\n"
    "function KEEP(e) UI.AddElement(e) return e end\n";

std::string AtlasSheet()
{
    std::ifstream in(std::string(QV_TEST_FIXTURES) + "/images/image.png", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class QvnWrapUITest : public qvtest::CUIBindingTest
{
protected:
    QvnWrapUITest() : CUIBindingTest(kQvnHelpers) {}
    void SetUp() override
    {
        CUIBindingTest::SetUp();
        ClearImageAtlases();
        std::string sprites;
        for (const char* name : {"img", "separador", "separador_filtro", "pixel_blanco", "frame_carta", "mask"})
            sprites += std::string("<sprite n=\"") + name + "\" x=\"0\" y=\"0\" w=\"4\" h=\"2\"/>";
        m_tHost.Fixture().Dir().Write("textures/general.xml",
                                      "<TextureAtlas imagePath=\"general.png\">" + sprites + "</TextureAtlas>");
        m_tHost.Fixture().Dir().Write("textures/general.png", AtlasSheet());
        CQvnImageAtlas::GetInstance().Init("textures", false);
        ASSERT_TRUE(CQvnImageAtlas::GetInstance().Has("general\\img"));
    }
    void TearDown() override
    {
        ClearImageAtlases();
        CUIBindingTest::TearDown();
    }

    // The borders of a state's first layer in pixels of the sheet: "l,t|r,b".
    static std::string Borders(CQvEUIElement* e, const char* state)
    {
        const CQvEUIImage* image = e->GetState(state);
        const CQvEUIImage::SFrame* frame = image ? image->FindFrame(0) : nullptr;
        if (!frame)
            return "none";
        char text[64];
        snprintf(text, sizeof text, "%g,%g|%g,%g", frame->m_vBorderLU.x * 5.0f, frame->m_vBorderLU.y * 3.0f,
                 frame->m_vBorderRD.x * 5.0f, frame->m_vBorderRD.y * 3.0f);
        return text;
    }
};

template <class T> T* QvnGlobal(const char* name) { return qvtest::LuaGlobalObject<T>(name); }

} // namespace

TEST_F(QvnWrapUITest, SetImageTakesAColourAnAlphaOrTheMarginsAfterTheImage)
{
    ASSERT_EQ(Error("e = KEEP(UIElement.New(0, 0, 50, 50)) red = Color.New(1, 0, 0, 1) "
                    "m1 = Vector2.New(1, 2) m2 = Vector2.New(3, 1)"),
              "");
    struct SCase
    {
        const char* args;
        const char* colour;
        const char* borders;
    } const cases[] = {
        {"", "1.000,1.000,1.000,1.000", "0,0|0,0"},
        {", red, m1", "1.000,0.000,0.000,1.000", "1,2|0,0"},
        {", red, m1, m2", "1.000,0.000,0.000,1.000", "1,2|3,1"},
        // Any other table is already the first margin, in white.
        {", m1, m2", "1.000,1.000,1.000,1.000", "1,2|3,1"},
        // A number is an alpha of white.
        {", 0.5", "1.000,1.000,1.000,0.500", "0,0|0,0"},
        {", 0.25, nil, m2", "1.000,1.000,1.000,0.250", "0,0|3,1"},
    };
    CQvEUIElement* e = QvnGlobal<CQvEUIElement>("e");
    for (const SCase& c : cases)
    {
        const std::string chunk = std::string("UI.Qvn.SetImage(e, 'over', 'general\\\\img'") + c.args + ")";
        ASSERT_EQ(Error(chunk.c_str()), "") << chunk;
        EXPECT_EQ(Eval("fc(e:GetImage('over').color)"), c.colour) << chunk;
        EXPECT_EQ(Borders(e, "over"), c.borders) << chunk;
        EXPECT_EQ(e->GetState("over")->m_uPaint, CQvEUIImage::E_BITMAP) << chunk;
    }
    EXPECT_EQ(Eval("e.width .. 'x' .. e.height"), "50x50") << "SetImage keeps the size";
    ASSERT_EQ(Error("UI.Qvn.SetImageAndSize(e, 'on', 'general\\\\img', 0.5)"), "");
    EXPECT_EQ(Eval("e.width .. 'x' .. e.height"), "4x2");
    // A colour table that yields no object fails; nothing changes.
    ASSERT_EQ(Error("dead = Color.New(0, 0, 0, 1) rawset(dead, '_self', nil) setmetatable(dead, Color)"), "");
    EXPECT_NE(Error("UI.Qvn.SetImage(e, 'over', 'general\\\\img', dead)")
                  .find("Null object reference (QvnWrapUI::QvnWrapUIQvn::SetImage)"),
              std::string::npos);
    EXPECT_EQ(Eval("fc(e:GetImage('over').color)"), "1.000,1.000,1.000,0.250");
    EXPECT_NE(Error("UI.Qvn.SetImage(nil, 'on', 'general\\\\img')")
                  .find("Null object reference (QvnWrapUI::QvnWrapUIQvn::SetImage)"),
              std::string::npos);
}

TEST_F(QvnWrapUITest, AlphaAngleScaleShadowAndRecursiveAlpha)
{
    ASSERT_EQ(Error("e = UIElement.New(0, 0, 50, 50) c = UIElement.New() e:AddElement(c) "
                    "e:GetImage('over') e:GetImage('off') c:GetImage('over')"),
              "");
    const std::pair<const char*, const char*> cases[] = {
        {"(function() UI.Qvn.SetAngle(e, 90) return f(UI.Qvn.GetAngle(e)) .. ' ' .. e:GetImage('on').paint end)()",
         "90.000 6"},
        {"(function() UI.Qvn.SetAlpha(e, 1.5) local a = UI.Qvn.GetAlpha(e) UI.Qvn.SetAlpha(e, -2) "
         "return a .. ' ' .. UI.Qvn.GetAlpha(e) end)()",
         "1 0"},
        {"(function() UI.Qvn.SetAlphaText(e, 0.5) return UI.Qvn.GetAlphaText(e) end)()", "0.5"},
        // Without the flag only "on" changes, children first; with it "over" and "off" too.
        {"(function() UI.Qvn.SetAlphaRecursive(e, 0.5) return f(UI.Qvn.GetAlpha(c)) .. ' ' .. "
         "f(e:GetImage('over').color.a) end)()",
         "0.500 1.000"},
        {"(function() UI.Qvn.SetAlphaRecursive(e, 0.25, true) return f(c:GetImage('over').color.a) .. ' ' .. "
         "f(e:GetImage('off').colText.a) .. ' ' .. f(UI.Qvn.GetAlphaText(c)) end)()",
         "0.250 0.250 0.250"},
        {"(function() UI.Qvn.SetShadow(e) return s(e:HasShadow()) end)()", "true"},
        {"f(UI.Qvn.GetColorPos(2).b) .. ' ' .. fc(UI.Qvn.GetColorPos(4)) .. ' ' .. fc(UI.Qvn.GetColorPos(100))",
         "0.867 1.000,1.000,1.000,1.000 1.000,1.000,1.000,1.000"},
        // The library is UI.Qvn; UI.QVN stays nil.
        {"type(UI.Qvn) .. ' ' .. s(UI.QVN)", "table nil"},
    };
    for (const auto& [expression, expected] : cases)
        EXPECT_EQ(Eval(expression), expected) << expression;
    const CQvEUIElement* e = QvnGlobal<CQvEUIElement>("e");
    ASSERT_EQ(Error("UI.Qvn.Scale(e, 2)"), "");
    EXPECT_FLOAT_EQ(e->m_tTransform.m[0][0], 2.0f);
    EXPECT_FLOAT_EQ(e->m_tTransform.m[1][1], 2.0f);
    ASSERT_EQ(Error("UI.Qvn.Scale(e, 2, 1)"), "");
    EXPECT_FLOAT_EQ(e->m_tTransform.m[0][0], 2.0f);
    EXPECT_FLOAT_EQ(e->m_tTransform.m[1][1], 1.0f);
    EXPECT_FLOAT_EQ(e->m_tTransform.m[2][2], 1.0f);
    for (const char* chunk : {"UI.Qvn.SetAngle()", "UI.Qvn.GetAlpha(nil)", "UI.Qvn.Scale(nil, 2)"})
        EXPECT_NE(Error(chunk).find("Null object reference (QvnWrapUI::QvnWrapUIQvn::"), std::string::npos) << chunk;
}

TEST_F(QvnWrapUITest, ChangeParentPutsTheTopLeftCornerWhereThePivotWas)
{
    ASSERT_EQ(Error("a = E('a', 100, 100, 400, 400) b = E('b', 300, 50, 200, 200) "
                    "x = UIElement.New(50, 60, 40, 20) x.pivot = EAlign.QVEUI_CENTER_CENTER a:AddElement(x) "
                    "abs = x:GetAbsPosition(EAlign.QVEUI_CENTER_CENTER)"),
              "");
    ASSERT_EQ(Error("UI.Qvn.ChangeParent(x, b)"), "");
    EXPECT_EQ(Eval("x.parent.name .. ' ' .. x.pivot .. x.parentPivot"), "b 00");
    // The centre was at abs: the top-left corner is there now.
    EXPECT_EQ(Eval("(function() local p = x:GetAbsPosition(EAlign.QVEUI_LEFT_TOP) "
                   "return p.x .. ',' .. p.y .. ' ' .. abs.x .. ',' .. abs.y end)()"),
              "150,160 150,160");
    EXPECT_EQ(Eval("a:GetNumChildren() .. b:GetNumChildren()"), "01");
    // A parent inside the element's own tree changes nothing.
    ASSERT_EQ(Error("y = E('y') x.name = 'x' x:AddElement(y) UI.Qvn.ChangeParent(x, y) UI.Qvn.ChangeParent(x, x)"), "");
    EXPECT_EQ(Eval("x.parent.name .. ' ' .. y.parent.name"), "b x");
}

TEST_F(QvnWrapUITest, BarsFramesTextsAndExplanations)
{
    const std::pair<const char*, const char*> cases[] = {
        {"G(KEEP(UI.Qvn.CreateHBar(10, 20, 300)))", "10,20 300x2"},
        {"G(KEEP(UI.Qvn.CreateVBar(10, 20, 300)))", "10,20 4x300"},
        {"(function() local b = KEEP(UI.Qvn.CreateVBarSolid(1, 2, 30, Color.New(1, 0, 0, 1))) "
         "return G(b) .. ' ' .. fc(b:GetImage('on').color) .. ' ' .. getmetatable(b)._name end)()",
         "1,2 4x30 1.000,0.000,0.000,1.000 UIElement"},
        {"(function() local e = UIElement.New(0, 0, 10, 10, 'hola') UI.Qvn.SetTextParams(e, 'h4', nil, 2) "
         "return e:GetTextScaleX() .. fc(e:GetImage('on').colText) end)()",
         "21.000,1.000,1.000,1.000"},
    };
    for (const auto& [expression, expected] : cases)
        EXPECT_EQ(Eval(expression), expected) << expression;
    // The card's frame: "general\\frame_carta" with margins of 40.
    ASSERT_EQ(Error("r = KEEP(UIElement.New()) UI.Qvn.InitRoundedFrame(r)"), "");
    EXPECT_EQ(Borders(QvnGlobal<CQvEUIElement>("r"), "on"), "40,40|40,40");
    EXPECT_NE(Error("UI.Qvn.CreateVBarSolid(1, 2, 30)")
                  .find("Null object reference (QvnWrapUI::QvnWrapUIQvn::CreateVBarSolid)"),
              std::string::npos);
    EXPECT_NE(Error("UI.Qvn.SetTableMask(UIElement.New(), 'on')")
                  .find("Null object reference (QvnWrapUI::QvnWrapUIQvn::SetTableMask)"),
              std::string::npos);

    // The explanation's text labels, 1-based, inside the parent; the box is written.
    ASSERT_EQ(Error("p = E('p', 0, 0, 600, 400) box = Box2.New(0, 0, 0, 0) "
                    "labels = UI.Qvn.CreateExplanation('uno', p, box, Vector2.New(5, 6)) box2 = Box2.New(0, 0, 0, 0) "
                    "UI.Qvn.CreateExplanation('dos', p, box2, Vector2.New(5, 6), 30)"),
              "");
    EXPECT_EQ(Eval("#labels .. ' ' .. labels[1].parent.name .. ' ' .. labels[1].caption .. ' ' .. "
                   "getmetatable(labels[1])._name"),
              "1 p uno UIElement");
    // The line step: 16 unless given.
    EXPECT_EQ(Eval("box.min.x .. ',' .. box.min.y .. ' ' .. box.max.y .. ' ' .. box2.max.y"), "5,6 22 36");
    for (const char* chunk :
         {"UI.Qvn.CreateExplanation('a', p, nil, Vector2.New(0, 0))", "UI.Qvn.CreateExplanation('a', p, box)",
          "UI.Qvn.CreateExplanation('a', nil, box, "
          "Vector2.New(0, 0))"})
        EXPECT_NE(Error(chunk).find("Null object reference (QvnWrapUI::QvnWrapUIQvn::CreateExplanation)"),
                  std::string::npos)
            << chunk;
    EXPECT_EQ(Eval("QvnHelp['UI.Qvn.BuildTeamFrame'][1] .. '|' .. QvnHelp['UI.Qvn.SetImage'][1] .. '|'"),
              "(frame, equipo, div = -1, group = -1)||");
    EXPECT_NE(Error("UI.Qvn.BuildTeamFrame(UIElement.New(), nil)")
                  .find("Null object reference (QvnWrapUI::QvnWrapUIQvn::BuildTeamFrame)"),
              std::string::npos);
}

TEST_F(QvnWrapUITest, TheAtlasFactoriesMakeIconsLabelsAndButtons)
{
    const std::pair<const char*, const char*> cases[] = {
        {"(function() local i = KEEP(QvnImageAtlas.CreateQvEUIIcon('general\\\\img', Vector2.New(1, 1))) "
         "return G(i) .. ' ' .. getmetatable(i)._name end)()",
         "0,0 4x2 UIIcon"},
        // A margin that is no table counts as none.
        {"getmetatable(KEEP(QvnImageAtlas.CreateQvEUIIcon('general\\\\img', 5, 'x')))._name", "UIIcon"},
        {"s(QvnImageAtlas.CreateQvEUIIcon('general\\\\nothing'))", "nil"},
        {"(function() local l = QvnImageAtlas.CreateLabel(7, 'h4') return l.caption .. ' ' .. "
         "getmetatable(l)._name end)()",
         "7 UILabel"},
        {"QvnImageAtlas.CreateLabel(7.6, 'h4').caption .. QvnImageAtlas.CreateLabel('siete', 'h4').caption", "8siete"},
        {"s(QvnImageAtlas.CreateLabel(true, 'h4')) .. s(QvnImageAtlas.CreateLabel(nil, 'h4'))", "nilnil"},
        {"(function() local b = KEEP(QvnImageAtlas.CreateButton('Vale', 'general\\\\img')) return b.caption .. ' ' .. "
         "getmetatable(b)._name end)()",
         "Vale UIButton"},
    };
    for (const auto& [expression, expected] : cases)
        EXPECT_EQ(Eval(expression), expected) << expression;
    EXPECT_NE(Error("QvnImageAtlas.CreateQvEUIIcon('general\\\\img', {})")
                  .find("Null object reference (QvnWrapUI::QvnWrapImageAtlas::CreateQvEUIIcon)"),
              std::string::npos);
}

namespace {
class QvnWrapUITeamFrameTest : public BindingWorld
{
protected:
    qvtest::CUIFixture m_tUI;
};
} // namespace

TEST_F(QvnWrapUITeamFrameTest, TheFrameShowsTheClubsSummaryAndNothingForTheFreeAgents)
{
    CQvnEquipo* club = Equipo(7);
    club->m_sNombreLargo = "Real Ejemplo";
    CQvnEquipo* free = Equipo(0);
    Expose("club", club, "Equipo");
    Expose("free", free, "Equipo");
    ASSERT_EQ(m_tHost.Run("frame = UIElement.New(0, 0, 400, 100) UI.Qvn.BuildTeamFrame(frame, club) "
                          "empty = UIElement.New() UI.Qvn.BuildTeamFrame(empty, free, 1, 2)"),
              "");
    // The shield, the rating, the name and the league line (the sample has no flag pictures).
    EXPECT_EQ(m_tHost.Eval("frame:GetNumChildren() .. ' ' .. empty:GetNumChildren()"), "4 0");
    EXPECT_EQ(m_tHost.Eval("frame:GetChild(2).caption"), "REAL EJEMPLO");
    EXPECT_TRUE(
        Fails("UI.Qvn.BuildTeamFrame(frame)", "Null object reference (QvnWrapUI::QvnWrapUIQvn::BuildTeamFrame)"));
    EXPECT_TRUE(
        Fails("UI.Qvn.BuildTeamFrame(nil, club)", "Null object reference (QvnWrapUI::QvnWrapUIQvn::BuildTeamFrame)"));
}
