#include <gtest/gtest.h>

#include "club/QvnFinanzasEquipo.h"

TEST(QvnFinanzasEquipoTest, ComputerClubBooksNothingAndReadsZero)
{
    CQvnFinanzasEquipo f;
    f.SetDineroCaja(5000000);
    f.InsertIngresoTaquilla(100000, 20000, "liga_es");
    f.InsertIngresoVentaCesion(7, nullptr, 3, 2000000, true);
    f.InsertGastoSalarioJugador(nullptr, 30000);
    f.InsertGastoEstadio(1000, "multa");
    f.InsertCredito(1000000, 1100000, 10);
    f.IncreaseInteresCredito();
    f.OnWeekChange();
    f.OnMonthChange();
    f.OnStartTemporada();

    EXPECT_EQ(f.GetDineroCaja(), 0);
    EXPECT_EQ(f.GetInteresCredito(), 0.0f);
    EXPECT_EQ(f.GetNumeroCreditos(), 0);
    const SCredito c = f.GetCredito(0);
    EXPECT_EQ(c.vacio, 1);
    EXPECT_EQ(c.cantidad, 0);
    EXPECT_EQ(c.semanasTotales, 0u);
    EXPECT_EQ(f.GetIngresoTaquillaAcumuladoTotal(), 0);
    EXPECT_EQ(f.GetIngresoTaquilla(0, "liga_es"), 0);
    EXPECT_EQ(f.GetIngresoAcumuladoTotal(), 0);
    EXPECT_EQ(f.GetGastoAcumuladoTotal(), 0);
    EXPECT_EQ(f.GetGastoEstadioAcumuladoTotal("multa"), 0);
    EXPECT_EQ(f.GetIngresoVentaJugadoresTotal().count, 0u);
    EXPECT_EQ(f.GetGastoLesionesSemana(0).count, 0u);
    EXPECT_EQ(f.GetIngresoSponsorTotal().camiseta, 0);
    EXPECT_EQ(f.GetFinanzasSemana(0), nullptr);
    EXPECT_EQ(f.GetSemanas(), 0);
    EXPECT_EQ(f.GetCajaMensual(3), 0);
    EXPECT_EQ(f.GetUser(), nullptr);
    int32_t posicion = 9;
    EXPECT_EQ(f.GetIngresoTVAcumuladoTotal(posicion), 0);
    TQvEDArray<SGastoSalarioJugador> salarios;
    EXPECT_EQ(f.AcumularGastoSalarioJugadores(salarios), -1);
    EXPECT_EQ(salarios.count, 0u);
    int64_t ganado = 1, empatado = 2, participacion = 3;
    f.GetIngresoInternCopaEuropa(ganado, empatado, participacion);
    EXPECT_EQ(ganado + empatado + participacion, 6); // untouched
}

TEST(QvnFinanzasEquipoTest, LoanLimitsAndInstalments)
{
    struct
    {
        int32_t nivel;
        int64_t maximo;
    } niveles[] = {{0, 10000000}, {4, 2000000}, {9, 160000}, {10, 80000}, {-1, 80000}};
    for (const auto& n : niveles)
        EXPECT_EQ(CQvnFinanzasEquipo::GetMaximoCredito(n.nivel), n.maximo) << n.nivel;

    EXPECT_EQ(CQvnFinanzasEquipo::CalcularCreditoConInteres(1000000, 5.0f, 9), 129504);
    // Without interest the instalments are equal parts.
    EXPECT_EQ(CQvnFinanzasEquipo::CalcularCreditoConInteres(1000000, 0.0f, 9), 100000);
}
