// The game's indicators as Lua classes: the ring gauge, the power and the
// gradient bars, the slider, the three-part proportion bar, the monthly
// finance graph, the morale icons and the star rating.
#include <cstdint>

#include "Lua/Lua/LuaProperty.h"
#include "Lua/Lua/LuaRegister.h"
#include "bindings/QvnBindingList.h"
#include "bindings/QvnWrapUIControls.h"
#include "bindings/QvnWrapUIElement.h"
#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "club/staff/QvnEmpleado.h"
#include "game/QvnMain.h"
#include "screens/widgets/QvnUIFinanceGraph.h"
#include "screens/widgets/QvnUIMediaJugador.h"
#include "screens/widgets/QvnUIProgressCircle.h"
#include "screens/widgets/QvnUIProgressGradient.h"
#include "screens/widgets/QvnUIProgressPower.h"
#include "screens/widgets/QvnUIPropBar.h"
#include "screens/widgets/inputs/QvnUISlider.h"
#include "screens/widgets/pitch/QvnUIMiniCampo.h"
#include "ui/QvEUIFrame.h"

namespace qvnwrapuiindicators {
namespace {
using E = CQvEUIElement;

// The star rating's scale: two thirds, as the single-precision value the widget keeps.
constexpr float kStarScale = 0.6666667f;

int64_t OptionalInt64(CLuaParams& p, int64_t def) { return p.HasMore() ? static_cast<int64_t>(CLuaParam(p)) : def; }

// --- UIProgressCircle -------------------------------------------------------------------

using PC = CQvnUIProgressCircle;
template <QvLuaName Name, auto Body>
constexpr SLuaMethod CircleRow = QvnWidgetRow<PC, "UIProgressCircle", "QvnWrapUIProgressCircle", Name, Body>;

int NewCircle(lua_State* L)
{
    CLuaParams p(L);
    const bool mini = QvnOptionalFlag(p, false);
    QvnPushElement(p, new PC(mini), "UIProgressCircle");
    return p.m_iPushed;
}

// Cut to whole hundredths, then clamped.
int SetCirclePercentage(CLuaParams& p, PC* c)
{
    const float value = CLuaParam(p);
    const bool animate = QvnOptionalFlag(p, true);
    c->SetPercentage(value, animate);
    return 0;
}

int SetSubPercentages(CLuaParams& p, PC* c)
{
    const float share0 = CLuaParam(p);
    const float share1 = CLuaParam(p);
    const bool animate = QvnOptionalFlag(p, true);
    c->SetSubPercentages(share0, share1, animate);
    return 0;
}

// Without a club the ring is left as it is.
int SetRendimientosTeam(CLuaParams& p, PC* c)
{
    if (CQvnEquipo* team = QvnObjectArg<CQvnEquipo>(p, "Equipo"))
        c->SetRendimientosTeam(team);
    return 0;
}

CLuaClassTables s_tUIProgressCircle;
[[maybe_unused]] const int s_iUIProgressCircle =
    s_tUIProgressCircle.Gc(LuaGcDeleteElement)
        .ClassFunction("New", NewCircle, "(mini = false)")
        .Method(CircleRow<"SetPercentage", SetCirclePercentage>, "(percentage, animate = true)")
        .Method(CircleRow<"SetSubPercentages", SetSubPercentages>, "(percentage0, percentage1, animate = true)")
        .Method(CircleRow<"SetRendimientosTeam", SetRendimientosTeam>, "(team)")
        .End();

// --- UIProgressPower --------------------------------------------------------------------

using PP = CQvnUIProgressPower;
template <QvLuaName Name, auto Body>
constexpr SLuaMethod PowerRow = QvnWidgetRow<PP, "UIProgressPower", "QvnWrapUIProgressPower", Name, Body>;

int NewPower(lua_State* L)
{
    CLuaParams p(L);
    QvnPushElement(p, new PP, "UIProgressPower");
    return p.m_iPushed;
}

int InitPower(CLuaParams& p, PP* b)
{
    b->Init(p.GetOptionalFloat(1.0f));
    return 0;
}

// Not clamped: 1.5 reveals half as much again as the bar is wide.
int SetPowerPercentage(CLuaParams& p, PP* b)
{
    b->SetPercentage(CLuaParam(p));
    return 0;
}

CLuaClassTables s_tUIProgressPower;
[[maybe_unused]] const int s_iUIProgressPower =
    s_tUIProgressPower.Gc(LuaGcDeleteElement)
        .ClassFunction("New", NewPower)
        .Method(PowerRow<"Init", InitPower>, "(percentage=1.0)")
        .Method(PowerRow<"SetPercentage", SetPowerPercentage>, "(percentage)")
        .End();

// --- UIProgressGradient -----------------------------------------------------------------

using PG = CQvnUIProgressGradient;
constexpr auto GradientSelf = QvnWidgetSelf<PG, "UIProgressGradient">;
template <QvLuaName Name, auto Body>
constexpr SLuaMethod GradientRow = QvnWidgetRow<PG, "UIProgressGradient", "QvnWrapUIProgressGradient", Name, Body>;

int NewGradient(lua_State* L)
{
    CLuaParams p(L);
    const float maximum = p.GetOptionalFloat(1.0f);
    QvnPushElement(p, new PG(maximum), "UIProgressGradient");
    return p.m_iPushed;
}

void SetGradientValue(PG& g, float value) { g.SetValue(value, true); }
void SetGradientMaximum(PG& g, float maximum) { g.SetMaxValue(maximum, true); }

int SetValue(CLuaParams& p, PG* g)
{
    const float value = CLuaParam(p);
    g->SetValue(value, QvnOptionalFlag(p, true));
    return 0;
}

int SetMaxValue(CLuaParams& p, PG* g)
{
    const float maximum = CLuaParam(p);
    g->SetMaxValue(maximum, QvnOptionalFlag(p, true));
    return 0;
}

const E* AttachedLabel(const PG& g) { return g.GetAttachedLabel(); }
void PushAttachedLabel(CLuaParams& p, const E* label) { QvnPushElement(p, label); }

// The number that counts along: held, not added to the tree; nil lets it go.
int SetAttachedLabel(CLuaParams& p, PG* g)
{
    g->SetAttachedLabel(QvnOptionalElement(p));
    return 0;
}

CLuaClassTables s_tUIProgressGradient;
[[maybe_unused]] const int s_iUIProgressGradient =
    s_tUIProgressGradient.Gc(LuaGcDeleteElement)
        .ClassFunction("New", NewGradient)
        .Property(LuaReadWrite<GradientSelf, "value", LuaNumber, &PG::GetValue, SetGradientValue>)
        .Property(LuaReadWrite<GradientSelf, "maxValue", LuaNumber, &PG::GetMaxValue, SetGradientMaximum>)
        .Method(GradientRow<"SetValue", SetValue>, "(value, anim=true)")
        .Method(GradientRow<"SetMaxValue", SetMaxValue>, "(maxValue, anim=true)")
        .Property(LuaReadWrite<GradientSelf, "attachedLabel",
                               LuaGetSet<LuaPushed<"UIElement", PushAttachedLabel>, LuaBody<"UIElement">>,
                               AttachedLabel, SetAttachedLabel>)
        .End();

// --- UISlider ---------------------------------------------------------------------------

using SL = CQvnUISlider;
constexpr auto SliderSelf = QvnWidgetSelf<SL, "UISlider">;
template <QvLuaName Name, auto Body>
constexpr SLuaMethod SliderRow = QvnWidgetRow<SL, "UISlider", "QvnWrapUISlider", Name, Body>;

int NewSlider(lua_State* L)
{
    CLuaParams p(L);
    const float minimum = CLuaParam(p);
    const float maximum = CLuaParam(p);
    const float value = CLuaParam(p);
    const auto* colour = QvnObjectArg<CQvEColor>(p, "Color");
    auto* slider = new SL(colour ? *colour : CQvEColor(1.0f, 1.0f, 1.0f, 1.0f));
    slider->SetRange(minimum, maximum, value);
    QvnPushElement(p, slider, "UISlider");
    return p.m_iPushed;
}

// (min, max, value) sets the range first; (value, callback = true) the value alone.
int SetSlider(CLuaParams& p, SL* s)
{
    if (p.Remaining() >= 3)
    {
        const float minimum = CLuaParam(p);
        const float maximum = CLuaParam(p);
        const float value = CLuaParam(p);
        s->SetRange(minimum, maximum, value);
        return 0;
    }
    const float value = CLuaParam(p);
    s->Set(value, QvnOptionalFlag(p, true));
    return 0;
}

void SetSliderValue(SL& s, float value) { s.Set(value, true); }
const E* Mask(const SL& s) { return s.GetMask(); }
void PushMask(CLuaParams& p, const E* mask) { QvnPushElement(p, mask, "UIFrame"); }

CLuaClassTables s_tUISlider;
[[maybe_unused]] const int s_iUISlider =
    s_tUISlider.Gc(LuaGcDeleteElement)
        .ClassFunction("New", NewSlider, "(min, max, value, color = Color.White)")
        .Method(SliderRow<"Set", SetSlider>, "(value, callback = true) \n (min, max, value)")
        .Property(LuaReadWrite<SliderSelf, "value", LuaNumber, &SL::GetValue, SetSliderValue>)
        .Property(LuaSourceReadOnly<SliderSelf, "QvnWrapUISlider", "mask", LuaPushed<"UIFrame", PushMask>, Mask,
                                    "QvnWrapUIControlsQvn">)
        .Property(LuaReadOnly<SliderSelf, "CQvnUISlider", "dragging", LuaBool, &SL::IsDragging>)
        .End();

// --- UIPropBar --------------------------------------------------------------------------

using PB = CQvnUIPropBar;
template <QvLuaName Name, auto Body>
constexpr SLuaMethod PropBarRow = QvnWidgetRow<PB, "UIPropBar", "QvnWrapUIPropBar", Name, Body>;

int NewPropBar(lua_State* L)
{
    CLuaParams p(L);
    QvnPushElement(p, new PB(260.0f, 4.0f), "UIPropBar");
    return p.m_iPushed;
}

int NewPropBarEquipo(lua_State* L)
{
    CLuaParams p(L);
    CQvnEquipo* team = QvnWidgetTeamArg(p, "QvnWrapUIPropBar::NewEquipo");
    const float width = p.GetOptionalFloat(260.0f);
    const float height = p.GetOptionalFloat(4.0f);
    const int32_t minimum = p.HasMore() ? static_cast<int32_t>(CLuaParam(p)) : 0;
    QvnPushElement(p, new PB(team, minimum, width, height), "UIPropBar");
    return p.m_iPushed;
}

// The player is required but leaves the three values at 1.
int NewPropBarJugador(lua_State* L)
{
    CLuaParams p(L);
    CQvnJugador* player = QvnWidgetPlayerArg(p, "QvnWrapUIPropBar::NewJugador");
    QvnPushElement(p, new PB(player, 80.0f, 3.0f), "UIPropBar");
    return p.m_iPushed;
}

// Neither this nor the three setters below lays the bar out: Redraw does.
int SetPropBarEquipo(CLuaParams& p, PB* b, const char* label)
{
    CQvnEquipo* team = QvnWidgetTeamArg(p, label);
    const int32_t minimum = p.HasMore() ? static_cast<int32_t>(CLuaParam(p)) : 0;
    b->SetEquipo(team, minimum);
    return 0;
}

int SetValues(CLuaParams& p, PB* b)
{
    const float first = p.GetOptionalFloat(1.0f);
    const float second = p.GetOptionalFloat(1.0f);
    const float third = p.GetOptionalFloat(1.0f);
    b->SetValues(first, second, third);
    return 0;
}

int SetOrientation(CLuaParams& p, PB* b)
{
    b->SetOrientation(CLuaParam(p));
    return 0;
}

int SetSpacing(CLuaParams& p, PB* b)
{
    b->SetSpacing(CLuaParam(p));
    return 0;
}

int Redraw(CLuaParams&, PB* b)
{
    b->Redraw();
    return 0;
}

// Parts 1, 2 and 3; nil for any other index.
int GetBox(CLuaParams& p, PB* b)
{
    const uint32_t index = CLuaParam(p);
    QvnPushElement(p, b->GetBox(static_cast<int32_t>(index)));
    return p.m_iPushed;
}

CLuaClassTables s_tUIPropBar;
[[maybe_unused]] const int s_iUIPropBar = s_tUIPropBar.Gc(LuaGcDeleteElement)
                                              .ClassFunction("New", NewPropBar)
                                              .ClassFunction("NewEquipo", NewPropBarEquipo)
                                              .ClassFunction("NewJugador", NewPropBarJugador)
                                              .Method(PropBarRow<"SetEquipo", SetPropBarEquipo>)
                                              .Method(PropBarRow<"SetValues", SetValues>)
                                              .Method(PropBarRow<"SetOrientation", SetOrientation>)
                                              .Method(PropBarRow<"SetSpacing", SetSpacing>)
                                              .Method(PropBarRow<"Redraw", Redraw>)
                                              .Method(PropBarRow<"GetBox", GetBox>)
                                              .End();

// --- UIFinanceGraph ---------------------------------------------------------------------

using FG = CQvnUIFinanceGraph;
template <QvLuaName Name, auto Body>
constexpr SLuaMethod GraphRow = QvnWidgetRow<FG, "UIFinanceGraph", "QvnWrapUIFinanceGraph", Name, Body>;

// A label per month: a count no graph needs is held to what a graph can show.
constexpr uint32_t kMaxMonths = 240;

// The first argument is read and changes nothing; the graph starts without amounts.
int NewGraph(lua_State* L)
{
    CLuaParams p(L);
    [[maybe_unused]] const int64_t initValue = CLuaParam(p);
    const float x = CLuaParam(p);
    const float y = CLuaParam(p);
    const float width = CLuaParam(p);
    const float height = CLuaParam(p);
    auto* graph = new FG;
    graph->m_vPos = CQvEVector2(x, y);
    graph->m_fWidth = width;
    graph->m_fHeight = height;
    QvnPushElement(p, graph, "UIFinanceGraph");
    return p.m_iPushed;
}

int AddGraphValue(CLuaParams& p, FG* g)
{
    g->AddGraphValue(CLuaParam(p));
    return 0;
}

// The eight arguments both drawings share, read before anything is drawn.
struct SGraphLook
{
    int32_t iFirstMonth = 7;
    int32_t iMonths = 12;
    int64_t iTolerance = 10000;
    bool bBackground = false;
    bool bKnobs = false;
    bool bDashed = false;
    bool bNumbers = false;
    bool bColour = false;
    CQvEColor tColour;
};

SGraphLook ReadGraphLook(CLuaParams& p)
{
    SGraphLook look;
    // Months are read unsigned: the row wraps past December whatever the first.
    look.iFirstMonth = static_cast<int32_t>(p.GetOptionalUInt(7) % 12);
    const uint32_t months = p.GetOptionalUInt(12);
    look.iMonths = static_cast<int32_t>(months < kMaxMonths ? months : kMaxMonths);
    look.iTolerance = OptionalInt64(p, 10000);
    look.bBackground = QvnOptionalFlag(p, false);
    look.bKnobs = QvnOptionalFlag(p, false);
    look.bDashed = QvnOptionalFlag(p, false);
    look.bNumbers = QvnOptionalFlag(p, false);
    if (const auto* colour = QvnObjectArg<CQvEColor>(p, "Color"))
    {
        look.bColour = true;
        look.tColour = *colour;
    }
    return look;
}

int InitAndDraw(CLuaParams& p, FG* g)
{
    const SGraphLook look = ReadGraphLook(p);
    g->InitAndDraw(look.iFirstMonth, look.iMonths, look.iTolerance, look.bBackground, look.bKnobs, look.bDashed,
                   look.bNumbers, look.bColour ? &look.tColour : nullptr);
    return 0;
}

int InitAndDrawMinMax(CLuaParams& p, FG* g)
{
    const SGraphLook look = ReadGraphLook(p);
    const int64_t minimum = CLuaParam(p);
    const int64_t maximum = CLuaParam(p);
    g->InitAndDrawMinMax(look.iFirstMonth, look.iMonths, look.iTolerance, look.bBackground, look.bKnobs, look.bDashed,
                         look.bNumbers, minimum, maximum, look.bColour ? &look.tColour : nullptr);
    return 0;
}

CLuaClassTables s_tUIFinanceGraph;
[[maybe_unused]] const int s_iUIFinanceGraph =
    s_tUIFinanceGraph.Gc(LuaGcDeleteElement)
        .ClassFunction("New", NewGraph, "(initValue,posX,posY,width,height)")
        .Method(GraphRow<"AddGraphValue", AddGraphValue>, "(iValue)")
        .Method(GraphRow<"InitAndDraw", InitAndDraw>,
                "(firstMonth,nMonths,toleranceRange,withBackground,withCircleKnobs,dashed,withNumbers,color)")
        .Method(GraphRow<"InitAndDrawMinMax", InitAndDrawMinMax>,
                "(firstMonth,nMonths,toleranceRange,withBackground,withCircleKnobs,dashed,withNumbers,color,min,max)")
        .End();

// --- UIMoral ----------------------------------------------------------------------------

using MO = CQvnUIMoral;

int NewMoral(lua_State* L)
{
    CLuaParams p(L);
    QvnPushElement(p, new MO, "UIMoral");
    return p.m_iPushed;
}

// Without a player the icons are left as they are.
int InitMoral(CLuaParams& p, MO* m)
{
    if (CQvnJugador* player = QvnObjectArg<CQvnJugador>(p, "Jugador"))
        m->Init(player);
    return 0;
}

CLuaClassTables s_tUIMoral;
[[maybe_unused]] const int s_iUIMoral =
    s_tUIMoral.Gc(LuaGcDeleteElement)
        .ClassFunction("New", NewMoral)
        .Method(QvnWidgetRow<MO, "UIMoral", "QvnWrapUIMoral", "Init", InitMoral>, "(player)")
        .End();

// --- UIMediaJugador ---------------------------------------------------------------------

using MJ = CQvnUIMediaJugador;
template <QvLuaName Name, auto Body>
constexpr SLuaMethod StarsRow = QvnWidgetRow<MJ, "UIMediaJugador", "QvnWrapUIMediaJugador", Name, Body>;

int NewStars(lua_State* L)
{
    CLuaParams p(L);
    QvnPushElement(p, new MJ(kStarScale), "UIMediaJugador");
    return p.m_iPushed;
}

int InitValue(CLuaParams& p, MJ* m)
{
    const float value = CLuaParam(p);
    m->InitValue(value, p.GetOptionalFloat(kStarScale));
    return 0;
}

// Rated within his own club, found by its id.
int InitJugador(CLuaParams& p, MJ* m, const char* label)
{
    CQvnJugador* player = QvnWidgetPlayerArg(p, label);
    const float scale = p.GetOptionalFloat(kStarScale);
    CQvnEquipo* team = g_pQvnMain ? g_pQvnMain->GetEquipo(player->m_iEquipo) : nullptr;
    m->InitJugador(team, player, scale);
    return 0;
}

int InitEquipo(CLuaParams& p, MJ* m, const char* label)
{
    m->SetTeamValue(QvnWidgetTeamArg(p, label)->GetCalidadMovil(), m->m_fScale);
    return 0;
}

int InitEquipoPlantilla(CLuaParams& p, MJ* m, const char* label)
{
    m->SetTeamValue(QvnWidgetTeamArg(p, label)->GetCalidadPlantilla(), m->m_fScale);
    return 0;
}

int InitEmpleado(CLuaParams& p, MJ* m, const char* label)
{
    const auto* employee = LuaCheckObject<CQvnEmpleado>(p, "Empleado", kQvnWidgetSource, label);
    m->SetValue(employee->GetDatos().calidad, m->m_fScale);
    return 0;
}

CLuaClassTables s_tUIMediaJugador;
[[maybe_unused]] const int s_iUIMediaJugador = s_tUIMediaJugador.Gc(LuaGcDeleteElement)
                                                   .ClassFunction("New", NewStars)
                                                   .Method(StarsRow<"InitValue", InitValue>)
                                                   .Method(StarsRow<"InitJugador", InitJugador>)
                                                   .Method(StarsRow<"InitEquipo", InitEquipo>)
                                                   .Method(StarsRow<"InitEquipoPlantilla", InitEquipoPlantilla>)
                                                   .Method(StarsRow<"InitEmpleado", InitEmpleado>)
                                                   .End();
} // namespace
} // namespace qvnwrapuiindicators

void QvnRegisterUIProgressCircle()
{
    qvnwrapuiindicators::s_tUIProgressCircle.RegisterPropertyClass("UIProgressCircle", "UIElement");
}

void QvnRegisterUIProgressPower()
{
    qvnwrapuiindicators::s_tUIProgressPower.RegisterPropertyClass("UIProgressPower", "UIElement");
}

void QvnRegisterUIProgressGradient()
{
    qvnwrapuiindicators::s_tUIProgressGradient.RegisterPropertyClass("UIProgressGradient", "UIElement");
}

void QvnRegisterUISlider() { qvnwrapuiindicators::s_tUISlider.RegisterPropertyClass("UISlider", "UIElement"); }

void QvnRegisterUIPropBar() { qvnwrapuiindicators::s_tUIPropBar.RegisterPropertyClass("UIPropBar", "UIElement"); }

void QvnRegisterUIFinanceGraph()
{
    qvnwrapuiindicators::s_tUIFinanceGraph.RegisterPropertyClass("UIFinanceGraph", "UIElement");
}

void QvnRegisterUIMoral() { qvnwrapuiindicators::s_tUIMoral.RegisterPropertyClass("UIMoral", "UIElement"); }

void QvnRegisterUIMediaJugador()
{
    qvnwrapuiindicators::s_tUIMediaJugador.RegisterPropertyClass("UIMediaJugador", "UIElement");
}
