#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "Lua/Lua/LuaParams.h"
#include "bindings/BindingWorld.h"
#include "club/ports/QvnManagerPort.h"
#include "club/staff/QvnDirectorDeportivo.h"
#include "club/staff/QvnEmpleado.h"
#include "game/QvnUser.h"

namespace {
// The game's current user and his staff, as the main object answers them.
class CTestManagerPort : public IQvnManagerPort
{
public:
    CQvnUser* GetUsuarioActual() override { return m_pUsuario; }
    CQvnEmpleado* GetEmpleadoUsuario(CQvnUser*, int32_t tipo) override
    {
        return tipo >= 0 && tipo < 5 ? m_apEmpleados[tipo] : nullptr;
    }
    CQvnUser* m_pUsuario = nullptr;
    CQvnEmpleado* m_apEmpleados[5] = {};
};

class QvnWrapEmpleadosTest : public BindingWorld
{
protected:
    void SetUp() override
    {
        BindingWorld::SetUp();
        DeclareClass("Equipo");
        m_tPort.m_apEmpleados[0] = &m_tTecnico;
        m_tPort.m_apEmpleados[3] = &m_tDirector;
        m_tPort.m_apEmpleados[4] = &m_tDirectiva;
        TQvnPort<IQvnManagerPort>::Set(&m_tPort);
    }

    void TearDown() override
    {
        TQvnPort<IQvnManagerPort>::Set(&m_tClub);
        BindingWorld::TearDown();
    }

    CTestManagerPort m_tPort;
    CQvnEmpleadoEquipoTecnico m_tTecnico;
    CQvnEmpleadoDirectorDeportivo m_tDirector;
    CQvnEmpleadoDirectiva m_tDirectiva;
};
} // namespace

TEST_F(QvnWrapEmpleadosTest, TheUsersStaffAndTheirSalaries)
{
    // No current user: nothing to answer.
    EXPECT_EQ(m_tHost.Eval("tostring(Empleado.Get(0))"), "nil");
    CQvnUser user;
    m_tPort.m_pUsuario = &user;
    EXPECT_EQ(m_tHost.Eval("Empleado.Get(4).tipo .. Empleado.Get(4).subtipo"), "40");
    EXPECT_EQ(m_tHost.Eval("tostring(Empleado.Get(5)) .. tostring(Empleado.Get(-1)) .. tostring(Empleado.Get(1))"),
              "nilnilnil");
    ASSERT_EQ(m_tHost.Run("t = Empleado.Get(0)"), "");
    EXPECT_EQ(m_tHost.Eval("t.calidad .. ' ' .. t.sueldo"), "0.5 0");
    ASSERT_EQ(m_tHost.Run("t:SetSueldo()"), "");
    EXPECT_EQ(m_tHost.Eval("t.sueldo"), "1112500");
    ASSERT_EQ(m_tHost.Run("t.calidad = 0.8"), "");
    EXPECT_EQ(m_tHost.Eval("t.sueldo"), "1112500");
    ASSERT_EQ(m_tHost.Run("t:SetSueldo()"), "");
    EXPECT_EQ(m_tHost.Eval("t.sueldo"), "2614000");
    ASSERT_EQ(m_tHost.Run("t.calidad = 0.1 t.sueldo = 1234567.9 t.nombre = 'Equipo A'"), "");
    EXPECT_EQ(m_tHost.Eval("string.format('%.17g', t.calidad)"), "0.10000000149011612");
    EXPECT_EQ(m_tTecnico.GetDatos().sueldo, 1234567);
    EXPECT_EQ(m_tHost.Eval("t.nombre"), "Equipo A");
    ASSERT_EQ(m_tHost.Run("d = Empleado.Get(3) d.calidad = 1 d:SetSueldo()"), "");
    EXPECT_EQ(m_tDirector.GetDatos().sueldo, 3000000);
    EXPECT_TRUE(Fails("t.tipo = 3", "Can't modify a read-only property (QvnWrapEmpleados::tipo)"));
    EXPECT_EQ(m_tTecnico.GetDatos().tipo, 0);
    EXPECT_TRUE(
        Fails("Empleado.Get_sueldo(nil)", "Null object reference (QvnWrapEmpleados::QvnWrapEmpleados::Get_sueldo)"));
    // The kinds reach the base class's members through their metatables.
    EXPECT_EQ(m_tHost.Eval("type(EquipoTecnico.SeleccionarTiradores) .. type(DirectorDeportivo.Get)"),
              "functionfunction");
}

TEST_F(QvnWrapEmpleadosTest, MedicalCostsAndTrainingBalance)
{
    EXPECT_EQ(m_tHost.Eval("EquipoMedico.CalcularCoste(2, 10) .. ' ' .. EquipoMedico.CalcularCoste(11, 10) .. ' ' .. "
                           "EquipoMedico.CalcularCoste(5, 10) .. ' ' .. EquipoMedico.CalcularCoste(5)"),
              "700 3400 2600 0");
    EXPECT_EQ(m_tHost.Eval("tostring(EquipoMedico.RequiresHospital(19)) .. tostring(EquipoMedico.RequiresHospital(18)) "
                           ".. tostring(EquipoMedico.RequiresHospital())"),
              "falsetruefalse");

    CQvnEquipo* e = Equipo(1);
    Expose("e", e, "Equipo");
    struct SCase
    {
        std::initializer_list<int32_t> cartas;
        const char* equilibrio;
    };
    for (const SCase& c : {SCase{{}, "2"}, SCase{{0, 2, 2, 2}, "1"}, SCase{{0, 0, 2}, "3"}})
    {
        e->m_tEntrenamientoColectivo.m_arrSesiones.SetCount(0, false);
        for (int32_t k : c.cartas)
            e->m_tEntrenamientoColectivo.m_arrSesiones.Append(k);
        EXPECT_EQ(m_tHost.Eval("PreparadorFisico.CalcularEquilibrio(e)"), c.equilibrio);
    }
    EXPECT_TRUE(Fails("PreparadorFisico.CalcularEquilibrio(nil)",
                      "Null object reference (QvnWrapPreparadorFisico::QvnWrapPreparadorFisico::CalcularEquilibrio)"));
}

TEST_F(QvnWrapEmpleadosTest, TechnicalStaffPicksTheLineUpAndTakers)
{
    CQvnEquipo* e = EquipoCompleto(QVN_ESQPREDEF_442, {70, 70, 70, 70, 70});
    Expose("e", e, "Equipo");
    // The goalkeeper moved to the last place: the staff's line-up puts him back in goal.
    CQvnJugador* portero = e->m_arrJugadores[0];
    std::swap(e->m_arrJugadores[0], e->m_arrJugadores[10]);
    EXPECT_TRUE(Fails("EquipoTecnico.SeleccionarAlineacion(e)", "bad argument #2"));
    EXPECT_EQ(e->m_arrJugadores[10], portero);
    ASSERT_EQ(m_tHost.Run("EquipoTecnico.SeleccionarAlineacion(e, 'liga_es')"), "");
    EXPECT_EQ(e->m_arrJugadores[0], portero);
    ASSERT_EQ(m_tHost.Run("EquipoTecnico.SeleccionarTiradores(e)"), "");
    EXPECT_NE(e->GetNumLanzadores(0), 0u);
    EXPECT_EQ(m_tHost.Eval("type(EquipoTecnico.CalcularEquilibrioTactica(e))"), "number");
    EXPECT_TRUE(Fails("EquipoTecnico.SeleccionarTiradores(nil)",
                      "Null object reference (QvnWrapEquipoTecnico::QvnWrapEquipoTecnico::SeleccionarTiradores)"));
}
