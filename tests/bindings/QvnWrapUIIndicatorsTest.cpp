// The indicators as the scripts make and drive them: the ring gauge's
// hundredths and a club's shares, the power and gradient bars' clamps, the
// slider by script and by the mouse, the proportion bar's parts, the finance
// graph's months, colours and range, the morale icons and the stars.
#include <gtest/gtest.h>

#include <string>

#include "WidgetBindingWorld.h"
#include "club/staff/QvnEmpleado.h"
#include "screens/widgets/QvnUIFinanceGraph.h"
#include "screens/widgets/QvnUIMediaJugador.h"
#include "screens/widgets/QvnUIProgressCircle.h"
#include "screens/widgets/QvnUIPropBar.h"
#include "screens/widgets/inputs/QvnUISlider.h"
#include "screens/widgets/pitch/QvnUILineTracer.h"
#include "ui/QvEUIFrame.h"

class QvnWrapUIIndicatorsTest : public WidgetBindingWorld
{
protected:
    bool Raises(const char* chunk, const std::string& text) { return Error(chunk).find(text) != std::string::npos; }
};

namespace {

std::string NullObject(const char* member)
{
    return std::string("Null object reference (QvnWrapUIControlsQvn::") + member + ")";
}

} // namespace

TEST_F(QvnWrapUIIndicatorsTest, TheRingTakesHundredthsAndAClubsShares)
{
    ASSERT_EQ(Error("c = UIProgressCircle.New() UI.AddElement(c) m = UIProgressCircle.New(true) UI.AddElement(m)"), "");
    auto* ring = qvtest::LuaGlobalObject<CQvnUIProgressCircle>("c");
    EXPECT_TRUE(qvtest::LuaGlobalObject<CQvnUIProgressCircle>("m")->IsMini());
    EXPECT_FALSE(ring->IsMini());
    const std::pair<const char*, float> cases[] = {{"c:SetPercentage(0.756, false)", 0.75f},
                                                   {"c:SetPercentage(1.2, false)", 1.0f},
                                                   {"c:SetPercentage(-0.3, false)", 0.0f},
                                                   {"c:SetPercentage(0.5) c:SetPercentage(0.5, nil)", 0.5f}};
    for (const auto& [chunk, expected] : cases)
    {
        ASSERT_EQ(Error(chunk), "") << chunk;
        EXPECT_FLOAT_EQ(ring->GetPercentage(), expected) << chunk;
    }
    ASSERT_EQ(Error("c:SetSubPercentages(0.25, 1.5, false)"), "");
    EXPECT_FLOAT_EQ(ring->GetShare(0), 0.25f);
    EXPECT_FLOAT_EQ(ring->GetShare(1), 1.0f);
    // Without a club the ring stays as it was.
    ASSERT_EQ(Error("c:SetRendimientosTeam(nil) c:SetRendimientosTeam()"), "");
    EXPECT_FLOAT_EQ(ring->GetShare(0), 0.25f);

    CQvnEquipo* club = Club(1, "club");
    ASSERT_EQ(Error("c:SetRendimientosTeam(club)"), "");
    Frames(90);
    const float d = club->GetProporcionDefensa(), a = club->GetProporcionDelantera();
    EXPECT_NEAR(ring->GetShare(0), d / (d + a), 1e-4f);
    EXPECT_NEAR(ring->GetShare(1), a / (d + a), 1e-4f);
    EXPECT_NEAR(ring->GetPercentage(),
                static_cast<float>(static_cast<int>(club->GetRendimientoTitulares() * 100.0f)) / 100.0f, 1e-4f);
    EXPECT_TRUE(Raises("UIProgressCircle.SetPercentage(nil, 1)", NullObject("QvnWrapUIProgressCircle::SetPercentage")));
    EXPECT_EQ(Eval("QvnHelp['UIProgressCircle.SetSubPercentages'][1]"), "(percentage0, percentage1, animate = true)");
}

TEST_F(QvnWrapUIIndicatorsTest, BarsClampWhereTheirMembersSay)
{
    ASSERT_EQ(Error("p = UIProgressPower.New() p:Init(1.5) UI.AddElement(p) "
                    "g = UIProgressGradient.New() UI.AddElement(g) h = UIProgressGradient.New(10) UI.AddElement(h)"),
              "");
    const std::pair<const char*, const char*> cases[] = {
        // Init clamps; SetPercentage does not.
        {"SIZE(p) .. ' ' .. p:GetChild(0).width", "116x16 116"},
        {"(function() p:SetPercentage(0.25) return p:GetChild(0).width end)()", "29"},
        {"(function() p:SetPercentage(1.5) return p:GetChild(0).width end)()", "174"},
        {"g.value .. ' ' .. g.maxValue .. ' ' .. s(g.attachedLabel)", "0 1 nil"},
        {"(function() h.value = 12 return h.value end)()", "10"},
        {"(function() h.maxValue = 5 return h.value .. ' ' .. h:Get_maxValue() end)()", "5 5"},
        {"(function() h:SetValue(-1, false) return h.value end)()", "0"},
    };
    for (const auto& [expression, expected] : cases)
        EXPECT_EQ(Eval(expression), expected) << expression;

    // The attached number counts along while the bar grows; nil lets it go.
    ASSERT_EQ(Error("n = UILabel.New('') n.name = 'count' UI.AddElement(n) g.attachedLabel = n g:SetValue(0.05)"), "");
    Frames(60);
    EXPECT_EQ(Eval("math.floor(g.value * 100 + 0.5) .. '|' .. n.caption .. '|' .. g.attachedLabel.name"), "5| 5|count");
    ASSERT_EQ(Error("g.attachedLabel = nil"), "");
    EXPECT_EQ(Eval("s(g.attachedLabel)"), "nil");
    EXPECT_TRUE(Raises("UIProgressGradient.Set_value(nil, 1)", NullObject("value")));
    EXPECT_TRUE(Raises("UIProgressPower.Init(nil)", NullObject("QvnWrapUIProgressPower::Init")));
    EXPECT_EQ(Eval("QvnHelp['UIProgressPower.Init'][1] .. QvnHelp['UIProgressGradient.SetMaxValue'][1]"),
              "(percentage=1.0)(maxValue, anim=true)");
}

TEST_F(QvnWrapUIIndicatorsTest, TheSliderKeepsItsValueInRangeAndFollowsADrag)
{
    AddPicture("general\\slider", 200.0f, 22.0f);
    ASSERT_EQ(Error("sl = UISlider.New(0, 100, 20, Color.New(1, 0, 0, 1)) UI.AddElement(sl) "
                    "sl.OnChangeValue = function() LOG('changed ' .. sl.value) end"),
              "");
    auto* slider = qvtest::LuaGlobalObject<CQvnUISlider>("sl");
    const std::pair<const char*, const char*> steps[] = {
        {"sl:Set(150)", "100 changed 100"}, {"sl:Set(50, false)", "50 "},       {"sl:Set(0, 10, 5)", "5 changed 5"},
        {"sl.value = -3", "0 changed 0"},   {"sl:Set_value(7)", "7 changed 7"},
    };
    for (const auto& [chunk, expected] : steps)
    {
        ASSERT_EQ(Error(chunk), "") << chunk;
        EXPECT_EQ(Eval("sl.value .. ' ' .. LOGGED()"), expected) << chunk;
    }
    EXPECT_FLOAT_EQ(slider->GetMinimum(), 0.0f);
    EXPECT_FLOAT_EQ(slider->GetMaximum(), 10.0f);
    ASSERT_EQ(Error("sl:Set(10)"), "");
    // At the top of the range the knob stands at the right edge and the mask fills the track.
    EXPECT_FLOAT_EQ(slider->GetKnob()->GetAbsPosition(4).x, slider->GetAbsPosition().x + slider->m_fWidth);
    EXPECT_EQ(Eval("getmetatable(sl.mask)._name .. ' ' .. (sl.mask.width == sl.width and 'full' or 'part') .. ' ' .. "
                   "s(sl.dragging)"),
              "UIFrame full false");
    EXPECT_TRUE(Raises("sl.mask = UIFrame.New()", "Can't modify a read-only property (QvnWrapUIControlsQvn::mask)"));
    EXPECT_TRUE(Raises("sl.dragging = true", "Can't modify a read-only property (CQvnUISlider::dragging)"));
    EXPECT_TRUE(Raises("UISlider.Get_mask(nil)", NullObject("QvnWrapUISlider::Get_mask")));

    // A press on the track starts a drag that the mouse leads until the release.
    const float y = slider->GetAbsBox().GetCenter().y;
    ASSERT_EQ(Error("log = {}"), "");
    m_tUI.MoveTo(slider->GetAbsPosition().x + slider->m_fWidth * 0.3f, y);
    m_tUI.m_tUI.OnMouseButton(0, true);
    Frames(1);
    EXPECT_EQ(Eval("s(sl.dragging) .. ' ' .. math.floor(sl.value + 0.5)"), "true 3");
    m_tUI.MoveTo(slider->GetAbsPosition().x + slider->m_fWidth * 0.8f, y);
    Frames(1);
    m_tUI.m_tUI.OnMouseButton(0, false);
    Frames(1);
    Frames(1);
    EXPECT_EQ(Eval("s(sl.dragging) .. ' ' .. math.floor(sl.value + 0.5)"), "false 8");
    EXPECT_NE(Eval("LOGGED()").find("changed 8"), std::string::npos);
    EXPECT_EQ(Eval("QvnHelp['UISlider.Set'][1] .. '|' .. QvnHelp['UISlider.Set'][2]"),
              "(value, callback = true)|(min, max, value)");
}

TEST_F(QvnWrapUIIndicatorsTest, TheProportionBarsPartsFollowTheirValues)
{
    CQvnEquipo* club = Club(1, "club");
    Expose("player", club->GetJugadorPorTitularidad(0), "Jugador");
    const float d = club->GetProporcionDefensa(), a = club->GetProporcionDelantera();
    // A minimum between the two shares raises the smaller and keeps the larger.
    const int minimum = static_cast<int>((d + a) / 2.0f);
    ASSERT_EQ(Error((std::string("b = UIPropBar.New() UI.AddElement(b) t = UIPropBar.NewEquipo(club, 100, 6) "
                                 "UI.AddElement(t) j = UIPropBar.NewJugador(player) UI.AddElement(j) "
                                 "b:SetEquipo(club, ") +
                     std::to_string(minimum) + ")")
                        .c_str()),
              "");
    const auto* bar = qvtest::LuaGlobalObject<CQvnUIPropBar>("b");
    const float low = static_cast<float>(minimum);
    EXPECT_FLOAT_EQ(bar->m_fValue1, d > low ? d : low);
    EXPECT_FLOAT_EQ(bar->m_fValue2, 0.0f);
    EXPECT_FLOAT_EQ(bar->m_fValue3, a > low ? a : low);
    EXPECT_FLOAT_EQ(qvtest::LuaGlobalObject<CQvnUIPropBar>("t")->m_fValue1, d);
    EXPECT_EQ(Eval("SIZE(b) .. ' ' .. SIZE(t) .. ' ' .. SIZE(j) .. ' ' .. s(b:GetBox(0)) .. s(b:GetBox(4)) .. "
                   "s(b:GetBox(-1)) .. ' ' .. getmetatable(b:GetBox(1))._name"),
              "260x4 100x6 80x3 nilnilnil UIElement");
    // The values wait for Redraw, which slides the parts to their shares.
    ASSERT_EQ(Error("b:SetValues(1, 0, 3) b:SetSpacing(0)"), "");
    Frames(60);
    // The parts' lengths, to the nearest whole.
    ASSERT_EQ(Error("function W(b, side) local t = {} for i = 1, 3 do "
                    "t[i] = math.floor(b:GetBox(i)[side or 'width'] + 0.5) end return table.concat(t, ' ') end"),
              "");
    EXPECT_EQ(Eval("W(b)"), "87 87 87");
    ASSERT_EQ(Error("b:Redraw()"), "");
    Frames(60);
    EXPECT_EQ(Eval("W(b)"), "65 0 195");
    ASSERT_EQ(Error("b:SetValues(0, 0, 0) b:SetOrientation() b:Redraw()"), "");
    Frames(60);
    EXPECT_EQ(Eval("W(b, 'height') .. ' ' .. W(b)"), "0 0 0 260 260 260");

    EXPECT_TRUE(Raises("b:SetEquipo(nil)", NullObject("QvnWrapUIPropBar::SetEquipo")));
    EXPECT_TRUE(Raises("UIPropBar.NewEquipo(nil)", NullObject("QvnWrapUIPropBar::NewEquipo")));
    EXPECT_TRUE(Raises("UIPropBar.NewJugador()", NullObject("QvnWrapUIPropBar::NewJugador")));
}

TEST_F(QvnWrapUIIndicatorsTest, TheFinanceGraphLabelsItsMonthsAndColoursItsChanges)
{
    const char* months[] = {"ENE", "FEB", "MAR", "ABR", "MAY", "JUN", "JUL", "AGO", "SEP", "OCT", "NOV", "DIC"};
    for (int m = 0; m < 12; ++m)
        CQvETranslateTable::Get().Replace(CQvEString::FromFormat("DATE_MONTH_SHORT_%02d", m + 1), months[m]);
    // The first value changes nothing; amounts pass as 64-bit numbers.
    ASSERT_EQ(Error("f = UIFinanceGraph.New(5000, 10, 20, 400, 200) UI.AddElement(f) "
                    "e = UIFinanceGraph.New(0, 10, 20, 400, 200) UI.AddElement(e) "
                    "for _, v in ipairs({0, 10000, 40000, 0, 6000000000}) do f:AddGraphValue(v) end "
                    "f:InitAndDraw()"),
              "");
    auto* graph = qvtest::LuaGlobalObject<CQvnUIFinanceGraph>("f");
    auto* empty = qvtest::LuaGlobalObject<CQvnUIFinanceGraph>("e");
    EXPECT_EQ(Eval("f.relPos.x .. ',' .. f.relPos.y .. ' ' .. SIZE(f) .. ' ' .. SIZE(e)"), "10,20 400x200 400x200");
    EXPECT_EQ(empty->GetValues().count, 0u);
    ASSERT_EQ(graph->GetValues().count, 5u);
    EXPECT_EQ(graph->GetValues()[4], 6000000000);
    // The default months run from August to July.
    EXPECT_EQ(Eval("f:GetChild(0).caption .. ' ' .. f:GetChild(11).caption .. ' ' .. f:GetChild(0).width"),
              "AGO JUL 33.333332061768");
    // The default tolerance of 10000: a rise of exactly that is level, more is green, a fall red.
    const CQvEColor expected[] = {CQvEColor(1, 1, 0, 1), CQvEColor(0, 1, 0, 1), CQvEColor(1, 0, 0, 1),
                                  CQvEColor(0, 1, 0, 1)};
    ASSERT_EQ(graph->GetSegments().count, 4u);
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(graph->GetSegments()[i]->GetColor(), expected[i]) << i;
    // The band from the amounts: the lowest at the plot's foot, the highest (plus one) near its top.
    EXPECT_FLOAT_EQ(graph->GetSegments()[0]->GetPoints()[0].y, graph->GetPlotHeight());
    EXPECT_NEAR(graph->GetSegments()[3]->GetPoints()[1].y, 0.0f, 1e-3f);

    // With a band of its own the amounts are held inside it; a colour given replaces the segments'.
    ASSERT_EQ(Error("e:AddGraphValue(-50) e:AddGraphValue(500) "
                    "e:InitAndDrawMinMax(0, 6, 100, false, false, true, false, Color.New(0, 0, 1, 1), 0, 200)"),
              "");
    EXPECT_EQ(empty->GetValues()[0], 0);
    EXPECT_EQ(empty->GetValues()[1], 200);
    EXPECT_EQ(empty->GetThreshold(), 100);
    EXPECT_EQ(empty->GetSegments()[0]->GetColor(), CQvEColor(0, 0, 1, 1));
    EXPECT_EQ(Eval("e:GetNumChildren() .. ' ' .. e:GetChild(0).caption .. ' ' .. e:GetChild(5).caption"), "7 ENE JUN");
    // A graph without amounts draws no line; a flat band draws a level one.
    ASSERT_EQ(Error("z = UIFinanceGraph.New(0, 0, 0, 120, 100) UI.AddElement(z) z:InitAndDraw(0, 12) "
                    "l = UIFinanceGraph.New(0, 0, 0, 120, 100) UI.AddElement(l) l:AddGraphValue(7) l:AddGraphValue(7) "
                    "l:InitAndDrawMinMax(0, 3, 0, false, false, false, false, nil, 7, 7)"),
              "");
    EXPECT_EQ(qvtest::LuaGlobalObject<CQvnUIFinanceGraph>("z")->GetSegments().count, 0u);
    const CQvnUILineTracer* level = qvtest::LuaGlobalObject<CQvnUIFinanceGraph>("l")->GetSegments()[0];
    EXPECT_FLOAT_EQ(level->GetPoints()[0].y, level->GetPoints()[1].y);
    // A month count no graph needs is held to what a graph can show.
    ASSERT_EQ(Error("u = UIFinanceGraph.New(0, 0, 0, 120, 100) UI.AddElement(u) u:InitAndDraw(0, 4000000000)"), "");
    EXPECT_EQ(Eval("u:GetNumChildren()"), "240");
    EXPECT_TRUE(Raises("UIFinanceGraph.AddGraphValue(nil, 1)", NullObject("QvnWrapUIFinanceGraph::AddGraphValue")));
    EXPECT_EQ(Eval("QvnHelp['UIFinanceGraph.New'][1]"), "(initValue,posX,posY,width,height)");
}

TEST_F(QvnWrapUIIndicatorsTest, MoraleAndStarsRateTheirPlayerClubOrEmployee)
{
    for (const char* name : {"moral_bg", "moral1", "moral2", "moral3", "moral4", "moral5", "estrellas_bg"})
        AddPicture(name, 60.0f, 12.0f);
    CQvnEquipo* club = Club(1, "club");
    CQvnJugador* player = club->GetJugadorPorTitularidad(3);
    Expose("player", player, "Jugador");
    ASSERT_EQ(Error("m = UIMoral.New() UI.AddElement(m) m:Init(player)"), "");
    const std::string icons = Eval("m:GetNumChildren()");
    EXPECT_NE(icons, "0");
    // Without a player the icons stay.
    ASSERT_EQ(Error("m:Init(nil) m:Init()"), "");
    EXPECT_EQ(Eval("m:GetNumChildren()"), icons);

    // STARS(w): full, half and empty stars.
    ASSERT_EQ(Error("function STARS(w) local t = {on = 0, half = 0, off = 0} "
                    "for i = 0, w:GetNumChildren() - 1 do local n = w:GetChild(i).name:match('estrella%-(%a+)') "
                    "t[n] = t[n] + 1 end return t.on .. '/' .. t.half .. '/' .. t.off end\n"
                    "r = UIMediaJugador.New() UI.AddElement(r)"),
              "");
    EXPECT_EQ(Eval("SIZE(r)"), "40x8");
    EXPECT_EQ(Eval("(function() r:InitValue(0.5) return SIZE(r) end)()"), "40x8");
    EXPECT_EQ(Eval("(function() r:InitValue(0.5, 1.0) return SIZE(r) end)()"), "60x12");
    auto* stars = qvtest::LuaGlobalObject<CQvnUIMediaJugador>("r");
    ASSERT_EQ(Error("r:InitJugador(player)"), "");
    EXPECT_TRUE(stars->m_bRatePlayer);
    EXPECT_EQ(stars->m_pEquipo, club) << "rated within his own club, found by its id";
    EXPECT_FLOAT_EQ(stars->m_fScale, 0.6666667f);
    ASSERT_EQ(Error("r:InitEquipo(club)"), "");
    CQvnUIMediaJugador reference(1.0f);
    reference.SetTeamValue(club->GetCalidadMovil(), 1.0f);
    EXPECT_EQ(stars->m_iHalfStars, reference.m_iHalfStars);
    ASSERT_EQ(Error("r:InitEquipoPlantilla(club)"), "");
    reference.SetTeamValue(club->GetCalidadPlantilla(), 1.0f);
    EXPECT_EQ(stars->m_iHalfStars, reference.m_iHalfStars);

    // An employee's quality in whole stars.
    CQvnEmpleado employee;
    Expose("employee", &employee, "Empleado");
    const std::pair<float, const char*> cases[] = {
        {0.19f, "1/0/4"}, {0.2f, "2/0/3"}, {0.79f, "4/0/1"}, {0.8f, "5/0/0"}};
    for (const auto& [quality, expected] : cases)
    {
        employee.Datos().calidad = quality;
        ASSERT_EQ(Error("r:InitEmpleado(employee)"), "") << quality;
        EXPECT_EQ(Eval("STARS(r)"), expected) << quality;
    }
    for (const char* member : {"InitJugador", "InitEquipo", "InitEquipoPlantilla", "InitEmpleado"})
        EXPECT_TRUE(Raises((std::string("r:") + member + "(nil)").c_str(),
                           NullObject((std::string("QvnWrapUIMediaJugador::") + member).c_str())))
            << member;
    EXPECT_TRUE(Raises("UIMoral.Init(nil, player)", NullObject("QvnWrapUIMoral::Init")));
}
