#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "Lua/LuaTestHost.h"
#include "Lua/QvnLua2JObject.h"
#include "club/ClubTestPorts.h"
#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "club/QvnSponsor.h"
#include "club/QvnStadium.h"
#include "core/QvECrc32.h"
#include "game/QvnUser.h"
#include "gamedata/QvnJObject.h"
#include "gamedata/QvnJObjectSerializer.h"
#include "scene/model/QvEModel.h"
#include "scene/model/QvEModelResource.h"

// The stadium and sponsor proxies against a real Lua state: a stub stadium
// whose answers the test sets, and the sample world's own scripts.
namespace {

// A stadium whose capacity, price and parking the test sets through globals,
// and which remembers what it was told.
const char* kStubStadium = R"(
capacity, price, parking, chosen = 20000, 40, 0, 1
Stadium = {}
Stadium.__index = Stadium
setmetatable(Stadium, { __call = function(c, equipo, nombre, aforo)
    return setmetatable({ equipo = equipo, nombre = nombre, aforo = aforo, porc = 0 }, c) end })
function Stadium:GetEquipo() return self.equipo end
function Stadium:GetCapacity() return capacity end
function Stadium:GetPrecioEntrada() return price end
asked = {}
function Stadium:GetFacility(name)
    asked[name] = (asked[name] or 0) + 1
    if name == 'parking' then return parking end
    return rawget(_G, name) or 0
end
function Stadium:SetUltimaAsistencia(a, p) self.asistencia, self.porc = a, p end
function Stadium:GetUltimoPorcAsistencia() return self.porc end
function Stadium:AplicarIngresosPartido(a, partido) self.ingresos = a end
function Stadium.ChooseStadium(equipos, n) return equipos[chosen] end
)";

class CStadiumPorts : public CAllClubPorts
{
public:
    float GetValoracionPublicoUsuario(CQvnUser*) override { return publico; }
    const char* GetCompeticionPartidoActual() override { return key; }
    int32_t GetFasePartidoActual() override { return stage; }
    uint32_t GetSemanaActual() override { return week; }
    int32_t GetTipoCompeticion(const char* clave) override { return clave && std::string(clave) == "liga_es" ? 1 : 2; }
    int32_t GetJornadaActualLiga(const char*) override { return 10; }
    uint32_t GetPosicionEquipoLiga(const char*, CQvnEquipo* equipo, int32_t) override { return positions[equipo]; }
    // The manager's parameters live in the user's own tree, as in the game.
    void SetParametroUsuario(CQvnUser* user, const char* grupo, const char* clave, int32_t valor) override
    {
        user->GetParam(grupo)->GetChild(clave)->SetInt(valor);
    }
    void SetParametroUsuarioUInt(CQvnUser* user, const char* grupo, const char* clave, uint32_t valor) override
    {
        user->GetParam(grupo)->GetChild(clave)->SetUInt(valor);
    }
    uint32_t GetParametroUsuario(CQvnUser* user, const char* grupo, const char* clave) override
    {
        return user->GetParam(grupo)->GetChild(clave)->GetUInt();
    }

    // As the game's host: the club's stadium answers, clubs by id.
    int32_t GetNivelInstalacion(CQvnEquipo* equipo, CQvENombreFijo nombre) override
    {
        return equipo && equipo->m_pStadium ? equipo->m_pStadium->GetFacility(nombre) : 0;
    }
    CQvnEquipo* GetEquipo(int32_t id) override { return clubs.count(id) ? clubs[id] : nullptr; }

    float publico = 0.85f; // with the 0.15 the fans' factor is 1
    const char* key = nullptr;
    int32_t stage = 13;
    uint32_t week = 0;
    std::map<CQvnEquipo*, uint32_t> positions;
    std::map<int32_t, CQvnEquipo*> clubs;
};

class QvnStadiumTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QvnInstallClubPorts(&ports);
        host.Start();
        g_pLuaVM->LoadScripts("", false);
        ASSERT_EQ(CLuaTestHost::ErrorCount(), 0u);
        home.m_iTipo = 0;
        visitor.m_iTipo = 0;
        stadium = new CQvnStadium(&home, CQvEString("Municipal"), 20000);
        ASSERT_TRUE(stadium->HasObject());
        home.m_pStadium = stadium;
    }
    void TearDown() override
    {
        for (CQvnJugador* player : home.m_arrJugadores)
            delete player;
        home.m_arrJugadores.SetCount(0);
        home.m_pUser = nullptr;
        QvnResetClubPorts();
    }

    // A squad whose first `stars` players are of rank 8.
    void Squad(int stars, int size = 14)
    {
        for (int i = 0; i < size; ++i)
        {
            auto* player = new CQvnJugador;
            const int32_t rank = i < stars ? 8 : 3;
            player->m_tCache.Set("rank", &rank, sizeof(rank));
            home.m_arrJugadores.Append(player);
        }
    }

    // How many times the script was asked for that facility.
    int Asked(const char* name)
    {
        lua_State* L = g_pLuaVM->GetState();
        lua_getglobal(L, "asked");
        lua_getfield(L, -1, name);
        const int n = static_cast<int>(lua_tointeger(L, -1));
        lua_pop(L, 2);
        return n;
    }

    int32_t Home()
    {
        SeedRandom(7);
        return stadium->CalcularAsistenciaLocal(&visitor);
    }

    void SeedRandom(uint32_t seed) { g_RandomState = seed; }

    CStadiumPorts ports;
    CLuaTestHost host{{{"scripts/stub.lua", kStubStadium}}};
    CQvnEquipo home{1};
    CQvnEquipo visitor{2};
    CQvnUser user;
    CQvnStadium* stadium = nullptr;
};

} // namespace

TEST_F(QvnStadiumTest, TheTicketPriceCountsOnlyForAManagerAndOnlyAtItsLevels)
{
    // Tier 0 against tier 3: index 0 gives 90, index 4 gives 30, index 1 gives 70.
    visitor.m_iTipo = 3;
    struct Case
    {
        bool managed;
        int price;
        int percent;
    } cases[] = {{false, 10, 30}, {true, 10, 90}, {true, 20, 70}, {true, 45, 30}, {true, 50, 30}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.price);
        home.m_pUser = c.managed ? &user : nullptr;
        host.Run("price = " + std::to_string(c.price));
        // The draw of -3..+3 moves the value: compare with the neutral formula, which draws nothing.
        const int32_t neutral = stadium->CalcularAsistencia(&home, &visitor);
        EXPECT_EQ(neutral, 20000 * c.percent / 100);
        const int32_t local = Home();
        EXPECT_NEAR(local, neutral, 20000 * 3 / 100);
    }
}

TEST_F(QvnStadiumTest, StarsAddFiveThenOneEachAndNeverPassAHundred)
{
    // Tier 3 against tier 3 at index 4: 40 before the stars.
    home.m_iTipo = 3;
    visitor.m_iTipo = 3;
    struct Case
    {
        int stars;
        int base;
        int expected;
    } cases[] = {{0, 40, 40}, {1, 40, 45}, {2, 40, 46}, {3, 40, 47}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stars);
        TearDown();
        QvnInstallClubPorts(&ports);
        Squad(c.stars);
        // The spread is -3..+3 around the value: the stars shift the whole range.
        SeedRandom(11);
        const int32_t a = stadium->CalcularAsistenciaLocal(&visitor);
        SeedRandom(11);
        const uint32_t draw = RandomNext();
        EXPECT_EQ(a, 20000 * (c.expected + int(draw % 7) - 3) / 100);
    }
    // At 100 already: the stars add nothing beyond it (the spread then brings it back to 100 at most).
    home.m_iTipo = 0;
    visitor.m_iTipo = 0;
    TearDown();
    QvnInstallClubPorts(&ports);
    Squad(3);
    for (uint32_t seed = 1; seed < 20; ++seed)
    {
        SeedRandom(seed);
        EXPECT_LE(stadium->CalcularAsistenciaLocal(&visitor), 20000);
    }
}

TEST_F(QvnStadiumTest, CupsFinalsAndLeaguePositionsMoveTheAttendance)
{
    home.m_iTipo = 3;
    visitor.m_iTipo = 3;
    const int32_t plain = stadium->CalcularAsistencia(&home, &visitor); // 40 %
    EXPECT_EQ(plain, 8000);
    // The Italian cup: +5 on neutral ground, nothing at home.
    ports.key = "copa_it";
    EXPECT_EQ(stadium->CalcularAsistencia(&home, &visitor), 9000);
    SeedRandom(3);
    const int32_t homeCup = stadium->CalcularAsistenciaLocal(&visitor);
    ports.key = nullptr;
    SeedRandom(3);
    EXPECT_EQ(homeCup, stadium->CalcularAsistenciaLocal(&visitor));
    // A semi-final: +50.
    ports.key = "copa_es";
    ports.stage = 1;
    EXPECT_EQ(stadium->CalcularAsistencia(&home, &visitor), 19000);
    ports.stage = 13;

    // League positions: none in the first six weeks, then the bands of both clubs.
    ports.key = "liga_es";
    ports.positions[&home] = 22;    // second group: 2, band 0: +30
    ports.positions[&visitor] = 47; // 47 - 40 = 7, band 1: +15 for tier 3
    ports.week = 5;
    SeedRandom(5);
    const int32_t early = stadium->CalcularAsistenciaLocal(&visitor);
    ports.key = nullptr;
    SeedRandom(5);
    EXPECT_EQ(early, stadium->CalcularAsistenciaLocal(&visitor));
    ports.key = "liga_es";
    ports.week = 6;
    SeedRandom(5);
    const int32_t later = stadium->CalcularAsistenciaLocal(&visitor);
    EXPECT_EQ(later - early, 20000 * 45 / 100);
}

TEST_F(QvnStadiumTest, ParkingAddsAShareOfTheSeatsAndNoSeatsMeansNoParking)
{
    home.m_iTipo = 3;
    visitor.m_iTipo = 3;
    host.Run("parking = 3"); // 2000 spaces on 20000 seats: +10
    EXPECT_EQ(stadium->CalcularAsistencia(&home, &visitor), 10000);
    // A level beyond the table counts as the last one: 8000 spaces, +40.
    host.Run("parking = 9");
    EXPECT_EQ(stadium->CalcularAsistencia(&home, &visitor), 16000);
    // No seats: nothing to divide by, and nobody comes.
    host.Run("capacity = 0");
    EXPECT_EQ(stadium->CalcularAsistencia(&home, &visitor), 0);
    EXPECT_EQ(stadium->CalcularAsistenciaLocal(&visitor), 0);
    // A capacity the script cannot mean is refused.
    host.Run("capacity = -5");
    EXPECT_EQ(stadium->GetCapacity(), 0);
    host.Run("capacity = 0/0");
    EXPECT_EQ(stadium->GetCapacity(), 0);
}

TEST_F(QvnStadiumTest, BoardCountersFollowTheAttendanceAndSurviveASavedGame)
{
    home.m_pUser = &user;
    auto counter = [&](const char* key) { return user.GetParam("stadium")->GetChild(key)->GetUInt(); };
    // Tier 0 against 0 at the price 40 (index 3): 95 %; the fans' factor 1 keeps it.
    host.Run("price = 40");
    // 99 and more: weeks on 100, and the weeks under 60 start again.
    user.GetParam("stadium")->GetChild("weeks_under_60")->SetUInt(4);
    for (int i = 0; i < 2; ++i)
    {
        host.Run("parking = 2"); // +5 over 95: 100 whatever the spread
        stadium->AplicarPartido(&visitor, nullptr);
    }
    EXPECT_EQ(counter("weeks_on_100"), 2u);
    EXPECT_EQ(counter("weeks_under_60"), 0u);

    // Exactly 99 counts as full.
    host.Run("function Stadium:GetUltimoPorcAsistencia() return 0.99 end");
    stadium->AplicarPartido(&visitor, nullptr);
    EXPECT_EQ(counter("weeks_on_100"), 3u);

    // Saved and loaded: the counters come back as they were.
    CQvnJObject tree;
    user.Save(&tree);
    const std::string path = (std::filesystem::temp_directory_path() / "qvn_stadium_counters.sav").string();
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    CQvnJObjectSerializer::Dump(tree, file);
    std::fclose(file);
    CQvnJObject read;
    ASSERT_TRUE(CQvnJObjectSerializer::Load(read, path.c_str()));
    std::filesystem::remove(path);
    CQvnUser loaded;
    ASSERT_TRUE(loaded.Load(&read));
    EXPECT_EQ(loaded.GetParam("stadium")->GetChild("weeks_on_100")->GetUInt(), 3u);

    // 80 exactly: every counter starts again.
    host.Run("function Stadium:GetUltimoPorcAsistencia() return 0.8 end");
    stadium->AplicarPartido(&visitor, nullptr);
    EXPECT_EQ(counter("weeks_on_100"), 0u);
    EXPECT_EQ(counter("weeks_on_80"), 0u);
    EXPECT_EQ(counter("weeks_under_60"), 0u);
    host.Run("function Stadium:GetUltimoPorcAsistencia() return 0.85 end");
    stadium->AplicarPartido(&visitor, nullptr);
    EXPECT_EQ(counter("weeks_on_80"), 1u);
    host.Run("function Stadium:GetUltimoPorcAsistencia() return 0.3 end");
    stadium->AplicarPartido(&visitor, nullptr);
    EXPECT_EQ(counter("weeks_under_60"), 1u);
    EXPECT_EQ(counter("weeks_on_80"), 0u);
}

TEST_F(QvnStadiumTest, ChooseStadiumAnswersOnlyACandidatesStadium)
{
    CQvnEquipo other{3};
    // (A club's statistics object asks the scripts for a class this stub does not have.)
    const size_t errors = CLuaTestHost::ErrorCount();
    const std::vector<CQvnEquipo*> clubs = {&other, &home};
    lua_State* L = g_pLuaVM->GetState();
    const int top = lua_gettop(L);
    host.Run("chosen = 2");
    EXPECT_EQ(CQvnStadium::ChooseStadium(clubs, 2), stadium);
    // Nil, or a club that was not a candidate, gives no venue.
    host.Run("chosen = 5");
    EXPECT_EQ(CQvnStadium::ChooseStadium(clubs, 2), nullptr);
    host.Run("function Stadium.ChooseStadium(e) return {} end");
    EXPECT_EQ(CQvnStadium::ChooseStadium(clubs, 2), nullptr);
    EXPECT_EQ(CLuaTestHost::ErrorCount(), errors);
    // Every call leaves the stack as it found it.
    EXPECT_EQ(lua_gettop(L), top);
}

TEST_F(QvnStadiumTest, AScriptShortOfValuesOrMethodsLeavesTheDefaults)
{
    CQvnStadium::ModelInfo info;
    // No GetModelInfo: one reported error, the description stays empty.
    EXPECT_FALSE(stadium->GetModelInfo(info));
    EXPECT_TRUE(info.m_sModel.IsEmpty());
    EXPECT_EQ(info.m_sGrille, CQvEString("grille"));
    host.Run("function Stadium:GetModelInfo() return 'a', 'b' end");
    EXPECT_FALSE(stadium->GetModelInfo(info));
    EXPECT_TRUE(info.m_sModel.IsEmpty());
    // A failing call is not read.
    host.Run("function Stadium:GetCapacity() error('broken') end");
    EXPECT_EQ(stadium->GetCapacity(), 0);
    host.Run("function Stadium:GetPrecioEntrada() return 1e300 end");
    EXPECT_EQ(stadium->GetPrecioEntrada(), -1);
}

// The sample world's scripts, through the proxies.
namespace {
std::string GameScript(const char* name)
{
    std::ifstream in(std::filesystem::path(QV_SOURCE_DIR) / "game" / "scripts" / name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
} // namespace

// The sample world's own stadium script.
class QvnStadiumSampleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host.Start();
        g_pLuaVM->LoadScripts("", false);
        ASSERT_EQ(CLuaTestHost::ErrorCount(), 0u);
    }

    CLuaTestHost host{{{"scripts/QvnPartido3D.lua", GameScript("QvnPartido3D.lua")},
                       {"scripts/QvnStadium.lua", GameScript("QvnStadium.lua")}}};
};

TEST_F(QvnStadiumSampleTest, TheModelDescriptionAndTheSponsorContractComeLastValueFirst)
{
    CQvnEquipo club{1};
    const size_t errors = CLuaTestHost::ErrorCount();
    CQvnStadium stadium(&club, CQvEString("Municipal"), 18000);
    EXPECT_EQ(stadium.GetName(), CQvEString("Municipal"));
    EXPECT_EQ(stadium.GetCapacity(), 18000);
    EXPECT_EQ(stadium.GetEquipo(), &club);
    CQvnStadium::ModelInfo info;
    ASSERT_TRUE(stadium.GetModelInfo(info));
    EXPECT_EQ(info.m_sModel, CQvEString("Stadium\\Estadio_Base"));
    EXPECT_EQ(info.m_sSurroundings, CQvEString("Stadium\\Entorno"));
    EXPECT_EQ(info.m_asGrass[0], CQvEString("Stadium\\Cesped_01_A"));
    EXPECT_EQ(info.m_asGrass[3], CQvEString("Stadium\\Cesped_01_D"));
    EXPECT_FLOAT_EQ(info.m_fGrassBlend, 0.5f);
    EXPECT_EQ(info.m_asStands[0], CQvEString("Stadium\\Grada_1"));
    EXPECT_EQ(info.m_asStands[3], CQvEString("Stadium\\Grada_4"));
    EXPECT_TRUE(info.m_sExtra.IsEmpty());
    EXPECT_EQ(info.m_asUpgrades[2], CQvEString("Stadium\\Grada_3"));
    EXPECT_TRUE(info.m_abCanUpgrade[3]);
    EXPECT_EQ(info.m_sGrilleMetal, CQvEString("grille_metal"));

    // Facilities, slots and the price, as the stadium screen and the assistant see them.
    EXPECT_EQ(stadium.GetFacility("parking"), 1);
    int32_t works = -1;
    EXPECT_EQ(stadium.GetFacilityAtSlot(1, 1, &works), CQvEString("parking"));
    EXPECT_EQ(works, 0);
    EXPECT_TRUE(stadium.GetFacilityAtSlot(1, 2).IsEmpty());
    EXPECT_EQ(stadium.GetNumSlots(2), 6u);
    stadium.SetPrecioEntrada(60);
    EXPECT_EQ(stadium.GetPrecioEntrada(), 60);

    // The sponsor: none until a season's contract, then its name picks the boards.
    CQvnSponsor sponsor(nullptr);
    ASSERT_TRUE(sponsor.HasObject());
    EXPECT_FALSE(sponsor.HasSponsor());
    CQvnSponsor::SSponsorC contract;
    sponsor.GenerateSponsorsSeason();
    ASSERT_TRUE(sponsor.HasSponsor());
    ASSERT_TRUE(sponsor.GetSponsorC(contract));
    EXPECT_EQ(contract.m_sName, CQvEString("Ace-Stars"));
    EXPECT_EQ(contract.m_uValue, 1u);
    EXPECT_EQ(sponsor.GetTShirtBonus(), 500000);
    EXPECT_EQ(sponsor.GetTShirtBonus(), 0);
    EXPECT_EQ(sponsor.GetDailyVictoryBonus(), 20000);
    // A bonus beyond any sane amount books nothing.
    host.Run("function Sponsor:GetDailyVictoryBonus() return -5 end");
    EXPECT_EQ(sponsor.GetDailyVictoryBonus(), 0);

    // A stadium saved and loaded answers as before.
    CQvnJObject node;
    ASSERT_TRUE(stadium.Serialize(&node));
    CQvnStadium loaded(&club);
    ASSERT_TRUE(loaded.Deserialize(&node));
    EXPECT_EQ(loaded.GetPrecioEntrada(), 60);
    EXPECT_EQ(loaded.GetEquipo(), &club);
    EXPECT_EQ(CLuaTestHost::ErrorCount(), errors);
}

// Inside a scope the sample's stadium answers a facility from its own table
// with no call, once its class has named that table; any other GetFacility
// (the class's rewritten, the object's own, a derived class's), a class that
// names no table and any table that is not a plain one of numbers still get
// the call.
TEST_F(QvnStadiumSampleTest, TheSamplesFacilitiesAnswerWithoutACallAndEveryOtherMethodIsCalled)
{
    CQvnEquipo club{1};
    const size_t errors = CLuaTestHost::ErrorCount();
    CQvnStadium stadium(&club, CQvEString("Municipal"), 18000);
    lua_State* L = g_pLuaVM->GetState();
    stadium.GetRef()->Push(L);
    lua_setglobal(L, "est");
    host.Run("est.facilities.dep_centro = 3; est.facilities.ins_scouting = false; "
             "muestra = Stadium.GetFacility; pregunta = Stadium.TablaInstalaciones");
    // In a scope of its own, so that each question is a first one; the
    // second of two reads sees what a class's question left.
    auto leer = [&](const char* name, uint64_t& calls) {
        int32_t level = 0;
        for (int i = 0; i < 2; ++i)
        {
            const uint64_t before = CQvnScriptCall::s_uRun;
            const CQvnStadium::CLecturaUnica scope(&stadium);
            level = stadium.GetFacility(CQvENombreFijo::Variable(name));
            calls = CQvnScriptCall::s_uRun - before;
        }
        return level;
    };
    uint64_t calls = 0;
    // A state's first class to keep only shows how its tables behave.
    EXPECT_EQ(leer("parking", calls), 1);
    EXPECT_EQ(leer("parking", calls), 1);
    EXPECT_EQ(calls, 0u);
    EXPECT_EQ(leer("dep_centro", calls), 3);
    EXPECT_EQ(leer("ins_scouting", calls), 0);
    EXPECT_EQ(leer("dep_piscina", calls), 0);
    EXPECT_EQ(calls, 0u);
    // The same answers as the calls outside a scope give.
    EXPECT_EQ(stadium.GetFacility("dep_centro"), 3);
    EXPECT_EQ(stadium.GetFacility("ins_scouting"), 0);

    struct SCaso
    {
        const char* setup;
        const char* undo;
        int32_t level;
    };
    const SCaso casos[] = {
        {"function Stadium:GetFacility(n) llamado = true return 4 end", "Stadium.GetFacility = muestra", 4},
        {"function est:GetFacility(n) llamado = true return 5 end", "est.GetFacility = nil", 5},
        {"Derivada = setmetatable({}, { __index = Stadium }) Derivada.__index = Derivada "
         "setmetatable(est, Derivada) llamado = true",
         "setmetatable(est, Stadium)", 3},
        {"est.facilities.dep_centro = nil "
         "setmetatable(est.facilities, { __index = function() llamado = true return 2 end })",
         "setmetatable(est.facilities, nil) est.facilities.dep_centro = 3", 2},
        {"est.facilities.dep_centro = '6' llamado = true", "est.facilities.dep_centro = 3", 6},
        // A class without the question, one whose question names no table,
        // or answers no name.
        {"Stadium.TablaInstalaciones = nil llamado = true", "Stadium.TablaInstalaciones = pregunta", 3},
        {"function Stadium:TablaInstalaciones() llamado = true return nil end", "Stadium.TablaInstalaciones = pregunta",
         3},
        {"function Stadium:TablaInstalaciones() llamado = true return {} end", "Stadium.TablaInstalaciones = pregunta",
         3},
        // A question that takes the class's method away: the call finds it gone.
        {"function Stadium:TablaInstalaciones() Stadium.GetFacility = function() llamado = true return 8 end "
         "return 'facilities' end",
         "Stadium.GetFacility = muestra Stadium.TablaInstalaciones = pregunta", 8},
    };
    for (const SCaso& caso : casos)
    {
        SCOPED_TRACE(caso.setup);
        host.Run(std::string("llamado = false ") + caso.setup);
        EXPECT_EQ(leer("dep_centro", calls), caso.level);
        EXPECT_GE(calls, 1u);
        lua_getglobal(L, "llamado");
        EXPECT_TRUE(lua_toboolean(L, -1));
        lua_pop(L, 1);
        host.Run(caso.undo);
        EXPECT_EQ(leer("dep_centro", calls), 3);
        EXPECT_EQ(calls, 0u);
    }
    EXPECT_EQ(CLuaTestHost::ErrorCount(), errors);
}

TEST(QvnStadiumModelTest, BuildingsGoOnlyIntoAnEmptySurroundingsModel)
{
    CQvEModel::CreateCache();
    CQvnStadium::ModelInfo info;
    info.m_sSurroundings = CQvEString("QvnStadiumTest_Surroundings");
    g_RandomState = 1234;
    info.ComputeProceduralBuildingsIfEmpty();
    CQvEModel model = CQvEModel::Load("QvnStadiumTest_Surroundings.qom", "");
    CQvEModelResource* res = model.GetResource();
    ASSERT_NE(res, nullptr);
    ASSERT_EQ(res->m_arrGroups.count, 2u);
    EXPECT_EQ(res->m_arrGroups[0].m_hShader, CQvEString("building_test_01"));
    EXPECT_EQ(res->m_arrGroups[1].m_hShader, CQvEString("concrete"));
    // Each building: ten wall vertices and four roof ones.
    const uint32_t boxes = res->m_tMesh.m_arrPositions.count / 14;
    EXPECT_EQ(res->m_tMesh.m_arrPositions.count, boxes * 14);
    EXPECT_GT(boxes, 40u);
    EXPECT_LT(boxes, 100u);
    EXPECT_EQ(res->m_tMesh.m_arrIndices.count, boxes * 30);
    // No building stands on the stadium's ground.
    for (const CQvEVector3& p : res->m_tMesh.m_arrPositions)
        EXPECT_FALSE(p.x > -70.0f && p.x < 70.0f && p.z > -100.0f && p.z < 100.0f);
    // The same seed builds the same count; a model with content is left alone.
    const uint32_t count = res->m_tMesh.m_arrPositions.count;
    g_RandomState = 99;
    info.ComputeProceduralBuildingsIfEmpty();
    EXPECT_EQ(res->m_tMesh.m_arrPositions.count, count);
    res->Reset();
    g_RandomState = 1234;
    info.ComputeProceduralBuildingsIfEmpty();
    EXPECT_EQ(res->m_tMesh.m_arrPositions.count, count);
    CQvEReadWriteLock& lock = CQvEModel::GetLock();
    lock.LockWrite();
    model.Release();
    lock.UnlockWrite();
}

TEST_F(QvnStadiumTest, InsideAClubsUpdateEachFacilityIsAskedOnce)
{
    host.Run("dep_centro = 1");
    // Outside an update every question reaches the script, which may change
    // its answer between two of them.
    EXPECT_EQ(stadium->GetFacility("dep_centro"), 1);
    host.Run("dep_centro = 2");
    EXPECT_EQ(stadium->GetFacility("dep_centro"), 2);
    EXPECT_EQ(Asked("dep_centro"), 2);
    {
        const CQvnStadium::CLecturaUnica outer(stadium);
        EXPECT_EQ(stadium->GetFacility("dep_centro"), 2);
        host.Run("dep_centro = 3; ins_psicologo = 1");
        {
            const CQvnStadium::CLecturaUnica inner(stadium);
            EXPECT_EQ(stadium->GetFacility("dep_centro"), 2);
            // Each facility is a question of its own.
            EXPECT_EQ(stadium->GetFacility("ins_psicologo"), 1);
        }
        EXPECT_EQ(stadium->GetFacility("dep_centro"), 2);
        EXPECT_EQ(stadium->GetFacility(CQvENombreFijo::Variable(std::string("ins_psicologo").c_str())), 1);
        // A name made at run time is its text: the same buffer rewritten
        // names another facility.
        char nombre[32] = "ins_psicologo";
        EXPECT_EQ(stadium->GetFacility(CQvENombreFijo::Variable(nombre)), 1);
        std::strcpy(nombre, "dep_centro");
        EXPECT_EQ(stadium->GetFacility(CQvENombreFijo::Variable(nombre)), 2);
    }
    EXPECT_EQ(Asked("dep_centro"), 3);
    EXPECT_EQ(Asked("ins_psicologo"), 1);
    // The answers go with the outermost scope.
    EXPECT_EQ(stadium->GetFacility("dep_centro"), 3);
    EXPECT_EQ(Asked("dep_centro"), 4);
}

TEST_F(QvnStadiumTest, InsideAMatchTheLastAttendanceIsAskedOnceUntilTheProgramWritesTheStadium)
{
    host.Run("porcPedido, porcScript = 0, nil\n"
             "function Stadium:GetUltimoPorcAsistencia()\n"
             "    porcPedido = porcPedido + 1\n"
             "    return porcScript or self.porc\n"
             "end");
    auto pedidos = [this] {
        lua_State* L = g_pLuaVM->GetState();
        lua_getglobal(L, "porcPedido");
        const int n = static_cast<int>(lua_tointeger(L, -1));
        lua_pop(L, 1);
        return n;
    };
    host.Run("dep_centro = 1");
    stadium->SetUltimaAsistencia(10000, 0.5f);
    {
        const CQvnStadium::CLecturaUnica partido(stadium);
        EXPECT_FLOAT_EQ(stadium->GetUltimoPorcAsistencia(), 0.5f);
        EXPECT_EQ(stadium->GetFacility("dep_centro"), 1);
        // Within the match the script's answers stand.
        host.Run("porcScript = 0.9; dep_centro = 2");
        EXPECT_FLOAT_EQ(stadium->GetUltimoPorcAsistencia(), 0.5f);
        EXPECT_EQ(stadium->GetFacility("dep_centro"), 1);
        EXPECT_EQ(pedidos(), 1);
        EXPECT_EQ(Asked("dep_centro"), 1);
        // The program's own write to the stadium drops them: the next
        // questions reach the script, which now answers otherwise.
        stadium->SetUltimaAsistencia(12000, 0.25f);
        EXPECT_FLOAT_EQ(stadium->GetUltimoPorcAsistencia(), 0.9f);
        EXPECT_EQ(stadium->GetFacility("dep_centro"), 2);
        EXPECT_EQ(pedidos(), 2);
        EXPECT_EQ(Asked("dep_centro"), 2);
        host.Run("porcScript = nil");
        EXPECT_FLOAT_EQ(stadium->GetUltimoPorcAsistencia(), 0.9f);
    }
    // After the match every question reaches the script again.
    EXPECT_FLOAT_EQ(stadium->GetUltimoPorcAsistencia(), 0.25f);
    EXPECT_FLOAT_EQ(stadium->GetUltimoPorcAsistencia(), 0.25f);
    EXPECT_EQ(pedidos(), 4);
}

TEST_F(QvnStadiumTest, AClubsWeekAsksItsStadiumOnceForAllItsFootballers)
{
    // Five footballers who trained last week and train no more: with a
    // sports centre each keeps his bonus one more week.
    ports.clubs[1] = &home;
    host.Run("dep_centro = 1");
    Squad(0, 5);
    for (CQvnJugador* player : home.m_arrJugadores)
    {
        player->m_iEquipo = 1;
        for (SParametro& p : player->m_aParametros)
            p.semanas = 1, p.mod = 3;
    }
    home.OnWeekChange();
    EXPECT_EQ(Asked("dep_centro"), 1);
    for (CQvnJugador* player : home.m_arrJugadores)
    {
        for (int32_t p : {E_PARAM_PASE, E_PARAM_REGATE, E_PARAM_TIRO, E_PARAM_VELOCIDAD})
            EXPECT_EQ(player->m_aParametros[p].semanas, -3);
        // Defence fades twice a week: the second fade finds the kept week.
        EXPECT_EQ(player->m_aParametros[E_PARAM_DEFENSA].semanas, -1);
    }
    // Next week the script is asked again: the level it gives now counts.
    host.Run("dep_centro = 0");
    for (CQvnJugador* player : home.m_arrJugadores)
        for (SParametro& p : player->m_aParametros)
            p.semanas = 1;
    home.OnWeekChange();
    EXPECT_EQ(Asked("dep_centro"), 2);
    for (CQvnJugador* player : home.m_arrJugadores)
        EXPECT_EQ(player->m_aParametros[E_PARAM_PASE].semanas, -1);
}
