#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Lua/QvnStats.h"
#include "club/ClubTestWorld.h"
#include "club/QvnTactica.h"
#include "core/QvECrc32.h"
#include "gamedata/QvnJObject.h"
#include "matchsim/QvnPartido.h"

namespace {
const SAtributos kMedioPartido{70, 70, 70, 70, 70};
} // namespace

class QvnPartidoTest : public ClubWorld
{
protected:
    void SetUp() override
    {
        ClubWorld::SetUp();
        CQvnPartido::DeleteAll();
    }
    void TearDown() override
    {
        CQvnPartido::DeleteAll();
        ClubWorld::TearDown();
    }

    // A club of eleven on 4-4-2 plus `banquillo` substitutes.
    CQvnEquipo* Club(int32_t id, uint32_t banquillo = 7, SAtributos a = kMedioPartido)
    {
        CQvnEquipo* e = EquipoCompleto(QVN_ESQPREDEF_442, a, id);
        for (uint32_t i = 0; i < banquillo; ++i)
            e->AddJugador(Jugador(i == 0 ? QVN_DEMARCACION_PORTERO : 0x100, a, id));
        return e;
    }

    CQvnPartido* Fixture(const char* key = "copa_es", uint32_t flags = 0x2000)
    {
        return CQvnPartido::Crear(CQvnDate(1, 9, 2012), 1, 2, flags, key, 0);
    }

    // Both halves, both extra-time halves and the shoot-out.
    static void JugarCompleto(CQvnPartido* p)
    {
        p->PrePartidoActions();
        p->PlayNonInteractiveMatch();
        for (int32_t estado = 2; estado <= 4; ++estado)
        {
            p->SetEstado(estado, true);
            p->JugarParte();
        }
        p->SetEstado(CQvnPartido::ESTADO_JUGADO, false);
    }

    // Every event of the record as text, to compare two runs; players by
    // their id from the first player made for the fixture.
    static std::string Resumen(const CQvnPartido* p, uint32_t base)
    {
        std::ostringstream o;
        for (uint32_t i = 0; i < p->GetNumPartes(); ++i)
        {
            const CQvnPartePartido* parte = p->GetParte(i);
            o << "P" << i << " " << parte->m_iDuracion << " " << parte->GetGoles(true) << "-" << parte->GetGoles(false)
              << ":";
            for (bool lado : {true, false})
            {
                for (const auto& e : parte->GetGoleadores(lado))
                    o << " g" << e.jugador->m_uId - base << "@" << e.minuto << "k" << e.tipoGol;
                for (const auto& e : parte->GetAmarillas(lado))
                    o << " y" << e.jugador->m_uId - base << "@" << e.minuto;
                for (const auto& e : parte->GetRojas(lado))
                    o << " r" << e.jugador->m_uId - base << "@" << e.minuto;
                for (const auto& e : parte->GetLesionados(lado))
                    o << " i" << e.jugador->m_uId - base << "@" << e.minuto;
                for (const auto& c : parte->GetCambios(lado))
                    o << " s" << c.jugadorSale->m_uId - base << ">"
                      << (c.jugadorEntra ? c.jugadorEntra->m_uId - base : 0);
            }
            o << "\n";
        }
        return o.str();
    }
};

// A cup final between two computer clubs plays to a complete record: five
// periods within their lengths, goals matching their events, scorers of the
// right side, and a winner every time.
TEST_F(QvnPartidoTest, CupTieAlwaysEndsWithAWinnerAndAConsistentRecord)
{
    for (uint32_t semilla : {1u, 7u, 42u, 1234u, 99999u, 31337u})
    {
        SCOPED_TRACE(semilla);
        CQvnEquipo* h = Club(1);
        CQvnEquipo* a = Club(2);
        g_RandomState = semilla;
        CQvnPartido* p = Fixture();
        JugarCompleto(p);
        ASSERT_EQ(p->GetNumPartes(), 5u);
        for (uint32_t i = 0; i < 4; ++i)
        {
            const CQvnPartePartido* parte = p->GetParte(i);
            EXPECT_TRUE(parte->HaTerminado());
            const int32_t base = i < 2 ? 45 : 15;
            EXPECT_GE(parte->m_iDuracion, base);
            EXPECT_LE(parte->m_iDuracion, base + (i < 2 ? 2 : 3));
            for (bool lado : {true, false})
            {
                EXPECT_EQ(parte->GetGoles(lado), static_cast<int32_t>(parte->GetGoleadores(lado).size()));
                for (const auto& e : parte->GetGoleadores(lado))
                {
                    EXPECT_EQ(e.jugador->m_iEquipo, lado ? 1 : 2);
                    EXPECT_GE(e.minuto, 4);
                    EXPECT_LE(e.minuto, parte->m_iDuracion);
                }
            }
        }
        EXPECT_NE(p->GetWinner(), nullptr);
        EXPECT_EQ(p->GetEstado(), CQvnPartido::ESTADO_JUGADO);
        CQvnPartido::DeleteAll();
        m_vEquipos.clear();
        (void)h;
        (void)a;
    }
}

TEST_F(QvnPartidoTest, SameSeedGivesTheSameMatch)
{
    Club(1);
    Club(2);
    std::string runs[2];
    for (std::string& r : runs)
    {
        // Fresh squads: injuries and swaps of the first run must not leak.
        m_vEquipos.clear();
        const uint32_t base = m_uNextId;
        Club(1);
        Club(2);
        g_RandomState = 2024;
        CQvnPartido* p = Fixture();
        JugarCompleto(p);
        r = Resumen(p, base);
    }
    EXPECT_EQ(runs[0], runs[1]);
    EXPECT_NE(runs[0].find("P4"), std::string::npos);
}

// The line-up values kept between events must read as if worked out afresh
// after every injury, card and substitution of the match: the same seed
// with the clubs' cache switched off plays the same match, rating points
// included.
TEST_F(QvnPartidoTest, KeptLineUpValuesNeverChangeTheMatch)
{
    for (uint32_t semilla : {3u, 2024u, 31337u})
    {
        SCOPED_TRACE(semilla);
        std::string runs[2];
        for (int pasada = 0; pasada < 2; ++pasada)
        {
            m_vEquipos.clear();
            CQvnPartido::DeleteAll();
            const uint32_t base = m_uNextId;
            CQvnEquipo* clubs[2] = {Club(1), Club(2)};
            for (CQvnEquipo* e : clubs)
                e->m_bCacheRendimiento = pasada == 0;
            g_RandomState = semilla;
            CQvnPartido* p = Fixture();
            JugarCompleto(p);
            std::ostringstream o;
            o << Resumen(p, base);
            for (CQvnEquipo* e : clubs)
                for (CQvnJugador* j : e->m_arrJugadores)
                    o << " " << j->m_uId - base << ":" << j->m_tPuntuacion.m_iPuntuacionPartido;
            runs[pasada] = o.str();
        }
        EXPECT_EQ(runs[0], runs[1]);
    }
}

// Squads far too small for a line-up still play without a division by zero.
TEST_F(QvnPartidoTest, TinySquadsPlayWithoutFaults)
{
    for (uint32_t n : {0u, 1u, 2u, 3u})
    {
        SCOPED_TRACE(n);
        m_vEquipos.clear();
        CQvnEquipo* h = Equipo(1);
        CQvnEquipo* a = Equipo(2);
        for (uint32_t i = 0; i < n; ++i)
        {
            h->AddJugador(Jugador(i == 0 ? QVN_DEMARCACION_PORTERO : 0x100, kMedioPartido, 1));
            a->AddJugador(Jugador(i == 0 ? QVN_DEMARCACION_PORTERO : 0x100, kMedioPartido, 2));
        }
        for (uint32_t semilla = 1; semilla <= 20; ++semilla)
        {
            g_RandomState = semilla;
            CQvnPartido* p = Fixture();
            JugarCompleto(p);
            EXPECT_EQ(p->GetNumPartes(), 5u);
            p->AddGoles(true, 2, nullptr);
            EXPECT_NE(p->GetWinner(), nullptr);
        }
        CQvnPartido::DeleteAll();
    }
}

// Ids are positions in the list; removing a record leaves its slot empty.
TEST_F(QvnPartidoTest, IdsStayStableWhenARecordIsRemoved)
{
    CQvnPartido* a = Fixture();
    CQvnPartido* b = Fixture();
    CQvnPartido* c = Fixture();
    EXPECT_EQ(c->GetId(), 2);
    delete b;
    EXPECT_EQ(CQvnPartido::Get(0), a);
    EXPECT_EQ(CQvnPartido::Get(1), nullptr);
    EXPECT_EQ(CQvnPartido::Get(2), c);
    EXPECT_EQ(CQvnPartido::Get(3), nullptr);
    CQvnPartido* d = Fixture();
    EXPECT_EQ(d->GetId(), 3);
}

TEST_F(QvnPartidoTest, StateChainCreatesEachPeriodOnce)
{
    CQvnPartido* p = Fixture();
    p->SetGoles(1, 1);
    p->SetEstado(1, true);
    EXPECT_EQ(p->GetNumPartes(), 2u);
    p->SetEstado(2, false);
    EXPECT_EQ(p->GetNumPartes(), 2u);
    EXPECT_TRUE(p->GetSegundaParte()->HaTerminado());
    p->SetEstado(2, true);
    CQvnPartePartido* prorroga = p->GetProrrogaPrimeraParte();
    ASSERT_NE(prorroga, nullptr);
    p->SetEstado(2, true);
    EXPECT_EQ(p->GetProrrogaPrimeraParte(), prorroga);
    EXPECT_EQ(p->GetNumPartes(), 3u);
    EXPECT_EQ(p->SetEstado(7, true), 7);
    EXPECT_EQ(p->GetNumPartes(), 3u);
}

// Closing a first half counts each start and bench place once, in the competition's own counters too, and the
// starts of an official match apart; a friendly's starts are not official ones.
TEST_F(QvnPartidoTest, AFirstHalfCountsTheStartsAndTheBenchByCompetition)
{
    CQvnEquipo* h = Club(1);
    Club(2);
    for (const char* key : {"copa_es", "amistosa"})
    {
        CQvnPartido* p = Fixture(key, 0);
        p->PrePartidoActions();
        p->PlayNonInteractiveMatch();
        const bool official = std::string(key) != "amistosa";
        CQvnJugador* starter = h->m_arrJugadores[3];
        CQvnJugador* bench = h->m_arrJugadores[12];
        ASSERT_NE(starter->m_pStats, nullptr);
        SCOPED_TRACE(key);
        EXPECT_EQ(CQvnStatsPath(starter->m_pStats, {"Competicion", key, "VecesTitular"}).Get(), 1);
        EXPECT_EQ(CQvnStatsPath(bench->m_pStats, {"Competicion", key, "VecesTitular"}).Get(), 0);
        EXPECT_EQ(CQvnStatsPath(bench->m_pStats, {"Competicion", key, "VecesSuplente"}).Get(), 1);
        EXPECT_EQ(CQvnStatsPath(starter->m_pStats, {"Competicion", key, "VecesSuplente"}).Get(), 0);
    }
    CQvnJugador* starter = h->m_arrJugadores[3];
    EXPECT_EQ(CQvnStatsPath(starter->m_pStats, "VecesTitular").Get(), 2);
    EXPECT_EQ(CQvnStatsPath(starter->m_pStats, "VecesTitularOficiales").Get(), 1);
    EXPECT_EQ(CQvnStatsPath(starter->m_pStats, "TotalVecesTitularOficiales").Get(), 1);
}

TEST_F(QvnPartidoTest, StageIdAndSubstitutionsByKind)
{
    struct
    {
        uint32_t flags;
        int32_t stage;
    } casos[] = {{0x1002, 1}, {0x4000 | 0x8000000, 12}, {1, 13}, {0x2000, 0}, {0x8, 10}, {0x800, 2}};
    for (const auto& c : casos)
        EXPECT_EQ(CQvnPartido::Crear(CQvnDate(), 1, 2, c.flags, "x", 0)->GetStageId(), c.stage) << c.flags;
    EXPECT_EQ(Fixture("amistosa")->GetMaxCambios(), 7);
    EXPECT_EQ(Fixture("liga_es")->GetMaxCambios(), 3);
    EXPECT_EQ(Fixture("amistosa")->GetCambiosRestantes(false), 7);
}

TEST_F(QvnPartidoTest, GoalsExtraTimeAndShootOutDecideTheWinner)
{
    Club(1);
    Club(2);
    CQvnPartido* p = Fixture();
    p->SetGoles(1, 1);
    EXPECT_EQ(p->GetGolesProrroga(true), -1);
    EXPECT_EQ(p->GetGolesPenalties(true), -1);
    EXPECT_EQ(p->GetWinner(), nullptr);
    p->SetGolesProrroga(0, 0);
    p->SetGolesPenaltis(4, 3);
    EXPECT_EQ(p->GetGoles(true), 1);
    EXPECT_EQ(p->GetGoles(false), 1);
    EXPECT_EQ(p->GetGolesProrroga(false), 0);
    EXPECT_EQ(p->GetGolesPenalties(true), 4);
    EXPECT_EQ(p->GetWinner(), p->GetEquipoLocal());
    // An unprepared half counts 0, never -1.
    CQvnPartido* q = Fixture();
    q->SetGoles(0, 0);
    q->GetPrimeraParte()->m_iGoles[0] = -1;
    EXPECT_EQ(q->GetGoles(true), 0);
}

TEST_F(QvnPartidoTest, MatchWideListsAddPeriodStarts)
{
    CQvnEquipo* h = Club(1);
    Club(2);
    CQvnPartido* p = Fixture();
    p->SetGoles(0, 0);
    p->SetEstado(1, true);
    p->SetEstado(2, true);
    p->GetPrimeraParte()->m_iDuracion = 46;
    CQvnJugador* j = h->m_arrJugadores[9];
    p->GetSegundaParte()->m_iMinuto = 30;
    p->GetSegundaParte()->RegistrarGol(j, 0, false, nullptr);
    EXPECT_EQ(p->GetGoleadores(true).at(0).minuto, 76);
    // Two yellows in one half: sent off once, with the first card.
    CQvnJugador* k = h->m_arrJugadores[4];
    p->GetPrimeraParte()->m_iMinuto = 10;
    p->GetPrimeraParte()->RegistrarAmarilla(k);
    EXPECT_EQ(p->GetUltimoEvento(), 3);
    p->GetSegundaParte()->RegistrarAmarilla(k);
    EXPECT_EQ(p->GetUltimoEvento(), 4);
    ASSERT_EQ(p->GetExpulsados(true).size(), 1u);
    EXPECT_EQ(p->GetExpulsados(true)[0].minuto, 10);
    EXPECT_TRUE(p->GetSegundaParte()->GetExpulsados(true).empty());
    // A substitution in minute 5 of extra time counts, as goals do, from the
    // real lengths of both halves; one in the second half from 45.
    p->GetSegundaParte()->m_iDuracion = 47;
    p->GetProrrogaPrimeraParte()->GetCambios(true).push_back({k, h->m_arrJugadores[12], 5});
    p->GetSegundaParte()->GetCambios(true).push_back({h->m_arrJugadores[3], h->m_arrJugadores[13], 20});
    ASSERT_EQ(p->GetCambios(true).size(), 2u);
    EXPECT_EQ(p->GetCambios(true)[0].minuto, 65);
    EXPECT_EQ(p->GetCambios(true)[1].minuto, 98);
    EXPECT_TRUE(p->HaSidoSustituido(k));
}

TEST_F(QvnPartidoTest, LineUpChangesPairInSquadOrder)
{
    CQvnEquipo* h = Club(1);
    TJugadores titulares(h->m_arrJugadores.data, h->m_arrJugadores.data + 11);
    TJugadores suplentes(h->m_arrJugadores.data + 11, h->m_arrJugadores.data + 18);
    TJugadores nuevosT = titulares, nuevosS = suplentes;
    // Two starters swapped with each other: nothing.
    std::swap(nuevosT[2], nuevosT[3]);
    TCambios out;
    CQvnPartido::EmparejarCambios(titulares, nuevosT, suplentes, nuevosS, out, 10);
    EXPECT_TRUE(out.empty());
    // Two substitutes in for two starters: first newcomer with first leaver.
    std::swap(nuevosT[5], nuevosS[1]);
    std::swap(nuevosT[7], nuevosS[4]);
    CQvnPartido::EmparejarCambios(titulares, nuevosT, suplentes, nuevosS, out, 10);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].jugadorEntra, suplentes[1]);
    EXPECT_EQ(out[0].jugadorSale, titulares[5]);
    EXPECT_EQ(out[1].jugadorEntra, suplentes[4]);
    EXPECT_EQ(CQvnPartido::ContarCambios(titulares, titulares), 0);
}

// An injury turns into one substitution, however often the period checks.
TEST_F(QvnPartidoTest, AutomaticSubstitutionRecordedOnce)
{
    for (int32_t restantes : {3, 0})
    {
        SCOPED_TRACE(restantes);
        m_vEquipos.clear();
        CQvnEquipo* h = Club(1);
        Club(2);
        CQvnPartido* p = Fixture();
        p->SetGoles(0, 0);
        p->SetEstado(1, true);
        CQvnPartePartido* parte = p->GetPrimeraParte();
        parte->PrePartePartido();
        p->SetCambiosRestantes(true, restantes);
        CQvnJugador* lesionado = h->m_arrJugadores[6];
        parte->GetLesionados(true).push_back({lesionado, 20, 0, nullptr});
        parte->RealizarCambiosAutomaticos();
        parte->RealizarCambiosAutomaticos();
        ASSERT_EQ(parte->GetCambios(true).size(), 1u);
        const SCambioPartido c = parte->GetCambios(true)[0];
        EXPECT_EQ(c.jugadorSale, lesionado);
        EXPECT_EQ(c.minuto, 0);
        if (restantes > 0)
        {
            ASSERT_NE(c.jugadorEntra, nullptr);
            EXPECT_EQ(h->m_arrJugadores[6], c.jugadorEntra);
            EXPECT_GE(lesionado->GetTitularidad(), 11);
            EXPECT_EQ(p->GetCambiosRestantes(true), 2);
            EXPECT_EQ(parte->GetMinutosJugados(c.jugadorEntra, true), parte->m_iDuracion);
            EXPECT_EQ(parte->GetMinutosJugados(lesionado, true), 0);
        }
        else
            EXPECT_EQ(c.jugadorEntra, nullptr);
        CQvnPartido::DeleteAll();
    }
}

TEST_F(QvnPartidoTest, AddGolesZeroRegistersNothing)
{
    Club(1);
    Club(2);
    CQvnPartido* p = Fixture();
    p->SetGoles(0, 0);
    p->SetEstado(1, true);
    p->GetPrimeraParte()->PrePartePartido();
    p->AddGoles(true, 0, nullptr);
    EXPECT_EQ(p->GetGoles(true), 0);
    p->AddGoles(false, 2, nullptr);
    EXPECT_EQ(p->GetGoles(false), 2);
    for (const auto& e : p->GetGoleadores(false))
        EXPECT_NE(e.jugador->GetTitularidad(), 0);
    p->RemoveGol(false, 1);
    EXPECT_EQ(p->GetGoles(false), 1);
    p->RemoveGol(false, 5);
    EXPECT_EQ(p->GetGoles(false), 1);
}

// Shoot-out rules with kicks whose outcome is certain: a kicker without a
// club and shooting 0 always misses; against a taker with defending 0 and no
// club, a kicker shooting 99 always scores.
class QvnPartidoShootOutTest : public QvnPartidoTest
{
protected:
    TJugadores Tiradores(uint32_t n, int tiro, int defensa)
    {
        TJugadores v;
        for (uint32_t i = 0; i < n; ++i)
            v.push_back(Jugador(0x100, SAtributos{50, defensa, 50, 50, tiro}, 99));
        return v;
    }
    std::unique_ptr<CQvnPartePenaltis> Tanda(CQvnPartido* p, const TJugadores& h, const TJugadores& a)
    {
        auto t = std::make_unique<CQvnPartePenaltis>(p, 1);
        t->m_arrLanzadores[1] = h;
        t->m_arrLanzadores[0] = a;
        return t;
    }
    static void Lanzar(CQvnPartePenaltis& t)
    {
        bool marcado = false, nueva = false;
        for (int i = 0; i < 100 && t.LanzarPenalti(marcado, nueva); ++i)
        {
        }
    }
};

TEST_F(QvnPartidoShootOutTest, ThreeNilAfterThreeRoundsEndsAtOnce)
{
    CQvnPartido* p = Fixture();
    for (uint32_t semilla : {3u, 4u})
    {
        g_RandomState = semilla;
        auto t = Tanda(p, Tiradores(8, 99, 50), Tiradores(8, 0, 0));
        Lanzar(*t);
        EXPECT_EQ(t->GetGoles(true), 3);
        EXPECT_EQ(t->GetGoles(false), 0);
        EXPECT_EQ(t->m_iRonda, 3u);
    }
}

TEST_F(QvnPartidoShootOutTest, SuddenDeathRoundIsForced)
{
    CQvnPartido* p = Fixture();
    for (uint32_t semilla = 1; semilla <= 12; ++semilla)
    {
        g_RandomState = semilla;
        auto t = Tanda(p, Tiradores(8, 99, 0), Tiradores(8, 99, 0));
        const uint32_t decisiva = t->m_iRondaDecisiva;
        const bool primero = t->m_bPrimerLado;
        Lanzar(*t);
        SCOPED_TRACE(semilla);
        EXPECT_EQ(t->GetGoles(primero), static_cast<int32_t>(6 + decisiva));
        EXPECT_EQ(t->GetGoles(!primero), static_cast<int32_t>(5 + decisiva));
    }
}

TEST_F(QvnPartidoShootOutTest, LevelShootOutStillHasAWinner)
{
    Club(1);
    Club(2);
    for (uint32_t semilla = 1; semilla <= 8; ++semilla)
    {
        g_RandomState = semilla;
        CQvnPartido* p = Fixture();
        p->SetGolesPenaltis(0, 0); // periods up to the shoot-out, no line-ups: no takers
        p->GetPenalties()->ResetMarcador(false);
        EXPECT_NE(p->GetGolesPenalties(true), p->GetGolesPenalties(false));
        // One side out of takers after two kicks while level.
        auto t = Tanda(p, Tiradores(2, 99, 0), Tiradores(8, 99, 0));
        Lanzar(*t);
        EXPECT_LE(t->m_iRonda, 2u);
    }
}

// Conceded shoot-out goals are counted once per goalkeeper.
TEST_F(QvnPartidoShootOutTest, GoalkeeperConcedesShootOutGoalsOnce)
{
    CQvnEquipo* h = Club(1);
    Club(2);
    CQvnPartido* p = Fixture();
    p->SetGolesPenaltis(0, 0);
    CQvnPartePartido* t = p->GetPenalties();
    t->PrePartePartido();
    t->m_iGoles[0] = 4;
    t->m_iGoles[1] = 3;
    CQvnJugador* portero = h->m_arrJugadores[0];
    ASSERT_NE(portero->m_pStats, nullptr);
    const int32_t antes = CQvnStatsPath(portero->m_pStats, "GolesEncajados").Get();
    t->ApplyResult();
    EXPECT_EQ(CQvnStatsPath(portero->m_pStats, "GolesEncajados").Get() - antes, 3);
}

TEST_F(QvnPartidoTest, ResolutionDecisiveGoalAndLevel)
{
    CQvnEquipo* h = Club(1);
    CQvnEquipo* a = Club(2);
    CQvnPartido* p = Fixture();
    p->SetGoles(1, 1);
    p->SetGolesProrroga(0, 0);
    p->SetGolesPenaltis(4, 3);
    EXPECT_EQ(p->GetResolution(), 0);
    p->SetEstado(CQvnPartido::ESTADO_JUGADO, false);
    EXPECT_EQ(p->GetResolution(), 4);

    // A one-goal win: the last scorer decided it; a late goal in minute 90.
    CQvnPartido* q = Fixture("liga_es", 1);
    q->SetGoles(0, 0);
    q->SetEstado(1, true);
    q->GetPrimeraParte()->m_iDuracion = 45;
    q->GetPrimeraParte()->m_iMinuto = 20;
    q->GetPrimeraParte()->RegistrarGol(h->m_arrJugadores[9], 0, false, nullptr);
    q->GetSegundaParte()->m_iMinuto = 45;
    q->GetSegundaParte()->RegistrarGol(h->m_arrJugadores[10], 0, false, nullptr);
    q->GetSegundaParte()->RegistrarGol(a->m_arrJugadores[10], 0, false, nullptr);
    // 2-1, both late goals at minute 90: the home one is listed first.
    EXPECT_EQ(q->GetGoleadorDecisivo(), h->m_arrJugadores[10]);
    EXPECT_EQ(q->GetEquipoGolAgonico(), h);
    // 1-1 with both goals in minute 90: the home one, listed first, counts.
    q->RemoveGol(true, 0);
    EXPECT_EQ(q->GetGoleadorDecisivo(), h->m_arrJugadores[10]);
    EXPECT_EQ(q->GetEquipoGolAgonico(), nullptr);
    q->RemoveGol(false, 0);
    EXPECT_EQ(q->GetGoleadorDecisivo(), h->m_arrJugadores[10]);
    EXPECT_EQ(q->GetEquipoGolAgonico(), h);
    q->SetEstado(CQvnPartido::ESTADO_JUGADO, false);
    EXPECT_EQ(q->GetResolution(), 1);

    struct
    {
        const char* key;
        uint32_t flags;
        uint8_t div;
        int32_t nivel;
    } casos[] = {{"liga_es", 1, 0, 3},     {"liga_es", 1, 1, 2},          {"liga_es", 1, 2, 0},
                 {"copa_es", 0x800, 0, 1}, {"copa_europa", 0x2000, 0, 5}, {"copa_europa", 0x800, 0, 4},
                 {"amistosa", 1, 0, 0}};
    for (const auto& c : casos)
    {
        h->m_uDivision = c.div;
        a->m_uDivision = static_cast<uint8_t>(c.div + 1);
        EXPECT_EQ(Fixture(c.key, c.flags)->GetCompetitionLevel(), c.nivel) << c.key << " " << int(c.div);
    }
    h->m_sCiudad = "Sevilla";
    a->m_sCiudad = "SEVILLA";
    EXPECT_TRUE(p->IsDerby());
    a->m_sCiudad = "Sevillas";
    EXPECT_FALSE(p->IsDerby());
}

// A marking pair holds while both stand on facing cells in the eleven.
TEST_F(QvnPartidoTest, MarkingPairDropsWhenThePlayerLeavesTheEleven)
{
    CQvnEquipo* h = Club(1);
    CQvnEquipo* a = Club(2);
    CQvnPartido* p = Fixture();
    // Find a home outfield player and an away player on a facing cell.
    CQvnJugador* marcador = nullptr;
    CQvnJugador* marcado = nullptr;
    CQvnJugador* lejano = nullptr;
    for (int32_t i = 1; i < 11 && !marcado; ++i)
        for (int32_t k = 1; k < 11; ++k)
        {
            int32_t xa, ya, xb, yb;
            h->GetTactica().GetCasilla(i, xa, ya);
            a->GetTactica().GetCasilla(k, xb, yb);
            const bool frente = std::abs(xa + xb - 11) <= 1 && std::abs(ya + yb - 10) <= 1;
            if (frente && !marcado)
                marcador = h->m_arrJugadores[i], marcado = a->m_arrJugadores[k];
            else if (!frente && i == 1)
                lejano = a->m_arrJugadores[k];
        }
    ASSERT_NE(marcado, nullptr);
    ASSERT_NE(lejano, nullptr);
    CQvnMarcajes& m = p->GetMarcajes();
    m.AddMarcaje(marcador, marcado);
    m.AddMarcaje(h->m_arrJugadores[1], lejano);
    EXPECT_TRUE(m.IsMarcador(marcador));
    EXPECT_TRUE(m.IsMarcado(marcado));
    EXPECT_EQ(m.GetMarcajes(true).size(), 1u); // the pair on distant cells is dropped
    EXPECT_EQ(m.GetMarcajeJugadorMarcador(h->m_arrJugadores[0]).marcado, nullptr);
    a->SwapTitularidades(marcado, a->m_arrJugadores[14]);
    EXPECT_FALSE(m.IsMarcado(marcado));
    EXPECT_TRUE(m.GetMarcajes(true).empty());
}

// A played record reloads with its periods' goals and scorers only.
TEST_F(QvnPartidoTest, PlayedRecordSavesGoalsAndScorers)
{
    Club(1);
    Club(2);
    g_RandomState = 77;
    CQvnPartido* p = Fixture();
    JugarCompleto(p);
    p->GetPrimeraParte()->RegistrarAmarilla(p->GetEquipoLocal()->m_arrJugadores[3]);
    CQvnJObject nodo("p");
    p->Save(&nodo);
    EXPECT_TRUE(nodo.HasChild("goles_penal_1"));
    CQvnPartido copia;
    copia.Load(&nodo);
    EXPECT_EQ(copia.GetId(), p->GetId());
    EXPECT_EQ(copia.GetEstado(), CQvnPartido::ESTADO_JUGADO);
    ASSERT_EQ(copia.GetNumPartes(), 5u);
    EXPECT_EQ(copia.GetWinner(), p->GetWinner());
    for (bool lado : {true, false})
    {
        EXPECT_EQ(copia.GetGolesPenalties(lado), p->GetGolesPenalties(lado));
        const TEventos a = p->GetGoleadores(lado), b = copia.GetGoleadores(lado);
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i)
            EXPECT_EQ(a[i].jugador, b[i].jugador);
    }
    EXPECT_TRUE(copia.GetAmarillas(true).empty());

    // The international league keeps only the common keys; no shoot-out,
    // no "goles_penal_1".
    CQvnPartido* intl = Fixture("liga_intl", 1);
    CQvnJObject n2("q");
    intl->Save(&n2);
    for (const char* k : {"tipo", "jornada", "emparejamiento", "res1", "goles_penal_2"})
        EXPECT_FALSE(n2.HasChild(k)) << k;
    CQvnPartido* liga = Fixture("liga_es", 1);
    CQvnJObject n3("r");
    liga->Save(&n3);
    EXPECT_TRUE(n3.HasChild("goles_penal_2"));
    EXPECT_FALSE(n3.HasChild("goles_penal_1"));
    CQvnPartido vuelta;
    vuelta.Load(&n2);
    EXPECT_EQ(vuelta.GetFlags(), 1u);
    EXPECT_EQ(vuelta.GetPairingId(), -1);
    EXPECT_EQ(vuelta.GetNumPartes(), 0u);
}

// A period's goals out of any match's range read as the largest count, or
// as none below 0: the record's totals still add up without overflow.
TEST_F(QvnPartidoTest, LoadedPeriodGoalsStayCounts)
{
    Club(1);
    Club(2);
    g_RandomState = 77;
    CQvnPartido* p = Fixture();
    JugarCompleto(p);
    CQvnJObject nodo("p");
    p->Save(&nodo);
    for (const char* parte : {"primera_parte", "segunda_parte", "prorroga_primera_parte"})
    {
        nodo.GetChild(parte)->GetChild("goles_local")->SetInt(INT32_MAX);
        nodo.GetChild(parte)->GetChild("goles_visitante")->SetInt(INT32_MIN);
    }
    CQvnPartido copia;
    copia.Load(&nodo);
    ASSERT_EQ(copia.GetNumPartes(), 5u);
    EXPECT_EQ(copia.GetPrimeraParte()->GetGoles(true), 1000);
    EXPECT_EQ(copia.GetPrimeraParte()->GetGoles(false), 0);
    EXPECT_EQ(copia.GetGoles(true), 3000 + std::max(copia.GetParte(3)->GetGoles(true), 0));
    EXPECT_EQ(copia.GetGoles(false), std::max(copia.GetParte(3)->GetGoles(false), 0));
}

namespace {
// The goals of normal and extra time added up from the periods themselves.
int32_t SumaPartes(const CQvnPartido* p, bool home)
{
    int32_t total = 0;
    for (uint32_t i = 0; i < 4 && i < p->GetNumPartes(); ++i)
        total += std::max(p->GetParte(i)->GetGoles(home), 0);
    return total;
}
} // namespace

// The record keeps its goal totals: after every kind of change to a
// period's goals, or to the periods themselves, they equal the periods' sum.
TEST_F(QvnPartidoTest, KeptGoalTotalsFollowEveryChange)
{
    CQvnEquipo* h = Club(1);
    Club(2);
    g_RandomState = 5;
    CQvnPartido* p = Fixture();
    CQvnPartido* otro = Fixture();
    otro->SetGoles(4, 2);
    CQvnPartido copia;
    const std::vector<std::pair<const char*, std::function<CQvnPartido*()>>> pasos = {
        {"SetGoles",
         [&] {
             p->SetGoles(2, 1);
             return p;
         }},
        {"new period",
         [&] {
             p->SetEstado(1, true);
             return p;
         }},
        {"direct write",
         [&] {
             p->GetSegundaParte()->m_iGoles[0] = 3;
             return p;
         }},
        {"added",
         [&] {
             p->GetSegundaParte()->m_iGoles[1] += 2;
             return p;
         }},
        {"chained",
         [&] {
             p->GetSegundaParte()->m_iGoles[0] = p->GetSegundaParte()->m_iGoles[1] = 1;
             return p;
         }},
        {"RegistrarGol",
         [&] {
             p->GetSegundaParte()->RegistrarGol(h->m_arrJugadores[9], 0, false, nullptr);
             return p;
         }},
        {"extra time",
         [&] {
             p->SetGolesProrroga(1, 0);
             return p;
         }},
        {"shoot-out",
         [&] {
             p->SetGolesPenaltis(5, 4);
             return p;
         }},
        {"RemoveGol",
         [&] {
             p->RemoveGol(true, 0);
             return p;
         }},
        {"AddGoles",
         [&] {
             p->AddGoles(false, 2, nullptr);
             return p;
         }},
        {"period assigned",
         [&] {
             *p->GetPrimeraParte() = *otro->GetPrimeraParte();
             return p;
         }},
        {"RemoveGoles",
         [&] {
             p->RemoveGoles();
             return p;
         }},
        {"record copied",
         [&] {
             copia = *otro;
             return &copia;
         }},
        {"copy written",
         [&] {
             copia.GetPrimeraParte()->m_iGoles[1] = 7;
             return &copia;
         }},
        {"played",
         [&] {
             JugarCompleto(p);
             return p;
         }},
        {"loaded",
         [&] {
             CQvnJObject nodo("p");
             p->Save(&nodo);
             copia.Load(&nodo);
             return &copia;
         }},
    };
    for (const auto& [nombre, paso] : pasos)
    {
        SCOPED_TRACE(nombre);
        CQvnPartido* r = paso();
        for (CQvnPartido* q : {r, otro})
            for (bool lado : {true, false})
                EXPECT_EQ(q->GetGoles(lado), SumaPartes(q, lado));
    }
    // The source of the copy kept its own goals.
    EXPECT_EQ(otro->GetGoles(true), 4);
    EXPECT_EQ(otro->GetGoles(false), 2);
}

// A side that cannot field eleven who may play goes on short: the starters
// who are suspended or injured at kick-off take no part in any period.
TEST_F(QvnPartidoTest, UnfitStartersStayOffAndTheSidePlaysShort)
{
    CQvnEquipo* h = Club(1, 0);
    Club(2, 0);
    CQvnJugador* suspendido = h->m_arrJugadores[5];
    CQvnJugador* lesionado = h->m_arrJugadores[7];
    suspendido->GetSancion("copa_es").jornadas = 1;
    lesionado->SetLesion(10.0f, 0);
    g_RandomState = 3;
    CQvnPartido* p = Fixture();
    JugarCompleto(p);
    ASSERT_EQ(p->GetNumPartes(), 5u);
    for (uint32_t i = 0; i < p->GetNumPartes(); ++i)
    {
        const CQvnPartePartido* parte = p->GetParte(i);
        for (const CQvnJugador* j : {suspendido, lesionado})
        {
            EXPECT_EQ(std::count(parte->GetTitularesInicio(true).begin(), parte->GetTitularesInicio(true).end(), j), 0)
                << "period " << i;
            EXPECT_EQ(std::count(parte->GetTitularesFin(true).begin(), parte->GetTitularesFin(true).end(), j), 0)
                << "period " << i;
        }
    }
    EXPECT_LE(p->GetPrimeraParte()->GetTitularesInicio(true).size(), 9u);
    EXPECT_EQ(p->GetPrimeraParte()->GetTitularesInicio(false).size(), 11u);
    const TJugadores alineados = p->GetJugadoresAlineados(true);
    EXPECT_EQ(std::count(alineados.begin(), alineados.end(), suspendido), 0);
    EXPECT_EQ(std::count(alineados.begin(), alineados.end(), lesionado), 0);
}

// Each starter's suspension is looked up once a match; what changes between
// periods still counts: the entry's days, entries dropped, an injury, another
// footballer at the place.
TEST_F(QvnPartidoTest, AStartersFitnessWrittenBetweenPeriodsCountsInTheNext)
{
    CQvnEquipo* h = Club(1, 0);
    Club(2, 0);
    CQvnJugador* cumplida = h->m_arrJugadores[3];              // his days written back to none
    CQvnJugador* perdonado = h->m_arrJugadores[5];             // his entries dropped
    CQvnJugador* curado = h->m_arrJugadores[7];                // injured, then healed
    CQvnJugador* banquillo = Jugador(0x100, kMedioPartido, 1); // suspended, on the bench
    h->AddJugador(banquillo);
    banquillo->GetSancion("copa_es").jornadas = 1;
    cumplida->GetSancion("copa_es").jornadas = 1;
    perdonado->GetSancion("copa_es").jornadas = 2;
    curado->SetLesion(10.0f, 0);
    g_RandomState = 3;
    CQvnPartido* p = Fixture();
    p->PrePartidoActions();
    p->PlayNonInteractiveMatch();
    const TJugadores& primeros = p->GetPrimeraParte()->GetTitularesInicio(true);
    for (const CQvnJugador* j : {cumplida, perdonado, curado})
        ASSERT_EQ(std::count(primeros.begin(), primeros.end(), j), 0);
    ASSERT_EQ(p->GetNumPartes(), 2u);
    const TJugadores alineados = p->GetJugadoresAlineados(true);
    ASSERT_EQ(std::count(alineados.begin(), alineados.end(), banquillo), 0);
    // Before extra time: two come back, one is suspended again and another
    // footballer takes his place in the order.
    cumplida->GetSancion("copa_es").jornadas = 0;
    perdonado->ClearSanciones();
    curado->SetLesion(0.0f, 0);
    const uint32_t lugar = static_cast<uint32_t>(
        std::find(h->m_arrJugadores.begin(), h->m_arrJugadores.end(), cumplida) - h->m_arrJugadores.begin());
    ASSERT_LT(lugar, 11u);
    std::swap(h->m_arrJugadores[lugar], h->m_arrJugadores[11]);
    p->SetEstado(2, true);
    p->JugarParte();
    ASSERT_EQ(p->GetNumPartes(), 3u);
    const TJugadores& prorroga = p->GetParte(2)->GetTitularesInicio(true);
    auto en = [&](const CQvnJugador* j) { return std::count(prorroga.begin(), prorroga.end(), j); };
    EXPECT_EQ(en(perdonado), 1);
    EXPECT_EQ(en(curado), 1);
    EXPECT_EQ(en(cumplida), 0);  // now outside the first eleven
    EXPECT_EQ(en(banquillo), 0); // suspended, neither started nor came on
}

// The shoot-out's candidates are the footballers who finished extra time
// and may play now: their suspension entries kept with the line-ups answer
// only while they still hold, whatever changed since those were read.
TEST_F(QvnPartidoTest, ShootOutCandidatesAreTheFinishersWhoMayPlayNow)
{
    CQvnEquipo* h = Club(1);
    Club(2);
    // Every footballer has an entry for the cup, so the line-ups keep one.
    for (CQvnJugador* j : h->m_arrJugadores)
        j->GetSancion("copa_es").jornadas = 0;
    g_RandomState = 3;
    CQvnPartido* p = Fixture();
    p->PrePartidoActions();
    p->PlayNonInteractiveMatch();
    for (int32_t estado = 2; estado <= 3; ++estado)
    {
        p->SetEstado(estado, true);
        p->JugarParte();
    }
    ASSERT_EQ(p->GetNumPartes(), 4u);
    const TJugadores fin = p->GetProrrogaSegundaParte()->GetTitularesFin(true);
    struct SCaso
    {
        const char* que;
        std::function<void(CQvnJugador*)> hacer;
        bool puede;
    };
    const SCaso casos[] = {
        {"his entry's days raised", [](CQvnJugador* j) { j->GetSancion("copa_es").jornadas = 1; }, false},
        {"his entries dropped, a new one with days",
         [](CQvnJugador* j) {
             j->ClearSanciones();
             j->GetSancion("copa_es").jornadas = 2;
         },
         false},
        {"injured", [](CQvnJugador* j) { j->SetLesion(10.0f, 0); }, false},
        {"his entries dropped", [](CQvnJugador* j) { j->ClearSanciones(); }, true},
    };
    ASSERT_GT(fin.size(), std::size(casos));
    for (size_t i = 0; i < std::size(casos); ++i)
        casos[i].hacer(fin[1 + i]);
    TJugadores pueden;
    for (CQvnJugador* j : fin)
        if (j->CanPlay("copa_es"))
            pueden.push_back(j);
    const TJugadores esperados = ElegirLanzadoresPenaltis(h, pueden);
    p->SetEstado(4, true);
    auto* tanda = static_cast<CQvnPartePenaltis*>(p->GetPenalties());
    ASSERT_NE(tanda, nullptr);
    tanda->ResetMarcador(false);
    const TJugadores& tiradores = tanda->m_arrLanzadores[1];
    EXPECT_EQ(tiradores, esperados);
    for (size_t i = 0; i < std::size(casos); ++i)
        EXPECT_EQ(std::count(tiradores.begin(), tiradores.end(), fin[1 + i]), casos[i].puede ? 1 : 0) << casos[i].que;
}

// The veterans among the starters are counted once while their ranks stand:
// a starter who turns veteran between two card draws counts in the next, as
// a period that never counted them sees him.
TEST_F(QvnPartidoTest, AStarterWhoTurnsVeteranCountsInTheNextCardDraw)
{
    CQvnEquipo* h = Club(1, 0);
    Club(2, 0);
    CQvnPartido* p = Fixture();
    p->SetGoles(0, 0);
    CQvnPartePartido* parte = p->GetParte(0);
    ASSERT_NE(parte, nullptr);
    CQvnPartePartido fresca(p, 45);
    std::vector<SAleatorioSancion> lista;
    auto sorteo = [&](CQvnPartePartido* x, uint32_t semilla) {
        // Every number passes the threshold: the veterans of each side drawn
        // for are asked.
        x->m_arrNumerosSancion = {0, 0, 0};
        lista.clear();
        g_RandomState = semilla;
        x->SortearSanciones(lista);
        return std::make_pair(g_RandomState.load(), lista.size());
    };
    constexpr uint32_t kSemillas = 20;
    std::vector<std::pair<uint32_t, size_t>> antes;
    for (uint32_t s = 1; s <= kSemillas; ++s)
        antes.push_back(sorteo(parte, s));
    CQvnJugador* viejo = h->m_arrJugadores[4];
    viejo->m_tFechaNac = CQvnDate(1, 1, 1970);
    viejo->ClearCache();
    ASSERT_EQ(viejo->GetRank(false), E_RANK_VETERANO);
    uint32_t distintos = 0;
    for (uint32_t s = 1; s <= kSemillas; ++s)
    {
        const auto despues = sorteo(parte, s);
        EXPECT_EQ(despues, sorteo(&fresca, s)) << s;
        distintos += despues != antes[s - 1] ? 1 : 0;
    }
    // A home veteran draws once more whenever a number falls on his side.
    EXPECT_GT(distintos, 0u);
}
