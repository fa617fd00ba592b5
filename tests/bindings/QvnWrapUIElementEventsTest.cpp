// An element's events, attributes, focus and mouse questions and tooltip
// function as the scripts meet them: handlers fired by the mouse through the
// interface manager, or by the scripts themselves.
#include <gtest/gtest.h>

#include <string>

#include "Lua/Lua/LuaParams.h"
#include "UIBindingTestSupport.h"
#include "ui/QvEUI.h"
#include "ui/QvEUIElement.h"
#include "ui/QvnAnim.h"
#include "ui/controls/QvEUITooltip.h"

namespace {

class QvnWrapUIElementEventsTest : public qvtest::CUIBindingTest
{
protected:
    QvnWrapUIElementEventsTest()
        : CUIBindingTest("log = {} function LOG(text) log[#log + 1] = text end\n"
                         "function LOGGED() local t = table.concat(log, ' ') log = {} return t end\n")
    {
    }
};

template <class T> T* GlobalUIElementEvents(const char* name) { return qvtest::LuaGlobalObject<T>(name); }

} // namespace

TEST_F(QvnWrapUIElementEventsTest, TheMouseFiresTheScriptsHandlers)
{
    ASSERT_EQ(Error("b = E('b', 100, 100, 200, 50) UI.AddElement(b) "
                    "b.OnClick = function(sender) LOG('click ' .. sender.name) end "
                    "b.OnLeftButtonPress = function(sender) LOG('press') end "
                    "b.OnEnterMouse = function() LOG('enter') end "
                    "b.OnExitMouse = function() LOG('exit') end"),
              "");
    m_tUI.Click(150.0f, 120.0f);
    EXPECT_EQ(Eval("LOGGED()"), "enter press click b");
    // The later write of slot 1 replaces the earlier one.
    ASSERT_EQ(Error("b.OnLeftButtonRelease = function() LOG('release') end"), "");
    m_tUI.Click(160.0f, 120.0f);
    EXPECT_EQ(Eval("LOGGED()"), "press release");
    m_tUI.MoveTo(1000.0f, 1000.0f);
    EXPECT_EQ(Eval("LOGGED()"), "exit");
    // Mouse questions, with the pointer over the element and away from it.
    m_tUI.MoveTo(150.0f, 120.0f);
    EXPECT_EQ(Eval("s(b:IsOver()) .. s(b:IsMouseOnMe()) .. s(b:IsMouseOnMeIgnoringChildren())"), "truetruetrue");
    m_tUI.MoveTo(10.0f, 10.0f);
    EXPECT_EQ(Eval("s(b:IsOver()) .. s(b:IsMouseOnMe()) .. s(b:IsMouseOnMeIgnoringChildren())"), "falsefalsefalse");
    EXPECT_EQ(Eval("LOGGED()"), "enter exit");
    // A handler that raises an error is reported; the next event still runs.
    ASSERT_EQ(Error("b.OnClick = function() error('handler broke') end"), "");
    m_tUI.Click(150.0f, 120.0f);
    EXPECT_EQ(CLuaTestHost::ErrorsContaining("handler broke"), 1u);
    m_tUI.Click(150.0f, 120.0f);
    EXPECT_EQ(CLuaTestHost::ErrorsContaining("handler broke"), 2u);
    EXPECT_EQ(Eval("LOGGED()"), "enter press press");
}

TEST_F(QvnWrapUIElementEventsTest, NamedEventsAndSlotsFiredByScripts)
{
    ASSERT_EQ(Error("e = E('e') other = E('other') "
                    "e:SetCallback('changed', function(sender) LOG('one ' .. sender.name) end) "
                    "e:SetCallback('changed', function(sender) LOG('two ' .. sender.name) end) "
                    "e:SetCallback(1, function(sender) LOG('slot ' .. sender.name) end)"),
              "");
    const std::pair<const char*, const char*> cases[] = {
        {"s(e:ExecuteCallback('changed')) .. ' ' .. LOGGED()", "true one e two e"},
        {"s(e:ExecuteCallback('changed', other)) .. ' ' .. LOGGED()", "true one other two other"},
        {"s(e:ExecuteCallback('nothing')) .. LOGGED()", "false"},
        {"s(e:ExecuteCallback(1)) .. ' ' .. LOGGED()", "true slot e"},
        {"s(e:ExecuteCallback(2)) .. LOGGED()", "false"},
        // A number names no event: slot 1 stays.
        {"(function() e:UnsetCallback(1) return s(e:ExecuteCallback(1)) .. ' ' .. LOGGED() end)()", "true slot e"},
        {"(function() e:UnsetCallback('changed') return s(e:ExecuteCallback('changed')) end)()", "false"},
    };
    for (const auto& [expression, expected] : cases)
        EXPECT_EQ(Eval(expression), expected) << expression;
    // A handler that raises an error is reported and the handlers after it still run.
    EXPECT_NE(Error("e:SetCallback('mixed', function() LOG('a') end) e:SetCallback('mixed', function() "
                    "error('second broke') end) e:SetCallback('mixed', function() LOG('c') end) "
                    "ran = e:ExecuteCallback('mixed')")
                  .find("second broke"),
              std::string::npos);
    EXPECT_EQ(Eval("s(ran) .. ' ' .. LOGGED()"), "true a c");
    EXPECT_EQ(CLuaTestHost::ErrorsContaining("second broke"), 1u);
    // Callbacks switched off: a slot does not fire.
    GlobalUIElementEvents<CQvEUIElement>("e")->m_bEventsEnabled = false;
    EXPECT_EQ(Eval("s(e:ExecuteCallback(1)) .. LOGGED()"), "false");

    // A handler that removes its element: it goes at the end of the frame, after the handlers.
    ASSERT_EQ(Error("p = E('p') k = E('k') p:AddElement(k) "
                    "k:SetCallback('go', function() LOG('first') p:RemoveAllElements(true) end) "
                    "k:SetCallback('go', function() LOG('second') end)"),
              "");
    EXPECT_EQ(Eval("s(k:ExecuteCallback('go')) .. ' ' .. LOGGED()"), "true first second");
    m_tUI.m_tUI.FlushRemovals();
    EXPECT_EQ(Eval("p:GetNumChildren()"), "0");
    EXPECT_NE(Error("k:ExecuteCallback('go')").find("Null object reference"), std::string::npos);
    delete GlobalUIElementEvents<CQvEUIElement>("p");
    delete GlobalUIElementEvents<CQvEUIElement>("e");
    delete GlobalUIElementEvents<CQvEUIElement>("other");
}

TEST_F(QvnWrapUIElementEventsTest, ErrorsOfTheEventMembers)
{
    ASSERT_EQ(Error("e = E('e')"), "");
    const std::pair<const char*, const char*> cases[] = {
        {"local f = e.OnClick", "Can't read a write-only property (QvnWrapUIElement::OnClick)"},
        {"local f = e:Get_OnFrameMoveElement()",
         "Can't read a write-only property (QvnWrapUIElement::OnFrameMoveElement)"},
        {"UIElement.Set_OnClick(nil, print)",
         "Null object reference (QvnWrapUIElement::QvnWrapUIElement::SetCallback_impl)"},
        {"UIElement.SetCallback(nil, 1, print)",
         "Null object reference (QvnWrapUIElement::QvnWrapUIElement::SetCallback)"},
        {"UIElement.ExecuteCallback(nil, 'x')",
         "Null object reference (QvnWrapUIElement::QvnWrapUIElement::ExecuteCallback)"},
        {"UIElement.IsFocusOnMe(nil)", "Null object reference (QvnWrapUIElement::QvnWrapUIElement::IsFocusOnMe)"},
        {"UIElement.GetAttr(nil, 'x')", "Null object reference (QvnWrapUIElement::QvnWrapUIElement::GetAttr)"},
        // Slots outside the table are refused, never read past it.
        {"e:SetCallback(15, print)", "Event slot 15 outside 0 to 14"},
        {"e:SetCallback(-1, print)", "Event slot -1 outside 0 to 14"},
        {"e:ExecuteCallback(99)", "Event slot 99 outside 0 to 14"},
        {"e:UnsetCallback()", "bad argument"},
        {"UIElement.PlaySoundA()", "bad argument"},
    };
    for (const auto& [chunk, error] : cases)
        EXPECT_NE(Error(chunk).find(error), std::string::npos) << chunk;
    // A nil handler is attached; firing it reports the error and goes on.
    ASSERT_EQ(Error("e.OnChangeValue = nil"), "");
    EXPECT_NE(Error("fired = e:ExecuteCallback(9)").find("attempt to call"), std::string::npos);
    EXPECT_EQ(Eval("fired"), "true");
    EXPECT_EQ(Error("UIElement.PlaySoundA('click') UIElement.PlaySoundA('click', true)"), "")
        << "no sound manager: nothing plays";
    delete GlobalUIElementEvents<CQvEUIElement>("e");
}

TEST_F(QvnWrapUIElementEventsTest, FocusQuestions)
{
    ASSERT_EQ(Error("top = E('top') kid = E('kid') grand = E('grand') top:AddElement(kid) kid:AddElement(grand) "
                    "UI.AddElement(top)"),
              "");
    EXPECT_EQ(Eval("s(top:IsFocusOnMe()) .. s(kid:IsFocusOnMe()) .. s(top:IsFocusOnMeOrMyChildren())"), "truefalsetrue")
        << "with no focus, every element without a parent holds it";
    m_tHost.Run("UI.SetFocusElement(grand)");
    EXPECT_EQ(Eval("s(top:IsFocusOnMe()) .. s(grand:IsFocusOnMe()) .. s(kid:IsFocusOnMeOrMyChildren()) .. "
                   "s(top:IsFocusOnMeOrMyChildren())"),
              "falsetruetruefalse");
}

TEST_F(QvnWrapUIElementEventsTest, AttributesKeepTheirKindAndNeverForgeAPointer)
{
    ASSERT_EQ(Error("e = E('e') other = E('other')"), "");
    const std::pair<const char*, const char*> cases[] = {
        {"(function() e:SetAttr('t', 'hello') return e:GetAttr('t') .. e:GetAttr('t', 'number') end)()", "hello-1"},
        {"(function() e:SetAttr('n', 7) return '[' .. e:GetAttr('n') .. ']' .. e:GetAttr('n', 'number') end)()", "[]7"},
        {"(function() e:SetAttr('b', true) local r = s(e:GetAttr('b', 'boolean')) e:SetAttr('b', false) "
         "return r .. s(e:GetAttr('b', 'boolean')) end)()",
         "truefalse"},
        {"(function() e:SetAttr('z', nil) return s(e:HasAttr('z')) .. e:GetAttr('z', 'number') end)()", "true0"},
        {"(function() e:SetAttr('only') return s(e:HasAttr('only')) end)()", "false"},
        {"(function() e:SetAttr('fn', print) return s(e:HasAttr('fn')) end)()", "false"},
        {"s(e:GetAttr('missing')) .. s(e:GetAttr('missing', 'UIElement'))", "nilnil"},
        {"(function() e:SetAttr('o', other) return e:GetAttr('o', 'UIElement').name end)()", "other"},
        {"(function() e:SetAttr('t', 'again') return e:GetAttr('t') end)()", "again"},
        // A number is never read back as an object, nor an object under another class.
        {"(function() e:SetAttr('p', 123456) return s(e:GetAttr('p', 'UIElement')) .. s(e:GetAttr('p', 'Color')) "
         "end)()",
         "nilnil"},
        {"s(e:GetAttr('o', 'Color')) .. s(e:GetAttr('o', 'UIButton'))", "nilnil"},
        // A copy Lua owns goes with its Lua value: never kept as a pointer.
        {"(function() e:SetAttr('c', Color.New(1, 0, 0, 1)) collectgarbage() return s(e:HasAttr('c')) .. "
         "s(e:GetAttr('c', 'Color')) end)()",
         "truenil"},
    };
    for (const auto& [expression, expected] : cases)
        EXPECT_EQ(Eval(expression), expected) << expression;
    // An element kept as an attribute reads nil once it is deleted.
    delete GlobalUIElementEvents<CQvEUIElement>("other");
    EXPECT_EQ(Eval("s(e:GetAttr('o', 'UIElement'))"), "nil");
    // A table that names another class than its object's is refused.
    EXPECT_NE(Error("e:SetAttr('f', {_self = AnimInterpolator.Lerp._self, _name = 'UIElement'})")
                  .find("UIElement expected, got AnimInterpolator"),
              std::string::npos);
    EXPECT_EQ(Eval("s(e:HasAttr('f')) .. s(e:GetAttr('f', 'UIElement'))"), "falsenil");
    EXPECT_NE(Error("e:SetAttr('g', {_self = e._self, _name = 'UIButton'})").find("UIButton expected"),
              std::string::npos);
    EXPECT_EQ(Eval("(function() e:SetAttr('h', {_self = e._self}) return e:GetAttr('h', 'UIElement').name end)()"),
              "e");
    EXPECT_NE(Error("e:SetAttr()").find("bad argument"), std::string::npos);
    EXPECT_NE(Error("e:HasAttr()").find("bad argument"), std::string::npos);
    delete GlobalUIElementEvents<CQvEUIElement>("e");
}

TEST_F(QvnWrapUIElementEventsTest, ReferencesLiveWithTheElement)
{
    // Handlers, a tooltip function and a call step, each holding a value a weak table watches.
    ASSERT_EQ(Error("watch = setmetatable({}, {__mode = 'k'}) e = E('e') "
                    "do local a, b, c, d = {}, {}, {}, {} watch[a] = 1 watch[b] = 1 watch[c] = 1 watch[d] = 1 "
                    "e.OnClick = function() return a end "
                    "e:SetCallback('x', function() return b end) "
                    "e.tooltip = function() return c end "
                    "local p = AnimSequencerParallel.New() "
                    "AnimSequencerParallel.Add(p, UI.Call(function() return d end)) e:LuaAnimate(p) end "
                    "e.OnClick = function() end "
                    "e:UnsetCallback('x') "
                    "function WATCHED() collectgarbage() collectgarbage() local n = 0 "
                    "for _ in pairs(watch) do n = n + 1 end return n end"),
              "");
    auto* e = GlobalUIElementEvents<CQvEUIElement>("e");
    EXPECT_EQ(e->m_arrLuaRefs.count, 5u);
    EXPECT_EQ(Eval("WATCHED()"), "4") << "replaced and unset handlers stay until the element goes";
    delete e;
    EXPECT_EQ(Eval("WATCHED()"), "0");
}

TEST_F(QvnWrapUIElementEventsTest, ATooltipFunctionBuildsTheTip)
{
    ASSERT_EQ(Error("t = E('t', 300, 300, 100, 40) UI.AddElement(t) asked = 0 "
                    "t.tooltip = function(sender) asked = asked + 1 return UIElement.New(0, 0, 80, 20, 'tip of ' .. "
                    "sender.name) end"),
              "");
    EXPECT_EQ(Eval("s(t:HasToolTip()) .. s(t.tooltip)"), "truenil");
    m_tUI.MoveTo(320.0f, 310.0f);
    for (int i = 0; i < 10; ++i)
        m_tUI.MoveTo(320.0f, 310.0f, 0.1f);
    CQvEUITooltip* shown = CQvEUITooltip::GetShown();
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->m_aChildren.count, 1u);
    EXPECT_STREQ(shown->m_aChildren[0]->m_Caption.c_str(), "tip of t");
    EXPECT_EQ(Eval("asked"), "1");
    m_tUI.MoveTo(1500.0f, 900.0f, 0.1f);
    EXPECT_EQ(CQvEUITooltip::GetShown(), nullptr);

    // A function that gives back the hovered element itself, raises an error or returns nothing shows no tip.
    for (const char* body : {"return sender", "error('no tip')", "return 5"})
    {
        ASSERT_EQ(Error((std::string("t.tooltip = function(sender) ") + body + " end").c_str()), "");
        m_tUI.MoveTo(320.0f, 310.0f);
        for (int i = 0; i < 10; ++i)
            m_tUI.MoveTo(320.0f, 310.0f, 0.1f);
        EXPECT_EQ(CQvEUITooltip::GetShown(), nullptr) << body;
        EXPECT_EQ(Eval("t.name"), "t") << body;
        m_tUI.MoveTo(1500.0f, 900.0f, 0.1f);
    }
    // A text again: the engine's text tooltip.
    ASSERT_EQ(Error("t:Set_tooltip('plain words', 1)"), "");
    EXPECT_EQ(GlobalUIElementEvents<CQvEUIElement>("t")->m_iToolTipPlacement, 1);
    EXPECT_EQ(GlobalUIElementEvents<CQvEUIElement>("t")->m_sToolTip, "plain words");
}
