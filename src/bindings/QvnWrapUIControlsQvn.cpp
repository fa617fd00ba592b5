// The game's own widgets as Lua classes, each derived from UIElement or
// from one of the engine's controls, and the seven enumerations they take
// as arguments (a widget reads one as an unsigned number, its position in
// the list counted from 0). The buttons, the containers and the windows
// have files of their own (QvnWrapUIButtons, QvnWrapUIFrames,
// QvnWrapUIWindows), and so have the filter selector, the dropdown, the
// edit labels and the form inputs (QvnWrapUIInputs).
#include "Lua/Lua/LuaRegister.h"
#include "bindings/QvnBindingList.h"
#include "bindings/QvnWrapUIElement.h"

namespace {
CLuaClassTables s_tUIProgressCircle;
[[maybe_unused]] const int s_iUIProgressCircle = s_tUIProgressCircle.Gc(LuaGcDeleteElement).End();

CLuaClassTables s_tUIProgressPower;
[[maybe_unused]] const int s_iUIProgressPower = s_tUIProgressPower.Gc(LuaGcDeleteElement).End();

CLuaClassTables s_tUIProgressGradient;
[[maybe_unused]] const int s_iUIProgressGradient = s_tUIProgressGradient.Gc(LuaGcDeleteElement).End();

CLuaClassTables s_tUIShield;
[[maybe_unused]] const int s_iUIShield = s_tUIShield.Gc(LuaGcDeleteElement).End();

CLuaClassTables s_tUISlider;
[[maybe_unused]] const int s_iUISlider = s_tUISlider.Gc(LuaGcDeleteElement).End();

CLuaClassTables s_tUIMiniCampo;
[[maybe_unused]] const int s_iUIMiniCampo = s_tUIMiniCampo.Gc(LuaGcDeleteElement).End();

CLuaClassTables s_tUIMiniShirt;
[[maybe_unused]] const int s_iUIMiniShirt = s_tUIMiniShirt.Gc(LuaGcDeleteElement).End();

CLuaClassTables s_tUIBigShirt;
[[maybe_unused]] const int s_iUIBigShirt = s_tUIBigShirt.Gc(LuaGcDeleteElement).End();

CLuaClassTables s_tUIMoral;
[[maybe_unused]] const int s_iUIMoral = s_tUIMoral.Gc(LuaGcDeleteElement).End();

CLuaClassTables s_tUITeamBackFrame;
[[maybe_unused]] const int s_iUITeamBackFrame = s_tUITeamBackFrame.Gc(LuaGcDeleteElement).End();

CLuaClassTables s_tUITeamDetailFrame;
[[maybe_unused]] const int s_iUITeamDetailFrame = s_tUITeamDetailFrame.Gc(LuaGcDeleteElement).End();

CLuaClassTables s_tUIMediaJugador;
[[maybe_unused]] const int s_iUIMediaJugador = s_tUIMediaJugador.Gc(LuaGcDeleteElement).End();

CLuaClassTables s_tUITeamTag;
[[maybe_unused]] const int s_iUITeamTag = s_tUITeamTag.Gc(LuaGcDeleteElement).End();

CLuaClassTables s_tUITeamTagOld;
[[maybe_unused]] const int s_iUITeamTagOld = s_tUITeamTagOld.Gc(LuaGcDeleteElement).End();

CLuaClassTables s_tUISelectorEquipo;
[[maybe_unused]] const int s_iUISelectorEquipo = s_tUISelectorEquipo.Gc(LuaGcDeleteElement).End();

CLuaClassTables s_tUIPropBar;
[[maybe_unused]] const int s_iUIPropBar = s_tUIPropBar.Gc(LuaGcDeleteElement).End();

CLuaClassTables s_tUIFlag;
[[maybe_unused]] const int s_iUIFlag = s_tUIFlag.Gc(LuaGcDeleteElement).End();

CLuaClassTables s_tUIFinanceGraph;
[[maybe_unused]] const int s_iUIFinanceGraph = s_tUIFinanceGraph.Gc(LuaGcDeleteElement).End();

CLuaClassTables s_tUICampoDemarcaciones;
[[maybe_unused]] const int s_iUICampoDemarcaciones = s_tUICampoDemarcaciones.Gc(LuaGcDeleteElement).End();
} // namespace

void QvnRegisterEStyle()
{
    QvnRegisterEnum("EStyle", "E_NORMAL = 0, E_CLOSE, E_HELP, E_PLUS, E_ACCEPT, E_CANCEL, E_FINANZAS, E_NEGOCIAR, "
                              "E_SEARCH, E_AFORO, E_CAMBIAR, E_EDITOR,");
}

void QvnRegisterEIcon()
{
    QvnRegisterEnum("EIcon", "E_NONE = 0, E_CLOSE, E_PLUS, E_NEXT, E_PREV, E_NAV_LEFT, E_NAV_RIGHT, E_SWITCH,");
}

void QvnRegisterUIProgressCircle() { s_tUIProgressCircle.RegisterPropertyClass("UIProgressCircle", "UIElement"); }

void QvnRegisterUIProgressPower() { s_tUIProgressPower.RegisterPropertyClass("UIProgressPower", "UIElement"); }

void QvnRegisterUIProgressGradient() { s_tUIProgressGradient.RegisterPropertyClass("UIProgressGradient", "UIElement"); }

void QvnRegisterUIShieldType() { QvnRegisterEnum("UI.ShieldType", "TINY, NORMAL, NORMAL_BORDERLESS"); }

void QvnRegisterUIShield() { s_tUIShield.RegisterPropertyClass("UIShield", "UIIcon"); }

void QvnRegisterUISlider() { s_tUISlider.RegisterPropertyClass("UISlider", "UIElement"); }

void QvnRegisterUIHeaderType()
{
    QvnRegisterEnum("UI.HeaderType",
                    "E_NO_HEADER = 0, E_SHORT_HEADER, E_NORMAL_HEADER, E_LONG_HEADER, E_DYNAMIC_HEADER");
}

void QvnRegisterUIFrameType()
{
    QvnRegisterEnum(
        "UI.FrameType",
        "E_LIGHT_RIGHT, E_LIGHT_LEFT, E_NO_BEVEL, E_ALPHA, E_ALPHA_SHINE, E_ALPHA_SHINE_DARK, E_NOT_AVAILABLE,");
}

void QvnRegisterUIDialogType() { QvnRegisterEnum("UI.DialogType", "E_OK, E_OK_CANCEL"); }

void QvnRegisterUIMiniCampo() { s_tUIMiniCampo.RegisterPropertyClass("UIMiniCampo", "UIIcon"); }

void QvnRegisterUIMiniShirt() { s_tUIMiniShirt.RegisterPropertyClass("UIMiniShirt", "UIElement"); }

void QvnRegisterUIBigShirt() { s_tUIBigShirt.RegisterPropertyClass("UIBigShirt", "UIElement"); }

void QvnRegisterUIMoral() { s_tUIMoral.RegisterPropertyClass("UIMoral", "UIElement"); }

void QvnRegisterUITeamBackFrame() { s_tUITeamBackFrame.RegisterPropertyClass("UITeamBackFrame", "UIIcon"); }

void QvnRegisterUITeamDetailFrame() { s_tUITeamDetailFrame.RegisterPropertyClass("UITeamDetailFrame", "UIIcon"); }

void QvnRegisterUIMediaJugador() { s_tUIMediaJugador.RegisterPropertyClass("UIMediaJugador", "UIElement"); }

void QvnRegisterUITeamTagStyle()
{
    QvnRegisterEnum("UI.TeamTagStyle", "STYLE_Normal, STYLE_Highlighted, STYLE_Dimmed, STYLE_Champion, STYLE_Roller,");
}

void QvnRegisterUITeamTag() { s_tUITeamTag.RegisterPropertyClass("UITeamTag", "UIFrame"); }

void QvnRegisterUITeamTagOld() { s_tUITeamTagOld.RegisterPropertyClass("UITeamTagOld", "UIElement"); }

void QvnRegisterUISelectorEquipo() { s_tUISelectorEquipo.RegisterPropertyClass("UISelectorEquipo", "UIElement"); }

void QvnRegisterUIPropBar() { s_tUIPropBar.RegisterPropertyClass("UIPropBar", "UIElement"); }

void QvnRegisterUIFlag() { s_tUIFlag.RegisterPropertyClass("UIFlag", "UIIcon"); }

void QvnRegisterUIFinanceGraph() { s_tUIFinanceGraph.RegisterPropertyClass("UIFinanceGraph", "UIElement"); }

void QvnRegisterUICampoDemarcaciones()
{
    s_tUICampoDemarcaciones.RegisterPropertyClass("UICampoDemarcaciones", "UIElement");
}
