#include "screens/widgets/pitch/QvnUIMiniCampo.h"

#include <algorithm>
#include <cmath>

#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "club/QvnTactica.h"
#include "core/QvEString.h"
#include "game/QvnMain.h"
#include "render/shadows/QvEShadowDraw.h"
#include "screens/QvnImageAtlas.h"
#include "screens/QvnUI.h"
#include "ui/controls/QvEUILabel.h"

namespace {

int32_t s_iMiniCampoType = -1;
int32_t s_iMoralType = -1;
const CQvEColor kMiniWhite(1.0f, 1.0f, 1.0f, 1.0f);
constexpr uint32_t kMiniCampoFlag = 0x2000000;

CQvEUIElement* MakeMiniCampo() { return new CQvnUIMiniCampo(nullptr); }
CQvEUIElement* CopyMiniCampo(const CQvEUIElement& source)
{
    const auto& from = static_cast<const CQvnUIMiniCampo&>(source);
    return new CQvnUIMiniCampo(nullptr, from.m_fScale, "alineacion\\campito", from.m_bBandas);
}
CQvEUIElement* MakeMoral() { return new CQvnUIMoral(); }
CQvEUIElement* CopyMoral(const CQvEUIElement& source)
{
    auto* copy = new CQvnUIMoral();
    copy->m_pJugador = static_cast<const CQvnUIMoral&>(source).m_pJugador;
    return copy;
}

// Half away from zero.
int32_t RoundHalfAway(float v) { return static_cast<int32_t>(std::lround(v)); }

CQvEUIIcon* SizedIcon(const char* image)
{
    auto* icon = new CQvEUIIcon();
    // Named after its picture, so that scripts find it.
    icon->m_Name = image;
    QvnUI::SetImageAndSize(icon, "on", image, kMiniWhite);
    return icon;
}

// The shirt in the kit's colours: the kit's picture masked by the shirt's
// background through one shader instance per club, kit and side.
CQvEUIIcon* KitShirt(CQvnEquipo* club, bool keeper, bool home)
{
    CQvEColor a, b, c;
    const CQvEString kit = club->m_tLayout.GetShirtsPreviewTemplate(keeper, home, a, b, c);
    CQvEUIIcon* shirt = SizedIcon("shields\\ShirtsPreviewBackgroundAA");
    CQvEUIImage& on = shirt->GetOrCreateState("on");
    CQvnImageAtlas::SetLayerImage(on, 1, CQvEString::FromFormat("shields\\%s", kit.c_str()).c_str(),
                                  CQvEVector2(0.0f, 0.0f), CQvEVector2(0.0f, 0.0f), false);
    const CQvEString instance =
        CQvEString::FromFormat("DA_UI_MiniShirt_Mask_%d_%d_%d", club->m_iId, keeper ? 1 : 0, home ? 1 : 0);
    CQvEShader shader(instance.c_str());
    if (!shader.GetResource() || !shader.IsLoaded())
        shader.LoadFromFile("DA_UI_TeamBackFrame", instance.c_str());
    for (uint32_t layer = 0; layer < 2; ++layer)
        if (const CQvEUIImage::SFrame* frame = on.FindFrame(layer))
            QvESetShaderTexture(shader, layer, frame->m_tTexture);
    QvEWriteShaderValue(shader, "g_colorTeamA", &a, nullptr);
    QvEWriteShaderValue(shader, "g_colorTeamB", &b, nullptr);
    QvEWriteShaderValue(shader, "g_colorTeamC", &c, nullptr);
    on.m_tShader = shader;
    on.m_uPaint = CQvEUIImage::E_BITMAP_SHADER;
    return shirt;
}

} // namespace

// --- Mini pitch

int32_t CQvnUIMiniCampo::GetTypeId()
{
    return QvnUI::RegisterElementType(s_iMiniCampoType, "CQvnUIMiniCampo", &MakeMiniCampo, &CopyMiniCampo);
}

CQvnUIMiniCampo::CQvnUIMiniCampo(CQvnJugador* jugador, float scale, const char* fieldImage, bool bandas)
    : m_fScale(scale), m_bBandas(bandas)
{
    InitIcon();
    Init(fieldImage);
    SetPlayer(jugador);
}

CQvnUIMiniCampo::CQvnUIMiniCampo(int32_t demarcacion, bool star, float scale, const char* fieldImage, bool bandas)
    : m_fScale(scale), m_bBandas(bandas)
{
    InitIcon();
    Init(fieldImage);
    AddIcon(demarcacion, star);
}

void CQvnUIMiniCampo::Init(const char* fieldImage)
{
    m_iType = GetTypeId();
    QvnUI::SetImageAndSize(this, "on", fieldImage ? fieldImage : "alineacion\\campito", kMiniWhite);
    m_uFlags |= kMiniCampoFlag;
    m_fWidth *= m_fScale;
    m_fHeight *= m_fScale;
}

void CQvnUIMiniCampo::AddIcon(int32_t demarcacion, bool star)
{
    if (demarcacion == QVN_DEMARCACION_INDEFINIDA)
        return;
    SQvPoint point;
    CQvnMain::GetPosicionMapa(demarcacion, point);
    CQvEUIIcon* icon = SizedIcon(star ? "alineacion\\campito_star" : "alineacion\\campito_pos");
    icon->m_fWidth *= m_fScale;
    icon->m_fHeight *= m_fScale;
    QvnUI::SetPositionWithPivot(icon, point.x * m_fWidth, point.y * m_fHeight, 4);
    icon->SetEnabled(false);
    AddElement(icon);
}

void CQvnUIMiniCampo::SetPlayer(CQvnJugador* jugador)
{
    if (!jugador)
        return;
    if (m_bBandas)
    {
        const int32_t pos = jugador->GetPosicion();
        const char* band = pos == 0 || pos == 1 ? "alineacion\\campito_def"
                           : pos == 2           ? "alineacion\\campito_med"
                                                : "alineacion\\campito_del";
        CQvEUIIcon* icon = SizedIcon(band);
        icon->m_fWidth = m_fWidth;
        icon->m_fHeight = m_fHeight;
        icon->SetEnabled(false);
        AddElement(icon);
    }
    for (int32_t i = 1; i < CQvnJugador::kNumDemarcaciones; ++i)
    {
        const int32_t d = jugador->m_aDemarcaciones[i];
        AddIcon(d == 0 ? QVN_DEMARCACION_INDEFINIDA : d, false);
    }
    const int32_t main = jugador->m_aDemarcaciones[0];
    AddIcon(main == 0 ? QVN_DEMARCACION_INDEFINIDA : main, true);
}

// --- Mini shirt

void BuildMiniShirt(CQvEUIElement* element, CQvnJugador* jugador, bool home, bool noLabels, bool ratingBadge)
{
    if (!element || !jugador)
        return;
    CQvnEquipo* club = jugador->GetEquipo();
    const bool keeper = club && club->GetTitularidadJugador(jugador) == 0;
    QvnUI::SetImageAndSize(element, "on", "shields\\ShirtsPreviewBackgroundAA", kMiniWhite);
    CQvEUIIcon* shirt = nullptr;
    if (club)
    {
        shirt = KitShirt(club, keeper, home);
        element->AddElement(shirt);
    }
    const uint32_t number = jugador->m_uDorsal;
    const auto digit = [element](uint32_t d, float x) {
        CQvEUIIcon* icon = SizedIcon(CQvEString::FromFormat("ficha\\ShirtsPreview_NumberA%u", d).c_str());
        icon->m_uPivot = icon->m_uParentPivot = CQvEUIElement::ALIGN_CENTRE;
        icon->m_vPos = CQvEVector2(x, -5.0f);
        icon->SetEnabled(false);
        element->AddElement(icon);
    };
    if (number >= 10)
    {
        digit((number / 10) % 10, -5.874346f);
        digit(number % 10, 5.874346f);
    }
    else
        digit(number, 0.0f);
    if (noLabels)
        return;
    const float w = element->m_fWidth;
    const float h = element->m_fHeight;
    for (const bool shadow : {true, false})
    {
        auto* name = new CQvEUILabel(jugador->m_sNombreC.c_str());
        QvnUI::SetTextParamsTtf(name, "LatoRegular", 14, shadow ? CQvEColor(0.0f, 0.0f, 0.0f, 0.7333333f) : kMiniWhite);
        QvnUI::SetPositionWithPivot(name, w * 0.5f + (shadow ? 2.0f : 0.0f), h + (shadow ? 4.0f : 2.0f), 1);
        name->SetEnabled(false);
        element->AddElement(name);
    }
    CQvEUIIcon* badge = nullptr;
    if (ratingBadge)
    {
        badge =
            SizedIcon(CQvEString::FromFormat("partido\\%d", jugador->m_tPuntuacion.GetPuntuacion(false, 0)).c_str());
        badge->m_vPos = CQvEVector2(36.0f, 34.0f);
    }
    else
    {
        badge = SizedIcon("partido\\shirt_media");
        badge->m_vPos = CQvEVector2(25.0f, 30.0f);
        const float performance = club ? club->GetRendimientoJugador(jugador) : 0.0f;
        auto* value = new CQvEUILabel(0.0f, 0.0f, badge->m_fWidth, badge->m_fHeight,
                                      CQvEString::FromFormat("%d", RoundHalfAway(performance * 100.0f)).c_str());
        QvnUI::SetTextParams(value, "h4", kMiniWhite, 1.0f);
        value->m_fWidth = badge->m_fWidth;
        value->m_fHeight = badge->m_fHeight;
        value->m_uTextGravityX = value->m_uTextGravityY = CQvEUIElement::GRAVITY_CENTRE;
        value->SetEnabled(false);
        badge->AddElement(value);
    }
    badge->SetEnabled(false);
    element->AddElement(badge);
    if (shirt)
        badge->SetParentEx(shirt, true);
}

// --- Morale

int32_t CQvnUIMoral::GetTypeId()
{
    return QvnUI::RegisterElementType(s_iMoralType, "CQvnUIMoral", &MakeMoral, &CopyMoral);
}

CQvnUIMoral::CQvnUIMoral()
{
    m_iType = GetTypeId();
    SetEnabled(false);
    QvnUI::SetAtlasImage(this, "moral_bg", 1.0f);
}

void CQvnUIMoral::Init(CQvnJugador* jugador)
{
    m_pJugador = jugador;
    Refresh();
}

void CQvnUIMoral::Refresh()
{
    RemoveAllElements(true);
    if (!m_pJugador)
        return;
    const float x = std::clamp(static_cast<float>(m_pJugador->GetMoral().GetValor()) / 99.0f, 0.0f, 1.0f);
    const char* name = x >= 0.9f    ? "moral5"
                       : x >= 0.75f ? "moral4"
                       : x >= 0.6f  ? "moral3"
                       : x >= 0.4f  ? "moral2"
                                    : "moral1";
    const float thresholds[5] = {0.2f, 0.4f, 0.6f, 0.75f, 0.9f};
    const float xs[5] = {-4.0f, 3.0f, 10.0f, 17.0f, 24.0f};
    for (int i = 0; i < 5; ++i)
    {
        if (x < thresholds[i])
            break;
        CQvEUIIcon* icon = CQvnImageAtlas::CreateQvEUIIcon(name);
        if (!icon)
            continue;
        icon->m_Name = name;
        icon->m_uPivot = icon->m_uParentPivot = 0;
        icon->m_vPos = CQvEVector2(xs[i], -5.0f);
        AddElement(icon);
    }
}
