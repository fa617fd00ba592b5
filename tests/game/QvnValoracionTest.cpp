#include <gtest/gtest.h>

#include "game/GameClubs.h"
#include "game/QvnUser.h"
#include "game/QvnValoracion.h"
#include "gamedata/QvnJObject.h"
#include "support/TraceCapture.h"

namespace {
class QvnValoracionRatingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CQvnJObject::SyncMemory();
        m_team = m_clubs.AddTeam(m_main, 1);
        ASSERT_TRUE(m_user.SetEquipo(m_team));
    }
    void TearDown() override
    {
        m_user.SetEquipo(nullptr);
        m_clubs.Forget(m_main);
        CQvnJObject::FreeMemory();
        CQvnJObject::SyncMemory();
    }

    CQvnValoracion& R() { return *m_user.m_pValoracion; }
    void SetTier(int32_t tier) { m_team->m_iTipo = tier; }
    // The current slot of both series set through the saved form.
    void SetCurrent(float board, float fans)
    {
        CQvnJObject node;
        R().Save(&node);
        node.GetChild("valoracion_directiva")->GetItem(0)->SetFloat(board);
        node.GetChild("valoracion_publico")->GetItem(0)->SetFloat(fans);
        node.GetChild("semana_actual")->SetUInt(0);
        R().Load(&node, &m_user);
    }

    CGameClubs m_clubs;
    CQvnMain m_main;
    CQvnUser m_user;
    CQvnEquipo* m_team = nullptr;
};
} // namespace

TEST_F(QvnValoracionRatingsTest, NewRecordStartsAtOneHalf)
{
    EXPECT_FLOAT_EQ(R().GetValoracionPublico(), 0.5f);
    EXPECT_FLOAT_EQ(R().GetValoracionDirectiva(), 0.5f);
    EXPECT_FLOAT_EQ(R().GetValoracionManager(), 0.5f);
    EXPECT_EQ(R().GetSemanaActual(), 0);
    for (int i = 1; i < 12; ++i)
        EXPECT_EQ(R().GetHistorialValoracionPublico()[i], 0.0f);
}

TEST_F(QvnValoracionRatingsTest, TierScalesTheChanges)
{
    struct
    {
        int32_t tier;
        float up;
        float down;
    } factors[] = {{0, 0.8f, 1.2f}, {1, 1.0f, 1.0f}, {2, 1.2f, 0.8f},  {3, 1.4f, 0.6f},
                   {4, 1.6f, 0.4f}, {5, 1.7f, 0.3f}, {6, 1.8f, 0.2f},  {7, 1.9f, 0.1f},
                   {8, 2.0f, 0.1f}, {9, 2.0f, 0.1f}, {10, 1.0f, 1.0f}, {-1, 1.0f, 1.0f}};
    for (const auto& f : factors)
    {
        EXPECT_FLOAT_EQ(CQvnValoracion::GetFactorAumento(f.tier), f.up) << f.tier;
        EXPECT_FLOAT_EQ(CQvnValoracion::GetFactorDisminucion(f.tier), f.down) << f.tier;
    }

    struct
    {
        int32_t tier;
        void (CQvnValoracion::*op)();
        float board;
        float fans;
    } cases[] = {
        {0, &CQvnValoracion::ModificarPartidoGanado, 0.512f, 0.516f},
        {9, &CQvnValoracion::ModificarPartidoGanado, 0.53f, 0.54f},
        {9, &CQvnValoracion::ModificarPartidoPerdido, 0.4985f, 0.499f},
    };
    for (const auto& c : cases)
    {
        SetTier(c.tier);
        SetCurrent(0.5f, 0.5f);
        (R().*c.op)();
        EXPECT_NEAR(R().GetValoracionDirectiva(), c.board, 1e-6f) << c.tier;
        EXPECT_NEAR(R().GetValoracionPublico(), c.fans, 1e-6f) << c.tier;
    }

    SetTier(8);
    SetCurrent(0.99f, 0.99f);
    R().ModificarTitulo();
    EXPECT_EQ(R().GetValoracionDirectiva(), 1.0f);
    EXPECT_EQ(R().GetValoracionPublico(), 1.0f);
    SetTier(0);
    SetCurrent(0.01f, 0.01f);
    R().ModificarDescenso();
    EXPECT_EQ(R().GetValoracionDirectiva(), 0.0f);
    EXPECT_EQ(R().GetValoracionPublico(), 0.0f);
}

TEST_F(QvnValoracionRatingsTest, EventOperationsMoveBoardAndFansByTheirAmounts)
{
    SetTier(1);
    struct
    {
        void (CQvnValoracion::*op)();
        float board;
        float fans;
    } cases[] = {
        {&CQvnValoracion::ModificarCreditoSolicitado, -0.02f, 0.0f},
        {&CQvnValoracion::ModificarSaldoPositivo, 0.005f, 0.0f},
        {&CQvnValoracion::ModificarSaldoNegativo, -0.03f, 0.0f},
        {&CQvnValoracion::ModificarPartidoGanado, 0.015f, 0.02f},
        {&CQvnValoracion::ModificarPartidoPerdido, -0.015f, -0.01f},
        {&CQvnValoracion::ModificarPartidoEmpatado, 0.0f, 0.005f},
        {&CQvnValoracion::ModificarVictoriaAnteGrande, 0.02f, 0.025f},
        {&CQvnValoracion::ModificarVictoriaDerbi, 0.03f, 0.025f},
        {&CQvnValoracion::ModificarDerrotaDerbi, -0.025f, -0.03f},
        {&CQvnValoracion::ModificarDerrotaUltimoMinuto, -0.015f, 0.0f},
        {&CQvnValoracion::ModificarVentaJugador, 0.015f, -0.015f},
        {&CQvnValoracion::ModificarCompraJugador, -0.01f, 0.015f},
        {&CQvnValoracion::ModificarFichajeRango8, 0.015f, 0.015f},
        {&CQvnValoracion::ModificarVentaDestacada, 0.03f, -0.03f},
        {&CQvnValoracion::ModificarCompraDestacada, 0.04f, 0.06f},
        {&CQvnValoracion::ModificarFinalGanada, 0.08f, 0.10f},
        {&CQvnValoracion::ModificarTitulo, 0.10f, 0.15f},
        {&CQvnValoracion::ModificarFinalPerdida, 0.05f, 0.08f},
        {&CQvnValoracion::ModificarEliminatoriaSuperada, 0.03f, 0.05f},
        {&CQvnValoracion::ModificarAscenso, 0.10f, 0.0f},
        {&CQvnValoracion::ModificarDescenso, -0.20f, -0.20f},
        {&CQvnValoracion::ModificarZonaDescenso, -0.03f, -0.02f},
        {&CQvnValoracion::ModificarGradaEdificada, 0.03f, 0.02f},
        {&CQvnValoracion::ModificarInstalacionEdificada, 0.005f, 0.005f},
        {&CQvnValoracion::ModificarInstalacionDestruida, -0.01f, -0.01f},
    };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
    {
        SetCurrent(0.5f, 0.5f);
        (R().*cases[i].op)();
        EXPECT_NEAR(R().GetValoracionDirectiva() - 0.5f, cases[i].board, 1e-6f) << "row " << i;
        EXPECT_NEAR(R().GetValoracionPublico() - 0.5f, cases[i].fans, 1e-6f) << "row " << i;
        EXPECT_FLOAT_EQ(R().GetValoracionManager(), 0.5f) << "row " << i;
    }
}

TEST_F(QvnValoracionRatingsTest, MonthsFillTwelveSlotsThenShift)
{
    SetTier(1);
    for (int m = 1; m <= 11; ++m)
    {
        R().AvanzarMes();
        R().Aumentar(0.01f, CQvnValoracion::SERIE_PUBLICO);
    }
    EXPECT_EQ(R().GetSemanaActual(), 11);
    const float slot1 = R().GetHistorialValoracionPublico()[1];
    const float slot11 = R().GetHistorialValoracionPublico()[11];
    EXPECT_NEAR(slot11, 0.61f, 1e-5f) << "each month starts from the month before";
    R().AvanzarMes();
    EXPECT_EQ(R().GetSemanaActual(), 11);
    EXPECT_EQ(R().GetHistorialValoracionPublico()[0], slot1);
    EXPECT_EQ(R().GetHistorialValoracionPublico()[11], slot11);
    EXPECT_EQ(R().GetHistorialValoracionPublico()[10], slot11);

    R().ResetPublico();
    EXPECT_EQ(R().GetValoracionPublico(), 0.5f);
    EXPECT_EQ(R().GetSemanaActual(), 0);
    EXPECT_EQ(R().GetHistorialValoracionPublico()[11], 0.0f);
    EXPECT_NE(R().GetHistorialValoracionManager()[11], 0.0f) << "the manager series is not reset";
}

TEST_F(QvnValoracionRatingsTest, SavedFormRoundTripsAndIsCheckedOnLoad)
{
    SetTier(1);
    R().AvanzarMes();
    R().ModificarTitulo();
    CQvnJObject node;
    R().Save(&node);
    EXPECT_EQ(node.GetChild("semana_actual")->GetUInt(), 1u);
    EXPECT_FLOAT_EQ(node.GetChild("valoracion_publico")->GetItem(1)->GetFloat(), 0.65f);
    EXPECT_FLOAT_EQ(node.GetChild("valoracion_directiva")->GetItem(1)->GetFloat(), 0.6f);
    EXPECT_FLOAT_EQ(node.GetChild("valoracion_manager")->GetItem(1)->GetFloat(), 0.5f);

    CQvnValoracion loaded;
    loaded.Load(&node, &m_user);
    EXPECT_EQ(loaded.GetOwner(), &m_user);
    EXPECT_EQ(loaded.GetSemanaActual(), 1);
    EXPECT_FLOAT_EQ(loaded.GetValoracionPublico(), 0.65f);
    EXPECT_FLOAT_EQ(loaded.GetValoracionDirectiva(), 0.6f);

    // Fifteen entries load as twelve; a slot out of range and a value that
    // is no rating are mended.
    for (int i = 12; i < 15; ++i)
        node.GetChild("valoracion_publico")->GetItem(i)->SetFloat(0.9f);
    node.GetChild("valoracion_publico")->GetItem(2)->SetFloat(7.0f);
    node.GetChild("semana_actual")->SetUInt(40);
    CTraceCapture trace;
    loaded.Load(&node, &m_user);
    EXPECT_EQ(loaded.GetSemanaActual(), 11);
    EXPECT_EQ(loaded.GetHistorialValoracionPublico().count, 12u);
    EXPECT_EQ(loaded.GetHistorialValoracionPublico()[2], 1.0f);
}
