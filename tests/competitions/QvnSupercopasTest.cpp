// The super cups: pairings from the leagues' tables and the cups' finals,
// August dates, legs and venues, the holder and the European prizes.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <memory>

#include "competitions/EuropaTestWorld.h"
#include "competitions/cups/QvnCopasNacionales.h"
#include "competitions/europe/QvnCopaEuropa.h"
#include "competitions/europe/QvnLigaEuropa.h"
#include "competitions/supercups/QvnSupercopas.h"
#include "core/QvEventManager.h"
#include "core/QvProperties.h"
#include "gamedata/QvnJObject.h"
#include "matchsim/QvnPartido.h"

namespace {
struct SPais
{
    std::unique_ptr<CTestLiga> liga;
    std::unique_ptr<CQvnCopaDE> copa;
};

// League of country `pais` with clubs base+1.. (table in id order) and a
// cup won by `winner` against `runnerUp`.
SPais Pais(CEuropaWorld& world, int32_t pais, const char* suffix, int32_t base, int32_t winner, int32_t runnerUp)
{
    SPais p;
    std::vector<CQvnEquipo*> top;
    for (int32_t i = 1; i <= 6; ++i)
        top.push_back(world.Club(base + i, pais));
    p.liga = std::make_unique<CTestLiga>((std::string("liga_") + suffix).c_str());
    p.liga->Construir(top, {});
    p.liga->UpdateRanking();
    p.copa = std::make_unique<CQvnCopaDE>();
    p.copa->m_pCampeon = world.Equipo(winner);
    p.copa->m_pSubcampeon = world.Equipo(runnerUp);
    world.m_mapLigas[pais] = p.liga.get();
    world.m_mapCompeticiones[std::string("copa_") + suffix] = p.copa.get();
    return p;
}

std::pair<int32_t, int32_t> Lados(const CQvnPartido* p) { return {p->GetEquipoLocalId(), p->GetEquipoVisitanteId()}; }
} // namespace

TEST(QvnSupercopasTest, NationalPairingsDatesAndFlags)
{
    struct SCase
    {
        const char* name;
        std::unique_ptr<CQvnSupercopa> cup;
        int32_t pais;
        const char* suffix;
        int32_t winner, runnerUp; // of the national cup
        std::pair<int32_t, int32_t> ida;
        uint32_t flags;
        CQvnDate date;
    };
    SCase cases[] = {
        {"DE", std::make_unique<CQvnSupercopaDE>(), 4, "de", 105, 106, {105, 101}, 0x2000, CQvnDate(15, 8, 2012)},
        // The double winner meets the league's runner-up.
        {"DE double",
         std::make_unique<CQvnSupercopaDE>(),
         4,
         "de",
         101,
         106,
         {102, 101},
         0x2000,
         CQvnDate(15, 8, 2012)},
        {"FR", std::make_unique<CQvnSupercopaFR>(), 2, "fr", 104, 105, {104, 101}, 0x2000, CQvnDate(15, 8, 2012)},
        {"UK double",
         std::make_unique<CQvnSupercopaUK>(),
         3,
         "uk",
         101,
         103,
         {102, 101},
         0x2000,
         CQvnDate(15, 8, 2012)},
        // The league champion at home, in Italy the beaten finalist replaces a double winner.
        {"IT double",
         std::make_unique<CQvnSupercopaIT>(),
         1,
         "it",
         101,
         104,
         {101, 104},
         0x2002,
         CQvnDate(15, 8, 2012)},
        // Spain: first leg at the cup side's ground on 8 August (a Wednesday).
        {"ES", std::make_unique<CQvnSupercopaES>(), 0, "es", 103, 104, {103, 101}, 0x2002, CQvnDate(8, 8, 2012)},
        {"ES double", std::make_unique<CQvnSupercopaES>(), 0, "es", 101, 104, {104, 101}, 0x2002, CQvnDate(8, 8, 2012)},
    };
    for (SCase& c : cases)
    {
        CEuropaWorld world;
        SPais p = Pais(world, c.pais, c.suffix, 100, 0, 0);
        p.copa->m_pCampeon = world.Equipo(c.winner);
        p.copa->m_pSubcampeon = world.Equipo(c.runnerUp);
        c.cup->Reset();
        c.cup->InitTemporada(2012);
        SCOPED_TRACE(c.name);
        const CQvnPairing* tie = c.cup->GetFinal();
        ASSERT_NE(tie->m_pIda, nullptr);
        EXPECT_EQ(tie->m_iId, 0);
        EXPECT_EQ(Lados(tie->m_pIda), c.ida);
        EXPECT_EQ(tie->m_pIda->GetFlags(), c.flags);
        EXPECT_EQ(tie->m_pIda->GetFecha(), c.date);
        EXPECT_EQ(tie->m_pIda->GetPairingId(), 0);
        EXPECT_TRUE(c.cup->m_bStarted);
        const bool twoLegs = c.pais == 0;
        ASSERT_EQ(tie->m_pVuelta != nullptr, twoLegs);
        if (twoLegs)
        {
            EXPECT_EQ(Lados(tie->m_pVuelta), std::make_pair(c.ida.second, c.ida.first));
            EXPECT_EQ(tie->m_pVuelta->GetFecha(), CQvnDate(15, 8, 2012));
            EXPECT_EQ(tie->m_pVuelta->GetFlags(), 0x2004u);
            EXPECT_EQ(c.cup->GetPartidoIda(tie->m_pVuelta), tie->m_pIda);
        }
        // The German venue is one of the two clubs' grounds.
        if (c.pais == 4)
        {
            EXPECT_TRUE(tie->m_pIda->GetEstadio() == world.GetEstadioEquipo(c.ida.first) ||
                        tie->m_pIda->GetEstadio() == world.GetEstadioEquipo(c.ida.second));
        }
    }
}

TEST(QvnSupercopasTest, SpanishTwoLegsSetTheHolderOnlyAfterTheSecond)
{
    CEuropaWorld world;
    SPais p = Pais(world, 0, "es", 100, 103, 104);
    CQvnSupercopaES cup;
    cup.Reset();
    cup.InitTemporada(2012);
    int32_t solved = 0;
    CQvEventManager::GetEvent<CQvProperties>("OnPairingSolved")->SubscribeFn(&cup, [&](const CQvProperties&) {
        ++solved;
    });
    CQvnPairing* tie = cup.GetFinal();
    tie->m_pIda->SetGoles(2, 0); // 103 wins the first leg at home
    cup.OnPartidoJugado(tie->m_pIda);
    EXPECT_EQ(cup.m_pCampeon, nullptr);
    EXPECT_EQ(solved, 0);
    EXPECT_EQ(cup.GetPosicion(world.Equipo(101)), 100);
    tie->m_pVuelta->SetGoles(1, 0);
    cup.OnPartidoJugado(tie->m_pVuelta);
    EXPECT_EQ(cup.m_pCampeon, world.Equipo(103));
    EXPECT_TRUE(cup.m_bFinished);
    EXPECT_EQ(solved, 1);
    EXPECT_EQ(cup.GetPosicion(world.Equipo(103)), 0);
    EXPECT_EQ(cup.GetPosicion(world.Equipo(101)), 1);
    EXPECT_EQ(cup.GetPosicion(world.Equipo(102)), -1);
    CQvEventManager::FindEvent("OnPairingSolved")->Unsubscribe(&cup);

    CQvnJObject node("supercopa_es");
    cup.Save(&node);
    CQvnSupercopaES loaded;
    loaded.Load(&node);
    EXPECT_EQ(loaded.m_pCampeon, world.Equipo(103));
    EXPECT_EQ(loaded.GetFinal()->m_pVuelta, tie->m_pVuelta);
    EXPECT_EQ(loaded.GetFinal()->GetWinner(), world.Equipo(103));
}

TEST(QvnSupercopasTest, EuropeanSuperCupBetweenTheHoldersAtTheDefinitionsVenue)
{
    struct SCase
    {
        int32_t year;
        CQvnDate date;
    };
    // 22 August 2011 is a Monday: forward to Sunday 28, then Wednesday 31.
    // 22 August 2010 is a Sunday: Wednesday 25.
    for (const SCase& c : {SCase{2011, CQvnDate(31, 8, 2011)}, SCase{2010, CQvnDate(25, 8, 2010)}})
    {
        CEuropaWorld world;
        world.Club(1, 0);
        world.Club(2, 3);
        world.Club(9, 1);
        CQvnCopaEuropa copa;
        CQvnLigaEuropa liga;
        copa.m_pCampeon = world.Equipo(1);
        liga.m_pCampeon = world.Equipo(2);
        world.m_mapCompeticiones["copa_europa"] = &copa;
        world.m_mapCompeticiones["liga_europa"] = &liga;
        CQvnSupercopaEuropa cup;
        cup.Reset();
        pugi::xml_document doc;
        doc.load_string("<competicion><copa><estadio_final><equipo>9</equipo></estadio_final></copa></competicion>");
        cup.LoadDefinition(doc.child("competicion"));
        cup.InitTemporada(c.year);
        CQvnPartido* p = cup.GetFinal()->m_pIda;
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(Lados(p), std::make_pair(1, 2));
        EXPECT_EQ(p->GetFecha(), c.date);
        EXPECT_EQ(p->GetEstadio(), world.GetEstadioEquipo(9));
        // Level after extra time, the shoot-out decides.
        p->SetGoles(1, 1);
        cup.OnPartidoJugado(p);
        p->SetGolesProrroga(0, 0);
        cup.OnPartidoJugado(p);
        cup.OnPartidoJugado(p);
        ASSERT_EQ(p->GetEstado(), 4);
        p->SetGolesPenaltis(2, 4);
        cup.OnPartidoJugado(p);
        EXPECT_EQ(cup.m_pCampeon, world.Equipo(2));
        EXPECT_TRUE(world.Premio(2, 8, "supercopa_europa"));
        EXPECT_TRUE(world.Premio(1, 7, "supercopa_europa"));
    }
}

TEST(QvnSupercopasTest, MissingSidesLeaveTheSeasonUnplayed)
{
    CEuropaWorld world;
    CQvnSupercopaFR cup;        // no French league or cup in this world
    CQvnSupercopaEuropa europe; // no European holders
    for (CQvnSupercopa* c : {static_cast<CQvnSupercopa*>(&cup), static_cast<CQvnSupercopa*>(&europe)})
    {
        c->Reset();
        c->InitTemporada(2012);
        EXPECT_EQ(c->GetFinal()->m_pIda, nullptr);
        EXPECT_FALSE(c->m_bStarted);
        EXPECT_EQ(CQvnPartido::GetCount(), 0);
    }
}
