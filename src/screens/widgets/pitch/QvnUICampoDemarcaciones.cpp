#include "screens/widgets/pitch/QvnUICampoDemarcaciones.h"

#include <cmath>

#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "club/QvnTactica.h"
#include "core/QvETranslate.h"
#include "game/QvnMain.h"
#include "screens/QvnAnimBuilders.h"
#include "screens/QvnAnimUI.h"
#include "screens/QvnUI.h"
#include "screens/widgets/QvnUIShield.h"
#include "ui/QvEUI.h"
#include "ui/QvEUIFrame.h"
#include "ui/QvnAnim.h"
#include "ui/controls/QvEUIIcon.h"
#include "ui/controls/QvEUILabel.h"

namespace {

struct SLevelLook
{
    const char* marker;
    const char* selected;
    float overlayScale;
    const char* text;
    CQvEVector2 numberOffset;
};

const SLevelLook kLevels[3] = {
    {"alineacion\\demarcacion_campo_primary", "alineacion\\demarcacion_campo_primary-selected", 1.0f,
     "SCR_ALINEACION_CAMPO_PRIMARY", CQvEVector2(0.0f, 0.0f)},
    {"alineacion\\demarcacion_campo_secondary", "alineacion\\demarcacion_campo_secondary-selected", 1.2f,
     "SCR_ALINEACION_CAMPO_SECONDARY", CQvEVector2(1.0f, 1.0f)},
    {"alineacion\\demarcacion_campo_pos", "alineacion\\demarcacion_campo_pos-selected", 1.0f,
     "SCR_ALINEACION_CAMPO_NORMAL", CQvEVector2(0.0f, -1.0f)},
};

// The fourteen demarcations a player's pitch shows, in their fixed order.
const int32_t kDemarcaciones[14] = {1, 2, 4, 16, 32, 8, 64, 128, 1024, 512, 4096, 2048, 8192, 256};

const CQvEColor kPitchWhite(1.0f, 1.0f, 1.0f, 1.0f);

float AttrFloat(const CQvEUIElement* e, const char* name)
{
    const CQvEUIElement::SAttr* a = e->GetAttr(name);
    return a ? static_cast<float>(a->m_iValue) : 0.0f;
}

// The marker's size tweens about its centre.
QvnAnim::CQvnAnimSequencer* Resize(CQvEUIElement* marker, float fromW, float fromH, float toW, float toH, float time)
{
    const QvnAnim::SCubicBezier curve;
    auto* steps = QvnAnim::CQvnAnimSequencerParallel::Create();
    steps->Add(QvnAnim::MakeTween<float>(QvnAnim::UI::Width(marker, true), fromW, toW, curve)->SetTime(time));
    steps->Add(QvnAnim::MakeTween<float>(QvnAnim::UI::Height(marker, true), fromH, toH, curve)->SetTime(time));
    return steps;
}

} // namespace

CQvnUICampoDemarcaciones::CQvnUICampoDemarcaciones()
{
    QvnUI::SetImageAndSize(this, "on", "alineacion\\demarcacion_campo", kPitchWhite);
}

int32_t CQvnUICampoDemarcaciones::RatingNumber(float rating)
{
    return static_cast<int32_t>(std::lround(rating * 100.0f));
}

int32_t CQvnUICampoDemarcaciones::LevelOf(CQvnJugador* player, int32_t demarcation)
{
    if (!player)
        return 2;
    if (player->GetDemarcacion(0) == demarcation)
        return 0;
    return player->SeDesenvuelveEnDemarcacion(demarcation) ? 1 : 2;
}

CQvnUICampoDemarcaciones::SIcon CQvnUICampoDemarcaciones::AddIcon(int32_t demarcation, int32_t number, int32_t level,
                                                                  int32_t slot, bool selected)
{
    SIcon icon;
    icon.level = level < 0 || level > 2 ? 2 : level;
    icon.number = number;
    icon.demarcation = demarcation;
    const SLevelLook& look = kLevels[icon.level];
    SQvPoint p;
    if (m_pClub && slot != -1)
    {
        int32_t line = 0, lane = 0;
        m_pClub->GetTactica().GetCasilla(slot, line, lane);
        p.x = static_cast<float>(lane) / 11.0f + 1.0f / 22.0f;
        p.y = static_cast<float>(11 - line) / 12.0f + 1.0f / 24.0f;
    }
    else
        CQvnMain::GetPosicionCampo(demarcation, p);
    const float x = (m_fWidth - 30.0f) * p.x + 15.0f;
    const float y = (m_fHeight - 15.0f) * p.y + 7.5f;
    if (selected)
    {
        auto* overlay = new CQvEUIIcon();
        QvnUI::SetImageAndSize(overlay, "on", look.selected, kPitchWhite);
        overlay->m_fWidth *= look.overlayScale;
        overlay->m_fHeight *= look.overlayScale;
        QvnUI::SetPositionWithPivot(overlay, x, y, 4);
        overlay->SetEnabled(false);
        AddElement(overlay);
        icon.selected = overlay;
    }
    auto* marker = new CQvEUIIcon();
    QvnUI::SetImageAndSize(marker, "on", look.marker, kPitchWhite);
    QvnUI::SetPositionWithPivot(marker, x, y, 4);
    marker->SetEnabled(true);
    const CQvEString tip = CQvEString::FromFormat(
        "%s\n%s", CQvnMain::GetNombreDemarcacion(static_cast<uint32_t>(demarcation)).c_str(), Translate(look.text));
    marker->SetToolTip(tip.c_str());
    AddElement(marker);
    auto* label = new CQvEUILabel(CQvEString::FromFormat("%d", number).c_str());
    QvnUI::SetTextParamsTtf(label, "LatoBlack", 14, CQvEColor(0.0f, 0.0f, 0.0f, 1.0f));
    label->m_uPivot = label->m_uParentPivot = CQvEUIElement::ALIGN_CENTRE;
    label->m_vPos = look.numberOffset;
    label->SetEnabled(false);
    marker->AddElement(label);
    icon.marker = marker;
    m_arrIcons.Append(icon);
    return icon;
}

void CQvnUICampoDemarcaciones::ClearMarkers(bool atOnce)
{
    for (const SIcon& icon : m_arrIcons)
    {
        if (atOnce || !icon.marker)
        {
            for (CQvEUIElement* e : {icon.selected, icon.marker})
                if (e)
                {
                    RemoveElement(e);
                    delete e;
                }
            continue;
        }
        if (icon.selected)
        {
            RemoveElement(icon.selected);
            delete icon.selected;
        }
        CQvEUIElement* marker = icon.marker;
        marker->SetEnabled(false);
        marker->StopAnimations();
        marker->Animate(QvnAnim::FadeOutRecursive(marker, QvnAnim::SCubicBezier())->SetTime(0.25f), [marker] {
            if (g_pQvEUI)
                g_pQvEUI->RemoveElement(marker, true, true);
        });
    }
    m_arrIcons.SetCount(0);
}

void CQvnUICampoDemarcaciones::FadeInMarkers()
{
    for (const SIcon& icon : m_arrIcons)
        if (icon.marker)
            icon.marker->AddAnimation(QvnAnim::FadeInFrom(icon.marker, 0.0f, QvnAnim::SCubicBezier())->SetTime(0.25f));
}

void CQvnUICampoDemarcaciones::ShowPlayer(CQvnJugador* player)
{
    const bool hadPlayer = m_pPlayer != nullptr;
    ClearMarkers(hadPlayer);
    if (player)
    {
        CQvnEquipo* club = player->GetEquipo();
        const int32_t index = player->GetTitularidad();
        const int32_t playing =
            club && index >= 0 && index < 11 ? club->GetTactica().GetDemarcacionParaIndice(index) : 0;
        for (int32_t d : kDemarcaciones)
        {
            const float rating = club ? club->GetRendimientoJugadorEnDemarcacion(player, d, true, true) : 0.0f;
            AddIcon(d, RatingNumber(rating), LevelOf(player, d), -1, club && playing == d);
        }
    }
    if (!hadPlayer)
        FadeInMarkers();
    m_pClub = nullptr;
    m_pPlayerOver = nullptr;
    m_pPlayer = player;
}

void CQvnUICampoDemarcaciones::ShowEsquema(CQvnEquipo* club)
{
    const bool same = club == m_pClub;
    ClearMarkers(same);
    m_pClub = club;
    if (club)
        for (int32_t slot = 0; slot < CQvnTactica::kNumIndices; ++slot)
        {
            const int32_t d = club->GetTactica().GetDemarcacionParaIndice(slot);
            CQvnJugador* p = club->GetJugadorPorTitularidad(static_cast<uint32_t>(slot));
            const float rating = p ? club->GetRendimientoJugador(p) : 0.0f;
            const SIcon icon = AddIcon(d, RatingNumber(rating), LevelOf(p, d), slot, false);
            CQvEUIElement* marker = icon.marker;
            marker->SetAttrObject("player", p, "Jugador");
            marker->SetAttrNumber("origW", static_cast<int64_t>(std::lround(marker->m_fWidth)));
            marker->SetAttrNumber("origH", static_cast<int64_t>(std::lround(marker->m_fHeight)));
            marker->SetCallback(OnEnterMouse, &OnMarkerEnter, this);
            marker->SetCallback(OnExitMouse, &OnMarkerExit, this);
        }
    if (!same)
        FadeInMarkers();
    m_pPlayer = nullptr;
    m_pPlayerOver = nullptr;
}

void CQvnUICampoDemarcaciones::OnMarkerEnter(CQvEUIElement* marker, void* pitch)
{
    auto* self = static_cast<CQvnUICampoDemarcaciones*>(pitch);
    const float w = AttrFloat(marker, "origW");
    const float h = AttrFloat(marker, "origH");
    marker->StopAnimations();
    auto* steps = QvnAnim::CQvnAnimSequencerSequencial::Create();
    steps->Add(Resize(marker, w, h, w * 1.3f, h * 1.3f, 0.125f));
    steps->Add(Resize(marker, w * 1.3f, h * 1.3f, w * 1.2f, h * 1.2f, 0.125f));
    marker->AddAnimation(steps);
    self->m_pPlayerOver = static_cast<CQvnJugador*>(marker->GetAttrObject("player", "Jugador"));
    self->FireEvent(OnChangeValue);
}

void CQvnUICampoDemarcaciones::OnMarkerExit(CQvEUIElement* marker, void* pitch)
{
    auto* self = static_cast<CQvnUICampoDemarcaciones*>(pitch);
    self->m_pPlayerOver = nullptr;
    marker->StopAnimations();
    marker->AddAnimation(Resize(marker, marker->m_fWidth, marker->m_fHeight, AttrFloat(marker, "origW"),
                                AttrFloat(marker, "origH"), 0.25f));
    self->FireEvent(OnChangeValue);
}

CQvEUIElement* CQvnUICampoDemarcaciones::BuildContainer(CQvnUICampoDemarcaciones* pitch, const CQvEString& title)
{
    auto* frame = new CQvEUIFrame(0.0f, 0.0f, 250.0f, 375.0f, "");
    CQvEUIImage& on = frame->GetOrCreateState("on");
    on.m_uPaint = CQvEUIImage::E_BOX_FILLED;
    on.m_tColorFill = CQvEColor(0.0f, 0.0f, 0.0f, 0.7333333f);
    frame->m_uFlags &= ~CQvEUIElement::FLAG_CLIP_CHILDREN;
    CQvnUIShine::Add(frame, -56.0f, false);
    if (pitch)
    {
        frame->AddElement(pitch);
        pitch->m_uPivot = pitch->m_uParentPivot = CQvEUIElement::ALIGN_TOP_CENTRE;
        pitch->m_vPos = CQvEVector2(0.0f, 44.0f);
    }
    auto* label = new CQvEUILabel(title.IsEmpty() ? Translate("SCR_ALINEACION_CAMPO_TITLE") : title.c_str());
    QvnUI::SetTextParamsTtf(label, "LatoRegular", 20, kPitchWhite);
    label->m_uPivot = label->m_uParentPivot = CQvEUIElement::ALIGN_TOP_CENTRE;
    label->m_vPos = CQvEVector2(0.0f, 8.0f);
    label->SetEnabled(false);
    frame->AddElement(label);
    return frame;
}
