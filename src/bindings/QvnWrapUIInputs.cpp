// The game's value inputs as Lua classes: the option input stepped by its
// arrows, the money input with its range and step, and the player input that
// picks from the squad window. Each tells the script of the user's change
// through OnChangeValue; a change made from Lua runs no handler. And the
// player card's class, whose Show opens the card for a player.
#include <cstdint>

#include "Lua/Lua/LuaProperty.h"
#include "Lua/Lua/LuaRegister.h"
#include "bindings/QvnBindingList.h"
#include "bindings/QvnWrapUIControls.h"
#include "bindings/QvnWrapUIElement.h"
#include "screens/widgets/inputs/QvnUIInputMoney.h"
#include "screens/widgets/inputs/QvnUIInputOption.h"
#include "screens/widgets/inputs/QvnUIInputPlayer.h"
#include "screens/windows/QvnPlayerWindow.h"

namespace qvnwrapuiinputs {
namespace {

// --- UIInputOption ----------------------------------------------------------------------

using IO = CQvnUIInputOption;
constexpr auto OptionSelf = QvnWidgetSelf<IO, "UIInputOption">;
template <QvLuaName Name, auto Body>
constexpr SLuaMethod OptionRow = QvnWidgetRow<IO, "UIInputOption", "QvnWrapUIInputOption", Name, Body>;

int NewOption(lua_State* L)
{
    CLuaParams p(L);
    const bool large = QvnOptionalFlag(p, false);
    const float width = p.GetOptionalFloat(200.0f);
    QvnPushElement(p, new IO(large, width), "UIInputOption");
    return p.m_iPushed;
}

int AddOption(CLuaParams& p, IO* o)
{
    o->AddOption(QvnTextArg(p));
    return 0;
}

int Options(CLuaParams& p, IO* o) { return QvnPushTexts(p, o->GetOptions()); }

// The caption stays on screen.
int ClearOptions(CLuaParams&, IO* o)
{
    o->ClearOptions();
    return 0;
}

int64_t Selected(const IO& o) { return o.GetSelected(); }
// Read unsigned: -1 arrives as the all-ones value, an index of no option.
void SetSelected(IO& o, uint32_t index) { o.SetSelected(static_cast<int32_t>(index)); }

int SetArrowScale(CLuaParams& p, IO* o)
{
    o->SetArrowScale(p.GetOptionalFloat(1.0f));
    return 0;
}

CLuaClassTables s_tUIInputOption;
[[maybe_unused]] const int s_iUIInputOption =
    s_tUIInputOption.Gc(LuaGcDeleteElement)
        .ClassFunction("New", NewOption, "(large=false, fWidth=200)")
        .Method(OptionRow<"AddOption", AddOption>, "(option)")
        .Property(LuaSourceReadOnly<OptionSelf, "QvnWrapUIInputOption", "options", LuaBody<"table">, Options,
                                    "QvnWrapUIControlsQvn">)
        .Method(OptionRow<"ClearOptions", ClearOptions>)
        .Property(LuaReadWrite<OptionSelf, "selected", LuaUnsigned, Selected, SetSelected>)
        .Method(OptionRow<"SetArrowScale", SetArrowScale>, "(scale)")
        .End();

// --- UIInputMoney -----------------------------------------------------------------------

using IM = CQvnUIInputMoney;
constexpr auto MoneySelf = QvnWidgetSelf<IM, "UIInputMoney">;

// Amounts are 64-bit in the program and pass through Lua's double: beyond 2^53 they lose precision.
int64_t Int64Arg(CLuaParams& p) { return CLuaParam(p); }
int64_t OptionalInt64(CLuaParams& p, int64_t def) { return p.HasMore() ? Int64Arg(p) : def; }

int NewMoney(lua_State* L)
{
    CLuaParams p(L);
    const float width = p.GetOptionalFloat(210.0f);
    const int64_t minimum = OptionalInt64(p, 0);
    const int64_t maximum = OptionalInt64(p, 1000);
    const int64_t amount = OptionalInt64(p, 100);
    const int64_t step = OptionalInt64(p, 10);
    QvnPushElement(p, new IM(width, minimum, maximum, amount, step), "UIInputMoney");
    return p.m_iPushed;
}

int Amount(CLuaParams& p, IM* m)
{
    p.PushNumber(static_cast<double>(m->GetAmount()));
    return p.m_iPushed;
}

// The range and the step stay; the amount is kept as given, also outside them.
int SetAmount(CLuaParams& p, IM* m)
{
    m->SetRange(m->GetMinimum(), m->GetMaximum(), Int64Arg(p), m->GetStep());
    return 0;
}

int SetRange(CLuaParams& p, IM* m)
{
    const int64_t minimum = Int64Arg(p);
    const int64_t maximum = Int64Arg(p);
    const int64_t amount = Int64Arg(p);
    const int64_t step = Int64Arg(p);
    m->SetRange(minimum, maximum, amount, step);
    return 0;
}

CLuaClassTables s_tUIInputMoney;
[[maybe_unused]] const int s_iUIInputMoney =
    s_tUIInputMoney.Gc(LuaGcDeleteElement)
        .ClassFunction("New", NewMoney, "(fWidth=210, min=0, max=1000, default=100, interval=10)")
        .Property(LuaReadWrite<MoneySelf, "amount", LuaBody<"number">, Amount, SetAmount>)
        .Method(QvnWidgetRow<IM, "UIInputMoney", "QvnWrapUIInputMoney", "SetRange", SetRange>,
                "(min, max, default, interval)")
        .End();

// --- UIInputPlayer ----------------------------------------------------------------------

using IP = CQvnUIInputPlayer;
constexpr auto PlayerSelf = QvnWidgetSelf<IP, "UIInputPlayer">;

int NewPlayer(lua_State* L)
{
    CLuaParams p(L);
    const float width = p.GetOptionalFloat(210.0f);
    QvnPushElement(p, new IP(width), "UIInputPlayer");
    return p.m_iPushed;
}

CQvnJugador* Player(const IP& i) { return i.GetPlayer(); }
void PushPlayer(CLuaParams& p, CQvnJugador* player) { LuaPushObject(p, player, "Jugador"); }

// nil shows the prompt to choose one.
int SetPlayer(CLuaParams& p, IP* i)
{
    i->SetPlayer(QvnObjectArg<CQvnJugador>(p, "Jugador"));
    return 0;
}

CLuaClassTables s_tUIInputPlayer;
[[maybe_unused]] const int s_iUIInputPlayer =
    s_tUIInputPlayer.Gc(LuaGcDeleteElement)
        .ClassFunction("New", NewPlayer, "(fWidth=210)")
        .Property(
            LuaSourceReadWrite<PlayerSelf, "QvnWrapUIInputPlayer", "player",
                               LuaGetSet<LuaPushed<"Jugador", PushPlayer>, LuaBody<"Jugador">>, Player, SetPlayer>)
        .End();

// --- _PlayerWindowWrapper ---------------------------------------------------------------

// The card shows itself as a top-level window; its Lua base is UITFrameWindow
// although it is a box window, and UITFrameWindow's members check its own class.
int ShowPlayerWindow(lua_State* L)
{
    CLuaParams p(L);
    CQvnJugador* player = QvnWidgetPlayerArg(p, "QvnWrapPlayerWindow::Show");
    const bool openOferta = QvnOptionalFlag(p, false);
    const bool autoCloseOnOferta = QvnOptionalFlag(p, false);
    QvnPushElement(p, new CQvnPlayerWindow(player, openOferta, autoCloseOnOferta), "_PlayerWindowWrapper");
    return p.m_iPushed;
}

CLuaClassTables s_tPlayerWindowWrapper;
[[maybe_unused]] const int s_iPlayerWindowWrapper =
    s_tPlayerWindowWrapper.Gc(LuaGcDeleteElement)
        .ClassFunction("Show", ShowPlayerWindow, "(player, openOferta = false, autoCloseOnOferta = false)")
        .End();
} // namespace
} // namespace qvnwrapuiinputs

void QvnRegisterUIInputOption() { qvnwrapuiinputs::s_tUIInputOption.RegisterPropertyClass("UIInputOption", "UILabel"); }

void QvnRegisterUIInputMoney() { qvnwrapuiinputs::s_tUIInputMoney.RegisterPropertyClass("UIInputMoney", "UILabel"); }

void QvnRegisterUIInputPlayer() { qvnwrapuiinputs::s_tUIInputPlayer.RegisterPropertyClass("UIInputPlayer", "UILabel"); }

void QvnRegisterPlayerWindowWrapper()
{
    qvnwrapuiinputs::s_tPlayerWindowWrapper.RegisterPropertyClass("_PlayerWindowWrapper", "UITFrameWindow");
}
