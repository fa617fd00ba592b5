// The Lua class UIImage and the enumeration Paint of its paint kinds.
#include "bindings/QvnWrapUIImage.h"

#include "Lua/Lua/LuaProperty.h"
#include "Lua/Lua/LuaRegister.h"
#include "bindings/QvnBindingList.h"
#include "bindings/QvnWrapUIElement.h"
#include "ui/QvEUIElement.h"
#include "ui/QvEUIImage.h"

namespace {
const char kSource[] = "QvnWrapUIImage";
const char kClass[] = "UIImage";
const char kColor[] = "Color";

using I = CQvEUIImage;

// A state of an element, by name and by the place it was last found at.
struct SStateView
{
    CQvEUIElementRef element;
    CQvEString name;
    uint32_t index;
};

void DeleteView(void* view) { delete static_cast<SStateView*>(view); }

void* ResolveView(void* handle)
{
    auto* view = static_cast<SStateView*>(handle);
    CQvEUIElement* element = view->element.Get();
    if (!element)
        return nullptr;
    TQvEDArray<CQvEUIImage>& images = element->m_arrImages;
    if (view->index < images.count && images[view->index].m_Name == view->name)
        return &images[view->index];
    for (uint32_t i = 0; i < images.count; ++i)
        if (images[i].m_Name == view->name)
        {
            view->index = i;
            return &images[i];
        }
    return nullptr;
}

// A view follows a new name given through it.
void FollowRename(lua_State* L, const I& image)
{
    if (auto* view = static_cast<SStateView*>(LuaGetHandle(L, 1, ResolveView)))
        view->name = image.m_Name;
}

I* Self(CLuaParams& p, const char* member) { return LuaCheckObject<I>(p, kClass, kSource, member); }
I* ImageArg(CLuaParams& p, const char* member) { return Self(p, member); }
CQvEColor* ColorArg(CLuaParams& p, const char* member) { return LuaCheckObject<CQvEColor>(p, kColor, kSource, member); }

template <QvLuaName Name, auto Body> constexpr SLuaMethod Row = LuaMethod<Self, "QvnWrapUIImage", Name, Body>;

// --- class function ---------------------------------------------------------------

int New(lua_State* L)
{
    CLuaParams p(L);
    const I* source = p.HasMore() ? p.GetObject<I>(kClass) : nullptr;
    const I image = source ? I(*source) : I();
    p.PushCopy(&image, kClass);
    return p.m_iPushed;
}

// --- properties --------------------------------------------------------------------

CQvEString Name(const I& i) { return i.m_Name; }
int SetName(CLuaParams& p, I* image)
{
    const CQvEString name = CLuaParam(p);
    image->m_Name = name;
    FollowRename(p.m_pL, *image);
    return 0;
}
CQvEString BitmapName(const I& i) { return i.m_Bitmap; }
void SetBitmapName(I& i, const CQvEString& v) { i.m_Bitmap = v; }
int64_t Paint(const I& i) { return i.m_uPaint; }
void SetPaint(I& i, uint32_t v) { i.m_uPaint = v; }
int64_t BorderWidth(const I& i) { return i.m_iBorderWidth; }
void SetBorderWidth(I& i, uint32_t v) { i.m_iBorderWidth = static_cast<int32_t>(v); }
int64_t Flags(const I& i) { return i.m_uFlags; }
void SetFlags(I& i, int v) { i.m_uFlags = static_cast<uint8_t>(v & 0xFF); }
float Width(const I& i) { return i.GetWidth(); }
float Height(const I& i) { return i.GetHeight(); }

// The colours are views into the image: writing one changes the image.
template <CQvEColor I::*Member> int ColorGetter(CLuaParams& p, I* image)
{
    LuaPushViewObject(p, &(image->*Member), kColor, 1);
    return p.m_iPushed;
}
template <QvLuaName Name, CQvEColor I::*Member>
constexpr SLuaProperty ColorRow =
    LuaSourceReadWrite<Self, "QvnWrapUIImage", Name, LuaGetSet<LuaBody<"Color">, LuaObjectOf<ColorArg>>,
                       ColorGetter<Member>, Member>;

// --- methods ------------------------------------------------------------------------

int Copy(CLuaParams& p, I* self, const char* label)
{
    const I* source = ImageArg(p, label);
    if (source != self)
        *self = *source;
    return 0;
}

int Clear(CLuaParams& p, I* self)
{
    const CQvEString name = p.GetOptionalString("");
    self->Reset(name.c_str());
    FollowRename(p.m_pL, *self);
    return 0;
}

int Set(CLuaParams& p, I* self, const char* label)
{
    // Everything is read before anything is stored.
    const uint32_t paint = CLuaParam(p);
    const CQvEColor color = *ColorArg(p, label);
    const CQvEColor* border = p.HasMore() ? p.GetObject<CQvEColor>(kColor) : nullptr;
    const CQvEColor borderColor = border ? *border : CQvEColor(1.0f, 1.0f, 1.0f, 1.0f);
    const int32_t width = p.HasMore() ? static_cast<int>(CLuaParam(p)) : 0;
    self->m_uPaint = paint;
    self->m_tColorFill = color;
    self->m_tColorBorder = borderColor;
    self->m_iBorderWidth = width;
    return 0;
}

int SetNone(CLuaParams&, I* self)
{
    self->m_uPaint = I::E_NONE;
    return 0;
}

CQvEColor Lerp(const CQvEColor& a, const CQvEColor& b, float t)
{
    return CQvEColor(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
}

int LerpColors(CLuaParams& p, I* self, const char* label)
{
    const I* from = ImageArg(p, label);
    const I* to = ImageArg(p, label);
    const float t = CLuaParam(p);
    // Each colour is computed whole before it is stored: self may be from or to.
    const CQvEColor fill = Lerp(from->m_tColorFill, to->m_tColorFill, t);
    const CQvEColor border = Lerp(from->m_tColorBorder, to->m_tColorBorder, t);
    const CQvEColor text = Lerp(from->m_tTextColor, to->m_tTextColor, t);
    const CQvEColor glow = Lerp(from->m_tTextGlowColor, to->m_tTextGlowColor, t);
    self->m_tColorFill = fill;
    self->m_tColorBorder = border;
    self->m_tTextColor = text;
    self->m_tTextGlowColor = glow;
    return 0;
}

CLuaClassTables s_tUIImage;

[[maybe_unused]] const int s_iUIImage =
    s_tUIImage.Gc(LuaGcDeleteOwned)
        .ClassFunction("New", New)
        .Property(LuaReadWrite<Self, "name", LuaGetSet<LuaText, LuaBody<"string">>, Name, SetName>)
        .Property(LuaReadWrite<Self, "bitmapName", LuaText, BitmapName, SetBitmapName>)
        .Property(LuaReadWrite<Self, "paint", LuaUnsigned, Paint, SetPaint>)
        .Property(ColorRow<"color", &I::m_tColorFill>)
        .Property(ColorRow<"colBorder", &I::m_tColorBorder>)
        .Property(ColorRow<"colText", &I::m_tTextColor>)
        .Property(ColorRow<"colTextGlow", &I::m_tTextGlowColor>)
        .Property(LuaReadWrite<Self, "textGlowSize", LuaNumber, &I::m_fTextGlowSize, &I::m_fTextGlowSize>)
        .Property(LuaReadWrite<Self, "textShadowAlpha", LuaNumber, &I::m_fTextShadowAlpha, &I::m_fTextShadowAlpha>)
        .Property(LuaReadWrite<Self, "blur", LuaNumber, &I::m_fBlur, &I::m_fBlur>)
        .Property(LuaReadWrite<Self, "angle", LuaNumber, &I::m_fAngle, &I::m_fAngle>)
        .Property(LuaReadWrite<Self, "borderWidth", LuaUnsigned, BorderWidth, SetBorderWidth>)
        .Property(LuaReadWrite<Self, "FLAGS", LuaInteger, Flags, SetFlags>)
        .Property(LuaReadOnly<Self, "CQvEUIImage", "width", LuaNumber, Width>)
        .Property(LuaReadOnly<Self, "CQvEUIImage", "height", LuaNumber, Height>)
        .Method(Row<"Copy", Copy>)
        .Method(Row<"Clear", Clear>)
        .Method(Row<"Set", Set>)
        .Method(Row<"SetNone", SetNone>)
        .Method(Row<"LerpColors", LerpColors>)
        .End();
} // namespace

void QvnPushStateImage(CLuaParams& p, CQvEUIElement* element, const CQvEUIImage* image)
{
    if (!element || !image || image < element->m_arrImages.data ||
        image >= element->m_arrImages.data + element->m_arrImages.count)
    {
        p.PushNil();
        return;
    }
    auto* view = new SStateView{CQvEUIElementRef(element), image->m_Name,
                                static_cast<uint32_t>(image - element->m_arrImages.data)};
    LuaPushHandle(p, view, kClass, DeleteView, ResolveView);
}

void QvnRegisterPaint()
{
    QvnRegisterEnum("Paint", "E_NONE, E_BITMAP, E_BITMAP_COMPOUND, E_BITMAP_TILEABLE_MASKED, E_BITMAP_MIRROR_X, "
                             "E_BITMAP_MIRROR_Y, E_BITMAP_ROTATE, E_BITMAP_ADDITIVE, E_BITMAP_GRAYSCALE, "
                             "E_BITMAP_ALPHATEST, E_BITMAP_OPAQUE, E_BITMAP_SHADER, E_BITMAP_BLEND2, E_BOX, "
                             "E_BOX_FILLED, E_BOX_ROUNDED, E_TAB, E_ARROW_UP, E_ARROW_DOWN, E_ARROW_LEFT, "
                             "E_ARROW_RIGHT, E_TILE,");
}

void QvnRegisterUIImage() { s_tUIImage.RegisterPropertyClass("UIImage"); }
