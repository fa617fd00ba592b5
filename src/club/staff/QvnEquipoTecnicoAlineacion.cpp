// The technical staff's automatic line-up.
#include <algorithm>
#include <vector>

#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "club/ports/QvnWorldPort.h"
#include "club/staff/QvnEmpleado.h"
#include "core/QvEProfiler.h"

namespace {
struct SPuesto
{
    TQvEDArray<CQvnJugador*> candidatos;
    CQvnJugador* elegido = nullptr;
    int32_t demarcacion = QVN_DEMARCACION_INDEFINIDA;
};

int32_t DemarcacionPuesto(CQvnEquipo* equipo, uint32_t indice)
{
    if (indice < 11)
        return equipo->GetTactica().GetDemarcacionParaIndice(static_cast<int32_t>(indice));
    const int32_t d = equipo->m_arrJugadores[indice]->GetDemarcacion(0);
    return d == 0 ? QVN_DEMARCACION_INDEFINIDA : d;
}

bool Elegido(const std::vector<SPuesto>& puestos, const CQvnJugador* j)
{
    for (const SPuesto& p : puestos)
        if (p.elegido == j)
            return true;
    return false;
}

int32_t IndiceEnPlantillaEquipoTecnicoAlineacion(CQvnEquipo* equipo, const CQvnJugador* j)
{
    for (uint32_t k = 0; k < equipo->GetNumJugadores(); ++k)
        if (equipo->m_arrJugadores[k] == j)
            return static_cast<int32_t>(k);
    return -1;
}

void Colocar(CQvnEquipo* equipo, CQvnJugador* j, uint32_t indice)
{
    const int32_t k = IndiceEnPlantillaEquipoTecnicoAlineacion(equipo, j);
    if (k >= 0 && static_cast<uint32_t>(k) != indice)
        equipo->SwapTitularidades(j, equipo->m_arrJugadores[indice]);
}

bool PasaNivel(CQvnJugador* j, int32_t nivel, int32_t d, const TQvEDArray<int32_t>& alternativas)
{
    switch (nivel)
    {
    case 0: return j->GetDemarcacion(0) == d;
    case 1: return j->SeDesenvuelveEnDemarcacion(d);
    case 2:
        for (uint32_t a = 0; a < alternativas.count; ++a)
            if (j->SeDesenvuelveEnDemarcacion(alternativas[a]))
                return true;
        return false;
    case 4: return j->GetPosicion() == CQvnTactica::GetPosicionFromDemarcacion(d);
    case 6: return true;
    default: return false;
    }
}

void PorNiveles(CQvnEquipo* equipo, const char* competicion, CQvnEmpleado* staff, std::vector<SPuesto>& puestos)
{
    for (int32_t nivel = 0; nivel <= 6; ++nivel)
    {
        bool completo = true;
        for (uint32_t s = 0; s < puestos.size(); ++s)
        {
            SPuesto& p = puestos[s];
            if (p.elegido)
                continue;
            const int32_t d = DemarcacionPuesto(equipo, s);
            TQvEDArray<int32_t> alternativas;
            CQvnEmpleadoEquipoTecnico::GetDemarcacionesAlternativas(d, alternativas);
            // The squad may be reordered by the swaps: walk a copy.
            const TQvEDArray<CQvnJugador*> plantilla = equipo->m_arrJugadores;
            for (uint32_t k = 0; k < plantilla.count; ++k)
            {
                CQvnJugador* j = plantilla[k];
                if (j->CanPlay(competicion) && !Elegido(puestos, j) && PasaNivel(j, nivel, d, alternativas))
                    p.candidatos.Append(j);
            }
            if (p.candidatos.count == 0)
            {
                completo = false;
                continue;
            }
            CQvnJugador* mejor = p.candidatos[0];
            for (uint32_t c = 1; c < p.candidatos.count; ++c)
                if (CQvnEmpleadoEquipoTecnico::IsMejorParaPuesto(staff, p.candidatos[c], mejor, d,
                                                                 static_cast<int32_t>(s)))
                    mejor = p.candidatos[c];
            p.elegido = mejor;
            Colocar(equipo, mejor, s);
        }
        if (completo)
            return;
    }
}

// Room on the stack for the usual squad, a heap block for a larger one.
template <class T, size_t N> class TEspacio
{
public:
    explicit TEspacio(size_t n) : m_p(n <= N ? m_aLocal : (m_vec.resize(n), m_vec.data())) { std::fill_n(m_p, n, T()); }
    T& operator[](size_t i) { return m_p[i]; }
    T* data() { return m_p; }

private:
    T m_aLocal[N];
    std::vector<T> m_vec;
    T* m_p;
};

void PorRendimiento(CQvnEquipo* equipo, const char* competicion, std::vector<SPuesto>& puestos)
{
    // Nobody moves until the end: each footballer's performance at each of
    // the slots' demarcations is worked out once, in a table by squad index
    // and demarcation, and who can play is asked once.
    const uint32_t n = equipo->m_arrJugadores.count;
    TEspacio<CQvnJugador*, 48> plantilla(n);
    std::copy_n(equipo->m_arrJugadores.begin(), n, plantilla.data());
    const uint32_t nPuestos = static_cast<uint32_t>(puestos.size());
    int32_t demarcaciones[18];
    uint32_t columna[18];
    uint32_t nDem = 0;
    for (uint32_t s = 0; s < nPuestos; ++s)
    {
        const int32_t d = DemarcacionPuesto(equipo, s);
        puestos[s].demarcacion = d;
        uint32_t c = 0;
        while (c < nDem && demarcaciones[c] != d)
            ++c;
        if (c == nDem)
            demarcaciones[nDem++] = d;
        columna[s] = c;
    }
    TEspacio<float, 48 * 18> valores(static_cast<size_t>(n) * nDem);
    // Each footballer who can play is a candidate for every slot of the
    // demarcation he performs best in, in squad order.
    TEspacio<uint8_t, 48> puede(n);
    TEspacio<int32_t, 48> mejorDe(n);
    // The squad index of each slot's chosen footballer (-1: none).
    int32_t elegido[18];
    std::fill_n(elegido, 18, -1);
    TEspacio<uint8_t, 48> tomado(n);
    // The form's card bonus and the cover bonus read the starters: once for
    // the whole squad.
    CQvnFormaLote formas;
    CQvnEquipo::SLecturaPlantilla lectura(formas);
    for (uint32_t k = 0; k < n; ++k)
    {
        CQvnJugador* j = plantilla[k];
        puede[k] = j->CanPlay(competicion) ? 1 : 0;
        if (!puede[k])
            continue;
        float* fila = &valores[static_cast<size_t>(k) * nDem];
        equipo->GetRendimientosEnDemarcaciones(j, demarcaciones, nDem, fila, lectura);
        float mejor = 0.0f;
        int32_t dMejor = QVN_DEMARCACION_PORTERO;
        for (uint32_t s = 0; s < nPuestos; ++s)
        {
            const float r = fila[columna[s]];
            if (r > mejor)
            {
                mejor = r;
                dMejor = puestos[s].demarcacion;
            }
        }
        mejorDe[k] = dMejor;
    }
    auto rendimiento = [&](uint32_t k, uint32_t s) { return valores[static_cast<size_t>(k) * nDem + columna[s]]; };
    // Slot o's candidates, each weighed for slot s.
    auto recorrer = [&](uint32_t s, uint32_t o) {
        const int32_t d = puestos[o].demarcacion;
        for (uint32_t k = 0; k < n; ++k)
        {
            if (!puede[k] || mejorDe[k] != d || tomado[k])
                continue;
            if (elegido[s] < 0 || rendimiento(k, s) > rendimiento(static_cast<uint32_t>(elegido[s]), s))
            {
                if (elegido[s] >= 0)
                    tomado[static_cast<uint32_t>(elegido[s])] = 0;
                elegido[s] = static_cast<int32_t>(k);
                tomado[k] = 1;
            }
        }
    };
    const uint32_t titulares = std::min<uint32_t>(nPuestos, 11);
    const uint32_t tramos[2][2] = {{0, titulares}, {titulares, nPuestos}};
    for (const auto& t : tramos)
    {
        for (uint32_t s = t[0]; s < t[1]; ++s)
            recorrer(s, s);
        // A slot left empty weighs every slot's candidates together: stopping
        // at the first slot with a free candidate put a spare goalkeeper in
        // defence while the defenders sat on the bench.
        for (uint32_t s = t[0]; s < t[1]; ++s)
        {
            if (elegido[s] >= 0)
                continue;
            for (uint32_t o = 0; o < nPuestos; ++o)
                recorrer(s, o);
        }
    }
    for (uint32_t s = 0; s < nPuestos; ++s)
        if (elegido[s] >= 0)
            puestos[s].elegido = plantilla[static_cast<uint32_t>(elegido[s])];
    // A slot still empty asks the club for an emergency player of the line:
    // a call-up from the youth pool, marked youth.
    for (uint32_t s = 0; s < nPuestos; ++s)
        if (!puestos[s].elegido)
        {
            TQvEDArray<int32_t> alternativas;
            CQvnEmpleadoEquipoTecnico::GetDemarcacionesAlternativas(puestos[s].demarcacion, alternativas);
            const int32_t linea = CQvnTactica::GetPosicionFromDemarcacion(puestos[s].demarcacion);
            if (CQvnJugador* urgente = equipo->IncorporarJuvenil(linea, alternativas, true, 0))
            {
                urgente->m_bJuvenil = true;
                if (urgente->CanPlay(competicion))
                    puestos[s].elegido = urgente;
            }
        }
    for (uint32_t s = 0; s < nPuestos; ++s)
        if (puestos[s].elegido)
            Colocar(equipo, puestos[s].elegido, s);
}

// The passes fill the slots in order, so the bench can take the last
// eligible footballers while a starting slot keeps one who cannot play: such
// a slot takes a chosen substitute instead, by the levels' order of fit (the
// bench is one short then, never the side).
void TitularesDisponibles(CQvnEquipo* equipo, const char* competicion, CQvnEmpleado* staff,
                          std::vector<SPuesto>& puestos)
{
    const uint32_t titulares = std::min<uint32_t>(static_cast<uint32_t>(puestos.size()), 11);
    for (uint32_t s = 0; s < titulares; ++s)
    {
        SPuesto& p = puestos[s];
        if (p.elegido || equipo->m_arrJugadores[s]->CanPlay(competicion))
            continue;
        const int32_t d = DemarcacionPuesto(equipo, s);
        TQvEDArray<int32_t> alternativas;
        CQvnEmpleadoEquipoTecnico::GetDemarcacionesAlternativas(d, alternativas);
        int32_t banco = -1;
        for (int32_t nivel = 0; nivel <= 6 && banco < 0; ++nivel)
            for (uint32_t b = titulares; b < puestos.size(); ++b)
            {
                CQvnJugador* c = puestos[b].elegido;
                if (!c || !c->CanPlay(competicion) || !PasaNivel(c, nivel, d, alternativas))
                    continue;
                if (banco < 0 || CQvnEmpleadoEquipoTecnico::IsMejorParaPuesto(staff, c, puestos[banco].elegido, d,
                                                                              static_cast<int32_t>(s)))
                    banco = static_cast<int32_t>(b);
            }
        if (banco < 0)
            continue;
        p.elegido = puestos[banco].elegido;
        puestos[banco].elegido = nullptr;
        Colocar(equipo, p.elegido, s);
    }
}
// A squad with fewer than eleven who can play calls up its youth, the best
// first (a goalkeeper first when none of the squad's can play), as a leaving
// starter's replacement does: the slots are the squad's, so without them a
// short squad took the field short.
void CallUpYouth(CQvnEquipo* equipo, const char* competicion)
{
    for (;;)
    {
        uint32_t pueden = 0;
        bool portero = false;
        for (uint32_t k = 0; k < equipo->GetNumJugadores(); ++k)
            if (CQvnJugador* j = equipo->m_arrJugadores[k]; j->CanPlay(competicion))
            {
                ++pueden;
                portero = portero || j->GetPosicion() == QVN_POS_POR;
            }
        if (pueden >= 11)
            return;
        CQvnJugador* mejor = nullptr;
        for (uint32_t k = 0; k < equipo->m_arrJuveniles.count; ++k)
        {
            CQvnJugador* j = equipo->m_arrJuveniles[k];
            if (!j->CanPlay(competicion))
                continue;
            const bool falta = !portero && j->GetPosicion() == QVN_POS_POR;
            const bool faltaMejor = mejor && !portero && mejor->GetPosicion() == QVN_POS_POR;
            if (!mejor || (falta && !faltaMejor) ||
                (falta == faltaMejor && j->GetCalidad(QVN_DEMARCACION_INDEFINIDA, false) >
                                            mejor->GetCalidad(QVN_DEMARCACION_INDEFINIDA, false)))
                mejor = j;
        }
        if (!mejor)
            return;
        mejor->SetEquipo(equipo->m_iId, false, nullptr, false);
    }
}
} // namespace

void CQvnEmpleadoEquipoTecnico::ElegirAlineacion(CQvnEquipo* equipo, const char* competicion)
{
    if (!equipo)
        return;
    CallUpYouth(equipo, competicion);
    CQvnEmpleado* staff = QvnGetEmpleadoEquipo(equipo, E_EQUIPO_TECNICO);
    std::vector<SPuesto> puestos(std::min<uint32_t>(equipo->GetNumJugadores(), 18));
    if (staff && staff->GetSubtipo() == E_TIPO_EQUIPO_TECNICO_RENDIMIENTO)
        PorRendimiento(equipo, competicion, puestos);
    else
        PorNiveles(equipo, competicion, staff, puestos);
    TitularesDisponibles(equipo, competicion, staff, puestos);
}

void CQvnEmpleadoEquipoTecnico::SeleccionarAlineacionCorrecta(CQvnEquipo* equipo, const char* competicion)
{
    CQvEProfileScope scope("CQvnEmpleadoEquipoTecnico::SeleccionarAlineacionCorrecta");
    if (!equipo)
        return;
    ElegirAlineacion(equipo, competicion);
    const uint32_t n = std::min<uint32_t>(equipo->GetNumJugadores(), 11);
    for (uint32_t i = 0; i < n && i < equipo->GetNumJugadores(); ++i)
        equipo->m_arrJugadores[i]->GetMoral().ActualizarModificadorDemarcacion();
}

namespace {
// A starter's index asks for its tactic's demarcation; a substitute's for the
// first one of the footballer the team file lists there.
int32_t DemarcacionSustitucion(CQvnEquipo* equipo, int32_t indice)
{
    if (indice < 11)
        return equipo->GetTactica().GetDemarcacionParaIndice(indice);
    uint32_t id = 0;
    CQvnJugador* planeado =
        CQvnEmpleadoEquipoTecnico::GetIdAlineacionFichero(equipo, indice, id) ? QvnWorldPort().GetJugador(id) : nullptr;
    return planeado ? planeado->GetDemarcacion(0) : QVN_DEMARCACION_INDEFINIDA;
}
} // namespace

bool CQvnEmpleadoEquipoTecnico::SustituirPorPlaneado(CQvnEquipo* equipo, const char* competicion, int32_t i, int32_t d)
{
    // The team file's footballer for the index comes first while the club
    // keeps the file's scheme.
    uint32_t p = 0;
    const CQvnTactica& tactica = equipo->GetTactica();
    if (!GetIdAlineacionFichero(equipo, i, p) || tactica.m_iNumPredefEsquema != tactica.m_iEsquemaBD)
        return false;
    CQvnJugador* h = nullptr;
    for (uint32_t k = static_cast<uint32_t>(i); k < equipo->GetNumJugadores() && !h; ++k)
    {
        CQvnJugador* c = equipo->m_arrJugadores[k];
        if (c->m_uId == p && c->GetDiasLesionado() == 0 && c->CanPlay(competicion))
            h = c;
    }
    if (!h)
        return false;
    CQvnJugador* enIndice = equipo->m_arrJugadores[static_cast<uint32_t>(i)];
    if (h != enIndice)
        equipo->SwapTitularidades(h, enIndice);
    CQvnEmpleado* staff = QvnGetEmpleadoEquipo(equipo, E_EQUIPO_TECNICO);
    auto rendimiento = [equipo](CQvnJugador* j) { return equipo->GetRendimientoJugador(j); };
    auto disponible = [&](CQvnJugador* j) {
        return j->SeDesenvuelveEnDemarcacion(d) && rendimiento(j) > 0.0f && j->CanPlay(competicion);
    };
    bool noDisponible = rendimiento(h) == 0.0f || !h->CanPlay(competicion);
    bool cambiado = false;
    const uint32_t desde = static_cast<uint32_t>(std::max(i, 11));
    const TQvEDArray<CQvnJugador*> plantilla = equipo->m_arrJugadores;
    for (uint32_t k = desde; k < plantilla.count; ++k)
    {
        CQvnJugador* c = plantilla[k];
        if (c == h || !c->CanPlay(competicion))
            continue;
        const bool mejor = h->CanPlay(competicion) && disponible(c) && IsMejorParaPuesto(staff, c, h, d, i);
        if (mejor || (noDisponible && disponible(c)))
        {
            equipo->SwapTitularidades(c, h);
            h = c;
            noDisponible = false;
            cambiado = true;
        }
    }
    if (cambiado || !noDisponible)
        return true;
    // Nobody suits the place: the first who can play takes it, then anyone
    // who performs better.
    bool primero = true;
    for (uint32_t k = desde; k < plantilla.count; ++k)
    {
        CQvnJugador* c = plantilla[k];
        if (c == h)
            continue;
        const bool toma = primero ? rendimiento(c) > 0.0f && c->CanPlay(competicion) : rendimiento(c) > rendimiento(h);
        if (toma)
        {
            equipo->SwapTitularidades(c, h);
            h = c;
            primero = false;
        }
    }
    return true;
}

void CQvnEmpleadoEquipoTecnico::SustituirAutomaticamente(CQvnEquipo* equipo, const char* competicion, int32_t i)
{
    if (!equipo || i < 0 || static_cast<uint32_t>(i) >= equipo->GetNumJugadores())
        return;
    CQvnEmpleado* staff = QvnGetEmpleadoEquipo(equipo, E_EQUIPO_TECNICO);
    const int32_t d = DemarcacionSustitucion(equipo, i);
    auto rendimiento = [equipo](CQvnJugador* j) { return equipo->GetRendimientoJugador(j); };
    auto disponible = [&](CQvnJugador* j) {
        return j->SeDesenvuelveEnDemarcacion(d) && rendimiento(j) > 0.0f && j->CanPlay(competicion);
    };
    if (SustituirPorPlaneado(equipo, competicion, i, d))
        return;
    CQvnJugador* h = equipo->m_arrJugadores[static_cast<uint32_t>(i)];
    const TQvEDArray<CQvnJugador*> plantilla = equipo->m_arrJugadores;
    for (uint32_t k = static_cast<uint32_t>(i); k < plantilla.count; ++k)
    {
        CQvnJugador* c = plantilla[k];
        if (c == h || !c->CanPlay(competicion))
            continue;
        const bool mejor = disponible(c) && h->CanPlay(competicion) && IsMejorParaPuesto(staff, c, h, d, i);
        const bool sinTitular = (rendimiento(h) == 0.0f || !h->CanPlay(competicion)) &&
                                c->SeDesenvuelveEnDemarcacion(d) && rendimiento(c) > 0.0f;
        if (mejor || sinTitular)
        {
            equipo->SwapTitularidades(c, h);
            h = c;
        }
    }
    if (h->SeDesenvuelveEnDemarcacion(d) && h->CanPlay(competicion))
        return;
    const uint32_t desde = static_cast<uint32_t>(std::max(i, 11));
    auto primero = [&](auto&& cumple) -> CQvnJugador* {
        for (uint32_t k = desde; k < equipo->GetNumJugadores(); ++k)
        {
            CQvnJugador* c = equipo->m_arrJugadores[k];
            if (c != h && c->CanPlay(competicion) && cumple(c))
                return c;
        }
        return nullptr;
    };
    TQvEDArray<int32_t> alternativas;
    GetDemarcacionesAlternativas(d, alternativas);
    CQvnJugador* encontrado = nullptr;
    for (uint32_t a = 0; a < alternativas.count && !encontrado; ++a)
        encontrado = primero([&](CQvnJugador* c) { return c->SeDesenvuelveEnDemarcacion(alternativas[a]); });
    const int32_t linea = CQvnTactica::GetPosicionFromDemarcacion(d);
    if (!encontrado)
        encontrado = primero([&](CQvnJugador* c) { return c->GetPosicion() == linea; });
    // A managed club brings one of its own youth footballers into the squad,
    // where he takes nobody's place.
    if (!encontrado && equipo->IsUserManaged())
    {
        const TQvEDArray<CQvnJugador*> juveniles = equipo->m_arrJuveniles;
        const uint32_t k = ElegirSustituto(h, juveniles, equipo, competicion, false);
        if (k < juveniles.count && juveniles[k]->CanPlay(competicion))
        {
            juveniles[k]->SetEquipo(equipo->m_iId, false, nullptr, false);
            return;
        }
    }
    // A computer club calls up an emergency player of the line from the
    // youth pool, marked youth.
    if (!encontrado && !equipo->IsUserManaged())
        if (CQvnJugador* urgente = equipo->IncorporarJuvenil(linea, alternativas, true, 0))
        {
            urgente->m_bJuvenil = true;
            if (urgente->CanPlay(competicion))
                encontrado = urgente;
        }
    if (!encontrado)
        encontrado = primero([&](CQvnJugador* c) { return rendimiento(c) > 0.0f; });
    if (encontrado)
        equipo->SwapTitularidades(encontrado, h);
}

uint32_t CQvnEmpleadoEquipoTecnico::ElegirSustituto(CQvnJugador* s, const TQvEDArray<CQvnJugador*>& lista,
                                                    CQvnEquipo* equipo, const char* competicion, bool cualquiera)
{
    const uint32_t ninguno = lista.count;
    if (!s || !equipo || lista.count == 0)
        return ninguno;
    CQvnEmpleado* staff = QvnGetEmpleadoEquipo(equipo, E_EQUIPO_TECNICO);
    const int32_t j = IndiceEnPlantillaEquipoTecnicoAlineacion(equipo, s);
    const int32_t d = j >= 0 && j < 11 ? equipo->GetTactica().GetDemarcacionParaIndice(j) : s->GetDemarcacion(0);
    auto rendimiento = [equipo](CQvnJugador* c) { return equipo->GetRendimientoJugador(c); };
    uint32_t resultado = ninguno;
    uint32_t titular = 0;
    // The team file's footballer for the index holds it first.
    uint32_t p = 0;
    if (GetIdAlineacionFichero(equipo, j, p))
        for (uint32_t k = 0; k < lista.count; ++k)
            if (lista[k]->m_uId == p && lista[k]->GetDiasLesionado() == 0)
            {
                titular = k;
                if (lista[k]->CanPlay(competicion) && lista[k] != s)
                    resultado = k;
                break;
            }
    for (uint32_t k = 0; k < lista.count; ++k)
    {
        CQvnJugador* c = lista[k];
        CQvnJugador* h = lista[titular];
        if (c == h || !c->CanPlay(competicion) || !c->SeDesenvuelveEnDemarcacion(d) || rendimiento(c) <= 0.0f)
            continue;
        const bool mejor = h->CanPlay(competicion) && IsMejorParaPuesto(staff, c, h, d, j);
        const bool sinTitular = rendimiento(h) <= 0.0f || !h->CanPlay(competicion);
        if (mejor || sinTitular)
        {
            titular = k;
            resultado = k;
        }
    }
    // The range's first footballer holds the place by default: when he is the
    // right man he is the answer too, not "nobody" (else a fit reserve at the
    // head of the bench is never picked and the injured starter stays).
    CQvnJugador* h = lista[titular];
    if (h->SeDesenvuelveEnDemarcacion(d) && h->CanPlay(competicion))
        return h != s ? titular : resultado;
    auto primero = [&](auto&& cumple) -> int32_t {
        for (uint32_t k = 0; k < lista.count; ++k)
            if (lista[k]->CanPlay(competicion) && cumple(lista[k]))
                return static_cast<int32_t>(k);
        return -1;
    };
    TQvEDArray<int32_t> alternativas;
    GetDemarcacionesAlternativas(d, alternativas);
    int32_t k = -1;
    for (uint32_t a = 0; a < alternativas.count && k < 0; ++a)
        k = primero([&](CQvnJugador* c) { return c->SeDesenvuelveEnDemarcacion(alternativas[a]); });
    const int32_t linea = CQvnTactica::GetPosicionFromDemarcacion(d);
    if (k < 0)
        k = primero([&](CQvnJugador* c) { return c->GetPosicion() == linea; });
    if (k < 0 && cualquiera)
        k = primero([](CQvnJugador*) { return true; });
    if (k >= 0 && lista[static_cast<uint32_t>(k)] != s)
        resultado = static_cast<uint32_t>(k);
    return resultado;
}
