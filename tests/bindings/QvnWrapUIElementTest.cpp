#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "../Lua/LuaTestHost.h"
#include "../ui/UITestSupport.h"
#include "Lua/Lua/LuaParams.h"
#include "ui/QvEUI.h"
#include "ui/QvEUIElement.h"
#include "ui/QvEUIScreenArea.h"

namespace {
struct SCaseUIElement
{
    const char* expression;
    std::string expected;
};

void ExpectAllUIElement(CLuaTestHost& host, const SCaseUIElement* cases, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        EXPECT_EQ(host.Eval(cases[i].expression), cases[i].expected) << cases[i].expression;
}

// COUNTS(name): class functions and methods (the plain functions of the class
// table, which the class_wrapper's own __index and __newindex are not),
// getters, setters, help entries and the base's name.
const char kHelpers[] =
    "function COUNTS(name)\n"
    "  local c = rawget(_G, name) if not c then return 'missing' end\n"
    "  local f = 0 for k, v in pairs(c) do if type(v) == 'function' and k ~= '__index' and k ~= '__newindex' "
    "then f = f + 1 end end\n"
    "  local function n(t) if not t then return '-' end local k = 0 for _ in pairs(t) do k = k + 1 end return k end\n"
    "  local h = 0 for k in pairs(QvnHelp) do if k:sub(1, #name + 1) == name .. '.' then h = h + 1 end end\n"
    "  local base = getmetatable(c) base = base and rawget(base, '_name') or '-'\n"
    "  return f .. ' ' .. n(rawget(c, '_getters')) .. ' ' .. n(rawget(c, '_setters')) .. ' ' .. h .. ' ' .. base\n"
    "end\n"
    "function s(v) return tostring(v) end\n"
    "function E(name) local e = UIElement.New() e.name = name return e end\n";

// The interface manager of a test: the top level that GetElement searches.
class CScopedUI
{
public:
    CScopedUI() : m_pPrevious(g_pQvEUI) { g_pQvEUI = &m_tUI; }
    ~CScopedUI()
    {
        m_tUI.Release();
        g_pQvEUI = m_pPrevious;
    }
    CQvEUI& UI() { return m_tUI; }

private:
    CQvEUI m_tUI;
    CQvEUI* m_pPrevious;
};
} // namespace

TEST(QvnWrapUIElementTest, GroupsRegisterInTheListsOrderWithTheirBases)
{
    CLuaTestHost host;
    host.Start();
    host.Run(kHelpers);
    // class functions + methods, getters, setters, help entries, base.
    const SCaseUIElement cases[] = {
        {"COUNTS('UIElement')", "189 45 44 143 -"},
        {"COUNTS('UIImage')", "37 15 15 21 -"},
        {"COUNTS('UIPosHelper')", "6 2 2 3 -"},
        {"COUNTS('UIImageHelper')", "3 - - 2 -"},
        {"COUNTS('UIButton')", "5 1 1 3 UIElement"},
        {"COUNTS('UIRoundButton')", "5 1 1 3 UICompositeButton"},
        {"COUNTS('UICompositeButton')", "5 0 0 4 UIButton"},
        {"COUNTS('_PlayerWindowWrapper')", "2 0 0 1 UITFrameWindow"},
        {"COUNTS('UIEditPlayerName')", "2 0 0 1 UIEditLabel"},
        {"COUNTS('UICampoDemarcaciones')", "7 1 1 5 UIElement"},
        {"COUNTS('UIDropdown')", "12 4 3 7 UIElement"},
        {"COUNTS('UIEditLabel')", "7 2 2 4 UIElement"},
        {"COUNTS('UIFilterSelector')", "23 1 1 21 UIElement"},
        {"COUNTS('UISlider')", "9 3 3 5 UIElement"},
        {"COUNTS('UIProgressCircle')", "5 0 0 4 UIElement"},
        {"COUNTS('UIProgressPower')", "4 0 0 3 UIElement"},
        {"COUNTS('UIProgressGradient')", "10 3 3 6 UIElement"},
        {"COUNTS('UIMoral')", "3 0 0 2 UIElement"},
        {"COUNTS('UIMediaJugador')", "7 0 0 6 UIElement"},
        {"COUNTS('UIPropBar')", "10 0 0 9 UIElement"},
        {"COUNTS('UIFinanceGraph')", "5 0 0 4 UIElement"},
        {"COUNTS('UIShield')", "5 0 0 4 UIIcon"},
        {"COUNTS('UIMiniCampo')", "4 0 0 3 UIIcon"},
        {"COUNTS('UIMiniShirt')", "2 0 0 1 UIElement"},
        {"COUNTS('UIBigShirt')", "3 0 0 2 UIElement"},
        {"COUNTS('UITeamBackFrame')", "3 0 0 2 UIIcon"},
        {"COUNTS('UITeamDetailFrame')", "3 0 0 2 UIIcon"},
        {"COUNTS('UITeamTag')", "3 0 0 2 UIFrame"},
        {"COUNTS('UITeamTagOld')", "3 0 0 2 UIElement"},
        {"COUNTS('UIFlag')", "3 0 0 2 UIIcon"},
        {"COUNTS('UISelectorEquipo')", "2 0 0 1 UIElement"},
        {"COUNTS('UIInputOption')", "9 2 2 6 UILabel"},
        {"COUNTS('UIInputMoney')", "5 1 1 3 UILabel"},
        {"COUNTS('UIInputPlayer')", "4 1 1 2 UILabel"},
        {"UITeamTag.defaultWidth .. ' ' .. UITeamTag.defaultHeight", "350 36"},
        {"type(Anim) .. ' ' .. #QvnHelp.Anim .. ' ' .. QvnHelp.Anim[1] .. '|'", "table 1 |"},
        {"type(UI) .. type(UI.Qvn) .. type(QvnImageAtlas)", "tabletabletable"},
        // No help for __gc, Get_/Set_ or the getter-only firstAncestor; the group's own entry is one empty line.
        {"s(QvnHelp['UIElement.__gc']) .. s(QvnHelp['UIElement.Get_name']) .. s(QvnHelp['UIElement.firstAncestor'])",
         "nilnilnil"},
        {"#QvnHelp.UIElement .. #QvnHelp['UIElement.name'] .. QvnHelp['UIElement.name'][1] .. '|'", "11|"},
        {"type(UIElement.Get_firstAncestor) .. type(UIElement.Set_firstAncestor) .. "
         "s(UIElement._setters.firstAncestor)",
         "functionnilnil"},
        // Enumerations: first, middle and last values, trailing commas, "= 0", dotted names under UI.
        {"EAlign.QVEUI_LEFT_TOP .. EAlign.QVEUI_CENTER_CENTER .. EAlign.QVEUI_NUM_ALIGNS", "049"},
        {"UI.DialogType.E_OK .. UI.DialogType.E_OK_CANCEL", "01"},
        {"UI.HeaderType.E_NO_HEADER .. UI.HeaderType.E_NORMAL_HEADER .. UI.HeaderType.E_DYNAMIC_HEADER", "024"},
        {"UI.FrameType.E_LIGHT_RIGHT .. UI.FrameType.E_LIGHT_LEFT .. UI.FrameType.E_NOT_AVAILABLE", "016"},
        {"EStyle.E_NORMAL .. EStyle.E_FINANZAS .. EStyle.E_EDITOR", "0611"},
        {"EIcon.E_NONE .. EIcon.E_NEXT .. EIcon.E_SWITCH", "037"},
        {"UI.ShieldType.TINY .. UI.ShieldType.NORMAL .. UI.ShieldType.NORMAL_BORDERLESS", "012"},
        {"UI.TeamTagStyle.STYLE_Normal .. UI.TeamTagStyle.STYLE_Dimmed .. UI.TeamTagStyle.STYLE_Roller", "024"},
        {"Enum.Types['UI.TeamTagStyle'] == UI.TeamTagStyle and Enum.Types.EAlign == EAlign", "true"},
        {"type(QvnHelp['UI.DialogType']) .. type(QvnHelp.EStyle)", "tabletable"},
        {"Paint.E_NONE .. Paint.E_BOX .. Paint.E_TILE", "01321"},
        {"QvnHelp['UIElement.SetPaddingText'][1] .. '|' .. QvnHelp['UIElement.SetPaddingText'][2]",
         "(padding)|(top, bottom, left, right)"},
    };
    ExpectAllUIElement(host, cases, sizeof cases / sizeof cases[0]);
    EXPECT_EQ(host.ErrorCount(), 0u);
    EXPECT_TRUE(CLuaTestHost::Asserts().empty()) << CLuaTestHost::Asserts()[0];
}

TEST(QvnWrapUIElementTest, NewFormsAndTheTree)
{
    CScopedUI ui;
    CLuaTestHost host;
    host.Start();
    host.Run(kHelpers);
    host.Run("root = E('root') a = E('a') b = E('b') c = E('c') root:AddElement(a) root:AddElement(b) a:AddElement(c)");
    const SCaseUIElement cases[] = {
        {"UIElement.New():GetNumChildren()", "0"},
        {"(function() local e = UIElement.New(10, 20, 30, 40, 'x') "
         "return e.name .. '|' .. s(e.enabled) .. s(e.visible) .. e.flags end)()",
         "|truetrue1048576"},
        {"s(root:GetChild('c') == nil) .. root:GetChild('c').name .. root:GetChild('root').name", "falsecroot"},
        {"root:GetChild().name .. root:GetChild(1).name .. s(root:GetChild(2)) .. s(root:GetChild(-1))", "abnilnil"},
        {"#root.children .. root.children[2].name .. #c.children", "2b0"},
        {"c.firstAncestor.name .. root.firstAncestor.name .. c.parent.parent.name .. s(root.parent)",
         "rootrootrootnil"},
        {"s(root:IsInHierarchy(c)) .. s(c:IsInHierarchy(root)) .. s(c:IsAncestor(root)) .. s(root:IsAncestor(c))",
         "truefalsetruefalse"},
        {"(function() b:AddElementAsFirst(c) return root:GetChild(0).name .. a:GetNumChildren() .. "
         "b:GetChild(0).name .. c.parent.name end)()",
         "a0cb"},
        // Writing parent moves the element as AddElement does.
        {"(function() c.parent = a return a:GetNumChildren() .. b:GetNumChildren() .. c.parent.name end)()", "10a"},
        {"(function() root:RemoveElement(b) return root:GetNumChildren() .. s(b.parent) end)()", "1nil"},
        // An ancestor never becomes a child: the tree stays a tree.
        {"(function() c:AddElement(root) return s(root.parent) .. c:GetNumChildren() end)()", "nil0"},
        {"(function() local x = E('x') x:AddFlags(6) x:RemoveFlags(2) return x.flags .. s(x:HasFlags(0)) .. "
         "s(x:HasFlags(1048580)) .. s(x:HasFlags(2)) end)()",
         "1048580truetruefalse"},
        {"(function() a.visible = false return s(c.visible) .. s(c:Get_visible()) end)()", "falsefalse"},
        {"(function() a.visible = true c.enabled = false return s(c.enabledVisible) .. s(c.visible) end)()",
         "falsetrue"},
        {"(function() root:AddFlags(0x4000000) local r = s(c.culled) root:RemoveFlags(0x4000000) return r .. "
         "s(c.culled) end)()",
         "truefalse"},
        {"(function() local p = E('p') local k = UIElement.New(Vector2.New(5, 6), 100, 50) p:AddElement(k, 1, 1) "
         "return k:Get_name() .. p:GetChild(0):Get_flags() end)()",
         "1048576"},
        {"s(UIElement.GetElement('nowhere'))", "nil"},
    };
    ExpectAllUIElement(host, cases, sizeof cases / sizeof cases[0]);
    // The forms of New, read back from the engine's element.
    host.Run(
        "n1 = UIElement.New('one\\\\ntwo') n2 = UIElement.New(1, 2) n3 = UIElement.New(Vector2.New(3, 4), 5, 6, 'v') "
        "n4 = UIElement.New(Vector2.New(1, 2), Vector2.New(11, 32), 'w')");
    for (const auto& [name, x, y, w, h, caption] :
         {std::tuple{"n1", 0.0f, 0.0f, 0.0f, 0.0f, "one\ntwo"}, std::tuple{"n2", 1.0f, 2.0f, 0.0f, 0.0f, ""},
          std::tuple{"n3", 3.0f, 4.0f, 5.0f, 6.0f, "v"}, std::tuple{"n4", 1.0f, 2.0f, 10.0f, 30.0f, "w"}})
    {
        CLuaParams r = LuaRunString((std::string("return ") + name).c_str());
        const SLuaUserData ud = r.GetUserData();
        auto* e = static_cast<CQvEUIElement*>(ud.pObject);
        ASSERT_NE(e, nullptr) << name;
        EXPECT_EQ(e->m_vPos.x, x) << name;
        EXPECT_EQ(e->m_vPos.y, y) << name;
        EXPECT_EQ(e->m_fWidth, w) << name;
        EXPECT_EQ(e->m_fHeight, h) << name;
        EXPECT_STREQ(e->m_Caption.c_str(), caption) << name;
        EXPECT_EQ(e->m_pParent, nullptr) << name;
        delete e;
    }
    // Top level: GetElement and isOnTop follow the manager's list.
    host.Run("ui1 = E('top1') ui2 = E('top2') kid = E('kid') ui2:AddElement(kid)");
    for (const char* name : {"ui1", "ui2"})
    {
        CLuaParams r = LuaRunString((std::string("return ") + name).c_str());
        const SLuaUserData ud = r.GetUserData();
        ui.UI().AddElement(static_cast<CQvEUIElement*>(ud.pObject));
    }
    EXPECT_EQ(host.Eval("UIElement.GetElement('kid').name .. s(kid.isOnTop) .. s(ui1.isOnTop) .. s(root.isOnTop)"),
              "kidtruefalsefalse");
    host.Run("root:RemoveAllElements(true)");
    EXPECT_EQ(host.ErrorCount(), 0u);
    // The parts of root's tree that remain are deleted with the host's state
    // ending: root itself belongs to nobody.
    CLuaParams r = LuaRunString("return root");
    const SLuaUserData ud = r.GetUserData();
    ui.UI().FlushRemovals();
    delete static_cast<CQvEUIElement*>(ud.pObject);
}

TEST(QvnWrapUIElementTest, ErrorTextsAndDeletedElements)
{
    CScopedUI ui;
    CLuaTestHost host;
    host.Start();
    host.Run(kHelpers);
    host.Run("x = E('x') y = E('y') x:AddElement(y)");
    const std::pair<const char*, const char*> cases[] = {
        {"UIElement.AddElement(nil, x)", "Null object reference (QvnWrapUIElement::QvnWrapUIElement::AddElement)"},
        {"x:AddElement(nil)", "Null object reference (QvnWrapUIElement::QvnWrapUIElement::AddElement)"},
        {"x:IsAncestor()", "Null object reference (QvnWrapUIElement::QvnWrapUIElement::IsAncestor)"},
        {"UIElement.Get_name(nil)", "Null object reference (QvnWrapUIElement::name)"},
        {"UIElement.Get_parent(nil)", "Null object reference (QvnWrapUIElement::QvnWrapUIElement::Get_parent)"},
        {"x.parent = nil", "Null object reference (QvnWrapUIElement::QvnWrapUIElement::Set_parent)"},
        {"UIElement.Set_flags(nil, 1)", "Null object reference (QvnWrapUIElement::QvnWrapUIElement::Set_flags)"},
        {"x.isOnTop = true", "Can't modify a read-only property (QvnWrapUIElement::isOnTop)"},
        {"x.culled = true", "Can't modify a read-only property (CQvEUIElement::culled)"},
        {"x.children = {}", "Can't modify a read-only property (QvnWrapUIElement::children)"},
        {"UIElement.New(Vector2.New(1, 1), nil)", ""},
        // A table without an object is no vector.
        {"UIElement.New({})", "Null object reference (QvnWrapUIElement::QvnWrapUIElement::New)"},
        // A colour is not an element: an argument error, never a cast.
        {"x:AddElement(Color.New(1, 1, 1, 1))", "UIElement expected, got Color"},
        {"UIElement.Get_name(Color.New(1, 1, 1, 1))", "UIElement expected, got Color"},
    };
    for (const auto& [chunk, error] : cases)
    {
        const std::string got = host.Run(chunk);
        if (*error)
            EXPECT_NE(got.find(error), std::string::npos) << chunk << " gave " << got;
        else
            EXPECT_EQ(got, "") << chunk;
    }
    EXPECT_EQ(host.Eval("x:GetNumChildren()"), "1");

    // Collecting every Lua object never deletes an element.
    host.Run("keep = x:GetChild(0)");
    CLuaParams r = LuaRunString("return x");
    auto* element = static_cast<CQvEUIElement*>(r.GetUserData().pObject);
    host.Run("x = nil y = nil collectgarbage() collectgarbage()");
    ASSERT_EQ(element->m_aChildren.count, 1u);
    EXPECT_EQ(host.Eval("keep.name"), "y");
    // Deleted: the Lua object reads as a null reference.
    delete element;
    EXPECT_NE(host.Run("local n = keep.name").find("Null object reference (QvnWrapUIElement::name)"),
              std::string::npos);
    EXPECT_NE(host.Run("keep:AddFlags(1)").find("Null object reference (QvnWrapUIElement::QvnWrapUIElement::AddFlags)"),
              std::string::npos);
    EXPECT_NE(host.Run("UIElement.New():AddElement(keep)").find("Null object reference"), std::string::npos);
}

namespace {
const char kGeometryHelpers[] = "function s(v) return tostring(v) end\n"
                                "function f(x) return string.format('%.3f', x) end\n"
                                "function fv(v) return f(v.x) .. ',' .. f(v.y) end\n"
                                "function fb(b) return fv(b.min) .. ',' .. fv(b.max) end\n";
} // namespace

TEST(QvnWrapUIElementGeometryTest, AbsolutePositionsComeBackForEveryPivot)
{
    qvtest::CUIFixture ui;
    CLuaTestHost host;
    host.Start();
    host.Run(kGeometryHelpers);
    host.Run("root = UIElement.New(0, 0, 400, 300) parent = UIElement.New(50, 60, 400, 300) "
             "parent.pivot = 4 parent.parentPivot = 4 root:AddElement(parent) "
             "child = UIElement.New(0, 0, 40, 20) parent:AddElement(child) lone = UIElement.New(7, 9, 40, 20)");
    for (const char* e : {"lone", "child"})
        for (int pivot = 0; pivot <= 9; ++pivot)
        {
            const std::string k = std::to_string(pivot);
            const std::string got =
                host.Eval(std::string("(function() ") + e + ":SetAbsPosition(Vector2.New(100, 200), " + k +
                          ", 8) return fv(" + e + ":GetAbsPosition(" + k + ")) .. '|' .. " + e + ".pivot .. ',' .. " +
                          e + ".parentPivot .. '|' .. fv(" + e + ":GetAbsPosition()) end)()");
            // Pivot 9 stands for none: both anchors become 0.
            const std::string anchors = pivot == 9 ? "0,0" : k + ",8";
            EXPECT_EQ(got, "100.000,200.000|" + anchors + "|100.000,200.000") << e << " pivot " << pivot;
        }
    const std::pair<const char*, const char*> cases[] = {
        // A pivot without parent pivot: the parent pivot becomes 0 (absolute) or stays (relative).
        {"(function() lone:SetAbsPosition(10, 20, 4) return lone.parentPivot end)()", "0"},
        {"(function() lone.parentPivot = 5 lone:SetRelPosition(10, 20, 9, 3) return lone.pivot .. lone.parentPivot "
         "end)()",
         "45"},
        {"(function() lone:SetRelPosition(Vector2.New(1, 2)) return lone.pivot .. lone.parentPivot .. "
         "fv(lone:GetRelPosition()) "
         "end)()",
         "451.000,2.000"},
        // The own pivot is the centre: the top-left corner lies half a size back.
        {"fv(lone:GetRelPosition(0))", "-19.000,-8.000"},
        {"(function() lone.relPos = {10, 20, 4.9} return lone.pivot .. fv(lone:GetRelPosition()) end)()",
         "410.000,20.000"},
        {"(function() lone.relPos = {30, 40} return lone.pivot .. lone.parentPivot .. fv(lone:GetRelPosition()) end)()",
         "4530.000,40.000"},
        {"(function() lone:SetPositionAndSize(Vector2.New(1, 1), 40, 20) return lone.pivot .. lone.parentPivot end)()",
         "00"},
        {"(function() lone.absPos = {100, 50, 4} return lone.pivot .. lone.parentPivot .. fv(lone:GetAbsPosition()) "
         "end)()",
         "40100.000,50.000"},
        // The position helpers: live x and y of the element.
        {"(function() local r = lone.relPos r.x = 5 return fv(lone:GetRelPosition()) .. '|' .. tostring(r) end)()",
         "5.000,50.000|(5.000000, 50.000000)"},
        {"(function() lone.absPos.x = 7 return lone.pivot .. fv(lone:GetAbsPosition(0)) end)()", "07.000,50.000"},
        {"s(lone.relPos == lone.relPos)", "false"},
        {"(function() lone:SetBox(Box2.New(1, 2, 11, 32), 3) return fv(lone:GetRelPosition()) .. '|' .. lone.width .. "
         "'x' .. lone.height .. '|' .. lone.pivot .. lone.parentPivot end)()",
         "1.000,2.000|10x30|03"},
        {"(function() lone:MoveRelPosition(1, 1) lone:ResetRelPosition(Vector2.New(4, 4)) return fb(lone:GetRelBox()) "
         "end)()",
         "4.000,4.000,14.000,34.000"},
    };
    for (const auto& [expression, expected] : cases)
        EXPECT_EQ(host.Eval(expression), expected) << expression;
    for (const char* chunk : {"lone.relPos = 5", "lone:Set_absPos('x')"})
        EXPECT_NE(host.Run(chunk).find("Wrong type, expected Table (QvnWrapUIElement::QvnWrapUIElement::Set_"),
                  std::string::npos)
            << chunk;
    EXPECT_NE(host.Run("lone:SetBox(nil)").find("Null object reference (QvnWrapUIElement::QvnWrapUIElement::SetBox)"),
              std::string::npos);
    EXPECT_NE(host.Run("local r = lone.relPos UIPosHelper.Get_x(nil)")
                  .find("Null object reference (QvnWrapUIElement::QvnWrapUIPosHelper::Get_x)"),
              std::string::npos);
    ui.m_tUI.AddElement(static_cast<CQvEUIElement*>(LuaRunString("return root").GetUserData().pObject));
    ui.m_tUI.AddElement(static_cast<CQvEUIElement*>(LuaRunString("return lone").GetUserData().pObject));
    EXPECT_EQ(host.ErrorCount(), 4u);
}

TEST(QvnWrapUIElementGeometryTest, HierarchyBoxesLeaveHiddenChildrenOut)
{
    qvtest::CUIFixture ui;
    CLuaTestHost host;
    host.Start();
    host.Run(kGeometryHelpers);
    host.Run("p = UIElement.New(100, 100, 50, 50) a = UIElement.New(-10, 0, 20, 20) b = UIElement.New(40, 40, 100, 10) "
             "c = UIElement.New(0, 70, 5, 5) p:AddElement(a) p:AddElement(b) b:AddElement(c)");
    const std::pair<const char*, const char*> cases[] = {
        {"fb(c:GetRelBoxHierarchy())", "0.000,70.000,5.000,75.000"},
        {"fb(p:GetRelBoxHierarchy())", "90.000,100.000,240.000,215.000"},
        {"fb(p:GetAbsBoxHierarchy())", "90.000,100.000,240.000,215.000"},
        {"fb(b:GetAbsBoxHierarchy())", "140.000,140.000,240.000,215.000"},
        {"(function() b.visible = false return fb(p:GetRelBoxHierarchy()) end)()", "90.000,100.000,150.000,150.000"},
        {"(function() b.visible = true p.visible = false return fb(p:GetRelBoxHierarchy()) end)()",
         "100.000,100.000,150.000,150.000"},
        {"(function() p.visible = true c.visible = false return fb(p:GetRelBoxHierarchy()) end)()",
         "90.000,100.000,240.000,150.000"},
        {"fb(b:GetAbsBox())", "140.000,140.000,240.000,150.000"},
    };
    for (const auto& [expression, expected] : cases)
        EXPECT_EQ(host.Eval(expression), expected) << expression;
    ui.m_tUI.AddElement(static_cast<CQvEUIElement*>(LuaRunString("return p").GetUserData().pObject));
}

TEST(QvnWrapUIElementGeometryTest, ScreenMetricsFollowTheWindow)
{
    qvtest::CUIFixture ui;
    CLuaTestHost host;
    host.Start();
    host.Run(kGeometryHelpers);
    const SQvnScreenMetrics saved = g_tScreenMetrics;
    struct SCaseUIElement
    {
        int32_t width, height;
        const char* size;
        const char* factor;
    };
    const SCaseUIElement cases[] = {{1920, 1080, "1920.000,1080.000", "1.000,1.000"},
                                    {1280, 1024, "1920.000,1536.000", "0.667,0.948"},
                                    {2560, 1080, "2560.000,1080.000", "1.333,1.000"},
                                    {1024, 768, "1920.000,1440.000", "0.533,0.711"}};
    for (const SCaseUIElement& c : cases)
    {
        ComputeScreenMetrics(c.width, c.height, g_tScreenMetrics);
        EXPECT_EQ(host.Eval("fv(UIElement.GetScreenSize())"), c.size) << c.width << "x" << c.height;
        EXPECT_EQ(host.Eval("fv(UIElement.GetScreenFactor())"), c.factor) << c.width << "x" << c.height;
        EXPECT_EQ(host.Eval("(function() local k, i = UIElement.GetScreenFactor(), UIElement.GetScreenFactorInv() "
                            "return f(k.x * i.x) .. f(k.y * i.y) end)()"),
                  "1.0001.000");
        EXPECT_EQ(host.Eval("(function() local k = UIElement.GetScreenFactor() local b = Box2.New(10, 10, 20, 20) "
                            "UIElement.ApplyScreenSize(b) return f(math.abs(b.min.x - 10 * k.x)) .. f(math.abs(b.max.y "
                            "- 20 * k.y)) end)()"),
                  "0.0000.000");
    }
    g_tScreenMetrics = saved;
    // The title area is the layout's visible rectangle; the translation takes its corner to the origin.
    SetLayoutRect(160.0f, 0.0f, 1760.0f, 1080.0f);
    const std::pair<const char*, const char*> title[] = {
        {"fb(UIElement.GetTitleArea())", "160.000,0.000,1760.000,1080.000"},
        {"fv(UIElement.GetTitleTranslation())", "-160.000,-0.000"},
        {"(function() local v = Vector2.New(200, 10) local t = UIElement.TitleTransform(v) return fv(t) .. '|' .. "
         "fv(v) "
         "end)()",
         "40.000,10.000|200.000,10.000"},
        {"fv(UIElement.TitleTransformInv(Vector2.New(40, 10)))", "200.000,10.000"},
        {"(function() local b = Box2.New(200, 0, 300, 10) UIElement.TitleTransformBox(b) local c = "
         "UIElement.TitleTransformBox(b) return fb(b) .. '|' .. fb(c) end)()",
         "-120.000,0.000,-20.000,10.000|-120.000,0.000,-20.000,10.000"},
        {"f(UIElement.TitleTransformX(200)) .. f(UIElement.TitleTransformInvX(40)) .. f(UIElement.TitleTransformY(5))",
         "40.000200.0005.000"},
    };
    for (const auto& [expression, expected] : title)
        EXPECT_EQ(host.Eval(expression), expected) << expression;
    ui.MoveTo(300.5f, 200.25f);
    EXPECT_EQ(
        host.Eval("UIElement.GetMouseXPos() .. ',' .. UIElement.GetMouseYPos() .. '|' .. fv(UIElement.GetMousePos())"),
        "300,200|300.500,200.250");
}
