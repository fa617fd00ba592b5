#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "club/ClubTestWorld.h"
#include "club/QvnFinanzasEquipo.h"
#include "club/ports/QvnSponsorPort.h"
#include "game/QvnMain.h"
#include "game/QvnUser.h"
#include "support/TraceCapture.h"

namespace {
// An error's text without the place the host puts before it.
std::string Message(const std::string& error)
{
    const size_t at = error.rfind("]:");
    if (at == std::string::npos)
        return error;
    const size_t start = error.find(": ", at);
    return start == std::string::npos ? error : error.substr(start + 2);
}

// The classes the club's members push or take that other bindings define:
// a bare class of that name when none is registered, so that objects of it
// pass the class check.
void EnsureClasses(lua_State* L)
{
    for (const char* name : {"Jugador", "Partido", "User", "Tactica"})
    {
        luaL_newmetatable(L, name);
        lua_pop(L, 1);
    }
}

struct SCaseEquipo
{
    const char* expression;
    std::string expected;
};

class QvnWrapEquipoTest : public ClubWorld
{
protected:
    void SetUp() override
    {
        ClubWorld::SetUp();
        EnsureClasses(m_tHost.L());
        QvnSetSponsorPort(&m_tSponsor);
        // s(v) is the value's text; J(e, i) the squad player at index i.
        ASSERT_EQ(m_tHost.Run("function s(v) return tostring(v) end\n"
                              "function ids(list) local t = {} for i, j in ipairs(list) do\n"
                              "  t[i] = Equipo.Get(1):GetTitularidadJugador(j) end return table.concat(t, ',') end\n"),
                  "");
    }

    // A club of id with n squad players (shirts 1..n) and the given youth players.
    CQvnEquipo* Club(int32_t id, uint32_t n, uint32_t juveniles = 0)
    {
        CQvnEquipo* e = Equipo(id);
        for (uint32_t i = 0; i < n; ++i)
        {
            CQvnJugador* j = Jugador(QVN_DEMARCACION_CENTRALIZQUIERDO, {60, 60, 60, 60, 60}, id);
            j->m_uDorsal = static_cast<uint8_t>(i + 1);
            e->m_arrJugadores.Append(j);
        }
        for (uint32_t i = 0; i < juveniles; ++i)
        {
            CQvnJugador* j = Jugador(QVN_DEMARCACION_CENTRALIZQUIERDO, {40, 40, 40, 40, 40}, id);
            j->m_uDorsal = static_cast<uint8_t>(i + 1);
            j->m_bJuvenil = true;
            e->m_arrJuveniles.Append(j);
        }
        return e;
    }

    void ExpectAll(const std::vector<SCaseEquipo>& cases)
    {
        for (const SCaseEquipo& c : cases)
            EXPECT_EQ(m_tHost.Eval(c.expression), c.expected) << c.expression;
    }

    CRecordingSponsorPort m_tSponsor;
};

// The real game object answers the class functions and the walk.
class QvnWrapEquipoMainTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_tHost.Start();
        ASSERT_EQ(m_tHost.Run(kClubTestScripts), "");
        EnsureClasses(m_tHost.L());
        g_pQvnMain = &m_main;
        for (int32_t id : {30, 10, 20})
            m_main.m_mapEquipos[id] = new CQvnEquipo(id);
        m_main.m_pEquipoLibres = new CQvnEquipo(0);
        ASSERT_EQ(m_tHost.Run("function s(v) return tostring(v) end"), "");
    }
    void TearDown() override { g_pQvnMain = nullptr; }

    void ExpectAll(const std::vector<SCaseEquipo>& cases)
    {
        for (const SCaseEquipo& c : cases)
            EXPECT_EQ(m_tHost.Eval(c.expression), c.expected) << c.expression;
    }
    void Remove(int32_t id)
    {
        delete m_main.m_mapEquipos[id];
        m_main.m_mapEquipos.erase(id);
    }

    CLuaTestHost m_tHost;
    CQvnMain m_main;
};
} // namespace

TEST_F(QvnWrapEquipoMainTest, GetAndExistsFindClubsByIdAndTraceUnknownOnes)
{
    struct SFind
    {
        const char* args;
        std::string get, exists;
        int traces;
    };
    const SFind cases[] = {
        {"0", "0", "true", 0},   {"-1", "nil", "false", 0}, {"12345", "nil", "false", 1},
        {"nil", "0", "true", 0}, {"20", "20", "true", 0},   {"'10'", "10", "true", 0},
    };
    for (const SFind& c : cases)
    {
        CTraceCapture trace;
        const std::string a = c.args;
        EXPECT_EQ(m_tHost.Eval("(function() local e = Equipo.Get(" + a + ") return e and e.id end)()"), c.get) << a;
        EXPECT_EQ(m_tHost.Eval("Equipo.Exists(" + a + ")"), c.exists) << a;
        int lines = 0;
        for (const std::string& line : trace.Lines())
            lines += line.find("#?WARN: El equipo [12345] no est\xE1 en la lista de equipos") != std::string::npos;
        EXPECT_EQ(lines, 2 * c.traces) << a;
    }
    // No argument at all: the conversion's assert once, and the free agents.
    CLuaTestHost::Asserts().clear();
    EXPECT_EQ(m_tHost.Eval("Equipo.Get().id"), "0");
    ASSERT_EQ(CLuaTestHost::Asserts().size(), 1u);
    EXPECT_EQ(CLuaTestHost::Asserts()[0], "CLuaParam::operator uint - No hay datos en la pila");
    EXPECT_EQ(m_tHost.Eval("Equipo.GetCurrent()"), "nil");
}

TEST_F(QvnWrapEquipoMainTest, IteratorsWalkIdsInOrderWithoutTheFreeAgents)
{
    m_tHost.Run("function walk(it) local t = {} local e = it:Next() while e do t[#t + 1] = e.id e = it:Next() end\n"
                "  return table.concat(t, ',') end\n");
    ExpectAll({
        {"walk(ItMapEquipos.New())", "10,20,30"},
        {"walk(ItMapEquipos.New(5, 'x'))", "10,20,30"},
        // Get stays; Next moves; two iterators move on their own.
        {"(function() local a, b = ItMapEquipos.New(), ItMapEquipos.New() a:Next()\n"
         "  return a:Get().id .. a:Get().id .. b:Get().id .. a:Next().id .. b:Next().id end)()",
         "2020102010"},
        {"(function() local a = ItMapEquipos.New() walk(a) return s(a:Next()) .. s(a:Get()) end)()", "nilnil"},
    });
    // A club removed meanwhile is skipped, never read.
    m_tHost.Run("it = ItMapEquipos.New() first = it:Next().id");
    Remove(20);
    EXPECT_EQ(m_tHost.Eval("first .. ',' .. it:Next().id .. ',' .. s(it:Next())"), "10,30,nil");
    EXPECT_EQ(Message(m_tHost.Run("ItMapEquipos.Get(nil)")),
              "Null object reference (QvnWrapEquipo::QvnWrapItMapEquipos::Access)");
    Remove(10);
    Remove(30);
    EXPECT_EQ(m_tHost.Eval("s(ItMapEquipos.New():Next())"), "nil");
}

TEST_F(QvnWrapEquipoTest, SquadCountsFollowTheSquadSize)
{
    struct SCount
    {
        uint32_t n;
        const char* expected;
    };
    const SCount cases[] = {{25, "25 7 7 25"}, {15, "15 4 0 15"}, {9, "9 0 0 9"}, {0, "0 0 0 0"}};
    int32_t id = 1;
    for (const SCount& c : cases)
    {
        Club(id, c.n);
        const std::string e = "Equipo.Get(" + std::to_string(id) + ")";
        EXPECT_EQ(m_tHost.Eval(e + ".numJugadores .. ' ' .. " + e + ".numJugadoresSuplentes .. ' ' .. " + e +
                               ".numJugadoresNoConvocados .. ' ' .. #" + e + ".jugadores"),
                  c.expected)
            << c.n;
        ++id;
    }
    // An empty squad's mean quality is 0, and so are shares of no strength.
    EXPECT_EQ(m_tHost.Eval("Equipo.Get(4).calidadPlantilla .. ' ' .. Equipo.Get(4).proporcionMediocampo"), "0 0");
}

TEST_F(QvnWrapEquipoTest, LineUpPlacesMatchTheListAndChangeAsAsked)
{
    Club(1, 15, 2);
    CQvnJugador* fuera = Jugador(QVN_DEMARCACION_CENTRALIZQUIERDO, {50, 50, 50, 50, 50}, 2);
    fuera->m_uDorsal = 7;
    m_tHost.Run("e = Equipo.Get(1) list = e.jugadores");
    ExpectAll({
        {"ids(list)", "0,1,2,3,4,5,6,7,8,9,10,11,12,13,14"},
        {"e:GetTitularidadJugador(e:GetJugadorPorTitularidad(3))", "3"},
        {"s(e:GetJugadorPorTitularidad(15))", "nil"},
        {"s(e:GetJugadorPorTitularidad(-1))", "nil"},
        {"e:GetTitularidadJugador(e.juveniles[1])", "-1"},
        {"e:EstaEnJuveniles(e.juveniles[1])", "true"},
        {"s(e:GetJuvenilesBucket(10))", "nil"},
    });
    // Swapping two places changes only those two.
    m_tHost.Run("a, b = list[2], list[9] e:SwapTitularidades(a, b)");
    EXPECT_EQ(m_tHost.Eval("ids(list)"), "0,8,2,3,4,5,6,7,1,9,10,11,12,13,14");
    // A youth player, or one of another club, has no place to swap with.
    const std::string before = m_tHost.Eval("ids(list)");
    m_tHost.Run("e:SwapTitularidades(list[1], e.juveniles[1])");
    EXPECT_EQ(m_tHost.Eval("ids(list)"), before);
    EXPECT_EQ(Message(m_tHost.Run("e:SwapTitularidades(list[1], nil)")),
              "Null object reference (QvnWrapEquipo::QvnWrapEquipo::SwapTitularidades)");
    EXPECT_EQ(m_tHost.Eval("ids(list)"), before);
    // Removing a substitute: true, then false; the squad is one shorter.
    ExpectAll({
        {"e:RemoveJugador(list[14])", "true"},
        {"e.numJugadores", "14"},
        {"e:RemoveJugador(list[14])", "false"},
    });
    // An outsider wearing a taken shirt joins last with the lowest free one;
    // adding him again changes nothing.
    Equipo(2)->m_arrJugadores.Append(fuera);
    m_tHost.Run("outsider = Equipo.Get(2).jugadores[1]");
    ExpectAll({
        {"e:EstaEnJuveniles(outsider)", "false"},
        {"(function() e:AddJugador(outsider) e:AddJugador(outsider) return e.numJugadores end)()", "15"},
        {"e:GetTitularidadJugador(outsider)", "14"},
        {"e:GetJugadorPorDorsal(14) == nil", "false"},
        {"s(e:GetJugadorPorDorsal(263))", "nil"},
        {"e:GetTitularidadJugador(e:GetJugadorPorDorsal(7))", "6"},
        {"e:EstaEnJuveniles(e:GetJugadorPorDorsal(1, true))", "true"},
        {"s(e:GetJugadorPorDorsal(7, true))", "nil"},
    });
    EXPECT_EQ(fuera->m_uDorsal, 14);
}

TEST_F(QvnWrapEquipoTest, ObjectivesFollowTheTier)
{
    struct STier
    {
        int32_t tipo;
        uint32_t posicion;
        const char* expected; // objetivo, objetivoCopa, objetivoCopaEuropa, objetivoLigaEuropa
    };
    const STier cases[] = {
        {0, 1, "0 1 2 1"},  {0, 5, "1 1 2 1"},    {1, 0, "2 2 3 2"},    {2, 0, "4 3 13 3"},
        {3, 0, "5 4 13 4"}, {5, 0, "5 13 13 13"}, {9, 0, "5 13 13 13"},
    };
    for (const STier& c : cases)
    {
        CQvnEquipo* e = Equipo(1);
        e->m_iTipo = c.tipo;
        e->m_uPosicionCalidad = c.posicion;
        EXPECT_EQ(
            m_tHost.Eval("(function() local e = Equipo.Get(1) return e.objetivo .. ' ' .. e.objetivoCopa .. ' ' ..\n"
                         "  e.objetivoCopaEuropa .. ' ' .. e.objetivoLigaEuropa end)()"),
            c.expected)
            << c.tipo;
        EXPECT_EQ(m_tHost.Eval("Equipo.Get(1).tipo"), std::to_string(c.tipo));
    }
}

TEST_F(QvnWrapEquipoTest, ErrorsNameTheMemberAndChangeNothing)
{
    CQvnEquipo* e = Club(1, 3);
    e->m_sNombreLargo = CQvEString("Club Uno");
    m_tHost.Run("e = Equipo.Get(1)");
    struct SError
    {
        const char* chunk;
        const char* error;
    };
    const SError cases[] = {
        {"e.id = 5", "Can't modify a read-only property (CQvnEquipo::id)"},
        {"e.jugadores = {}", "Can't modify a read-only property (QvnWrapEquipo::jugadores)"},
        {"e.estadio = 1", "Can't modify a read-only property (QvnWrapEquipo::estadio)"},
        {"e.calidad = 1", "Can't modify a read-only property (CQvnEquipo::calidad)"},
        {"Equipo.Get_nombreEntrenador(nil)",
         "Null object reference (QvnWrapEquipo::QvnWrapEquipo::Get_nombreEntrenador)"},
        {"Equipo.Get_nombre(nil)", "Null object reference (QvnWrapEquipo::nombre)"},
        {"Equipo.Get_calidad(nil)", "Null object reference (QvnWrapEquipo::calidad)"},
        {"Equipo.Get_frameLayout(nil)", "Null object reference (QvnWrapEquipo::QvnWrapEquipo::Get_frameLayout)"},
        {"Equipo.IsUserManaged(nil)", "Null object reference (QvnWrapEquipo::QvnWrapEquipo::IsUserManaged)"},
        {"Equipo.Get_userManaged(nil)", "Null object reference (QvnWrapEquipo::userManaged)"},
        {"e:GetRendimientoJugador(nil)", "Null object reference (QvnWrapEquipo::QvnWrapEquipo::GetRendimientoJugador)"},
        {"Equipo.GetParametroLanzamiento()",
         "Null object reference (QvnWrapEquipo::QvnWrapEquipo::GetParametroLanzamiento)"},
        {"e.tactica = nil", "Null object reference (QvnWrapEquipo::QvnWrapEquipo::Set_tactica)"},
    };
    for (const SError& c : cases)
    {
        const std::string error = m_tHost.Run(c.chunk);
        EXPECT_NE(error.find(c.error), std::string::npos) << c.chunk << " gave " << error;
    }
    // A club passed where a player is expected is an argument error.
    EXPECT_NE(m_tHost.Run("e:RemoveJugador(e)").find("Jugador expected"), std::string::npos);
    EXPECT_NE(m_tHost.Run("e.nombre = nil").find("string expected"), std::string::npos);
    ExpectAll({
        {"e.nombre", "Club Uno"},
        {"e.numJugadores", "3"},
        {"(function() e.nombre = 12 return e.nombre end)()", "12"},
        {"(function() e.pais = 3 return e.pais end)()", "3"},
        {"s(e.stadium)", "nil"},
        {"s(e.nombreEstadio)", "nil"},
        {"e.estadio == e.stadium", "true"},
        {"type(e.stats)", "table"},
        {"e.stats == e.stats", "true"},
    });
}

TEST_F(QvnWrapEquipoTest, ManagementSwitchesTheFinancesAndTheSponsor)
{
    CQvnEquipo* e = Club(1, 11);
    e->m_dPresupuestoInicial = 12.5;
    CQvnUser user;
    m_tHost.Run("e = Equipo.Get(1) old = e:GetFinanzas()");
    // No manager: nothing to undo or hand over.
    const CQvnFinanzasEquipo* antes = e->GetFinanzas();
    m_tHost.Run("e:SetNoUser() e:SetUserManaged()");
    EXPECT_EQ(e->GetFinanzas(), antes);
    EXPECT_TRUE(m_tSponsor.m_vLlamadas.empty());
    // Linked: the same finances; then the user's club: new ones with the budget as cash.
    e->SetUser(&user);
    ExpectAll({
        {"e.userManaged", "true"},
        {"old.dineroCaja", "0"},
        {"(function() e:SetUserManaged() return e:GetFinanzas().dineroCaja end)()", "12500000"},
        {"e:GetFinanzas().cajaInicial", "12500000"},
    });
    // The finances taken before the change name nothing now.
    EXPECT_EQ(Message(m_tHost.Run("return old.dineroCaja")), "Null object reference (QvnWrapFinanzas::dineroCaja)");
    EXPECT_EQ(Message(m_tHost.Run("return old:GetCredito(0)")),
              "Null object reference (QvnWrapFinanzas::QvnWrapFinanzas::GetCredito)");
    m_tHost.Run("mine = e:GetFinanzas() collectgarbage()");
    m_tHost.Run("e:SetNoUser()");
    ASSERT_EQ(m_tSponsor.m_vLlamadas.size(), 2u);
    EXPECT_EQ(m_tSponsor.m_vLlamadas[0].metodo, "ResetSponsor");
    EXPECT_EQ(m_tSponsor.m_vLlamadas[1].metodo, "GenerateSponsorsSeason");
    EXPECT_EQ(m_tSponsor.m_vLlamadas[0].user, &user);
    ExpectAll({
        {"e.userManaged", "false"},
        {"s(e.user)", "nil"},
        {"e:GetFinanzas().dineroCaja", "0"},
    });
    EXPECT_EQ(Message(m_tHost.Run("return mine.dineroCaja")), "Null object reference (QvnWrapFinanzas::dineroCaja)");
}

TEST_F(QvnWrapEquipoTest, TrainingPlanAssignsCardsAndFavourites)
{
    CQvnEquipo* e = Club(1, 11);
    m_tClub.m_iDiasProximo = 2;
    m_tHost.Run("t = Equipo.Get(1):GetEntrenamientoColectivo()\n"
                "function list(v) return table.concat(v, ',') end");
    ExpectAll({
        {"t.totalSesionesDisponible", "2"},
        {"t.totalSesionesExtra", "0"},
        {"(function() t:SetSesion(3, true) t:SetSesion(3, true) t:SetSesion(7, true) t:SetSesion(5, true)\n"
         "  return t.totalSesionesAsignadas end)()",
         "2"},
        {"t:IsSesionAsignada(7) and not t:IsSesionAsignada(5)", "true"},
        {"(function() t:SetCartas() return list(t:GetCartas()) end)()", "3,3,7,7"},
        {"(function() t:SetCartas(true) return list(t:GetCartas()) .. ' ' .. t:GetNumCartas(3) end)()", "3,7 1"},
        {"(function() t:SetCartas() return s(t:ConsumirCarta(3)) .. s(t:ConsumirCarta(3)) .. s(t:ConsumirCarta(3))\n"
         "  .. t:GetNumCartas(3) end)()",
         "truetruefalse0"},
        {"(function() t:SetSesion(7) return t.totalSesionesAsignadas end)()", "1"},
        {"list(t:GetFavourites())", "0,1,2,3,4"},
        {"list(t:GetFavourites(0))", ""},
        {"list(t:GetFavourites(-1))", "0,1,2,3,4,5,6,7,8,9"},
    });
    EXPECT_EQ(Message(m_tHost.Run("t.totalSesionesExtra = 1")),
              "Can't modify a read-only property (QvnWrapEquipo::totalSesionesExtra)");
    EXPECT_EQ(Message(m_tHost.Run("EntrenamientoColectivo.GetCartas(nil)")),
              "Null object reference (QvnWrapEquipo::QvnWrapEntrenamientoColectivo::GetCartas)");
    // After the match each assigned kind counts one use; favourites list the
    // most used first, ties in the order they were first used.
    e->m_tEntrenamientoColectivo.Update();
    m_tHost.Run("t:SetSesion(2, true) t:SetSesion(3, true)");
    e->m_tEntrenamientoColectivo.Update();
    ExpectAll({
        {"list(t:GetFavourites())", "3,2,0,1,4"},
        {"list(t:GetFavourites(1))", "3"},
        {"list(t:GetFavourites(-1))", "3,2,0,1,4,5,6,7,8,9"},
    });
}

TEST_F(QvnWrapEquipoTest, ClubEventsReachTheScriptsOnlyWhenHandled)
{
    // The free agents' club: the end of a match runs nothing else for it.
    CQvnEquipo* e = Equipo(0);
    const size_t before = CLuaTestHost::ErrorCount();
    // No handler, or an empty one: nothing is called.
    e->OnEndPartido(nullptr);
    m_tHost.Run("function Equipo:CallEvent(name, partido) end");
    e->OnEndPartido(nullptr);
    EXPECT_EQ(CLuaTestHost::ErrorCount(), before);
    m_tHost.Run("events = {} function Equipo:CallEvent(name, partido)\n"
                "  events[#events + 1] = self.id .. ':' .. name .. ':' .. tostring(partido) end");
    e->OnEndPartido(nullptr);
    EXPECT_EQ(m_tHost.Eval("table.concat(events, ' ')"), "0:OnEndPartido:nil");
    // A handler's error is reported and the season goes on.
    m_tHost.Run("function Equipo:CallEvent(name) error('handler fails') end");
    const size_t errors = CLuaTestHost::ErrorCount();
    e->OnEndPartido(nullptr);
    EXPECT_EQ(CLuaTestHost::ErrorCount(), errors + 1);
}

TEST_F(QvnWrapEquipoTest, ClassesRegisterTheirMembersAndHelp)
{
    m_tHost.Run("function count(name)\n"
                "  local cls, f, g, h = _G[name], 0, 0, 0\n"
                "  for k, v in pairs(cls) do\n"
                "    if type(v) == 'function' and k ~= '__index' and k ~= '__newindex' then f = f + 1 end end\n"
                "  if cls._getters then for k in pairs(cls._getters) do g = g + 1 end else g = -1 end\n"
                "  for k in pairs(QvnHelp) do if type(k) == 'string' and k:sub(1, #name + 1) == name .. '.' then\n"
                "    h = h + 1 end end\n"
                "  return f .. ' ' .. g .. ' ' .. h end");
    // Functions are the methods with __gc and the class functions.
    ExpectAll({
        {"count('Equipo')", "131 48 82"},
        {"count('EntrenamientoColectivo')", "14 3 10"},
        {"count('ItMapEquipos')", "4 -1 3"},
        {"count('Finanzas')", "112 6 105"},
        {"count('IngresosGastos')", "26 6 19"},
        {"count('Credito')", "13 6 6"},
        {"count('GastoEstadio')", "5 2 2"},
        {"count('GastoSalarioEmpleado')", "3 1 1"},
        {"table.concat(QvnHelp['Equipo.GetRendimientoJugador'], '|')",
         "(jugador)|(jugador, demarcacion, penalizarLesiones = true, bonoCartas = true)"},
        {"#QvnHelp['Equipo.id'] .. QvnHelp['Equipo.id'][1]", "1"},
        {"s(QvnHelp['Equipo.__gc'])", "nil"},
    });
}
