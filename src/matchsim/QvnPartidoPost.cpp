// What a played fixture leaves behind: rating points, statistics, traits,
// morale and form, and the clubs' squad order and tactic as they were before
// kick-off.
#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <iterator>
#include <string>

#include "Lua/QvnStats.h"
#include "Lua/QvnTraits.h"
#include "club/QvnCopiaJugadores.h"
#include "club/QvnEntrenamientoColectivo.h"
#include "club/QvnEquipo.h"
#include "club/QvnFinanzasEquipo.h"
#include "club/QvnJugador.h"
#include "club/QvnMoral.h"
#include "club/QvnPuntuacionJugador.h"
#include "club/QvnStadium.h"
#include "club/QvnTactica.h"
#include "club/ports/QvnCompetitionPort.h"
#include "club/ports/QvnManagerPort.h"
#include "matchsim/QvnPartido.h"
#include "matchsim/QvnPartidoListas.h"
#include "matchsim/QvnPartidoManager.h"

namespace {
// The country of the European club competitions (E_PAIS_EU).
constexpr int32_t kPaisEuropa = 245;

int32_t Veces(const CQvnJugador* j, const TEventos& eventos)
{
    return static_cast<int32_t>(
        std::count_if(eventos.begin(), eventos.end(), [j](const SEventoPartido& e) { return e.jugador == j; }));
}

// 0 stars, 1 good, 2 the others.
int32_t GrupoRango(CQvnJugador* j)
{
    switch (j->GetRank(false))
    {
    case E_RANK_ESTRELLA_MUNDIAL:
    case E_RANK_PORTERO_CRACK: return 0;
    case E_RANK_CRACK:
    case E_RANK_AS:
    case E_RANK_SUPERCLASE:
    case E_RANK_JUGON:
    case E_RANK_PORTERO_PORTERAZO:
    case E_RANK_IDOLO: return 1;
    default: return 2;
    }
}

// The demarcation's text when it is one of the code's own constant texts
// (zero and the one-bit values, which the script host keeps ready by their
// address), else null.
const char* TextoDemarcacionFijo(int32_t d)
{
    static const char* const kBits[] = {"1",     "2",     "4",     "8",      "16",    "32",   "64",
                                        "128",   "256",   "512",   "1024",   "2048",  "4096", "8192",
                                        "16384", "32768", "65536", "131072", "262144"};
    if (d == 0)
        return "0";
    const auto u = static_cast<uint32_t>(d);
    if ((u & (u - 1)) == 0 && static_cast<size_t>(__builtin_ctz(u)) < std::size(kBits))
        return kBits[__builtin_ctz(u)];
    return nullptr;
}

// A demarcation as the statistics key its number makes: a constant text, or
// any other written into `otra`.
const char* TextoDemarcacion(int32_t d, std::string& otra)
{
    if (const char* fijo = TextoDemarcacionFijo(d))
        return fijo;
    otra = std::to_string(d);
    return otra.c_str();
}

// Asks for the league's counters by demarcation of the starters among them.
void AnticiparDemarcacionesLiga(const TJugadores& jugadores)
{
    CQvnStats* stats[24];
    const char* claves[24];
    uint32_t n = 0;
    for (CQvnJugador* j : jugadores)
    {
        if (n == 24)
            break;
        CQvnEquipo* propio = j->GetEquipo();
        const int32_t indice = propio ? propio->GetTitularidadJugador(j) : -1;
        stats[n] = qvn_partido::StatsDe(j);
        claves[n++] = indice >= 0 && indice < 11
                          ? TextoDemarcacionFijo(propio->GetTactica().GetDemarcacionParaIndice(indice))
                          : nullptr;
    }
    CQvnStats::AnticiparCamino(stats, n, "PartidosJugadosPorDemarcacionEnLiga", claves);
}
} // namespace

// ---------------------------------------------------------------------------
// Rating points

namespace {
// The side's minutes of the footballer, summed until they reach tope: a
// period's minutes are never negative, so the later periods cannot take the
// sum back under it.
int32_t MinutosJugadosHasta(const CQvnPartido& partido, const CQvnJugador* jugador, bool home, int32_t tope)
{
    int32_t total = 0;
    for (uint32_t i = 0; i < partido.GetNumPartes() && total < tope; ++i)
        total += partido.GetParte(i)->GetMinutosJugados(jugador, home);
    return total;
}
} // namespace

void CQvnPartido::CalcularPuntuaciones()
{
    CQvnEquipo* eq[2] = {GetEquipoLocal(), GetEquipoVisitante()};
    if (!eq[0] || !eq[1] || m_bPuntuado)
        return;
    m_bPuntuado = true;
    const int32_t goles[2] = {GetGoles(true), GetGoles(false)};
    const int32_t tipos[2] = {eq[0]->GetTipo(), eq[1]->GetTipo()};
    const int32_t tipoCompeticion = QvnCompetitionPort().GetTipoCompeticion(m_sCompeticion.c_str());
    CQvnStadium* estadio = GetStadium();
    const bool campoPropio = estadio && eq[0]->m_pStadium == estadio;
    for (int lado = 0; lado < 2; ++lado)
    {
        const bool local = lado == 0;
        const int32_t diferencia = tipos[lado] - tipos[1 - lado];
        if (diferencia >= 0 && diferencia <= 5)
        {
            if (goles[1 - lado] == 0)
            {
                const CQvnPartePartido* primera = GetPrimeraParte();
                CQvnPuntuacionJugador::BonusPorteriaCero(
                    eq[lado], primera ? primera->GetTitularesInicio(local) : TJugadores(), local ? 1 : 2);
            }
            else if (goles[lado] < goles[1 - lado] && campoPropio)
            {
                CQvnPuntuacionJugador::PenalizarDerrotaLocal(GetJugadoresAlineados(local));
            }
        }
        const TCambios cambios = GetCambios(local);
        const TEventos amarillas = GetAmarillas(local);
        const TEventos rojas = GetRojas(local);
        CQvnCopiaJugadores plantilla;
        plantilla.Append(eq[lado]->m_arrJugadores);
        // Rating points change no one's performance: the starters' values
        // are read once for all of them.
        float titulares[11];
        const uint32_t nt = eq[lado]->GetRendimientosJugadoresTitulares(titulares);
        for (uint32_t i = 0; i < plantilla.size(); ++i)
        {
            CQvnJugador* j = plantilla[i];
            if (i <= 10)
            {
                if (j && j->GetEquipo() == eq[lado])
                    CQvnPuntuacionJugador::AjustarPorRendimiento(j, titulares, nt);
                else
                    CQvnPuntuacionJugador::AjustarPorRendimiento(j);
            }
            // Only whether he reached the rating's minutes counts.
            CQvnPuntuacionJugador::CalificarPorMinutos(
                j, MinutosJugadosHasta(*this, j, local, CQvnPuntuacionJugador::kMinutosCalificado));
            for (int32_t k = Veces(j, amarillas); k > 0; --k)
                CQvnPuntuacionJugador::PenalizarAmarilla(j);
            if (Veces(j, rojas) > 0)
                CQvnPuntuacionJugador::PenalizarRoja(j);
            for (const SCambioPartido& c : cambios)
                if (c.jugadorSale == j && c.minuto < 70)
                    CQvnPuntuacionJugador::PenalizarSustitucion(j);
        }
    }
    CQvnPuntuacionJugador::BonusGolDecisivo(GetGoleadorDecisivo());
    CQvnPuntuacionJugador::MejorPeorPartido(eq[0], eq[1]);
    // The season books the match's rating once every rule has given its points: what the full-time screen
    // shows, a decisive goal and the best and worst of the match included.
    for (CQvnEquipo* e : eq)
    {
        CQvnCopiaJugadores plantilla;
        plantilla.Append(e->m_arrJugadores);
        for (uint32_t i = 0; i < plantilla.size(); ++i)
            if (CQvnJugador* j = plantilla[i])
                j->m_tPuntuacion.AcumularPartido(tipoCompeticion);
    }
}

// ---------------------------------------------------------------------------
// After the match

bool CQvnPartido::IsImportante(CQvnEquipo* equipo) const
{
    CQvnEquipo* h = GetEquipoLocal();
    CQvnEquipo* a = GetEquipoVisitante();
    if (!equipo || !h || !a || (equipo != h && equipo != a))
        return false;
    CQvnEquipo* rival = equipo == h ? a : h;
    if (m_uFlags & (0x800u | FLAG_SEMIFINAL | FLAG_FINAL))
        return true;
    const int32_t tipoRival = rival->GetTipo();
    if (tipoRival == 0)
        return true;
    if (IsDerby() && std::abs(tipoRival - equipo->GetTipo()) <= 1)
        return true;
    // In a league's last weeks, a club one to six places short of its
    // objective plays for it.
    IQvnCompetitionPort& competiciones = QvnCompetitionPort();
    if (competiciones.GetTipoCompeticion(m_sCompeticion.c_str()) != 1)
        return false;
    const int32_t restantes = competiciones.GetJornadasRestantesGrupo(equipo);
    if (restantes < 0 || restantes > 4)
        return false;
    const int32_t distancia = competiciones.GetDistanciaObjetivo(equipo, false);
    return distancia >= -6 && distancia <= -1;
}

void CQvnPartido::ActualizarMoralJugador(CQvnJugador* p, bool local, const TEventos& goles, const TEventos& lesiones,
                                         const TEventos& expulsados, int32_t fase, uint32_t posicion)
{
    if (!p)
        return;
    CQvnEquipo* h = GetEquipoLocal();
    CQvnEquipo* a = GetEquipoVisitante();
    p->m_tMoral.LimpiarResultado();
    CQvnMoral::ModificarGolesMetidos(p, static_cast<uint32_t>(Veces(p, goles)));
    const bool participo = HaParticipado(p);
    if (participo)
    {
        CQvnMoral::ModificarResultadoPartido(h, a, p, local, GetGoles(true), GetGoles(false), false);
        p->m_tCansancio.Decrease(4.0f);
    }
    const bool limpio = !CQvnPartePartido::IsInside(p, expulsados) && !CQvnPartePartido::IsInside(p, lesiones);
    const int32_t grupo = GrupoRango(p);
    const CQvnPartePartido* primera = GetPrimeraParte();
    const bool titularInicio = primera && qvn_partido::Contiene(primera->GetTitularesInicio(local), p);
    auto jugado = [&](int32_t forma) {
        p->m_tEstadoForma.Modificar(forma);
        if (titularInicio)
            CQvnMoral::ModificarPartidoCambiado(p, fase);
        else
            CQvnMoral::ModificarPartidoDesdeBanquillo(p, fase);
    };
    const int32_t minutos = GetMinutosJugados(p, local);
    if (posicion >= 11 && p->GetDiasLesionado() != 0)
    {
        CQvnMoral::ModificarPartidoNoconvocadoPorLesion(p, fase);
    }
    else if (EsTitular(p) && AcabaPartido(p) && limpio)
    {
        p->m_tEstadoForma.Modificar(3);
        CQvnMoral::ModificarPartidoSinLesion(p, fase);
    }
    else if (limpio && participo && minutos <= 20)
    {
        static const int32_t k[3] = {-2, -1, 0};
        jugado(k[grupo]);
    }
    else if (limpio && participo && minutos <= 35)
    {
        static const int32_t k[3] = {-1, 0, 1};
        jugado(k[grupo]);
    }
    else if (limpio && participo && minutos <= 55)
    {
        static const int32_t k[3] = {0, 1, 2};
        jugado(k[grupo]);
    }
    else if (limpio && participo)
    {
        jugado(3);
    }
    else if (limpio && posicion >= 11 && posicion <= 17)
    {
        static const int32_t k[3] = {-4, -3, -2};
        p->m_tEstadoForma.Modificar(k[grupo]);
        CQvnMoral::ModificarPartidoConvocadoSinJugar(p, fase);
    }
    else if (limpio && posicion >= 18)
    {
        static const int32_t k[3] = {-5, -4, -3};
        p->m_tEstadoForma.Modificar(k[grupo]);
        CQvnMoral::ModificarPartidoNoConvocado(p, fase);
    }
    else if (!limpio)
    {
        p->m_tEstadoForma.Modificar(-1);
        CQvnMoral::ModificarPartidoCambiado(p, fase);
    }
}

void CQvnPartido::ActualizarEstadisticas()
{
    CQvnEquipo* eq[2] = {GetEquipoLocal(), GetEquipoVisitante()};
    for (CQvnEquipo* e : eq)
        if (e)
            e->m_iPartidosJugados += 1;
    const char* clave = m_sCompeticion.c_str();
    const int32_t tipo = QvnCompetitionPort().GetTipoCompeticion(clave);
    const bool oficial = tipo != 0;
    const bool liga = tipo == 1;
    const bool internacional = QvnCompetitionPort().GetPaisCompeticion(clave) == kPaisEuropa;
    // Pitch heating keeps the players of a club with something at stake fresher.
    CQvnStadium* estadio = GetStadium();
    const bool calefaccion = estadio && estadio->GetFacility("cesped_calefaccion") != 0;

    for (int lado = 0; lado < 2; ++lado)
    {
        const bool local = lado == 0;
        CQvnEquipo* e = eq[lado];
        const TEventos goles = GetGoleadores(local);
        const bool abrigo = calefaccion && IsImportante(e);
        const CQvnEntrenamientoColectivo* plan = e ? &e->m_tEntrenamientoColectivo : nullptr;
        const TJugadores alineados = GetJugadoresAlineados(local);
        qvn_partido::AnticiparCamino(alineados.begin(), alineados.end(), "Competicion", clave, "VecesParticipado");
        if (liga)
            AnticiparDemarcacionesLiga(alineados);
        for (CQvnJugador* j : alineados)
        {
            if (abrigo)
                j->m_tCansancio.Decrease(4.0f);
            // The footballer's counters are made as one run (up to a read or
            // another call into the scripts); a demarcation's text outlives it.
            std::string otra;
            CQvnStatsLote st(j->m_pStats);
            st.Add("PartidosJugados");
            st.Add("TotalPartidosJugados");
            st.Add("CurTeamPartidosJugados");
            if (oficial)
            {
                st.Add("PartidosOficiales");
                st.Add("TotalPartidosOficiales");
            }
            if (internacional)
                st.Add("VecesInternacional");
            st.Add("Competicion", clave, "VecesParticipado");
            if (CQvnPartePartido::IsInside(j, goles))
            {
                st.Add("PartidosMarcandoConsecutivos");
                st.Set("PartidosSinMarcarConsecutivos", 0);
            }
            else
            {
                st.Set("PartidosMarcandoConsecutivos", 0);
                st.Add("PartidosSinMarcarConsecutivos");
            }
            CQvnEquipo* propio = j->GetEquipo();
            const int32_t indice = j->GetTitularidad();
            if (propio && indice >= 0 && indice < 11)
            {
                const int32_t d = propio->GetTactica().GetDemarcacionParaIndice(indice);
                const char* sd = TextoDemarcacion(d, otra);
                if (!j->SeDesenvuelveEnDemarcacion(d))
                {
                    st.Add("PartidosEnDemarcaciones", sd);
                    if (j->m_pStats && st.Get(CQvnStatsPath(j->m_pStats, {"PartidosEnDemarcaciones", sd})) == 25 &&
                        j->AddDemarcacion(d))
                        qvn_partido::AddTrait(j, "aprendiz");
                }
                if (liga)
                    st.Add("PartidosJugadosPorDemarcacionEnLiga", sd);
            }
            if (liga)
                st.Add("PartidosLigaJugados");
            else if ((m_uFlags & FLAG_FINAL) && j->GetEdad() < 22)
            {
                st.Enviar();
                qvn_partido::AddTrait(j, "rookie");
            }
            st.Enviar();
            if (plan)
            {
                j->AplicarCansancioEntrenamiento(plan->GetNumCartas(E_TIPO_ENTRENAMIENTO_COLECTIVO_PRESION));
                j->AplicarCansancioEntrenamiento(plan->GetNumCartas(E_TIPO_ENTRENAMIENTO_COLECTIVO_JUEGO_BANDAS));
            }
        }
    }

    // The deciding goal of a league match won by one goal.
    const int32_t gH = GetGoles(true), gA = GetGoles(false);
    if (liga && std::abs(gH - gA) == 1)
    {
        const TEventos goles = GetGoleadores(gH > gA);
        const SEventoPartido* ultimo = nullptr;
        for (const SEventoPartido& g : goles)
            if (!ultimo || g.minuto > ultimo->minuto)
                ultimo = &g;
        if (ultimo)
            qvn_partido::AddStat(ultimo->jugador, "PartidosMarcandoGolDecisivo");
    }
    // The match's cards count towards each footballer's suspensions.
    for (int lado = 0; lado < 2; ++lado)
    {
        const bool local = lado == 0;
        CQvnEquipo* e = eq[lado];
        if (!e)
            continue;
        const TEventos amarillas = GetAmarillas(local);
        const TEventos rojas = GetRojas(local);
        const TQvEDArray<CQvnJugador*> plantilla = e->m_arrJugadores;
        for (uint32_t i = 0; i < plantilla.count && i < 18; ++i)
            plantilla[i]->AddTarjetas(static_cast<uint32_t>(Veces(plantilla[i], rojas)),
                                      static_cast<uint32_t>(Veces(plantilla[i], amarillas)), clave);
    }
    ActualizarContadoresSustitucion();
    for (bool local : {true, false})
        if (CQvnEquipo* e = eq[local ? 0 : 1]; e && e->IsUserManaged())
            QvnPartidoManager().Resultado(this, local);

    const int32_t fase = GetFaseFinal();
    for (int lado = 0; lado < 2; ++lado)
    {
        const bool local = lado == 0;
        CQvnEquipo* e = eq[lado];
        if (!e)
            continue;
        const TEventos goles = GetGoleadores(local);
        const TEventos lesiones = GetLesionados(local);
        const TEventos expulsados = GetExpulsados(local);
        const TQvEDArray<CQvnJugador*> plantilla = e->m_arrJugadores;
        for (uint32_t i = 0; i < plantilla.count; ++i)
            ActualizarMoralJugador(plantilla[i], local, goles, lesiones, expulsados, fase, i);
    }

    // The squad order and the tactic of before kick-off.
    for (int lado = 0; lado < 2; ++lado)
    {
        CQvnEquipo* e = eq[lado];
        if (!e)
            continue;
        TJugadores movidos;
        const TJugadores& orden = m_arrOrden[lado];
        for (uint32_t p = 0; p < orden.size() && p < e->GetNumJugadores(); ++p)
        {
            CQvnJugador* x = orden[p];
            const int32_t i = e->GetTitularidadJugador(x);
            if (i >= 0 && static_cast<uint32_t>(i) != p && !qvn_partido::Contiene(movidos, x))
            {
                CQvnJugador* otro = e->m_arrJugadores[static_cast<uint32_t>(p)];
                e->SwapTitularidades(x, otro);
                movidos.push_back(x);
                movidos.push_back(otro);
            }
        }
    }
    for (int lado = 0; lado < 2; ++lado)
    {
        CQvnEquipo* e = eq[lado];
        if (!e || !m_bPreparado)
            continue;
        CQvnTactica& t = e->m_tTactica;
        t.m_iEstiloJuego = m_aiEstilo[lado];
        if (m_aiEstilo[lado] == 4)
        {
            const TTacticMod& m = m_aTacticMod[lado];
            t.SetTacticMod(4, m.entrada, m.corneres, m.marcajes, m.presion, m.pases, m.tiro, m.conduccion, m.despejes,
                           m.finalizacion);
        }
        if (m_aiEsquema[lado] == 14)
        {
            if (static_cast<uint32_t>(m_aiEsquemaPers[lado]) < t.GetNumEsquemasPersonalizados())
            {
                t.m_iNumPredefEsquema = 14;
                t.m_uEsquemaPersSel = static_cast<uint32_t>(m_aiEsquemaPers[lado]);
            }
        }
        else
        {
            t.m_iNumPredefEsquema = m_aiEsquema[lado];
        }
    }

    // The match bonus: paid only after a win, dropped in every case.
    for (int lado = 0; lado < 2; ++lado)
    {
        CQvnEquipo* e = eq[lado];
        if (!e)
            continue;
        if (e->m_iPrimaPartido > 0)
        {
            const bool gana = lado == 0 ? gH > gA : gA > gH;
            if (gana && e->GetFinanzas())
                e->GetFinanzas()->InsertGastoPrimasJugador(e->m_iPrimaPartido);
            e->m_iPrimaPartido = 0;
        }
        const TQvEDArray<CQvnJugador*> plantilla = e->m_arrJugadores;
        for (CQvnJugador* j : plantilla)
            j->m_tMoral.LimpiarPrimaPartido();
    }

    // Hat-tricks in the decisive games of a cup.
    if (!liga && (m_uFlags & (FLAG_SEMIFINAL | FLAG_FINAL)))
        for (bool local : {true, false})
        {
            const TEventos goles = GetGoleadores(local);
            for (const SEventoPartido& g : goles)
                if (Veces(g.jugador, goles) > 2)
                    qvn_partido::AddTrait(g.jugador, "efectivo");
        }
    // Giant-killing: counted for a managed club whatever the result.
    for (int lado = 0; lado < 2; ++lado)
    {
        CQvnEquipo* e = eq[lado];
        CQvnEquipo* otro = eq[1 - lado];
        if (!e || !otro || !e->IsUserManaged() || !e->m_pStats || e->GetTipo() - otro->GetTipo() < 2)
            continue;
        CQvnStatsPath gigantes(e->m_pStats, "GigantesVencidos");
        gigantes.Add(1);
        if (gigantes.Get() >= 5)
            if (CQvnTraits* rasgos = QvnManagerPort().GetRasgosPerfil(e->GetUser()))
                rasgos->Add("perfil_matagigantes");
    }
}
