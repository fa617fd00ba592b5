// The game's own widgets as Lua classes, each derived from UIElement or
// from one of the engine's controls, and the seven enumerations they take
// as arguments (a widget reads one as an unsigned number, its position in
// the list counted from 0). The buttons, the containers and the windows
// have files of their own (QvnWrapUIButtons, QvnWrapUIFrames,
// QvnWrapUIWindows), and so have the filter selector, the dropdown, the
// edit labels, the value inputs and the player card (QvnWrapUIInputs), the indicators
// (QvnWrapUIIndicators) and the pictures and cards of clubs and players
// (QvnWrapUITeamWidgets).
#include "Lua/Lua/LuaRegister.h"
#include "bindings/QvnBindingList.h"
#include "bindings/QvnWrapUIElement.h"

void QvnRegisterEStyle()
{
    QvnRegisterEnum("EStyle", "E_NORMAL = 0, E_CLOSE, E_HELP, E_PLUS, E_ACCEPT, E_CANCEL, E_FINANZAS, E_NEGOCIAR, "
                              "E_SEARCH, E_AFORO, E_CAMBIAR, E_EDITOR,");
}

void QvnRegisterEIcon()
{
    QvnRegisterEnum("EIcon", "E_NONE = 0, E_CLOSE, E_PLUS, E_NEXT, E_PREV, E_NAV_LEFT, E_NAV_RIGHT, E_SWITCH,");
}

void QvnRegisterUIShieldType() { QvnRegisterEnum("UI.ShieldType", "TINY, NORMAL, NORMAL_BORDERLESS"); }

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

void QvnRegisterUITeamTagStyle()
{
    QvnRegisterEnum("UI.TeamTagStyle", "STYLE_Normal, STYLE_Highlighted, STYLE_Dimmed, STYLE_Champion, STYLE_Roller,");
}
