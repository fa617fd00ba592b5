// UIElement: the caption and its font, scale, colours, gravity and padding;
// tooltips, the tip element and the shadow; the element's visual states; the
// explanation texts.
#include <bit>

#include "bindings/QvnWrapUIElement.h"
#include "bindings/QvnWrapUIElementMembers.h"
#include "bindings/QvnWrapUIImage.h"
#include "ui/QvEFont.h"
#include "ui/QvEUIElement.h"

namespace qvnuielement {
namespace {
using V2 = CQvEVector2;

// The role indices are 8-bit: a state past the 256th could take no role.
constexpr uint32_t kMaxStates = 256;

CQvEColor* ColorArg(CLuaParams& p, const char* member)
{
    return LuaCheckObject<CQvEColor>(p, "Color", kSource, member);
}

// A colour through its packed form, as the element keeps text colours.
CQvEColor Packed(const CQvEColor& c) { return CQvEColor(c.ToARGB()); }

void SetRoleTextColor(E& e, uint8_t role, const CQvEColor& colour)
{
    if (role < e.m_arrImages.count)
        e.m_arrImages[role].m_tTextColor = Packed(colour);
}

void SetFontByName(E& e, const CQvEString& name) { e.SetFont(name.c_str()); }

// Raises the type error of the first of the next `count` arguments that is
// no text, before a member holds any text of its own.
void CheckTexts(CLuaParams p, int count)
{
    for (int i = 0; i < count && p.HasMore(); ++i)
    {
        const int type = p.PeekType();
        if (type != LUA_TSTRING && type != LUA_TNUMBER)
            static_cast<void>(static_cast<CQvEString>(CLuaParam(p)));
        else
            p.m_iNext += 1;
    }
}
} // namespace

// --- caption and text ------------------------------------------------------------------

CQvEString Caption(const E& e) { return e.m_Caption; }

int SetCaption(CLuaParams& p, E* e)
{
    const int type = p.PeekType();
    if (type == LUA_TSTRING)
    {
        const CQvEString text = CLuaParam(p);
        e->SetCaption(text);
    }
    else if (type == LUA_TNUMBER)
        e->SetCaptionNumber(static_cast<int>(CLuaParam(p)));
    return 0;
}

float TextPixelWidth(const E& e) { return e.GetTextPixelWidth(); }

int GetTextPixelWidth(CLuaParams& p, E* e)
{
    if (!p.HasMore())
    {
        p.PushNumber(e->GetTextPixelWidth());
        return p.m_iPushed;
    }
    const CQvEString text = CLuaParam(p);
    const CQvEFont* font = e->GetFont();
    p.PushNumber(font ? font->GetTextWidth(text.c_str()) * e->m_fTextScaleX : 0.0f);
    return p.m_iPushed;
}

int ShortenCaption(CLuaParams& p, E* e)
{
    e->ShortenCaption(p.GetOptionalFloat(0.0f));
    return 0;
}

int SetTextGravity(CLuaParams& p, E* e)
{
    const uint32_t x = CLuaParam(p);
    const uint32_t y = CLuaParam(p);
    e->m_uTextGravityX = x;
    e->m_uTextGravityY = y;
    return 0;
}

int64_t TextGravityX(const E& e) { return e.m_uTextGravityX; }
void SetTextGravityX(E& e, uint32_t v) { e.m_uTextGravityX = v; }
int64_t TextGravityY(const E& e) { return e.m_uTextGravityY; }
void SetTextGravityY(E& e, uint32_t v) { e.m_uTextGravityY = v; }

int SetTextScale(CLuaParams& p, E* e)
{
    const float x = CLuaParam(p);
    const float y = p.GetOptionalFloat(x);
    e->SetTextScale(x, y);
    return 0;
}

int GetTextScaleX(CLuaParams& p, E* e)
{
    p.PushNumber(e->m_fTextScaleX);
    return p.m_iPushed;
}

int GetTextScaleY(CLuaParams& p, E* e)
{
    p.PushNumber(e->m_fTextScaleY);
    return p.m_iPushed;
}

int SetTextColor(CLuaParams& p, E* e, const char* label)
{
    const CQvEColor colour = *ColorArg(p, label);
    for (const uint8_t role : {e->m_uOffImage, e->m_uOverImage, e->m_uOnImage})
        SetRoleTextColor(*e, role, colour);
    return 0;
}

int SetTextColorOff(CLuaParams& p, E* e, const char* label)
{
    SetRoleTextColor(*e, e->m_uOffImage, *ColorArg(p, label));
    return 0;
}

int SetTextColorOn(CLuaParams& p, E* e, const char* label)
{
    SetRoleTextColor(*e, e->m_uOnImage, *ColorArg(p, label));
    return 0;
}

int SetTextColorOver(CLuaParams& p, E* e, const char* label)
{
    SetRoleTextColor(*e, e->m_uOverImage, *ColorArg(p, label));
    return 0;
}

int SetTextFont(CLuaParams& p, E* e)
{
    const CQvEString name = CLuaParam(p);
    const bool scaled = p.HasMore();
    const float scale = scaled ? static_cast<float>(CLuaParam(p)) : 1.0f;
    SetFontByName(*e, name);
    if (scaled)
        e->SetTextScale(scale, scale);
    return 0;
}

// The face is a file of the fonts folder: the font refuses a name that is
// not a plain file name, with a trace line.
int SetTextFontTtf(CLuaParams& p, E* e)
{
    const CQvEString name = CLuaParam(p);
    const int size = CLuaParam(p);
    e->SetTextFontTtf(name.c_str(), size);
    return 0;
}

namespace {
// The colour `offset` places after the next argument, read before the
// arguments ahead of it: a nil colour fails while nothing is held.
CQvEColor ColorAhead(CLuaParams& p, int offset, const char* label)
{
    CLuaParams ahead = p;
    ahead.m_iNext += offset;
    return ahead.HasMore() ? *ColorArg(ahead, label) : CQvEColor(1.0f, 1.0f, 1.0f, 1.0f);
}
} // namespace

int SetTextParams(CLuaParams& p, E* e, const char* label)
{
    const CQvEColor colour = ColorAhead(p, 1, label);
    const CQvEString name = CLuaParam(p);
    if (p.HasMore())
        p.m_iNext += 1;
    const float scale = p.GetOptionalFloat(1.0f);
    SetFontByName(*e, name);
    e->SetTextScale(scale, scale);
    e->SetColor(colour.ToARGB());
    return 0;
}

int SetTextParamsTtf(CLuaParams& p, E* e, const char* label)
{
    const CQvEColor colour = ColorAhead(p, 2, label);
    const CQvEString name = CLuaParam(p);
    const int size = CLuaParam(p);
    e->SetTextParamsTtf(name.c_str(), size, colour);
    return 0;
}

// Left, top, right and bottom in the element; top, bottom, left and right in the scripts.
int SetPaddingText(CLuaParams& p, E* e)
{
    if (p.Remaining() <= 1)
    {
        const float all = CLuaParam(p);
        for (float& side : e->m_aPadding)
            side = all;
        return 0;
    }
    const float top = CLuaParam(p);
    const float bottom = CLuaParam(p);
    const float left = p.GetOptionalFloat(0.0f);
    const float right = p.GetOptionalFloat(0.0f);
    e->m_aPadding[0] = left;
    e->m_aPadding[1] = top;
    e->m_aPadding[2] = right;
    e->m_aPadding[3] = bottom;
    return 0;
}

int GetPaddingText(CLuaParams& p, E* e)
{
    for (const int side : {1, 3, 0, 2})
        p.PushNumber(e->m_aPadding[side]);
    return p.m_iPushed;
}

float PaddingLeft(const E& e) { return e.m_aPadding[0]; }
void SetPaddingLeft(E& e, float v) { e.m_aPadding[0] = v; }
float PaddingTop(const E& e) { return e.m_aPadding[1]; }
void SetPaddingTop(E& e, float v) { e.m_aPadding[1] = v; }
float PaddingRight(const E& e) { return e.m_aPadding[2]; }
void SetPaddingRight(E& e, float v) { e.m_aPadding[2] = v; }
float PaddingBottom(const E& e) { return e.m_aPadding[3]; }
void SetPaddingBottom(E& e, float v) { e.m_aPadding[3] = v; }

float LineHeight(const E& e)
{
    if (std::bit_cast<uint32_t>(e.m_fLineHeight) != E::LINE_HEIGHT_UNSET)
        return e.m_fLineHeight;
    const CQvEFont* font = e.GetFont();
    return font ? e.GetLineHeight(*font) : 0.0f;
}
void SetLineHeight(E& e, float v) { e.m_fLineHeight = v; }

// --- tooltips, tip element and shadow -------------------------------------------------

int GetToolTip(CLuaParams& p, E*)
{
    p.PushNil();
    return p.m_iPushed;
}

int SetToolTipValue(CLuaParams& p, E* e)
{
    if (p.PeekType() == LUA_TSTRING)
    {
        const CQvEString text = CLuaParam(p);
        const int value = p.HasMore() ? static_cast<int>(CLuaParam(p)) : 0;
        e->SetToolTip(text.c_str(), value);
    }
    else if (p.PeekType() == LUA_TFUNCTION)
    {
        // A function builds the tooltip's content each time it shows.
        CLuaRef* ref = KeepLuaRef(*e, p.m_pL, p.NextIndex());
        ++p.m_iNext;
        const int value = p.HasMore() ? static_cast<int>(CLuaParam(p)) : 0;
        e->m_pfnToolTip = &LuaToolTipBuilder;
        e->m_pToolTipData = ref;
        e->m_iToolTipPlacement = value;
    }
    return 0;
}

int SetToolTip(CLuaParams& p, E* e)
{
    const CQvEString text = CLuaParam(p);
    const int value = p.HasMore() ? static_cast<int>(CLuaParam(p)) : 0;
    e->SetToolTip(text.c_str(), value);
    return 0;
}

int HasToolTip(CLuaParams& p, E* e)
{
    p.PushBool(e->m_pfnToolTip != nullptr);
    return p.m_iPushed;
}

int SetTipElement(CLuaParams& p, E* e, const char* label)
{
    E* tip = ElementArg(p, label);
    const int gravityX = p.HasMore() ? static_cast<int>(CLuaParam(p)) : 0;
    const int gravityY = p.HasMore() ? static_cast<int>(CLuaParam(p)) : 0;
    const float x = p.GetOptionalFloat(0.0f);
    const float y = p.GetOptionalFloat(0.0f);
    e->m_pTipElement = tip;
    e->m_iTipGravityX = gravityX;
    e->m_iTipGravityY = gravityY;
    e->m_vTipOffset = V2(x, y);
    return 0;
}

int GetTipElement(CLuaParams& p, E* e)
{
    PushElement(p, e->m_pTipElement);
    return p.m_iPushed;
}

int HasTipElement(CLuaParams& p, E* e)
{
    p.PushBool(e->m_pTipElement != nullptr);
    return p.m_iPushed;
}

int GetTipElementGravityX(CLuaParams& p, E* e)
{
    p.PushInteger(e->m_iTipGravityX);
    return p.m_iPushed;
}

int GetTipElementGravityY(CLuaParams& p, E* e)
{
    p.PushInteger(e->m_iTipGravityY);
    return p.m_iPushed;
}

int SetShadow(CLuaParams& p, E* e, const char* label)
{
    const V2 offset = PositionArg(p, label);
    const float scale = p.GetOptionalFloat(1.0f);
    const float alpha = p.GetOptionalFloat(1.0f);
    e->m_bShadow = true;
    e->m_vShadowOffset = offset;
    e->m_fShadowSize = scale;
    e->m_fShadowAlpha = alpha;
    return 0;
}

int ClearShadow(CLuaParams&, E* e)
{
    e->m_bShadow = false;
    return 0;
}

int HasShadow(CLuaParams& p, E* e)
{
    p.PushBool(e->m_bShadow);
    return p.m_iPushed;
}

// --- visual states ---------------------------------------------------------------------

int HasImage(CLuaParams& p, E* e)
{
    const CQvEString name = CLuaParam(p);
    p.PushBool(e->HasImage(name.c_str()));
    return p.m_iPushed;
}

int GetImageAppropiate(CLuaParams& p, E* e)
{
    QvnPushStateImage(p, e, e->GetCurrentState());
    return p.m_iPushed;
}

CQvEUIImage* GetOrCreateImage(E& e, const char* name)
{
    if (CQvEUIImage* found = e.GetState(name))
        return found;
    if (e.m_arrImages.count >= kMaxStates)
        return nullptr;
    return &e.GetOrCreateState(name);
}

int GetImage(CLuaParams& p, E* e)
{
    CQvEUIImage* image = nullptr;
    {
        const CQvEString name = CLuaParam(p);
        image = GetOrCreateImage(*e, name.c_str());
    }
    if (!image)
        return luaL_error(p.m_pL, "Too many images (%s::%s)", kSource, "QvnWrapUIElement::GetImage");
    QvnPushStateImage(p, e, image);
    return p.m_iPushed;
}

int GetImageOrOn(CLuaParams& p, E* e)
{
    const CQvEString name = CLuaParam(p);
    QvnPushStateImage(p, e, e->GetImageOrOn(name.c_str()));
    return p.m_iPushed;
}

int RemoveImage(CLuaParams& p, E* e)
{
    const CQvEString name = CLuaParam(p);
    p.PushBool(e->RemoveImage(name.c_str()));
    return p.m_iPushed;
}

int SetImageUnique(CLuaParams& p, E* e)
{
    const CQvEString name = CLuaParam(p);
    QvnPushStateImage(p, e, &e->SetImageUnique(name.c_str()));
    return p.m_iPushed;
}

int GetImages(CLuaParams& p, E* e)
{
    QvnPushElement(p, e, "UIImageHelper");
    return p.m_iPushed;
}

// For each state in list order a name match takes the role: the last match wins.
int SetImagesOnOverOff(CLuaParams& p, E* e)
{
    CheckTexts(p, 3);
    const CQvEString on = p.GetOptionalString("on");
    const CQvEString over = p.GetOptionalString("over");
    const CQvEString off = p.GetOptionalString("off");
    for (uint32_t i = 0; i < e->m_arrImages.count && i < kMaxStates; ++i)
    {
        const CQvEString& name = e->m_arrImages[i].m_Name;
        if (name == on)
            e->m_uOnImage = static_cast<uint8_t>(i);
        if (name == over)
            e->m_uOverImage = static_cast<uint8_t>(i);
        if (name == off)
            e->m_uOffImage = static_cast<uint8_t>(i);
    }
    return 0;
}

// --- explanation texts ------------------------------------------------------------------

int CreateExplanation(lua_State* L)
{
    CLuaParams p(L);
    // The objects first: a nil one fails while nothing is held.
    CLuaParams ahead = p;
    ahead.m_iNext += 1;
    E* parent = QvnOptionalElement(ahead);
    CQvEBox2* bounds = LuaCheckObject<CQvEBox2>(ahead, "Box2", kSource, "QvnWrapUIElement::CreateExplanation");
    const V2 position = *LuaCheckObject<V2>(ahead, "Vector2", kSource, "QvnWrapUIElement::CreateExplanation");
    if (!parent)
        return LuaNullObjectError(L, kSource, "QvnWrapUIElement::CreateExplanation");
    CQvEColor colours[3] = {CQvEColor(1.0f, 1.0f, 1.0f, 1.0f), CQvEColor(1.0f, 1.0f, 1.0f, 1.0f),
                            CQvEColor(1.0f, 1.0f, 1.0f, 1.0f)};
    CLuaParams rest = ahead;
    rest.m_iNext += 2;
    for (CQvEColor& c : colours)
        if (rest.HasMore() && rest.PeekType() != LUA_TNIL)
            c = *LuaCheckObject<CQvEColor>(rest, "Color", kSource, "QvnWrapUIElement::CreateExplanation");
        else
            rest.m_iNext += 1;
    const float lineStep = rest.GetOptionalFloat(16.0f);
    const float iconScale = rest.GetOptionalFloat(0.5f);
    CheckTexts(ahead, 1);
    const CQvEString text = CLuaParam(p);
    p.m_iNext += 3;
    const CQvEString font = p.GetOptionalString("");
    const float scale = p.GetOptionalFloat(1.0f);
    TQvEDArray<E*> labels;
    E::CreateExplanation(text.c_str(), parent, *bounds, position.x, position.y, &labels, font.c_str(), scale,
                         colours[0], colours[1], colours[2], lineStep, iconScale);
    lua_createtable(L, static_cast<int>(labels.count), 0);
    for (uint32_t i = 0; i < labels.count; ++i)
    {
        CLuaParams item(L);
        PushElement(item, labels[i]);
        lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
    return 1;
}

int UnformatExplanation(lua_State* L)
{
    CLuaParams p(L);
    const CQvEString text = CLuaParam(p);
    p.PushString(E::UnformatExplanation(text.c_str()));
    return p.m_iPushed;
}
} // namespace qvnuielement
