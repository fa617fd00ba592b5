// What a played fixture leaves on the manager of each of its clubs.
#include <cstdlib>
#include <vector>

#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "game/QvnAssistantPort.h"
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
    if (tarjetas >= 3 && !partido->GetRojas(local).empty() && user->GetSIP())
    {
        bool veterano = false;
        for (CQvnJugador* j : propio->m_arrJugadores)
            veterano = veterano || j->GetRank() == E_RANK_VETERANO;
        if (!veterano)
            QvnAssistantPort().AddMessage(user->GetSIP(), kMensajeDisciplina, CQvnJParam(), {});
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

class CManagerResults final : public IQvnPartidoManager
{
public:
    void Resultado(CQvnPartido* fixture, bool local) override { ::Resultado(fixture, local); }
};
CManagerResults s_tManagerResults;
const bool s_bInstalado = (QvnSetPartidoManager(&s_tManagerResults), true);
} // namespace
