#include "screens/windows/QvnTransferRules.h"

#include "assistant/QvnSIP.h"
#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "club/offers/QvnOferta.h"
#include "club/ports/QvnCalendarPort.h"
#include "club/ports/QvnWorldPort.h"
#include "club/staff/QvnDirectorDeportivo.h"
#include "core/QvETranslate.h"
#include "game/QvnMain.h"
#include "game/QvnUser.h"

CQvnUser* QvnTransfer::ManagerUser() { return g_pQvnMain ? g_pQvnMain->GetCurrentUser() : nullptr; }

CQvnEquipo* QvnTransfer::ManagerClub()
{
    CQvnUser* user = ManagerUser();
    return user ? user->GetEquipo() : nullptr;
}

CQvnEmpleadoDirectorDeportivo* QvnTransfer::Director()
{
    CQvnUser* user = ManagerUser();
    return user ? dynamic_cast<CQvnEmpleadoDirectorDeportivo*>(user->GetEmpleado(kDirector)) : nullptr;
}

uint32_t QvnTransfer::SlotsUsed(CQvnEquipo* club) { return CQvnOferta::GetPlazasOcupadas(club); }

int64_t QvnTransfer::RestOfSeason(int64_t salary) { return CQvnOferta::GetCosteRestoTemporada(salary); }

bool QvnTransfer::IsLeaving(CQvnJugador* player, CQvnEquipo* managerClub)
{
    const CQvnOferta* accepted = player ? player->GetOfertaAceptada() : nullptr;
    if (!accepted || !managerClub)
        return false;
    if (static_cast<int32_t>(accepted->m_uEquipo) != managerClub->m_iId)
        return true;
    int32_t index = 0;
    return accepted->m_arrJugadores.Find(player->m_uId, index);
}

void QvnTransfer::Say(const char* key, int32_t category) { CQvnSIP::ShowDialog(CQvEString(Translate(key)), category); }

void QvnTransfer::SayFormatted(const char* key, int32_t category, std::initializer_list<SQvEFormatArg> args)
{
    CQvnSIP::ShowDialog(QvEFormatChecked(key, Translate(key), args), category);
}

uint32_t QvnTransfer::NextSeasonSquad(CQvnEquipo* club)
{
    if (!club)
        return 0;
    uint32_t n = 0;
    for (CQvnJugador* j : club->m_arrJugadores)
        if (j && !j->m_bJuvenil && j->GetEdad() <= 35 && j->GetYearsContrato() > 1 && !IsLeaving(j, club))
            ++n;
    for (const CQvnOferta* o : club->m_arrOfertas)
    {
        if (!o || o->m_bAnalisis || o->m_bCesion || o->m_iState != CQvnOferta::STATE_ACEPTADA)
            continue;
        const CQvnJugador* j = QvnWorldPort().GetJugador(o->m_uJugador);
        if (j && j->m_iEquipo != club->m_iId)
            ++n;
    }
    return n;
}
