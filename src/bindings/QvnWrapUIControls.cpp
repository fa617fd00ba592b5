// The engine's controls as Lua classes derived from UIElement: buttons,
// check boxes, frames, icons, labels, text inputs, windows and movies.
#include <cstring>

#include "Lua/Lua/LuaProperty.h"
#include "Lua/Lua/LuaRegister.h"
#include "bindings/QvnBindingList.h"
#include "bindings/QvnWrapUIControls.h"
#include "bindings/QvnWrapUIElement.h"
#include "core/QvETrace.h"
#include "ui/QvEUIFrame.h"
#include "ui/QvEUIMovie.h"
#include "ui/controls/QvEUIButton.h"
#include "ui/controls/QvEUICheckBox.h"
#include "ui/controls/QvEUIIcon.h"
#include "ui/controls/QvEUIInputText.h"
#include "ui/controls/QvEUILabel.h"
#include "ui/controls/QvEUIWindow.h"

namespace qvnwrapuicontrols {
namespace {
constexpr char kSource[] = "QvnWrapUIControls";

// The control a member works on, of the Lua class and the program class.
template <class T, QvLuaName Class> T* Self(CLuaParams& p, const char* member)
{
    return QvnCheckElementAs<T>(p, Class.text, kSource, member);
}

template <class T, QvLuaName Class, QvLuaName Wrapper, QvLuaName Name, auto Body>
constexpr SLuaMethod Row = LuaMethod<Self<T, Class>, Wrapper, Name, Body>;

template <class T, QvLuaName Class, QvLuaName Name>
constexpr lua_CFunction New = QvnNewControl<T, "QvnWrapUIControls", Class, Name>;

// --- UIButton ---------------------------------------------------------------------------

using B = CQvEUIButton;
template <QvLuaName Name, auto Body> constexpr SLuaMethod ButtonRow = Row<B, "UIButton", "QvnWrapUIButton", Name, Body>;
constexpr auto ButtonSelf = Self<B, "UIButton">;

bool Pressed(const B& b) { return b.IsPressed(); }

int IsButtonPressed(CLuaParams& p, B* b)
{
    p.PushBool(b->IsPressed());
    return p.m_iPushed;
}

// --- UICheckBox -------------------------------------------------------------------------

using C = CQvEUICheckBox;
template <QvLuaName Name, auto Body>
constexpr SLuaMethod CheckRow = Row<C, "UICheckBox", "QvnWrapUICheckBox", Name, Body>;
constexpr auto CheckSelf = Self<C, "UICheckBox">;

bool Checked(const C& c) { return c.IsChecked(); }
void SetCheckedValue(C& c, bool v) { c.SetChecked(v); }

int IsChecked(CLuaParams& p, C* c)
{
    p.PushBool(c->IsChecked());
    return p.m_iPushed;
}

// The second value is taken and has no effect; no handler runs either way.
int SetChecked(CLuaParams& p, C* c)
{
    const bool checked = CLuaParam(p);
    const bool extra = QvnOptionalFlag(p, true);
    c->SetChecked(checked, extra);
    return 0;
}

// --- UIFrame ----------------------------------------------------------------------------

using F = CQvEUIFrame;
constexpr auto FrameSelf = Self<F, "UIFrame">;

int SetElement(CLuaParams& p, F* f, const char* label)
{
    const CQvEUIElement* element = QvnCheckElement(p, kSource, label);
    f->SetElement(element);
    return 0;
}

bool Scissors(const F& f) { return (f.m_uFlags & CQvEUIElement::FLAG_CLIP_CHILDREN) != 0; }
void SetScissors(F& f, bool on)
{
    if (on)
        f.m_uFlags |= CQvEUIElement::FLAG_CLIP_CHILDREN;
    else
        f.m_uFlags &= ~CQvEUIElement::FLAG_CLIP_CHILDREN;
}

// --- UILabel ----------------------------------------------------------------------------

using Lb = CQvEUILabel;

int SetHeightFromText(CLuaParams&, Lb* label)
{
    float width = 0.0f, height = 0.0f;
    label->MeasureCaption(width, height, label->m_Caption.c_str(), label->GetFont());
    label->m_fHeight = height;
    return 0;
}

// --- UIInputText ------------------------------------------------------------------------

using I = CQvEUIInputText;
template <QvLuaName Name, auto Body>
constexpr SLuaMethod InputRow = Row<I, "UIInputText", "QvnWrapUIInputText", Name, Body>;
constexpr auto InputSelf = Self<I, "UIInputText">;

int64_t MaxChars(const I& i) { return i.m_iMaxChars; }
// Read unsigned; a count past the signed range is as good as no limit.
void SetMaxChars(I& i, uint32_t n) { i.m_iMaxChars = n > 2147483647u ? 2147483647 : static_cast<int32_t>(n); }

template <void (I::*Apply)(uint32_t)> int AllowSet(CLuaParams& p, I* i)
{
    const uint32_t mask = CLuaParam(p);
    (i->*Apply)(mask);
    return 0;
}

int SetTextSelected(CLuaParams& p, I* i)
{
    const bool selected = CLuaParam(p);
    const CQvEColor* colour = p.HasMore() ? p.GetObject<CQvEColor>("Color") : nullptr;
    i->SetTextSelected(selected);
    if (colour)
        i->GetOrCreateState("selection").m_tColorFill = *colour;
    return 0;
}

// --- UIWindow ---------------------------------------------------------------------------

using W = CQvEUIWindow;
template <QvLuaName Name, auto Body> constexpr SLuaMethod WindowRow = Row<W, "UIWindow", "QvnWrapUIWindow", Name, Body>;

int Close(CLuaParams& p, W* w)
{
    const bool destroy = QvnOptionalFlag(p, true);
    w->Close(true, destroy);
    return 0;
}

int SetEnabledCancelKey(CLuaParams& p, W* w)
{
    w->SetEnabledCancelKey(QvnOptionalFlag(p, true));
    return 0;
}

// --- UIMovie ----------------------------------------------------------------------------

using M = CQvEUIMovie;
template <QvLuaName Name, auto Body> constexpr SLuaMethod MovieRow = Row<M, "UIMovie", "QvnWrapUIMovie", Name, Body>;

// The folder of the game's movies: a script names a movie, never a path.
constexpr char kMovieFolder[] = "textures\\videos\\";

bool IsPlainFileName(const char* name) { return name[0] && !std::strpbrk(name, "\\/:") && !std::strstr(name, ".."); }

int Play(CLuaParams& p, M* m)
{
    const CQvEString file = CLuaParam(p);
    const bool ignored = QvnOptionalFlag(p, false);
    const bool loop = QvnOptionalFlag(p, true);
    if (!IsPlainFileName(file.c_str()))
    {
        TracePrintf("#![UIMovie] Play takes the name of a movie of \"%s\", not \"%s\"", kMovieFolder, file.c_str());
        return 0;
    }
    m->Play((CQvEString(kMovieFolder) + file).c_str(), ignored, loop);
    return 0;
}

int Stop(CLuaParams&, M* m)
{
    m->Stop();
    return 0;
}

CLuaClassTables s_tUIButton;
[[maybe_unused]] const int s_iUIButton =
    s_tUIButton.Gc(LuaGcDeleteElement)
        .ClassFunction("New", New<B, "UIButton", "QvnWrapUIButton::New">)
        .Method(ButtonRow<"IsButtonPressed", IsButtonPressed>)
        .Property(LuaReadOnly<ButtonSelf, "CQvEUIButton", "pressed", LuaBool, Pressed>)
        .End();

CLuaClassTables s_tUICheckBox;
[[maybe_unused]] const int s_iUICheckBox =
    s_tUICheckBox.Gc(LuaGcDeleteElement)
        .ClassFunction("New", New<C, "UICheckBox", "QvnWrapUICheckBox::New">)
        .Property(LuaReadWrite<CheckSelf, "checked", LuaBool, Checked, SetCheckedValue>)
        .Method(CheckRow<"IsChecked", IsChecked>)
        .Method(CheckRow<"SetChecked", SetChecked>)
        .End();

CLuaClassTables s_tUIFrame;
[[maybe_unused]] const int s_iUIFrame =
    s_tUIFrame.Gc(LuaGcDeleteElement)
        .ClassFunction("New", New<F, "UIFrame", "QvnWrapUIFrame::New">)
        .Method(Row<F, "UIFrame", "QvnWrapUIFrame", "SetElement", SetElement>)
        .Property(LuaSourceReadWrite<FrameSelf, "QvnWrapUIFrame", "scissors", LuaBool, Scissors, SetScissors>)
        .End();

CLuaClassTables s_tUIIcon;
[[maybe_unused]] const int s_iUIIcon =
    s_tUIIcon.Gc(LuaGcDeleteElement).ClassFunction("New", New<CQvEUIIcon, "UIIcon", "QvnWrapUIIcon::New">).End();

CLuaClassTables s_tUILabel;
[[maybe_unused]] const int s_iUILabel =
    s_tUILabel.Gc(LuaGcDeleteElement)
        .ClassFunction("New", New<Lb, "UILabel", "QvnWrapUILabel::New">)
        .Method(Row<Lb, "UILabel", "QvnWrapUILabel", "SetHeightFromText", SetHeightFromText>)
        .End();

CLuaClassTables s_tUIInputText;
[[maybe_unused]] const int s_iUIInputText =
    s_tUIInputText.Gc(LuaGcDeleteElement)
        .ClassFunction("New", New<I, "UIInputText", "QvnWrapUIInputText::New">)
        .Property(LuaReadWrite<InputSelf, "isPassword", LuaBool, &I::m_bPassword, &I::m_bPassword>)
        .Property(LuaReadWrite<InputSelf, "maxChars", LuaUnsigned, MaxChars, SetMaxChars>)
        .Method(InputRow<"SetAllowSet", AllowSet<&I::SetAllowSet>>)
        .Method(InputRow<"AddAllowSet", AllowSet<&I::AddAllowSet>>)
        .Method(InputRow<"RemoveAllowSet", AllowSet<&I::RemoveAllowSet>>)
        .Method(InputRow<"SetTextSelected", SetTextSelected>)
        .End();

CLuaClassTables s_tUIWindow;
[[maybe_unused]] const int s_iUIWindow =
    s_tUIWindow.Gc(LuaGcDeleteElement)
        .ClassFunction("New", New<W, "UIWindow", "QvnWrapUIWindow::New">)
        .Method(WindowRow<"Close", Close>, "(destroy = true)")
        .Method(WindowRow<"SetEnabledCancelKey", SetEnabledCancelKey>, "(enabledCancelKey = true)")
        .End();

CLuaClassTables s_tUIMovie;
[[maybe_unused]] const int s_iUIMovie = s_tUIMovie.Gc(LuaGcDeleteElement)
                                            .ClassFunction("New", New<M, "UIMovie", "QvnWrapUIMovie::New">)
                                            .Method(MovieRow<"Play", Play>)
                                            .Method(MovieRow<"Stop", Stop>)
                                            .End();
} // namespace
} // namespace qvnwrapuicontrols

void QvnRegisterUIButton() { qvnwrapuicontrols::s_tUIButton.RegisterPropertyClass("UIButton", "UIElement"); }

void QvnRegisterUICheckBox() { qvnwrapuicontrols::s_tUICheckBox.RegisterPropertyClass("UICheckBox", "UIElement"); }

void QvnRegisterUIFrame() { qvnwrapuicontrols::s_tUIFrame.RegisterPropertyClass("UIFrame", "UIElement"); }

void QvnRegisterUIIcon() { qvnwrapuicontrols::s_tUIIcon.RegisterPropertyClass("UIIcon", "UIElement"); }

void QvnRegisterUILabel() { qvnwrapuicontrols::s_tUILabel.RegisterPropertyClass("UILabel", "UIElement"); }

void QvnRegisterUIInputText() { qvnwrapuicontrols::s_tUIInputText.RegisterPropertyClass("UIInputText", "UIElement"); }

void QvnRegisterUIWindow() { qvnwrapuicontrols::s_tUIWindow.RegisterPropertyClass("UIWindow", "UIElement"); }

void QvnRegisterUIMovie() { qvnwrapuicontrols::s_tUIMovie.RegisterPropertyClass("UIMovie", "UIElement"); }
