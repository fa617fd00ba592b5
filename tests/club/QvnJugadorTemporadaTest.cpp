// A footballer over the weeks and seasons: training and its fade, evolution,
// retirement and youth coming of age, contracts at the season end, and the
// generated footballers with their buckets.
#include <cmath>
#include <set>
#include <string>

#include "Lua/QvnLua2JObject.h"
#include "SeasonTestWorld.h"
#include "club/QvnDemarcacionAbrev.h"
#include "club/QvnFinanzasEquipo.h"

using namespace qvn_dem;

namespace {
class QvnJugadorTemporadaTest : public SeasonWorld
{
};

// A club with that footballer in a training group (or none: -1).
CQvnEquipo* EnGrupo(CQvnEquipo* e, CQvnJugador* j, int32_t grupo)
{
    e->AddJugador(j);
    if (grupo >= 0)
        e->AddJugadorEntrenamiento(grupo, j);
    return e;
}
} // namespace

TEST_F(QvnJugadorTemporadaTest, TrainingRaisesTheBonusByAgeAndReportsFromTheThirdWeek)
{
    struct Caso
    {
        int edad;
        int32_t grupo, parametro;
        std::vector<int32_t> bonos;
        std::vector<bool> avisos;
    };
    const Caso casos[] = {
        {20, E_TIPO_ENTRENAMIENTO_VELOCIDAD, E_PARAM_VELOCIDAD, {2, 4, 8}, {false, false, true}},
        {31, E_TIPO_ENTRENAMIENTO_PASE, E_PARAM_PASE, {1, 2, 3, 4}, {false, false, true, true}},
        {26, E_TIPO_ENTRENAMIENTO_TIROS, E_PARAM_TIRO, {1, 2, 4, 5}, {false, false, true, true}},
        {31, E_TIPO_ENTRENAMIENTO_VELOCIDAD, E_PARAM_VELOCIDAD, {1, 2, 4, 6}, {false, false, true, true}},
    };
    int32_t id = 1;
    for (const Caso& c : casos)
    {
        SCOPED_TRACE(c.edad);
        CQvnEquipo* e = Equipo(id);
        CQvnJugador* j = JugadorEdad(MCO, c.edad, id++);
        EnGrupo(e, j, c.grupo);
        for (size_t s = 0; s < c.bonos.size(); ++s)
        {
            EXPECT_EQ(j->EntrenarParametro(c.parametro), c.avisos[s]) << "week " << s;
            EXPECT_EQ(j->m_aParametros[c.parametro].mod, c.bonos[s]) << "week " << s;
        }
    }
}

TEST_F(QvnJugadorTemporadaTest, BonusFadesOverThreeWeeksAndTheSportsCentreDelaysIt)
{
    for (int centro : {0, 1})
    {
        SCOPED_TRACE(centro);
        m_tSeason.m_mapInstalaciones["dep_centro"] = centro;
        CQvnEquipo* e = Equipo(1 + centro);
        CQvnJugador* j = JugadorEdad(MCO, 25, e->m_iId);
        e->AddJugador(j);
        j->m_aParametros[E_PARAM_VELOCIDAD].mod = 8;
        j->m_aParametros[E_PARAM_VELOCIDAD].semanas = 2;
        std::vector<int32_t> esperado = {6, 4, 0, 0};
        if (centro)
            esperado.insert(esperado.begin(), 8);
        for (int32_t bono : esperado)
        {
            j->DesentrenarParametro(E_PARAM_VELOCIDAD);
            EXPECT_EQ(j->m_aParametros[E_PARAM_VELOCIDAD].mod, bono);
        }
    }
}

TEST_F(QvnJugadorTemporadaTest, WeeklyUpdateTrainsGroupsAndNoticesForManagedClubs)
{
    CQvnEquipo* e = Equipo(1);
    Gestionar(e);
    CQvnJugador* fuera = JugadorEdad(CD, 25, 1);
    CQvnJugador* velocista = JugadorEdad(ED, 20, 1);
    EnGrupo(e, fuera, -1);
    EnGrupo(e, velocista, E_TIPO_ENTRENAMIENTO_VELOCIDAD);
    fuera->m_aParametros[E_PARAM_DEFENSA].mod = 5;
    fuera->m_aParametros[E_PARAM_DEFENSA].semanas = 2;
    for (int s = 0; s < 3; ++s)
    {
        fuera->OnWeekChange();
        velocista->OnWeekChange();
    }
    // Neither goalkeeper nor defence group: the defence bonus fades twice a
    // week, 5 - 1 - 1, then - 2; the counter is then back at 0.
    EXPECT_EQ(fuera->m_aParametros[E_PARAM_DEFENSA].mod, 1);
    EXPECT_EQ(fuera->m_aParametros[E_PARAM_DEFENSA].semanas, 0);
    EXPECT_EQ(velocista->m_aParametros[E_PARAM_VELOCIDAD].mod, 8);
    ASSERT_EQ(e->m_aAvisosEntrenamiento[E_TIPO_ENTRENAMIENTO_VELOCIDAD].count, 1u);
    EXPECT_EQ(e->m_aAvisosEntrenamiento[E_TIPO_ENTRENAMIENTO_VELOCIDAD][0], velocista);
}

// The weekly update calls the traits' Update and UpdateWeek: empty ones are
// skipped, and a class whose UpdateWeek a mod defines has it called.
TEST_F(QvnJugadorTemporadaTest, WeeklyUpdateSkipsEmptyTraitMethodsButNotAModsOwn)
{
    CQvnEquipo* e = Equipo(1);
    CQvnJugador* j = JugadorEdad(CD, 25, 1);
    EnGrupo(e, j, -1);
    const uint64_t skipped = CQvnScriptCall::s_uSkipped;
    j->OnWeekChange();
    EXPECT_EQ(CQvnScriptCall::s_uSkipped - skipped, 2u);

    ASSERT_EQ(m_tHost.Run("WEEKS = 0\n"
                          "local T = getmetatable(TraitList())\n"
                          "function T:UpdateWeek() WEEKS = WEEKS + 1 end"),
              "");
    const uint64_t run = CQvnScriptCall::s_uRun;
    j->OnWeekChange();
    j->OnWeekChange();
    EXPECT_EQ(m_tHost.Eval("WEEKS"), "2");
    EXPECT_EQ(CQvnScriptCall::s_uSkipped - skipped, 4u);
    EXPECT_GE(CQvnScriptCall::s_uRun - run, 2u);
}

// The monthly update likewise: the sample's empty UpdateMonth is skipped, a
// mod's own is called, and the empty one put back is skipped again.
TEST_F(QvnJugadorTemporadaTest, MonthlyUpdateSkipsAnEmptyTraitMethodButNotAModsOwn)
{
    CQvnEquipo* e = Equipo(1);
    CQvnJugador* j = JugadorEdad(CD, 25, 1);
    EnGrupo(e, j, -1);
    ASSERT_EQ(m_tHost.Run("MONTHS = 0 T = getmetatable(TraitList()) VACIA = T.UpdateMonth"), "");
    const auto calls = [&] {
        const uint64_t run = CQvnScriptCall::s_uRun, skipped = CQvnScriptCall::s_uSkipped;
        j->OnMonthChange();
        return std::to_string(CQvnScriptCall::s_uRun - run) + "/" +
               std::to_string(CQvnScriptCall::s_uSkipped - skipped);
    };
    const std::string quiet = calls();
    ASSERT_EQ(m_tHost.Run("function T:UpdateMonth() MONTHS = MONTHS + 1 end"), "");
    EXPECT_NE(calls(), quiet);
    EXPECT_EQ(calls(), calls());
    EXPECT_EQ(m_tHost.Eval("MONTHS"), "3");
    ASSERT_EQ(m_tHost.Run("T.UpdateMonth = VACIA"), "");
    EXPECT_EQ(calls(), quiet);
    EXPECT_EQ(m_tHost.Eval("MONTHS"), "3");
}

// A footballer in form (the trait "en_forma") loses one of his fatigue each
// week, never going below none; the others keep theirs (a count of matches
// that moved on skips the week's rest).
TEST_F(QvnJugadorTemporadaTest, AFootballerInFormLosesOneOfHisFatigueAWeek)
{
    CQvnEquipo* e = Equipo(1);
    CQvnJugador* j = JugadorEdad(CD, 25, 1);
    EnGrupo(e, j, -1);
    struct Caso
    {
        bool enForma;
        float antes, despues;
    } casos[] = {
        {true, 3.0f, 2.0f},  {true, 0.5f, 0.0f},  {true, 0.0f, 0.0f},
        {true, -0.0f, 0.0f}, {false, 3.0f, 3.0f}, {false, -0.0f, -0.0f},
    };
    for (const Caso& c : casos)
    {
        j->m_pTraits->Clear({j, "Jugador"});
        if (c.enForma)
            j->m_pTraits->ForceAdd("en_forma");
        j->m_tCansancio.m_fCansancio = c.antes;
        j->m_tCansancio.m_uPartidos = 7;
        j->OnWeekChange();
        EXPECT_EQ(j->m_tCansancio.m_fCansancio, c.despues) << c.enForma << " " << c.antes;
        EXPECT_EQ(std::signbit(j->m_tCansancio.m_fCansancio), std::signbit(c.despues)) << c.enForma << " " << c.antes;
    }
}

TEST_F(QvnJugadorTemporadaTest, MonthlyInterestKeepsTheLastSixValues)
{
    CQvnEquipo* e = Equipo(1);
    CQvnJugador* j = JugadorEdad(MCO, 25, 1);
    e->AddJugador(j);
    for (int m = 0; m < 8; ++m)
        j->OnMonthChange();
    EXPECT_EQ(j->m_arrInteresEq.count, 6u);
}

TEST_F(QvnJugadorTemporadaTest, InitialEvolutionDrawsPotentialByAge)
{
    struct Caso
    {
        int edad, lo, hi;
    };
    for (const Caso& c :
         {Caso{17, 55, 70}, Caso{18, 60, 75}, Caso{19, 65, 80}, Caso{20, 70, 80}, Caso{16, 75, 85}, Caso{24, 75, 85}})
    {
        SCOPED_TRACE(c.edad);
        CQvnJugador* j = JugadorEdad(MCO, c.edad, 1, 80);
        int minimo = 100, maximo = 0;
        for (uint32_t s = 1; s <= 300; ++s)
        {
            g_RandomState = s;
            j->Evolucionar(true);
            for (int k = 0; k < E_PARAM_SIZE; ++k)
            {
                minimo = std::min(minimo, j->m_aParamEvol[k]);
                maximo = std::max(maximo, j->m_aParamEvol[k]);
                EXPECT_EQ(j->m_aParametros[k].act, j->m_aParametros[k].db * j->m_aParamEvol[k] / 100);
            }
        }
        EXPECT_GE(minimo, c.lo);
        EXPECT_LE(maximo, c.hi);
        EXPECT_LT(minimo, c.lo + 3);
        EXPECT_GT(maximo, c.hi - 3);
    }
}

TEST_F(QvnJugadorTemporadaTest, AgeingNeverRaisesAndGrowthNeverLowersTheCurrentValue)
{
    for (int edad : {20, 23, 27, 33})
    {
        SCOPED_TRACE(edad);
        CQvnJugador* j = JugadorEdad(MCO, edad, 1, 70);
        for (int k = 0; k < E_PARAM_SIZE; ++k)
        {
            j->m_aParametros[k].db = 70;
            j->m_aParametros[k].act = 60;
            j->m_aParamEvol[k] = 90;
        }
        j->m_pStats->Set("VecesTitularOficiales", 12);
        j->m_pStats->Set("PartidosOficiales", 15);
        j->Evolucionar(false);
        for (int k = 0; k < E_PARAM_SIZE; ++k)
        {
            if (edad <= 24)
                EXPECT_GE(j->m_aParametros[k].act, 63) << k; // 70 x >= 90 %
            else if (edad < 30)
            {
                EXPECT_EQ(j->m_aParametros[k].act, 60);
                EXPECT_EQ(j->m_aParamEvol[k], 90);
            }
            else
            {
                EXPECT_LE(j->m_aParametros[k].act, 60);
                EXPECT_LE(j->m_aParamEvol[k], 90);
                EXPECT_GE(j->m_aParamEvol[k], 85);
            }
        }
    }
}

TEST_F(QvnJugadorTemporadaTest, GaussianAndBellStayInTheirRanges)
{
    std::set<int32_t> vistos;
    for (uint32_t s = 1; s < 2000; ++s)
    {
        g_RandomState = s;
        const float g = RandomGaussiana();
        EXPECT_GE(g, -1.0f);
        EXPECT_LE(g, 1.0f);
        const int32_t c = RandomCampana(0, 4);
        EXPECT_GE(c, 0);
        EXPECT_LE(c, 5);
        vistos.insert(c);
    }
    EXPECT_TRUE(vistos.count(2) && vistos.count(0) && vistos.count(4));
}

TEST_F(QvnJugadorTemporadaTest, SeasonEndRetiresAgesOutYouthAndRenewsOrReleases)
{
    CQvnEquipo* libre = Libres();
    CQvnEquipo* ia = Equipo(1);
    CQvnEquipo* gestionado = Equipo(2);
    Gestionar(gestionado);
    m_tSeason.m_vPesos = {0.0f, 0.0f, 1.0f};
    const int32_t temporada = m_tClub.m_iTemporada;

    CQvnJugador* veterano = JugadorEdad(DC, 37, 1);
    veterano->m_iFin = temporada + 3;
    ia->AddJugador(veterano);
    CQvnJugador* juvenil = JugadorEdad(MCO, 22, 1);
    juvenil->m_bJuvenil = true;
    juvenil->m_aParamEvol[0] = 80;
    ia->AddJugadorJuvenil(juvenil);
    CQvnJugador* renueva = JugadorEdad(CD, 27, 1);
    renueva->m_iFin = temporada + 1;
    ia->AddJugador(renueva);
    CQvnJugador* libera = JugadorEdad(CD, 27, 2);
    libera->m_iFin = temporada + 1;
    gestionado->AddJugador(libera);
    CQvnJugador* sigue = JugadorEdad(CD, 27, 2);
    sigue->m_iFin = temporada + 3;
    gestionado->AddJugador(sigue);

    ia->OnEndTemporada();
    gestionado->OnEndTemporada();

    EXPECT_TRUE(libre->EstaEnJuveniles(veterano));
    EXPECT_TRUE(veterano->m_bJuvenil);
    EXPECT_EQ(veterano->m_uPais, 2);
    EXPECT_GE(veterano->GetEdad(), 17u);
    EXPECT_LE(veterano->GetEdad(), 21u);
    EXPECT_EQ(veterano->m_sNombreC.Length(), 3u);

    EXPECT_EQ(juvenil->m_iEquipo, 0);
    EXPECT_FALSE(juvenil->m_bJuvenil);
    for (int32_t p : juvenil->m_aParamEvol)
        EXPECT_EQ(p, 100);

    EXPECT_EQ(renueva->m_iEquipo, 1);
    EXPECT_GT(renueva->m_iFin, temporada + 1);
    EXPECT_GT(renueva->m_iFicha, 0);
    EXPECT_EQ(libera->m_iEquipo, 0);
    EXPECT_EQ(sigue->m_iEquipo, 2);
}

TEST_F(QvnJugadorTemporadaTest, SeasonStartResetsFormAndTraining)
{
    CQvnEquipo* e = Equipo(1);
    CQvnJugador* j = JugadorEdad(MCO, 25, 1);
    e->AddJugador(j);
    j->m_aParametros[E_PARAM_PASE].mod = 4;
    j->m_aParametros[E_PARAM_PASE].semanas = 2;
    j->m_tEstadoForma.m_uValorEstadoForma = 90;
    j->OnStartTemporada();
    EXPECT_GE(j->m_tEstadoForma.m_uValorEstadoForma, 68u);
    EXPECT_LE(j->m_tEstadoForma.m_uValorEstadoForma, 72u);
    EXPECT_EQ(j->m_aParametros[E_PARAM_PASE].mod, 0);
    EXPECT_EQ(j->m_aParametros[E_PARAM_PASE].semanas, 0);
}

TEST_F(QvnJugadorTemporadaTest, AfterAMatchCountsMatchesWithoutPlaying)
{
    CQvnEquipo* e = Equipo(1);
    CQvnJugador* juega = JugadorEdad(MCO, 25, 1);
    CQvnJugador* banquillo = JugadorEdad(MCO, 25, 1);
    CQvnJugador* grada = JugadorEdad(MCO, 25, 1);
    e->AddJugador(juega);
    e->AddJugador(banquillo);
    e->AddJugador(grada);
    m_tSeason.m_tHechos.participantes = {juega};
    banquillo->m_pStats->Set("PartidosSinJugarConsecutivos", 3);
    e->OnEndPartido(nullptr);
    EXPECT_EQ(juega->m_pStats->Get("PartidosSinJugarConsecutivos"), 0);
    EXPECT_EQ(juega->m_pStats->Get("PartidosLigaSinJugar"), 0);
    EXPECT_EQ(banquillo->m_pStats->Get("PartidosSinJugarConsecutivos"), 4);
    EXPECT_EQ(banquillo->m_pStats->Get("PartidosLigaSinJugar"), 1);
    EXPECT_EQ(banquillo->m_pStats->Get("PartidosSinJugar"), 1);
    // The league match is told apart once for the squad, for each who sat out.
    EXPECT_EQ(grada->m_pStats->Get("PartidosLigaSinJugar"), 1);
    grada->OnEndPartido(nullptr);
    EXPECT_EQ(grada->m_pStats->Get("PartidosLigaSinJugar"), 2);
}

TEST_F(QvnJugadorTemporadaTest, CopiesVaryTheOriginalAndTheWeakestStayWeak)
{
    Libres();
    m_tSeason.m_vPesos = {1.0f};
    CQvnJugador* original = JugadorEdad(DC, 28, 1, 1);
    original->m_aParametros[E_PARAM_AGRESIVIDAD].db = 1;
    original->m_aDemarcacionesDB[0] = DC;
    original->m_uAltura = 180;
    std::set<int> potenciales;
    for (uint32_t s = 1; s <= 200; ++s)
    {
        g_RandomState = s;
        CQvnJugador* copia = Jugador(MCO, {50, 50, 50, 50, 50}, 0);
        copia->GenerateFromCopy(20000 + s, original, true);
        EXPECT_EQ(copia->m_uOriginalId, original->m_uId);
        EXPECT_EQ(copia->GetDemarcacion(0), DC);
        EXPECT_TRUE(copia->m_bJuvenil);
        EXPECT_TRUE(m_tClub.m_pLibre->EstaEnJuveniles(copia));
        EXPECT_GE(copia->GetEdad(), 17u);
        EXPECT_LE(copia->GetEdad(), 21u);
        EXPECT_EQ(copia->m_sNombreC.Length(), 3u);
        EXPECT_GE(copia->m_uAltura, 174);
        EXPECT_LE(copia->m_uAltura, 186);
        for (int k = 0; k < E_PARAM_SIZE; ++k)
        {
            // Potential 1 varies by -3..+3; below 0 is 0, never 99.
            EXPECT_LE(copia->m_aParametros[k].db, 4);
            potenciales.insert(copia->m_aParametros[k].db);
        }
    }
    EXPECT_TRUE(potenciales.count(0));
    EXPECT_TRUE(potenciales.count(4));
}

TEST_F(QvnJugadorTemporadaTest, BucketsFollowTheShareOfSquadPlaces)
{
    for (int32_t c = 1; c <= 10; ++c)
    {
        CQvnEquipo* e = Equipo(c);
        m_tSeason.m_mapBuckets[c] = c <= 2 ? 0 : 9;
        for (int k = 0; k < 25; ++k)
            e->AddJugador(Jugador(MCO, {40, 40, 40, 40, 40}, c));
    }
    // 750 more footballers, each of a different quality.
    std::vector<CQvnJugador*> todos;
    for (auto& [id, j] : m_tClub.m_mapJugadores)
        todos.push_back(j);
    for (int k = 0; k < 750; ++k)
        todos.push_back(Jugador(MCO, {k % 99, (k / 99) * 10, 50, 50, 50}, 0));
    CQvnJugador::ComputeDistribucionEquipos();
    EXPECT_FLOAT_EQ(CQvnJugador::GetDistribucionEquipos()[0], 0.2f);
    EXPECT_FLOAT_EQ(CQvnJugador::GetDistribucionEquipos()[9], 0.8f);
    CQvnJugador::ComputeBuckets();
    ASSERT_EQ(CQvnJugador::GetListaBucket(0).count, 200u);
    EXPECT_EQ(CQvnJugador::GetListaBucket(9).count, 800u);
    const float peorDeCero = CQvnJugador::GetListaBucket(0)[199]->GetCalidad(QVN_DEMARCACION_INDEFINIDA, false, true);
    for (CQvnJugador* j : CQvnJugador::GetListaBucket(9))
    {
        EXPECT_EQ(j->m_uBucket, 9u);
        EXPECT_LE(j->GetCalidad(QVN_DEMARCACION_INDEFINIDA, false, true), peorDeCero);
    }
}

// Leaving a club closes his spell there in his history with his six counters
// and his league score of the season, and starts the counters again.
TEST_F(QvnJugadorTemporadaTest, ClosedSpellCarriesTheLeagueScore)
{
    ASSERT_EQ(m_tHost.Run(R"(
TEAMSTATS = {}
local L = getmetatable(EventLog())
function L:AddTeamEvent(name, team, t)
    if name == "TeamStats" then
        TEAMSTATS[#TEAMSTATS + 1] = t.PartidosJugados .. " " .. t.Goles .. " " .. t.Score
    end
end
)"),
              "");
    CQvnEquipo* e = Equipo(1);
    CQvnJugador* j = JugadorEdad(DC, 25, 1);
    e->AddJugador(j);
    j->m_pStats->Set("CurTeamPartidosJugados", 12);
    j->m_pStats->Set("CurTeamGoles", 5);
    j->m_tPuntuacion.SetPuntuacion(7, true, 1);
    j->m_tPuntuacion.SetPuntuacion(4, true, 2);
    j->CerrarEstadisticasEquipo();
    EXPECT_EQ(m_tHost.Eval("TEAMSTATS[1]"), "12 5 7");
    EXPECT_EQ(j->m_pStats->Get("CurTeamGoles"), 0);
}

TEST_F(QvnJugadorTemporadaTest, MatchDayBooksEveryInjuredFootballerOnlyWhileTheClubPlaysOn)
{
    for (const bool activo : {true, false})
    {
        CQvnEquipo* e = Equipo(activo ? 1 : 2);
        e->SetUserManaged();
        CQvnJugador* lesionados[2] = {JugadorEdad(MCO, 25, e->m_iId), JugadorEdad(DC, 27, e->m_iId)};
        e->AddJugador(JugadorEdad(MCO, 25, e->m_iId));
        for (CQvnJugador* j : lesionados)
        {
            e->AddJugador(j);
            j->SetLesion(10.0f, 1);
        }
        if (!activo)
            m_tSeason.m_setInactivos.insert(e->m_iId);
        e->OnDiaPartido();
        EXPECT_EQ(e->GetFinanzas()->GetGastoLesionesTotal().count, activo ? 2u : 0u) << activo;
    }
}

TEST_F(QvnJugadorTemporadaTest, MatchDayTakesEveryFitFootballerOutOfTreatment)
{
    CQvnEquipo* e = Equipo(1);
    e->SetMaxTratamiento(5);
    CQvnJugador* sanos[2] = {JugadorEdad(MCO, 25, 1), JugadorEdad(DC, 27, 1)};
    CQvnJugador* lesionado = JugadorEdad(LD, 24, 1);
    e->AddJugador(sanos[0]);
    e->AddJugador(lesionado);
    e->AddJugador(sanos[1]);
    lesionado->SetLesion(10.0f, 1);
    for (CQvnJugador* j : sanos)
    {
        e->AddJugadorTratamiento(j);
        j->m_fSemanasLesionadoTotal = 3.0f;
    }
    const uint32_t generacion = sanos[1]->m_tCache.GetGeneracion();
    e->OnDiaPartido();
    for (CQvnJugador* j : sanos)
    {
        EXPECT_FALSE(e->ContainsJugadorTratamiento(j));
        EXPECT_EQ(j->m_fSemanasLesionadoTotal, 0.0f);
    }
    EXPECT_FALSE(e->ContainsJugadorTratamiento(lesionado));
    EXPECT_GT(lesionado->GetDiasLesionado(), 0u);
    EXPECT_NE(sanos[1]->m_tCache.GetGeneracion(), generacion);
}
