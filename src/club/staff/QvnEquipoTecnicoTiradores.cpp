// The technical staff's set-piece takers, shoot-out order, automatic roles
// and tactical balance. The staff's quality and subtype do not enter them.
#include <algorithm>

#include "club/QvnDemarcacionAbrev.h"
#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "club/ports/QvnMatchPort.h"
#include "club/staff/QvnEmpleado.h"

namespace {
using namespace qvn_dem;

struct SPlanLanzamiento
{
    int32_t tipo;
    int32_t demarcaciones[3];
    int32_t lineas[3];
};

const SPlanLanzamiento kPlan[6] = {
    {E_TIPO_LANZAMIENTO_FALTADIRECTA, {MCO, MPC, MCD}, {QVN_POS_MED, QVN_POS_DEF, QVN_POS_DEL}},
    {E_TIPO_LANZAMIENTO_FALTADER, {ID, MPD, ED}, {QVN_POS_MED, QVN_POS_DEF, QVN_POS_DEL}},
    {E_TIPO_LANZAMIENTO_FALTAIZQ, {II, MPI, EI}, {QVN_POS_MED, QVN_POS_DEF, QVN_POS_DEL}},
    {E_TIPO_LANZAMIENTO_CORNERDER, {MCO, ED, EI}, {QVN_POS_MED, QVN_POS_DEF, QVN_POS_DEL}},
    {E_TIPO_LANZAMIENTO_CORNERIZQ, {MCO, EI, ED}, {QVN_POS_MED, QVN_POS_DEF, QVN_POS_DEL}},
    {E_TIPO_LANZAMIENTO_PENALTIS, {DC, MCO, MPC}, {QVN_POS_DEL, QVN_POS_MED, QVN_POS_DEF}},
};

bool ContieneEquipoTecnicoTiradores(const TQvEDArray<CQvnJugador*>& lista, const CQvnJugador* j)
{
    for (uint32_t i = 0; i < lista.count; ++i)
        if (lista[i] == j)
            return true;
    return false;
}

bool Excluido(CQvnEquipo* equipo, CQvnJugador* j, int32_t tipo, bool excluirLanzadores,
              const TQvEDArray<CQvnJugador*>& excluidos)
{
    if (excluirLanzadores)
        return equipo && equipo->IsLanzador(tipo, j);
    return ContieneEquipoTecnicoTiradores(excluidos, j);
}

// Role of a demarcation in sets 1 to 5; -1 leaves the role unchanged.
int32_t RolDeConjunto(int32_t demarcacion, int32_t conjunto, bool primerDC)
{
    struct SFila
    {
        int32_t dem[2];
        int32_t roles[5];
    };
    static const SFila kFilas[] = {
        {{POR, POR},
         {E_ROL_PORTERO_ADELANTADO, E_ROL_PORTERO_ADELANTADO, E_ROL_PORTERO_ADELANTADO, E_ROL_PORTERO, E_ROL_PORTERO}},
        {{LD, LI}, {E_ROL_CARRILERO, E_ROL_CARRILERO, E_ROL_CARRILERO, E_ROL_SOLO_DEFENSA, E_ROL_SOLO_DEFENSA}},
        {{LIB, LIB},
         {E_ROL_SUBIR_AL_ATAQUE, E_ROL_SOLO_DEFENSA, E_ROL_SUBIR_AL_ATAQUE, E_ROL_SOLO_DEFENSA, E_ROL_SOLO_DEFENSA}},
        {{CI, CD}, {E_ROL_SUBIR_AL_ATAQUE, E_ROL_MARCADOR, E_ROL_MARCADOR, E_ROL_MARCADOR, E_ROL_MARCADOR}},
        {{ID, II}, {E_ROL_ATACANTE, E_ROL_ATACANTE, E_ROL_DEFENSIVO, E_ROL_DEFENSIVO, E_ROL_DEFENSIVO}},
        {{PD, PI},
         {E_ROL_ORGANIZADOR, E_ROL_PIVOTE_DEFENSIVO, E_ROL_PIVOTE_DEFENSIVO, E_ROL_PIVOTE_DEFENSIVO,
          E_ROL_PIVOTE_DEFENSIVO}},
        {{DC, DC}, {E_ROL_ARIETE, E_ROL_ARIETE, E_ROL_ARIETE, E_ROL_ARIETE, E_ROL_ARIETE}},
        {{MCO, MCO}, {E_ROL_OFENSIVO, E_ROL_OFENSIVO, E_ROL_OFENSIVO, E_ROL_TODO_TERRENO, E_ROL_RECUPERADOR}},
        {{ED, EI}, {E_ROL_REMATADOR, E_ROL_REMATADOR, E_ROL_REMATADOR, E_ROL_REMATADOR, E_ROL_ASISTENTE}},
        {{MPC, MPC}, {E_ROL_CON_LLEGADA, E_ROL_CON_LLEGADA, E_ROL_CON_LLEGADA, E_ROL_CON_LLEGADA, E_ROL_PASADOR}},
        {{MCD, MCD}, {E_ROL_LIBRE, E_ROL_MARCADOR, E_ROL_MARCADOR, E_ROL_MARCADOR, E_ROL_MARCADOR}},
        {{MPD, MPI}, {E_ROL_CON_LLEGADA, E_ROL_CON_LLEGADA, E_ROL_CON_LLEGADA, E_ROL_CON_LLEGADA, E_ROL_PASADOR}},
    };
    if (conjunto < 1 || conjunto > 5)
        return -1;
    if (demarcacion == DC && conjunto == 5 && !primerDC)
        return E_ROL_SEGUNDA_PUNTA;
    for (const SFila& f : kFilas)
        if (f.dem[0] == demarcacion || f.dem[1] == demarcacion)
            return f.roles[conjunto - 1];
    return -1;
}

// Balance classes (bits 0 to 4) of a demarcation played in a role.
uint32_t ClasesEquilibrio(int32_t demarcacion, int32_t rol)
{
    struct SFila
    {
        int32_t dem[3];
        int32_t rol;
        uint32_t clases;
    };
    static const SFila kFilas[] = {
        {{POR, 0, 0}, E_ROL_PORTERO, 0x18},         {{POR, 0, 0}, E_ROL_PORTERO_ADELANTADO, 0x07},
        {{LD, LI, 0}, E_ROL_CARRILERO, 0x07},       {{LD, LI, 0}, E_ROL_SOLO_DEFENSA, 0x18},
        {{LIB, 0, 0}, E_ROL_SOLO_DEFENSA, 0x1A},    {{LIB, 0, 0}, E_ROL_SUBIR_AL_ATAQUE, 0x05},
        {{CI, CD, 0}, E_ROL_SUBIR_AL_ATAQUE, 0x01}, {{CI, CD, 0}, E_ROL_MARCADOR, 0x1E},
        {{ID, II, 0}, E_ROL_ATACANTE, 0x03},        {{ID, II, 0}, E_ROL_DEFENSIVO, 0x1C},
        {{PD, PI, 0}, E_ROL_ORGANIZADOR, 0x03},     {{PD, PI, 0}, E_ROL_PIVOTE_DEFENSIVO, 0x1C},
        {{DC, 0, 0}, E_ROL_ARIETE, 0x1F},           {{MCO, 0, 0}, E_ROL_OFENSIVO, 0x07},
        {{MCO, 0, 0}, E_ROL_TODO_TERRENO, 0x08},    {{MCO, 0, 0}, E_ROL_RECUPERADOR, 0x10},
        {{ED, EI, 0}, E_ROL_REMATADOR, 0x0F},       {{ED, EI, 0}, E_ROL_ASISTENTE, 0x10},
        {{MPC, MPD, MPI}, E_ROL_CON_LLEGADA, 0x0F}, {{MPC, MPD, MPI}, E_ROL_PASADOR, 0x10},
        {{MCD, 0, 0}, E_ROL_LIBRE, 0x03},           {{MCD, 0, 0}, E_ROL_MARCADOR, 0x1C},
    };
    for (const SFila& f : kFilas)
        if (f.rol == rol && demarcacion != 0 &&
            (f.dem[0] == demarcacion || f.dem[1] == demarcacion || f.dem[2] == demarcacion))
            return f.clases;
    return 0;
}

uint32_t NumTitulares(CQvnEquipo* equipo) { return std::min<uint32_t>(equipo->GetNumJugadores(), 11); }
} // namespace

namespace {
// The candidate that passes `acepta` with the highest `valor`; the first
// wins a tie.
template <typename A, typename V> CQvnJugador* Mejor(const TQvEDArray<CQvnJugador*>& candidatos, A&& acepta, V&& valor)
{
    CQvnJugador* mejor = nullptr;
    int64_t mejorValor = 0;
    for (uint32_t i = 0; i < candidatos.count; ++i)
    {
        CQvnJugador* j = candidatos[i];
        if (!j || !acepta(j))
            continue;
        const int64_t v = valor(j);
        if (!mejor || v > mejorValor)
        {
            mejor = j;
            mejorValor = v;
        }
    }
    return mejor;
}
} // namespace

CQvnJugador* CQvnEmpleadoEquipoTecnico::BuscarLanzadorPorDemarcacion(CQvnEquipo* equipo,
                                                                     const TQvEDArray<CQvnJugador*>& candidatos,
                                                                     int32_t demarcacion, int32_t tipo,
                                                                     bool excluirLanzadores,
                                                                     const TQvEDArray<CQvnJugador*>& excluidos)
{
    return Mejor(
        candidatos,
        [&](CQvnJugador* j) {
            return j->GetDemarcacion(0) == demarcacion && !Excluido(equipo, j, tipo, excluirLanzadores, excluidos);
        },
        [tipo](CQvnJugador* j) { return CQvnEquipo::GetParametroLanzamiento(j, tipo); });
}

CQvnJugador* CQvnEmpleadoEquipoTecnico::BuscarLanzadorPorPosicion(CQvnEquipo* equipo,
                                                                  const TQvEDArray<CQvnJugador*>& candidatos,
                                                                  int32_t posicion, int32_t tipo,
                                                                  bool excluirLanzadores,
                                                                  const TQvEDArray<CQvnJugador*>& excluidos)
{
    const bool tiro = tipo == E_TIPO_LANZAMIENTO_PENALTIS || tipo == E_TIPO_LANZAMIENTO_FALTADIRECTA;
    return Mejor(
        candidatos,
        [&](CQvnJugador* j) {
            return j->GetPosicion() == posicion && !Excluido(equipo, j, tipo, excluirLanzadores, excluidos);
        },
        [tiro](CQvnJugador* j) { return tiro ? j->GetTiro(true) : j->GetPase(true); });
}

void CQvnEmpleadoEquipoTecnico::SeleccionarTiradores(CQvnEquipo* equipo)
{
    if (!equipo)
        return;
    if (equipo->m_bLanzadoresPendientes)
    {
        static const int32_t kOrden[6] = {3, 1, 2, 5, 4, 0};
        for (int32_t tipo : kOrden)
            while (equipo->GetNumLanzadores(tipo) > 0)
                equipo->QuitarLanzador(tipo, equipo->GetLanzador(tipo, 0));
        equipo->m_bLanzadoresPendientes = false;
    }
    TQvEDArray<CQvnJugador*> candidatos;
    for (uint32_t i = 0; i < NumTitulares(equipo); ++i)
        candidatos.Append(equipo->m_arrJugadores[i]);
    const TQvEDArray<CQvnJugador*> ninguno;
    for (const SPlanLanzamiento& p : kPlan)
    {
        const uint32_t tiene = equipo->GetNumLanzadores(p.tipo);
        for (uint32_t r = tiene; r < static_cast<uint32_t>(CQvnEquipo::kNumLanzadores); ++r)
        {
            CQvnJugador* j = nullptr;
            for (int32_t d = 0; d < 3 && !j; ++d)
                j = BuscarLanzadorPorDemarcacion(equipo, candidatos, p.demarcaciones[d], p.tipo, true, ninguno);
            for (int32_t l = 0; l < 3 && !j; ++l)
                j = BuscarLanzadorPorPosicion(equipo, candidatos, p.lineas[l], p.tipo, true, ninguno);
            if (j)
                equipo->SetLanzador(p.tipo, j, static_cast<int32_t>(equipo->GetNumLanzadores(p.tipo)));
        }
    }
}

namespace {
// A shoot-out candidate as the takers' search reads him: his first
// demarcation, his line and his shot (a penalty's value either way).
struct SCandidatoPenalti
{
    CQvnJugador* jugador = nullptr;
    int32_t demarcacion = 0, linea = 0;
    int64_t tiro = 0;
};
constexpr uint32_t kMaxCandidatosLeidos = 32;

// Each candidate read once for the whole order, not once per search; false
// when one has effects (script rules read each time), or there are too many.
bool LeerCandidatosPenaltis(const TQvEDArray<CQvnJugador*>& jugadores, SCandidatoPenalti* leidos)
{
    if (jugadores.count > kMaxCandidatosLeidos)
        return false;
    for (uint32_t i = 0; i < jugadores.count; ++i)
    {
        CQvnJugador* j = jugadores[i];
        leidos[i] = SCandidatoPenalti{};
        if (!j)
            continue;
        if (!j->m_tEfectos.IsEmpty())
            return false;
        leidos[i] = SCandidatoPenalti{j, j->GetDemarcacion(0), j->GetPosicion(), j->GetTiro(true)};
    }
    return true;
}
} // namespace

void CQvnEmpleadoEquipoTecnico::SeleccionarTiradoresPenaltis(const TQvEDArray<CQvnJugador*>& jugadores,
                                                             TQvEDArray<CQvnJugador*>& resultado)
{
    const SPlanLanzamiento& p = kPlan[5];
    resultado.Free();
    const uint32_t n = std::min<uint32_t>(jugadores.count, 8);
    SCandidatoPenalti leidos[kMaxCandidatosLeidos];
    if (LeerCandidatosPenaltis(jugadores, leidos))
    {
        // Each round takes the best shot of the first demarcation, else line,
        // that still has a candidate, the first listed on a tie. A candidate
        // of an earlier search is taken before any later search is reached:
        // the rounds give the candidates in the order of their first search,
        // best shot first, then as listed (a name listed twice kicks once).
        const auto clase = [&](const SCandidatoPenalti& c) {
            for (int32_t d = 0; d < 3; ++d)
                if (c.demarcacion == p.demarcaciones[d])
                    return d;
            for (int32_t l = 0; l < 3; ++l)
                if (c.linea == p.lineas[l])
                    return 3 + l;
            return -1;
        };
        uint32_t orden[kMaxCandidatosLeidos];
        int32_t claseDe[kMaxCandidatosLeidos];
        uint32_t m = 0;
        for (uint32_t i = 0; i < jugadores.count; ++i)
        {
            if (!leidos[i].jugador || (claseDe[i] = clase(leidos[i])) < 0)
                continue;
            // Inserted after every candidate that comes before it.
            uint32_t k = m;
            while (k > 0 && (claseDe[orden[k - 1]] > claseDe[i] ||
                             (claseDe[orden[k - 1]] == claseDe[i] && leidos[orden[k - 1]].tiro < leidos[i].tiro)))
            {
                orden[k] = orden[k - 1];
                --k;
            }
            orden[k] = i;
            ++m;
        }
        for (uint32_t k = 0; k < m && resultado.count < n; ++k)
        {
            CQvnJugador* j = leidos[orden[k]].jugador;
            bool tomado = false;
            for (uint32_t r = 0; r < resultado.count && !tomado; ++r)
                tomado = resultado[r] == j;
            if (!tomado)
                resultado.Append(j);
        }
        return;
    }
    for (uint32_t r = 0; r < n; ++r)
    {
        CQvnJugador* j = nullptr;
        for (int32_t d = 0; d < 3 && !j; ++d)
            j = BuscarLanzadorPorDemarcacion(nullptr, jugadores, p.demarcaciones[d], p.tipo, false, resultado);
        for (int32_t l = 0; l < 3 && !j; ++l)
            j = BuscarLanzadorPorPosicion(nullptr, jugadores, p.lineas[l], p.tipo, false, resultado);
        if (j)
            resultado.Append(j);
    }
}

int32_t CQvnEmpleadoEquipoTecnico::ElegirConjuntoRoles(CQvnEquipo* equipo, const CQvnPartido* partido)
{
    SQvnDatosEncuentro e;
    if (!equipo || !QvnMatchPort().GetDatosEncuentro(partido, equipo, e) || !e.rival)
        return 0;
    const float T = equipo->GetRendimientoTitulares(partido);
    const float R = e.rival->GetRendimientoTitulares(partido);
    int32_t conjunto;
    if (R > T + 0.04f)
        conjunto = e.local ? 4 : 5;
    else if (T > R + 0.04f)
        conjunto = e.local ? 2 : 3;
    else
        conjunto = e.local ? 3 : 4;
    constexpr uint32_t kVueltaFinal = 0x4 | 0x2000;
    if ((e.flags & kVueltaFinal) == kVueltaFinal)
    {
        const int32_t ventaja = (e.golesIdaPropios + e.golesPropios) - (e.golesIdaRival + e.golesRival);
        // Seen from this club: leading at home by 3 gives set 1, away by 3
        // set 2; by 2, set 2 at home and 3 away.
        if (ventaja >= 3)
            conjunto = e.local ? 1 : 2;
        else if (ventaja >= 2)
            conjunto = e.local ? 2 : 3;
    }
    return conjunto;
}

void CQvnEmpleadoEquipoTecnico::ModificarTacticaAutomatica(CQvnEquipo* equipo, const CQvnPartido* partido)
{
    const int32_t conjunto = ElegirConjuntoRoles(equipo, partido);
    if (conjunto > 0)
        AsignarRoles(equipo, conjunto);
}

void CQvnEmpleadoEquipoTecnico::AsignarRoles(CQvnEquipo* equipo, int32_t conjunto)
{
    if (!equipo)
        return;
    bool primerDC = true;
    for (uint32_t i = 0; i < NumTitulares(equipo); ++i)
    {
        const int32_t d = equipo->GetTactica().GetDemarcacionParaIndice(static_cast<int32_t>(i));
        const int32_t rol = RolDeConjunto(d, conjunto, primerDC);
        if (d == DC)
            primerDC = false;
        if (rol >= 0)
            equipo->m_arrJugadores[i]->m_iRol = rol;
    }
}

void CQvnEmpleadoEquipoTecnico::AplicarEquilibrio(CQvnEquipo* equipo, int32_t equilibrio)
{
    // Role set n + 1 is the one whose roles count for balance n (the balance table above).
    if (equilibrio >= 0 && equilibrio < E_EQUILIBRIO_TACTICA_SIZE)
        AsignarRoles(equipo, equilibrio + 1);
}

int32_t CQvnEmpleadoEquipoTecnico::CalcularEquilibrioTactica(CQvnEquipo* equipo)
{
    int32_t cuenta[E_EQUILIBRIO_TACTICA_SIZE] = {};
    for (uint32_t i = 0; equipo && i < NumTitulares(equipo); ++i)
    {
        const int32_t d = equipo->GetTactica().GetDemarcacionParaIndice(static_cast<int32_t>(i));
        const uint32_t clases = ClasesEquilibrio(d, equipo->m_arrJugadores[i]->m_iRol);
        for (int32_t c = 0; c < E_EQUILIBRIO_TACTICA_SIZE; ++c)
            if (clases & (1u << c))
                ++cuenta[c];
    }
    static const int32_t kDesempate[5] = {2, 3, 4, 1, 0};
    int32_t mejor = kDesempate[0];
    for (int32_t c : kDesempate)
        if (cuenta[c] > cuenta[mejor])
            mejor = c;
    return mejor;
}
