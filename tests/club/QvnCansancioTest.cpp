#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "ClubTestWorld.h"
#include "club/QvnCansancio.h"

namespace {
const SAtributos kMedio{70, 70, 70, 70, 70};
// ED averages speed, passing, dribbling and shooting.
const SAtributos kEstrella{92, 50, 92, 92, 92};
} // namespace

class QvnCansancioFatigaTest : public ClubWorld
{
};

TEST_F(QvnCansancioFatigaTest, PerformanceFactorByCategory)
{
    CQvnJugador* estrella = Jugador(QVN_DEMARCACION_EXTREMODERECHO, kEstrella);
    CQvnJugador* normal = Jugador(QVN_DEMARCACION_EXTREMODERECHO, kMedio);
    ASSERT_EQ(estrella->GetRank(true), E_RANK_ESTRELLA_MUNDIAL);
    ASSERT_EQ(normal->GetRank(true), E_RANK_NORMAL);
    struct
    {
        CQvnJugador* j;
        float c, f;
    } cases[] = {
        {estrella, 1400.0f, 1.0f},
        {estrella, 1450.0f, 0.9f},
        {estrella, 1550.0f, 0.8f},
        {estrella, 1650.0f, 0.7f},
        {normal, 600.0f, 1.0f},
        {normal, 650.0f, 0.9f},
        {normal, 800.0f, 0.8f},
        {normal, 800.5f, 0.7f},
        // Damaged values read as rested.
        {normal, std::numeric_limits<float>::quiet_NaN(), 1.0f},
        {normal, std::numeric_limits<float>::infinity(), 1.0f},
        {normal, 10000000.0f, 1.0f},
    };
    for (const auto& c : cases)
    {
        c.j->m_tCansancio.m_fCansancio = c.c;
        EXPECT_EQ(c.j->m_tCansancio.GetFactorRendimiento(), c.f) << c.c;
    }
    EXPECT_EQ(normal->m_tCansancio.m_fCansancio, 0.0f); // the huge value was stored back as 0
}

TEST_F(QvnCansancioFatigaTest, IncreaseGrowsWithMatchesAndRestsByAge)
{
    CQvnJugador* j = Jugador(QVN_DEMARCACION_DELANTEROCENTRO, kMedio);
    j->m_pStats->Set("PartidosJugados", 9);
    j->m_tCansancio.Increase(2.0f);
    EXPECT_EQ(j->m_tCansancio.GetValor(), 20.0f);
    j->m_tCansancio.MultiplicarFactor(0.5f);
    j->m_tCansancio.Increase(2.0f);
    EXPECT_EQ(j->m_tCansancio.GetValor(), 30.0f);
    j->m_pStats->Set("PartidosJugados", -1);
    j->m_tCansancio.Increase(2.0f);
    EXPECT_EQ(j->m_tCansancio.GetValor(), 31.0f);
    j->m_tCansancio.Decrease(100.0f);
    EXPECT_EQ(j->m_tCansancio.GetValor(), 0.0f);
    CQvnCansancio::RecuperarPartido(j);
    EXPECT_EQ(j->m_tCansancio.GetValor(), 0.0f);

    struct
    {
        int anyoNac;
        float queda;
    } cases[] = {{1985, 0.0f}, {1984, 20.0f}, {1979, 30.0f}, {1977, 40.0f}};
    for (const auto& c : cases)
    {
        CQvnJugador* p = Jugador(QVN_DEMARCACION_DELANTEROCENTRO, kMedio);
        p->m_tFechaNac = CQvnDate(1, 1, c.anyoNac);
        p->m_pStats->Set("PartidosJugados", 4);
        p->m_tCansancio.m_uPartidos = 4;
        p->m_tCansancio.m_fCansancio = 100.0f;
        p->m_tCansancio.OnWeekChange(); // no match this week: he rests
        EXPECT_FLOAT_EQ(p->m_tCansancio.GetValor(), c.queda) << c.anyoNac;
        p->m_tCansancio.m_fCansancio = 100.0f;
        p->m_pStats->Set("PartidosJugados", 5);
        p->m_tCansancio.OnWeekChange(); // he played: no rest, count moves on
        EXPECT_EQ(p->m_tCansancio.GetValor(), 100.0f);
        EXPECT_EQ(p->m_tCansancio.m_uPartidos, 5u);
    }
}

TEST_F(QvnCansancioFatigaTest, MatchIncreases)
{
    CQvnEquipo* e = EquipoCompleto(QVN_ESQPREDEF_433, kMedio, 1);
    CQvnJugador* j = e->GetJugadorPorTitularidad(1); // LD
    j->m_iRol = E_ROL_CARRILERO;                     // weight 37
    const float f = std::pow(static_cast<float>(j->GetFormaEfectiva()), -1.47f);
    CQvnCansancio::AddCansancioEsfuerzo(j, 2.0f);
    EXPECT_FLOAT_EQ(j->m_tCansancio.GetValor(), f * 2.0f * 37.0f);
    j->m_tCansancio.m_fCansancio = 0.0f;
    CQvnCansancio::AddCansancioRol(j, 3.0f);
    EXPECT_FLOAT_EQ(j->m_tCansancio.GetValor(), 37.0f * f * 0.5f * 3.0f);
    j->m_tCansancio.m_fCansancio = 0.0f;
    CQvnCansancio::AddCansancioMinutos(j, 10.0f);
    EXPECT_FLOAT_EQ(j->m_tCansancio.GetValor(), f * 90.0f * 1.4f * 10.0f / 10.0f);
    j->m_tCansancio.m_fCansancio = 0.0f;
    CQvnCansancio::AddCansancioFinal(j, 10.0f); // form below 80
    EXPECT_FLOAT_EQ(j->m_tCansancio.GetValor(), 4.0f);
    j->m_tEstadoForma.m_uValorEstadoForma = 80;
    j->m_tCansancio.m_fCansancio = 0.0f;
    CQvnCansancio::AddCansancioFinal(j, 10.0f);
    EXPECT_FLOAT_EQ(j->m_tCansancio.GetValor(), 2.0f);
    j->m_tCansancio.m_fCansancio = 0.0f;
    CQvnEstadoForma::PasoEntrenamiento(j);
    EXPECT_FLOAT_EQ(j->m_tCansancio.GetValor(), 630.0f * std::pow(80.0f, -1.47f));

    // A substitute's effort counts nothing.
    CQvnJugador* suplente = Jugador(QVN_DEMARCACION_DELANTEROCENTRO, kMedio);
    e->AddJugador(suplente);
    CQvnCansancio::AddCansancioEsfuerzo(suplente, 2.0f);
    EXPECT_EQ(suplente->m_tCansancio.GetValor(), 0.0f);
}

// The power of the form is kept by form: every form reads the very bits the
// power gives, the edges of the kept range included. Form 0 tires as the
// worst form, 1: its power would be infinite, and an infinite fatigue reads
// as none.
TEST_F(QvnCansancioFatigaTest, TrainingStepFatigueIsThePowerOfTheForm)
{
    CQvnJugador* j = Jugador(QVN_DEMARCACION_DELANTEROCENTRO, kMedio);
    for (uint32_t forma : {0u, 1u, 2u, 37u, 80u, 98u, 99u})
    {
        j->m_tEstadoForma.m_uValorEstadoForma = forma;
        j->m_tCansancio.m_fCansancio = 0.0f;
        CQvnEstadoForma::PasoEntrenamiento(j);
        const float base = static_cast<float>(std::max(forma, 1u));
        EXPECT_EQ(j->m_tCansancio.m_fCansancio, 630.0f * std::pow(base, -1.47f)) << forma;
        EXPECT_EQ(j->m_tCansancio.GetValor(), j->m_tCansancio.m_fCansancio) << forma;
    }
}

TEST_F(QvnCansancioFatigaTest, RandomRestReachesDifferentStarters)
{
    CQvnEquipo* e = EquipoCompleto(QVN_ESQPREDEF_433, kMedio, 1);
    for (int i = 0; i < 5; ++i)
        e->AddJugador(Jugador(QVN_DEMARCACION_DELANTEROCENTRO, kMedio));
    for (CQvnJugador* j : e->m_arrJugadores)
        j->m_tCansancio.m_fCansancio = 10.0f;
    for (uint32_t semilla : {1u, 2u, 3u, 99u})
    {
        g_RandomState = semilla;
        const uint32_t k = 4 + RandomNext() % 3;
        g_RandomState = semilla;
        CQvnCansancio::DescansoAleatorioPrePartido(e);
        uint32_t descansados = 0;
        for (uint32_t i = 0; i < e->GetNumJugadores(); ++i)
        {
            const float v = e->m_arrJugadores[i]->m_tCansancio.GetValor();
            if (v < 10.0f)
            {
                EXPECT_EQ(v, 9.0f);
                EXPECT_LT(i, 11u);
                ++descansados;
            }
            e->m_arrJugadores[i]->m_tCansancio.m_fCansancio = 10.0f;
        }
        EXPECT_EQ(descansados, k) << semilla;
    }
    // A squad no larger than the draw gets nothing.
    CQvnEquipo* corto = Equipo(2);
    for (int i = 0; i < 3; ++i)
    {
        corto->AddJugador(Jugador(QVN_DEMARCACION_DELANTEROCENTRO, kMedio, 2));
        corto->m_arrJugadores[static_cast<uint32_t>(i)]->m_tCansancio.m_fCansancio = 10.0f;
    }
    CQvnCansancio::DescansoAleatorioPostPartido(corto);
    for (CQvnJugador* j : corto->m_arrJugadores)
        EXPECT_EQ(j->m_tCansancio.GetValor(), 10.0f);
}

TEST_F(QvnCansancioFatigaTest, FormChanges)
{
    CQvnEquipo* e = Equipo(1);
    CQvnJugador* j = Jugador(QVN_DEMARCACION_DELANTEROCENTRO, kMedio);
    e->AddJugador(j);
    struct
    {
        uint32_t valor;
        bool entrenando;
        float preparador;
        int piscina;
        int32_t delta;
        uint32_t esperado;
    } cases[] = {
        {50, true, 0.9f, 0, -3, 65}, {50, false, 0.9f, 0, -3, 47}, {50, true, 0.3f, 0, -3, 50},
        {50, true, 0.3f, 1, -3, 54}, {50, true, 0.1f, 0, -3, 48},  {2, false, 0.9f, 0, -5, 0},
        {2, true, 0.9f, 0, -5, 2},   {95, false, 0.5f, 0, 10, 99}, {95, true, 0.5f, 0, -1, 95},
        {70, true, 0.5f, 0, 3, 73},  {2, true, 0.9f, 0, -3, 65},
    };
    for (const auto& c : cases)
    {
        j->m_tEstadoForma.m_uValorEstadoForma = c.valor;
        j->m_tEstadoForma.m_bEntrenando = c.entrenando;
        e->m_fCalidadPreparador = c.preparador;
        m_tClub.m_iPiscina = c.piscina;
        j->m_tEstadoForma.Modificar(c.delta);
        EXPECT_EQ(j->m_tEstadoForma.m_uValorEstadoForma, c.esperado)
            << c.valor << " " << c.entrenando << " " << c.delta;
    }
}

TEST_F(QvnCansancioFatigaTest, CardBonusFromGoodTeammates)
{
    // With speed and dribbling low, most demarcations average below 90 with
    // three attributes at 95: those footballers are category 3.
    CQvnEquipo* e = EquipoCompleto(QVN_ESQPREDEF_433, {40, 95, 95, 40, 95}, 1);
    CQvnJugador* mco = e->GetJugadorPorTitularidad(6);
    ASSERT_EQ(mco->GetRank(), E_RANK_CRACK); // MCO: passing and shooting, 95
    ASSERT_EQ(e->GetJugadorPorTitularidad(1)->GetRank(), E_RANK_AS);
    // Nine teammates of category 3 (all but the goalkeeper and himself).
    EXPECT_EQ(mco->m_tEstadoForma.GetBonoCartas(), 9u);
    mco->m_tEstadoForma.m_uValorEstadoForma = 95;
    EXPECT_EQ(mco->m_tEstadoForma.GetValorConBono(), 99u);
    EXPECT_EQ(mco->GetFormaEfectiva(), 99u);
    // The right back counts the other eight category-3 footballers; the
    // centre midfielder is category 1 and adds nothing.
    EXPECT_EQ(e->GetJugadorPorTitularidad(1)->m_tEstadoForma.GetBonoCartas(), 8u);
    // A substitute gets no bonus.
    CQvnJugador* suplente = Jugador(QVN_DEMARCACION_DELANTEROCENTRO, kMedio);
    e->AddJugador(suplente);
    EXPECT_EQ(suplente->m_tEstadoForma.GetBonoCartas(), 0u);
}

TEST_F(QvnCansancioFatigaTest, CardBonusOfARunKeptBetweenPassesFollowsTheClub)
{
    // A run kept from one fatigue pass to the next must answer as a fresh
    // run does after a teammate's rank or the line-up changed between them.
    CQvnEquipo* e = EquipoCompleto(QVN_ESQPREDEF_433, {40, 95, 95, 40, 95}, 1);
    CQvnJugador* mco = e->GetJugadorPorTitularidad(6);
    CQvnFormaLote kept;
    auto pasada = [&](uint32_t esperadoMco) {
        kept.Preparar(e);
        for (uint32_t i = 0; i < 11; ++i)
        {
            CQvnJugador* j = e->GetJugadorPorTitularidad(i);
            EXPECT_EQ(kept.GetBonoCartas(j, e), CQvnFormaLote().GetBonoCartas(j)) << "starter " << i;
            // The pass's reads by place answer as the footballer's own.
            EXPECT_EQ(kept.GetFormaEfectivaTitular(j, i), j->GetFormaEfectiva()) << "starter " << i;
            EXPECT_EQ(CQvnTactica::GetEsfuerzoRol(kept.GetDemarcacionTitular(i), j->m_iRol),
                      CQvnCansancio::GetEsfuerzo(j))
                << "starter " << i;
        }
        EXPECT_EQ(kept.GetBonoCartas(mco, e), esperadoMco);
    };
    pasada(9);
    // The right back loses his category: his attributes drop and his kept
    // values go with them.
    CQvnJugador* lateral = e->GetJugadorPorTitularidad(1);
    uint8_t antes[E_PARAM_SIZE];
    for (int k = 0; k < E_PARAM_SIZE; ++k)
        antes[k] = lateral->m_aParametros[k].act;
    for (SParametro& p : lateral->m_aParametros)
        p.act = 40;
    lateral->ClearCache();
    ASSERT_NE(lateral->GetRank(), E_RANK_AS);
    pasada(8);
    // An ordinary substitute takes a category-3 starter's place.
    CQvnJugador* suplente = Jugador(e->GetTactica().GetDemarcacionParaIndice(2), kMedio);
    e->AddJugador(suplente);
    e->SwapTitularidades(e->GetJugadorPorTitularidad(2), suplente);
    ASSERT_EQ(e->GetJugadorPorTitularidad(2), suplente);
    pasada(7);
    // Outside a pass the run reads a changed part itself when asked: the
    // next pass must count it although it finds nothing left to read.
    for (int k = 0; k < E_PARAM_SIZE; ++k)
        lateral->m_aParametros[k].act = antes[k];
    lateral->ClearCache();
    ASSERT_EQ(lateral->GetRank(), E_RANK_AS);
    kept.Preparar(nullptr);
    EXPECT_EQ(kept.GetBonoCartas(mco, e), 8u);
    pasada(8);
}

class QvnCansancioLesionTest : public ClubWorld
{
protected:
    // A seed whose first value v gives v % m == g.
    static uint32_t SemillaResto(uint32_t m, uint32_t g)
    {
        for (uint32_t s = 1; s < 10000000; ++s)
        {
            g_RandomState = s;
            if (RandomNext() % m == g)
                return s;
        }
        ADD_FAILURE() << "no seed";
        return 1;
    }
};

TEST_F(QvnCansancioLesionTest, InjuryTableByRoll)
{
    struct
    {
        uint32_t g;
        int32_t tipo, lo, hi;
    } cases[] = {
        {0, QVN_LESION_SOBRECARGA_MUSCULAR, 8, 15},
        {18, QVN_LESION_SOBRECARGA_MUSCULAR, 8, 15},
        {19, QVN_LESION_ROTURA_FIBRILAR, 22, 29},
        {34, QVN_LESION_DISTENSION_DE_LIGAMENTOS, 36, 57},
        {35, QVN_LESION_DESGARRO_MUSCULAR, 15, 22},
        {47, QVN_LESION_SOBRECARGAR_EN_LOS_GEMELOS, 8, 15},
        {48, QVN_LESION_CONTRACTURA_EN_LAS_CERVICALES, 14, 16},
        {53, QVN_LESION_ESTIRAMIENTO_EN_EL_ABDUCTOR, 15, 22},
        {54, QVN_LESION_CONMOCION_CEREBRAL, 8, 15},
        {64, QVN_LESION_ESGUINCE_DE_TOBILLO, 15, 22},
        {69, QVN_LESION_ROTURA_EN_EL_MENISCO, 36, 50},
        {71, QVN_LESION_ROTURA_TENDON_DE_AQUILES, 127, 155},
        {75, QVN_LESION_FRACTURA_HUESOS_PROPIOS_NARIZ, 43, 57},
        {80, QVN_LESION_ESGUINCE_DE_RODILLA, 36, 71},
        {81, QVN_LESION_FRACTURA_ABIERTA_TIBIA_PERONE, 176, 211},
        {82, QVN_LESION_ROTURA_LIGAMENTOS_CRUZADOS, 141, 197},
        {83, QVN_LESION_TRIADA, 281, 316},
        {85, QVN_LESION_LUXACION_CLAVICULA, 57, 113},
        {89, QVN_LESION_GASTROENTERITIS, 8, 15},
        {90, QVN_LESION_GRIPE, 8, 10},
        {99, QVN_LESION_GRIPE, 8, 10},
    };
    for (const auto& c : cases)
    {
        g_RandomState = SemillaResto(100, c.g);
        int32_t tipo = -1, dias = -1;
        CQvnEquipo::GenerarLesion(tipo, dias, false, nullptr);
        EXPECT_EQ(tipo, c.tipo) << c.g;
        EXPECT_GE(dias, c.lo) << c.g;
        EXPECT_LE(dias, c.hi) << c.g;
    }
    // The first two rows take the low three bits of the next value.
    const uint32_t semilla = SemillaResto(100, 5);
    g_RandomState = semilla;
    RandomNext();
    const int32_t esperado = static_cast<int32_t>(RandomNext() & 7) + 8;
    g_RandomState = semilla;
    int32_t tipo, dias;
    CQvnEquipo::GenerarLesion(tipo, dias, false, nullptr);
    EXPECT_EQ(dias, esperado);
}

TEST_F(QvnCansancioLesionTest, RiskWidensTheRange)
{
    // Rested and in good form with the no-illness flag: the range is 85, so
    // no illness comes out.
    CQvnJugador* sano = Jugador(QVN_DEMARCACION_DELANTEROCENTRO, kMedio);
    sano->m_tEstadoForma.m_uValorEstadoForma = 75;
    for (uint32_t s = 1; s < 400; ++s)
    {
        g_RandomState = s;
        const uint32_t g = RandomNext() % 85;
        g_RandomState = s;
        int32_t tipo, dias;
        CQvnEquipo::GenerarLesion(tipo, dias, true, sano);
        EXPECT_NE(tipo, QVN_LESION_GRIPE);
        EXPECT_NE(tipo, QVN_LESION_GASTROENTERITIS);
        EXPECT_EQ(tipo == QVN_LESION_SOBRECARGA_MUSCULAR, g < 19);
    }
    // Tired (level 3) and in poor form (20): b = -5, the range becomes 90 or
    // 105.
    CQvnJugador* cansado = Jugador(QVN_DEMARCACION_DELANTEROCENTRO, kMedio);
    cansado->m_tCansancio.m_fCansancio = 40.0f;
    cansado->m_tEstadoForma.m_uValorEstadoForma = 20;
    for (bool sinEnfermedad : {true, false})
    {
        const uint32_t m = sinEnfermedad ? 90 : 105;
        const uint32_t semilla = SemillaResto(m, m - 1);
        g_RandomState = semilla;
        int32_t tipo, dias;
        CQvnEquipo::GenerarLesion(tipo, dias, sinEnfermedad, cansado);
        EXPECT_EQ(tipo, sinEnfermedad ? QVN_LESION_GASTROENTERITIS : QVN_LESION_GRIPE) << m;
    }
}

TEST_F(QvnCansancioLesionTest, WeeklyDrawFallsOnTheCumulativeOrder)
{
    // Six footballers at fatigue level 3 weigh 2 each: cumulative 2, 4, ..., 12.
    auto lista = [&](int n) {
        TQvEDArray<CQvnJugador*> l;
        for (int i = 0; i < n; ++i)
        {
            CQvnJugador* j = Jugador(QVN_DEMARCACION_DELANTEROCENTRO, kMedio);
            j->m_tCansancio.m_fCansancio = 40.0f;
            j->m_tEstadoForma.m_uValorEstadoForma = 80;
            l.Append(j);
        }
        return l;
    };
    struct
    {
        int n;
        float lo, hi;
        std::vector<int> lesionados;
    } cases[] = {
        {6, 29.0f, 31.0f, {}},        // above the total of 12: nobody
        {6, 8.5f, 10.0f, {4}},        // the first whose cumulative reaches A
        {15, 26.5f, 28.0f, {13, 14}}, // A >= 25: two, one after the other
        {15, 19.0f, 20.0f, {9}},
    };
    for (const auto& c : cases)
    {
        TQvEDArray<CQvnJugador*> l = lista(c.n);
        TQvEDArray<CQvnJugador*> todos = l;
        g_RandomState = SemillaTirada(c.lo, c.hi);
        CQvnEquipo::SortearLesionesSemana(l);
        std::vector<int> lesionados;
        for (uint32_t i = 0; i < todos.count; ++i)
            if (todos[i]->IsLesionado())
                lesionados.push_back(static_cast<int>(i));
        EXPECT_EQ(lesionados, c.lesionados) << c.lo;
        EXPECT_EQ(l.count, todos.count - c.lesionados.size());
    }
}
