// The game's pictures of clubs and players as Lua classes: the shield, the
// flag, the mini pitch with a player's demarcations, the small and the large
// shirt, the club's strip and detail card, the two name tags, the club card
// of the new game and the demarcation pitch.
#include <cstdint>
#include <utility>

#include "Lua/Lua/Lua.h"
#include "Lua/Lua/LuaProperty.h"
#include "Lua/Lua/LuaRegister.h"
#include "bindings/QvnBindingList.h"
#include "bindings/QvnWrapUIControls.h"
#include "bindings/QvnWrapUIElement.h"
#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "core/QvEString.h"
#include "screens/QvnImageAtlas.h"
#include "screens/widgets/QvnUIFlag.h"
#include "screens/widgets/QvnUIShield.h"
#include "screens/widgets/QvnUITeamFrame.h"
#include "screens/widgets/QvnUITeamTag.h"
#include "screens/widgets/inputs/QvnUISelectorEquipo.h"
#include "screens/widgets/pitch/QvnUICampoDemarcaciones.h"
#include "screens/widgets/pitch/QvnUIMiniCampo.h"

namespace qvnwrapuiteamwidgets {
namespace {
using E = CQvEUIElement;

// The shields' default look, NORMAL of UI.ShieldType.
constexpr uint32_t kShieldNormal = 1;

int32_t OptionalInt(CLuaParams& p, int32_t def) { return p.HasMore() ? static_cast<int32_t>(CLuaParam(p)) : def; }

// --- UIShield ---------------------------------------------------------------------------

using SH = CQvnUIShield;

// Without arguments the free agents' shield; with them a club is required.
int NewShield(lua_State* L)
{
    CLuaParams p(L);
    if (!p.HasMore())
    {
        QvnPushElement(p, new SH, "UIShield");
        return p.m_iPushed;
    }
    CQvnEquipo* team = QvnWidgetTeamArg(p, "QvnWrapUIShield::New");
    const auto look = static_cast<int32_t>(p.GetOptionalUInt(kShieldNormal));
    QvnPushElement(p, new SH(team, look), "UIShield");
    return p.m_iPushed;
}

// A nil club is the free agents'.
int SetShield(CLuaParams& p, SH* s)
{
    CQvnEquipo* team = QvnObjectArg<CQvnEquipo>(p, "Equipo");
    s->Set(team, static_cast<int32_t>(p.GetOptionalUInt(kShieldNormal)));
    return 0;
}

// Only the texts' first letters name the picture: "Star" asks what "S" asks.
// An empty text names no picture.
int PushHasPicture(CLuaParams& p, const char* format, const char* first, const char* second)
{
    const bool named = first[0] != '\0' && (!second || second[0] != '\0');
    const CQvEString name =
        second ? CQvEString::FromFormat(format, first[0], second[0]) : CQvEString::FromFormat(format, first[0]);
    p.PushBool(named && CQvnImageAtlas::GetInstance().Has(name.c_str()));
    return p.m_iPushed;
}

int HasShape(lua_State* L)
{
    CLuaParams p(L);
    const char* shape = QvnTextArg(p);
    return PushHasPicture(p, "shields\\ShieldFrame%cA", shape, nullptr);
}

int HasTemplate(lua_State* L)
{
    CLuaParams p(L);
    const char* first = QvnTextArg(p);
    const char* second = QvnTextArg(p);
    return PushHasPicture(p, "shields\\ShieldTemplate%c%c", first, second);
}

CLuaClassTables s_tUIShield;
[[maybe_unused]] const int s_iUIShield =
    s_tUIShield.Gc(LuaGcDeleteElement)
        .ClassFunction("New", NewShield, "(team = nil, type = UIShield.NORMAL)")
        .Method(QvnWidgetRow<SH, "UIShield", "QvnWrapUIShield", "Set", SetShield>, "(team, type = UIShield.NORMAL)")
        .ClassFunction("HasShape", HasShape)
        .ClassFunction("HasTemplate", HasTemplate)
        .End();

// --- UIMiniCampo ------------------------------------------------------------------------

using MC = CQvnUIMiniCampo;
template <QvLuaName Name, auto Body>
constexpr SLuaMethod MiniCampoRow = QvnWidgetRow<MC, "UIMiniCampo", "QvnWrapUIMiniCampo", Name, Body>;

constexpr char kMiniCampoImage[] = "alineacion\\campito";

// A number first marks that one demarcation; anything else shows a player (none for nil).
int NewMiniCampo(lua_State* L)
{
    CLuaParams p(L);
    if (p.HasMore() && p.PeekType() == LUA_TNUMBER)
    {
        const uint32_t demarcacion = CLuaParam(p);
        const bool star = QvnOptionalFlag(p, false);
        const float scale = p.GetOptionalFloat(1.0f);
        const char* image = QvnTextArg(p, kMiniCampoImage);
        const bool bandas = QvnOptionalFlag(p, true);
        QvnPushElement(p, new MC(static_cast<int32_t>(demarcacion), star, scale, image, bandas), "UIMiniCampo");
        return p.m_iPushed;
    }
    CQvnJugador* player = QvnObjectArg<CQvnJugador>(p, "Jugador");
    const float scale = p.GetOptionalFloat(1.0f);
    const char* image = QvnTextArg(p, kMiniCampoImage);
    const bool bandas = QvnOptionalFlag(p, true);
    QvnPushElement(p, new MC(player, scale, image, bandas), "UIMiniCampo");
    return p.m_iPushed;
}

int SetMiniCampoPlayer(CLuaParams& p, MC* m)
{
    if (CQvnJugador* player = QvnObjectArg<CQvnJugador>(p, "Jugador"))
        m->SetPlayer(player);
    return 0;
}

int AddIcon(CLuaParams& p, MC* m)
{
    const uint32_t demarcacion = CLuaParam(p);
    m->AddIcon(static_cast<int32_t>(demarcacion), QvnOptionalFlag(p, false));
    return 0;
}

CLuaClassTables s_tUIMiniCampo;
[[maybe_unused]] const int s_iUIMiniCampo =
    s_tUIMiniCampo.Gc(LuaGcDeleteElement)
        .ClassFunction("New", NewMiniCampo,
                       "(player = nil, fScaleFactor = 1.0f, fieldImg = \"alineacion\\campito\", bandas=true) \n"
                       "(demarcacion, bStar = false, fScaleFactor = 1.0f, fieldImg = \"alineacion\\campito\", "
                       "bandas=true) \n")
        .Method(MiniCampoRow<"SetPlayer", SetMiniCampoPlayer>, "(player)")
        .Method(MiniCampoRow<"AddIcon", AddIcon>, "(demarcacion, bStar = false)")
        .End();

// --- UIMiniShirt ------------------------------------------------------------------------

// (player, home = true, noName = false): the name and the badge stand under the shirt unless left out.
int NewMiniShirt(lua_State* L)
{
    CLuaParams p(L);
    CQvnJugador* player = QvnWidgetPlayerArg(p, "QvnWrapUIMiniShirt::New");
    const bool home = QvnOptionalFlag(p, true);
    const bool noName = QvnOptionalFlag(p, false);
    auto* shirt = new CQvnUIMiniShirt;
    BuildMiniShirt(shirt, player, home, noName, false);
    QvnPushElement(p, shirt, "UIMiniShirt");
    return p.m_iPushed;
}

CLuaClassTables s_tUIMiniShirt;
[[maybe_unused]] const int s_iUIMiniShirt =
    s_tUIMiniShirt.Gc(LuaGcDeleteElement).ClassFunction("New", NewMiniShirt, "(player, home = true)").End();

// --- UIBigShirt -------------------------------------------------------------------------

using BS = CQvnUIBigShirt;

int NewBigShirt(lua_State* L)
{
    CLuaParams p(L);
    CQvnJugador* player = QvnWidgetPlayerArg(p, "QvnWrapUIBigShirt::New");
    const bool home = QvnOptionalFlag(p, true);
    QvnPushElement(p, new BS(player, home), "UIBigShirt");
    return p.m_iPushed;
}

int SetBigShirtPlayer(CLuaParams& p, BS* s, const char* label)
{
    CQvnJugador* player = QvnWidgetPlayerArg(p, label);
    s->SetPlayer(player, QvnOptionalFlag(p, true));
    return 0;
}

CLuaClassTables s_tUIBigShirt;
[[maybe_unused]] const int s_iUIBigShirt =
    s_tUIBigShirt.Gc(LuaGcDeleteElement)
        .ClassFunction("New", NewBigShirt, "(player, home = true)")
        .Method(QvnWidgetRow<BS, "UIBigShirt", "QvnWrapUIBigShirt", "SetPlayer", SetBigShirtPlayer>,
                "(player, home = true)")
        .End();

// --- UITeamBackFrame --------------------------------------------------------------------

using BF = CQvnUITeamBackFrame;

int NewBackFrame(lua_State* L)
{
    CLuaParams p(L);
    CQvnEquipo* team = QvnWidgetTeamArg(p, "QvnWrapUITeamBackFrame::New");
    const bool left = QvnOptionalFlag(p, true);
    const bool mask = QvnOptionalFlag(p, false);
    QvnPushElement(p, new BF(team, left, mask), "UITeamBackFrame");
    return p.m_iPushed;
}

// A nil club is the current manager's.
int SetBackFrame(CLuaParams& p, BF* f)
{
    CQvnEquipo* team = QvnObjectArg<CQvnEquipo>(p, "Equipo");
    const bool left = QvnOptionalFlag(p, true);
    const bool resize = QvnOptionalFlag(p, false);
    const bool mask = QvnOptionalFlag(p, false);
    f->Set(team, left, resize, mask);
    return 0;
}

CLuaClassTables s_tUITeamBackFrame;
[[maybe_unused]] const int s_iUITeamBackFrame =
    s_tUITeamBackFrame.Gc(LuaGcDeleteElement)
        .ClassFunction("New", NewBackFrame, "(team, left = true, mask = false)")
        .Method(QvnWidgetRow<BF, "UITeamBackFrame", "QvnWrapUITeamBackFrame", "Set", SetBackFrame>,
                "(team = nil, left = true, resize = false, mask = false)")
        .End();

// --- UITeamDetailFrame ------------------------------------------------------------------

using DF = CQvnUITeamDetailFrame;

// The second flag is read and changes nothing on the card.
int NewDetailFrame(lua_State* L)
{
    CLuaParams p(L);
    CQvnEquipo* team = QvnWidgetTeamArg(p, "QvnWrapUITeamDetailFrame::New");
    const bool right = QvnOptionalFlag(p, false);
    QvnPushElement(p, new DF(team, right), "UITeamDetailFrame");
    return p.m_iPushed;
}

int SetDetailFrame(CLuaParams& p, DF* f, const char* label)
{
    CQvnEquipo* team = QvnWidgetTeamArg(p, label);
    f->Set(team, QvnOptionalFlag(p, false));
    return 0;
}

CLuaClassTables s_tUITeamDetailFrame;
[[maybe_unused]] const int s_iUITeamDetailFrame =
    s_tUITeamDetailFrame.Gc(LuaGcDeleteElement)
        .ClassFunction("New", NewDetailFrame, "(team, right = false)")
        .Method(QvnWidgetRow<DF, "UITeamDetailFrame", "QvnWrapUITeamDetailFrame", "Set", SetDetailFrame>,
                "(team, right = false)")
        .End();

// --- UITeamTag --------------------------------------------------------------------------

using TT = CQvnUITeamTag;

// What follows the club in both New and Set: style, text, number and background
// (nil or none: transparent), read before the tag changes.
struct STagLook
{
    int32_t iStyle = 0;
    const char* szText = "";
    int32_t iIndex = 0;
    CQvEColor tBack = CQvEColor(0.0f, 0.0f, 0.0f, 0.0f);
};

STagLook ReadTagLook(CLuaParams& p)
{
    STagLook look;
    look.iStyle = static_cast<int32_t>(p.GetOptionalUInt(0));
    look.szText = QvnTextArg(p, "");
    look.iIndex = OptionalInt(p, 0);
    if (const auto* colour = QvnObjectArg<CQvEColor>(p, "Color"))
        look.tBack = *colour;
    return look;
}

int NewTeamTag(lua_State* L)
{
    CLuaParams p(L);
    CQvnEquipo* team = QvnWidgetTeamArg(p, "QvnWrapUITeamTag::New");
    const bool alignLeft = QvnOptionalFlag(p, true);
    const STagLook look = ReadTagLook(p);
    QvnPushElement(p, new TT(team, alignLeft, look.iStyle, look.szText, look.iIndex, look.tBack), "UITeamTag");
    return p.m_iPushed;
}

int SetTeamTag(CLuaParams& p, TT* t, const char* label)
{
    CQvnEquipo* team = QvnWidgetTeamArg(p, label);
    const STagLook look = ReadTagLook(p);
    t->Set(team, look.iStyle, look.szText, look.iIndex, look.tBack);
    return 0;
}

CLuaClassTables s_tUITeamTag;
[[maybe_unused]] const int s_iUITeamTag =
    s_tUITeamTag.Gc(LuaGcDeleteElement)
        .ClassFunction("New", NewTeamTag,
                       "(equipo, alignLeft = true, eStyle = UITeamTag.STYLE_Normal, text = '', index = 0, "
                       "backColor = Color.Transparent)")
        .Method(QvnWidgetRow<TT, "UITeamTag", "QvnWrapUITeamTag", "Set", SetTeamTag>,
                "(equipo, eStyle = UITeamTag.STYLE_Normal, text = '', index = 0, backColor = Color.Transparent)")
        .End();

// --- UITeamTagOld -----------------------------------------------------------------------

using TO = CQvnUITeamTagOld;

int NewTeamTagOld(lua_State* L)
{
    CLuaParams p(L);
    CQvnEquipo* team = QvnWidgetTeamArg(p, "QvnWrapUITeamTagOld::New");
    QvnPushElement(p, new TO(team), "UITeamTagOld");
    return p.m_iPushed;
}

int SetTeamTagOld(CLuaParams& p, TO* t, const char* label)
{
    t->Set(QvnWidgetTeamArg(p, label));
    return 0;
}

// Its Lua base is UIElement although the tag is an icon: Set checks the tag's own class.
CLuaClassTables s_tUITeamTagOld;
[[maybe_unused]] const int s_iUITeamTagOld =
    s_tUITeamTagOld.Gc(LuaGcDeleteElement)
        .ClassFunction("New", NewTeamTagOld, "(equipo)")
        .Method(QvnWidgetRow<TO, "UITeamTagOld", "QvnWrapUITeamTagOld", "Set", SetTeamTagOld>, "(equipo)")
        .End();

// --- UISelectorEquipo -------------------------------------------------------------------

// The new game's club card, without a club: the left column's layout, not highlighted.
int NewSelectorEquipo(lua_State* L)
{
    CLuaParams p(L);
    QvnPushElement(p, new CQvnUISelectorEquipo, "UISelectorEquipo");
    return p.m_iPushed;
}

CLuaClassTables s_tUISelectorEquipo;
[[maybe_unused]] const int s_iUISelectorEquipo =
    s_tUISelectorEquipo.Gc(LuaGcDeleteElement).ClassFunction("New", NewSelectorEquipo).End();

// --- UIFlag -----------------------------------------------------------------------------

using FL = CQvnUIFlag;

int NewFlag(lua_State* L)
{
    CLuaParams p(L);
    const uint32_t country = CLuaParam(p);
    const float scale = p.GetOptionalFloat(1.0f);
    QvnPushElement(p, new FL(static_cast<int32_t>(country), scale), "UIFlag");
    return p.m_iPushed;
}

int SetFlag(CLuaParams& p, FL* f)
{
    const uint32_t country = CLuaParam(p);
    f->Set(static_cast<int32_t>(country), p.GetOptionalFloat(1.0f));
    return 0;
}

CLuaClassTables s_tUIFlag;
[[maybe_unused]] const int s_iUIFlag =
    s_tUIFlag.Gc(LuaGcDeleteElement)
        .ClassFunction("New", NewFlag, "(pais, scale = 1.0)")
        .Method(QvnWidgetRow<FL, "UIFlag", "QvnWrapUIFlag", "Set", SetFlag>, "(pais, scale = 1.0)")
        .End();

// --- UICampoDemarcaciones ---------------------------------------------------------------

using CD = CQvnUICampoDemarcaciones;
constexpr auto PitchSelf = QvnWidgetSelf<CD, "UICampoDemarcaciones">;
template <QvLuaName Name, auto Body>
constexpr SLuaMethod PitchRow = QvnWidgetRow<CD, "UICampoDemarcaciones", "QvnWrapUICampoDemarcaciones", Name, Body>;

int NewPitch(lua_State* L)
{
    CLuaParams p(L);
    QvnPushElement(p, new CD, "UICampoDemarcaciones");
    return p.m_iPushed;
}

int ShowEsquema(CLuaParams& p, CD* c, const char* label)
{
    c->ShowEsquema(QvnWidgetTeamArg(p, label));
    return 0;
}

// Its help text names the argument "team": it is a player.
int ShowPlayer(CLuaParams& p, CD* c, const char* label)
{
    c->ShowPlayer(QvnWidgetPlayerArg(p, label));
    return 0;
}

CQvnJugador* PlayerOver(const CD& c) { return c.m_pPlayerOver; }
void PushPlayer(CLuaParams& p, CQvnJugador* player) { LuaPushObject(p, player, "Jugador"); }

// The pitch moves into a titled frame, which is returned.
int BuildContainer(lua_State* L)
{
    CLuaParams p(L);
    constexpr char kLabel[] = "QvnWrapUICampoDemarcaciones::BuildContainer";
    CD* pitch = QvnCheckElementAs<CD>(p, "UICampoDemarcaciones", kQvnWidgetSource, kLabel);
    const char* title = QvnTextArg(p, "");
    QvnPushElement(p, CD::BuildContainer(pitch, title), "UIFrame");
    return p.m_iPushed;
}

CLuaClassTables s_tUICampoDemarcaciones;
[[maybe_unused]] const int s_iUICampoDemarcaciones =
    s_tUICampoDemarcaciones.Gc(LuaGcDeleteElement)
        .ClassFunction("New", NewPitch, "()")
        .Method(PitchRow<"ShowEsquema", ShowEsquema>, "(team)")
        .Method(PitchRow<"ShowPlayer", ShowPlayer>, "(team)")
        .Property(LuaReadOnly<PitchSelf, "CQvnUICampoDemarcaciones", "playerOver", LuaPushed<"Jugador", PushPlayer>,
                              PlayerOver>)
        .ClassFunction("BuildContainer", BuildContainer, "(campo, text='')")
        .End();
} // namespace
} // namespace qvnwrapuiteamwidgets

void QvnRegisterUIShield() { qvnwrapuiteamwidgets::s_tUIShield.RegisterPropertyClass("UIShield", "UIIcon"); }

void QvnRegisterUIMiniCampo() { qvnwrapuiteamwidgets::s_tUIMiniCampo.RegisterPropertyClass("UIMiniCampo", "UIIcon"); }

void QvnRegisterUIMiniShirt()
{
    qvnwrapuiteamwidgets::s_tUIMiniShirt.RegisterPropertyClass("UIMiniShirt", "UIElement");
}

void QvnRegisterUIBigShirt() { qvnwrapuiteamwidgets::s_tUIBigShirt.RegisterPropertyClass("UIBigShirt", "UIElement"); }

void QvnRegisterUITeamBackFrame()
{
    qvnwrapuiteamwidgets::s_tUITeamBackFrame.RegisterPropertyClass("UITeamBackFrame", "UIIcon");
}

void QvnRegisterUITeamDetailFrame()
{
    qvnwrapuiteamwidgets::s_tUITeamDetailFrame.RegisterPropertyClass("UITeamDetailFrame", "UIIcon");
}

// The class also carries the size of a tag of the normal styles.
void QvnRegisterUITeamTag()
{
    qvnwrapuiteamwidgets::s_tUITeamTag.RegisterPropertyClass("UITeamTag", "UIFrame");
    lua_State* L = g_pLuaVM ? g_pLuaVM->GetState() : nullptr;
    if (!L)
        return;
    lua_pushstring(L, "UITeamTag");
    lua_rawget(L, LUA_GLOBALSINDEX);
    if (lua_istable(L, -1))
        for (const auto& [field, value] :
             {std::pair<const char*, double>{"defaultWidth", 350.0}, {"defaultHeight", 36.0}})
        {
            lua_pushstring(L, field);
            lua_pushnumber(L, value);
            lua_rawset(L, -3);
        }
    lua_pop(L, 1);
}

void QvnRegisterUITeamTagOld()
{
    qvnwrapuiteamwidgets::s_tUITeamTagOld.RegisterPropertyClass("UITeamTagOld", "UIElement");
}

void QvnRegisterUISelectorEquipo()
{
    qvnwrapuiteamwidgets::s_tUISelectorEquipo.RegisterPropertyClass("UISelectorEquipo", "UIElement");
}

void QvnRegisterUIFlag() { qvnwrapuiteamwidgets::s_tUIFlag.RegisterPropertyClass("UIFlag", "UIIcon"); }

void QvnRegisterUICampoDemarcaciones()
{
    qvnwrapuiteamwidgets::s_tUICampoDemarcaciones.RegisterPropertyClass("UICampoDemarcaciones", "UIElement");
}
