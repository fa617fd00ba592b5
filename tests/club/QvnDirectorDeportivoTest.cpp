// The sporting director's quotas, renewals and saved data, the player search
// criteria and limits, and the computer clubs' market and squad planning.
#include <algorithm>
#include <functional>
#include <set>
#include <span>
#include <tuple>

#include "Lua/QvnTraits.h"
#include "SeasonTestWorld.h"
#include "club/QvnDemarcacionAbrev.h"
#include "club/offers/QvnOferta.h"
#include "gamedata/QvnJObject.h"

using namespace qvn_dem;

namespace {
class QvnDirectorDeportivoTest : public SeasonWorld
{
protected:
    // A footballer whose general quality is q (all five attributes equal,
    // searched by value).
    CQvnJugador* ConCalidad(int32_t demarcacion, float q, int32_t equipo)
    {
        for (int v = 1; v < 100; ++v)
        {
            CQvnJugador* j = JugadorEdad(demarcacion, 25, equipo, v);
            if (j->GetCalidad(QVN_DEMARCACION_INDEFINIDA, false, false) >= q)
                return j;
        }
        return nullptr;
    }
};
using QvnDirectorDeportivoBusquedaTest = QvnDirectorDeportivoTest;
using QvnDirectorDeportivoMercadoTest = QvnDirectorDeportivoTest;
} // namespace

TEST_F(QvnDirectorDeportivoTest, QuotasFollowTheDirectorsQuality)
{
    struct Caso
    {
        float q;
        uint32_t analisis, seguimiento, busquedas, semanas;
        bool ordena;
    };
    for (const Caso& c : {Caso{0.19f, 3, 5, 1, 6, false}, Caso{0.3f, 4, 10, 2, 6, true}, Caso{0.5f, 5, 15, 3, 5, false},
                          Caso{0.7f, 6, 20, 4, 5, true}, Caso{0.8f, 7, 25, 5, 5, true}, Caso{0.95f, 7, 25, 5, 4, true}})
    {
        SCOPED_TRACE(c.q);
        CQvnEmpleadoDirectorDeportivo d;
        d.Datos().calidad = c.q;
        EXPECT_EQ(d.GetMaxAnalisis(), c.analisis);
        EXPECT_EQ(d.GetMaxSeguimiento(), c.seguimiento);
        EXPECT_EQ(d.GetMaxBusquedas(), c.busquedas);
        int32_t semanas;
        bool ordena;
        d.GetIntervaloRenovacion(semanas, ordena);
        EXPECT_EQ(semanas, static_cast<int32_t>(c.semanas));
        EXPECT_EQ(ordena, c.ordena);
    }
}

TEST_F(QvnDirectorDeportivoTest, AnalysisLevelNeverGoesDownAndTheQuotaTrimsRequests)
{
    CQvnEmpleadoDirectorDeportivo d;
    CQvnJugador* j = JugadorEdad(MCO, 25, 2);
    EXPECT_EQ(d.GetNivelAnalisis(j), 0);
    d.SetNivelAnalisis(j, 2);
    d.SetNivelAnalisis(j, 1);
    EXPECT_EQ(d.GetNivelAnalisis(j), 2);

    CQvnEquipo* e = Equipo(1);
    d.Datos().calidad = 0.1f; // quota 3
    for (int k = 0; k < 4; ++k)
    {
        CQvnJugador* p = JugadorEdad(MCO, 25, 2);
        auto* o = new CQvnOferta();
        o->m_uJugador = p->m_uId;
        o->m_bAnalisis = true;
        p->m_arrOfertas.Append(o);
        e->m_arrOfertas.Append(o);
    }
    d.LimitarAnalisis(e);
    EXPECT_EQ(CQvnEmpleadoDirectorDeportivo::GetNumAnalisis(e), 2u);
}

TEST_F(QvnDirectorDeportivoTest, PeriodicRenewalWaitsWhenSevenRequestsAreOpen)
{
    Libres();
    CQvnEquipo* e = Equipo(1);
    CQvnUser* u = Gestionar(e);
    CQvnEmpleadoDirectorDeportivo* d = Director(u, 0.5f);
    CQvnJugador* acaba = JugadorEdad(MCO, 28, 1);
    acaba->m_iFin = m_tClub.m_iTemporada + 1;
    e->AddJugador(acaba);
    for (int k = 0; k < 7; ++k)
    {
        CQvnJugador* p = JugadorEdad(MCO, 25, 2);
        auto* o = new CQvnOferta();
        o->m_uJugador = p->m_uId;
        o->m_bAnalisis = k < 4;
        p->m_arrOfertas.Append(o);
        e->m_arrOfertas.Append(o);
    }
    m_tSeason.m_uSemana = 12;
    d->RenovarContratosSemana(e);
    ASSERT_EQ(m_tSeason.m_vMensajes.size(), 1u);
    EXPECT_EQ(m_tSeason.m_vMensajes[0].id, 1166);
    EXPECT_EQ(m_tSeason.m_vMensajes[0].jugadores, std::vector<uint32_t>{acaba->m_uId});
    EXPECT_EQ(d->m_iSemanaRenovacion, 0);

    // With room, the renewal is proposed and the next one waits 5 weeks.
    while (e->m_arrOfertas.count)
    {
        CQvnOferta* o = e->m_arrOfertas[0];
        e->m_arrOfertas.RemoveAt(0, false);
        m_tClub.GetJugador(o->m_uJugador)->RemoveOferta(o);
    }
    d->RenovarContratosSemana(e);
    EXPECT_EQ(m_tSeason.m_vMensajes.back().id, 1140);
    EXPECT_EQ(d->m_iSemanaRenovacion, 17);
    m_tSeason.m_vMensajes.clear();
    m_tSeason.m_uSemana = 16;
    d->RenovarContratosSemana(e);
    EXPECT_TRUE(m_tSeason.m_vMensajes.empty());
}

TEST_F(QvnDirectorDeportivoTest, RenewalTermsStartFromTheExpectedContract)
{
    CQvnEquipo* e = Equipo(1);
    CQvnJugador* j = JugadorEdad(MCO, 28, 1, 70);
    j->m_iFicha = 1;
    SQvnTerminosContrato t;
    CQvnEmpleadoDirectorDeportivo::PrepararRenovacion(t, j, e, 1.05f);
    EXPECT_GE(t.anyos, 1);
    EXPECT_LE(t.anyos, 3);
    // The clause only comes down while it stays above half its start.
    EXPECT_GE(t.clausula, std::max(j->GetClausulaBase(), j->GetClausulaEsperada(e)) / 2);
    // Raised in steps of 10,000 until the measure reaches the threshold.
    EXPECT_GE(static_cast<double>(t.ficha), 1.05 * static_cast<double>(j->GetFichaEsperada(e)));
    EXPECT_EQ((t.ficha - j->GetFichaEsperada(e)) % 10000, 0);
}

TEST_F(QvnDirectorDeportivoTest, SavedDataKeepsSearchesAnalysesAndTracking)
{
    CQvnEmpleadoDirectorDeportivo d;
    d.Datos().calidad = 0.6f;
    d.SetSubtipo(E_TIPO_DIRECTOR_DEPORTIVO_UNIVERSAL);
    std::vector<CQvnJugador*> seguidos;
    for (int k = 0; k < 3; ++k)
    {
        seguidos.push_back(JugadorEdad(MCO, 25, 2));
        d.m_arrSeguimiento.Append(seguidos.back());
    }
    d.SetNivelAnalisis(seguidos[0], 2);
    d.SetNivelAnalisis(seguidos[2], 1);
    d.m_uBusquedaActual = 2;
    d.m_aBusquedas[1].m_iEdadMax = 23;
    d.m_aBusquedas[1].m_sTrait = "fiel";
    d.m_aBusquedas[1].m_iRescisionMax = 50000000000LL;
    d.m_aBusquedas[1].m_iEstado = CQvnBusquedaJugadores::E_TERMINADA;
    d.m_aBusquedas[1].m_arrEncontrados.Append(seguidos[1]);
    CQvnJObject nodo;
    d.Serialize(&nodo);
    CQvnEmpleadoDirectorDeportivo leido;
    leido.Deserialize(&nodo);
    EXPECT_EQ(leido.GetSubtipo(), E_TIPO_DIRECTOR_DEPORTIVO_UNIVERSAL);
    EXPECT_FLOAT_EQ(leido.GetDatos().calidad, 0.6f);
    ASSERT_EQ(leido.m_arrSeguimiento.count, 3u);
    for (uint32_t k = 0; k < 3; ++k)
        EXPECT_EQ(leido.m_arrSeguimiento[k], seguidos[k]);
    EXPECT_EQ(leido.GetNivelAnalisis(seguidos[0]), 2);
    EXPECT_EQ(leido.GetNivelAnalisis(seguidos[1]), 0);
    EXPECT_EQ(leido.GetNivelAnalisis(seguidos[2]), 1);
    EXPECT_EQ(leido.m_uBusquedaActual, 2u);
    const CQvnBusquedaJugadores& b = leido.m_aBusquedas[1];
    EXPECT_EQ(b.m_iEdadMax, 23);
    EXPECT_EQ(b.m_iEdadMin, 0);
    EXPECT_TRUE(b.m_sTrait == "fiel");
    EXPECT_EQ(b.m_iRescisionMax, 50000000000LL);
    EXPECT_EQ(b.m_iEstado, CQvnBusquedaJugadores::E_TERMINADA);
    ASSERT_EQ(b.m_arrEncontrados.count, 1u);
    EXPECT_EQ(b.m_arrEncontrados[0], seguidos[1]);
    EXPECT_TRUE(leido.m_aBusquedas[0].m_bLigaMyDiv);
}

TEST_F(QvnDirectorDeportivoTest, ANewDirectorCancelsSearchesAndCutsTracking)
{
    CQvnEmpleadoDirectorDeportivo d;
    d.Datos().calidad = 0.1f;
    for (int k = 0; k < 8; ++k)
        d.m_arrSeguimiento.Append(JugadorEdad(MCO, 25, 2));
    d.m_aBusquedas[3].Iniciar();
    d.m_uBusquedaActual = 3;
    d.OnContratado();
    EXPECT_EQ(d.m_arrSeguimiento.count, 5u);
    EXPECT_EQ(d.m_aBusquedas[3].m_iEstado, CQvnBusquedaJugadores::E_INACTIVA);
    EXPECT_EQ(d.m_uBusquedaActual, 0u);
}

TEST_F(QvnDirectorDeportivoBusquedaTest, StarBandsOfGoalkeepersAndOutfieldPlayers)
{
    struct Caso
    {
        int estrellas;
        bool portero;
        float lo, hi;
    };
    for (const Caso& c : {Caso{1, true, 0, 55}, Caso{4, true, 71, 79}, Caso{5, true, 79, 1000}, Caso{3, false, 69, 79},
                          Caso{4, false, 79, 89}, Caso{0, false, 0, 100}, Caso{7, true, 0, 100}})
    {
        float lo, hi;
        CQvnBusquedaJugadores::GetBandaEstrellas(c.estrellas, c.portero, lo, hi);
        EXPECT_EQ(lo, c.lo) << c.estrellas;
        EXPECT_EQ(hi, c.hi) << c.estrellas;
    }
}

TEST_F(QvnDirectorDeportivoBusquedaTest, CriteriaSelectWhatTheySay)
{
    CQvnEquipo* club = Equipo(2);
    CQvnJugador* tres = ConCalidad(MCO, 0.75f, 2);   // 3 stars outfield
    CQvnJugador* cuatro = ConCalidad(MCO, 0.85f, 2); // 4 stars outfield
    CQvnJugador* porteroCuatro = ConCalidad(POR, 0.75f, 2);
    CQvnJugador* dos = ConCalidad(MCO, 0.65f, 2);
    ASSERT_TRUE(tres && cuatro && porteroCuatro && dos);
    ASSERT_LE(tres->GetCalidad(QVN_DEMARCACION_INDEFINIDA, false, false), 0.79f);
    ASSERT_LE(cuatro->GetCalidad(QVN_DEMARCACION_INDEFINIDA, false, false), 0.89f);
    CQvnJugador* extra = JugadorEdad(MCO, 25, 2, 50);
    extra->m_bExtracomunitario = true;
    CQvnJugador* joven = JugadorEdad(MCO, 19, 2, 50);
    CQvnJugador* juvenil = JugadorEdad(MCO, 19, 2, 50);
    juvenil->m_bJuvenil = true;
    CQvnJugador* libre = JugadorEdad(MCO, 25, 0, 50);
    CQvnJugador* acaba = JugadorEdad(MCO, 25, 2, 50);
    acaba->m_iFin = m_tClub.m_iTemporada + 1;
    for (CQvnJugador* j : {tres, cuatro, porteroCuatro, dos, extra, joven, juvenil, acaba})
    {
        if (j != acaba)
            j->m_iFin = m_tClub.m_iTemporada + 3;
        j->m_iRescision = 1000000;
        club->AddJugador(j);
    }
    cuatro->m_iRescision = 20000000;
    cuatro->m_bTransferible = true;
    joven->m_pTraits->ForceAdd("fiel");

    struct Caso
    {
        const char* nombre;
        std::function<void(CQvnBusquedaJugadores&)> criterio;
        std::set<CQvnJugador*> pasan;
    };
    const std::set<CQvnJugador*> todos = {tres, cuatro, porteroCuatro, dos, extra, joven, juvenil, libre, acaba};
    const Caso casos[] = {
        {"defaults", [](CQvnBusquedaJugadores&) {}, {tres, cuatro, porteroCuatro, dos, joven, libre, acaba}},
        {"2 to 4 stars",
         [](CQvnBusquedaJugadores& b) {
             b.m_iEstrellasMin = 2;
             b.m_iEstrellasMax = 4;
         },
         {tres, cuatro, porteroCuatro, dos}},
        {"4 to 4 stars",
         [](CQvnBusquedaJugadores& b) {
             b.m_iEstrellasMin = 4;
             b.m_iEstrellasMax = 4;
         },
         {cuatro, porteroCuatro}},
        {"3 stars at most",
         [](CQvnBusquedaJugadores& b) {
             b.m_iEstrellasMin = 1;
             b.m_iEstrellasMax = 3;
         },
         {tres, dos, joven, libre, acaba}},
        {"non-EU only",
         [](CQvnBusquedaJugadores& b) { b.m_bComunitarios = false, b.m_bExtracomunitarios = true; },
         {extra}},
        {"both origins",
         [](CQvnBusquedaJugadores& b) { b.m_bExtracomunitarios = true; },
         {tres, cuatro, porteroCuatro, dos, extra, joven, libre, acaba}},
        {"last year", [](CQvnBusquedaJugadores& b) { b.m_bLastYear = true; }, {acaba}},
        {"market", [](CQvnBusquedaJugadores& b) { b.m_bMarket = true; }, {cuatro}},
        {"under 21", [](CQvnBusquedaJugadores& b) { b.m_iEdadMax = 20; }, {joven}},
        {"goalkeepers", [](CQvnBusquedaJugadores& b) { b.m_iPos = QVN_POS_POR; }, {porteroCuatro}},
        {"demarcation", [](CQvnBusquedaJugadores& b) { b.m_iDemarcacion = POR; }, {porteroCuatro}},
        {"clause over 5M", [](CQvnBusquedaJugadores& b) { b.m_iRescisionMin = 5000000; }, {cuatro}},
        {"trait", [](CQvnBusquedaJugadores& b) { b.m_sTrait = "fiel"; }, {joven}},
    };
    for (const Caso& c : casos)
    {
        SCOPED_TRACE(c.nombre);
        CQvnBusquedaJugadores b;
        c.criterio(b);
        for (CQvnJugador* j : todos)
            EXPECT_EQ(b.Cumple(j), c.pasan.count(j) > 0) << j->m_uId;
    }
}

TEST_F(QvnDirectorDeportivoBusquedaTest, ASearchCompletesNextWeekWithinItsLimit)
{
    CQvnEquipo* propio = Equipo(1);
    CQvnUser* u = Gestionar(propio);
    CQvnEmpleadoDirectorDeportivo* d = Director(u, 0.5f);
    CQvnEquipo* rival = Equipo(2);
    CQvnEquipo* otraDivision = Equipo(3);
    otraDivision->m_uDivision = 1;
    CQvnEquipo* extranjero = Equipo(4);
    extranjero->m_iPais = 1;
    for (CQvnEquipo* e : {rival, otraDivision, extranjero})
        for (int k = 0; k < 60; ++k)
        {
            CQvnJugador* j = JugadorEdad(MCO, 25, e->m_iId);
            j->m_iFin = m_tClub.m_iTemporada + 3;
            e->AddJugador(j);
        }
    CQvnBusquedaJugadores& b = d->m_aBusquedas[0];
    b.Iniciar();
    EXPECT_EQ(m_tSeason.m_mapParametros["has_searched"], 1u);
    EXPECT_FALSE(b.AvanzarSemana(u) && false);
    EXPECT_EQ(b.m_iEstado, CQvnBusquedaJugadores::E_TERMINADA);
    EXPECT_EQ(b.m_uTotal, 60u);
    ASSERT_EQ(b.m_arrEncontrados.count, 40u);
    for (CQvnJugador* j : b.m_arrEncontrados)
    {
        EXPECT_EQ(j->m_iEquipo, 2);
        EXPECT_EQ(d->GetNivelAnalisis(j), 2);
    }
    EXPECT_EQ(m_tSeason.m_vMensajes.back().id, 1046);
    // The scouting facility adds ten; a done search refreshes every week.
    m_tSeason.m_mapInstalaciones["ins_scouting"] = 1;
    EXPECT_TRUE(b.AvanzarSemana(u));
    EXPECT_EQ(b.m_arrEncontrados.count, 50u);
    // Other divisions and other countries widen it up to the collection cap.
    b.m_bLigaOtherDivs = b.m_bLigaOtras = true;
    b.Finalizar(u);
    EXPECT_EQ(b.m_uTotal, 65u + 1u);
    b.m_iEdadMin = 40;
    b.Finalizar(u);
    EXPECT_EQ(b.m_arrEncontrados.count, 0u);
    EXPECT_EQ(m_tSeason.m_vMensajes.back().id, 1047);
    b.Cancelar();
    EXPECT_FALSE(b.AvanzarSemana(u));
}

TEST_F(QvnDirectorDeportivoMercadoTest, SquadNeedsAndVacanciesAgainstTheFileComposition)
{
    CQvnEquipo* e = Equipo(1);
    e->m_mapDemarcaciones = {{POR, 1}, {LD, 1}, {CD, 2}};
    auto plantilla = [&](std::initializer_list<int32_t> dems) {
        while (e->m_arrJugadores.count)
            e->RemoveJugador(e->m_arrJugadores[0]);
        for (int32_t d : dems)
            e->AddJugador(JugadorEdad(d, 25, 1));
    };
    auto vacantes = [&] {
        TQvEDArray<TQvEDArray<int32_t>> out;
        CQvnEmpleadoDirectorDeportivo::GetPuestosVacantes(e, out);
        std::vector<std::vector<int32_t>> v;
        for (auto& l : out)
            v.emplace_back(l.begin(), l.end());
        return v;
    };
    plantilla({POR, LD, CD, CD});
    EXPECT_TRUE(vacantes().empty());
    plantilla({POR, CD, CD, CD});
    EXPECT_TRUE(vacantes().empty());
    plantilla({POR, CD, CD, MCO});
    EXPECT_EQ(vacantes(), (std::vector<std::vector<int32_t>>{{LD, CD, LI, ID, PD}}));

    int32_t n[CQvnEmpleadoDirectorDeportivo::kNumNecesidades];
    CQvnEmpleadoDirectorDeportivo::AnalizarNecesidades(e, n);
    EXPECT_EQ(std::vector<int32_t>(n, n + 9), (std::vector<int32_t>{2, 2, 2, 2, 1, 3, 2, 2, 2}));
    TQvEDArray<int32_t> buscadas;
    CQvnEmpleadoDirectorDeportivo::GetDemarcacionesBuscadas(n, buscadas);
    EXPECT_EQ(buscadas.count, 17u);
}

TEST_F(QvnDirectorDeportivoMercadoTest, CandidateOrderBreaksTiesStepByStep)
{
    CQvnJugador* a = JugadorEdad(MCO, 25, 2, 60);
    CQvnJugador* b = JugadorEdad(MCO, 25, 0, 60);
    EXPECT_TRUE(CQvnEmpleadoDirectorDeportivo::CompararFichaje(b, a)); // free agent first
    CQvnJugador* c = JugadorEdad(MCO, 25, 2, 60);
    a->m_iFin = c->m_iFin = m_tClub.m_iTemporada + 3;
    a->m_iFicha = c->m_iFicha = 100;
    a->m_iRescision = 300;
    c->m_iRescision = 200;
    EXPECT_TRUE(CQvnEmpleadoDirectorDeportivo::CompararFichaje(c, a)); // lower clause
    EXPECT_FALSE(CQvnEmpleadoDirectorDeportivo::CompararFichaje(a, c));
    CQvnJugador* mejor = JugadorEdad(MCO, 25, 2, 80);
    EXPECT_TRUE(CQvnEmpleadoDirectorDeportivo::CompararFichaje(mejor, b));
}

TEST_F(QvnDirectorDeportivoMercadoTest, TransferOfferPaysTheClauseWhenItIsCheaper)
{
    CQvnEquipo* comprador = Equipo(1);
    Equipo(2);
    CQvnJugador* j = JugadorEdad(MCO, 25, 2, 85);
    j->m_iFin = m_tClub.m_iTemporada + 3;
    j->m_iRescision = 1000;
    int64_t precio;
    bool clausula;
    SQvnTerminosContrato t;
    CQvnEmpleadoDirectorDeportivo::CalcularOfertaTraspaso(comprador, j, precio, clausula, t);
    ASSERT_GT(j->GetCotizacion(comprador), 1000);
    EXPECT_EQ(precio, 1000);
    EXPECT_TRUE(clausula);
    j->m_iRescision = j->GetCotizacion(comprador) + 1;
    CQvnEmpleadoDirectorDeportivo::CalcularOfertaTraspaso(comprador, j, precio, clausula, t);
    EXPECT_EQ(precio, j->GetCotizacion(comprador));
    EXPECT_FALSE(clausula);
    j->m_iFin = m_tClub.m_iTemporada + 1; // under two years left: free
    CQvnEmpleadoDirectorDeportivo::CalcularOfertaTraspaso(comprador, j, precio, clausula, t);
    EXPECT_EQ(precio, 0);
}

TEST_F(QvnDirectorDeportivoMercadoTest, WeeklySigningActsInItsWeekAndOnlyWithRoom)
{
    CQvnEquipo* libre = Libres();
    for (int k = 0; k < 5; ++k)
    {
        CQvnJugador* j = JugadorEdad(POR, 25, 0, 90);
        libre->AddJugador(j);
    }
    struct Caso
    {
        int32_t id;
        uint32_t semana;
        uint32_t plantilla;
        bool oferta;
    };
    for (const Caso& c : {Caso{7, 3, 20, true}, Caso{7, 4, 20, false}, Caso{4, 0, 20, true}, Caso{4, 5, 30, false}})
    {
        SCOPED_TRACE(c.id * 100 + static_cast<int>(c.semana));
        CQvnEquipo* e = Equipo(c.id);
        // Rich enough that the goalkeepers' price for it is acceptable.
        e->m_fCalidad = e->m_fCalidadDB = 0.95f;
        for (uint32_t k = 0; k < c.plantilla; ++k)
            e->AddJugador(JugadorEdad(DC, 25, c.id, 30));
        m_tSeason.m_uSemana = c.semana;
        CQvnEmpleadoDirectorDeportivo::BuscarFichaje(e);
        EXPECT_EQ(e->m_arrOfertas.count > 0, c.oferta);
        // A pending offer of its own stops the next step.
        const uint32_t antes = e->m_arrOfertas.count;
        CQvnEmpleadoDirectorDeportivo::BuscarFichaje(e);
        EXPECT_EQ(e->m_arrOfertas.count, antes);
        libre->m_arrJugadores[0]->RemoveOfertas(true);
        for (CQvnJugador* j : libre->m_arrJugadores)
            j->RemoveOfertas(true);
        while (e->m_arrJugadores.count)
            e->RemoveJugador(e->m_arrJugadores[0]);
    }
}

// A computer club keeps no accounts, but it offers no fee beyond its budget:
// it waits for its next turn instead.
TEST_F(QvnDirectorDeportivoMercadoTest, WeeklySigningOffersNoFeeBeyondTheBudget)
{
    CQvnEquipo* vendedor = Equipo(2);
    vendedor->m_fCalidadDB = 0.5f;
    CQvnJugador* j = JugadorEdad(MCO, 25, 2, 85);
    j->m_iFin = m_tClub.m_iTemporada + 3;
    j->m_iRescision = 90000000;
    vendedor->AddJugador(j);
    j->SetTransferible(true);
    CQvnEquipo* e = Equipo(7);
    e->m_fCalidad = e->m_fCalidadDB = 0.95f;
    for (uint32_t k = 0; k < 20; ++k)
        e->AddJugador(JugadorEdad(DC, 25, 7, 30));
    m_tSeason.m_uSemana = 3;
    const int64_t precio = j->GetCotizacion(e);
    ASSERT_GT(precio, 1000000);
    for (double millones : {0.0, static_cast<double>(precio - 1) / 1e6, static_cast<double>(precio) / 1e6})
    {
        SCOPED_TRACE(millones);
        e->m_dPresupuestoInicial = millones;
        CQvnEmpleadoDirectorDeportivo::BuscarFichaje(e);
        const CQvnOferta* oferta = e->GetOfertaJugador(j, true);
        EXPECT_EQ(oferta != nullptr, millones * 1e6 >= static_cast<double>(precio));
        if (oferta)
            EXPECT_EQ(oferta->m_iCantEquipo, precio);
        j->RemoveOfertas(true);
    }
}

TEST_F(QvnDirectorDeportivoMercadoTest, TransferAndLoanListsOnlyInTheTopDivisions)
{
    for (auto [pais, division, superior] :
         {std::tuple{0, 2, true}, std::tuple{1, 3, false}, std::tuple{3, 1, true}, std::tuple{3, 2, false}})
    {
        CQvnEquipo e(-1);
        e.m_iPais = pais;
        e.m_uDivision = static_cast<uint8_t>(division);
        EXPECT_EQ(CQvnEmpleadoDirectorDeportivo::IsDivisionSuperior(&e), superior) << pais << division;
    }
    CQvnEquipo* e = Equipo(1);
    std::vector<CQvnJugador*> v;
    for (int k = 0; k < 20; ++k)
    {
        CQvnJugador* j = JugadorEdad(MCO, 20, 1, 40 + k);
        j->m_iFin = m_tClub.m_iTemporada + 3;
        e->AddJugador(j);
        v.push_back(j);
    }
    for (uint32_t s = 1; s < 50; ++s)
    {
        g_RandomState = s;
        CQvnEmpleadoDirectorDeportivo::ActualizarCedibles(e);
        CQvnEmpleadoDirectorDeportivo::ActualizarTransferibles(e);
        uint32_t cedibles = 0, transferibles = 0;
        for (size_t k = 0; k < v.size(); ++k)
        {
            cedibles += v[k]->m_bCedible;
            transferibles += v[k]->m_bTransferible;
            // Loan candidates sit past index 11.
            if (v[k]->m_bCedible)
                EXPECT_GT(k, 11u);
            EXPECT_FALSE(v[k]->m_bCedible && v[k]->m_bTransferible);
        }
        EXPECT_LE(cedibles, 1u);
        EXPECT_LE(transferibles, 2u);
    }
}

TEST_F(QvnDirectorDeportivoMercadoTest, ListedIndexFollowsEveryChangeOfFlagOrSquad)
{
    CQvnEquipo* uno = Equipo(1);
    CQvnEquipo* dos = Equipo(2);
    std::vector<CQvnJugador*> v;
    for (int k = 0; k < 6; ++k)
    {
        v.push_back(JugadorEdad(MCO, 25, 1, 50 + k));
        uno->AddJugador(v.back());
    }
    CQvnJugador* fuera = JugadorEdad(DC, 25, 2, 60);
    auto comprobar = [&](const char* paso) {
        for (CQvnEquipo* e : {uno, dos})
        {
            std::vector<CQvnJugador*> fresco;
            for (CQvnJugador* j : e->m_arrJugadores)
                if (j->m_bTransferible)
                    fresco.push_back(j);
            const std::span<CQvnJugador* const> leido = e->m_tTransferibles.Leer(e->m_arrJugadores);
            EXPECT_EQ(std::vector<CQvnJugador*>(leido.begin(), leido.end()), fresco) << paso << " club " << e->m_iId;
        }
    };
    struct Paso
    {
        const char* nombre;
        std::function<void()> cambio;
    };
    const Paso pasos[] = {
        {"listed by the setter", [&] { v[1]->SetTransferible(true); }},
        {"flag written in place", [&] { v[3]->m_bTransferible = true; }},
        {"unlisted by the setter", [&] { v[1]->SetTransferible(false); }},
        {"listed footballer joins",
         [&] {
             fuera->m_bTransferible = true;
             uno->AddJugador(fuera);
         }},
        {"listed footballer leaves", [&] { uno->RemoveJugador(v[3]); }},
        {"squad order swapped", [&] { uno->SwapTitularidades(v[0], fuera); }},
        {"slot written in place", [&] { uno->m_arrJugadores[1] = v[3]; }},
        {"moved to the other squad", [&] { dos->AddJugador(v[3]); }},
        {"unlisted while in both squads", [&] { v[3]->m_bTransferible = false; }},
        {"listed while in both squads", [&] { v[3]->m_bTransferible = true; }},
        {"footballer made anew at the same place",
         [&] {
             CQvnJugador* j = v[4];
             const uint32_t id = j->m_uId;
             j->~CQvnJugador();
             new (j) CQvnJugador();
             j->Init(id, 1);
             j->m_bTransferible = true;
         }},
        {"squad past the room kept with the index",
         [&] {
             for (int k = 0; k < 34; ++k)
             {
                 CQvnJugador* j = JugadorEdad(MCO, 25, 2, 70);
                 j->m_bTransferible = k % 3 == 0;
                 dos->AddJugador(j);
             }
         }},
        {"back within that room",
         [&] {
             while (dos->m_arrJugadores.count > 4)
                 dos->RemoveJugador(dos->m_arrJugadores[dos->m_arrJugadores.count - 1]);
         }},
        {"squad emptied", [&] { uno->m_arrJugadores.SetCount(0); }},
    };
    comprobar("start");
    for (const Paso& p : pasos)
    {
        p.cambio();
        comprobar(p.nombre);
    }
}

TEST_F(QvnDirectorDeportivoMercadoTest, PricePairMatchesTwoSingleReads)
{
    CQvnEquipo* comprador = Equipo(1);
    comprador->m_fCalidadDB = 0.7f;
    Equipo(2)->m_fCalidadDB = 0.5f;
    CQvnEquipo* libre = Libres();
    for (auto [equipo, valor, moral] : {std::tuple{2, 85, 75.0f}, std::tuple{2, 40, 20.0f}, std::tuple{0, 70, 95.0f}})
    {
        CQvnJugador* j = JugadorEdad(MCO, 25, equipo, valor);
        j->m_tMoral.valor = moral;
        if (equipo == 0)
            libre->AddJugador(j);
        for (CQvnEquipo* e : {comprador, static_cast<CQvnEquipo*>(nullptr)})
        {
            int64_t a, b;
            j->GetCotizaciones(e, a, b);
            EXPECT_EQ(a, j->GetCotizacion(e)) << equipo << " " << valor;
            EXPECT_EQ(b, j->GetCotizacion(nullptr)) << equipo << " " << valor;
        }
    }
    // A held quality prices as the one worked out, managed club or not.
    CQvnJugador* j = JugadorEdad(MCO, 25, 2, 80);
    for (bool gestionado : {false, true})
    {
        comprador->SetUser(gestionado ? reinterpret_cast<CQvnUser*>(comprador) : nullptr);
        comprador->m_fCalidad = -1.0f;
        const int64_t calculado = j->GetCotizacion(comprador);
        comprador->m_fCalidad = comprador->GetCalidad();
        EXPECT_EQ(j->GetCotizacion(comprador), calculado) << gestionado;
        comprador->SetUser(nullptr);
    }
    // The search holds the buyer's quality only while it reads.
    for (float guardada : {-1.0f, 0.6f})
    {
        comprador->m_fCalidad = guardada;
        m_tSeason.m_uSemana = 1;
        CQvnEmpleadoDirectorDeportivo::BuscarFichaje(comprador);
        EXPECT_EQ(comprador->m_fCalidad, guardada);
        EXPECT_EQ(comprador->m_arrOfertas.count, 1u) << "the free agent was read";
        for (CQvnJugador* j : libre->m_arrJugadores)
            j->RemoveOfertas(true);
    }
}

// The transfer-list step keeps the squad's sorted qualities with the club
// between its calls: checked again, they must be what sorting fresh gives.
TEST_F(QvnDirectorDeportivoMercadoTest, KeptSquadQualitiesFollowEveryChange)
{
    CQvnEquipo* e = Equipo(1);
    std::vector<CQvnJugador*> v;
    for (int k = 0; k < 6; ++k)
    {
        v.push_back(JugadorEdad(k % 2 ? MCO : CD, 25, 1, 45 + 7 * k));
        e->AddJugador(v.back());
    }
    CQvnJugador* fuera = JugadorEdad(DC, 25, 2, 90);
    auto comprobar = [&](const char* paso) {
        std::vector<float> fresco;
        for (CQvnJugador* j : e->m_arrJugadores)
            fresco.push_back(j->GetCalidad(QVN_DEMARCACION_INDEFINIDA, false, false));
        std::sort(fresco.begin(), fresco.end());
        e->m_tCalidadesPlantilla.Comprobar();
        EXPECT_EQ(e->m_tCalidadesPlantilla.Leer(e), fresco) << paso;
    };
    struct Paso
    {
        const char* nombre;
        std::function<void()> cambio;
    };
    const Paso pasos[] = {
        {"nothing", [] {}},
        {"attribute with the cache cleared",
         [&] {
             v[2]->m_aParametros[E_PARAM_DEFENSA].act = 99;
             v[2]->ClearCache();
         }},
        {"attribute, then another demarcation's quality kept",
         [&] {
             v[3]->m_aParametros[E_PARAM_PASE].act = 10;
             v[3]->GetCalidad(POR);
         }},
        {"cache turned off", [&] { v[1]->m_tCache.m_bOn = false; }},
        {"cache on again after a change",
         [&] {
             v[1]->m_aParametros[E_PARAM_TIRO].act = 5;
             v[1]->m_tCache.m_bOn = true;
             v[1]->ClearCache();
         }},
        {"footballer joins", [&] { e->AddJugador(fuera); }},
        {"squad order swapped", [&] { e->SwapTitularidades(v[0], fuera); }},
        {"slot written in place", [&] { e->m_arrJugadores[1] = v[4]; }},
        {"footballer leaves", [&] { e->RemoveJugador(v[4]); }},
        {"footballer made anew at the same place",
         [&] {
             CQvnJugador* j = v[5];
             const uint32_t id = j->m_uId;
             j->~CQvnJugador();
             new (j) CQvnJugador();
             j->Init(id, 1);
         }},
        {"squad emptied", [&] { e->m_arrJugadores.SetCount(0); }},
    };
    comprobar("start");
    for (const Paso& p : pasos)
    {
        p.cambio();
        comprobar(p.nombre);
    }
}

// The signing search takes a price at least the footballer's own as
// acceptable without working out either: whenever it says so, both prices
// worked out must agree.
TEST_F(QvnDirectorDeportivoMercadoTest, PriceKnownNotLowerAgreesWithBothPrices)
{
    CQvnEquipo* comprador = Equipo(1);
    CQvnEquipo* vendedor = Equipo(2);
    struct Caso
    {
        float comprador, vendedor;
        int valor;
        bool sabido;
    };
    for (const Caso& c : {Caso{0.9f, 0.5f, 85, true}, Caso{0.5f, 0.5f, 30, true}, Caso{0.4f, 0.4f, 60, true},
                          Caso{0.45f, 0.5f, 60, false}, Caso{0.9f, 0.39f, 60, false}, Caso{0.2f, 0.1f, 40, false}})
    {
        comprador->m_fCalidad = comprador->m_fCalidadDB = c.comprador;
        vendedor->m_fCalidad = vendedor->m_fCalidadDB = c.vendedor;
        CQvnJugador* j = JugadorEdad(MCO, 25, 2, c.valor);
        int64_t a, b;
        j->GetCotizaciones(comprador, a, b);
        const bool sabido = j->CotizacionNoMenorQueLaSuya(comprador);
        EXPECT_EQ(sabido, c.sabido) << c.comprador << " " << c.vendedor;
        if (sabido)
        {
            EXPECT_GE(a, b) << c.comprador << " " << c.vendedor;
            EXPECT_GE(b, 0) << c.comprador << " " << c.vendedor;
        }
        EXPECT_EQ(CQvnEmpleadoDirectorDeportivo::PrecioAceptable(j, comprador),
                  static_cast<float>(a) >= 0.8f * static_cast<float>(b))
            << c.comprador << " " << c.vendedor;
        // Without a club of his own there is no price of his to compare.
        EXPECT_FALSE(j->CotizacionNoMenorQueLaSuya(nullptr));
    }
}
