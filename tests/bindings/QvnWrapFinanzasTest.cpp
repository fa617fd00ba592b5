#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "club/ClubTestWorld.h"
#include "club/QvnFinanzasEquipoJugador.h"
#include "club/ports/QvnCalendarPort.h"
#include "club/ports/QvnCompetitionPort.h"
#include "game/QvnUser.h"

namespace {
// An error's text without the place the host puts before it.
std::string MessageFinanzas(const std::string& error)
{
    const size_t at = error.rfind("]:");
    if (at == std::string::npos)
        return error;
    const size_t start = error.find(": ", at);
    return start == std::string::npos ? error : error.substr(start + 2);
}

struct SCaseFinanzas
{
    const char* expression;
    std::string expected;
};

// The world's calendar with a week the test moves.
class CWeekCalendar : public IQvnCalendarPort
{
public:
    explicit CWeekCalendar(CTestClubHost& club) : m_rClub(club) {}
    CQvnDate GetFechaActual() override { return m_rClub.GetFechaActual(); }
    int32_t GetTemporadaActual() override { return m_rClub.GetTemporadaActual(); }
    int32_t GetTemporadaInicial() override { return m_rClub.GetTemporadaInicial(); }
    uint32_t GetSemanaActual() override { return m_uSemana; }

    CTestClubHost& m_rClub;
    uint32_t m_uSemana = 0;
};

// The competitions' slots in the finance sheets: "liga_es" holds slot 1.
class CSlots : public IQvnCompetitionPort
{
public:
    int32_t GetIdCompeticion(const char* clave) override { return std::string(clave) == "liga_es" ? 1 : -1; }
};

// A user's club (id 1) and a computer club (id 2), "f" and "ai" their finances in Lua.
class QvnWrapFinanzasTest : public ClubWorld
{
protected:
    void SetUp() override
    {
        ClubWorld::SetUp();
        QvnSetCalendarPort(&m_tCalendario);
        QvnSetCompetitionPort(&m_tSlots);
        for (const char* name : {"Jugador", "Partido", "User"})
        {
            luaL_newmetatable(m_tHost.L(), name);
            lua_pop(m_tHost.L(), 1);
        }
        m_pUsuario = Equipo(1);
        m_pUsuario->m_dPresupuestoInicial = 2.0;
        m_pUser = std::make_unique<CQvnUser>();
        m_pUsuario->SetUser(m_pUser.get());
        m_pUsuario->SetUserManaged();
        Equipo(2);
        ASSERT_EQ(m_tHost.Run("f = Equipo.Get(1):GetFinanzas() ai = Equipo.Get(2):GetFinanzas()\n"
                              "function s(v) return tostring(v) end"),
                  "");
    }

    void ExpectAll(const std::vector<SCaseFinanzas>& cases)
    {
        for (const SCaseFinanzas& c : cases)
            EXPECT_EQ(m_tHost.Eval(c.expression), c.expected) << c.expression;
    }

    CWeekCalendar m_tCalendario{m_tClub};
    CSlots m_tSlots;
    std::unique_ptr<CQvnUser> m_pUser;
    CQvnEquipo* m_pUsuario = nullptr;
};
} // namespace

TEST_F(QvnWrapFinanzasTest, MoneyCreditsAndBookingsOfAUsersClub)
{
    ExpectAll({
        {"f.dineroCaja .. ' ' .. f.cajaInicial .. ' ' .. f:GetCajaMensual(0)", "2000000 2000000 2000000"},
        {"(function() f.dineroCaja = 2500000.9 return f.dineroCaja .. ' ' .. f.cajaInicial end)()", "2500000 2500000"},
        {"f:GetCajaMensual(12)", "0"},
        {"f:GetMaximoCredito(9) .. ' ' .. f:GetMaximoCredito(10) .. ' ' .. f:GetMaximoCredito(-1)",
         "160000 80000 80000"},
        {"f:CalcularCreditoConInteres(1000000, 5, 9)", "129504"},
        {"f:CalcularCreditoConInteres(100000, 10, 0)", "109999"},
        {"f:CalcularCreditoConInteres(1000, 0, 3)", "250"},
        {"f.semanas", "1"},
        {"(function() f:InsertIngresoTaquilla(40000, 12000, 'liga_es') return f:GetIngresoTaquilla(0, 'liga_es') "
         "end)()",
         "40000"},
        {"f:GetIngresoTaquilla(0, 'no_such_cup')", "0"},
        {"(function() f:InsertGastoEstadio(300, 'Luz') f:InsertGastoMulta(300, 'Luz')\n"
         "  return f:GetGastoEstadioAcumuladoTotal('Luz') .. ' ' .. f:GetGastoEstadioAcumuladoTotal('luz') end)()",
         "600 0"},
        {"(function() f:InsertIngresoSponsor(1, 2, 3, 4) local r = f:GetIngresoSponsorSemana(0)\n"
         "  return r.championship .. r.weeklyObjective .. r.dailyVictory .. r.tShirt end)()",
         "1234"},
        {"f:GetGastoSalarioEmpleadosTotal(5) .. ' ' .. f:GetGastoSalarioEmpleadosSemana(0, 9)", "0 0"},
    });
    // Credits: a fourth books nothing, yet the rate rises again.
    m_tHost.Run("rates = {} for i = 1, 4 do f:InsertCredito(100000, 120000, 10) rates[i] = f:GetInteresCredito() end");
    ExpectAll({
        {"f:GetNumeroCreditos()", "3"},
        {"rates[4] >= rates[3] and rates[4] <= 7.5", "true"},
        {"f:GetCredito(0).cantidadRecibida .. ' ' .. f:GetCredito(0).cantidadADevolver", "100000 120000"},
        {"f:GetCredito(5).cantidadRecibida", "0"},
        {"(function() f:LiquidarCredito(3) return f:GetNumeroCreditos() end)()", "3"},
        {"(function() f:LiquidarCredito(0) return f:GetNumeroCreditos() end)()", "2"},
    });
    // A credit is the script's own copy; its weeks are written there only.
    ExpectAll({
        {"(function() local c = f:GetCredito(0) c.semanasRestantes = -1 c.semanasTotal = 3.7\n"
         "  return c.semanasRestantes .. ' ' .. c.semanasTotal .. ' ' .. f:GetCredito(0).semanasRestantes end)()",
         "-1 3 10"},
    });
    EXPECT_EQ(MessageFinanzas(m_tHost.Run("f.gastoAcumulado = 1")),
              "Can't modify a read-only property (CQvnFinanzasEquipo::gastoAcumulado)");
    EXPECT_EQ(MessageFinanzas(m_tHost.Run("f.semanas = 1")),
              "Can't modify a read-only property (QvnWrapFinanzas::semanas)");
    EXPECT_EQ(MessageFinanzas(m_tHost.Run("f:GetCredito(0).cantidadRecibida = 1")),
              "Can't modify a read-only property (SCredito::cantidadRecibida)");
}

TEST_F(QvnWrapFinanzasTest, AComputerClubAnswersZerosAndBooksNothing)
{
    m_tHost.Run("ai.dineroCaja = 500 ai:InsertCredito(1, 2, 3) ai:InsertIngresoTaquilla(5, 5, 'liga_es')\n"
                "ai:InsertGastoEstadio(5, 'x') ai:IncreaseInteresCredito() ai:LiquidarCredito(0)");
    ExpectAll({
        {"ai.dineroCaja .. ai.gastoAcumulado .. ai.ingresoAcumulado .. ai.cajaInicial .. ai.semanas .. ai.meses",
         "000000"},
        {"s(ai:GetFinanzasSemana()) .. s(ai:GetFinanzasSemana(0))", "nilnil"},
        {"ai:GetCredito(0).cantidadRecibida .. ai:GetCredito(0).semanasTotal", "00"},
        {"ai:GetInteresCredito() .. ai:GetNumeroCreditos()", "00"},
        {"#ai:GetIngresoVentaJugadoresTotal() .. #ai:GetGastoLesionesSemana(0) .. #ai:GetGastoSalarioJugadoresTotal()",
         "000"},
        {"ai:GetIngresoInternCopaEuropaGanado() .. ai:GetIngresoInternLigaEuropaPerdidoSemana(0)", "00"},
        {"ai:GetIngresoTVAcumuladoPosicion() .. ai:GetIngresoTVAcumuladoSemanaPosicion(3)", "00"},
        {"ai:GetIngresoSponsorTotal().tShirt .. ai:GetIngresoCreditoTotal(1).semanas", "00"},
    });
}

TEST_F(QvnWrapFinanzasTest, SheetsAndTheirRecordsAreHandlesThatStayChecked)
{
    m_tHost.Run("f:InsertGastoEstadio(100, 'Luz') f:InsertGastoEstadio(50, 'Agua')\n"
                "f:InsertIngresoComplementosEstadio(10, 20, 30, 'liga_es')\n"
                "sheet = f:GetFinanzasSemana() list = sheet:GetGastoEstadio() rec = list[2]");
    ExpectAll({
        {"#list .. ' ' .. list[1].concepto .. list[1].gasto .. ' ' .. rec.concepto .. rec.gasto", "2 Luz100 Agua50"},
        {"sheet:GetIngresoCafeteria('liga_es')", "20"},
        {"(function() local before = sheet.ingresoAcumulado sheet:SetIngresoCafeteria('liga_es', 99.9)\n"
         "  return sheet:GetIngresoCafeteria('liga_es') .. ' ' .. (sheet.ingresoAcumulado - before) end)()",
         "99 0"},
        {"sheet:GetIngresoCafeteria('no_such_cup') .. s(sheet:GetIngresoTaquilla('no_such_cup'))", "0nil"},
        {"sheet:GetIngresoTaquilla('liga_es').butacas", "0"},
        {"sheet:GetGastoEmpleado() .. sheet:GetGastoEmpleado(4) .. sheet:GetGastoEmpleado(5)", "000"},
        {"#sheet:GetIngresosVentaCesion() .. #sheet:GetGastoLesiones()", "00"},
        {"(function() rec.gasto = 1250.9 rec.concepto = 42 return rec.gasto .. rec.concepto .. ' ' ..\n"
         "  f:GetGastoAcumuladoSemana(0) end)()",
         "125042 150"},
    });
    EXPECT_EQ(MessageFinanzas(m_tHost.Run("sheet.ingresoTV = 1")),
              "Can't modify a read-only property (SQvnIngresosGastosSemana::ingresoTV)");
    // Ten more weeks booked: the sheets' array grows, the handles still read.
    for (uint32_t w = 1; w <= 10; ++w)
    {
        m_tCalendario.m_uSemana = w;
        m_tHost.Run("f:InsertGastoEstadio(1, 'Luz')");
    }
    ExpectAll({
        {"f.semanas", "11"},
        {"rec.concepto .. rec.gasto .. ' ' .. sheet.gastoAcumulado", "421250 150"},
        {"f:GetFinanzasSemana().gastoAcumulado .. ' ' .. s(f:GetFinanzasSemana(11))", "1 nil"},
        {"f:GetFinanzasSemana(nil).gastoAcumulado", "150"},
    });
    // A change of management: every handle names nothing, none reads freed memory.
    m_pUsuario->SetNoUser();
    m_pUsuario->SetUser(m_pUser.get());
    m_pUsuario->SetUserManaged();
    EXPECT_EQ(MessageFinanzas(m_tHost.Run("return sheet.gastoAcumulado")),
              "Null object reference (QvnWrapFinanzas::gastoAcumulado)");
    EXPECT_EQ(MessageFinanzas(m_tHost.Run("return rec.gasto")), "Null object reference (QvnWrapFinanzas::gasto)");
    EXPECT_EQ(MessageFinanzas(m_tHost.Run("return f.dineroCaja")),
              "Null object reference (QvnWrapFinanzas::dineroCaja)");
    EXPECT_EQ(MessageFinanzas(m_tHost.Run("return sheet:GetGastoEmpleado(0)")),
              "Null object reference (QvnWrapFinanzas::QvnWrapIngresosGastosSemana::GetGastoEmpleado)");
    // Owned copies live on.
    m_tHost.Run("collectgarbage()");
    EXPECT_EQ(m_tHost.Eval("Equipo.Get(1):GetFinanzas().dineroCaja"), "2000000");
}

TEST_F(QvnWrapFinanzasTest, EveryReaderAnswersAndMergedListsAddUpPerPlayer)
{
    CQvnJugador* a = Jugador(QVN_DEMARCACION_PORTERO, {50, 50, 50, 50, 50}, 1);
    CQvnJugador* b = Jugador(QVN_DEMARCACION_PORTERO, {50, 50, 50, 50, 50}, 1);
    CQvnJugador* c = Jugador(QVN_DEMARCACION_PORTERO, {50, 50, 50, 50, 50}, 1);
    CQvnFinanzasEquipo* f = m_pUsuario->GetFinanzas();
    f->InsertGastoSalarioJugador(a, 100);
    f->InsertGastoSalarioJugador(b, 50);
    f->InsertGastoDespidoJugador(30);
    m_tCalendario.m_uSemana = 1;
    f->InsertGastoSalarioJugador(b, 70);
    f->InsertGastoSalarioJugador(c, 10);
    m_tHost.Run("function ids(list) local t = {} for i, r in ipairs(list) do t[i] = r.cantidad end\n"
                "  return table.concat(t, ',') end");
    ExpectAll({
        {"ids(f:GetGastoSalarioJugadoresTotal())", "100,120,10"},
        {"ids(f:GetGastoSalarioJugadoresSemana(0))", "100,50"},
        {"f:GetGastoSalarioJugadoresAcumuladoSemana(0) .. ' ' .. f:GetGastoDespidoJugadoresAcumuladoSemana(0)",
         "180 30"},
        {"f:GetGastoSalarioJugadoresSemana(0)[1].jugador == nil", "false"},
        {"#f:GetGastoSalarioJugadoresSemana(2)", "0"},
    });
    // Every reader, on either club, answers without an error; on the computer
    // club every answer is 0, nil, an empty list or a record of zeros, but for
    // the largest credit of a level, which is the same for every club.
    m_tHost.Run("function zero(v)\n"
                "  if v == nil then return true end if type(v) == 'number' then return v == 0 end\n"
                "  if type(v) ~= 'table' then return false end\n"
                "  local mt = getmetatable(v)\n"
                "  if mt and mt._getters then for k, g in pairs(mt._getters) do\n"
                "    local x = g(v) if x ~= nil and x ~= 0 and x ~= false then return false end end return true end\n"
                "  return #v == 0 end\n"
                "function readers(obj) local n, bad = 0, {} for k, m in pairs(Finanzas) do\n"
                "  if type(m) == 'function' and k:sub(1, 3) == 'Get' and k:sub(1, 4) ~= 'Get_' then\n"
                "    n = n + 1 local ok, v = pcall(m, obj, 0, 'liga_es')\n"
                "    if not ok or (obj == ai and not zero(v)) then bad[#bad + 1] = k end end end\n"
                "  table.sort(bad) return n .. ' ' .. table.concat(bad, ',') end");
    ExpectAll({
        {"readers(ai)", "90 GetMaximoCredito"},
        {"readers(f)", "90 "},
    });
}
