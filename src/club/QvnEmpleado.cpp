#include "club/QvnEmpleado.h"

#include <cstring>

#include "club/QvnClubHost.h"
#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"

float CQvnEmpleadoEquipoMedico::ReducirLesion(float dias, int32_t /*lesion*/, int32_t /*subtipo*/, float /*calidad*/,
                                              CQvnEquipo* /*equipo*/, uint32_t /*edad*/, bool /*recuperacion*/)
{
    // Pending: the medical team's reduction by subtype, quality and age; until
    // then treatment takes the days as they are.
    return dias;
}

CQvnEmpleado* QvnGetEmpleadoEquipo(CQvnEquipo* equipo, int32_t tipo)
{
    static CQvnEmpleado s_aDefecto[5];
    if (equipo && equipo->IsUserManaged())
        if (CQvnEmpleado* e = QvnClubHost().GetEmpleadoUsuario(equipo->GetUser(), tipo))
            return e;
    // Pending: the shared default employees of the staff model; until then a
    // plain employee of middle quality.
    if (tipo < 0 || tipo > 4)
        tipo = 0;
    s_aDefecto[tipo].m_iTipo = tipo;
    return &s_aDefecto[tipo];
}

CQvnJugador* CQvnEmpleadoEquipoTecnico::ElegirReemplazo(CQvnEquipo* equipo, int32_t indice)
{
    if (!equipo)
        return nullptr;
    const char* competicion = QvnClubHost().GetCompeticionProximoPartido(equipo);
    if (!competicion || std::strlen(competicion) < 2)
        competicion = "amistosa";
    const int32_t linea = equipo->GetTactica().GetPosicionParaIndice(indice);
    CQvnJugador* elegido = nullptr;
    float mejor = 0.0f;
    for (uint32_t k = 11; k < equipo->GetNumJugadores(); ++k)
    {
        CQvnJugador* j = equipo->m_arrJugadores[k];
        if (j->GetPosicion() != linea || !j->CanPlay(competicion))
            continue;
        const float r = equipo->GetRendimientoJugador(j);
        if (r > mejor)
        {
            mejor = r;
            elegido = j;
        }
    }
    // Pending: the youth list's turn, which moves the chosen youth footballer
    // into the club, comes with the club changes of footballers.
    return elegido;
}

void CQvnEmpleadoEquipoTecnico::SeleccionarTiradores(CQvnEquipo* /*equipo*/)
{
    // Pending: the technical staff's automatic takers; until then the lists
    // stay as the manager or the saved game left them.
}
