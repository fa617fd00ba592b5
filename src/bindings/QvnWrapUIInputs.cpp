// The form inputs as Lua classes: the option input (a list of texts stepped
// by arrows), the money input (an amount, stepped or typed) and the player
// input (a player of the manager's squad); and the player card's class,
// whose Show opens the card for a player.
#include "Lua/Lua/LuaProperty.h"
#include "Lua/Lua/LuaRegister.h"
#include "bindings/QvnBindingList.h"
#include "bindings/QvnWrapUIControls.h"
#include "bindings/QvnWrapUIElement.h"
#include "screens/widgets/QvnPlayerWindow.h"
#include "screens/widgets/QvnUIInputMoney.h"
#include "screens/widgets/QvnUIInputOption.h"
#include "screens/widgets/QvnUIInputPlayer.h"

class CQvnJugador;

namespace qvnwrapuiinputs {
namespace {
using IO = CQvnUIInputOption;
using IM = CQvnUIInputMoney;
using IP = CQvnUIInputPlayer;
constexpr auto OptionSelf = QvnWidgetSelf<IO, "UIInputOption">;
constexpr auto MoneySelf = QvnWidgetSelf<IM, "UIInputMoney">;
constexpr auto PlayerSelf = QvnWidgetSelf<IP, "UIInputPlayer">;
template <QvLuaName Name, auto Body>
constexpr SLuaMethod OptionRow = QvnWidgetRow<IO, "UIInputOption", "QvnWrapUIInputOption", Name, Body>;
template <QvLuaName Name, auto Body>
constexpr SLuaMethod MoneyRow = QvnWidgetRow<IM, "UIInputMoney", "QvnWrapUIInputMoney", Name, Body>;

// Money reaches the scripts as a Lua number: exact up to 2^53.
int64_t MoneyArg(CLuaParams& p) { return static_cast<int64_t>(CLuaParam(p)); }

// (large = false, fWidth = 200).
int NewOption(lua_State* L)
{
    CLuaParams p(L);
    const bool large = QvnOptionalFlag(p, false);
    const float width = p.GetOptionalFloat(200.0f);
    QvnPushElement(p, new IO(large, width), "UIInputOption");
    return p.m_iPushed;
}

int AddOption(CLuaParams& p, IO* input)
{
    input->AddOption(CQvEString(QvnTextArg(p, "")));
    return 0;
}

int ClearOptions(CLuaParams&, IO* input)
{
    input->ClearOptions();
    return 0;
}

int SetArrowScale(CLuaParams& p, IO* input)
{
    input->SetArrowScale(CLuaParam(p));
    return 0;
}

int64_t Selected(const IO& input) { return input.GetSelected(); }
void SetSelected(IO& input, int32_t index) { input.SetSelected(index); }

// The option texts as a list, first at 1.
int Options(CLuaParams& p, IO* input)
{
    lua_State* L = p.m_pL;
    lua_newtable(L);
    const TQvEDArray<CQvEString>& options = input->GetOptions();
    for (uint32_t i = 0; i < options.count; ++i)
    {
        lua_pushstring(L, options[i].c_str());
        lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
    return 1;
}

int ReadOnlyOptions(CLuaParams& p, IO*) { return LuaReadOnlyError(p.m_pL, "UIInputOption", "options"); }

// (fWidth = 210, min = 0, max = 1000, default = 100, interval = 10).
int NewMoney(lua_State* L)
{
    CLuaParams p(L);
    const float width = p.GetOptionalFloat(210.0f);
    const int64_t minimum = p.HasMore() ? MoneyArg(p) : 0;
    const int64_t maximum = p.HasMore() ? MoneyArg(p) : 1000;
    const int64_t amount = p.HasMore() ? MoneyArg(p) : 100;
    const int64_t step = p.HasMore() ? MoneyArg(p) : 10;
    QvnPushElement(p, new IM(width, minimum, maximum, amount, step), "UIInputMoney");
    return p.m_iPushed;
}

int SetRange(CLuaParams& p, IM* input)
{
    const int64_t minimum = MoneyArg(p);
    const int64_t maximum = MoneyArg(p);
    const int64_t amount = MoneyArg(p);
    const int64_t step = MoneyArg(p);
    input->SetRange(minimum, maximum, amount, step);
    return 0;
}

int GetAmount(CLuaParams& p, IM* input)
{
    p.PushNumber(static_cast<double>(input->GetAmount()));
    return p.m_iPushed;
}

int SetAmount(CLuaParams& p, IM* input)
{
    input->SetRange(input->GetMinimum(), input->GetMaximum(), MoneyArg(p), input->GetStep());
    return 0;
}

// (fWidth = 210).
int NewPlayer(lua_State* L)
{
    CLuaParams p(L);
    QvnPushElement(p, new IP(p.GetOptionalFloat(210.0f)), "UIInputPlayer");
    return p.m_iPushed;
}

int GetPlayer(CLuaParams& p, IP* input)
{
    LuaPushObject(p, input->GetPlayer(), "Jugador");
    return p.m_iPushed;
}

// A player, or nil for none.
int SetPlayer(CLuaParams& p, IP* input)
{
    input->SetPlayer(p.GetObject<CQvnJugador>("Jugador"));
    return 0;
}

// (player, openOffer = false, closeAfterOffer = false) -> the new card.
int ShowPlayerWindow(lua_State* L)
{
    CLuaParams p(L);
    auto* player = LuaCheckObject<CQvnJugador>(p, "Jugador", kQvnWidgetSource, "QvnWrapPlayerWindow::Show");
    const bool openOffer = QvnOptionalFlag(p, false);
    const bool closeAfterOffer = QvnOptionalFlag(p, false);
    QvnPushElement(p, new CQvnPlayerWindow(player, openOffer, closeAfterOffer), "_PlayerWindowWrapper");
    return p.m_iPushed;
}

CLuaClassTables s_tUIInputOption;
[[maybe_unused]] const int s_iUIInputOption =
    s_tUIInputOption.Gc(LuaGcDeleteElement)
        .ClassFunction("New", NewOption, "(large = false, fWidth = 200)")
        .Method(OptionRow<"AddOption", AddOption>, "(option)")
        .Method(OptionRow<"ClearOptions", ClearOptions>)
        .Method(OptionRow<"SetArrowScale", SetArrowScale>, "(scale)")
        .Property("selected", LuaIntegerGetter<OptionSelf, Selected, "selected">,
                  LuaConvertSetter<OptionSelf, SetSelected, "selected", int32_t>)
        .Property("options", LuaBodyAccessor<OptionSelf, Options, "options">,
                  LuaBodyAccessor<OptionSelf, ReadOnlyOptions, "options">)
        .End();

CLuaClassTables s_tUIInputMoney;
[[maybe_unused]] const int s_iUIInputMoney =
    s_tUIInputMoney.Gc(LuaGcDeleteElement)
        .ClassFunction("New", NewMoney, "(fWidth = 210, min = 0, max = 1000, default = 100, interval = 10)")
        .Method(MoneyRow<"SetRange", SetRange>, "(min, max, default, interval)")
        .Property("amount", LuaBodyAccessor<MoneySelf, GetAmount, "amount">,
                  LuaBodyAccessor<MoneySelf, SetAmount, "amount">)
        .End();

CLuaClassTables s_tUIInputPlayer;
[[maybe_unused]] const int s_iUIInputPlayer = s_tUIInputPlayer.Gc(LuaGcDeleteElement)
                                                  .ClassFunction("New", NewPlayer, "(fWidth = 210)")
                                                  .Property("player", LuaBodyAccessor<PlayerSelf, GetPlayer, "player">,
                                                            LuaBodyAccessor<PlayerSelf, SetPlayer, "player">)
                                                  .End();

CLuaClassTables s_tPlayerWindowWrapper;
[[maybe_unused]] const int s_iPlayerWindowWrapper =
    s_tPlayerWindowWrapper.Gc(LuaGcDeleteElement)
        .ClassFunction("Show", ShowPlayerWindow, "(player, openOffer = false, closeAfterOffer = false)")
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
