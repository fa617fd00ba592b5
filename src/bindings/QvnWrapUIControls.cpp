// The engine's controls as Lua classes derived from UIElement: buttons,
// check boxes, frames, icons, labels, text inputs, windows and movies.
#include "Lua/Lua/LuaRegister.h"
#include "bindings/QvnBindingList.h"
#include "bindings/QvnWrapUIElement.h"

namespace {
CLuaClassTables s_tUIButton;
[[maybe_unused]] const int s_iUIButton = s_tUIButton.Gc(LuaGcDeleteElement).End();

CLuaClassTables s_tUICheckBox;
[[maybe_unused]] const int s_iUICheckBox = s_tUICheckBox.Gc(LuaGcDeleteElement).End();

CLuaClassTables s_tUIFrame;
[[maybe_unused]] const int s_iUIFrame = s_tUIFrame.Gc(LuaGcDeleteElement).End();

CLuaClassTables s_tUIIcon;
[[maybe_unused]] const int s_iUIIcon = s_tUIIcon.Gc(LuaGcDeleteElement).End();

CLuaClassTables s_tUILabel;
[[maybe_unused]] const int s_iUILabel = s_tUILabel.Gc(LuaGcDeleteElement).End();

CLuaClassTables s_tUIInputText;
[[maybe_unused]] const int s_iUIInputText = s_tUIInputText.Gc(LuaGcDeleteElement).End();

CLuaClassTables s_tUIWindow;
[[maybe_unused]] const int s_iUIWindow = s_tUIWindow.Gc(LuaGcDeleteElement).End();

CLuaClassTables s_tUIMovie;
[[maybe_unused]] const int s_iUIMovie = s_tUIMovie.Gc(LuaGcDeleteElement).End();
} // namespace

void QvnRegisterUIButton() { s_tUIButton.RegisterPropertyClass("UIButton", "UIElement"); }

void QvnRegisterUICheckBox() { s_tUICheckBox.RegisterPropertyClass("UICheckBox", "UIElement"); }

void QvnRegisterUIFrame() { s_tUIFrame.RegisterPropertyClass("UIFrame", "UIElement"); }

void QvnRegisterUIIcon() { s_tUIIcon.RegisterPropertyClass("UIIcon", "UIElement"); }

void QvnRegisterUILabel() { s_tUILabel.RegisterPropertyClass("UILabel", "UIElement"); }

void QvnRegisterUIInputText() { s_tUIInputText.RegisterPropertyClass("UIInputText", "UIElement"); }

void QvnRegisterUIWindow() { s_tUIWindow.RegisterPropertyClass("UIWindow", "UIElement"); }

void QvnRegisterUIMovie() { s_tUIMovie.RegisterPropertyClass("UIMovie", "UIElement"); }
