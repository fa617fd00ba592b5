// The fitness coach's automatic collective training.
#include "club/QvnEquipo.h"
#include "club/ports/QvnMatchPort.h"
#include "club/staff/QvnEmpleado.h"
#include "core/QvECrc32.h"
#include "core/QvEProfiler.h"

namespace {
// Sessions of group A (aggression, pressing, keeping the ball, offside
// trap, clearances); the others are group B.
bool EsGrupoA(int32_t tipo) { return tipo == 0 || tipo == 1 || tipo == 4 || tipo == 6 || tipo == 8; }

void AsignarGrupo(CQvnEntrenamientoColectivo& plan, bool grupoA, uint32_t queridas)
{
    uint32_t asignadas = 0;
    while (asignadas < queridas)
    {
        if (plan.GetTotalSesionesAsignadas() >= plan.GetTotalSesionesDisponible())
            return;
        uint32_t delGrupo = 0;
        for (uint32_t i = 0; i < plan.m_arrSesiones.count; ++i)
            delGrupo += EsGrupoA(plan.m_arrSesiones[i]) == grupoA ? 1 : 0;
        if (delGrupo >= 5)
            return;
        const int32_t k = static_cast<int32_t>(RandomNext() % 10);
        if (EsGrupoA(k) != grupoA || plan.IsSesionAsignada(k))
            continue;
        plan.SetSesion(k, true);
        ++asignadas;
    }
}
} // namespace

void CQvnEmpleadoPreparadorFisico::AsignarEntrenamientoColectivo(CQvnEquipo* equipo, int32_t modo)
{
    if (!equipo)
        return;
    CQvnEntrenamientoColectivo& plan = equipo->m_tEntrenamientoColectivo;
    while (plan.m_arrSesiones.count > 0)
        plan.SetSesion(plan.m_arrSesiones[0], false);
    const uint32_t n = plan.GetTotalSesionesDisponible();
    uint32_t a, b;
    switch (modo)
    {
    case 0:
        a = 0;
        b = n < 5 ? n : 5;
        break;
    case 1:
        a = 1;
        b = (n - 1) < 5u ? n - 1 : 5; // unsigned: with no session it asks for 5
        break;
    case 2:
        a = n % 2 == 0 ? (n > 0 ? n / 2 - 1 : 0) : (n - 1) / 2;
        b = n % 2 == 0 ? n / 2 + 1 : (n + 1) / 2;
        break;
    case 3:
        a = (n - 1) < 5u ? n - 1 : 5;
        b = 1;
        break;
    case 4:
        a = n < 5 ? n : 5;
        b = 0;
        break;
    default: return;
    }
    AsignarGrupo(plan, true, a);
    AsignarGrupo(plan, false, b);
}

int32_t CQvnEmpleadoPreparadorFisico::CalcularEquilibrio(CQvnEquipo* equipo)
{
    if (!equipo)
        return 2;
    const CQvnEntrenamientoColectivo& plan = equipo->m_tEntrenamientoColectivo;
    uint32_t a = 0, b = 0;
    for (uint32_t i = 0; i < plan.m_arrSesiones.count; ++i)
        (EsGrupoA(plan.m_arrSesiones[i]) ? a : b) += 1;
    if (a == 0 || b == 0)
        return 2;
    if (a == 1 && b >= 3)
        return 1;
    return b < a ? 3 : 2;
}

int32_t CQvnEmpleadoPreparadorFisico::ElegirModoEntrenamiento(CQvnEquipo* equipo, const CQvnPartido* partido)
{
    SQvnDatosEncuentro e;
    if (!equipo || !QvnMatchPort().GetDatosEncuentro(partido, equipo, e) || !e.rival)
        return -1;
    const int32_t h = e.local ? 1 : 0;
    const int32_t base = 1 - h;
    int32_t modo = base;
    constexpr uint32_t kVuelta = 0x4;
    const int32_t m = (e.flags & kVuelta) ? e.golesIdaPropios - e.golesIdaRival : 0;
    if (!equipo->IsUserManaged() || (e.rival->IsUserManaged() && e.local))
    {
        if (m == 3)
            modo = base * 2;
        else if (m == 2)
            modo = base + 1;
        else
        {
            const float d = equipo->GetRendimientoTitulares(partido) - e.rival->GetRendimientoTitulares(partido);
            if (d < -0.04f)
                modo = base + 1;
            else
                modo = base + 2 + (d > 0.04f ? 1 : 0);
        }
    }
    else
    {
        if (m == 3)
            modo = 0;
        else if (m != 2)
        {
            const int32_t eq = CalcularEquilibrio(e.rival);
            modo = eq == 1 ? 4 : eq == 2 ? 3 : 2;
        }
    }
    return modo;
}

void CQvnEmpleadoPreparadorFisico::SeleccionarEntrenamientoColectivoAuto(CQvnEquipo* equipo, const CQvnPartido* partido)
{
    CQvEProfileScope scope("CQvnEmpleadoPreparadorFisico::SeleccionarEntrenamientoColectivoAuto");
    const int32_t modo = ElegirModoEntrenamiento(equipo, partido);
    if (modo >= 0)
        AsignarEntrenamientoColectivo(equipo, modo);
}
