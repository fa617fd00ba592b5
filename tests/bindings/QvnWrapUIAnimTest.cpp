// The scripts' animations: the interpolator entries, the sequencer classes,
// the library UI's prototypes, waits, calls and ready-made steps, played by
// UIElement:LuaAnimate on the interface's animation handlers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Lua/Lua/LuaParams.h"
#include "UIBindingTestSupport.h"
#include "bindings/QvnWrapUIAnim.h"
#include "ui/QvEUI.h"
#include "ui/QvEUIElement.h"
#include "ui/QvnAnim.h"

namespace {

class QvnWrapUIAnimTest : public qvtest::CUIBindingTest
{
protected:
    QvnWrapUIAnimTest()
        : CUIBindingTest("function f(x) return string.format('%.4f', x) end\n"
                         "function PAR(...) local p = AnimSequencerParallel.New() "
                         "for _, step in ipairs({...}) do AnimSequencerParallel.Add(p, step) end return p end\n")
    {
    }
    void Frames(int n, float dt)
    {
        for (int i = 0; i < n; ++i)
            QvnAnim::UpdateHandlers(dt);
    }
};

template <class T> T* Global(const char* name) { return qvtest::LuaGlobalObject<T>(name); }

} // namespace

TEST_F(QvnWrapUIAnimTest, ClassesEntriesAndHelp)
{
    const std::pair<const char*, const char*> cases[] = {
        {"type(Anim) .. type(AnimSequencer) .. type(AnimPropertyBase) .. type(AnimCallback)", "tabletabletabletable"},
        {"getmetatable(AnimSequencerLoop)._name .. getmetatable(AnimSequencerAtomic)._name",
         "AnimSequencerAnimSequencer"},
        // Time hands the step back as a plain AnimSequencer: Time is there, Add is not.
        {"(function() local t = AnimSequencerSequencial.New():Time(2) return type(t.Time) .. s(t.Add) end)()",
         "functionnil"},
        {"(function() local n, seen = 0, {} for _, k in ipairs({'Lerp', 'Default', 'SmoothStep', "
         "'SmoothStepSquared', 'SmoothStepCubed', 'SlowAccelerationSquared', 'SlowDecellerationSquared', "
         "'SlowAccelerationCubed', 'SlowDecellerationCubed'}) do local v = AnimInterpolator[k] "
         "if type(v) == 'table' and not seen[v._self] then n = n + 1 seen[v._self] = true end end return n end)()",
         "9"},
        {"(function() local n = 0 for k, v in pairs(UI) do if type(v) == 'function' then n = n + 1 end end "
         "return n end)()",
         "58"},
        {"QvnHelp['UI.Call'][1] .. '|' .. QvnHelp['UI.Wait'][1] .. '|'", "(function)||"},
        {"type(QvnHelp['AnimSequencer.Time']) .. type(QvnHelp['AnimSequencerLoop.Add']) .. "
         "type(QvnHelp['AnimCallback.__call']) .. s(QvnHelp['AnimSequencer.__gc'])",
         "tabletabletablenil"},
    };
    for (const auto& [expression, expected] : cases)
        EXPECT_EQ(m_tHost.Eval(expression), expected) << expression;
    EXPECT_EQ(m_tHost.ErrorCount(), 0u);
}

TEST(QvnWrapUIAnimInterpolatorTest, EntriesClampTheirProgress)
{
    // Weights at t = -1, 0, 0.5, 1 and 2 (below 0 and above 1: as at the ends).
    const QvnAnim::SCubicBezier bezier;
    const float b0 = bezier.Weight(0.0f);
    const float bh = bezier.Weight(0.5f);
    const struct
    {
        EQvnInterpolator which;
        float atZero, atHalf;
    } cases[] = {
        {QVN_INTERP_LERP, 0.0f, 0.5f},
        {QVN_INTERP_DEFAULT, b0, bh},
        {QVN_INTERP_SMOOTH_STEP, 0.0f, 0.5f},
        {QVN_INTERP_SMOOTH_STEP_SQUARED, 0.0f, 0.15625f},
        {QVN_INTERP_SMOOTH_STEP_CUBED, 0.0f, 0.04296875f},
        {QVN_INTERP_SLOW_ACCELERATION_SQUARED, 0.0f, 0.25f},
        {QVN_INTERP_SLOW_DECELLERATION_SQUARED, 0.0f, 0.75f},
        {QVN_INTERP_SLOW_ACCELERATION_CUBED, 0.0f, 0.125f},
        {QVN_INTERP_SLOW_DECELLERATION_CUBED, 0.0f, 0.875f},
    };
    EXPECT_NEAR(b0, 0.00666667f, 1e-6f);
    for (const auto& c : cases)
    {
        const auto curve = QvnMakeInterpolator<float>(c.which);
        EXPECT_NEAR(curve(0.0f, 1.0f, -1.0f), c.atZero, 1e-6f) << c.which;
        EXPECT_NEAR(curve(0.0f, 1.0f, 0.0f), c.atZero, 1e-6f) << c.which;
        EXPECT_NEAR(curve(0.0f, 1.0f, 0.5f), c.atHalf, 1e-6f) << c.which;
        EXPECT_NEAR(curve(0.0f, 1.0f, 1.0f), 1.0f, 1e-6f) << c.which;
        EXPECT_NEAR(curve(0.0f, 1.0f, 2.0f), 1.0f, 1e-6f) << c.which;
        // Every value type takes the same weight; a colour keeps the target's alpha.
        const CQvEColor colour = QvnMakeInterpolator<CQvEColor>(c.which)(CQvEColor(1.0f, 0.0f, 0.0f, 1.0f),
                                                                         CQvEColor(0.0f, 0.0f, 1.0f, 0.0f), 0.5f);
        EXPECT_NEAR(colour.b, c.atHalf, 1e-6f) << c.which;
        EXPECT_NEAR(colour.r, 1.0f - c.atHalf, 1e-6f) << c.which;
        EXPECT_EQ(colour.a, 0.0f) << c.which;
        const CQvEVector2 v =
            QvnMakeInterpolator<CQvEVector2>(c.which)(CQvEVector2(0.0f, 10.0f), CQvEVector2(2.0f, 20.0f), 0.5f);
        EXPECT_NEAR(v.x, 2.0f * c.atHalf, 1e-5f) << c.which;
        EXPECT_NEAR(v.y, 10.0f + 10.0f * c.atHalf, 1e-5f) << c.which;
    }
}

TEST_F(QvnWrapUIAnimTest, EachEntryEasesAPlayedStep)
{
    const float b0 = 100.0f * QvnAnim::SCubicBezier().Weight(0.0f);
    const float bh = 100.0f * QvnAnim::SCubicBezier().Weight(0.5f);
    const struct
    {
        const char* entry;
        float atZero, atHalf;
    } cases[] = {
        {"AnimInterpolator.Lerp", 0.0f, 50.0f},
        {"AnimInterpolator.Default", b0, bh},
        {"AnimInterpolator.SmoothStep", 0.0f, 50.0f},
        {"AnimInterpolator.SmoothStepSquared", 0.0f, 15.625f},
        {"AnimInterpolator.SmoothStepCubed", 0.0f, 4.296875f},
        {"AnimInterpolator.SlowAccelerationSquared", 0.0f, 25.0f},
        {"AnimInterpolator.SlowDecellerationSquared", 0.0f, 75.0f},
        {"AnimInterpolator.SlowAccelerationCubed", 0.0f, 12.5f},
        {"AnimInterpolator.SlowDecellerationCubed", 0.0f, 87.5f},
        // Nil, a number or any other object: the default curve.
        {"nil", b0, bh},
        {"7", b0, bh},
        {"Color.New(1, 1, 1, 1)", b0, bh},
    };
    for (const auto& c : cases)
    {
        ASSERT_EQ(Error((std::string("e = E('e') e:LuaAnimate(PAR(AnimSequencerAtomic.New(UI.PosX(e), 0, 100, ") +
                         c.entry + "):Time(1)))")
                            .c_str()),
                  "");
        auto* e = Global<CQvEUIElement>("e");
        ASSERT_NE(e, nullptr);
        e->m_vPos.x = -1.0f;
        Frames(1, 0.5f);
        EXPECT_NEAR(e->m_vPos.x, c.atZero, 1e-3f) << c.entry << ": the first update writes the curve's start";
        Frames(1, 0.5f);
        EXPECT_NEAR(e->m_vPos.x, c.atHalf, 1e-3f) << c.entry;
        Frames(2, 0.5f);
        EXPECT_NEAR(e->m_vPos.x, 100.0f, 1e-4f) << c.entry << ": the end value once the time is over";
        EXPECT_FALSE(e->IsAnimationRunning()) << c.entry;
        delete e;
    }
}

TEST_F(QvnWrapUIAnimTest, StepsOfEveryValueKindAndTheirRules)
{
    m_tHost.Run("e = E('e') UI.AddElement(e)");
    auto* e = Global<CQvEUIElement>("e");
    ASSERT_NE(e, nullptr);
    // A colour takes the target's alpha from the first update on, while red falls and blue rises.
    ASSERT_EQ(Error("e:LuaAnimate(PAR(AnimSequencerAtomic.New(UI.Color(e), Color.New(1, 0, 0, 1), "
                    "Color.New(0, 0, 1, 0), AnimInterpolator.Lerp):Time(1), "
                    "AnimSequencerAtomic.New(UI.Pos(e), Vector2.New(0, 0), Vector2.New(10, 20), "
                    "AnimInterpolator.Lerp):Time(1)))"),
              "");
    Frames(1, 0.25f);
    const CQvEColor& fill = e->GetOrCreateState("on").m_tColorFill;
    EXPECT_EQ(fill.a, 0.0f);
    EXPECT_EQ(fill.r, 1.0f);
    Frames(1, 0.25f);
    EXPECT_NEAR(fill.r, 0.75f, 1e-5f);
    EXPECT_NEAR(fill.b, 0.25f, 1e-5f);
    EXPECT_EQ(fill.a, 0.0f);
    EXPECT_NEAR(e->m_vPos.x, 2.5f, 1e-5f);
    EXPECT_NEAR(e->m_vPos.y, 5.0f, 1e-5f);
    // A step of no duration writes its start, then its end on the next update.
    ASSERT_EQ(Error("e:StopAnimations() e:LuaAnimate(PAR(AnimSequencerAtomic.New(UI.PosY(e), 7, 9, "
                    "AnimInterpolator.Lerp):Time(0)))"),
              "");
    Frames(1, 0.1f);
    EXPECT_EQ(e->m_vPos.y, 7.0f);
    Frames(1, 0.1f);
    EXPECT_EQ(e->m_vPos.y, 9.0f);
    // Values that do not fit the property are refused.
    const std::pair<const char*, const char*> refused[] = {
        {"AnimSequencerAtomic.New(UI.PosX(e), Vector2.New(0, 0), Vector2.New(1, 1))", "do not fit the property"},
        {"AnimSequencerAtomic.New(UI.Color(e), 0, 1)", "do not fit the property"},
        {"AnimSequencerAtomic.New(UI.PosX(e), 'a', 'b')", "do not fit the property"},
        {"AnimSequencerAtomic.New(UI.Wait(1), 0, 1)", "do not fit the property"},
        {"AnimSequencerAtomic.New(nil, 0, 1)",
         "Null object reference (QvnWrapUIAnim::QvnWrapAnimSequencerAtomic::New)"},
        {"UI.PosX(nil)", "Null object reference (QvnWrapUI::QvnWrapUI::PosX)"},
        {"UI.QvnPos(e, 9)", "Null object reference (QvnWrapUI::QvnWrapUI::QvnPos)"},
        {"UI.TranslateAndScaleAbs(e, Vector2.New(0, 0))",
         "Null object reference (QvnWrapUI::QvnWrapUI::TranslateAndScaleAbs)"},
        {"UI.EnterLeft()", "Null object reference (QvnWrapUI::QvnWrapUI::EnterLeft)"},
    };
    for (const auto& [chunk, error] : refused)
        EXPECT_NE(Error(chunk).find(error), std::string::npos) << chunk;
    // Two prototypes of one element are two objects.
    EXPECT_EQ(m_tHost.Eval("UI.Width(e)._self ~= UI.Width(e)._self"), "true");
}

TEST_F(QvnWrapUIAnimTest, SequencerTimesAndEndings)
{
    using namespace QvnAnim;
    ASSERT_EQ(Error("seq = AnimSequencerSequencial.New() for i = 1, 3 do AnimSequencerSequencial.Add(seq, "
                    "UI.Wait(1)) end seq:Time(1.5)\n"
                    "inner = AnimSequencerParallel.New() AnimSequencerParallel.Add(inner, UI.Wait(1))\n"
                    "par = AnimSequencerParallel.New() AnimSequencerParallel.Add(par, UI.Wait(1)) "
                    "AnimSequencerParallel.Add(par, inner) par:Time(2)\n"
                    "loop = AnimSequencerLoop.New() AnimSequencerLoop.Add(loop, UI.Wait(1)) loop:Time(3)"),
              "");
    auto* seq = Global<CQvnAnimSequencer>("seq");
    auto* par = Global<CQvnAnimSequencer>("par");
    auto* loop = Global<CQvnAnimSequencer>("loop");
    ASSERT_TRUE(seq && par && loop);
    ASSERT_EQ(seq->m_arrSteps.count, 3u);
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(static_cast<CQvnAnimSequencerAtomic*>(seq->m_arrSteps[i])->m_fDuration, 0.5f);
    EXPECT_FLOAT_EQ(static_cast<CQvnAnimSequencerAtomic*>(par->m_arrSteps[0])->m_fDuration, 2.0f);
    EXPECT_FLOAT_EQ(static_cast<CQvnAnimSequencerAtomic*>(par->m_arrSteps[1]->m_arrSteps[0])->m_fDuration, 2.0f)
        << "a nested parallel's children get the full time";
    EXPECT_FLOAT_EQ(static_cast<CQvnAnimSequencerAtomic*>(loop->m_arrSteps[0])->m_fDuration, 1.0f)
        << "a loop ignores Time";

    // Played: the three half-second waits one after another; the loop never ends.
    ASSERT_EQ(Error("e = E('e') done = {} "
                    "e:LuaAnimate(PAR(seq), function() done.seq = true end) "
                    "e:LuaAnimate(PAR(loop), function() done.loop = true end) "
                    "e:LuaAnimate(AnimSequencerParallel.New(), function() done.empty = true end) "
                    "e:LuaAnimate(PAR(AnimSequencerSequencial.New(), AnimSequencerLoop.New()), "
                    "function() done.emptyKinds = true end)"),
              "");
    Frames(1, 0.1f);
    EXPECT_EQ(m_tHost.Eval("s(done.empty) .. s(done.emptyKinds) .. s(done.seq)"), "truetruenil");
    Frames(15, 0.1f);
    EXPECT_EQ(m_tHost.Eval("s(done.seq)"), "nil");
    Frames(5, 0.1f);
    EXPECT_EQ(m_tHost.Eval("s(done.seq)"), "true");
    Frames(100, 0.1f);
    EXPECT_EQ(m_tHost.Eval("s(done.loop)"), "nil");
    EXPECT_EQ(m_tHost.ErrorCount(), 0u);
    delete Global<CQvEUIElement>("e");
}

TEST_F(QvnWrapUIAnimTest, CallsRunOnceOnTheirSecondUpdateAndLiveWithTheElementThatAdopts)
{
    g_arrPendingLuaRefs.Free();
    ASSERT_EQ(Error("calls = 0 e = E('e') other = E('other') "
                    "step = UI.Call(function() calls = calls + 1 end) "
                    "bad = UI.Call(function() error('inside a call') end)"),
              "");
    EXPECT_EQ(g_arrPendingLuaRefs.count, 2u);
    auto* e = Global<CQvEUIElement>("e");
    auto* other = Global<CQvEUIElement>("other");
    const uint32_t before = e->m_arrLuaRefs.count;
    ASSERT_EQ(Error("e:LuaAnimate(PAR(step, bad, UI.Wait(1)))"), "");
    EXPECT_EQ(g_arrPendingLuaRefs.count, 0u);
    EXPECT_EQ(e->m_arrLuaRefs.count, before + 2) << "the next LuaAnimate adopts the calls' references";
    ASSERT_EQ(Error("other:LuaAnimate(PAR(UI.Wait(1)))"), "");
    EXPECT_EQ(other->m_arrLuaRefs.count, 0u) << "and only that one";
    Frames(1, 0.1f);
    EXPECT_EQ(m_tHost.Eval("calls"), "0");
    Frames(1, 0.1f);
    EXPECT_EQ(m_tHost.Eval("calls"), "1");
    EXPECT_EQ(CLuaTestHost::ErrorsContaining("inside a call"), 1u) << "reported, and the animation goes on";
    EXPECT_TRUE(e->IsAnimationRunning());
    Frames(20, 0.1f);
    EXPECT_EQ(m_tHost.Eval("calls"), "1");

    // A call without a function reports the error when it runs.
    ASSERT_EQ(Error("e:LuaAnimate(PAR(UI.Call()))"), "");
    Frames(2, 0.1f);
    EXPECT_EQ(CLuaTestHost::ErrorsContaining("attempt to call"), 1u);

    // A call adopted by an element that goes first never runs a released reference.
    ASSERT_EQ(Error("late = UI.Call(function() calls = calls + 10 end) "
                    "other:LuaAnimate(PAR(AnimSequencerSequencial.New())) "
                    "e:LuaAnimate(PAR(UI.Wait(0.5), late))"),
              "");
    EXPECT_EQ(other->m_arrLuaRefs.count, 1u);
    delete other;
    Frames(10, 0.1f);
    EXPECT_EQ(m_tHost.Eval("calls"), "1");
    delete e;
}

TEST_F(QvnWrapUIAnimTest, IdsAndCompletionCalls)
{
    ASSERT_EQ(Error("e = E('e') done = 0 stopped = 0 "
                    "id1 = e:LuaAnimate(PAR(UI.Wait(0.2)), function() done = done + 1 end) "
                    "id2 = e:LuaAnimate(PAR(UI.Wait(0.2)))"),
              "");
    EXPECT_EQ(m_tHost.Eval("id2 - id1"), "1");
    EXPECT_EQ(m_tHost.Eval("id1 >= 2 and id1 <= 65536"), "true");
    Frames(5, 0.1f);
    EXPECT_EQ(m_tHost.Eval("done"), "1");
    Frames(5, 0.1f);
    EXPECT_EQ(m_tHost.Eval("done"), "1");
    // Stopped: the completion call never comes.
    ASSERT_EQ(Error("e:LuaAnimate(PAR(UI.Wait(0.2)), function() stopped = stopped + 1 end) e:StopAnimations() "
                    "e:StopAnimations()"),
              "");
    Frames(5, 0.1f);
    EXPECT_EQ(m_tHost.Eval("stopped"), "0");
    // A completion call that deletes its element.
    ASSERT_EQ(Error("p = E('p') k = E('k') p:AddElement(k) "
                    "k:LuaAnimate(PAR(UI.Wait(0.1)), function() p:RemoveAllElements(true) end)"),
              "");
    Frames(3, 0.1f);
    m_tUI.m_tUI.FlushRemovals();
    EXPECT_EQ(m_tHost.Eval("p:GetNumChildren()"), "0");
    EXPECT_NE(Error("local n = k.name").find("Null object reference"), std::string::npos);
    delete Global<CQvEUIElement>("p");
    delete Global<CQvEUIElement>("e");
}

TEST_F(QvnWrapUIAnimTest, AStepTakenOverIsNeverUsedAgain)
{
    ASSERT_EQ(Error("e = E('e') p = PAR(UI.Wait(1)) id = e:LuaAnimate(p) "
                    "w = UI.Wait(1) a = AnimSequencerSequencial.New() AnimSequencerSequencial.Add(a, w) "
                    "proto = UI.PosX(e) step = AnimSequencerAtomic.New(proto, 0, 1)"),
              "");
    const std::pair<const char*, const char*> cases[] = {
        // After LuaAnimate the sequencer is gone: its objects read null.
        {"p:Time(1)", "Null object reference (QvnWrapUIAnim::QvnWrapAnimSequencer::Time)"},
        {"e:LuaAnimate(p)", "Null object reference (QvnWrapUIElement::QvnWrapUIElement::LuaAnimate)"},
        {"AnimSequencerParallel.Add(p, UI.Wait(1))",
         "Null object reference (QvnWrapUIAnim::QvnWrapAnimSequencerParallel::Add)"},
        // A step belongs to one sequencer only.
        {"AnimSequencerLoop.Add(AnimSequencerLoop.New(), w)",
         "Null object reference (QvnWrapUIAnim::QvnWrapAnimSequencerLoop::Add)"},
        // A prototype already taken is never owned twice.
        {"AnimSequencerAtomic.New(proto, 0, 1)",
         "Null object reference (QvnWrapUIAnim::QvnWrapAnimSequencerAtomic::New)"},
        {"AnimSequencerSequencial.Add(step, UI.Wait(1))", "An atomic step holds no steps"},
        {"AnimSequencerSequencial.Add(a, a)", "A sequencer cannot hold itself"},
        {"AnimSequencerSequencial.Add(a, Color.New(1, 1, 1, 1))",
         "Null object reference (QvnWrapUIAnim::QvnWrapAnimSequencerSequencial::Add)"},
        {"AnimSequencerSequencial.Add(a, 5)", "bad argument"},
        {"e:LuaAnimate(Color.New(1, 1, 1, 1))", "Null object reference"},
    };
    for (const auto& [chunk, error] : cases)
        EXPECT_NE(Error(chunk).find(error), std::string::npos) << chunk;
    // The step's own object still works, and the one Time hands back is the same step.
    EXPECT_EQ(Error("step:Time(2):Time(3) e:LuaAnimate(PAR(step))"), "");
    EXPECT_NE(Error("step:Time(1)").find("Null object reference"), std::string::npos);

    // A prototype of an element deleted before it plays goes with the element.
    ASSERT_EQ(Error("gone = E('gone') lost = UI.Width(gone) seqOfGone = AnimSequencerSequencial.New() "
                    "AnimSequencerSequencial.Add(seqOfGone, AnimSequencerAtomic.New(UI.Height(gone), 0, 1)) "
                    "AnimSequencerSequencial.Add(seqOfGone, UI.Wait(1))"),
              "");
    delete Global<CQvEUIElement>("gone");
    EXPECT_NE(Error("AnimSequencerAtomic.New(lost, 0, 1)").find("Null object reference"), std::string::npos);
    auto* seq = Global<QvnAnim::CQvnAnimSequencer>("seqOfGone");
    ASSERT_NE(seq, nullptr);
    EXPECT_EQ(seq->m_arrSteps.count, 1u) << "the step of the deleted element is dropped";
    EXPECT_EQ(Error("e:LuaAnimate(PAR(seqOfGone))"), "");
    Frames(30, 0.1f);
    // Steps dropped by the scripts go with their last object.
    EXPECT_EQ(Error("for i = 1, 50 do UI.Wait(1) UI.FadeIn(e) AnimSequencerParallel.New() end collectgarbage() "
                    "collectgarbage()"),
              "");
    delete Global<CQvEUIElement>("e");
}

TEST_F(QvnWrapUIAnimTest, TheManagersTopLevelFocusAndMouse)
{
    ASSERT_EQ(Error("a = E('a', 0, 0, 200, 100) b = E('b') twin = E('a')"), "");
    EXPECT_EQ(m_tHost.Eval("s(UI.GetElementOnTop()) .. s(UI.GetFocusElement()) .. s(UI.GetElementMouse()) .. "
                           "UI.GetNumElements() .. s(UI.GetElement(0))"),
              "nilnilnil0nil");
    ASSERT_EQ(Error("UI.AddElement(a, 1, 1) UI.AddElement(b, 0x10, 2, 100, 50) UI.AddElement(twin)"), "");
    auto* a = Global<CQvEUIElement>("a");
    auto* b = Global<CQvEUIElement>("b");
    EXPECT_EQ(a->m_vPos.x, 860.0f);
    EXPECT_EQ(a->m_vPos.y, 490.0f);
    EXPECT_EQ(b->m_vPos.x, 100.0f) << "0x10 and 2 take the position as it is given";
    EXPECT_EQ(b->m_vPos.y, 50.0f);
    const std::pair<const char*, const char*> cases[] = {
        {"UI.GetNumElements() .. UI.GetElementOnTop().name .. UI.GetElement(1).name .. s(UI.GetElement(3))", "3abnil"},
        {"UI.GetElementByName('a').width", "100"},
        {"s(UI.IsAdded(b)) .. s(UI.IsAddedHierarchy(b))", "truetrue"},
        {"(function() UI.RemoveElement(b) return s(UI.IsAdded(b)) .. s(UI.IsAdded(b, false)) end)()", "falsetrue"},
        {"(function() local k = E('k') a:AddElement(k) return s(UI.IsAddedHierarchy(k)) .. s(UI.IsAdded(k)) end)()",
         "truefalse"},
        {"(function() UI.SetFocusElement(a) return UI.GetFocusElement().name end)()", "a"},
        {"(function() UI.SetFocusElement(nil) return s(UI.GetFocusElement()) end)()", "nil"},
        {"(function() UI.RemoveElementIfPresentNow(twin) return UI.GetNumElements() end)()", "2"},
    };
    for (const auto& [expression, expected] : cases)
        EXPECT_EQ(m_tHost.Eval(expression), expected) << expression;
    // An enabled popup that holds the focus keeps it.
    a->SetPopup(true);
    m_tHost.Run("UI.SetFocusElement(a) UI.SetFocusElement(b) UI.SetFocusElement(nil)");
    EXPECT_EQ(m_tHost.Eval("UI.GetFocusElement().name"), "a");
    a->SetPopup(false);
    m_tUI.MoveTo(10.0f + 860.0f, 10.0f + 490.0f);
    EXPECT_EQ(m_tHost.Eval("UI.GetElementMouse().name"), "k") << "the deepest element under the pointer";
    EXPECT_NE(Error("UI.AddElement(nil)").find("Null object reference (QvnWrapUI::QvnWrapUI::AddElement)"),
              std::string::npos);
    EXPECT_NE(Error("UI.IsAdded()").find("Null object reference (QvnWrapUI::QvnWrapUI::IsAdded)"), std::string::npos);
    // Removed and destroyed when the queue is processed.
    ASSERT_EQ(Error("UI.RemoveElement(a, true)"), "");
    m_tUI.m_tUI.FlushRemovals();
    EXPECT_NE(Error("local n = a.name").find("Null object reference"), std::string::npos);
}

TEST_F(QvnWrapUIAnimTest, ReadyMadeStepsTakeTheirCurve)
{
    // EnterLeft with the default curve, with a number (the default too) and with SmoothStep.
    ASSERT_EQ(Error("e1 = E('e1', 500) e2 = E('e2', 500) e3 = E('e3', 500) "
                    "e1:LuaAnimate(PAR(UI.EnterLeft(e1, AnimInterpolator.Default))) "
                    "e2:LuaAnimate(PAR(UI.EnterLeft(e2, 3))) "
                    "e3:LuaAnimate(PAR(UI.EnterLeft(e3, AnimInterpolator.SmoothStep)))"),
              "");
    auto* e1 = Global<CQvEUIElement>("e1");
    auto* e2 = Global<CQvEUIElement>("e2");
    auto* e3 = Global<CQvEUIElement>("e3");
    Frames(3, 0.05f);
    EXPECT_EQ(e1->m_vPos.x, e2->m_vPos.x);
    EXPECT_NE(e1->m_vPos.x, e3->m_vPos.x);
    Frames(40, 0.05f);
    EXPECT_NEAR(e1->m_vPos.x, 500.0f, 1e-3f);
    EXPECT_NEAR(e3->m_vPos.x, 500.0f, 1e-3f);
    // Every ready-made step builds and plays to its end.
    for (const char* name :
         {"EnterLeft",  "ExitLeft",    "EnterRight",      "ExitRight",        "EnterTop", "ExitTop",   "EnterBottom",
          "ExitBottom", "SwipeLeft",   "SwipeRight",      "SwipeDown",        "SwipeUp",  "FadeIn",    "FadeOut",
          "FadeTextIn", "FadeTextOut", "FadeInRecursive", "FadeOutRecursive", "ScreenIn", "ScreenOut", "ClearMatrix"})
    {
        const std::string chunk =
            std::string("local p = E('p') p:AddElement(E('k')) q = p p:LuaAnimate(PAR(UI.") + name + "(p)))";
        ASSERT_EQ(Error(chunk.c_str()), "") << name;
        auto* p = Global<CQvEUIElement>("q");
        Frames(60, 0.05f);
        EXPECT_FALSE(p->IsAnimationRunning()) << name;
        delete p;
    }
    delete e1;
    delete e2;
    delete e3;
}
