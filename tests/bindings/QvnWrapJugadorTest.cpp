#include <gtest/gtest.h>

#include <string>

#include "Lua/Lua/LuaParams.h"
#include "Lua/QvnLua2JObject.h"
#include "club/ClubTestWorld.h"
#include "club/ports/QvnMatchPort.h"
#include "core/QvETranslate.h"
#include "game/QvnMain.h"
#include "matchsim/QvnPartido.h"

namespace {
// The current match and its card facts, as the game's host answers them.
class CTestMatchPort : public IQvnMatchPort
{
public:
    const CQvnPartido* GetPartidoActual() override { return m_pActual; }
    const SQvnMatchFacts* GetHechosPartido(const CQvnPartido* partido) override
    {
        return partido ? &m_tHechos : nullptr;
    }
    const CQvnPartido* m_pActual = nullptr;
    SQvnMatchFacts m_tHechos;
};

class QvnWrapJugadorTest : public ClubWorld
{
protected:
    void SetUp() override
    {
        ClubWorld::SetUp();
        // The match class of the scripts' side: its objects pass the class check.
        luaL_newmetatable(m_tHost.L(), "Partido");
        lua_pop(m_tHost.L(), 1);
        QvnSetMatchPort(&m_tMatch);
    }

    void TearDown() override
    {
        QvnSetMatchPort(&m_tClub);
        CQvETranslateTable::Get().Clear();
        ClubWorld::TearDown();
    }

    // The object as the Lua global `name`, pushed as the program pushes it.
    void Expose(const char* name, void* object, const char* className)
    {
        CLuaParams p(m_tHost.L(), lua_gettop(m_tHost.L()), 1, false, 0);
        LuaPushObject(p, object, className);
        lua_setglobal(m_tHost.L(), name);
    }

    std::string Error(const std::string& chunk) { return m_tHost.Run(chunk); }

    CTestMatchPort m_tMatch;
};

struct SCaseJugador
{
    const char* expression;
    const char* expected;
};

void ExpectAll(CLuaTestHost& host, std::initializer_list<SCaseJugador> cases)
{
    for (const SCaseJugador& c : cases)
        EXPECT_EQ(host.Eval(c.expression), c.expected) << c.expression;
}
} // namespace

TEST_F(QvnWrapJugadorTest, AttributesCapAt99WithoutAFloor)
{
    CQvnJugador* a = Jugador(QVN_DEMARCACION_CENTRALDERECHO, {60, 95, 60, 60, 60});
    a->m_aParametros[E_PARAM_DEFENSA].mod = 10;
    a->m_aParametros[E_PARAM_DEFENSA].db = 150;
    a->m_aParametros[E_PARAM_DEFENSA].semanas = -2;
    CQvnJugador* b = Jugador(QVN_DEMARCACION_CENTRALDERECHO, {60, 40, 60, 60, 60});
    b->m_aParametros[E_PARAM_DEFENSA].mod = -50;
    Expose("a", a, "Jugador");
    Expose("b", b, "Jugador");
    ExpectAll(m_tHost, {{"a.defensa", "99"},
                        {"a.defensaPrevia", "95"},
                        {"a.defensaDB", "99"},
                        {"a.semanasEntrenadoDefensa", "-2"},
                        {"b.defensa", "-10"},
                        {"b.defensaPrevia", "40"},
                        {"a.velocidad .. ' ' .. a.pase .. ' ' .. a.regate .. ' ' .. a.tiro .. ' ' .. a.agresividad",
                         "60 60 60 60 50"},
                        {"a:GetCalidad() == a.calidad and a:GetCalidadDB() == a.calidadDB", "true"},
                        {"a:GetCalidad(nil)", "0"}});
    EXPECT_NE(Error("a.defensa = 3").find("Can't modify a read-only property (CQvnJugador::defensa)"),
              std::string::npos);
    EXPECT_NE(Error("a.defensaPrevia = 3").find("Can't modify a read-only property (QvnWrapJugador::defensaPrevia)"),
              std::string::npos);
    EXPECT_NE(Error("Jugador.Get_defensaPrevia(nil)")
                  .find("Null object reference "
                        "(QvnWrapJugador::QvnWrapJugador::Get_defensaPrevia)"),
              std::string::npos);
    EXPECT_NE(Error("Jugador.Get_id()").find("Null object reference (QvnWrapJugador::id)"), std::string::npos);
}

TEST_F(QvnWrapJugadorTest, SettersKeepTheLowBitsAndSlotsFillInOrder)
{
    CQvnJugador* j = Jugador(QVN_DEMARCACION_DELANTEROCENTRO, {60, 60, 60, 60, 60});
    j->m_aDemarcaciones[1] = QVN_DEMARCACION_INDEFINIDA;
    Expose("j", j, "Jugador");
    ASSERT_EQ(Error("j.altura = 300 j.peso = 256 j.pais = 70000 j.dorsal = -1 j.extraComunitario = 0 j.rol = 7 "
                    "j.nombre = 12"),
              "");
    EXPECT_EQ(j->m_uAltura, 44);
    EXPECT_EQ(j->m_uPeso, 0);
    EXPECT_EQ(j->m_uPais, 4464);
    EXPECT_EQ(j->m_uDorsal, 255);
    EXPECT_TRUE(j->m_bExtracomunitario);
    EXPECT_EQ(j->m_iRol, 7);
    EXPECT_STREQ(j->m_sNombreL.c_str(), "12");
    ExpectAll(m_tHost, {{"j:GetDemarcacion(1)", "262144"},
                        {"j:GetDemarcacion(2)", "262144"},
                        {"j:GetDemarcacion(4)", "nil"},
                        {"j:GetDemarcacion(-1)", "nil"},
                        {"j:SeDesenvuelveEnDemarcacion(0x900)", "false"},
                        {"j:AddDemarcacion(0x800)", "true"},
                        {"j:GetDemarcacion(1)", "2048"},
                        {"j:AddDemarcacion(0x800) and j:AddDemarcacion(0x40)", "true"},
                        {"j:AddDemarcacion(0x10)", "false"},
                        {"j.defaultDemarcacion", "256"}});
    EXPECT_NE(Error("j.nombre = {}").find("string expected"), std::string::npos);
    EXPECT_NE(Error("j.fechaNacimiento = nil")
                  .find("Null object reference "
                        "(QvnWrapJugador::QvnWrapJugador::Set_fechaNacimiento)"),
              std::string::npos);
    ASSERT_EQ(Error("local d = j.fechaNacimiento d:AddToYear(-3)"), "");
    EXPECT_EQ(j->m_tFechaNac.Year(), 1984);
    ASSERT_EQ(Error("j.fechaNacimiento = Date.New(2, 3, 1990)"), "");
    EXPECT_EQ(j->m_tFechaNac.Month(), 3);
    // A computer club's footballer raises no message; the trait's name must be a text.
    Equipo(1);
    EXPECT_EQ(Error("j:AddTraitSIPMsg('trotamundos')"), "");
    EXPECT_NE(Error("j:AddTraitSIPMsg()").find("string expected"), std::string::npos);
}

TEST_F(QvnWrapJugadorTest, RankNamesComeFromTheirKeys)
{
    const char* keys[] = {"ESTRELLA_MUNDIAL",  "CRACK", "PORTERO_CRACK", "AS",      "SUPERCLASE", "JUGON",
                          "PORTERO_PORTERAZO", "IDOLO", "JOVEN_PROMESA", "JUVENIL", "VETERANO",   "NORMAL",
                          "PORTERO_NORMAL"};
    CQvETranslateTable& t = CQvETranslateTable::Get();
    t.Clear();
    for (const char* k : keys)
        t.Insert(CQvEString::FromFormat("PLAYER_RANK_%s", k), CQvEString::FromFormat("<%s>", k));
    CQvnJugador* j = Jugador(QVN_DEMARCACION_DELANTEROCENTRO, {60, 60, 60, 60, 60});
    Expose("j", j, "Jugador");
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(m_tHost.Eval("j:GetRankName(" + std::to_string(i) + ")"), std::string("<") + keys[i] + ">");
    ExpectAll(m_tHost, {{"j:GetRankName(11)", "<NORMAL>"},
                        {"j:GetRankName(13)", "<NORMAL>"},
                        {"j:GetRankName(-5)", "<NORMAL>"},
                        {"j:GetRankName(nil)", "<ESTRELLA_MUNDIAL>"},
                        {"j:GetRankName(5)", "<JUGON>"},
                        {"j:GetRankName() == j.rankName and j:GetRankName(-1) == j.rankName", "true"},
                        {"PlayerRank.RANK_PORTERO_NORMAL .. ' ' .. PlayerRank.RANK_NORMAL", "12 11"},
                        {"j.rank == j:GetRank()", "true"}});
}

TEST_F(QvnWrapJugadorTest, AvailabilityFollowsInjuriesSuspensionsAndCards)
{
    CQvnJugador* j = Jugador(QVN_DEMARCACION_DELANTEROCENTRO, {60, 60, 60, 60, 60});
    Expose("j", j, "Jugador");
    j->GetSancion("amistosa").jornadas = 1;
    ExpectAll(m_tHost, {{"j:IsSancionado('amistosa')", "true"}, {"j:CanPlay('amistosa')", "true"}});
    j->GetSancion("liga_es").jornadas = 1;
    EXPECT_EQ(m_tHost.Eval("j:CanPlay('liga_es')"), "false");

    CQvnJugador* youth = Jugador(QVN_DEMARCACION_DELANTEROCENTRO, {60, 60, 60, 60, 60});
    youth->m_bJuvenil = true;
    youth->m_pStats->Set("PartidosJugados", 20);
    Expose("y", youth, "Jugador");
    EXPECT_EQ(m_tHost.Eval("y:CanPlay('copa_es')"), "false");

    CQvnPartido partido;
    Expose("m", &partido, "Partido");
    // Card states 0 (two yellows), 1 (red), 2 (booked), 3 (none).
    struct
    {
        bool expulsado, roja, amarilla;
        const char* canPlay;
        const char* expulsadoLua;
    } states[] = {{true, false, true, "false", "false"},
                  {true, true, false, "false", "true"},
                  {false, false, true, "true", "false"},
                  {false, false, false, "true", "false"}};
    for (const auto& s : states)
    {
        m_tMatch.m_tHechos = SQvnMatchFacts();
        if (s.expulsado)
            m_tMatch.m_tHechos.expulsados.push_back(j);
        if (s.roja)
            m_tMatch.m_tHechos.rojas.push_back(j);
        if (s.amarilla)
            m_tMatch.m_tHechos.amarillas.push_back(j);
        EXPECT_EQ(m_tHost.Eval("j:CanPlayPartido(m)"), s.canPlay);
        EXPECT_EQ(m_tHost.Eval("j:IsExpulsadoPartido(m)"), s.expulsadoLua);
    }
    EXPECT_NE(
        Error("j:CanPlayPartido(nil)").find("Null object reference (QvnWrapJugador::QvnWrapJugador::CanPlayPartido)"),
        std::string::npos);
    // A footballer is not a match.
    EXPECT_NE(Error("j:CanPlayPartido(j)").find("Partido expected, got Jugador"), std::string::npos);
}

TEST_F(QvnWrapJugadorTest, TableStatusShowsInjuriesSuspensionsAndArrows)
{
    CQvETranslateTable& t = CQvETranslateTable::Get();
    t.Clear();
    t.Insert(CQvEString("TABLA_TITULARES_LESIONADO"), CQvEString("%d dias"));
    t.Insert(CQvEString("TABLA_TITULARES_LESIONADO_SING"), CQvEString("%d dia"));
    t.Insert(CQvEString("TABLA_TITULARES_SANCIONADO"), CQvEString("%s partidos")); // takes no number: the key shows
    t.Insert(CQvEString("TABLA_TITULARES_SANCIONADO_SING"), CQvEString("%d partido"));
    t.Insert(CQvEString("TABLA_TITULARES_EXPULSADO"), CQvEString("Expulsado"));
    CQvnJugador* j = Jugador(QVN_DEMARCACION_DELANTEROCENTRO, {60, 60, 60, 60, 60});
    Expose("j", j, "Jugador");
    const std::string status = "(function(s) return s.semanas .. '|' .. s.text .. '|' .. s.icon .. '|' .. s.arrow "
                               "end)(j:GetTableStatus(%s))";
    auto Status = [&](const char* flag) {
        std::string e = status;
        e.replace(e.find("%s"), 2, flag);
        return m_tHost.Eval(e);
    };
    // No current match: fit, nothing shown, whatever the flag.
    EXPECT_EQ(Status(""), "0|||");
    EXPECT_EQ(Status("true"), "0|||");

    CQvnPartido partido;
    partido.Init(CQvnDate(1, 9, 2012), 1, 2, CQvnPartido::FLAG_LIGA, "liga_es", 1);
    m_tMatch.m_pActual = &partido;
    EXPECT_EQ(Status(""), "0|||");
    SSancion& record = j->GetSancion("liga_es");
    struct
    {
        int32_t reason;
        uint32_t jornadas, amarillas;
        const char* expected;
    } suspensions[] = {
        {1, 1, 0, "1|1 partido|alineacion\\ico_tarjetaroja|"},
        {0, 2, 0, "2|TABLA_TITULARES_SANCIONADO|alineacion\\ico_tarjetaroja|"},
        {0, 1, 2, "1|1 partido|alineacion\\ico_amarilla_x2|"},
        {2, 1, 3, "1|1 partido|alineacion\\ico_amarilla_x3|"},
        {2, 1, 6, "1|1 partido|alineacion\\ico_amarilla_x5|"},
        {2, 0, 3, "0||alineacion\\ico_amarilla_x3|"},
        {2, 0, 1, "0||alineacion\\ico_amarilla|"},
    };
    for (const auto& s : suspensions)
    {
        record.reason = s.reason;
        record.jornadas = s.jornadas;
        record.amarillas = s.amarillas;
        EXPECT_EQ(Status(""), s.expected) << s.reason << " " << s.jornadas << " " << s.amarillas;
    }
    record = SSancion();
    j->SetLesion(1.0f, QVN_LESION_GRIPE);
    EXPECT_EQ(Status(""), "1|1 dia|alineacion\\ico_lesion|");
    j->SetLesion(0.0f, QVN_LESION_SIN_LESION);
    j->m_fSemanasLesionado = 0.0f;

    // In the match: sent off with a red card, and his side's arrow.
    m_tMatch.m_tHechos.expulsados.push_back(j);
    m_tMatch.m_tHechos.rojas.push_back(j);
    EXPECT_EQ(Status("true"), "-1|Expulsado|alineacion\\ico_tarjetaroja|");
}

TEST_F(QvnWrapJugadorTest, ContractFormAndFatigueReadAsTheModelKeepsThem)
{
    CQvnJugador* j = Jugador(QVN_DEMARCACION_DELANTEROCENTRO, {60, 60, 60, 60, 60});
    Expose("j", j, "Jugador");
    ASSERT_EQ(Error("local c = j.contrato c.anyoFin = -1 c.fichaAnual = 1.9 c.clausulaRescision = -1.9 "
                    "c.anyoIncorporacion = 2010"),
              "");
    EXPECT_EQ(j->m_iFicha, 1);
    EXPECT_EQ(j->m_iRescision, -1);
    ExpectAll(m_tHost, {{"j.contrato.anyoFin", "-1"}, {"j.contrato:YearsInPlantilla()", "2"}});
    j->m_iFin = 2010; // two seasons ago
    ExpectAll(m_tHost, {{"j:GetYearsContrato()", "-2"}, {"j.contrato:Years()", "-2"}});
    j->m_bJuvenil = true;
    j->m_tFechaNac = CQvnDate(1, 1, 1989); // 23 on the world's date
    EXPECT_EQ(m_tHost.Eval("j:GetYearsContrato()"), "1");

    // Form: stored value plus the card bonus (none without a club), read capped at 99.
    ASSERT_EQ(Error("j.estadoForma.valor = 95"), "");
    EXPECT_EQ(m_tHost.Eval("j.estadoForma.valor .. ' ' .. j.estadoForma:GetBonoCartas()"), "95 0");
    ASSERT_EQ(Error("j.estadoForma.valor = 120"), "");
    EXPECT_EQ(m_tHost.Eval("j.estadoForma.valor"), "99");
    EXPECT_EQ(j->m_tEstadoForma.m_uValorEstadoForma, 120u);

    // Fatigue: two names of one value; a reading past 9,999,999 resets it.
    ASSERT_EQ(Error("j.cansancio.cansancio = -5"), "");
    EXPECT_EQ(m_tHost.Eval("j.cansancio.valor"), "-5");
    ASSERT_EQ(Error("j.cansancio.valor = 10000000"), "");
    EXPECT_EQ(m_tHost.Eval("j.cansancio.cansancio"), "0");
    EXPECT_EQ(j->m_tCansancio.m_fCansancio, 0.0f);
    ASSERT_EQ(Error("j.cansancio.valor = 3 j.cansancio:Decrease(5)"), "");
    EXPECT_EQ(m_tHost.Eval("j.cansancio.valor"), "0");
    ASSERT_EQ(Error("j.cansancio:Decrease(-2)"), "");
    EXPECT_EQ(m_tHost.Eval("j.cansancio.valor"), "2");
    EXPECT_NE(Error("Cansancio.Increase(nil, 1)")
                  .find("Null object reference (QvnWrapCansancio::QvnWrapCansancio::Increase)"),
              std::string::npos);
}

TEST_F(QvnWrapJugadorTest, ObjectsOfADeletedFootballerReadAsNullReferences)
{
    auto* j = new CQvnJugador();
    j->Init(7, 1);
    Expose("j", j, "Jugador");
    ASSERT_EQ(Error("d, c, m, f, k = j.fechaNacimiento, j.contrato, j.moral, j.cansancio, j.estadoForma"), "");
    EXPECT_EQ(m_tHost.Eval("j.id"), "7");
    delete j;
    EXPECT_NE(Error("return j.id").find("Null object reference (QvnWrapJugador::id)"), std::string::npos);
    EXPECT_NE(Error("return d.day").find("Null object reference"), std::string::npos);
    EXPECT_NE(Error("return c.anyoFin").find("Null object reference (QvnWrapJugador::anyoFin)"), std::string::npos);
    EXPECT_NE(Error("return f.valor").find("Null object reference (QvnWrapCansancio::valor)"), std::string::npos);
    EXPECT_NE(Error("return k.valor").find("Null object reference"), std::string::npos);
    lua_gc(m_tHost.L(), LUA_GCCOLLECT, 0);
}

TEST_F(QvnWrapJugadorTest, TheIteratorWalksEveryFootballerByIdAndIteratorsAreIndependent)
{
    CQvnMain main;
    g_pQvnMain = &main;
    QvnInstallClubPorts(&m_tClub);
    EXPECT_EQ(m_tHost.Eval("ItMapJugadores.New():Next()"), "nil");
    CQvnJugador* a = Jugador(QVN_DEMARCACION_DELANTEROCENTRO, {60, 60, 60, 60, 60});
    CQvnJugador* b = Jugador(QVN_DEMARCACION_DELANTEROCENTRO, {60, 60, 60, 60, 60});
    CQvnJugador* c = Jugador(QVN_DEMARCACION_DELANTEROCENTRO, {60, 60, 60, 60, 60});
    for (CQvnJugador* j : {c, a, b})
        main.m_mapJugadores[static_cast<int32_t>(j->m_uId)] = j;
    const std::string walk = "(function(it) local s = '' local j = it:Next() while j do s = s .. j.id .. ' ' "
                             "j = it:Next() end return s .. tostring(it:Next()) end)(ItMapJugadores.New())";
    EXPECT_EQ(m_tHost.Eval(walk),
              std::to_string(a->m_uId) + " " + std::to_string(b->m_uId) + " " + std::to_string(c->m_uId) + " nil");
    EXPECT_EQ(m_tHost.Eval("(function() local x, y = ItMapJugadores.New(), ItMapJugadores.New() x:Next() "
                           "return x:Get().id .. ' ' .. y:Get().id .. ' ' .. x:Get().id end)()"),
              std::to_string(b->m_uId) + " " + std::to_string(a->m_uId) + " " + std::to_string(b->m_uId));
    // A footballer removed mid-walk: the walk goes on from the next id.
    ASSERT_EQ(Error("it = ItMapJugadores.New() it:Next()"), "");
    main.m_mapJugadores.erase(static_cast<int32_t>(b->m_uId));
    EXPECT_EQ(m_tHost.Eval("it:Get().id"), std::to_string(c->m_uId));
    EXPECT_EQ(m_tHost.Eval("ItMapJugadores.Get_x"), "nil"); // no property syntax
    lua_gc(m_tHost.L(), LUA_GCCOLLECT, 0);
    main.m_mapJugadores.clear();
    g_pQvnMain = nullptr;
}

TEST_F(QvnWrapJugadorTest, EventsReachAModsHandlerAndSkipTheEmptyOne)
{
    CQvnJugador* j = Jugador(QVN_DEMARCACION_DELANTEROCENTRO, {60, 60, 60, 60, 60});
    ASSERT_EQ(Error("function Jugador.CallEvent() end"), "");
    const uint64_t skipped = CQvnScriptCall::s_uSkipped;
    j->OnMonthChange();
    EXPECT_EQ(CQvnScriptCall::s_uSkipped, skipped + 1);
    ASSERT_EQ(Error("seen = {} function Jugador:CallEvent(name, m) seen[#seen + 1] = name .. ':' .. self.id .. ':' "
                    ".. tostring(m ~= nil) end"),
              "");
    j->OnMonthChange();
    j->OnStartTemporada();
    CQvnPartido partido;
    j->OnEndPartido(&partido);
    EXPECT_EQ(m_tHost.Eval("table.concat(seen, ' ')"), "OnMonthChange:" + std::to_string(j->m_uId) +
                                                           ":false OnStartTemporada:" + std::to_string(j->m_uId) +
                                                           ":false OnEndPartido:" + std::to_string(j->m_uId) + ":true");
    // A handler's error is reported and the update goes on.
    ASSERT_EQ(Error("function Jugador.CallEvent() error('broken') end"), "");
    const size_t before = CLuaTestHost::ErrorsContaining("broken");
    j->OnMonthChange();
    EXPECT_EQ(CLuaTestHost::ErrorsContaining("broken"), before + 1);

    // The handler found at one event may be kept for the next ones, never
    // past a change of the class: each change is seen at the next event.
    struct Caso
    {
        const char* change;
        const char* seen; // what the two events after it leave in `seen`
        int skipped;      // events skipped as empty
    } casos[] = {
        {"seen = {} function Jugador:CallEvent(name) seen[#seen + 1] = 'a' end", "a a", 0},
        {"seen = {} Jugador.CallEvent = function() end", "", 2},
        {"seen = {} rawset(Jugador, 'CallEvent', function() seen[#seen + 1] = 'b' end)", "b b", 0},
        {"seen = {} Jugador.Other = 1", "b b", 0},
        {"seen = {} function Jugador:CallEvent() Jugador.CallEvent = function() seen[#seen + 1] = 'd' end "
         "seen[#seen + 1] = 'c' end",
         "c d", 0},
        {"seen = {} Jugador.CallEvent = nil", "", 0},
        {"seen = {} function Jugador.CallEvent() end", "", 2},
        // The class itself replaced in the registry, the old one untouched.
        {"seen = {} debug.getregistry().Jugador = {CallEvent = function() seen[#seen + 1] = 'e' end}", "e e", 0},
        {"seen = {} debug.getregistry().Jugador = Jugador", "", 2},
    };
    for (const Caso& c : casos)
    {
        ASSERT_EQ(Error(c.change), "") << c.change;
        const uint64_t antes = CQvnScriptCall::s_uSkipped;
        j->OnMonthChange();
        j->OnMonthChange();
        EXPECT_EQ(m_tHost.Eval("table.concat(seen, ' ')"), c.seen) << c.change;
        EXPECT_EQ(CQvnScriptCall::s_uSkipped - antes, static_cast<uint64_t>(c.skipped)) << c.change;
    }
}
