#include "screens/QvnUI.h"

#include <algorithm>
#include <cstdlib>

#include "game/QvnMain.h"
#include "render/shaders/QvEShader.h"
#include "render/shadows/QvEShadowDraw.h"
#include "screens/QvnImageAtlas.h"
#include "screens/widgets/QvnUIAugmentedReality.h"
#include "ui/QvEUI.h"
#include "ui/QvEUIElement.h"
#include "ui/QvEUIImage.h"
#include "ui/controls/QvEUIIcon.h"
#include "ui/controls/QvEUITooltip.h"

namespace {

constexpr float kTwoPi = 6.2831855f;
const CQvEColor kWhite(1.0f, 1.0f, 1.0f, 1.0f);

float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

CQvEUIImage& On(CQvEUIElement* element) { return element->GetOrCreateState("on"); }

// The text colour of the states that play the on, over and off roles.
void SetRoleTextColour(CQvEUIElement* element, const CQvEColor& colour)
{
    for (const uint8_t role : {element->m_uOnImage, element->m_uOverImage, element->m_uOffImage})
        if (role < element->m_arrImages.count)
            element->m_arrImages[role].m_tTextColor = colour;
}

void FitCaption(CQvEUIElement* element)
{
    element->ResizeToCaption();
    if (element->m_Caption.Length() == 0)
        element->m_bCaptionWrap = false;
}

CQvEUIIcon* Bar(float x, float y, const char* name, const CQvEVector2& border, bool horizontal, float length)
{
    CQvEUIIcon* bar = CQvnImageAtlas::CreateQvEUIIcon(name, border, border);
    if (!bar)
        bar = new CQvEUIIcon;
    if (horizontal)
        bar->m_fWidth = length;
    else
        bar->m_fHeight = length;
    bar->m_vPos = CQvEVector2(x, y);
    return bar;
}

// The state image's second layer shows the atlas image, both layers go
// through the shader instance of that name (made from the description when
// missing or not loaded).
void SetTwoLayerShader(CQvEUIImage& image, const char* instance, const char* description)
{
    CQvEShader shader(instance);
    // A handle that only names a shader missing from the scene is made from the description.
    if (!shader.GetResource() || !shader.IsLoaded())
        shader.LoadFromFile(description, instance);
    const CQvEUIImage::SFrame* first = image.FindFrame(0);
    const CQvEUIImage::SFrame* second = image.FindFrame(1);
    if (first)
        QvESetShaderTexture(shader, 0, first->m_tTexture);
    if (second)
        QvESetShaderTexture(shader, 1, second->m_tTexture);
    image.m_tShader = shader;
    image.m_uPaint = CQvEUIImage::E_BITMAP_SHADER;
}

const char* FrameTextureName(const CQvEUIImage& image, uint32_t layer)
{
    const CQvEUIImage::SFrame* frame = image.FindFrame(layer);
    return frame ? frame->m_tTexture.GetName() : "";
}

// The default cursor's image, once the default styles are set.
const char* s_szDefaultCursor = nullptr;

// The cursor's image: a rectangle of the texture "general"; an empty one for none.
void SetCursorImage(const char* image)
{
    if (!g_pQvEUI)
        return;
    const SAtlasImage& atlas = CQvnImageAtlas::GetInstance().GetImage(image ? image : "");
    CQvEUIImage& cursor = g_pQvEUI->m_tCursor;
    cursor.Reset("cursor");
    cursor.m_uPaint = CQvEUIImage::E_BITMAP;
    CQvETexture general;
    general.Load("general", 0);
    cursor.SetFrame(0, general, image ? atlas.GetTexCoords() : CQvEBox2(0.0f, 0.0f, 0.0f, 0.0f));
    g_pQvEUI->m_vCursorSize = image ? CQvEVector2(atlas.m_fW, atlas.m_fH) : CQvEVector2(0.0f, 0.0f);
    g_pQvEUI->m_vCursorHotSpot = CQvEVector2(0.5f, 0.5f);
}

} // namespace

namespace QvnUI {

CQvEColor GetColorPos(int32_t type)
{
    switch (type)
    {
    case 0: return CQvEColor(0.952941f, 0.835294f, 0.0f, 1.0f);
    case 1: return CQvEColor(0.615686f, 0.690196f, 0.227451f, 1.0f);
    case 2: return CQvEColor(0.047059f, 0.682353f, 0.866667f, 1.0f);
    case 3: return CQvEColor(0.94902f, 0.494118f, 0.027451f, 1.0f);
    default: return kWhite;
    }
}

void SetTextParams(CQvEUIElement* element, const char* font, const CQvEColor& colour, float scale)
{
    element->SetFont(font);
    element->SetTextScale(scale, scale);
    SetRoleTextColour(element, colour);
    FitCaption(element);
}

void SetTextParamsTtf(CQvEUIElement* element, const char* font, int32_t size, const CQvEColor& colour)
{
    element->SetTextFontTtf(font, size);
    SetRoleTextColour(element, colour);
    FitCaption(element);
}

CQvEUIIcon* CreateHBar(float x, float y, float width)
{
    return Bar(x, y, "general\\separador", CQvEVector2(2.0f, 0.0f), true, width);
}

CQvEUIIcon* CreateVBar(float x, float y, float height)
{
    return Bar(x, y, "general\\separador_filtro", CQvEVector2(0.0f, 2.0f), false, height);
}

CQvEUIIcon* CreateVBarSolid(float x, float y, float height, const CQvEColor& colour)
{
    CQvEUIIcon* bar = Bar(x, y, "general\\pixel_blanco", CQvEVector2(0.0f, 0.0f), false, height);
    On(bar).m_tColorFill = colour;
    return bar;
}

void SetImage(CQvEUIElement* element, const char* state, const char* name, const CQvEColor& colour,
              const CQvEVector2& border1, const CQvEVector2& border2)
{
    CQvEUIImage& image = element->GetOrCreateState(state);
    CQvnImageAtlas::SetStateImage(image, name, border1, border2);
    image.m_tColorFill = colour;
}

void SetImageAndSize(CQvEUIElement* element, const char* state, const char* name, const CQvEColor& colour,
                     const CQvEVector2& border1, const CQvEVector2& border2)
{
    SetImage(element, state, name, colour, border1, border2);
    const SAtlasImage& image = CQvnImageAtlas::GetInstance().GetImage(name);
    element->m_fWidth = image.m_fW;
    element->m_fHeight = image.m_fH;
}

void SetMask(CQvEUIElement* element, const char* state, const char* name, const CQvEVector2& border1,
             const CQvEVector2& border2)
{
    CQvEUIImage& image = element->GetOrCreateState(state);
    CQvnImageAtlas::SetLayerImage(image, 1, name, border1, border2, false);
    const CQvEString instance =
        CQvEString::FromFormat("UI_Mask_%s_%s", FrameTextureName(image, 0), FrameTextureName(image, 1));
    SetTwoLayerShader(image, instance.c_str(), "DA_UI_Mask");
}

void SetImageModulate(CQvEUIElement* element, const char* state, const char* name, const CQvEVector2& border1,
                      const CQvEVector2& border2)
{
    CQvEUIImage& image = element->GetOrCreateState(state);
    CQvnImageAtlas::SetLayerImage(image, 1, name, border1, border2, false);
    const CQvEString instance = CQvEString::FromFormat("UI_Mod2_%s", FrameTextureName(image, 1));
    SetTwoLayerShader(image, instance.c_str(), "DA_UI_Mod2");
}

void SetTableMask(CQvEUIElement* element, const char* state, const CQvEColor& colour)
{
    CQvEUIImage& image = element->GetOrCreateState(state);
    CQvnImageAtlas::SetStateImage(image, "general\\tabla_fondo", CQvEVector2(121.0f, 26.0f), CQvEVector2(0.0f, 1.0f));
    CQvnImageAtlas::SetLayerImage(image, 1, "general\\tabla_degradado", CQvEVector2(0.0f, 0.0f),
                                  CQvEVector2(0.0f, 0.0f), false);
    SetTwoLayerShader(image, "UI_TableMask", "DA_UI_TableMask");
    image.m_tColorFill = colour;
}

void SetAlphaRecursive(CQvEUIElement* element, float alpha, bool withStates)
{
    for (uint32_t i = 0; i < element->m_aChildren.count; ++i)
        SetAlphaRecursive(element->m_aChildren[i], alpha, withStates);
    SetAlpha(element, alpha);
    SetAlphaText(element, alpha);
    if (!withStates)
        return;
    for (const char* name : {"over", "off"})
        if (CQvEUIImage* state = element->GetState(name))
        {
            const float a = Clamp01(alpha);
            state->m_tColorFill.a = a;
            state->m_tColorBorder.a = a;
            state->m_tTextColor.a = a;
        }
}

void SetAlpha(CQvEUIElement* element, float alpha)
{
    CQvEUIImage& on = On(element);
    on.m_tColorFill.a = on.m_tColorBorder.a = Clamp01(alpha);
}

float GetAlpha(CQvEUIElement* element) { return On(element).m_tColorFill.a; }

void SetAlphaText(CQvEUIElement* element, float alpha) { On(element).m_tTextColor.a = Clamp01(alpha); }

float GetAlphaText(CQvEUIElement* element) { return On(element).m_tTextColor.a; }

void SetAngle(CQvEUIElement* element, float degrees)
{
    CQvEUIImage& on = On(element);
    on.m_uPaint = CQvEUIImage::E_BITMAP_ROTATE;
    on.m_fAngle = degrees * kTwoPi / 360.0f;
}

float GetAngle(CQvEUIElement* element) { return On(element).m_fAngle / kTwoPi * 360.0f; }

void ChangeParent(CQvEUIElement* element, CQvEUIElement* parent)
{
    // A parent inside the element itself would make a circle of the tree.
    if (parent && element->IsInHierarchy(parent))
        return;
    // The top-left corner goes where the pivot point was: an element with
    // the top-left pivot keeps its place on the screen.
    const CQvEVector2 at = element->GetAbsPosition(element->m_uPivot);
    if (element->m_pParent)
        element->m_pParent->RemoveElement(element);
    if (parent)
        parent->AddElement(element);
    else
        element->m_pParent = nullptr;
    element->SetAbsPosition(at, 0, 0);
}

void Scale(CQvEUIElement* element, float sx, float sy)
{
    CQvEMatrix m = CQvEUIElement::IdentityMatrix();
    m.m[0][0] = sx;
    m.m[1][1] = sy;
    element->m_tTransform = m;
}

void SetShadow(CQvEUIElement* element)
{
    element->m_bShadow = true;
    element->m_vShadowOffset = CQvEVector2(4.0f, 4.0f);
    element->m_fShadowSize = 0.4f;
    element->m_fShadowAlpha = 0.7f;
}

void CreateExplanation(const char* text, CQvEUIElement* parent, CQvEBox2& outBox, float x, float y,
                       TQvEDArray<CQvEUIElement*>* outLabels, float lineStep)
{
    CQvEUIElement::CreateExplanation(text, parent, outBox, x, y, outLabels, "h4", 1.0f, kWhite,
                                     CQvEColor(0.552941f, 0.858824f, 0.984314f, 1.0f),
                                     CQvEColor(1.0f, 0.854902f, 0.105882f, 1.0f), lineStep, 0.5f);
}

void SetPositionWithPivot(CQvEUIElement* element, float x, float y, uint32_t pivot)
{
    element->m_uPivot = pivot;
    element->m_vPos = CQvEVector2(x, y);
    element->m_vPos = element->GetPosForAnchor(0);
    element->m_uPivot = 0;
    element->m_uParentPivot = 0;
}

void SetPositionWithPivot(CQvEUIElement* element, const CQvEVector2& position, uint32_t pivot)
{
    SetPositionWithPivot(element, position.x, position.y, pivot);
}

void SetFlatColour(CQvEUIElement* element, const CQvEColor& colour)
{
    CQvEUIImage& on = On(element);
    on.m_uPaint = CQvEUIImage::E_BOX_FILLED;
    on.m_tColorFill = colour;
    on.m_tColorBorder = CQvEColor(0.0f, 0.0f, 0.0f, 1.0f);
    on.m_iBorderWidth = 0;
}

void SetBorderWidth(CQvEUIElement* element, int32_t width) { On(element).m_iBorderWidth = width; }

void SetColor(CQvEUIElement* element, const CQvEColor& colour) { On(element).m_tColorFill = colour; }

void SetTextColor(CQvEUIElement* element, const CQvEColor& colour) { On(element).m_tTextColor = colour; }

void SetAtlasImage(CQvEUIElement* element, const char* name, float alpha)
{
    CQvEUIImage& on = On(element);
    const uint32_t paint = on.m_uPaint;
    CQvnImageAtlas::SetStateImage(on, name, CQvEVector2(0.0f, 0.0f), CQvEVector2(0.0f, 0.0f));
    on.m_uPaint = paint;
    const SAtlasImage& image = CQvnImageAtlas::GetInstance().GetImage(name);
    element->m_fWidth = image.m_fW;
    element->m_fHeight = image.m_fH;
    on.m_tColorFill.a = alpha;
}

bool InitInputStyle(CQvEUIElement* element)
{
    element->m_fWidth = 230.0f;
    element->m_fHeight = 25.0f;
    CQvEUIImage& on = On(element);
    on.m_uPaint = CQvEUIImage::E_BOX_FILLED;
    on.m_tColorFill = kWhite;
    on.m_tColorBorder = kWhite;
    on.m_iBorderWidth = 0;
    on.m_tTextColor = CQvEColor(0.0f, 0.0f, 0.0f, 1.0f);
    element->SetTextParamsTtf("LatoRegular", 16, CQvEColor(0.0f, 0.0f, 0.0f, 1.0f));
    element->m_uTextGravityX = CQvEUIElement::GRAVITY_CENTRE;
    element->m_uTextGravityY = CQvEUIElement::GRAVITY_CENTRE;
    return true;
}

void SetCursor(int32_t type)
{
    static const char* const kCursors[] = {"cursor_mano_abierta", "cursor_mano_cerrada", "cursor_dedo",
                                           "cursor_intercambio",  "cursor_volver",       "cursor_mas",
                                           "cursor_eliminar",     "cursor_no_permitido"};
    // Type 0 is the general cursor: the default one, nothing before the default styles are set.
    SetCursorImage(type >= 1 && type <= 8 ? kCursors[type - 1] : s_szDefaultCursor);
}

void InitDefaultStyles()
{
    if (!g_pQvEUI)
        return;
    TQvEDArray<CQvEUIImage>& styles = g_pQvEUI->m_arrStyles;
    const CQvEVector2 none(0.0f, 0.0f);
    const CQvEColor dim(0.705882f, 0.705882f, 0.705882f, 0.627451f);
    if (styles.count > 9)
        styles[9].m_uPaint = CQvEUIImage::E_NONE;
    const struct
    {
        uint32_t index;
        const char* image;
        bool dimmed;
    } checks[] = {{0, "general\\check_on", true},       {1, "general\\check_on", false},
                  {2, "general\\check_on_over", false}, {3, "general\\check_off", true},
                  {4, "general\\check_off", false},     {5, "general\\check_off_over", false}};
    for (const auto& c : checks)
        if (c.index < styles.count)
        {
            CQvnImageAtlas::SetStateImage(styles[c.index], c.image, none, none);
            if (c.dimmed)
                styles[c.index].m_tColorFill = dim;
        }
    if (styles.count > 22)
    {
        CQvnImageAtlas::SetStateImage(styles[22], "general\\sombra_70", CQvEVector2(70.0f, 70.0f),
                                      CQvEVector2(70.0f, 70.0f));
        g_pQvEUI->m_pShadowImage = &styles[22];
        g_pQvEUI->m_fShadowMargin = 23.0f;
    }
    g_pfnQvEUITooltipContent = &QvnTooltipLabel;
    g_pfnQvEUITooltipFactory = &QvnTooltipCallout;
    g_pQvEUI->m_sDefaultClickSound = "click";
    s_szDefaultCursor = "cursor_dedo";
    SetCursorImage(s_szDefaultCursor);
}

void RefreshCurrentScreen()
{
    if (g_pQvnMain)
        g_pQvnMain->RefreshScreen();
}

int32_t RegisterElementType(int32_t& id, const char* className, CQvEUIElement* (*make)(),
                            CQvEUIElement* (*copy)(const CQvEUIElement& source))
{
    if (id == -1)
        id = CQvEUI::RegisterElementType(className, make, copy);
    return id;
}

int64_t GetAttrNumber(const CQvEUIElement* element, const char* name, int64_t missing)
{
    const CQvEUIElement::SAttr* attr = element ? element->GetAttr(name) : nullptr;
    if (!attr)
        return missing;
    if (attr->m_sText.IsEmpty())
        return attr->m_iValue;
    char* end = nullptr;
    const long long value = std::strtoll(attr->m_sText.c_str(), &end, 10);
    return end && *end == '\0' ? value : missing;
}

} // namespace QvnUI

void CreateFrameBackground(CQvEUIElement* element, bool plain)
{
    const float border = plain ? 30.0f : 40.0f;
    QvnUI::SetImage(element, "on", plain ? "general\\frame_general_no_trazo" : "general\\frame_carta", kWhite,
                    CQvEVector2(border, border), CQvEVector2(border, border));
}
