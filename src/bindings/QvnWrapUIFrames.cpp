// The game's containers as Lua classes: the accordion of categories that
// open one at a time, the frame whose content scrolls, the locked overlay of
// an area not available, the framed panel with its header, the table
// widget's columns and the frame of striped rows.
#include "Lua/Lua/LuaProperty.h"
#include "Lua/Lua/LuaRegister.h"
#include "bindings/QvnBindingList.h"
#include "bindings/QvnWrapUIControls.h"
#include "bindings/QvnWrapUIElement.h"
#include "screens/tables/QvnUITabla.h"
#include "screens/tables/QvnUITablaDescriptor.h"
#include "screens/widgets/QvnUIAccordion.h"
#include "screens/widgets/QvnUILockedFrame.h"
#include "screens/widgets/QvnUIRowFrame.h"
#include "screens/widgets/QvnUIScrollFrame.h"
#include "screens/widgets/QvnUITableFrame.h"
#include "ui/controls/QvEUIButton.h"
#include "ui/controls/QvEUIIcon.h"

namespace qvnwrapuiframes {
namespace {
using E = CQvEUIElement;

// --- UIAccordion ------------------------------------------------------------------------

using AC = CQvnUIAccordion;
constexpr auto AccordionSelf = QvnWidgetSelf<AC, "UIAccordion">;
template <QvLuaName Name, auto Body>
constexpr SLuaMethod AccordionRow = QvnWidgetRow<AC, "UIAccordion", "QvnWrapUIAccordion", Name, Body>;

int NewAccordion(lua_State* L)
{
    CLuaParams p(L);
    QvnPushElement(p, new AC, "UIAccordion");
    return p.m_iPushed;
}

int AddCategory(CLuaParams& p, AC* a, const char* label)
{
    const char* title = QvnTextArg(p, "");
    E* content = QvnCheckElement(p, kQvnWidgetSource, label);
    // A content that holds the accordion would make a circle of the tree.
    if (content->IsInHierarchy(a))
        return LuaNullObjectError(p.m_pL, kQvnWidgetSource, label);
    a->AddCategory(title, content);
    return 0;
}

// Indices are read unsigned: -1 arrives as the all-ones value, which closes.
int32_t IndexArg(CLuaParams& p) { return static_cast<int32_t>(static_cast<uint32_t>(CLuaParam(p))); }

int64_t OpenIndex(const AC& a) { return a.GetOpen(); }
void SetOpenIndex(AC& a, uint32_t index) { a.SetOpen(static_cast<int32_t>(index)); }
int64_t NumButtons(const AC& a) { return a.GetNumButtons(); }

int Open(CLuaParams& p, AC* a)
{
    a->SetOpen(IndexArg(p));
    return 0;
}

int Close(CLuaParams&, AC* a)
{
    a->Close();
    return 0;
}

int Toggle(CLuaParams& p, AC* a)
{
    a->Toggle(IndexArg(p));
    return 0;
}

// Outside the categories: nil.
int GetButton(CLuaParams& p, AC* a)
{
    const uint32_t index = CLuaParam(p);
    QvnPushElement(p, a->GetButton(index));
    return p.m_iPushed;
}

int GetContent(CLuaParams& p, AC* a)
{
    const uint32_t index = CLuaParam(p);
    QvnPushElement(p, a->GetContent(index), "UIFrame");
    return p.m_iPushed;
}

int GetOpen(CLuaParams& p, AC* a)
{
    p.PushInteger(a->GetOpen());
    return p.m_iPushed;
}

int GetNumButtons(CLuaParams& p, AC* a)
{
    p.PushInteger(a->GetNumButtons());
    return p.m_iPushed;
}

// --- UIScrollFrame ----------------------------------------------------------------------

using SF = CQvnUIScrollFrame;
constexpr auto ScrollSelf = QvnWidgetSelf<SF, "UIScrollFrame">;
template <QvLuaName Name, auto Body>
constexpr SLuaMethod ScrollRow = QvnWidgetRow<SF, "UIScrollFrame", "QvnWrapUIScrollFrame", Name, Body>;

int NewScroll(lua_State* L)
{
    CLuaParams p(L);
    const bool sized = p.HasMore();
    const float width = p.GetOptionalFloat(0.0f);
    const float height = p.GetOptionalFloat(0.0f);
    const float contentHeight = p.GetOptionalFloat(0.0f);
    auto* frame = new SF;
    if (sized)
        frame->Init(width, height, contentHeight);
    QvnPushElement(p, frame, "UIScrollFrame");
    return p.m_iPushed;
}

int InitScroll(CLuaParams& p, SF* f)
{
    const float width = CLuaParam(p);
    const float height = CLuaParam(p);
    const float contentHeight = CLuaParam(p);
    f->Init(width, height, contentHeight);
    return 0;
}

const E* Content(const SF& f) { return f.GetContent(); }
void PushContent(CLuaParams& p, const E* content) { QvnPushElement(p, content); }

int ResetScroll(CLuaParams&, SF* f)
{
    f->ResetScroll();
    return 0;
}

int SetAutoScroll(CLuaParams& p, SF* f)
{
    f->SetAutoScroll(QvnOptionalFlag(p, true));
    return 0;
}

// Before Init there is no content: the position reads 0 and setting it does nothing.
float ScrollPosition(const SF& f) { return f.GetScrollPosition(); }
void SetScrollPosition(SF& f, float y) { f.SetScrollPosition(y); }

// --- UILockedFrame ----------------------------------------------------------------------

using LF = CQvnUILockedFrame;
template <QvLuaName Name, auto Body>
constexpr SLuaMethod LockedRow = QvnWidgetRow<LF, "UILockedFrame", "QvnWrapUILockedFrame", Name, Body>;

int NewLocked(lua_State* L)
{
    CLuaParams p(L);
    const float width = CLuaParam(p);
    const float height = CLuaParam(p);
    const char* text = QvnTextArg(p, "");
    const bool hideLock = QvnOptionalFlag(p, false);
    QvnPushElement(p, new LF(width, height, text, hideLock), "UILockedFrame");
    return p.m_iPushed;
}

int SetInfoArea(CLuaParams& p, LF* f, const char* label)
{
    f->SetInfoArea(*LuaCheckObject<CQvEBox2>(p, "Box2", kQvnWidgetSource, label));
    return 0;
}

int SetText(CLuaParams& p, LF* f)
{
    f->SetText(QvnTextArg(p));
    return 0;
}

// --- UITableFrame ----------------------------------------------------------------------

using TF = CQvnUITableFrame;
template <QvLuaName Name, auto Body>
constexpr SLuaMethod TableFrameRow = QvnWidgetRow<TF, "UITableFrame", "QvnWrapUITableFrame", Name, Body>;

// The header type and the frame look that close every form of New and Init.
struct SFrameLook
{
    int32_t iHeader;
    int32_t iFrame;
};

SFrameLook FrameLook(CLuaParams& p)
{
    SFrameLook look{};
    look.iHeader = static_cast<int32_t>(p.GetOptionalUInt(2));
    look.iFrame = static_cast<int32_t>(p.GetOptionalUInt(1));
    return look;
}

bool IsVector(const CLuaParams& p) { return p.PeekType() == LUA_TTABLE && p.GetClassName() == CQvEString("Vector2"); }

// By the first argument: a vector (then a second vector, or a width and a
// height), a text, or else five or more arguments for the rectangle and
// fewer for the header and the look alone.
int NewTableFrame(lua_State* L)
{
    constexpr const char* member = "QvnWrapUITableFrame::New";
    CLuaParams p(L);
    TF* frame = nullptr;
    if (IsVector(p))
    {
        const auto* first = QvnObjectArg<CQvEVector2>(p, "Vector2");
        if (!first)
            return LuaNullObjectError(L, kQvnWidgetSource, member);
        const CQvEVector2 position = *first;
        if (IsVector(p))
        {
            const auto* second = QvnObjectArg<CQvEVector2>(p, "Vector2");
            if (!second)
                return LuaNullObjectError(L, kQvnWidgetSource, member);
            const CQvEVector2 size(second->x - position.x, second->y - position.y);
            const char* text = QvnTextArg(p, "");
            const SFrameLook look = FrameLook(p);
            frame = new TF(position, size, text, look.iHeader, look.iFrame);
        }
        else
        {
            const float width = CLuaParam(p);
            const float height = CLuaParam(p);
            const char* text = QvnTextArg(p, "");
            const SFrameLook look = FrameLook(p);
            frame = new TF(position, width, height, text, look.iHeader, look.iFrame);
        }
    }
    else if (p.PeekType() == LUA_TSTRING)
    {
        const char* text = QvnTextArg(p);
        const SFrameLook look = FrameLook(p);
        frame = new TF(text, look.iHeader, look.iFrame);
    }
    else if (p.Remaining() >= 5)
    {
        const float x = CLuaParam(p);
        const float y = CLuaParam(p);
        const float width = CLuaParam(p);
        const float height = CLuaParam(p);
        const char* text = QvnTextArg(p);
        const SFrameLook look = FrameLook(p);
        frame = new TF(x, y, width, height, text, look.iHeader, look.iFrame);
    }
    else
    {
        const SFrameLook look = FrameLook(p);
        frame = new TF(look.iHeader, look.iFrame);
    }
    QvnPushElement(p, frame, "UITableFrame");
    return p.m_iPushed;
}

// Dresses any element; gives the gradient (nil when none), the header label and the shine (nil when none).
int InitTableFrame(lua_State* L)
{
    CLuaParams p(L);
    E* element = QvnCheckElement(p, kQvnWidgetSource, "QvnWrapUITableFrame::Init");
    const SFrameLook look = FrameLook(p);
    E* decoration = nullptr;
    E* title = nullptr;
    CQvEUIIcon* glow = nullptr;
    BuildFrameDecoration(element, look.iHeader, look.iFrame, &decoration, &title, &glow);
    QvnPushElement(p, decoration);
    QvnPushElement(p, title, "UILabel");
    QvnPushElement(p, glow, "UIIcon");
    return p.m_iPushed;
}

int SetHeaderTextColor(CLuaParams& p, TF* f, const char* label)
{
    const auto* colour = QvnObjectArg<CQvEColor>(p, "Color");
    if (!colour)
        return LuaNullObjectError(p.m_pL, kQvnWidgetSource, label);
    f->SetHeaderTextColor(*colour);
    return 0;
}

int SetHeaderLength(CLuaParams& p, TF* f)
{
    f->SetHeaderLength(CLuaParam(p));
    return 0;
}

int SetNotAvailableText(CLuaParams& p, TF* f)
{
    f->SetNotAvailableText(QvnTextArg(p));
    return 0;
}

int SetCaptionGravityBottom(CLuaParams&, TF* f)
{
    f->SetCaptionGravityBottom();
    return 0;
}

// --- UITabla ----------------------------------------------------------------------------

using TB = CQvnUITabla;
template <QvLuaName Name, auto Body>
constexpr SLuaMethod TablaRow = QvnWidgetRow<TB, "UITabla", "QvnWrapUITabla", Name, Body>;

int AddCampo(CLuaParams& p, TB* t, const char* label)
{
    E* header = QvnCheckElement(p, kQvnWidgetSource, label);
    const char* field = QvnTextArg(p);
    t->AddCampo(header, field);
    return 0;
}

// A column that was never added changes nothing.
int SetDefaultCampo(CLuaParams& p, TB* t)
{
    const int32_t index = p.HasMore() ? static_cast<int32_t>(CLuaParam(p)) : 0;
    const bool descending = QvnOptionalFlag(p, true);
    t->SetDefaultCampo(index, descending ? 1 : 0);
    return 0;
}

int GetNumFilas(CLuaParams& p, TB* t)
{
    CQvnUITablaDescriptor* descriptor = t->GetDescriptor();
    p.PushInteger(descriptor ? descriptor->GetNumFilas() : 0);
    return p.m_iPushed;
}

// --- UIRowFrame -------------------------------------------------------------------------

using RF = CQvnUIRowFrame;
constexpr auto RowSelf = QvnWidgetSelf<RF, "UIRowFrame">;

// More rows than any screen lists: a script's count is held to it, so one
// call cannot build elements without end.
constexpr uint32_t kMaxRows = 1024;

int NewRows(lua_State* L)
{
    CLuaParams p(L);
    const float width = CLuaParam(p);
    const float rowHeight = CLuaParam(p);
    const uint32_t rows = CLuaParam(p);
    QvnPushElement(p, new RF(width, rowHeight, rows < kMaxRows ? rows : kMaxRows), "UIRowFrame");
    return p.m_iPushed;
}

int64_t NumRows(const RF& f) { return f.GetRowCount(); }

// Past the last row: nil.
int GetRow(CLuaParams& p, RF* f)
{
    const uint32_t index = CLuaParam(p);
    QvnPushElement(p, f->GetRow(index));
    return p.m_iPushed;
}

CLuaClassTables s_tUIAccordion;
[[maybe_unused]] const int s_iUIAccordion =
    s_tUIAccordion.Gc(LuaGcDeleteElement)
        .ClassFunction("New", NewAccordion, "()")
        .Method(AccordionRow<"AddCategory", AddCategory>, "(title, content)")
        .Property(LuaReadWrite<AccordionSelf, "open", LuaUnsigned, OpenIndex, SetOpenIndex>)
        .Method(AccordionRow<"Open", Open>)
        .Method(AccordionRow<"Close", Close>)
        .Method(AccordionRow<"Toggle", Toggle>)
        .Method(AccordionRow<"GetButton", GetButton>)
        .Method(AccordionRow<"GetContent", GetContent>)
        .Method(AccordionRow<"GetOpen", GetOpen>)
        .Method(AccordionRow<"GetNumButtons", GetNumButtons>)
        .Property(LuaReadOnly<AccordionSelf, "CQvnUIAccordion", "numButtons", LuaInteger, NumButtons>)
        .End();

CLuaClassTables s_tUIScrollFrame;
[[maybe_unused]] const int s_iUIScrollFrame =
    s_tUIScrollFrame.Gc(LuaGcDeleteElement)
        .ClassFunction("New", NewScroll, "([fWidth], [fHeight], [fContentHeight])")
        .Method(ScrollRow<"Init", InitScroll>, "(fWidth, fHeight, fContentHeight)")
        .Property(LuaSourceReadOnly<ScrollSelf, "QvnWrapUIScrollFrame", "content", LuaPushed<"UIElement", PushContent>,
                                    Content, "QvnWrapUIControlsQvn">)
        .Method(ScrollRow<"ResetScroll", ResetScroll>)
        .Method(ScrollRow<"SetAutoScroll", SetAutoScroll>, "(autoscroll)")
        .Property(LuaReadWrite<ScrollSelf, "scrollPosition", LuaNumber, ScrollPosition, SetScrollPosition>)
        .End();

CLuaClassTables s_tUILockedFrame;
[[maybe_unused]] const int s_iUILockedFrame =
    s_tUILockedFrame.Gc(LuaGcDeleteElement)
        .ClassFunction("New", NewLocked, "(fWidth, fHeight, text='', hideLock=false)")
        .Method(LockedRow<"SetInfoArea", SetInfoArea>, "(box)")
        .Method(LockedRow<"SetText", SetText>, "(text)")
        .End();

CLuaClassTables s_tUITableFrame;
[[maybe_unused]] const int s_iUITableFrame =
    s_tUITableFrame.Gc(LuaGcDeleteElement)
        .ClassFunction("New", NewTableFrame,
                       "(header = E_NORMAL_HEADER, frameType = E_LIGHT_LEFT) \n"
                       "(text, header = E_NORMAL_HEADER, frameType = E_LIGHT_LEFT) \n"
                       "(x, y, width, height, text, header = E_NORMAL_HEADER, frameType = E_LIGHT_LEFT) \n"
                       "(vPos1, width, height, text, header = E_NORMAL_HEADER, frameType = E_LIGHT_LEFT) \n"
                       "(vPos1, vPos2, text, header = E_NORMAL_HEADER, frameType = E_LIGHT_LEFT)")
        .Method(TableFrameRow<"SetHeaderTextColor", SetHeaderTextColor>, "(color)")
        .Method(TableFrameRow<"SetHeaderLength", SetHeaderLength>, "(fLength)")
        .Method(TableFrameRow<"SetNotAvailableText", SetNotAvailableText>, "(text)")
        .Method(TableFrameRow<"SetCaptionGravityBottom", SetCaptionGravityBottom>)
        .ClassFunction("Init", InitTableFrame, "(element, header = E_NORMAL_HEADER, frameType = E_LIGHT_LEFT)")
        .End();

CLuaClassTables s_tUITabla;
[[maybe_unused]] const int s_iUITabla = s_tUITabla.Gc(LuaGcDeleteElement)
                                            .Method(TablaRow<"AddCampo", AddCampo>)
                                            .Method(TablaRow<"SetDefaultCampo", SetDefaultCampo>)
                                            .Method(TablaRow<"GetNumFilas", GetNumFilas>)
                                            .End();

CLuaClassTables s_tUIRowFrame;
[[maybe_unused]] const int s_iUIRowFrame =
    s_tUIRowFrame.Gc(LuaGcDeleteElement)
        .ClassFunction("New", NewRows, "(width, rowHeight, numRows)")
        .Property(LuaReadOnly<RowSelf, "CQvnUIRowFrame", "numRows", LuaInteger, NumRows>)
        .Method(QvnWidgetRow<RF, "UIRowFrame", "QvnWrapUIRowFrame", "GetRow", GetRow>, "(iRow)")
        .End();
} // namespace
} // namespace qvnwrapuiframes

void QvnRegisterUIAccordion() { qvnwrapuiframes::s_tUIAccordion.RegisterPropertyClass("UIAccordion", "UIElement"); }

void QvnRegisterUIScrollFrame() { qvnwrapuiframes::s_tUIScrollFrame.RegisterPropertyClass("UIScrollFrame", "UIFrame"); }

void QvnRegisterUILockedFrame()
{
    qvnwrapuiframes::s_tUILockedFrame.RegisterPropertyClass("UILockedFrame", "UIElement");
}

void QvnRegisterUITableFrame() { qvnwrapuiframes::s_tUITableFrame.RegisterPropertyClass("UITableFrame", "UIFrame"); }

void QvnRegisterUITabla() { qvnwrapuiframes::s_tUITabla.RegisterPropertyClass("UITabla", "UIElement"); }

void QvnRegisterUIRowFrame() { qvnwrapuiframes::s_tUIRowFrame.RegisterPropertyClass("UIRowFrame", "UIFrame"); }
