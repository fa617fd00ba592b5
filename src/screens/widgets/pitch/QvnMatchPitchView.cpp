#include "screens/widgets/pitch/QvnMatchPitchView.h"

#include <algorithm>
#include <cmath>

#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "club/QvnTactica.h"
#include "matchsim/QvnPartePartido.h"
#include "matchsim/QvnPartido.h"
#include "screens/QvnUI.h"
#include "screens/widgets/pitch/QvnUIMiniCampo.h"
#include "ui/QvEUIElement.h"
#include "ui/controls/QvEUIIcon.h"

namespace {

const CQvEColor kViewWhite(1.0f, 1.0f, 1.0f, 1.0f);

// The pitch's far and near edges in the view: y, left x and right x.
constexpr float kFarY = 23.0f, kFarLeft = 63.0f, kFarRight = 546.0f;
constexpr float kNearY = 676.0f, kNearLeft = 57.0f, kNearRight = 578.0f;

CQvEUIIcon* MarkIcon(const char* image, const CQvEVector2& centre)
{
    auto* icon = new CQvEUIIcon();
    icon->m_Name = image;
    QvnUI::SetImageAndSize(icon, "on", image, kViewWhite);
    QvnUI::SetPositionWithPivot(icon, centre, 4);
    icon->SetEnabled(false);
    return icon;
}

bool InEither(const CQvnPartido* match, const CQvnJugador* player, TEventos (CQvnPartido::*list)(bool) const)
{
    return CQvnPartePartido::IsInside(player, (match->*list)(true)) ||
           CQvnPartePartido::IsInside(player, (match->*list)(false));
}

} // namespace

void AddPlayerMarks(CQvEUIElement* view, CQvnEquipo* club, const CQvnPartido* match, CQvnJugador* player,
                    const CQvEVector2& point)
{
    if (!view || !player)
        return;
    const char* left = nullptr;
    const char* right = nullptr;
    if (match)
    {
        if (InEither(match, player, &CQvnPartido::GetAmarillas))
            left = "partido\\shirt_tarjeta_amarilla";
        const bool twice = CQvnPartePartido::TimesInside(player, match->GetAmarillas(true)) > 1 ||
                           CQvnPartePartido::TimesInside(player, match->GetAmarillas(false)) > 1;
        const bool red = InEither(match, player, &CQvnPartido::GetRojas);
        if (red || twice || InEither(match, player, &CQvnPartido::GetExpulsados))
            right = red ? "partido\\shirt_tarjeta_roja" : "partido\\shirt_tarjeta_amarilla";
    }
    if (player->GetDiasLesionado() != 0)
        right = "partido\\shirt_lesionado";
    if (left)
        view->AddElement(MarkIcon(left, CQvEVector2(point.x - 20.0f, point.y - 55.0f)));
    if (right)
        view->AddElement(MarkIcon(right, CQvEVector2(point.x + 20.0f, point.y - 55.0f)));
    if (!match)
        return;
    const bool home = !club || match->GetEquipoLocalId() == club->m_iId;
    bool off = false, on = false;
    const auto decide = [&](const TCambios& records) {
        for (const SCambioPartido& c : records)
        {
            if (off || on)
                return;
            if (c.jugadorSale == player)
                off = true;
            else if (c.jugadorEntra == player)
                on = true;
        }
    };
    decide(match->GetCambios(home));
    // The changes of the present line-up the record works out, once it has taken its line-ups.
    if (!off && !on && club && !match->GetTitularesRegistrados(home).empty())
    {
        TCambios pending;
        match->CalcularCambios(club, match->GetTitularesRegistrados(home), match->GetSuplentesRegistrados(home),
                               pending, 0);
        decide(pending);
    }
    if (CQvnPartePartido::IsInside(player, match->GetExpulsados(home)))
    {
        off = true;
        on = false;
    }
    if (off || on)
        view->AddElement(MarkIcon(off ? "partido\\arrow_player_out" : "partido\\arrow_player_in",
                                  CQvEVector2(point.x - 27.0f, point.y)));
}

void BuildMatchPitch(CQvEUIElement* view, CQvnEquipo* club, const CQvnPartido* match, bool home, bool mirrored,
                     bool badge)
{
    if (!view)
        return;
    auto* pitch = new CQvEUIIcon();
    QvnUI::SetImageAndSize(pitch, "on", "partido\\campo_back", kViewWhite);
    pitch->SetEnabled(false);
    view->m_fWidth = pitch->m_fWidth;
    view->m_fHeight = pitch->m_fHeight;
    auto* shadow = new CQvEUIIcon();
    QvnUI::SetImageAndSize(shadow, "on", "partido\\campo_sombra", kViewWhite);
    QvnUI::SetAlpha(shadow, 0.5f);
    QvnUI::SetPositionWithPivot(shadow, 25.0f, view->m_fHeight - 15.0f, 6);
    shadow->SetEnabled(false);
    view->AddElement(shadow);
    view->AddElement(pitch);
    static const char* const kStyles[4] = {"partido\\campo_posesion", "partido\\campo_contra_ataque",
                                           "partido\\campo_directo", "partido\\campo_mixto"};
    const int32_t style = club ? club->GetTactica().m_iEstiloJuego : -1;
    auto* overlay = new CQvEUIIcon();
    QvnUI::SetImageAndSize(overlay, "on", kStyles[style >= 0 && style < 4 ? style : 0], kViewWhite);
    overlay->m_vPos = CQvEVector2(mirrored ? -5.0f : 30.0f, 0.0f);
    overlay->SetVisible(style >= 0 && style < 4);
    overlay->SetEnabled(false);
    pitch->AddElement(overlay);
    if (mirrored)
        for (CQvEUIElement* e : {static_cast<CQvEUIElement*>(pitch), static_cast<CQvEUIElement*>(overlay)})
            e->GetOrCreateState("on").m_uPaint = CQvEUIImage::E_BITMAP_MIRROR_X;
    if (!club)
        return;
    const float w = view->m_fWidth;
    const float farLeft = mirrored ? w - kFarRight : kFarLeft;
    const float farRight = mirrored ? w - kFarLeft : kFarRight;
    const float nearLeft = mirrored ? w - kNearRight : kNearLeft;
    const float nearRight = mirrored ? w - kNearLeft : kNearRight;
    const uint32_t squad = club->GetNumJugadores();
    const uint32_t count = squad < 12 ? squad : 11;
    const CQvnTactica& tactica = club->GetTactica();
    const TQvEDArray<TPlayerPos>* custom = tactica.m_iNumPredefEsquema == QVN_ESQ_PERSONALIZADO
                                               ? tactica.GetEsquemaPersonalizado(tactica.m_uEsquemaPersSel)
                                               : nullptr;
    for (uint32_t i = 0; i < count; ++i)
    {
        CQvnJugador* player = club->GetJugadorPorTitularidad(i);
        if (!player)
            continue;
        int32_t line = 0, lane = 0;
        if (tactica.m_iNumPredefEsquema == QVN_ESQ_PERSONALIZADO)
        {
            if (custom && i < custom->count)
            {
                line = (*custom)[i].x;
                lane = (*custom)[i].y;
            }
        }
        else
            CQvnTactica::GetCasillaFromEsquema(tactica.m_iNumPredefEsquema, static_cast<int32_t>(i), line, lane);
        const CQvEVector2 far(farLeft + (static_cast<float>(lane) + 0.5f) * (farRight - farLeft) / 11.0f, kFarY);
        const CQvEVector2 near(nearLeft + (static_cast<float>(lane) + 0.5f) * (nearRight - nearLeft) / 11.0f, kNearY);
        const CQvEVector2 d = far - near;
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        const CQvEVector2 unit = length > 0.0f ? CQvEVector2(d.x / length, d.y / length) : CQvEVector2(0.0f, 0.0f);
        const float along = length / 12.0f * (static_cast<float>(line) + 0.5f);
        const CQvEVector2 point(near.x + unit.x * along, near.y + unit.y * along);
        AddPlayerMarks(view, club, match, player, point);
        auto* shirt = new CQvnUIMiniShirt();
        BuildMiniShirt(shirt, player, home, false, badge);
        QvnUI::SetPositionWithPivot(shirt, point.x, point.y - 30.0f, 4);
        shirt->SetEnabled(false);
        view->AddElement(shirt);
    }
}
