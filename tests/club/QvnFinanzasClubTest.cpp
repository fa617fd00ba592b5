#include <gtest/gtest.h>

#include "ClubTestWorld.h"
#include "club/QvnFinanzasEquipoJugador.h"
#include "club/staff/QvnEmpleado.h"
#include "gamedata/QvnJObject.h"

namespace {
const SAtributos kMedioFinanzasClub{70, 70, 70, 70, 70};
} // namespace

class QvnFinanzasClubTest : public ClubWorld
{
};

// A managed club's season: weekly wages of its footballers and staff, home
// gates, a loan and its instalments, a fine and an injury; at every week the
// cash equals the initial cash plus the week records' income less expenses,
// and the saved ledger comes back the same.
TEST_F(QvnFinanzasClubTest, SeasonOfTheManagedClubAddsUp)
{
    struct CHost : CTestClubHost
    {
        uint32_t m_uSemana = 0;
        uint32_t GetSemanaActual() override { return m_uSemana; }
        int32_t GetIdCompeticion(const char* clave) override { return std::string(clave) == "liga" ? 1 : -1; }
    } host;
    host.m_mapJugadores = m_tClub.m_mapJugadores;
    CQvnEquipo* e = EquipoCompleto(QVN_ESQPREDEF_433, kMedioFinanzasClub);
    for (uint32_t k = 0; k < e->GetNumJugadores(); ++k)
        e->m_arrJugadores[k]->m_iFicha = 520000 + 52000 * k;
    for (auto& [id, j] : m_tClub.m_mapJugadores)
        host.m_mapJugadores[id] = j;
    QvnInstallClubPorts(&host);
    char usuario = 0;
    e->SetUser(reinterpret_cast<CQvnUser*>(&usuario));
    e->m_dPresupuestoInicial = 12.5;
    e->SetUserManaged();
    CQvnFinanzasEquipo* f = e->GetFinanzas();
    ASSERT_EQ(f->GetDineroCaja(), 12500000);

    CQvnEmpleadoEquipoMedico medico;
    medico.Datos().calidad = 0.5f;
    medico.ActualizarSueldo();
    int64_t salarios = 0;
    for (uint32_t w = 0; w < 44; ++w)
    {
        host.m_uSemana = w;
        f->OnWeekChange();
        for (uint32_t k = 0; k < e->GetNumJugadores(); ++k)
        {
            CQvnJugador* j = e->m_arrJugadores[k];
            f->InsertGastoSalarioJugador(j, j->m_iFicha / 52);
            salarios += j->m_iFicha / 52;
        }
        f->InsertGastoSalarioEmpleado(E_EQUIPO_MEDICO, &medico, medico.GetDatos().sueldo / 52);
        if (w % 2 == 1)
            f->InsertIngresoTaquilla(400000, 25000, "liga");
        if (w == 3)
            f->InsertCredito(3000000, 3300000, 20);
        if (w == 10)
            f->InsertGastoEstadio(15000, "multa");
        if (w == 12)
            f->InsertGastoLesion(4, CQvnEmpleadoEquipoMedico::CalcularCoste(4, 12), e->m_arrJugadores[3]);
        if (w % 4 == 3)
            f->OnMonthChange();
        int64_t neto = 0;
        for (int32_t s = 0; s < f->GetSemanas(); ++s)
            neto += f->GetIngresoAcumuladoSemana(s) - f->GetGastoAcumuladoSemana(s);
        ASSERT_EQ(f->GetCajaInicial() + neto, f->GetDineroCaja()) << w;
    }
    EXPECT_EQ(f->GetGastoSalarioJugadoresAcumuladoTotal(), salarios);
    EXPECT_EQ(f->GetGastoCreditoAcumuladoTotal(), 3300000);
    EXPECT_EQ(f->GetNumeroCreditos(), 0);
    EXPECT_EQ(f->GetIngresoTaquillaAcumuladoCompeticion("liga"), 22 * 400000);
    TQvEDArray<SGastoSalarioJugador> lista;
    EXPECT_EQ(f->AcumularGastoSalarioJugadores(lista), static_cast<int32_t>(e->GetNumJugadores()));
    EXPECT_EQ(lista[0].fichaAnual, e->m_arrJugadores[0]->m_iFicha);

    CQvnJObject nodo("finanzas");
    f->Serialize(&nodo);
    CQvnFinanzasEquipoJugador leido;
    leido.Deserialize(&nodo);
    EXPECT_EQ(leido.GetDineroCaja(), f->GetDineroCaja());
    EXPECT_EQ(leido.GetGastoAcumuladoTotal(), f->GetGastoAcumuladoTotal());
    EXPECT_EQ(leido.GetGastoLesionesSemana(12)[0].jugador, e->m_arrJugadores[3]);
    TQvEDArray<SGastoSalarioJugador> leidos;
    EXPECT_EQ(leido.AcumularGastoSalarioJugadores(leidos), static_cast<int32_t>(e->GetNumJugadores()));
    EXPECT_EQ(leidos[2].cantidad, lista[2].cantidad);
    EXPECT_EQ(leidos[2].fichaAnual, e->m_arrJugadores[2]->m_iFicha);

    e->SetUser(nullptr);
    QvnInstallClubPorts(&m_tClub);
}
