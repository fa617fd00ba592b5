// The market and squad planning of the clubs without a manager: the weekly
// signing step, the transfer and loan lists, and the squad's gaps.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "club/QvnCalidadesPlantilla.h"
#include "club/QvnDemarcacionAbrev.h"
#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "club/offers/QvnOferta.h"
#include "club/ports/QvnCalendarPort.h"
#include "club/ports/QvnCompetitionPort.h"
#include "club/ports/QvnManagerPort.h"
#include "club/ports/QvnWorldPort.h"
#include "club/staff/QvnDirectorDeportivo.h"
#include "core/QvECrc32.h"

using namespace qvn_dem;

namespace {
struct SGrupo
{
    std::initializer_list<int32_t> demarcaciones;
    int32_t objetivo;
};

const SGrupo kNecesidades[CQvnEmpleadoDirectorDeportivo::kNumNecesidades] = {
    {{POR}, 3},         {{LD}, 2},          {{LI}, 2},          {{CI, CD, LIB}, 4}, {{MCO}, 2},
    {{PI, PD, MCD}, 3}, {{ID, MPD, ED}, 2}, {{II, MPI, EI}, 2}, {{DC}, 2},
};

const SGrupo kNecesidadesJuveniles[CQvnEmpleadoDirectorDeportivo::kNumNecesidades] = {
    {{POR}, 1},
    {{LD}, 1},
    {{LI}, 1},
    {{LIB, CI, CD}, 2},
    {{MCO}, 1},
    {{PD, MCD, PI}, 1},
    {{ID, II, MPC, MPD, MPI}, 1},
    {{DC}, 1},
    {{ED, EI}, 1},
};

struct SCompatibles
{
    int32_t demarcacion;
    std::initializer_list<int32_t> lista;
};

const SCompatibles kCompatibles[] = {
    {POR, {POR}},           {LD, {LD, CD, LI, ID, PD}}, {LI, {LI, CI, LD, II, PI}}, {LIB, {LIB, CD, CI}},
    {CI, {CI, CD, LIB}},    {CD, {CD, CI, LIB}},        {ID, {ID, LD, MPD, ED}},    {II, {II, LI, MPI, EI}},
    {PD, {PD, MCD, ID}},    {PI, {PI, MCD, II}},        {MCO, {MCO, MCD}},          {MCD, {MCD, LIB, PD, PI}},
    {MPC, {MPC, MPD, MPI}}, {MPD, {MPD, MPC, ED, MPI}}, {MPI, {MPI, MPC, EI, MPD}}, {ED, {ED, ID, MPD}},
    {EI, {EI, II, MPI}},    {DC, {DC, MPC, ED, EI}},
};

void Contar(const SGrupo (&tabla)[CQvnEmpleadoDirectorDeportivo::kNumNecesidades],
            const std::vector<CQvnJugador*>& jugadores, int32_t out[CQvnEmpleadoDirectorDeportivo::kNumNecesidades])
{
    for (int g = 0; g < CQvnEmpleadoDirectorDeportivo::kNumNecesidades; ++g)
    {
        int32_t n = 0;
        for (const CQvnJugador* j : jugadores)
        {
            const int32_t d = j->GetDemarcacion(0);
            for (int32_t x : tabla[g].demarcaciones)
                n += x == d ? 1 : 0;
        }
        out[g] = tabla[g].objetivo - n;
    }
}

float CalidadFichaje(CQvnJugador* j) { return j->GetCalidad(QVN_DEMARCACION_INDEFINIDA, true, false); }

int32_t CalidadEntera(CQvnJugador* j) { return static_cast<int32_t>(100.0f * CalidadFichaje(j)); }

// Room for every demarcation without growing.
constexpr size_t kMaxDemarcacionesPlantilla = 32;

bool Quitar(std::vector<CQvnJugador*>& lista, uint32_t k)
{
    lista.erase(lista.begin() + k);
    return true;
}

// A club's quality held at the value it has now while it is only read;
// the stored value comes back at the end.
struct SCalidadFija
{
    CQvnEquipo* e;
    float antes;
    explicit SCalidadFija(CQvnEquipo* club) : e(club), antes(club->m_fCalidad)
    {
        if (antes < 0.0f)
            e->m_fCalidad = e->GetCalidad();
    }
    ~SCalidadFija() { e->m_fCalidad = antes; }
    SCalidadFija(const SCalidadFija&) = delete;
    SCalidadFija& operator=(const SCalidadFija&) = delete;
};
} // namespace

bool CQvnEmpleadoDirectorDeportivo::IsDivisionSuperior(const CQvnEquipo* equipo)
{
    if (equipo->m_iPais == 0 || equipo->m_iPais == 1)
        return equipo->m_uDivision < 3;
    return equipo->m_uDivision < 2;
}

void CQvnEmpleadoDirectorDeportivo::AnalizarNecesidades(CQvnEquipo* equipo, int32_t necesidades[kNumNecesidades])
{
    const std::vector<CQvnJugador*> plantilla(equipo->m_arrJugadores.begin(), equipo->m_arrJugadores.end());
    Contar(kNecesidades, plantilla, necesidades);
}

void CQvnEmpleadoDirectorDeportivo::AnalizarNecesidadesJuveniles(CQvnEquipo* equipo,
                                                                 int32_t necesidades[kNumNecesidades])
{
    std::vector<CQvnJugador*> juveniles(equipo->m_arrJuveniles.begin(), equipo->m_arrJuveniles.end());
    for (CQvnJugador* j : equipo->m_arrJugadores)
        if (j->m_bJuvenil)
            juveniles.push_back(j);
    Contar(kNecesidadesJuveniles, juveniles, necesidades);
}

void CQvnEmpleadoDirectorDeportivo::GetDemarcacionesBuscadas(const int32_t necesidades[kNumNecesidades],
                                                             TQvEDArray<int32_t>& out)
{
    out.SetCount(0);
    for (int g = 0; g < kNumNecesidades; ++g)
        if (necesidades[g] > 0)
            for (int32_t d : kNecesidades[g].demarcaciones)
                out.Append(d);
}

bool CQvnEmpleadoDirectorDeportivo::InteresaFichaje(CQvnJugador* jugador, CQvnEquipo* equipo, bool sinNecesidades,
                                                    const TQvEDArray<int32_t>& buscadas)
{
    if (sinNecesidades)
        return equipo->EncajaEnEstiloJuego(jugador);
    int32_t i;
    return buscadas.Find(jugador->GetDemarcacion(0), i);
}

bool CQvnEmpleadoDirectorDeportivo::PrecioAceptable(CQvnJugador* jugador, CQvnEquipo* equipo)
{
    // A price there at least his own, and that one not negative, passes.
    if (jugador->CotizacionNoMenorQueLaSuya(equipo))
        return true;
    int64_t enEquipo, enSuEquipo;
    jugador->GetCotizaciones(equipo, enEquipo, enSuEquipo);
    return static_cast<float>(enEquipo) >= 0.8f * static_cast<float>(enSuEquipo);
}

bool CQvnEmpleadoDirectorDeportivo::Disponible(CQvnJugador* jugador)
{
    if (jugador->GetNumOfertas(true, true) >= 3 || jugador->GetOfertaAceptada() || jugador->m_iCedente != 0)
        return false;
    CQvnEquipo* club = jugador->GetEquipo();
    if (club && club->IsUserManaged())
    {
        CQvnEquipo* actual = QvnManagerPort().GetEquipoDeUsuario(QvnManagerPort().GetUsuarioActual());
        const int32_t idActual = actual ? actual->m_iId : -1;
        for (const CQvnOferta* o : jugador->m_arrOfertas)
            if (static_cast<int32_t>(o->m_uEquipo) != idActual && o->m_iState > 1)
                return false;
    }
    return true;
}

bool CQvnEmpleadoDirectorDeportivo::CompararFichaje(CQvnJugador* a, CQvnJugador* b)
{
    const int32_t qa = CalidadEntera(a), qb = CalidadEntera(b);
    if (qa != qb)
        return qa > qb;
    const bool la = a->m_iEquipo == 0, lb = b->m_iEquipo == 0;
    if (la != lb)
        return la;
    const bool fa = GetYearsContrato(a) <= 1, fb = GetYearsContrato(b) <= 1;
    if (fa != fb)
        return fa;
    if (a->GetEdad() != b->GetEdad())
        return a->GetEdad() < b->GetEdad();
    if (a->m_iFicha != b->m_iFicha)
        return a->m_iFicha < b->m_iFicha;
    if (a->m_iRescision != b->m_iRescision)
        return a->m_iRescision < b->m_iRescision;
    return a->GetCotizacion(nullptr) > b->GetCotizacion(nullptr);
}

void CQvnEmpleadoDirectorDeportivo::BuscarFichaje(CQvnEquipo* equipo)
{
    if (!equipo || equipo->IsUserManaged())
        return;
    if (QvnCalendarPort().GetSemanaActual() % 5 != static_cast<uint32_t>(equipo->m_iId) % 4)
        return;
    if (equipo->GetNumJugadores() >= 30 || equipo->m_arrOfertas.count > 0)
        return;
    const bool extracomunitarios = equipo->GetPlazasExtracomunitarios() != 0;
    int32_t necesidades[kNumNecesidades];
    AnalizarNecesidades(equipo, necesidades);
    bool conNecesidades = false;
    for (int32_t n : necesidades)
        conNecesidades = conNecesidades || n > 0;
    TQvEDArray<int32_t> buscadas;
    GetDemarcacionesBuscadas(necesidades, buscadas);
    // The squads are read in place: the tests only read, so a club's
    // quality (every price of its footballers reads it) is worked out once,
    // when a price is first asked for, while its squad is walked; the
    // buyer's (every price at his club reads it) once for the whole search.
    std::optional<SCalidadFija> compradora;
    std::vector<CQvnJugador*> candidatos;
    std::optional<SCalidadFija> fija;
    CQvnEquipo* recorrido = nullptr;
    auto pruebas = [&](CQvnJugador* j) {
        if (!((extracomunitarios || !j->m_bExtracomunitario) && j->GetEdad() < 36 &&
              InteresaFichaje(j, equipo, !conNecesidades, buscadas)))
            return false;
        if (recorrido && !fija)
            fija.emplace(recorrido);
        if (!compradora)
            compradora.emplace(equipo);
        return PrecioAceptable(j, equipo) && Disponible(j);
    };
    auto recorrer = [&](CQvnEquipo* club, const auto& jugadores, auto&& previa) {
        recorrido = club;
        for (CQvnJugador* j : jugadores)
            if (previa(j) && pruebas(j))
                candidatos.push_back(j);
        fija.reset();
        recorrido = nullptr;
    };

    TQvEDArray<CQvnEquipo*> equipos;
    QvnWorldPort().GetEquipos(equipos);
    const uint32_t n = equipo->GetNumJugadores();
    if (conNecesidades || (n >= 22 && n <= 24))
    {
        // Only the listed footballers of each squad, from its index; a copy,
        // as the tests run outside code.
        std::vector<CQvnJugador*> listados;
        for (uint32_t k = 0; k < equipos.count; ++k)
            if (CQvnEquipo* otro = equipos[k]; otro && otro != equipo && otro->m_iId != 0)
            {
                // The next clubs' lists are scattered in memory: asked for
                // ahead, they arrive while this one is read. A clean list is
                // read in less time than memory takes: the clubs are asked
                // for four ahead, what they point to two ahead.
                if (k + 4 < equipos.count && equipos[k + 4])
                {
                    __builtin_prefetch(&equipos[k + 4]->m_iId);
                    __builtin_prefetch(&equipos[k + 4]->m_arrJugadores);
                }
                if (k + 3 < equipos.count && equipos[k + 3])
                    equipos[k + 3]->m_tTransferibles.AnticiparMarca();
                if (k + 2 < equipos.count && equipos[k + 2])
                    equipos[k + 2]->m_tTransferibles.Anticipar(equipos[k + 2]->m_arrJugadores);
                const std::span<CQvnJugador* const> indice = otro->m_tTransferibles.Leer(otro->m_arrJugadores);
                if (indice.empty())
                    continue;
                listados.assign(indice.begin(), indice.end());
                // His age is the tests' to check.
                recorrer(otro, listados, [](CQvnJugador* j) { return j->m_bTransferible && j->m_iCedente == 0; });
            }
    }
    if (CQvnEquipo* libre = QvnWorldPort().GetEquipoLibre())
        recorrer(libre, libre->m_arrJugadores, [](CQvnJugador*) { return true; });
    const bool sorteo = RandomUnit() < 0.05f;
    for (int32_t u = 0; u < QvnManagerPort().GetNumUsuarios(); ++u)
    {
        CQvnUser* user = QvnManagerPort().GetUsuario(u);
        CQvnEquipo* gestionado = QvnManagerPort().GetEquipoDeUsuario(user);
        if (!gestionado || gestionado == equipo)
            continue;
        const uint32_t m = QvnManagerPort().GetParametroUsuario(user, nullptr, "played_matches_season");
        bool regla = m >= 4;
        if (regla && QvnCalendarPort().GetTemporadaActual() == QvnCalendarPort().GetTemporadaInicial())
            regla = QvnCompetitionPort().GetSemanaActualLiga(QVN_PAIS_NINGUNO) >= 5;
        bool listados = false;
        for (const CQvnJugador* j : gestionado->m_arrJugadores)
            listados = listados || j->m_bTransferible;
        if (!regla && !listados)
            continue;
        for (CQvnJugador* j : gestionado->m_arrJugadores)
        {
            if (!j->m_bTransferible && !regla)
                continue;
            if ((GetYearsContrato(j) < 2 || j->m_bTransferible || j->m_bCedible || sorteo) && !j->m_bJuvenil &&
                pruebas(j))
                candidatos.push_back(j);
        }
    }

    // The first non-empty selection of improvements wins.
    std::vector<CQvnJugador*> elegidos;
    auto filtrar = [&](auto&& condicion) {
        elegidos.clear();
        for (CQvnJugador* j : candidatos)
            if (condicion(j))
                elegidos.push_back(j);
        return !elegidos.empty();
    };
    // The best of the squad in each demarcation, read once for all.
    std::map<int32_t, float> mejores;
    if (!candidatos.empty())
        for (CQvnJugador* p : equipo->m_arrJugadores)
        {
            float& mejor = mejores.try_emplace(p->GetDemarcacion(0), 0.0f).first->second;
            mejor = std::max(mejor, CalidadFichaje(p));
        }
    std::optional<float> media;
    const bool hay = filtrar([&](CQvnJugador* j) {
                         const auto it = mejores.find(j->GetDemarcacion(0));
                         return CalidadFichaje(j) >= (it == mejores.end() ? 0.0f : it->second);
                     }) ||
                     (!conNecesidades && filtrar([&](CQvnJugador* j) { return equipo->DestacaEnEstiloJuego(j); })) ||
                     filtrar([&](CQvnJugador* j) { return CalidadFichaje(j) > equipo->GetCalidad(); }) ||
                     filtrar([&](CQvnJugador* j) {
                         // The squad's mean, read once: only qualities are read meanwhile.
                         if (!media)
                             media = equipo->GetCalidadPlantilla();
                         return CalidadFichaje(j) > *media;
                     });
    compradora.reset();
    if (!hay)
        return;
    std::stable_sort(elegidos.begin(), elegidos.end(), CompararFichaje);
    CQvnJugador* j = elegidos.front();
    if (equipo->GetOfertaJugador(j, true))
        return;
    const int32_t anyos = GetYearsContrato(j);
    if (j->m_bCedible && !j->m_bTransferible && anyos >= 2 && j->m_iEquipo != 0)
    {
        auto* cesion = new CQvnOferta;
        cesion->m_uEquipo = static_cast<uint32_t>(equipo->m_iId);
        cesion->m_uJugador = j->m_uId;
        j->AddOferta(cesion, false);
        cesion->IniciarCesion(true);
        return;
    }
    int64_t precio;
    bool pagaClausula;
    SQvnTerminosContrato t;
    CalcularOfertaTraspaso(equipo, j, precio, pagaClausula, t);
    // A computer club keeps no accounts, yet it offers no fee beyond its
    // whole budget: it waits for its next turn.
    if (precio > static_cast<int64_t>(equipo->GetPresupuestoInicial() * 1e6))
        return;
    // A fee that pays his clause goes straight to him when the offer is sent.
    auto* oferta = new CQvnOferta;
    oferta->m_uEquipo = static_cast<uint32_t>(equipo->m_iId);
    oferta->m_uJugador = j->m_uId;
    oferta->m_iCantEquipo = precio;
    oferta->m_iFicha = t.ficha;
    oferta->m_iRescision = t.clausula;
    oferta->m_iYears = t.anyos;
    j->AddOferta(oferta, false);
    oferta->Enviar(true);
}

void CQvnEmpleadoDirectorDeportivo::CalcularOfertaTraspaso(CQvnEquipo* equipo, CQvnJugador* j, int64_t& precio,
                                                           bool& pagaClausula, SQvnTerminosContrato& t)
{
    precio = (j->m_iEquipo == 0 || GetYearsContrato(j) < 2) ? 0 : j->GetCotizacion(equipo);
    pagaClausula = false;
    if (j->m_iEquipo != 0 && j->m_iRescision > 0 && j->m_iRescision < precio)
    {
        precio = j->m_iRescision;
        pagaClausula = true;
    }
    t.ficha = j->GetFichaEsperada(equipo);
    t.clausula = std::max(j->m_iRescision > 0 ? j->m_iRescision : j->GetClausulaBase(), j->GetClausulaEsperada(equipo));
    t.anyos = j->GetAnyosContratoBase();
}

namespace {
bool Transferible(CQvnEquipo* equipo, CQvnJugador* p, CQvnCalidadesPlantilla& plantilla)
{
    CQvnEquipo* club = p->GetEquipo();
    if (!club || !CQvnEmpleadoDirectorDeportivo::IsDivisionSuperior(club) ||
        CQvnEmpleadoDirectorDeportivo::GetYearsContrato(p) <= 1 || p->m_bJuvenil || p->m_bCedible ||
        p->GetEdad() >= 36 || p->m_iCedente != 0 || p->GetOfertaAceptada())
        return false;
    const std::vector<float>& calidades = plantilla.Leer(equipo);
    if (!calidades.empty())
    {
        size_t k = static_cast<size_t>(std::lround(0.3 * static_cast<double>(calidades.size())));
        if (k >= calidades.size())
            k = calidades.size() - 1;
        if (p->GetCalidad(QVN_DEMARCACION_INDEFINIDA, false, false) < calidades[k] && (RandomNext() & 1))
            return true;
    }
    if (p->m_iLesion == QVN_LESION_SIN_LESION && p->m_tEstadoForma.m_uValorEstadoForma < 60 &&
        p->m_tMoral.GetMoralSinDemarcacion() < 70.0f)
        return true;
    if (p->GetTitularidad() <= 17 || !p->m_pStats)
        return false;
    // Script code runs here.
    plantilla.Comprobar();
    return p->m_pStats->Get("PartidosSinJugarConsecutivos") > 14;
}
} // namespace

bool CQvnEmpleadoDirectorDeportivo::DebeSerTransferible(CQvnEquipo* equipo, CQvnJugador* p)
{
    CQvnCalidadesPlantilla plantilla;
    return Transferible(equipo, p, plantilla);
}

void CQvnEmpleadoDirectorDeportivo::ActualizarTransferibles(CQvnEquipo* equipo)
{
    static const int32_t kTabla[10] = {0, 0, 0, 0, 0, 0, 1, 1, 1, 2};
    if (!IsDivisionSuperior(equipo))
        return;
    int32_t n = kTabla[RandomNext() % 10];
    std::vector<CQvnJugador*> candidatos;
    // The squad's qualities are sorted once for all its footballers, and
    // kept with the club for the next time, checked first.
    CQvnCalidadesPlantilla& plantilla = equipo->m_tCalidadesPlantilla;
    plantilla.Comprobar();
    for (CQvnJugador* p : TQvEDArray<CQvnJugador*>(equipo->m_arrJugadores))
    {
        const bool d = Transferible(equipo, p, plantilla);
        if (p->m_bTransferible)
        {
            if (d)
                --n;
            else
            {
                p->SetTransferible(false);
                plantilla.Comprobar();
            }
        }
        else if (d)
            candidatos.push_back(p);
    }
    for (; n > 0 && !candidatos.empty(); --n)
    {
        const uint32_t k = RandomNext() % static_cast<uint32_t>(candidatos.size());
        candidatos[k]->SetTransferible(true);
        Quitar(candidatos, k);
    }
}

void CQvnEmpleadoDirectorDeportivo::ActualizarCedibles(CQvnEquipo* equipo)
{
    static const int32_t kTabla[3] = {0, 0, 1};
    if (equipo->m_iId == 0)
        return;
    for (CQvnJugador* p : TQvEDArray<CQvnJugador*>(equipo->m_arrJugadores))
        p->SetCedible(false);
    if (!IsDivisionSuperior(equipo))
        return;
    const float media = equipo->GetCalidadPlantilla();
    std::vector<CQvnJugador*> candidatos;
    for (CQvnJugador* p : TQvEDArray<CQvnJugador*>(equipo->m_arrJugadores))
        if (p->GetEdad() < 23 && GetYearsContrato(p) > 1 && p->GetTitularidad() > 11 &&
            (!p->m_pStats || p->m_pStats->Get("PartidosJugadosTemporadaAnterior") < 10) && CalidadFichaje(p) < media &&
            !p->GetOfertaAceptada() && !p->m_bJuvenil)
            candidatos.push_back(p);
    for (int32_t n = kTabla[RandomNext() % 3]; n > 0 && !candidatos.empty(); --n)
    {
        const uint32_t k = RandomNext() % static_cast<uint32_t>(candidatos.size());
        candidatos[k]->SetCedible(true);
        candidatos[k]->SetTransferible(false);
        Quitar(candidatos, k);
    }
}

void CQvnEmpleadoDirectorDeportivo::GetDemarcacionesCompatibles(int32_t demarcacion, TQvEDArray<int32_t>& out)
{
    out.SetCount(0);
    for (const SCompatibles& c : kCompatibles)
        if (c.demarcacion == demarcacion)
        {
            for (int32_t d : c.lista)
                out.Append(d);
            return;
        }
    out.Append(demarcacion);
}

void CQvnEmpleadoDirectorDeportivo::GetPuestosVacantes(CQvnEquipo* equipo, TQvEDArray<TQvEDArray<int32_t>>& out)
{
    out.SetCount(0);
    if (equipo->GetNumJugadores() >= 30)
        return;
    // Small flat tables: the places in demarcation order, and the squad's
    // footballers left over per demarcation.
    std::vector<std::pair<int32_t, int32_t>> plazas;
    plazas.reserve(kMaxDemarcacionesPlantilla);
    for (const auto& plaza : equipo->m_mapDemarcaciones)
        plazas.push_back(plaza);
    std::vector<std::pair<int32_t, int32_t>> sobrantes;
    sobrantes.reserve(kMaxDemarcacionesPlantilla);
    auto sobran = [&](int32_t d) -> int32_t& {
        for (auto& [dem, n] : sobrantes)
            if (dem == d)
                return n;
        return sobrantes.emplace_back(d, 0).second;
    };
    for (const CQvnJugador* j : equipo->m_arrJugadores)
    {
        const int32_t d = j->GetDemarcacion(0);
        auto it = std::lower_bound(plazas.begin(), plazas.end(), d,
                                   [](const std::pair<int32_t, int32_t>& p, int32_t v) { return p.first < v; });
        if (it != plazas.end() && it->first == d && it->second > 0)
            --it->second;
        else
            ++sobran(d);
    }
    for (const auto& [d, libres] : plazas)
    {
        if (libres <= 0)
            continue;
        TQvEDArray<int32_t> compatibles;
        GetDemarcacionesCompatibles(d, compatibles);
        for (int32_t k = 0; k < libres; ++k)
        {
            bool cubierta = false;
            for (int32_t c : compatibles)
                if (int32_t& n = sobran(c); n > 0)
                {
                    --n;
                    cubierta = true;
                    break;
                }
            if (!cubierta)
                out.Append(compatibles);
        }
    }
}
