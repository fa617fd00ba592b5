// What a played fixture leaves on the manager of each of its clubs.
#include <cstdlib>
#include <vector>

#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "game/QvnAssistantLink.h"
#include "game/QvnUser.h"
#include "game/QvnValoracion.h"
#include "gamedata/QvnJObject.h"
#include "matchsim/QvnPartido.h"
#include "matchsim/QvnPartidoManager.h"

namespace {
constexpr uint32_t kMensajeDisciplina = 1173;

void Resultado(CQvnPartido* partido, bool local)
{
    CQvnEquipo* propio = partido->GetEquipo(local);
    CQvnEquipo* rival = partido->GetEquipo(!local);
    CQvnUser* user = propio ? propio->GetUser() : nullptr;
    if (!user || !rival)
        return;
    const int32_t favor = partido->GetGoles(local), contra = partido->GetGoles(!local);

    // His career record.
    CQvnUser::SStats& stats = user->m_tStats;
    ++stats.partidosJugados;
    if (favor > contra)
        ++stats.partidosGanados;
    else if (favor == contra)
        ++stats.partidosEmpatados;
    else
        ++stats.partidosPerdidos;

    // A rough match without a veteran to calm the squad.
    const size_t tarjetas = partido->GetAmarillas(local).size() + partido->GetRojas(local).size();
    if (tarjetas >= 3 && !partido->GetRojas(local).empty() && user->GetSIP() && QvnAssistantLink().pfnAddMessage)
    {
        bool veterano = false;
        for (CQvnJugador* j : propio->m_arrJugadores)
            veterano = veterano || j->GetRank() == E_RANK_VETERANO;
        if (!veterano)
            QvnAssistantLink().pfnAddMessage(user->GetSIP(), kMensajeDisciplina, CQvnJParam(), {});
    }

    // The board's and the fans' view of the result.
    CQvnValoracion* valoracion = user->m_pValoracion;
    if (!valoracion)
        return;
    const bool derbi = propio->m_sCiudad == rival->m_sCiudad && std::abs(propio->GetTipo() - rival->GetTipo()) <= 1;
    if (favor > contra)
    {
        valoracion->ModificarPartidoGanado();
        if (rival->GetTipo() == 0)
            valoracion->ModificarVictoriaAnteGrande();
        if (derbi)
            valoracion->ModificarVictoriaDerbi();
    }
    else if (favor == contra)
        valoracion->ModificarPartidoEmpatado();
    else
    {
        valoracion->ModificarPartidoPerdido();
        if (derbi)
            valoracion->ModificarDerrotaDerbi();
        if (partido->GetEquipoGolAgonico() == rival)
            valoracion->ModificarDerrotaUltimoMinuto();
    }
}

const bool s_bInstalado = [] {
    QvnPartidoManager().pfnResultado = Resultado;
    return true;
}();
} // namespace
