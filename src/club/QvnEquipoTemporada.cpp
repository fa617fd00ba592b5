// A club over time: its monthly, weekly, season and match-day updates, its
// tier and objectives, and the refreshes of its squad and youth squad.
#include <algorithm>
#include <cstring>
#include <vector>

#include "Lua/Lua/LuaParams.h"
#include "Lua/QvnStats.h"
#include "Lua/QvnTraits.h"
#include "club/QvnCopiaJugadores.h"
#include "club/QvnDemarcacionAbrev.h"
#include "club/QvnEquipo.h"
#include "club/QvnFinanzasEquipo.h"
#include "club/QvnJugador.h"
#include "club/QvnMoral.h"
#include "club/QvnStadium.h"
#include "club/offers/QvnOferta.h"
#include "club/ports/QvnBoardPort.h"
#include "club/ports/QvnCalendarPort.h"
#include "club/ports/QvnCompetitionPort.h"
#include "club/ports/QvnManagerPort.h"
#include "club/ports/QvnMatchPort.h"
#include "club/ports/QvnMessagePort.h"
#include "club/ports/QvnSponsorPort.h"
#include "club/ports/QvnWorldPort.h"
#include "club/staff/QvnDirectorDeportivo.h"
#include "core/QvECrc32.h"
#include "core/QvELog.h"
#include "core/QvEProfiler.h"
#include "core/QvETranslate.h"

using namespace qvn_dem;

namespace {
constexpr uint32_t kMaxPlantilla = 30;

// The least a manager's squad and youth together must hold who can play:
// below it his assistant stops the day ("no squad list, even with the
// youth"), which a manager who only plays on cannot mend.
constexpr uint32_t kMinConvocatoria = 15;

bool SignFreeGoalkeeper(CQvnEquipo* e, const char* competicion)
{
    CQvnEquipo* libres = QvnWorldPort().GetEquipoLibre();
    if (!libres)
        return false;
    CQvnJugador* mejor = nullptr;
    for (CQvnJugador* j : libres->m_arrJugadores)
        if (j->GetPosicion() == QVN_POS_POR && !j->m_bJuvenil && j->CanPlay(competicion) &&
            (!mejor ||
             j->GetCalidad(QVN_DEMARCACION_INDEFINIDA, false) > mejor->GetCalidad(QVN_DEMARCACION_INDEFINIDA, false)))
            mejor = j;
    if (!mejor)
        return false;
    mejor->SetEquipo(e->m_iId, false, nullptr, true);
    mejor->m_iFin = QvnCalendarPort().GetFechaActual().Year() + mejor->GetAnyosContratoBase();
    mejor->m_iFicha = mejor->GetFichaEsperada(e);
    mejor->m_iRescision = mejor->GetClausulaBase();
    return true;
}

// A manager's club whose squad and youth together fall below the least squad
// list, or hold no goalkeeper who can play, takes youth footballers from the
// free agents' youth into its youth squad, a goalkeeper first: the line-up
// calls them up, so his side always takes the field with eleven.
void CompleteSquadList(CQvnEquipo* e)
{
    const char* competicion = QvnCompetitionPort().GetCompeticionProximoPartido(e);
    if (!competicion || std::strlen(competicion) < 2)
        competicion = "amistosa";
    bool sinPortero = false;
    // Bounded: a youth footballer taken who cannot play (injured) counts for
    // nothing.
    for (uint32_t tomados = 0; tomados < kMaxPlantilla; ++tomados)
    {
        uint32_t pueden = 0;
        bool portero = false;
        for (const TQvEDArray<CQvnJugador*>* lista : {&e->m_arrJugadores, &e->m_arrJuveniles})
            for (CQvnJugador* j : *lista)
                if (j->CanPlay(competicion))
                {
                    ++pueden;
                    portero = portero || j->GetPosicion() == QVN_POS_POR;
                }
        if (pueden >= kMinConvocatoria && (portero || sinPortero))
            return;
        // A pool without a young goalkeeper: the best free agent who keeps
        // goal signs as the computer clubs sign for a vacancy; the others
        // still come from the youth.
        const TQvEDArray<int32_t> cualquiera;
        if (!portero && !sinPortero &&
            (e->IncorporarJuvenil(QVN_POS_POR, cualquiera, false, 0) || SignFreeGoalkeeper(e, competicion)))
            continue;
        sinPortero = true;
        if (pueden >= kMinConvocatoria || !e->IncorporarJuvenil(4, cualquiera, false, 0))
            return;
    }
}

// The squad followed by the youth squad, taken before a loop so that moves
// during the loop do not disturb it.
void Instantanea(const CQvnEquipo* e, CQvnCopiaJugadores& copia)
{
    copia.Append(e->m_arrJugadores);
    copia.Append(e->m_arrJuveniles);
}

// A footballer's weekly update waits on his memory: the parts it reads are
// asked for while the one before is updated (only a hint).
void AnticiparSemana(const CQvnJugador* j)
{
    __builtin_prefetch(&j->m_tCache);
    const char* p = reinterpret_cast<const char*>(&j->m_aParametros);
    for (size_t b = 0; b < sizeof(j->m_aParametros); b += 64)
        __builtin_prefetch(p + b);
    __builtin_prefetch(&j->m_tFechaNac);
    __builtin_prefetch(&j->m_pTraits);
    __builtin_prefetch(&j->m_arrOfertas);
    __builtin_prefetch(&j->m_tMoral);
    __builtin_prefetch(&j->m_tCansancio);
    __builtin_prefetch(&j->m_tEstadoForma);
}

CQvnEmpleadoDirectorDeportivo* Director(CQvnUser* user)
{
    return user ? dynamic_cast<CQvnEmpleadoDirectorDeportivo*>(
                      QvnManagerPort().GetEmpleadoUsuario(user, E_DIRECTOR_DEPORTIVO))
                : nullptr;
}

// The run time's shuffle: for j = 1 ... n - 1, entry j swaps with entry
// r mod (j + 1), r made of 15-bit draws.
template <class T> void Barajar(std::vector<T>& v)
{
    for (size_t j = 1; j < v.size(); ++j)
    {
        uint32_t r = static_cast<uint32_t>(QvRand());
        if (j + 1 > static_cast<size_t>(QV_RAND_MAX))
            r = (r << 15) | static_cast<uint32_t>(QvRand());
        std::swap(v[j], v[r % (j + 1)]);
    }
}

float Unidad() { return static_cast<float>(RandomNext() & 0x7FFF) / 32767.0f; }

uint32_t Sorteo(const float* pesos, uint32_t n)
{
    float suma = 0.0f;
    for (uint32_t i = 0; i < n; ++i)
        suma += pesos[i];
    float x = Unidad() * suma;
    for (uint32_t i = 0; i < n; ++i)
    {
        if (pesos[i] > x)
            return i;
        x -= pesos[i];
    }
    return n - 1;
}

bool EnLista(const TQvEDArray<int32_t>& lista, int32_t d)
{
    int32_t i;
    return lista.count == 0 || lista.Find(d, i);
}

struct SGrupoJuvenil
{
    int32_t linea;
    std::initializer_list<int32_t> demarcaciones;
};

const SGrupoJuvenil kGruposJuveniles[CQvnEmpleadoDirectorDeportivo::kNumNecesidades] = {
    {QVN_POS_POR, {}},
    {QVN_POS_DEF, {LD}},
    {QVN_POS_DEF, {LI}},
    {QVN_POS_DEF, {CI, CD}},
    {QVN_POS_MED, {MCO}},
    {QVN_POS_MED, {PI, PD, MCD}},
    {QVN_POS_MED, {II, ID, MPC, MPD, MPI}},
    {QVN_POS_DEL, {DC}},
    {QVN_POS_DEL, {EI, ED}},
};

// Tier ranges {lo, hi} of the five playable countries.
const uint8_t kRangos[5][10][2] = {
    {{2, 4}, {4, 7}, {7, 12}, {12, 17}, {2, 6}, {6, 12}, {12, 17}, {2, 4}, {4, 10}, {10, 15}},
    {{1, 3}, {3, 6}, {6, 12}, {12, 17}, {2, 6}, {6, 12}, {12, 17}, {1, 5}, {5, 11}, {11, 14}},
    {{1, 3}, {3, 6}, {6, 12}, {12, 17}, {1, 3}, {3, 10}, {10, 17}, {2, 4}, {4, 10}, {10, 15}},
    {{2, 4}, {4, 7}, {7, 12}, {12, 17}, {2, 6}, {6, 14}, {14, 21}, {2, 4}, {4, 10}, {10, 15}},
    {{2, 4}, {4, 7}, {7, 11}, {11, 15}, {2, 3}, {3, 9}, {9, 15}, {2, 4}, {4, 10}, {10, 15}},
};

void Renombrar(CQvnJugador* j, int32_t pais, const char* largo, const char* corto)
{
    j->m_uPais = static_cast<uint16_t>(pais);
    j->m_sNombreL = largo;
    j->m_sNombreC.AssignSubstring(corto, 0, static_cast<unsigned>(std::min<size_t>(std::strlen(corto), 3)));
}
} // namespace

int64_t CQvnEquipo::GetImportePresupuesto(float q, uint32_t r, float umbral)
{
    if (q > umbral)
        return (40 + r % 11) * 1000000LL;
    if (q > 0.79f)
        return (15 + r % 6) * 1000000LL;
    if (q > 0.74f)
        return (22 + r % 7) * 500000LL;
    if (q > 0.68f)
        return (16 + r % 5) * 500000LL;
    if (q > 0.60f)
        return (10 + r % 7) * 500000LL;
    return (6 + r % 5) * 500000LL;
}

bool CQvnEquipo::IsActivo() { return QvnCompetitionPort().GetCompeticionProximoPartido(this) != nullptr; }

// ---------------------------------------------------------------------------
// Periodic updates

void CQvnEquipo::OnMonthChange()
{
    // Every footballer's month starts with a call on his traits.
    CQvnJugador::AnticiparScripts(m_arrJugadores.begin(), m_arrJugadores.end());
    CQvnJugador::AnticiparScripts(m_arrJuveniles.begin(), m_arrJuveniles.end());
    for (uint32_t i = 0; i < m_arrJugadores.count; ++i)
        m_arrJugadores[i]->OnMonthChange();
    for (uint32_t i = 0; i < m_arrJuveniles.count; ++i)
        m_arrJuveniles[i]->OnMonthChange();
    m_pFinanzas->OnMonthChange();
    if (m_pUser && IsActivo())
        QvnBoardPort().ValoracionNuevoMes(m_pUser);
}

void CQvnEquipo::OnWeekChange()
{
    CQvEProfileScope scope("CQvnEquipo::OnWeekChange");
    if (m_fCalidad < 0.0f)
        m_fCalidad = GetCalidad();
    // Whether the club has a fixture ahead is read once: nothing in its
    // weekly update moves the date or files or removes a fixture (scripts
    // only read the date; transfers and offers leave the calendar alone).
    const bool activo = IsActivo();
    if (activo)
        m_pFinanzas->OnWeekChange();
    const uint32_t semanas = QvnCalendarPort().GetTotalSemanas();
    // A calendar without weeks pays nothing rather than dividing by zero.
    auto semanal = [semanas](int64_t anual) { return semanas ? anual / static_cast<int64_t>(semanas) : 0; };
    {
        const TQvEDArray<CQvnJugador*> plantilla(m_arrJugadores);
        for (CQvnJugador* j : plantilla)
        {
            if (IsJugadorEntrenando(j) && j->GetDiasLesionado() != 0)
                QuitarJugadorEntrenamiento(j);
            if (!j->m_bJuvenil && activo)
                m_pFinanzas->InsertGastoSalarioJugador(j, semanal(j->m_iFicha));
        }
    }
    if (m_pUser)
    {
        if (CQvnEmpleadoDirectorDeportivo* d = Director(m_pUser))
            for (CQvnBusquedaJugadores& b : d->m_aBusquedas)
                b.AvanzarSemana(m_pUser);
        if (activo)
            for (int32_t tipo : {E_DIRECTOR_DEPORTIVO, E_PREPARADOR_FISICO, E_EQUIPO_MEDICO, E_EQUIPO_TECNICO})
                if (CQvnEmpleado* e = QvnManagerPort().GetEmpleadoUsuario(m_pUser, tipo))
                    m_pFinanzas->InsertGastoSalarioEmpleado(tipo, e, semanal(e->GetDatos().sueldo));
    }
    if (activo)
        QvnWorldPort().LlamarEstadio(this, "OnWeekChange");
    // The rest of the week asks the stadium's facilities footballer by
    // footballer: its works moved on just above.
    const CQvnStadium::CLecturaUnica instalaciones(m_pStadium);
    if (m_pUser && activo)
        QvnBoardPort().ValoracionSemana(m_pUser, m_pFinanzas->GetDineroCaja() >= 0);
    for (uint32_t i = 0; i < m_arrJuveniles.count; ++i)
        CQvnMoral::ModificarJuvenilEnJuveniles(m_arrJuveniles[i]);

    std::vector<CQvnJugador*> recuperados;
    m_bPosicionLigaSemana = true;
    m_bPosicionLigaLeida = false;
    // One run of form reads for the whole update: each teammate's part of
    // the card bonus is checked against his value cache on every read.
    CQvnFormaLote formas;
    CQvnCopiaJugadores semana;
    Instantanea(this, semana);
    CQvnJugador::AnticiparScripts(semana.begin(), semana.end());
    for (uint32_t k = 0; k < semana.size(); ++k)
    {
        if (k + 1 < semana.size())
            AnticiparSemana(semana[k + 1]);
        CQvnJugador* j = semana[k];
        const bool lesionado = j->GetDiasLesionado() != 0;
        j->OnWeekChange(formas);
        if (m_pUser && lesionado && j->GetDiasLesionado() == 0)
            recuperados.push_back(j);
    }
    m_bPosicionLigaSemana = m_bPosicionLigaLeida = false;
    if (m_pUser)
        for (int32_t k = 0; k < E_TIPO_ENTRENAMIENTO_SIZE; ++k)
        {
            if (m_aAvisosEntrenamiento[k].count == 0)
                continue;
            SQvnMensaje m;
            for (const CQvnJugador* j : m_aAvisosEntrenamiento[k])
                m.jugadores.Append(j->m_uId);
            m.AddText("TRAINING", CQvEString(Translate(CQvEString::FromFormat("MAIN_ENTRENAMIENTO_%02d", k).c_str())));
            QvnMessagePort().AddMensaje(m_pUser, 1167, m);
        }
    for (auto& avisos : m_aAvisosEntrenamiento)
        avisos.SetCount(0);

    if (m_pUser)
        ActualizarPlantillaJuveniles();
    else if (m_iId != 0)
    {
        ActualizarPlantilla();
        CQvnEmpleadoDirectorDeportivo::BuscarFichaje(this);
    }

    const bool sortea = m_pUser ? QvnManagerPort().GetParametroUsuario(m_pUser, nullptr, "played_matches_season") != 0
                                : ContarLesionados(m_arrJugadores) < 4;
    if (sortea && activo)
    {
        TQvEDArray<CQvnJugador*> sanos;
        for (CQvnJugador* j : m_arrJugadores)
            if (j->GetDiasLesionado() == 0)
                sanos.Append(j);
        SortearLesionesSemana(sanos, formas);
    }
    if (!m_pUser)
    {
        if (activo)
            AsignarEntrenamientoAutomatico(formas);
        else
            for (CQvnJugador* j : TQvEDArray<CQvnJugador*>(m_arrJugadores))
                QuitarJugadorEntrenamiento(j);
    }
    if (m_pUser)
    {
        for (size_t i = 0; i < recuperados.size(); ++i)
        {
            if (std::find(recuperados.begin(), recuperados.begin() + static_cast<std::ptrdiff_t>(i), recuperados[i]) !=
                recuperados.begin() + static_cast<std::ptrdiff_t>(i))
                continue;
            if (recuperados[i]->GetSemanasLesionado() == 0)
            {
                SQvnMensaje m;
                m.jugadores.Append(recuperados[i]->m_uId);
                QvnMessagePort().AddMensaje(m_pUser, 1021, m);
            }
        }
        // After the week's training injuries.
        CompleteSquadList(this);
        QvnSponsorPort().SponsorLlamar(m_pUser, "OnWeekChange");
        if (CumpleObjetivo() && QvnSponsorPort().SponsorHasSponsor(m_pUser) &&
            QvnCompetitionPort().GetJornadaLiga(m_iPais) != 0)
            m_pFinanzas->InsertIngresoSponsor(0, QvnSponsorPort().SponsorImporte(m_pUser, "GetWeeklyObjectiveBonus"), 0,
                                              0);
    }
    m_fCalidad = -1.0f;
}

int32_t CQvnEquipo::GetPosicionLigaSemana()
{
    if (!m_bPosicionLigaSemana)
        return QvnCompetitionPort().GetPosicionLiga(this);
    if (!m_bPosicionLigaLeida)
    {
        m_iPosicionLigaSemana = QvnCompetitionPort().GetPosicionLiga(this);
        m_bPosicionLigaLeida = true;
    }
    return m_iPosicionLigaSemana;
}

void CQvnEquipo::OnStartTemporada()
{
    CQvnCopiaJugadores plantilla;
    Instantanea(this, plantilla);
    for (CQvnJugador* j : plantilla)
        j->OnStartTemporada();
    if (m_pUser)
    {
        m_pFinanzas->OnStartTemporada();
        int32_t division, grupo, posicion;
        QvnCompetitionPort().GetPrevSeason(this, division, grupo, posicion);
        m_pFinanzas->InsertIngresoTV(division, grupo, posicion, true);
        SQvnMensaje m;
        int32_t pos = posicion;
        m.AddDinero("money", m_pFinanzas->GetIngresoTVAcumuladoTotal(pos));
        m.AddText("DIVISION", CQvEString::FromFormat(Translate("SCR_CLASIFICACION_TITLE"), division + 1));
        m.AddText("POSITION", CQvEString::FromFormat("%d", posicion + 1));
        QvnMessagePort().AddMensaje(m_pUser, 1048, m);
        ActualizarPlantillaJuveniles();
        QvnBoardPort().ValoracionNuevaTemporada(m_pUser);
        if (CQvnEmpleadoDirectorDeportivo* d = Director(m_pUser))
        {
            for (CQvnBusquedaJugadores& b : d->m_aBusquedas)
                if (b.m_iEstado == CQvnBusquedaJugadores::E_TERMINADA)
                    b.Finalizar(m_pUser);
            d->m_iSemanaRenovacion = 0;
        }
    }
    else if (m_iId != 0)
    {
        CQvnEmpleadoDirectorDeportivo::ActualizarCedibles(this);
        CQvnEmpleadoDirectorDeportivo::ActualizarTransferibles(this);
    }
    while (m_arrOfertas.count > 0)
    {
        // Off the club's list first, so that the loop always ends.
        CQvnOferta* o = m_arrOfertas[0];
        m_arrOfertas.RemoveAt(0, false);
        if (CQvnJugador* j = QvnWorldPort().GetJugador(o->m_uJugador))
            j->RemoveOferta(o);
        else
            delete o;
    }
    m_iOldObjetivo = GetObjetivo();
    m_iOldTipo = GetTipo();
    m_iTipo = m_iTipoObjetivo = -1;
    GetTipo();
    GetObjetivo();
    if (m_pUser)
    {
        QvnSponsorPort().SponsorLlamar(m_pUser, "GenerateSponsorsSeason");
        if (QvnSponsorPort().SponsorHasSponsor(m_pUser))
            m_pFinanzas->InsertIngresoSponsor(0, 0, 0, QvnSponsorPort().SponsorImporte(m_pUser, "GetTShirtBonus"));
    }
}

void CQvnEquipo::OnEndTemporada()
{
    if (m_pUser)
    {
        QvnBoardPort().ValoracionBaseTemporada(m_pUser);
        if (CQvnEmpleadoDirectorDeportivo* d = Director(m_pUser))
        {
            d->VaciarAnalizados();
            d->RenovarContratosTemporada(m_pUser);
        }
        QvnMessagePort().EnvejecerMensajes(m_pUser);
        // The club's own manager, whoever is current.
        QvnManagerPort().SetParametroUsuario(m_pUser, nullptr, "played_matches_season", 0);
    }
    if (m_pStats)
        m_pStats->Clear(true);
    for (CQvnJugador* j : TQvEDArray<CQvnJugador*>(m_arrJugadores))
        QuitarJugadorEntrenamiento(j);
    int64_t w = 0;
    for (const CQvnJugador* j : m_arrJugadores)
        w += j->m_iFicha;
    const uint32_t r = RandomNext();
    const int64_t a = GetImportePresupuesto(GetCalidad(), r, 0.84f);
    m_iPartidosJugados = 0;
    m_dPresupuestoInicial = static_cast<double>(w + a) * static_cast<double>(0.6f) / 1000000.0;
    CQvnCopiaJugadores plantilla;
    Instantanea(this, plantilla);
    for (CQvnJugador* j : plantilla)
        j->OnEndTemporada();
}

void CQvnEquipo::OnDiaPartido()
{
    CQvEProfileScope scope("CQvnEquipo::OnDiaPartido");
    // Nothing a footballer's match day does moves the club's next fixture.
    int32_t activo = -1;
    CQvnCopiaJugadores lista;
    Instantanea(this, lista);
    // The club found by its id is asked once for its own footballers while
    // no script has run: a fit footballer's day calls none.
    CQvnEquipo* propio = nullptr;
    bool buscado = false;
    // Only an injured footballer's day calls the scripts, about one a club's
    // match day: too few to gain from asking for his records ahead.
    for (CQvnJugador* j : lista)
    {
        CQvnEquipo* equipo;
        if (j->m_iEquipo != m_iId)
            equipo = j->GetEquipo();
        else if (buscado && propio == this)
            equipo = this;
        else
        {
            equipo = j->GetEquipo();
            propio = equipo;
            buscado = true;
        }
        const bool sano = j->m_fSemanasLesionado <= 0.0f;
        j->OnDiaPartido(equipo, this, activo);
        if (!sano)
            buscado = false;
    }
}

void CQvnEquipo::OnEndPartido(CQvnPartido* partido)
{
    CQvEProfileScope scope("CQvnEquipo::OnEndPartido");
    {
        CQvnCopiaJugadores instantanea;
        Instantanea(this, instantanea);
        CQvEProfileScope jugadores("Update jugadores");
        // The fixture's competition does not change while the squad is walked.
        CQvnJugador::SCompeticionPartido competicion;
        competicion.clave = QvnMatchPort().GetCompeticionPartido(partido);
        for (CQvnJugador* j : instantanea)
            j->OnEndPartido(partido, competicion);
    }
    m_tEntrenamientoColectivo.Update();
    if (m_pUser)
    {
        ActualizarPlantillaJuveniles();
        // The match's injuries, and a youth footballer past his matches.
        CompleteSquadList(this);
    }
    else if (m_iId != 0)
    {
        ActualizarPlantilla();
        CQvEProfileScope ced("Ced/tran/les");
        while (m_arrJugadores.count > kMaxPlantilla)
        {
            CQvnJugador* ultimo = m_arrJugadores[m_arrJugadores.count - 1];
            ultimo->SetEquipo(0, ultimo->m_bJuvenil, nullptr, true);
            if (m_arrJugadores.count && m_arrJugadores[m_arrJugadores.count - 1] == ultimo)
                break;
        }
        CQvnEmpleadoDirectorDeportivo::ActualizarTransferibles(this);
    }
    CQvEProfileScope lua("Codigo Lua");
    CLuaParams call(nullptr, 0, 1, true, 0);
    if (BeginLuaEvent("OnEndPartido", call))
    {
        LuaPushObject(call, partido, "Partido");
        call.Call();
    }
}

// ---------------------------------------------------------------------------
// Tier and objectives

bool CQvnEquipo::GetRangoTipo(int32_t pais, int32_t tipo, uint32_t& lo, uint32_t& hi)
{
    if (pais < 0 || pais > 4 || tipo < 0 || tipo > 9)
        return false;
    lo = kRangos[pais][tipo][0];
    hi = kRangos[pais][tipo][1];
    return true;
}

uint32_t CQvnEquipo::PosicionCalidad(const TQvEDArray<CQvnEquipo*>& grupo)
{
    // Binary insertion, higher moving quality first; a club level with one
    // already placed goes before it. Each club's quality is read once: the
    // comparisons would read it again and again.
    struct SConCalidad
    {
        CQvnEquipo* e;
        float q;
    };
    std::vector<SConCalidad> orden;
    orden.reserve(grupo.count);
    for (CQvnEquipo* e : grupo)
    {
        if (!e)
            continue;
        const float q = e->GetCalidadMovil();
        size_t lo = 0, hi = orden.size();
        while (lo < hi)
        {
            const size_t mid = (lo + hi) / 2;
            // As CompararCalidadMovil(e, orden[mid]) <= 0.
            if (!(orden[mid].q > q))
                hi = mid;
            else
                lo = mid + 1;
        }
        orden.insert(orden.begin() + static_cast<std::ptrdiff_t>(lo), {e, q});
    }
    for (size_t i = 0; i < orden.size(); ++i)
        if (orden[i].e == this)
            return static_cast<uint32_t>(i);
    return grupo.count;
}

int32_t CQvnEquipo::GetTipo()
{
    if (m_iTipo != -1)
        return m_iTipo;
    if (QvnCompetitionPort().IsPaisConLiga(m_iPais))
    {
        TQvEDArray<CQvnEquipo*> grupo;
        if (!QvnCompetitionPort().GetEquiposGrupoLiga(this, grupo))
            m_iTipo = E_TIPO_EQUIPO_J;
        else
        {
            const uint32_t p = m_uPosicionCalidad = PosicionCalidad(grupo);
            uint32_t lo, hi[10];
            for (int32_t t = 0; t < 10; ++t)
                if (!GetRangoTipo(m_iPais, t, lo, hi[t]))
                    hi[t] = 0;
            if (m_uDivision == 0)
                m_iTipo = p < hi[0] ? 0 : p < hi[1] ? 1 : p < hi[2] ? 2 : 3;
            else if (m_uDivision == 1)
                m_iTipo = p < hi[4] ? 4 : p < hi[5] ? 5 : 6;
            else if (m_uDivision == 2)
                m_iTipo = p < hi[7] ? 7 : p < hi[8] ? 8 : 9;
        }
    }
    else
    {
        const float c = 100.0f * GetCalidadMovil();
        if (m_uDivision == 0)
            m_iTipo = c >= 80.0f ? 0 : c >= 76.0f ? 1 : c >= 72.0f ? 2 : 3;
        else if (m_uDivision == 1)
            m_iTipo = c >= 64.0f ? 4 : c >= 60.0f ? 5 : 6;
        else
            m_iTipo = c >= 54.0f ? 7 : c >= 52.0f ? 8 : 9;
    }
    return m_iTipo;
}

int32_t CQvnEquipo::GetTipoObjetivo()
{
    if (m_iTipoObjetivo != -1)
        return m_iTipoObjetivo;
    TQvEDArray<CQvnEquipo*> grupo;
    if (!QvnCompetitionPort().GetEquiposGrupoLiga(this, grupo))
        return m_iTipoObjetivo = 5;
    m_uPosicionCalidad = PosicionCalidad(grupo);
    int32_t objetivo = QvnCompetitionPort().GetObjetivoGrupoLiga(this, m_uPosicionCalidad);
    if (m_iParent != 0)
        if (CQvnEquipo* padre = QvnWorldPort().GetEquipo(m_iParent))
            if ((m_uDivision == padre->m_uDivision + 1 || (m_uDivision == 2 && padre->m_uDivision >= 2)) &&
                objetivo == 3)
                objetivo = 4;
    return m_iTipoObjetivo = objetivo;
}

int32_t CQvnEquipo::GetObjetivo()
{
    if (QvnCompetitionPort().IsPaisConLiga(m_iPais))
        return GetTipoObjetivo();
    switch (GetTipo())
    {
    case E_TIPO_EQUIPO_A: return m_uPosicionCalidad <= 2 ? 0 : 1;
    case E_TIPO_EQUIPO_B: return 2;
    case E_TIPO_EQUIPO_C: return 4;
    default: return 5;
    }
}

CQvEString CQvnEquipo::GetObjetivoText()
{
    static const char* const kClaves[6] = {"EQUIPO_OBJETIVO_GANAR",          "EQUIPO_OBJETIVO_COPA",
                                           "EQUIPO_OBJETIVO_CLASIFICAR",     "EQUIPO_OBJETIVO_PROMOCION",
                                           "EQUIPO_OBJETIVO_ZONA_TRANQUILA", "EQUIPO_OBJETIVO_PERMANENCIA"};
    const int32_t o = GetObjetivo();
    return CQvEString(Translate(kClaves[o >= 0 && o < 5 ? o : 5]));
}

CQvEString CQvnEquipo::GetObjetivoTextShort()
{
    static const char* const kClaves[6] = {"EQUIPO_OBJETIVO_GANAR_S",          "EQUIPO_OBJETIVO_COPA_S",
                                           "EQUIPO_OBJETIVO_CLASIFICAR_S",     "EQUIPO_OBJETIVO_PROMOCION_S",
                                           "EQUIPO_OBJETIVO_ZONA_TRANQUILA_S", "EQUIPO_OBJETIVO_PERMANENCIA_S"};
    const int32_t o = GetObjetivo();
    return CQvEString(Translate(kClaves[o >= 0 && o < 5 ? o : 5]));
}

int32_t CQvnEquipo::GetObjetivoCopa()
{
    switch (GetTipo())
    {
    case E_TIPO_EQUIPO_A: return 1;
    case E_TIPO_EQUIPO_B: return 2;
    case E_TIPO_EQUIPO_C: return 3;
    case E_TIPO_EQUIPO_D: return 4;
    case E_TIPO_EQUIPO_E: return QvnCompetitionPort().CopaTieneFase(m_iPais, 5) ? 5 : 13;
    default: return 13;
    }
}

int32_t CQvnEquipo::GetObjetivoEuropa(int32_t tipoCompeticion)
{
    const int32_t t = GetTipo();
    if (tipoCompeticion == 5)
        return t == 0 ? 2 : t == 1 ? 3 : 13;
    if (tipoCompeticion == 6)
        return t >= 0 && t <= 3 ? t + 1 : 13;
    return 13;
}

int32_t CQvnEquipo::CalcularDiferenciaObjetivo() { return QvnCompetitionPort().GetDistanciaObjetivo(this, false); }
bool CQvnEquipo::CumpleObjetivo() { return QvnCompetitionPort().GetDistanciaObjetivo(this, false) >= 0; }
bool CQvnEquipo::CumpleOldObjetivo() { return QvnCompetitionPort().GetDistanciaObjetivo(this, true) >= 0; }
bool CQvnEquipo::SuperaObjetivo() { return QvnCompetitionPort().GetDistanciaObjetivo(this, true) > 0; }
int32_t CQvnEquipo::GetZone() { return QvnCompetitionPort().GetZonaEquipo(this); }

int32_t CQvnEquipo::GetResultadoTemporadaAnterior()
{
    int32_t division, grupo, posicion;
    QvnCompetitionPort().GetPrevSeason(this, division, grupo, posicion);
    uint32_t lo, hi;
    if (!GetRangoTipo(m_iPais, m_iOldTipo, lo, hi))
        return 1;
    if (posicion <= static_cast<int32_t>(lo))
        return 0;
    return posicion > static_cast<int32_t>(hi) ? 2 : 1;
}

// ---------------------------------------------------------------------------
// Squad refresh and youth intake

void CQvnEquipo::ActualizarPlantilla()
{
    CQvEProfileScope scope("ActualizarPlantilla");
    for (uint32_t i = 0; i < m_arrJugadores.count;)
    {
        CQvnJugador* j = m_arrJugadores[i];
        const bool sale = j->m_bJuvenil && (i >= 18 || (j->m_pStats && j->m_pStats->Get("PartidosJugados") >= 10));
        if (sale)
            j->SetEquipo(0, j->GetEdad() < 22, nullptr, true);
        if (!sale || (i < m_arrJugadores.count && m_arrJugadores[i] == j))
            ++i;
    }
    if (m_arrJugadores.count > kMaxPlantilla)
    {
        std::vector<CQvnJugador*> copia(m_arrJugadores.begin(), m_arrJugadores.end());
        std::vector<float> q(copia.size());
        for (size_t k = 0; k < copia.size(); ++k)
            q[k] = copia[k]->GetCalidad(copia[k]->GetDemarcacion(0), false, false);
        std::vector<size_t> orden(copia.size());
        for (size_t k = 0; k < orden.size(); ++k)
            orden[k] = k;
        std::sort(orden.begin(), orden.end(), [&](size_t a, size_t b) {
            if (q[a] != q[b])
                return q[a] > q[b];
            const int c = std::strcmp(copia[a]->m_sNombreL.c_str(), copia[b]->m_sNombreL.c_str());
            if (c != 0)
                return c > 0;
            return copia[a]->m_uId > copia[b]->m_uId;
        });
        while (m_arrJugadores.count > kMaxPlantilla && !orden.empty())
        {
            CQvnJugador* j = copia[orden.back()];
            orden.pop_back();
            j->SetEquipo(0, j->m_bJuvenil && j->GetEdad() < 22, nullptr, true);
        }
    }
    TQvEDArray<TQvEDArray<int32_t>> vacantes;
    CQvnEmpleadoDirectorDeportivo::GetPuestosVacantes(this, vacantes);
    uint32_t b = GetBucket();
    if (b > 1)
    {
        // Both qualities from one reading of the squad.
        const float guardada = m_fCalidad;
        if (guardada < 0.0f)
            m_fCalidad = GetCalidad();
        const bool mejora = GetCalidadMovil() > GetCalidad();
        m_fCalidad = guardada;
        if (mejora && Unidad() <= 0.3f)
            --b;
    }
    for (const TQvEDArray<int32_t>& v : vacantes)
        CubrirVacante(QVN_POS_NUMDEPOSICIONES, v, b);
}

CQvnJugador* CQvnEquipo::CubrirVacante(int32_t linea, const TQvEDArray<int32_t>& demarcaciones, uint32_t bucket)
{
    const bool extracomunitarios = GetPlazasExtracomunitarios() != 0;
    const int32_t temporada = QvnCalendarPort().GetTemporadaActual();
    // The bucket's own list when the buckets are known, else everyone
    // (gathered once: nothing changes until a footballer is taken).
    bool listas = false;
    for (uint32_t k = 0; k < 10 && !listas; ++k)
        listas = CQvnJugador::GetListaBucket(k).count > 0;
    TQvEDArray<CQvnJugador*> todos;
    if (!listas && bucket < 10)
        QvnWorldPort().GetJugadores(todos);
    // Nothing of this club changes while its candidates are weighed (the
    // search ends with the one it takes): its moving quality is read once.
    float movil = -1.0f;
    for (uint32_t d = bucket; d < 10; ++d)
    {
        const TQvEDArray<CQvnJugador*>* fuente = listas ? &CQvnJugador::GetListaBucket(d) : &todos;
        std::vector<CQvnJugador*> candidatos;
        for (CQvnJugador* j : *fuente)
        {
            if (j->m_uBucket != d || (linea != QVN_POS_NUMDEPOSICIONES && j->m_iPos != linea) || j->m_bJuvenil ||
                (j->m_bExtracomunitario && !extracomunitarios) || !EnLista(demarcaciones, j->GetDemarcacion(0)))
                continue;
            CQvnEquipo* club = j->GetEquipo();
            if ((club && club->IsUserManaged()) || j->GetNumOfertas(true, true) != 0)
                continue;
            if (j->m_iEquipo == 0 || j->m_iIncorporacion != temporada)
                candidatos.push_back(j);
        }
        std::sort(candidatos.begin(), candidatos.end(),
                  [](const CQvnJugador* a, const CQvnJugador* b) { return a->m_uId < b->m_uId; });
        Barajar(candidatos);
        for (CQvnJugador* j : candidatos)
        {
            CQvnEquipo* club = j->GetEquipo();
            if (j->m_iEquipo != 0 &&
                !(club && j->GetInteresEquipo(club, false, true) < j->GetInteresEquipo(this, false, true, &movil)))
                continue;
            j->SetEquipo(m_iId, false, nullptr, true);
            j->m_iFin = QvnCalendarPort().GetFechaActual().Year() + j->GetAnyosContratoBase();
            j->m_iFicha = j->GetFichaEsperada(this);
            j->m_iRescision = j->GetClausulaBase();
            j->m_bJuvenil = false;
            return j;
        }
    }
    return IncorporarJuvenil(linea, demarcaciones, true, 0);
}

int32_t CQvnEquipo::SortearBucketJuvenil()
{
    static const float kPrimera[5] = {0.4545f, 0.0909f, 0.1818f, 0.0909f, 0.1808f};
    static const float kSinProfesor[5][10] = {
        {1 / 60.f, 1 / 60.f, 1 / 60.f, 1 / 60.f, 1 / 60.f, 1 / 60.f, 0.225f, 0.225f, 0.225f, 0.225f},
        {0.04f, 0.04f, 0.04f, 0.04f, 0.04f, 0.2f, 0.2f, 0.2f, 0.2f, 0.0f},
        {0.075f, 0.075f, 0.075f, 0.075f, 7 / 30.f, 7 / 30.f, 7 / 30.f, 0.0f, 0.0f, 0.0f},
        {2 / 15.f, 2 / 15.f, 2 / 15.f, 0.3f, 0.3f, 0, 0, 0, 0, 0},
        {0.25f, 0.25f, 0.5f, 0, 0, 0, 0, 0, 0, 0},
    };
    static const float kProfesor[5][10] = {
        {0.025f, 0.025f, 0.025f, 0.025f, 0.025f, 0.025f, 0.2125f, 0.2125f, 0.2125f, 0.2125f},
        {0.05f, 0.05f, 0.05f, 0.05f, 0.05f, 0.1875f, 0.1875f, 0.1875f, 0.1875f, 0.0f},
        {0.0875f, 0.0875f, 0.0875f, 0.0875f, 13 / 60.f, 13 / 60.f, 13 / 60.f, 0.0f, 0.0f, 0.0f},
        {0.15f, 0.15f, 0.15f, 0.275f, 0.275f, 0, 0, 0, 0, 0},
        {0.275f, 0.275f, 0.45f, 0, 0, 0, 0, 0, 0, 0},
    };
    const int32_t c = static_cast<int32_t>(GetBucket());
    switch (Sorteo(kPrimera, 5))
    {
    case 0: return c;
    case 1: return c - 1;
    case 2: return c + 1;
    case 3: return c + 2;
    default: break;
    }
    float q = 0.0f;
    bool profesor = false;
    if (m_pUser)
    {
        if (CQvnEmpleado* d = QvnManagerPort().GetEmpleadoUsuario(m_pUser, E_DIRECTOR_DEPORTIVO))
            q = d->GetDatos().calidad;
        profesor = QvnManagerPort().TieneTraitPerfil(m_pUser, "perfil_profesor");
    }
    if (q > 1.0f)
        return c;
    const int fila = q <= 0.2f ? 0 : q <= 0.4f ? 1 : q <= 0.6f ? 2 : q <= 0.8f ? 3 : 4;
    float pesos[10];
    std::copy_n(profesor ? kProfesor[fila] : kSinProfesor[fila], 10, pesos);
    if (m_pUser && QvnWorldPort().GetNivelInstalacion(this, "ins_juveniles") > 0)
    {
        pesos[0] += 0.1f;
        pesos[1] += 0.2f;
    }
    return static_cast<int32_t>(Sorteo(pesos, 10));
}

CQvnJugador* CQvnEquipo::IncorporarJuvenil(int32_t linea, const TQvEDArray<int32_t>& demarcaciones, bool senior,
                                           int32_t modo)
{
    CQvnEquipo* libre = QvnWorldPort().GetEquipoLibre();
    if (!libre)
        return nullptr;
    const bool extracomunitarios = GetPlazasExtracomunitarios() != 0;
    std::vector<CQvnJugador*> lista;
    if (modo == 0)
    {
        const int32_t n = std::clamp(SortearBucketJuvenil(), 0, 9);
        const TQvEDArray<CQvnJugador*>& bucket = libre->GetJuvenilesBucket(static_cast<uint32_t>(n));
        lista.assign(bucket.begin(), bucket.end());
        Barajar(lista);
    }
    else
    {
        const float movil = GetCalidadMovil();
        std::vector<std::pair<float, CQvnJugador*>> orden;
        for (CQvnJugador* j : libre->m_arrJuveniles)
        {
            const float d = j->GetCalidad(j->GetDemarcacion(0), false, false) - movil;
            orden.emplace_back(d < 0.0f ? -d : d, j);
        }
        std::sort(orden.begin(), orden.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (uint32_t i = 0; i < orden.size(); ++i)
            libre->m_arrJuveniles[i] = orden[i].second;
        libre->m_arrJuvenilesBucket.SetCount(0);
        lista.assign(libre->m_arrJuveniles.begin(), libre->m_arrJuveniles.end());
    }
    for (CQvnJugador* j : lista)
    {
        if ((linea != QVN_POS_NUMDEPOSICIONES && j->m_iPos != linea) ||
            (j->m_bExtracomunitario && !extracomunitarios) || !EnLista(demarcaciones, j->GetDemarcacion(0)))
            continue;
        if (Unidad() < (m_pUser ? 0.7f : 0.4f))
        {
            const CQvEString nombre = QvnWorldPort().GetRandomName(m_iPais);
            Renombrar(j, m_iPais, nombre.c_str(), nombre.c_str());
        }
        if (j->m_pStats)
            j->m_pStats->Clear(false);
        if (j->m_pTraits)
            j->m_pTraits->Clear(ScriptObjectOf(j));
        if (j->m_pHistorial)
            j->m_pHistorial->Clear();
        j->SetEquipo(m_iId, !senior, nullptr, true);
        if (j->m_pStats)
            j->m_pStats->Clear(true);
        if (m_pUser || !senior)
            j->m_bJuvenil = true;
        else
        {
            j->m_iFin = QvnCalendarPort().GetFechaActual().Year() + j->GetAnyosContratoBase();
            j->m_iFicha = j->GetFichaEsperada(this);
            j->m_iRescision = j->GetClausulaBase();
            j->m_bJuvenil = false;
        }
        if (!senior)
            j->m_iFicha = j->m_iRescision = 0;
        return j;
    }
    return modo == 0 ? IncorporarJuvenil(linea, demarcaciones, senior, 1) : nullptr;
}

void CQvnEquipo::ActualizarPlantillaJuveniles()
{
    CQvEProfileScope scope("CQvnEquipo::ActualizarPlantillaJuveniles");
    int32_t cuentas[CQvnEmpleadoDirectorDeportivo::kNumNecesidades];
    CQvnEmpleadoDirectorDeportivo::AnalizarNecesidadesJuveniles(this, cuentas);
    const bool vacia = m_arrJuveniles.count == 0;
    SQvnMensaje m;
    for (int g = 0; g < CQvnEmpleadoDirectorDeportivo::kNumNecesidades; ++g)
    {
        TQvEDArray<int32_t> lista;
        for (int32_t d : kGruposJuveniles[g].demarcaciones)
            lista.Append(d);
        for (int32_t k = 0; k < cuentas[g]; ++k)
            if (CQvnJugador* j = IncorporarJuvenil(kGruposJuveniles[g].linea, lista, false, 0))
                m.jugadores.Append(j->m_uId);
    }
    if (m_pUser && m.jugadores.count > 0)
        QvnMessagePort().AddMensaje(m_pUser, 1084, m);
    if (vacia && QvnWorldPort().GetPaisLocal() == 0 && (m_iId == 5 || m_iId == 1))
    {
        std::vector<CQvnJugador*> locales;
        for (CQvnJugador* j : m_arrJuveniles)
            if (j->m_uPais == 0)
                locales.push_back(j);
        Barajar(locales);
        if (m_iId == 5)
        {
            if (locales.size() > 0)
                Renombrar(locales[0], 0, "Ruben Escalante", "Ruben Escalante");
            if (locales.size() > 1)
                Renombrar(locales[1], 0, "Marcos Villaverde", "Marcos Villaverde");
        }
        else if (!locales.empty())
        {
            locales[0]->m_sNombreL = "Adrian Pellicer";
            locales[0]->m_sNombreC = "Pellicer";
        }
    }
}
