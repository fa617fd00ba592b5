#include <gtest/gtest.h>

#include <map>
#include <string>

#include "club/ClubTestPorts.h"
#include "club/QvnEquipo.h"
#include "club/QvnFinanzasEquipoJugador.h"
#include "club/QvnMoney.h"
#include "core/QvECrc32.h"
#include "gamedata/QvnJObject.h"

namespace {
// The calendar's week, the competitions' ids and the manager's parameters,
// valuation and messages.
class CFinanzasHost : public CAllClubPorts
{
public:
    uint32_t GetSemanaActual() override { return m_uSemana; }
    int32_t GetIdCompeticion(const char* clave) override
    {
        auto it = m_mapIds.find(clave ? clave : "");
        return it == m_mapIds.end() ? -1 : it->second;
    }
    void SetParametroUsuario(CQvnUser*, const char*, const char* clave, int32_t valor) override
    {
        m_mapParam[clave] = static_cast<uint32_t>(valor);
    }
    void SetParametroUsuarioUInt(CQvnUser*, const char*, const char* clave, uint32_t valor) override
    {
        m_mapParam[clave] = valor;
    }
    uint32_t GetParametroUsuario(CQvnUser*, const char*, const char* clave) override { return m_mapParam[clave]; }
    CQvnEquipo* GetEquipoDeUsuario(CQvnUser*) override { return m_pEquipo; }
    void ReducirValoracionUsuario(CQvnUser* user, float cantidad) override
    {
        m_pUsuarioValorado = user;
        m_fValoracion -= cantidad;
    }
    void AddMensajeDinero(CQvnUser*, int32_t mensaje, int64_t dinero, const char* comp) override
    {
        m_vMensajes.push_back({mensaje, dinero, comp ? comp : ""});
    }
    CQvnJugador* GetJugador(uint32_t id) override
    {
        auto it = m_mapJugadores.find(id);
        return it == m_mapJugadores.end() ? nullptr : it->second;
    }

    struct SMensaje
    {
        int32_t id;
        int64_t dinero;
        std::string comp;
    };
    uint32_t m_uSemana = 0;
    std::map<std::string, int32_t> m_mapIds = {{"liga_es", 0}, {"copa_rey", 3}, {"copa_europa", 20}};
    std::map<std::string, uint32_t> m_mapParam;
    CQvnEquipo* m_pEquipo = nullptr;
    CQvnUser* m_pUsuarioValorado = nullptr;
    float m_fValoracion = 1.0f;
    std::vector<SMensaje> m_vMensajes;
    std::map<uint32_t, CQvnJugador*> m_mapJugadores;
};

class QvnFinanzasEquipoJugadorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QvnInstallClubPorts(&m_tHost);
        g_RandomState = 777;
        m_pF = std::make_unique<CQvnFinanzasEquipoJugador>();
        m_pF->SetDineroCaja(10000000);
        m_pF->SetUser(m_pUser);
    }
    void TearDown() override { QvnResetClubPorts(); }

    // The cash equals the initial cash plus every record's income less its
    // expenses, and the season's totals are the records' sums.
    void ExpectCuadra(CQvnFinanzasEquipoJugador& f)
    {
        int64_t ingresos = 0, gastos = 0;
        for (int32_t w = 0; w < f.GetSemanas(); ++w)
        {
            ingresos += f.GetIngresoAcumuladoSemana(w);
            gastos += f.GetGastoAcumuladoSemana(w);
        }
        EXPECT_EQ(ingresos, f.GetIngresoAcumuladoTotal());
        EXPECT_EQ(gastos, f.GetGastoAcumuladoTotal());
        EXPECT_EQ(f.GetCajaInicial() + ingresos - gastos, f.GetDineroCaja());
    }

    void Semana(uint32_t w)
    {
        m_tHost.m_uSemana = w;
        m_pF->OnWeekChange();
    }

    CFinanzasHost m_tHost;
    char m_cUser = 0;
    CQvnUser* m_pUser = reinterpret_cast<CQvnUser*>(&m_cUser);
    std::unique_ptr<CQvnFinanzasEquipoJugador> m_pF;
};
} // namespace

TEST_F(QvnFinanzasEquipoJugadorTest, NewLedgerAndInterestRange)
{
    CQvnFinanzasEquipoJugador& f = *m_pF;
    EXPECT_EQ(f.GetSemanas(), 1);
    EXPECT_EQ(f.GetDineroCaja(), 10000000);
    EXPECT_EQ(f.GetCajaInicial(), 10000000);
    EXPECT_EQ(f.GetCajaMensual(0), 10000000);
    EXPECT_EQ(f.GetCajaMensual(12), 0);
    EXPECT_EQ(f.GetMeses(), 0);
    EXPECT_EQ(f.GetUser(), m_pUser);
    for (int i = 0; i < 60; ++i)
    {
        if (i % 3 == 0)
            f.InsertCredito(1000, 1000, 1);
        Semana(static_cast<uint32_t>(i + 1));
        EXPECT_GE(f.GetInteresCredito(), 4.5f);
        EXPECT_LE(f.GetInteresCredito(), 7.5f);
    }
    // Getters never make records.
    EXPECT_EQ(f.GetIngresoAcumuladoSemana(500), 0);
    EXPECT_EQ(f.GetFinanzasSemana(500), nullptr);
    EXPECT_EQ(f.GetSemanas(), 61);
}

TEST_F(QvnFinanzasEquipoJugadorTest, BookingsPerCompetitionAddUp)
{
    CQvnFinanzasEquipoJugador& f = *m_pF;
    // Two home matches of the cup in one week: the entry keeps both.
    f.InsertIngresoTaquilla(300000, 20000, "copa_rey");
    f.InsertIngresoTaquilla(200000, 15000, "copa_rey");
    f.InsertIngresoComplementosEstadio(1000, 2000, 3000, "copa_rey");
    f.InsertIngresoComplementosEstadio(10, 20, 30, "copa_rey");
    f.InsertIngresoCafeteria(5, "liga_es");
    f.InsertIngresoMerchandising(7, "liga_es");
    // An unknown competition books money but no entry.
    f.InsertIngresoTaquilla(999, 1, "amistoso");
    EXPECT_EQ(f.GetIngresoTaquilla(0, "copa_rey"), 500000);
    EXPECT_EQ(f.GetFinanzasSemana(0)->taquilla[3].asientos, 35000u);
    EXPECT_EQ(f.GetIngresoMerchandising(0, "copa_rey"), 1010);
    EXPECT_EQ(f.GetIngresoRestauracion(0, "copa_rey"), 2020);
    EXPECT_EQ(f.GetIngresoVallas(0, "copa_rey"), 3030);
    EXPECT_EQ(f.GetIngresoRestauracionSemana(0), 2025);
    EXPECT_EQ(f.GetIngresoMerchandisingAcumuladoTotal(), 1017);
    EXPECT_EQ(f.GetIngresoTaquillaAcumuladoSemana(0), 500000);
    EXPECT_EQ(f.GetIngresoTaquilla(0, "amistoso"), 0);
    EXPECT_EQ(f.GetIngresoAcumuladoSemana(0), 500000 + 6060 + 12 + 999);
    Semana(1);
    f.InsertIngresoTaquilla(100, 1, "copa_rey");
    EXPECT_EQ(f.GetIngresoTaquillaAcumuladoCompeticion("copa_rey"), 500100);
    EXPECT_EQ(f.GetIngresoTaquillaAcumuladoTotal(), 500100);
    ExpectCuadra(f);
}

TEST_F(QvnFinanzasEquipoJugadorTest, LateBookingAppendsWeeks)
{
    CQvnFinanzasEquipoJugador& f = *m_pF;
    m_tHost.m_uSemana = 5;
    f.InsertGastoPrimasJugador(1000);
    EXPECT_EQ(f.GetSemanas(), 6);
    EXPECT_EQ(f.GetGastoPrimasJugadoresAcumuladoSemana(5), 1000);
    EXPECT_EQ(f.GetGastoAcumuladoSemana(4), 0);
    ExpectCuadra(f);
}

TEST_F(QvnFinanzasEquipoJugadorTest, ExpenseListsMerge)
{
    CQvnFinanzasEquipoJugador& f = *m_pF;
    CQvnJugador* a = reinterpret_cast<CQvnJugador*>(0x1000);
    CQvnJugador* b = reinterpret_cast<CQvnJugador*>(0x2000);
    f.InsertGastoEstadio(100, "multa");
    f.InsertGastoEstadio(50, "multa");
    f.InsertGastoEstadio(7, "riego");
    f.InsertGastoLesion(3, 10, a);
    f.InsertGastoLesion(4, 15, a);
    ASSERT_EQ(f.GetGastoLesionesSemana(0).count, 1u);
    EXPECT_EQ(f.GetGastoLesionesSemana(0)[0].cantidad, 25);
    EXPECT_EQ(f.GetGastoLesionesSemana(0)[0].lesion, 3);
    Semana(1);
    f.InsertGastoEstadio(1, "multa");
    f.InsertGastoLesion(3, 5, a);
    f.InsertGastoLesion(3, 1, b);
    EXPECT_EQ(f.GetGastoEstadioAcumuladoSemana(0, "multa"), 150);
    EXPECT_EQ(f.GetGastoEstadioAcumuladoSemana(0, "mult"), 0);
    EXPECT_EQ(f.GetGastoEstadioAcumuladoTotal("multa"), 151);
    const TQvEDArray<SGastoEstadio> estadio = f.GetGastoEstadioTotal();
    ASSERT_EQ(estadio.count, 2u);
    EXPECT_TRUE(estadio[0].concepto == "multa");
    EXPECT_EQ(estadio[0].cantidad, 151);
    const TQvEDArray<SGastoLesiones> lesiones = f.GetGastoLesionesTotal();
    ASSERT_EQ(lesiones.count, 2u);
    EXPECT_EQ(lesiones[0].cantidad, 30);
    EXPECT_EQ(lesiones[1].jugador, b);
    EXPECT_EQ(f.GetGastoLesionesAcumuladoTotal(), 31);

    f.InsertGastoSalarioJugador(nullptr, 40);
    f.InsertGastoDespidoJugador(2);
    f.InsertGastoSalarioEmpleado(2, nullptr, 9);
    f.InsertGastoSalarioEmpleado(7, nullptr, 1); // no such staff type: money only
    f.InsertGastoDespidoEmpleado(3);
    f.InsertGastoContratoJugador(a, 12, 500);
    EXPECT_EQ(f.GetGastoSalarioJugadoresAcumuladoSemana(1), 42);
    EXPECT_EQ(f.GetGastoSalarioEmpleadosAcumuladoSemana(1), 12);
    EXPECT_EQ(f.GetGastoSalarioEmpleadosTotal(2), 9);
    EXPECT_EQ(f.GetGastoContratoJugadoresTotal().count, 1u);
    EXPECT_EQ(f.GetGastoContratoJugadoresSemana(1)[0].idEquipo, 12u);
    ExpectCuadra(f);
}

TEST_F(QvnFinanzasEquipoJugadorTest, EuropeanPrizes)
{
    struct
    {
        int32_t codigo;
        const char* comp;
        int64_t premio;
        int32_t mensaje;
    } casos[] = {
        {1, "supercopa_europa", 0, 0},    {7, "supercopa_europa", 2200000, 1151}, {0, "copa_europa", 8600000, 1145},
        {3, "liga_europa", 200000, 1152}, {2, "liga_europa", 100000, 0},          {8, "liga_es", 0, 1150},
        {9, "copa_europa", 0, 0},
    };
    for (const auto& c : casos)
    {
        CQvnFinanzasEquipoJugador f;
        f.SetUser(m_pUser);
        m_tHost.m_vMensajes.clear();
        f.InsertIngresoInternacional(c.codigo, c.comp);
        EXPECT_EQ(f.GetIngresoAcumuladoTotal(), c.premio) << c.codigo << c.comp;
        EXPECT_EQ(f.GetIngresoInternacionalesAcumuladoSemana(0), std::string(c.comp) == "liga_es" ? 0 : c.premio);
        ASSERT_EQ(m_tHost.m_vMensajes.size(), c.mensaje ? 1u : 0u) << c.codigo << c.comp;
        if (c.mensaje)
        {
            EXPECT_EQ(m_tHost.m_vMensajes[0].dinero, c.premio);
        }
    }
    // Two wins in one week both stay in the week's record.
    CQvnFinanzasEquipoJugador& f = *m_pF;
    f.InsertIngresoInternacional(1, "copa_europa");
    f.InsertIngresoInternacional(1, "copa_europa");
    int64_t g = 0, e = 0, p = 0;
    f.GetIngresoInternCopaEuropaSemana(0, g, e, p);
    EXPECT_EQ(g, 2000000);
    f.GetIngresoInternCopaEuropa(g, e, p);
    EXPECT_EQ(g + e + p, 2000000);
    ExpectCuadra(f);
}

TEST_F(QvnFinanzasEquipoJugadorTest, TelevisionTable)
{
    CQvnEquipo equipo(-1);
    m_tHost.m_pEquipo = &equipo;
    struct
    {
        int32_t d, p;
        uint8_t D;
        bool pagar;
        int64_t cantidad;
    } casos[] = {
        {0, 0, 0, true, 70000000}, {0, 3, 0, true, 60000000}, {0, 6, 0, true, 45000000},  {0, 16, 0, true, 30000000},
        {0, 17, 0, true, 100000},  {1, 0, 0, true, 20000000}, {0, 18, 1, true, 10000000}, {1, 5, 1, true, 7000000},
        {2, 5, 1, true, 4000000},  {1, 5, 2, true, 500000},   {2, 5, 2, true, 200000},    {3, 5, 3, true, 100000},
        {0, 0, 0, false, 0},
    };
    for (const auto& c : casos)
    {
        CQvnFinanzasEquipoJugador f;
        f.SetUser(m_pUser);
        equipo.m_uDivision = c.D;
        m_tHost.m_uSemana = 2;
        f.InsertIngresoTV(c.d, 0, c.p, c.pagar);
        int32_t posicion = 0;
        EXPECT_EQ(f.GetIngresoTVAcumuladoTotal(posicion), c.cantidad) << c.d << " " << c.p << " " << int(c.D);
        EXPECT_EQ(posicion, c.p + 1);
        EXPECT_EQ(f.GetIngresoAcumuladoSemana(0), c.cantidad);
        EXPECT_EQ(f.GetDineroCaja(), c.cantidad);
    }
    struct
    {
        int32_t rank;
        int64_t cantidad;
        int32_t posicion;
    } ranking[] = {{0, 70000000, 0},  {16, 30000000, 16}, {19, 10000000, 19},
                   {22, 20000000, 3}, {37, 7000000, 18},  {50, 4000000, 8}};
    for (const auto& r : ranking)
    {
        CQvnFinanzasEquipoJugador f;
        f.InsertIngresoTVRanking(r.rank);
        int32_t posicion = 0;
        EXPECT_EQ(f.GetIngresoTVAcumuladoSemana(0, posicion), r.cantidad) << r.rank;
        EXPECT_EQ(posicion, r.posicion) << r.rank;
    }
    m_tHost.m_pEquipo = nullptr;
}

TEST_F(QvnFinanzasEquipoJugadorTest, LoanInstalmentsLeaveTheCash)
{
    CQvnFinanzasEquipoJugador& f = *m_pF;
    f.InsertCredito(1000000, 1100000, 10);
    EXPECT_EQ(f.GetDineroCaja(), 11000000);
    EXPECT_EQ(f.GetNumeroCreditos(), 1);
    EXPECT_EQ(f.GetIngresoCreditoPorSemana(0, 0).cantidad, 1000000);
    for (uint32_t w = 1; w <= 10; ++w)
    {
        Semana(w);
        EXPECT_EQ(f.GetGastoCreditoPorSemana(w, 0).cantidad, 110000) << w;
        EXPECT_EQ(f.GetGastoAcumuladoSemana(w), 110000) << w;
        EXPECT_EQ(f.GetNumeroCreditos(), 1);
    }
    EXPECT_EQ(f.GetCredito(0).pendiente, 0);
    Semana(11);
    EXPECT_EQ(f.GetNumeroCreditos(), 0);
    EXPECT_EQ(f.GetGastoCreditoAcumuladoTotal(), 1100000);
    EXPECT_EQ(f.GetDineroCaja(), 10000000 - 100000);
    ExpectCuadra(f);

    // Uneven instalments; a loan of 0 weeks is freed without paying.
    CQvnFinanzasEquipoJugador g;
    g.InsertCredito(1000000, 1000001, 2);
    g.InsertCredito(5, 5, 0);
    m_tHost.m_uSemana = 12;
    g.OnWeekChange();
    EXPECT_EQ(g.GetGastoCreditoPorSemana(12, 0).cantidad, 500000);
    EXPECT_EQ(g.GetNumeroCreditos(), 1);
    m_tHost.m_uSemana = 13;
    g.OnWeekChange();
    EXPECT_EQ(g.GetGastoCreditoPorSemana(13, 0).cantidad, 500001);
    EXPECT_EQ(g.GetGastoCreditoAcumuladoTotal(), 1000001);
    ExpectCuadra(g);
}

TEST_F(QvnFinanzasEquipoJugadorTest, LoansSurviveSkippedWeeks)
{
    CQvnFinanzasEquipoJugador& f = *m_pF;
    f.InsertCredito(300, 300, 3);
    // The next week change comes three weeks later.
    Semana(3);
    EXPECT_EQ(f.GetNumeroCreditos(), 1);
    EXPECT_EQ(f.GetGastoCreditoPorSemana(1, 0).cantidad, 100);
    EXPECT_EQ(f.GetGastoCreditoPorSemana(3, 0).cantidad, 100);
    EXPECT_EQ(f.GetCredito(0).pendiente, 0);
    Semana(4);
    EXPECT_EQ(f.GetNumeroCreditos(), 0);
    ExpectCuadra(f);
}

TEST_F(QvnFinanzasEquipoJugadorTest, LoanSlotsPayOffAndLimits)
{
    CQvnEquipo equipo(-1);
    equipo.m_iTipo = 0;
    m_tHost.m_pEquipo = &equipo;
    CQvnFinanzasEquipoJugador& f = *m_pF;
    f.InsertCredito(100, 200, 5);
    f.InsertCredito(300, 400, 5);
    f.InsertCredito(500, 600, 5);
    EXPECT_EQ(m_tHost.m_pUsuarioValorado, m_pUser);
    EXPECT_NEAR(m_tHost.m_fValoracion, 1.0f - 3 * 0.024f, 1e-5f);
    // A fourth loan books nothing yet still raises the interest.
    const float antes = f.GetInteresCredito();
    const int64_t caja = f.GetDineroCaja();
    f.InsertCredito(700, 800, 5);
    EXPECT_EQ(f.GetDineroCaja(), caja);
    EXPECT_FLOAT_EQ(f.GetInteresCredito(), antes + 0.5f >= 7.5f ? 7.5f : antes + 0.5f);
    f.LiquidarCredito(1);
    EXPECT_EQ(f.GetNumeroCreditos(), 2);
    EXPECT_EQ(f.GetCredito(1).cantidad, 500);
    EXPECT_EQ(f.GetDineroCaja(), caja - 400);
    // With slot 1 empty, the second running loan is slot 2.
    f.LiquidarCredito(1);
    EXPECT_EQ(f.GetNumeroCreditos(), 1);
    EXPECT_EQ(f.GetCredito(1).vacio, 1);
    f.LiquidarCredito(5);
    EXPECT_EQ(f.GetNumeroCreditos(), 1);
    ExpectCuadra(f);
    m_tHost.m_pEquipo = nullptr;
}

TEST_F(QvnFinanzasEquipoJugadorTest, RedNumbersAndMonths)
{
    CQvnFinanzasEquipoJugador& f = *m_pF;
    f.SetDineroCaja(-1);
    for (uint32_t w = 1; w <= 3; ++w)
    {
        Semana(w);
        EXPECT_EQ(m_tHost.m_mapParam["red_numbers_weeks"], w);
    }
    f.SetDineroCaja(0);
    Semana(4);
    EXPECT_EQ(m_tHost.m_mapParam["red_numbers_weeks"], 0u);
    for (int m = 0; m < 14; ++m)
        f.OnMonthChange();
    EXPECT_EQ(f.GetMeses(), 12);
}

TEST_F(QvnFinanzasEquipoJugadorTest, SeasonResetKeepsRunningLoans)
{
    CQvnFinanzasEquipoJugador& f = *m_pF;
    f.InsertCredito(100, 100, 10);
    f.InsertCredito(50, 50, 10);
    f.LiquidarCredito(0);
    Semana(1);
    f.InsertIngresoSponsor(1, 2, 3, 4);
    f.OnMonthChange();
    f.OnStartTemporada();
    EXPECT_EQ(f.GetSemanas(), 1);
    EXPECT_EQ(f.GetIngresoAcumuladoTotal(), 0);
    EXPECT_EQ(f.GetGastoAcumuladoTotal(), 0);
    EXPECT_EQ(f.GetCajaInicial(), f.GetDineroCaja());
    EXPECT_EQ(f.GetMeses(), 0);
    m_tHost.m_uSemana = 0;
    EXPECT_EQ(f.GetNumeroCreditos(), 1);
    EXPECT_EQ(f.GetFinanzasSemana(0)->creditos[1].vacio, 0);
    EXPECT_EQ(f.GetFinanzasSemana(0)->creditos[1].pendiente, 45);
    ExpectCuadra(f);
}

TEST(QvnFinanzasEquipoJugadorGuardadoTest, RoundTripAndDamagedNodes)
{
    CFinanzasHost host;
    QvnInstallClubPorts(&host);
    CQvnFinanzasEquipoJugador f;
    f.SetDineroCaja(1000);
    f.InsertCredito(300, 330, 3);
    f.InsertIngresoTaquilla(10, 100, "liga_es");
    f.InsertIngresoVentaCesion(77, nullptr, 5, 40, true);
    host.m_uSemana = 3;
    f.OnWeekChange();
    f.InsertGastoPrimasJugador(25);
    f.InsertGastoEstadio(7, "multa");
    f.InsertGastoLesion(4, 9, nullptr);
    f.InsertIngresoSponsor(1, 2, 3, 4);
    f.InsertIngresoInternacional(0, "copa_europa");
    f.InsertGastoSalarioEmpleado(4, nullptr, 8);
    f.InsertGastoContratoJugador(nullptr, 6, 11);
    f.InsertIngresoTV(0, 0, 4, true);
    f.OnMonthChange();

    CQvnJObject nodo("finanzas");
    f.Serialize(&nodo);
    CQvnFinanzasEquipoJugador g;
    g.Deserialize(&nodo);
    EXPECT_EQ(g.GetSemanas(), 4);
    EXPECT_EQ(g.GetDineroCaja(), f.GetDineroCaja());
    EXPECT_EQ(g.GetCajaInicial(), 1000);
    EXPECT_EQ(g.GetIngresoAcumuladoTotal(), f.GetIngresoAcumuladoTotal());
    EXPECT_EQ(g.GetGastoAcumuladoTotal(), f.GetGastoAcumuladoTotal());
    EXPECT_EQ(g.GetMeses(), 1);
    EXPECT_EQ(g.GetCajaMensual(0), f.GetCajaMensual(0));
    EXPECT_EQ(g.GetGastoPrimasJugadoresAcumuladoSemana(3), 25);
    EXPECT_EQ(g.GetGastoEstadioAcumuladoSemana(3, "multa"), 7);
    EXPECT_EQ(g.GetGastoLesionesSemana(3)[0].lesion, 4);
    EXPECT_EQ(g.GetIngresoSponsorSemana(3).camiseta, 4);
    EXPECT_EQ(g.GetIngresoTaquilla(0, "liga_es"), 10);
    EXPECT_EQ(g.GetFinanzasSemana(0)->taquilla[0].asientos, 100u);
    EXPECT_EQ(g.GetIngresoVentaJugadoresSemana(0)[0].idJugador, 77u);
    EXPECT_TRUE(g.GetIngresoVentaJugadoresSemana(0)[0].venta);
    EXPECT_EQ(g.GetIngresoInternacionalesAcumuladoSemana(3), 8600000);
    EXPECT_EQ(g.GetGastoSalarioEmpleadosSemana(3, 4), 8);
    EXPECT_EQ(g.GetGastoContratoJugadoresSemana(3)[0].idEquipo, 6u);
    int32_t posicion = 0;
    EXPECT_EQ(g.GetIngresoTVAcumuladoTotal(posicion), 45000000);
    EXPECT_EQ(posicion, 5);
    host.m_uSemana = 3;
    for (uint32_t w = 0; w < 4; ++w)
        for (int32_t k = 0; k < 3; ++k)
        {
            const SQvnIngresosGastosSemana& a = *f.GetFinanzasSemana(w);
            const SQvnIngresosGastosSemana& b = *g.GetFinanzasSemana(w);
            EXPECT_EQ(a.creditos[k].vacio, b.creditos[k].vacio);
            EXPECT_EQ(a.creditos[k].pendiente, b.creditos[k].pendiente);
            EXPECT_EQ(a.creditos[k].semanasRestantes, b.creditos[k].semanasRestantes);
            EXPECT_EQ(a.creditos[k].ultimoPago, b.creditos[k].ultimoPago);
            EXPECT_EQ(a.gastoCredito[k].cantidad, b.gastoCredito[k].cantidad);
            EXPECT_EQ(a.ingresoCredito[k].cantidad, b.ingresoCredito[k].cantidad);
        }
    EXPECT_EQ(g.GetNumeroCreditos(), 1);

    // A node without weeks, an empty node and one with a month counter past
    // the year still leave a usable ledger.
    CQvnJObject sinSemanas("finanzas");
    sinSemanas.AddChild("dinero_caja")->SetInt64(55);
    sinSemanas.AddChild("mes_actual")->SetUInt(400);
    CQvnFinanzasEquipoJugador h;
    h.Deserialize(&sinSemanas);
    EXPECT_EQ(h.GetSemanas(), 1);
    EXPECT_EQ(h.GetDineroCaja(), 55);
    EXPECT_EQ(h.GetMeses(), 12);
    h.OnMonthChange();
    host.m_uSemana = 0;
    EXPECT_EQ(h.GetNumeroCreditos(), 0);
    int32_t p = 0;
    EXPECT_EQ(h.GetIngresoTVAcumuladoTotal(p), 0);
    h.InsertGastoPrimasJugador(5);
    EXPECT_EQ(h.GetDineroCaja(), 50);
    // Reading adds nothing to the node it reads.
    EXPECT_EQ(sinSemanas.GetNumChildren(), 2u);
    QvnResetClubPorts();
}

// Amounts near the 64-bit limits read as the largest amount the ledger
// keeps: bookings and the week's sums go on without overflow.
TEST(QvnFinanzasEquipoJugadorGuardadoTest, ExtremeAmountsStayWithinTheLedgersRange)
{
    CFinanzasHost host;
    QvnInstallClubPorts(&host);
    CQvnJObject nodo("finanzas");
    nodo.AddChild("dinero_caja")->SetInt64(INT64_MIN);
    nodo.AddChild("gastos_acumulados")->SetInt64(INT64_MAX);
    nodo.AddChild("ingresos_acumulados")->SetInt64(INT64_MAX);
    CQvnJObject* semana = nodo.AddChild("tFinanzasSemana")->AddItemAt(0);
    semana->AddChild("gastos_acumulados")->SetInt64(INT64_MAX);
    semana->AddChild("ingreso_cafeteria")->AddItemAt(0)->SetInt64(INT64_MAX);
    semana->AddChild("ingreso_merchandising")->AddItemAt(0)->SetInt64(INT64_MAX);
    CQvnFinanzasEquipoJugador f;
    f.Deserialize(&nodo);
    EXPECT_EQ(f.GetDineroCaja(), -kQvnDineroMaximo);
    EXPECT_EQ(f.GetGastoAcumuladoTotal(), kQvnDineroMaximo);
    f.InsertGastoPrimasJugador(1000);
    f.InsertIngresoTaquilla(1000, 10, "liga_es");
    EXPECT_EQ(f.GetDineroCaja(), -kQvnDineroMaximo);
    f.OnWeekChange();
    f.OnMonthChange();
    QvnResetClubPorts();
}

// A season of the managed club: weekly wages, staff, home gates, a loan, a
// sale and a fine; the cash follows the records week by week.
TEST_F(QvnFinanzasEquipoJugadorTest, SeasonAddsUp)
{
    CQvnFinanzasEquipoJugador& f = *m_pF;
    for (uint32_t w = 0; w < 48; ++w)
    {
        if (w > 0)
            Semana(w);
        if (w % 4 == 0)
            f.OnMonthChange();
        f.InsertGastoSalarioJugador(nullptr, 120000);
        for (int32_t t = 0; t < 5; ++t)
            f.InsertGastoSalarioEmpleado(t, nullptr, 5000 + t);
        if (w % 2 == 0)
        {
            f.InsertIngresoTaquilla(250000 + w, 30000, "liga_es");
            f.InsertIngresoComplementosEstadio(9000, 8000, 7000, "liga_es");
        }
        f.InsertIngresoSponsor(0, 15000, w % 3 == 0 ? 2000 : 0, 0);
        if (w == 5)
            f.InsertCredito(2000000, 2200000, 12);
        if (w == 9)
            f.InsertIngresoVentaCesion(4, nullptr, 9, 750000, true);
        if (w == 20)
            f.InsertGastoEstadio(30000, "multa");
        if (w == 30)
            f.LiquidarCredito(0);
        ExpectCuadra(f);
    }
    EXPECT_EQ(f.GetGastoCreditoAcumuladoTotal(), 2200000);
    EXPECT_EQ(f.GetGastoSalarioJugadoresAcumuladoTotal(), 48 * 120000);
    EXPECT_EQ(f.GetGastoSalarioEmpleadosTotal(4), 48 * 5004);
    EXPECT_EQ(f.GetMeses(), 12);
}
