#include "screens/widgets/QvnTransferRules.h"

#include "assistant/QvnSIP.h"
#include "club/QvnCalendarPort.h"
#include "club/QvnDirectorDeportivo.h"
#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "club/QvnOferta.h"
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

uint32_t QvnTransfer::SlotsUsed(CQvnEquipo* club)
{
    if (!club)
        return 0;
    return CQvnEmpleadoDirectorDeportivo::GetNumOfertasAbiertas(club) +
           CQvnEmpleadoDirectorDeportivo::GetNumAnalisis(club);
}

int64_t QvnTransfer::RestOfSeason(int64_t salary)
{
    const uint32_t total = QvnCalendarPort().GetTotalSemanas();
    const uint32_t week = QvnCalendarPort().GetSemanaActual();
    if (total == 0)
        return salary;
    const uint32_t left = week < total ? total - week : 0;
    return static_cast<int64_t>(static_cast<double>(salary) * static_cast<double>(left) / static_cast<double>(total));
}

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
