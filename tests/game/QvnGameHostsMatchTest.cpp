// The game host's answers about a match to the club model: a side's loss of
// a footballer in the current match, and man-marking in the clubs' line
// performances.
#include <gtest/gtest.h>

#include <cmath>

#include "club/ClubTestWorld.h"
#include "club/ports/QvnMatchPort.h"
#include "game/QvnGameHosts.h"
#include "game/QvnMain.h"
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
