// The game host's answers about a match to the club model: a fixture seen from
// one of its clubs, a side's loss of a footballer in the current match, and
// man-marking in the clubs' line performances.
#include <gtest/gtest.h>

#include <cmath>

#include "club/ClubTestWorld.h"
#include "club/ports/QvnMatchPort.h"
#include "club/staff/QvnEmpleado.h"
#include "game/QvnGameHosts.h"
#include "game/QvnMain.h"
#include "matchsim/FixtureCompetitionCalls.h"
#include "matchsim/QvnPartido.h"

class QvnGameHostsMatchTest : public ClubWorld
{
protected:
    void SetUp() override
    {
        ClubWorld::SetUp();
        // The club world answers for the clubs; the game's host for the match.
        QvnSetMatchPort(&m_tHostJuego);
        m_pHome = EquipoCompleto(0, {60, 60, 60, 60, 60}, 1);
        m_pAway = EquipoCompleto(0, {55, 55, 55, 55, 55}, 2);
        m_pOtro = EquipoCompleto(0, {50, 50, 50, 50, 50}, 3);
        m_tFixture.Init(CQvnDate(1, 9, 2012), 1, 2, CQvnPartido::FLAG_LIGA, "liga", 1);
        m_tMain.m_pPartidoActual = &m_tFixture;
        g_pQvnMain = &m_tMain;
    }

    void TearDown() override
    {
        g_pQvnMain = nullptr;
        ClubWorld::TearDown();
    }

    CQvnMain m_tMain;
    CQvnClubHostMain m_tHostJuego{m_tMain};
    CQvnPartido m_tFixture;
    CQvnEquipo* m_pHome = nullptr;
    CQvnEquipo* m_pAway = nullptr;
    CQvnEquipo* m_pOtro = nullptr;
};

TEST_F(QvnGameHostsMatchTest, ASentOffOrInjuredFootballerMakesHisSideCountAsSymmetric)
{
    // Without one full-back the home line-up is lopsided.
    m_pHome->m_arrJugadores[2]->SetLesion(20.0f, QVN_LESION_GRIPE);
    ASSERT_FALSE(m_pHome->GetTactica().IsSimetrica());
    enum
    {
        kNada,
        kRoja,
        kDosAmarillas,
        kUnaAmarilla,
        kLesion
    };
    struct
    {
        int suceso;
        bool local;
        bool simetrica;
    } cases[] = {
        {kNada, true, false},        {kRoja, true, true},   {kRoja, false, false},   {kDosAmarillas, true, true},
        {kUnaAmarilla, true, false}, {kLesion, true, true}, {kLesion, false, false},
    };
    for (const auto& c : cases)
    {
        CQvnPartido partido;
        partido.Init(CQvnDate(1, 9, 2012), 1, 2, CQvnPartido::FLAG_LIGA, "liga", 1);
        partido.SetGoles(0, 0);
        CQvnPartePartido* parte = partido.GetPrimeraParte();
        ASSERT_NE(parte, nullptr);
        CQvnJugador* j = (c.local ? m_pHome : m_pAway)->m_arrJugadores[5];
        if (c.suceso == kRoja)
            parte->GetRojas(c.local).push_back({j});
        if (c.suceso == kDosAmarillas || c.suceso == kUnaAmarilla)
            parte->GetAmarillas(c.local).push_back({j});
        if (c.suceso == kDosAmarillas)
            parte->GetAmarillas(c.local).push_back({j});
        if (c.suceso == kLesion)
            parte->GetLesionados(c.local).push_back({j});
        m_tMain.m_pPartidoActual = &partido;
        EXPECT_EQ(m_pHome->GetTactica().IsSimetrica(), c.simetrica) << c.suceso << " " << c.local;
        EXPECT_EQ(QvnMatchPort().HayBajaEnPartidoActual(m_pOtro), false) << "a club outside the match";
    }
    m_tMain.m_pPartidoActual = nullptr;
    EXPECT_FALSE(QvnMatchPort().HayBajaEnPartidoActual(m_pHome));
}

TEST_F(QvnGameHostsMatchTest, AMarkingPairLowersBothClubsLinePerformancesInThatMatch)
{
    // A home outfield footballer and an away one on facing cells.
    CQvnJugador* marcador = nullptr;
    CQvnJugador* marcado = nullptr;
    for (int32_t i = 1; i < 11 && !marcado; ++i)
        for (int32_t k = 1; k < 11 && !marcado; ++k)
        {
            int32_t xa, ya, xb, yb;
            m_pHome->GetTactica().GetCasilla(i, xa, ya);
            m_pAway->GetTactica().GetCasilla(k, xb, yb);
            if (std::abs(xa + xb - 11) <= 1 && std::abs(ya + yb - 10) <= 1)
                marcador = m_pHome->m_arrJugadores[i], marcado = m_pAway->m_arrJugadores[k];
        }
    ASSERT_NE(marcado, nullptr);
    struct SLineas
    {
        float total, defensa, medio, delantera;
    };
    auto lineas = [](CQvnEquipo* e, const CQvnPartido* p) {
        return SLineas{e->GetRendimientoTitulares(p), e->GetRendimientoDefensa(p), e->GetRendimientoMediocampo(p),
                       e->GetRendimientoDelantera(p)};
    };
    const SLineas sinPartido[2] = {lineas(m_pHome, nullptr), lineas(m_pAway, nullptr)};
    CQvnMarcajes& marcajes = m_tFixture.GetMarcajes();
    marcajes.AddMarcaje(marcador, marcado);
    ASSERT_TRUE(marcajes.IsMarcador(marcador));
    ASSERT_TRUE(marcajes.IsMarcado(marcado));
    struct
    {
        CQvnEquipo* club;
        CQvnJugador* jugador;
        float valor; // his value in the pair
    } cases[] = {
        {m_pHome, marcador, marcajes.GetRendimientoComoMarcador(marcador)},
        {m_pAway, marcado, marcajes.GetRendimientoComoMarcado(marcado)},
    };
    for (size_t s = 0; s < 2; ++s)
    {
        const auto& c = cases[s];
        // A band's mean moves only by his own drop, shared among its places.
        const float r = c.club->GetRendimientoJugador(c.jugador);
        ASSERT_LT(c.valor, r);
        const SLineas con = lineas(c.club, &m_tFixture);
        const SLineas& sin = sinPartido[s];
        EXPECT_LT(con.total, sin.total);
        bool bajo = false;
        for (auto [a, b] : {std::pair{con.defensa, sin.defensa}, std::pair{con.medio, sin.medio},
                            std::pair{con.delantera, sin.delantera}})
        {
            EXPECT_LE(a, b + 1e-6f);
            if (a < b - 1e-6f)
            {
                bajo = true;
                EXPECT_GE(a, c.valor - 1e-6f);
                const float lugares = (r - c.valor) / (b - a);
                EXPECT_NEAR(lugares, std::round(lugares), 0.02f) << s;
            }
        }
        EXPECT_TRUE(bajo) << s;
        // Read without the match, or in another match, nothing changes.
        const SLineas otra = lineas(c.club, nullptr);
        EXPECT_FLOAT_EQ(otra.total, sin.total);
    }
    marcajes.RemoveMarcaje(marcador, marcado);
    EXPECT_FLOAT_EQ(m_pHome->GetRendimientoTitulares(&m_tFixture), sinPartido[0].total);
    EXPECT_FLOAT_EQ(m_pAway->GetRendimientoTitulares(&m_tFixture), sinPartido[1].total);
}

TEST_F(QvnGameHostsMatchTest, AFixtureIsSeenFromEitherClubWithItsFirstLeg)
{
    // The first leg had the clubs the other way round: club 2 won it 3-1 at home.
    CQvnPartido ida;
    ida.Init(CQvnDate(1, 5, 2013), 2, 1, CQvnPartido::FLAG_IDA | CQvnPartido::FLAG_FINAL, "copa", 1);
    ida.SetGoles(3, 1);
    CQvnPartido vuelta;
    vuelta.Init(CQvnDate(8, 5, 2013), 1, 2, CQvnPartido::FLAG_VUELTA | CQvnPartido::FLAG_FINAL, "copa", 2);
    vuelta.SetGoles(2, 0);
    struct CIda : qvtest::CFixtureCompetitionCalls
    {
        CQvnPartido* m_pIda = nullptr;
        CQvnPartido* m_pVuelta = nullptr;
        CQvnPartido* PartidoIda(CQvnPartido* p) override { return p == m_pVuelta ? m_pIda : nullptr; }
    } competicion;
    competicion.m_pIda = &ida;
    competicion.m_pVuelta = &vuelta;

    struct
    {
        const CQvnPartido* partido;
        CQvnEquipo* club;
        bool visto;
        CQvnEquipo* rival;
        bool local;
        int32_t propios, rivales, idaPropios, idaRivales;
    } cases[] = {
        {&m_tFixture, m_pHome, true, m_pAway, true, 0, 0, 0, 0},
        {&m_tFixture, m_pAway, true, m_pHome, false, 0, 0, 0, 0},
        {&m_tFixture, m_pOtro, false, nullptr, false, 0, 0, 0, 0},
        {nullptr, m_pHome, false, nullptr, false, 0, 0, 0, 0},
        {&m_tFixture, nullptr, false, nullptr, false, 0, 0, 0, 0},
        {&vuelta, m_pHome, true, m_pAway, true, 2, 0, 1, 3},
        {&vuelta, m_pAway, true, m_pHome, false, 0, 2, 3, 1},
    };
    for (const auto& c : cases)
    {
        SQvnDatosEncuentro d;
        const bool visto = QvnMatchPort().GetDatosEncuentro(c.partido, c.club, d);
        ASSERT_EQ(visto, c.visto) << (c.club ? c.club->m_iId : -1);
        if (!visto)
            continue;
        EXPECT_EQ(d.rival, c.rival);
        EXPECT_EQ(d.local, c.local);
        EXPECT_EQ(d.flags, c.partido->GetFlags());
        EXPECT_EQ(d.golesPropios, c.propios);
        EXPECT_EQ(d.golesRival, c.rivales);
        EXPECT_EQ(d.golesIdaPropios, c.idaPropios);
        EXPECT_EQ(d.golesIdaRival, c.idaRivales);
    }

    // The staff choose by the fixture: a set of roles for each side, none for a
    // club that does not play it.
    EXPECT_EQ(CQvnEmpleadoEquipoTecnico::ElegirConjuntoRoles(m_pOtro, &m_tFixture), 0);
    const int32_t local = CQvnEmpleadoEquipoTecnico::ElegirConjuntoRoles(m_pHome, &m_tFixture);
    const int32_t visitante = CQvnEmpleadoEquipoTecnico::ElegirConjuntoRoles(m_pAway, &m_tFixture);
    EXPECT_GE(local, 2);
    EXPECT_LE(local, 4);
    EXPECT_GE(visitante, 3);
    EXPECT_LE(visitante, 5);
    // Club 2 leads 5-1 over both legs away from home: the set for a lead of three.
    vuelta.SetGoles(0, 2);
    EXPECT_EQ(CQvnEmpleadoEquipoTecnico::ElegirConjuntoRoles(m_pAway, &vuelta), 2);
    EXPECT_EQ(CQvnEmpleadoEquipoTecnico::ElegirConjuntoRoles(m_pHome, &vuelta),
              CQvnEmpleadoEquipoTecnico::ElegirConjuntoRoles(m_pHome, &m_tFixture));
}
