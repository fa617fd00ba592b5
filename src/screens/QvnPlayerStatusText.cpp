#include "screens/QvnPlayerStatusText.h"

#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "club/offers/QvnOferta.h"
#include "club/ports/QvnWorldPort.h"
#include "core/QvETranslate.h"
#include "core/QvnScreenName.h"
#include "screens/QvnCurrentGame.h"

namespace {

CQvEColor Rgb(int r, int g, int b)
{
    return CQvEColor(static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
                     1.0f);
}

bool OwnClub(const CQvnJugador* j, const CQvnEquipo* club) { return club && j->m_iEquipo == club->m_iId; }

} // namespace

bool IsPlayerSold(const CQvnJugador* player, const CQvnEquipo* club)
{
    const CQvnOferta* accepted = player ? player->GetOfertaAceptada() : nullptr;
    if (!accepted)
        return false;
    const CQvnEquipo* buyer = QvnWorldPort().GetEquipo(static_cast<int32_t>(accepted->m_uEquipo));
    if (buyer != club)
        return true;
    for (uint32_t id : accepted->m_arrJugadores)
        if (id == player->m_uId)
            return true;
    return false;
}

CQvEString GetPlayerStatus(CQvnJugador* j, bool onSquadScreen, CQvEColor& colour)
{
    colour = Rgb(221, 221, 221);
    if (!j)
        return CQvEString(Translate("SCR_PLANTILLA_STATUS_DEFAULT"));
    CQvnEquipo* club = QvnCurrentEquipo();
    const bool own = OwnClub(j, club);
    const auto status = [&colour](const char* key, const CQvEColor& c) {
        colour = c;
        return CQvEString(Translate(key));
    };
    const CQvnOferta* accepted = j->GetOfertaAceptada();
    if (!own && club && accepted && static_cast<int32_t>(accepted->m_uEquipo) == club->m_iId)
        return status("SCR_PLANTILLA_STATUS_NUEVO", Rgb(89, 210, 120));
    if (j->GetEquipoCedente())
        return status("SCR_PLANTILLA_STATUS_EN_CAL_CEDIDO", Rgb(163, 166, 88));
    if (j->TieneRenovacionPendiente())
        return status("SCR_PLANTILLA_STATUS_EVALUANDO", Rgb(210, 146, 89));
    const bool listed = static_cast<bool>(j->m_bTransferible);
    if (own && listed && j->m_bCedible)
        return status("SCR_PLANTILLA_STATUS_TRANS_CED", Rgb(233, 238, 110));
    if (own && listed)
        return status("SCR_PLANTILLA_STATUS_TRANSFERIBLE", Rgb(88, 114, 166));
    if (own && j->m_bCedible)
        return status("SCR_PLANTILLA_STATUS_CEDIBLE", Rgb(180, 149, 231));
    if (own && j->m_bJuvenil && j->GetTitularidad() != -1)
        return status(onSquadScreen ? "SCR_PLANTILLA_STATUS_PROMOTED" : "SCR_PLANTILLA_STATUS_PROMOTED_JUVENILES",
                      Rgb(89, 210, 120));
    if (j->GetEdad() >= 36)
        return status("SCR_PLANTILLA_STATUS_RETIRA", Rgb(210, 146, 89));
    if (IsPlayerSold(j, club))
        return status("SCR_PLANTILLA_STATUS_FICHADO", Rgb(210, 145, 89));
    if (j->GetYearsContrato() <= 1)
        return status("SCR_PLANTILLA_STATUS_ABANDONA", Rgb(210, 145, 89));
    return CQvEString(Translate("SCR_PLANTILLA_STATUS_DEFAULT"));
}

CQvEString GetPlayerStatusText(CQvnJugador* player)
{
    CQvEColor colour;
    return GetPlayerStatus(player, QvnCurrentScreenName() == QvnScreenName::kPlantilla, colour);
}
