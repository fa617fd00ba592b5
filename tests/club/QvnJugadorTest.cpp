#include <gtest/gtest.h>

#include <cstring>

#include "ClubTestWorld.h"
#include "club/QvnMoney.h"

namespace {
const SAtributos kMedioJugador{70, 70, 70, 70, 70};
} // namespace

class QvnJugadorTest : public ClubWorld
{
protected:
    int32_t Stat(CQvnJugador* j, const char* key) { return j->m_pStats->Get(key); }
};

TEST_F(QvnJugadorTest, AgeTurnsOnTheBirthday)
{
    CQvnJugador* j = Jugador(QVN_DEMARCACION_DELANTEROCENTRO, kMedioJugador);
    j->m_tFechaNac = CQvnDate(30, 7, 1990);
    m_tClub.m_tFecha = CQvnDate(29, 7, 2012);
    EXPECT_EQ(j->GetEdad(), 21u);
    m_tClub.m_tFecha = CQvnDate(30, 7, 2012);
    EXPECT_EQ(j->GetEdad(), 22u);
}

TEST_F(QvnJugadorTest, DemarcationsAndEffectiveAttributes)
{
    CQvnJugador* j = Jugador(QVN_DEMARCACION_PORTERO, kMedioJugador);
    EXPECT_TRUE(j->AddDemarcacion(QVN_DEMARCACION_LIBERO));
    EXPECT_EQ(j->m_aDemarcaciones[1], QVN_DEMARCACION_LIBERO);
    j->m_aDemarcaciones[2] = QVN_DEMARCACION_INDEFINIDA;
    EXPECT_TRUE(j->AddDemarcacion(QVN_DEMARCACION_CENTRALDERECHO));
    EXPECT_TRUE(j->AddDemarcacion(QVN_DEMARCACION_CENTRALIZQUIERDO));
    EXPECT_FALSE(j->AddDemarcacion(QVN_DEMARCACION_MEDIAPUNTACENTRO));
    EXPECT_EQ(j->m_aDemarcaciones[3], QVN_DEMARCACION_CENTRALIZQUIERDO);
    EXPECT_TRUE(j->SeDesenvuelveEnDemarcacion(QVN_DEMARCACION_CENTRALDERECHO));
    EXPECT_FALSE(j->SeDesenvuelveEnDemarcacion(QVN_DEMARCACION_MEDIAPUNTACENTRO));
    EXPECT_EQ(j->GetDemarcacion(7), QVN_DEMARCACION_INDEFINIDA);

    // Training bonus counts only with training, and nothing passes 99.
    j->m_aParametros[E_PARAM_TIRO].act = 95;
    j->m_aParametros[E_PARAM_TIRO].mod = 8;
    j->m_aParametros[E_PARAM_PASE].mod = 3;
    EXPECT_EQ(j->GetTiro(true), 99u);
    EXPECT_EQ(j->GetTiro(false), 95u);
    EXPECT_EQ(j->GetPase(true), 73u);
    EXPECT_EQ(j->GetPase(false), 70u);
    j->m_aParametros[E_PARAM_VELOCIDAD].act = 200;
    EXPECT_EQ(j->GetVelocidad(false), 99u);
}

TEST_F(QvnJugadorTest, InjuryCountsDownOncePerDay)
{
    CQvnJugador* j = Jugador(QVN_DEMARCACION_DELANTEROCENTRO, kMedioJugador);
    m_tClub.m_tFecha = CQvnDate(1, 10, 2012);
    j->SetLesion(10.0f, QVN_LESION_ESGUINCE_DE_TOBILLO);
    EXPECT_EQ(j->GetDiasLesionado(), 10u);
    EXPECT_EQ(j->GetSemanasLesionado(), 2u);
    m_tClub.m_tFecha = CQvnDate(4, 10, 2012);
    EXPECT_EQ(j->GetDiasLesionado(), 7u);
    EXPECT_EQ(j->GetDiasLesionado(), 7u);
    EXPECT_EQ(Stat(j, "DiasLesionado"), 3);
    EXPECT_EQ(Stat(j, "TotalDiasLesionado"), 3);
    EXPECT_FALSE(j->CanPlay("liga_es"));
    // Counting past the end stops the statistics at the injury's length.
    m_tClub.m_tFecha = CQvnDate(20, 10, 2012);
    EXPECT_EQ(j->GetDiasLesionado(), 0u);
    EXPECT_EQ(Stat(j, "DiasLesionado"), 10);
    EXPECT_LT(j->m_fSemanasLesionado, 0.0f);
    EXPECT_EQ(j->GetDiasLesionado(), 0u);
    EXPECT_TRUE(j->CanPlay("liga_es"));
}

TEST_F(QvnJugadorTest, CardsAndSuspensions)
{
    CQvnJugador* j = Jugador(QVN_DEMARCACION_DELANTEROCENTRO, kMedioJugador);

    // A red card bans for two further matches.
    j->AddTarjetas(1, 0, "liga_es");
    j->ActualizarSancion("liga_es");
    EXPECT_EQ(j->GetSancion("liga_es").jornadas, 2u);
    EXPECT_FALSE(j->CanPlay("liga_es"));
    EXPECT_TRUE(j->CanPlay("copa_es"));
    // Other competitions' matches, held or not, leave the ban as it is.
    for (const char* otra : {"copa_es", "europa", "zz_otra"})
        j->ActualizarSancion(otra);
    EXPECT_EQ(j->GetSancion("liga_es").jornadas, 2u);
    j->ActualizarSancion("liga_es");
    j->ActualizarSancion("liga_es");
    EXPECT_TRUE(j->CanPlay("liga_es"));
    EXPECT_EQ(Stat(j, "Rojas"), 1);
    EXPECT_EQ(Stat(j, "RojasEnLiga"), 1);
    EXPECT_EQ(Stat(j, "Expulsiones"), 1);
    j->ClearSanciones();

    // Yellow cards in the league: the fifth bans, the count goes back to 0.
    for (int i = 0; i < 4; ++i)
    {
        j->AddTarjetas(0, 1, "liga_es");
        j->ActualizarSancion("liga_es");
    }
    EXPECT_EQ(j->GetSancion("liga_es").jornadas, 0u);
    j->AddTarjetas(0, 1, "liga_es");
    EXPECT_EQ(j->GetSancion("liga_es").jornadas, 2u);
    j->ActualizarSancion("liga_es");
    EXPECT_EQ(j->GetSancion("liga_es").jornadas, 1u);
    EXPECT_TRUE(j->IsSancionado("liga_es"));
    j->ActualizarSancion("liga_es");
    EXPECT_EQ(j->GetSancion("liga_es").jornadas, 0u);
    EXPECT_EQ(j->GetSancion("liga_es").amarillas, 0u);
    EXPECT_EQ(Stat(j, "AmarillasEnLiga"), 5);

    // Two yellows in one match: one further match.
    j->AddTarjetas(0, 2, "copa_es");
    EXPECT_EQ(j->GetSancion("copa_es").reason, 0);
    EXPECT_EQ(j->GetSancion("copa_es").jornadas, 2u);

    // European cups ban at 3 in the first cycle, then at 2.
    for (int i = 0; i < 3; ++i)
        j->AddTarjetas(0, 1, "copa_europa");
    SSancion& s = j->GetSancion("copa_europa");
    EXPECT_EQ(s.jornadas, 2u);
    EXPECT_FALSE(s.primer_ciclo);
    j->ActualizarSancion("copa_europa");
    j->ActualizarSancion("copa_europa");
    EXPECT_EQ(s.amarillas, 1u);
    j->AddTarjetas(0, 1, "copa_europa");
    EXPECT_EQ(s.jornadas, 2u);

    // Friendlies change only statistics.
    const int32_t antes = Stat(j, "Amarillas");
    j->AddTarjetas(1, 1, "amistosa");
    EXPECT_EQ(Stat(j, "Amarillas"), antes + 1);
    EXPECT_TRUE(j->CanPlay("amistosa"));
    EXPECT_EQ(j->m_mapSanciones.count(CQvEString("amistosa")), 0u);
}

TEST_F(QvnJugadorTest, YouthPlaysTwentyMatches)
{
    CQvnJugador* j = Jugador(QVN_DEMARCACION_DELANTEROCENTRO, kMedioJugador);
    j->m_bJuvenil = true;
    j->m_pStats->Set("PartidosJugados", 19);
    EXPECT_TRUE(j->CanPlay("liga_es"));
    j->m_pStats->Set("PartidosJugados", 20);
    EXPECT_FALSE(j->CanPlay("liga_es"));
    EXPECT_FALSE(j->CanPlay("copa_es"));
    EXPECT_FALSE(j->CanPlayPartido(nullptr));
    j->m_bJuvenil = false;
    EXPECT_TRUE(j->CanPlayPartido(nullptr));
}

TEST_F(QvnJugadorTest, QualityByDemarcation)
{
    CQvnJugador* lateral = Jugador(QVN_DEMARCACION_LATERALDERECHO, {90, 80, 70, 10, 10});
    EXPECT_EQ(lateral->GetCalidad(QVN_DEMARCACION_INDEFINIDA, false), 0.8f);
    EXPECT_EQ(lateral->GetCalidad(QVN_DEMARCACION_PORTERO, false), 0.375f);
    // Two demarcations in a row give each its own value.
    EXPECT_FLOAT_EQ(lateral->GetCalidad(QVN_DEMARCACION_DELANTEROCENTRO, false), (10 + 10 + 90) / 3.0f / 100.0f);
    EXPECT_FLOAT_EQ(lateral->GetCalidad(QVN_DEMARCACION_INDEFINIDA, false), 0.8f);
    EXPECT_FLOAT_EQ(lateral->GetCalidad(0x12345, false), 0.0f);
    // No demarcation and his first one share the kept value: reading one
    // after the other neither works it out again nor drops what was kept.
    CQvnJugador* otro = Jugador(QVN_DEMARCACION_LATERALDERECHO, {90, 80, 70, 10, 10});
    EXPECT_FLOAT_EQ(otro->GetCalidad(QVN_DEMARCACION_LATERALDERECHO, false), 0.8f);
    const uint32_t generacion = otro->m_tCache.GetGeneracion();
    EXPECT_FLOAT_EQ(otro->GetCalidad(QVN_DEMARCACION_INDEFINIDA, false), 0.8f);
    EXPECT_FLOAT_EQ(otro->GetCalidad(QVN_DEMARCACION_LATERALDERECHO, false), 0.8f);
    EXPECT_EQ(otro->m_tCache.GetGeneracion(), generacion);
    // A new first demarcation clears the cache, so no value kept for the old
    // one answers for it.
    otro->m_aDemarcaciones[0] = 0;
    ASSERT_TRUE(otro->AddDemarcacion(QVN_DEMARCACION_DELANTEROCENTRO));
    EXPECT_FLOAT_EQ(otro->GetCalidad(QVN_DEMARCACION_INDEFINIDA, false), (10 + 10 + 90) / 3.0f / 100.0f);

    CQvnJugador* portero = Jugador(QVN_DEMARCACION_PORTERO, {90, 80, 70, 10, 10});
    EXPECT_FLOAT_EQ(portero->GetCalidad(QVN_DEMARCACION_LATERALDERECHO, false), 0.4f);
    EXPECT_FLOAT_EQ(portero->GetCalidad(QVN_DEMARCACION_INDEFINIDA, false), 0.75f);

    // From the data file: the potential, whatever the current value.
    lateral->m_aParametros[E_PARAM_DEFENSA].act = 20;
    lateral->ClearCache();
    EXPECT_FLOAT_EQ(lateral->GetCalidad(QVN_DEMARCACION_INDEFINIDA, false, true), 0.8f);
    EXPECT_FLOAT_EQ(lateral->GetCalidad(QVN_DEMARCACION_INDEFINIDA, false), 0.6f);

    EXPECT_TRUE(lateral->IsParametroImportante(E_PARAM_VELOCIDAD, false));
    EXPECT_FALSE(lateral->IsParametroImportante(E_PARAM_TIRO, false));
    EXPECT_FALSE(lateral->IsParametroImportante(E_PARAM_AGRESIVIDAD, false));
}

TEST_F(QvnJugadorTest, RankCategories)
{
    struct
    {
        int32_t demarcacion;
        SAtributos a;
        uint32_t edad;
        int32_t rank;
    } cases[] = {
        // ED averages all but defence: Q 92.
        {QVN_DEMARCACION_EXTREMODERECHO, {92, 50, 92, 92, 92}, 25, E_RANK_ESTRELLA_MUNDIAL},
        {QVN_DEMARCACION_EXTREMODERECHO, {92, 50, 92, 92, 89}, 25, E_RANK_CRACK},
        {QVN_DEMARCACION_EXTREMODERECHO, {91, 50, 91, 89, 89}, 25, E_RANK_AS},
        {QVN_DEMARCACION_DELANTEROCENTRO, {95, 95, 95, 40, 40}, 25, E_RANK_AS},
        {QVN_DEMARCACION_CENTRALDERECHO, {60, 91, 60, 60, 60}, 25, E_RANK_SUPERCLASE},
        {QVN_DEMARCACION_DELANTEROCENTRO, {80, 50, 50, 80, 91}, 25, E_RANK_SUPERCLASE},
        {QVN_DEMARCACION_MEDIOCENTROORGANIZADOR, {50, 50, 86, 50, 86}, 25, E_RANK_JUGON},
        {QVN_DEMARCACION_MEDIOCENTROORGANIZADOR, {50, 50, 80, 50, 80}, 21, E_RANK_JOVEN_PROMESA},
        {QVN_DEMARCACION_MEDIOCENTROORGANIZADOR, {50, 50, 70, 50, 70}, 25, E_RANK_NORMAL},
        {QVN_DEMARCACION_MEDIOCENTROORGANIZADOR, {50, 50, 70, 50, 70}, 33, E_RANK_VETERANO},
        {QVN_DEMARCACION_PORTERO, {50, 84, 50, 50, 50}, 25, E_RANK_PORTERO_PORTERAZO},
        {QVN_DEMARCACION_PORTERO, {50, 85, 50, 50, 50}, 25, E_RANK_PORTERO_CRACK},
        {QVN_DEMARCACION_PORTERO, {50, 77, 50, 50, 50}, 25, E_RANK_PORTERO_NORMAL},
    };
    for (const auto& c : cases)
    {
        CQvnJugador* j = Jugador(c.demarcacion, c.a, 77);
        j->m_tFechaNac = CQvnDate(1, 1, 2012 - static_cast<int>(c.edad));
        EXPECT_EQ(j->GetRank(), c.rank) << c.demarcacion << " " << c.a.ve;
    }
    CQvnJugador* joven = Jugador(QVN_DEMARCACION_MEDIOCENTROORGANIZADOR, {50, 50, 60, 50, 60}, 77);
    joven->m_bJuvenil = true;
    EXPECT_EQ(joven->GetRank(), E_RANK_JUVENIL);
}

TEST_F(QvnJugadorTest, IdolOfTheClub)
{
    CQvnEquipo* e = Equipo(1);
    CQvnJugador* veterano = Jugador(QVN_DEMARCACION_MEDIOCENTROORGANIZADOR, {50, 50, 70, 50, 70});
    CQvnJugador* fichaje = Jugador(QVN_DEMARCACION_MEDIOCENTROORGANIZADOR, {50, 50, 80, 50, 80});
    CQvnJugador* extranjero = Jugador(QVN_DEMARCACION_MEDIOCENTROORGANIZADOR, {50, 50, 90, 50, 90});
    extranjero->m_uPais = 3;
    veterano->m_iIncorporacion = 2008;
    fichaje->m_iIncorporacion = 2012;
    for (CQvnJugador* j : {veterano, fichaje, extranjero})
        e->AddJugador(j);
    EXPECT_EQ(e->GetIdolo(), veterano);
    EXPECT_EQ(veterano->GetRank(), E_RANK_IDOLO);
    EXPECT_EQ(veterano->GetRank(true), E_RANK_NORMAL);
    // The idol leaves: nobody of the country joined two seasons ago, so the
    // best of the country is the idol.
    veterano->m_iEquipo = 2;
    e->RemoveJugador(veterano);
    EXPECT_EQ(e->GetIdolo(), fichaje);
    fichaje->m_iEquipo = 2;
    e->RemoveJugador(fichaje);
    EXPECT_EQ(e->GetIdolo(), nullptr);
}

TEST_F(QvnJugadorTest, ContractsAndValue)
{
    // Category 5 by trained quality 86, contract quality 84 untrained: the
    // Q row applies.
    CQvnJugador* j = Jugador(QVN_DEMARCACION_MEDIOCENTROORGANIZADOR, {50, 50, 84, 50, 84});
    j->m_aParametros[E_PARAM_PASE].mod = 2;
    j->m_aParametros[E_PARAM_TIRO].mod = 2;
    j->m_tFechaNac = CQvnDate(1, 1, 1988); // 24
    ASSERT_EQ(j->GetRank(true), E_RANK_JUGON);
    int64_t ficha, clausula;
    int32_t anyos;
    j->GetDatosContratoBase(ficha, clausula, anyos);
    EXPECT_EQ(ficha, 2000000);
    EXPECT_EQ(clausula, 30000000);
    EXPECT_EQ(anyos, 3);

    struct
    {
        int32_t demarcacion;
        SAtributos a;
        int anyoNac;
        int64_t ficha, clausula;
        int32_t anyos;
    } cases[] = {
        {QVN_DEMARCACION_MEDIOCENTROORGANIZADOR, {50, 50, 90, 50, 90}, 1994, 6000000, 50000000, 5},
        {QVN_DEMARCACION_MEDIOCENTROORGANIZADOR, {50, 50, 65, 50, 65}, 1991, 150000, 4000000, 2},
        {QVN_DEMARCACION_MEDIOCENTROORGANIZADOR, {50, 50, 59, 50, 59}, 1978, 50000, 40000, 1},
        {QVN_DEMARCACION_MEDIOCENTROORGANIZADOR, {50, 50, 75, 50, 75}, 1981, 500000, 8000000, 2},
        {QVN_DEMARCACION_PORTERO, {50, 84, 84, 50, 50}, 1985, 8000000, 70000000, 3},
        {QVN_DEMARCACION_PORTERO, {50, 55, 55, 50, 50}, 1977, 45000, 100000, 2},
        {QVN_DEMARCACION_PORTERO, {50, 60, 60, 50, 50}, 1993, 80000, 700000, 2},
    };
    for (const auto& c : cases)
    {
        CQvnJugador* p = Jugador(c.demarcacion, c.a);
        p->m_tFechaNac = CQvnDate(1, 1, c.anyoNac);
        p->GetDatosContratoBase(ficha, clausula, anyos);
        EXPECT_EQ(ficha, c.ficha) << c.anyoNac;
        EXPECT_EQ(clausula, c.clausula) << c.anyoNac;
        EXPECT_EQ(anyos, c.anyos) << c.anyoNac;
    }

    // At a club whose moving quality equals his own (b = 1) the wage is
    // RoundCurrency(1.09956 x base).
    CQvnEquipo* e = Equipo(1);
    e->m_fCalidad = e->m_fCalidadDB = j->GetCalidad(QVN_DEMARCACION_INDEFINIDA, false);
    EXPECT_EQ(j->GetFichaEsperada(e), RoundCurrency(static_cast<int64_t>(2000000.0f * 1.09956f)));
    EXPECT_EQ(j->GetFichaEsperada(nullptr), 2000000);
    const int64_t clausulaEsperada = j->GetClausulaEsperada(e);
    j->m_iRescision = clausulaEsperada + 1;
    EXPECT_EQ(j->GetClausulaEsperada(e), clausulaEsperada + 1);
    // Better clubs value him more.
    CQvnEquipo* grande = Equipo(2);
    grande->m_fCalidad = grande->m_fCalidadDB = 0.9f;
    EXPECT_GT(j->GetCotizacion(grande), j->GetCotizacion(e));
    EXPECT_EQ(j->GetCotizacion(e) % 10000, 0);
}

TEST_F(QvnJugadorTest, MoraleCostOfPlayingOutOfPosition)
{
    struct
    {
        int32_t primera, jugada;
        float mod;
    } cases[] = {
        {QVN_DEMARCACION_LATERALDERECHO, QVN_DEMARCACION_LATERALIZQUIERDO, -15.0f},
        {QVN_DEMARCACION_LATERALDERECHO, QVN_DEMARCACION_EXTREMODERECHO, -23.0f},
        {QVN_DEMARCACION_MEDIAPUNTACENTRO, QVN_DEMARCACION_MEDIAPUNTAIZQUIERDO, -6.0f},
        {QVN_DEMARCACION_PIVOTEIZQUIERDO, QVN_DEMARCACION_MEDIOCENTROORGANIZADOR, -15.0f},
        {QVN_DEMARCACION_PORTERO, QVN_DEMARCACION_LIBERO, -70.0f},
        {QVN_DEMARCACION_CENTRALDERECHO, QVN_DEMARCACION_CENTRALDERECHO, 0.0f},
        {QVN_DEMARCACION_PORTERO, QVN_DEMARCACION_INDEFINIDA, -70.0f},
        {QVN_DEMARCACION_DELANTEROCENTRO, QVN_DEMARCACION_INDEFINIDA, -40.0f},
        {QVN_DEMARCACION_INDEFINIDA, QVN_DEMARCACION_PORTERO, 0.0f},
        {0, QVN_DEMARCACION_PORTERO, 0.0f},
    };
    for (const auto& c : cases)
    {
        CQvnJugador* j = Jugador(c.primera, kMedioJugador);
        EXPECT_EQ(j->GetModificadorMoralPorDemarcacion(c.jugada), c.mod) << c.primera << " " << c.jugada;
    }
}

TEST_F(QvnJugadorTest, ValueCacheKeepsAndClears)
{
    CQvnJugador* j = Jugador(QVN_DEMARCACION_DELANTEROCENTRO, kMedioJugador);
    const int32_t siete = 7;
    j->SetCachedValue("x", &siete, sizeof(siete));
    int32_t v = 0;
    ASSERT_TRUE(j->GetCachedValue("x", v));
    EXPECT_EQ(v, 7);
    EXPECT_FALSE(j->GetCachedValue("y", v));
    j->m_tCache.m_bOn = false;
    EXPECT_FALSE(j->GetCachedValue("x", v));
    j->m_tCache.m_bOn = true;
    j->ClearCache();
    EXPECT_FALSE(j->GetCachedValue("x", v));
    // The standard 32-bit FNV-1a.
    EXPECT_EQ(CQvnValueCache::Hash(""), 2166136261u);
    EXPECT_EQ(CQvnValueCache::Hash("a"), 0xe40c292cu);
}

TEST(QvnJugadorValueCacheTest, ValuesOfEverySizeSurviveReplacementAndClearing)
{
    CQvnValueCache c;
    const uint8_t doce[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const double ocho = 2.5;
    const float cuatro = 1.5f;
    c.Set("doce", doce, sizeof(doce));
    c.Set("ocho", &ocho, sizeof(ocho));
    uint8_t leido[12] = {};
    ASSERT_TRUE(c.Get("doce", leido, sizeof(leido)));
    EXPECT_EQ(0, std::memcmp(leido, doce, sizeof(doce)));
    double d = 0;
    ASSERT_TRUE(c.Get("ocho", &d, sizeof(d)));
    EXPECT_EQ(d, 2.5);
    const uint32_t g0 = c.GetGeneracion();
    c.Set("ocho", &ocho, sizeof(ocho));
    EXPECT_EQ(c.GetGeneracion(), g0) << "the same value again changes nothing";
    // A shorter value in place of a longer one: longer reads now fail.
    c.Set("doce", &cuatro, sizeof(cuatro));
    EXPECT_NE(c.GetGeneracion(), g0);
    EXPECT_FALSE(c.Get("doce", leido, sizeof(leido)));
    float f = 0;
    ASSERT_TRUE(c.Get("doce", &f, sizeof(f)));
    EXPECT_EQ(f, 1.5f);
    c.Clear();
    EXPECT_FALSE(c.Get("ocho", &d, sizeof(d)));
    // A reused entry holds only what was set since.
    c.Set("otro", doce, sizeof(doce));
    ASSERT_TRUE(c.Get("otro", leido, sizeof(leido)));
    EXPECT_EQ(0, std::memcmp(leido, doce, sizeof(doce)));
    c.Set("y", &cuatro, sizeof(cuatro));
    EXPECT_FALSE(c.Get("y", &d, sizeof(d)));

    // More names than the object holds in place, long values among them,
    // each replaced once: every one reads back what it was last given.
    c.Clear();
    const char* nombres[] = {"n0", "n1", "n2", "n3", "n4", "n5", "n6", "n7", "n8", "n9"};
    for (int vuelta = 0; vuelta < 2; ++vuelta)
        for (int i = 0; i < 10; ++i)
        {
            uint8_t v[12];
            std::memset(v, 10 * vuelta + i, sizeof(v));
            c.Set(nombres[i], v, i % 3 == 0 ? 12u : 4u);
        }
    for (int i = 0; i < 10; ++i)
    {
        uint8_t v[12] = {};
        const uint32_t n = i % 3 == 0 ? 12u : 4u;
        ASSERT_TRUE(c.Get(nombres[i], v, n)) << nombres[i];
        for (uint32_t b = 0; b < n; ++b)
            EXPECT_EQ(v[b], 10 + i) << nombres[i];
    }
}

TEST_F(QvnJugadorTest, PoolHandsOutSlotsInOrder)
{
    QvnReleasePoolJugadores();
    QvnReservePoolJugadores(10);
    CQvnJugador* a = QvnNewJugador();
    CQvnJugador* b = QvnNewJugador();
    EXPECT_EQ(b, a + 1);
    for (int i = 0; i < 1100; ++i)
        QvnNewJugador()->m_uId = static_cast<uint32_t>(i);
    QvnReleasePoolJugadores();
}

TEST_F(QvnJugadorTest, VariantColourIsTheSameEveryTime)
{
    CQvnJugador* j = Jugador(QVN_DEMARCACION_DELANTEROCENTRO, kMedioJugador, 1, 4242);
    EXPECT_EQ(j->ElegirVariante(), -1); // no list
    g_RandomState = 4242;
    const float u = static_cast<float>(RandomNext() & 0x7FFF) / 32767.0f;
    // Two colours splitting the unit at u: the draw must land on the second
    // one when the first weighs a little less than u, on the first otherwise.
    SQvnVarianteColor rojo{1.0f, 0.0f, 0.0f, 1.0f, 0.0f, u * 0.99f};
    SQvnVarianteColor azul{0.0f, 0.0f, 1.0f, 0.5f, 0.0f, 1.0f};
    m_tClub.m_vVariantes = {rojo, azul};
    g_RandomState = 77;
    EXPECT_EQ(static_cast<uint32_t>(j->ElegirVariante()), 0x7F0000FFu);
    EXPECT_EQ(g_RandomState, 77u); // the game's sequence is untouched
    m_tClub.m_vVariantes[0].peso = u;
    EXPECT_EQ(static_cast<uint32_t>(j->ElegirVariante()), 0xFFFF0000u);
    m_tClub.m_vVariantes = {SQvnVarianteColor{1.0f, 1.0f, 1.0f, 1.0f, 0.0f, u * 0.5f}};
    EXPECT_EQ(j->ElegirVariante(), -1); // no entry brings u to 0
}
