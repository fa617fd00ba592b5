#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Lua/QvnEventFunction.h"
#include "SampleGameTest.h"
#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "club/ports/QvnCompetitionPort.h"
#include "club/ports/QvnManagerPort.h"
#include "club/ports/QvnMatchPort.h"
#include "club/ports/QvnWorldPort.h"
#include "competitions/base/QvnCompServicios.h"
#include "competitions/base/QvnTournament.h"
#include "competitions/cups/QvnCopasNacionales.h"
#include "core/QvECrc32.h"
#include "core/QvETranslate.h"
#include "game/GameClubs.h"
#include "game/QvnHelpers.h"
#include "game/QvnMain.h"
#include "game/QvnProfile.h"
#include "game/QvnUser.h"
#include "game/QvnValoracion.h"
#include "matchsim/QvnPartido.h"
#include "support/FileFixtures.h"
#include "support/ScopedEnv.h"
#include "support/TraceCapture.h"

namespace {
class QvnMainTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_pQvnMain = &m_main;
        CQvETranslateTable::Get().Clear();
    }
    void TearDown() override
    {
        for (CQvnUser* user : m_main.m_vecUsers)
            delete user;
        m_main.m_vecUsers.clear();
        m_clubs.Forget(m_main);
        CQvETranslateTable::Get().Clear();
        g_pQvnMain = nullptr;
    }

    CQvnUser* AddUser(uint32_t teamId)
    {
        auto* user = new CQvnUser;
        m_main.m_vecUsers.push_back(user);
        if (teamId)
        {
            EXPECT_TRUE(user->SetEquipo(m_clubs.AddTeam(m_main, teamId)));
        }
        return user;
    }
    static std::string S(const CQvEString& s) { return s.c_str(); }

    CGameClubs m_clubs;
    CQvnMain m_main;
};

class QvnMainSampleGameTest : public CSampleGameTest
{
protected:
    static std::string S(const CQvEString& s) { return s.c_str(); }
};
} // namespace

TEST_F(QvnMainTest, UsersTakeTurns)
{
    CQvnUser* a = AddUser(0);
    AddUser(0);
    CQvnUser* c = AddUser(0);
    m_main.SetCurrentUser(c);
    EXPECT_EQ(m_main.m_uCurrentUser, 2u);
    EXPECT_EQ(m_main.NextUser(), 1);
    EXPECT_EQ(m_main.m_uCurrentUser, 0u);
    EXPECT_EQ(m_main.NextUser(), 0);
    EXPECT_EQ(m_main.m_uCurrentUser, 1u);
    CQvnUser stranger;
    m_main.SetCurrentUser(&stranger);
    EXPECT_EQ(m_main.m_uCurrentUser, 1u);
    m_main.SetCurrentUser(a);
    EXPECT_EQ(m_main.GetCurrentUser(), a);
    m_main.m_uCurrentUser = 7;
    EXPECT_EQ(m_main.GetCurrentProfile(), nullptr);
}

TEST_F(QvnMainTest, ProfilesAreFoundAndRemovedByTheirId)
{
    CQvnProfile p1("Ana", "0001-0002-0003-0004"), p2("Eva", "0005-0006-0007-0008"),
        p3("Ana bis", "0001-0002-0003-0004");
    for (CQvnProfile* p : {&p1, &p2, &p3})
        m_main.m_arrProfiles.Append(p);
    EXPECT_EQ(m_main.FindProfile(CQvEString("0005-0006-0007-0008")), &p2);
    EXPECT_EQ(m_main.FindProfile(CQvEString("0005-0006-0007-000")), nullptr);
    EXPECT_EQ(m_main.FindProfile(CQvEString("0001-0002-0003-0004")), &p1);
    m_main.RemoveProfiles(CQvEString("0001-0002-0003-0004"));
    ASSERT_EQ(m_main.m_arrProfiles.count, 1u);
    EXPECT_EQ(m_main.m_arrProfiles[0], &p2);
    m_main.RemoveProfileAt(4);
    EXPECT_EQ(m_main.m_arrProfiles.count, 1u);
    m_main.RemoveProfileAt(0);
    EXPECT_EQ(m_main.m_arrProfiles.count, 0u);
}

TEST_F(QvnMainTest, NameAndCodeTables)
{
    struct
    {
        const char* text;
        int32_t stage;
    } stages[] = {{"final", 0}, {"SEMI", 1}, {"1/4", 2}, {"Round_1", 11}, {"liguilla", 12}, {"quarter", 13}};
    for (const auto& s : stages)
        EXPECT_EQ(CQvnMain::GetStage(s.text), s.stage) << s.text;
    EXPECT_STREQ(CQvnMain::GetStageName(12), "liguilla");
    EXPECT_STREQ(CQvnMain::GetStageName(13), "none");
    EXPECT_STREQ(CQvnMain::GetStageName(-1), "none");

    struct
    {
        const char* text;
        int32_t kind;
    } kinds[] = {{"amistosa", 0}, {"liga", 1}, {"Liga", 9}, {"supercopa_europa", 7}, {"internacional", 8}};
    for (const auto& k : kinds)
        EXPECT_EQ(CQvnMain::GetTipoCompeticion(k.text), k.kind) << k.text;
    EXPECT_STREQ(CQvnMain::GetTipoCompeticionName(5), "copa_europa");
    EXPECT_STREQ(CQvnMain::GetTipoCompeticionName(9), "");

    struct
    {
        const char* text;
        int32_t day;
    } days[] = {{"Saturday", 5}, {"MON", 0}, {"sun", 6}, {"sa", 7}, {"", 7}};
    for (const auto& d : days)
        EXPECT_EQ(CQvnMain::GetDiaSemana(d.text), d.day) << d.text;

    EXPECT_EQ(LowestBitIndex(0x40), 6);
    EXPECT_EQ(LowestBitIndex(0x80000000u), 31);
    EXPECT_EQ(LowestBitIndex(0), -1);
}

TEST_F(QvnMainTest, DemarcationsHaveALineAndTwoSpots)
{
    struct
    {
        int32_t bit;
        int32_t line;
        float mapX, mapY, fieldX, fieldY;
    } cases[] = {
        {0x1, 0, 1.0f / 12, 1.0f / 3 + 1.0f / 6, 5.0f / 11 + 1.0f / 22, 11.0f / 12 + 1.0f / 24},
        {0x2, 1, 1.0f / 6 + 1.0f / 12, 2.0f / 3 + 1.0f / 6, 9.0f / 11 + 1.0f / 22, 8.0f / 12 + 1.0f / 24},
        {0x100, 3, 5.0f / 6 + 1.0f / 12, 1.0f / 3 + 1.0f / 6, 5.0f / 11 + 1.0f / 22, 1.0f / 24},
        {0x4000, 2, 2.0f / 6 + 1.0f / 12, 1.0f / 3 + 1.0f / 6, 5.0f / 11 + 1.0f / 22, 7.0f / 12 + 1.0f / 24},
        {0x20000, 2, 3.0f / 6 + 1.0f / 12, 1.0f / 6, 2.0f / 11 + 1.0f / 22, 6.0f / 12 + 1.0f / 24},
        {0x3, 0, 1.0f / 12, 1.0f / 6, 1.0f / 22, 1.0f / 24},     // not a single bit
        {0x40000, 0, 1.0f / 12, 1.0f / 6, 1.0f / 22, 1.0f / 24}, // not in the table
    };
    for (const auto& c : cases)
    {
        SQvPoint map, field;
        CQvnMain::GetPosicionMapa(c.bit, map);
        CQvnMain::GetPosicionCampo(c.bit, field);
        EXPECT_EQ(CQvnMain::GetPosicionFromDemarcacion(c.bit), c.line) << c.bit;
        EXPECT_FLOAT_EQ(map.x, c.mapX) << c.bit;
        EXPECT_FLOAT_EQ(map.y, c.mapY) << c.bit;
        EXPECT_FLOAT_EQ(field.x, c.fieldX) << c.bit;
        EXPECT_FLOAT_EQ(field.y, c.fieldY) << c.bit;
    }
    SQvPoint keeper;
    CQvnMain::GetPosicionCampo(0x1, keeper);
    EXPECT_FLOAT_EQ(keeper.x, 0.5f);
    EXPECT_NEAR(keeper.y, 0.9583333f, 1e-6f);
}

TEST_F(QvnMainTest, LocalizedNamesComeFromKeysTheyBuild)
{
    auto& t = CQvETranslateTable::Get();
    t.Insert("MAIN_LESION_18", "Otra");
    t.Insert("MAIN_LESION_03", "Rodilla");
    t.Insert("MAIN_DEMARCACION_03", "Libero");
    t.Insert("MAIN_DEMARCACION_-1", "Ninguna");
    t.Insert("MAIN_EMPLEADOS_EQUIPO_MEDICO_02", "Medicos");
    t.Insert("MAIN_EMPLEADO_06", "Directiva");
    t.Insert("TIPO_COMPETICION_NOMBRE_copa2", "Copa 2");
    t.Insert("COMPETICION_PRIMERO", "Campeon");
    t.Insert("COMPETICION_FASE_SHORT_CUARTOS", "Cuartos");
    t.Insert("COMPETICION_FASE_SHORT_TURNO_1", "Turno 1");
    t.Insert("COMPETICION_FASE_LIGUILLA", "liguilla");
    t.Insert("MAIN_IDENTIFICADOR_PAIS_00", "ES");
    t.Insert("MAIN_NOMBRE_PAIS_00", "Espa\xF1"
                                    "a");

    EXPECT_EQ(S(CQvnMain::GetNombreLesion(25)), "Otra");
    EXPECT_EQ(S(CQvnMain::GetNombreLesion(3)), "Rodilla");
    EXPECT_EQ(S(CQvnMain::GetNombreDemarcacion(0x28)), "Libero");
    EXPECT_EQ(S(CQvnMain::GetNombreDemarcacion(0)), "Ninguna");
    EXPECT_EQ(S(CQvnMain::GetNombreEmpleadoTipo(2, 2)), "Medicos");
    EXPECT_EQ(S(CQvnMain::GetNombreEmpleadoTipo(6, 2)), "Directiva");
    EXPECT_EQ(S(CQvnMain::GetNombreTipoCompeticion(3)), "Copa 2");
    EXPECT_EQ(S(CQvnMain::GetNombrePais(0)), "Espa\xF1"
                                             "a");
    EXPECT_EQ(S(CQvnMain::GetNombrePosicion(4)), "") << "a key the tables lack";

    struct
    {
        uint32_t rank;
        const char* text;
    } ranks[] = {{0, "Campeon"},           {5, "6\xBA"}, {99, "100\xBA"}, {102, "Cuartos"}, {111, "Turno 1"},
                 {1002, "3\xBA liguilla"}, {112, ""},    {999, ""},       {1004, ""}};
    for (const auto& r : ranks)
        EXPECT_EQ(S(CQvnMain::GetNombreRank(r.rank)), r.text) << r.rank;

    EXPECT_EQ(S(CQvnMain::GetCompeticionId(1, 0)), "liga_es");
    EXPECT_EQ(S(CQvnMain::GetCompeticionId(4, 0)), "supercopa_es");
    EXPECT_EQ(S(CQvnMain::GetCompeticionId(6, 0)), "liga_europa");
    EXPECT_EQ(S(CQvnMain::GetCompeticionIdDivision(1, 0, 2)), "liga_es_2");
    EXPECT_EQ(S(CQvnMain::GetCompeticionIdDivision(2, 0, 2)), "copa_es");
    EXPECT_EQ(S(CQvnMain::GetNombreCopaCompeticion(nullptr)), "copas_local\\copa_copa");
}

TEST_F(QvnMainSampleGameTest, CompetitionsAreFoundAndNamedByTheirKeys)
{
    CQvnCompeticion* liga = m_main.GetCompeticion("liga_es");
    ASSERT_NE(liga, nullptr);
    EXPECT_EQ(m_main.GetLiga(0), liga);
    EXPECT_EQ(m_main.GetCompeticion(nullptr), nullptr);
    EXPECT_EQ(m_main.GetCompeticion("nada"), nullptr);
    EXPECT_EQ(m_main.GetLiga(E_PAIS_SIZE), nullptr) << "no current user";
    auto* user = new CQvnUser;
    m_main.m_vecUsers.push_back(user);
    ASSERT_TRUE(user->SetEquipo(m_main.GetEquipo(1001)));
    EXPECT_EQ(m_main.GetLiga(E_PAIS_SIZE), liga) << "the current manager's country";
    EXPECT_EQ(m_main.GetCopa(0), m_main.GetCompeticion("copa_es"));

    // A league's name gains its division when the league has it, and its
    // group when the division has a second one; other competitions only
    // their name.
    const std::string name = S(liga->GetNombre(true));
    const std::string division = S(Translate("COMPETICION_DIVISION_SEP")) + S(Translate("COMPETICION_DIVISION_1"));
    struct
    {
        const char* key;
        int32_t division, group, form;
        std::string expected;
    } cases[] = {
        {"liga_es", 1, 1, 2, name + division},
        {"liga_es", 5, -1, 0, S(liga->GetNombre(false))},
        {"liga_es", -1, -1, 1, name},
        {"copa_europa", 1, 1, 0, S(m_main.GetCompeticion("copa_europa")->GetNombre(false))},
        {"nada", 1, 1, 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(S(m_main.GetNombreCompeticion(c.key, c.division, c.group, c.form)), c.expected)
            << c.key << " " << c.division << "/" << c.group;
    EXPECT_EQ(S(m_main.GetNombreCompeticionObj(nullptr, -1, -1, 1)), name);

    // The European competitions' clubs from other countries than the given ones.
    TQvEDArray<CQvnEquipo*> given, out;
    given.Append(m_main.GetEquipo(1001));
    m_main.GetEquiposEuropaOtrosPaises(out, given);
    size_t others = 0;
    for (const char* key : {"liga_europa", "copa_europa"})
    {
        std::vector<CQvnEquipo*> teams;
        m_main.GetCompeticion(key)->GetEquipos(teams);
        for (CQvnEquipo* team : teams)
            others += team->m_iPais != 0;
    }
    EXPECT_GT(others, 0u);
    EXPECT_EQ(out.count, others);
    for (uint32_t i = 0; i < out.count; ++i)
        EXPECT_NE(out[i]->m_iPais, 0) << out[i]->m_iId;
}

TEST_F(QvnMainTest, TeamAndPlayerLookups)
{
    CQvnEquipo* a = m_clubs.AddTeam(m_main, 10);
    CQvnEquipo* b = m_clubs.AddTeam(m_main, 11);
    CQvnEquipo* c = m_clubs.AddTeam(m_main, 12);
    b->m_iPais = 3;
    CQvnEquipo* libres = m_clubs.AddTeam(m_main, 99999);
    m_main.m_mapEquipos.erase(99999);
    m_main.m_pEquipoLibres = libres;

    CTraceCapture trace;
    EXPECT_EQ(m_main.GetEquipo(-1), nullptr);
    EXPECT_EQ(m_main.GetEquipo(0), libres);
    EXPECT_EQ(m_main.GetEquipo(11), b);
    for (const std::string& line : trace.Lines())
        EXPECT_EQ(line.find("WARN"), std::string::npos) << line;
    EXPECT_EQ(m_main.GetEquipo(13), nullptr);
    EXPECT_TRUE(trace.Contains("#?WARN: El equipo [13] no est\xE1 en la lista de equipos"));
    EXPECT_EQ(m_main.GetJugador(4), nullptr);
    EXPECT_TRUE(trace.Contains("#?WARN: El jugador [4] no est\xE1 en la lista de jugadores"));

    TQvEDArray<CQvnEquipo*> out, excluded;
    excluded.Append(c);
    m_main.GetEquiposPais(out, 0, &excluded);
    ASSERT_EQ(out.count, 1u);
    EXPECT_EQ(out[0], a);

    // Every change to the map is seen by the next lookup and the next
    // ordered walk.
    const auto enOrden = [this] {
        std::vector<CQvnEquipo*> walk;
        for (const auto& [id, team] : m_main.m_mapEquipos)
            walk.push_back(team);
        return walk;
    };
    // The first look-ups after a change read the map, later ones the index:
    // both must answer the same.
    const auto siempre = [this](int32_t id, CQvnEquipo* esperado) {
        for (int i = 0; i < 200; ++i)
            if (m_main.GetEquipo(id) != esperado)
                return false;
        return true;
    };
    EXPECT_EQ(m_main.m_mapEquipos.EnOrden(), enOrden());
    m_main.m_mapEquipos.erase(11);
    EXPECT_TRUE(siempre(11, nullptr));
    EXPECT_EQ(m_main.m_mapEquipos.EnOrden(), enOrden());
    m_main.m_mapEquipos[11] = c;
    EXPECT_TRUE(siempre(11, c));
    EXPECT_EQ(m_main.m_mapEquipos.EnOrden(), enOrden());
    m_main.m_mapEquipos.emplace(3000000, b);
    EXPECT_TRUE(siempre(3000000, b)) << "ids beyond the index";
    EXPECT_EQ(m_main.m_mapEquipos.EnOrden(), enOrden());
    EXPECT_TRUE(siempre(10, a));
    EXPECT_TRUE(siempre(-5, nullptr));
    m_main.m_mapEquipos.erase(3000000);
    EXPECT_TRUE(siempre(12, c));
    EXPECT_TRUE(siempre(2999999, nullptr));
    m_main.m_mapEquipos.clear();
    EXPECT_TRUE(m_main.m_mapEquipos.EnOrden().empty());
    EXPECT_TRUE(siempre(10, nullptr));
    EXPECT_TRUE(siempre(0, libres));
    m_main.m_mapEquipos.insert(std::make_pair(12, a));
    EXPECT_TRUE(siempre(12, a));
}

TEST_F(QvnMainTest, DecidedTiesRateTheHumanClubs)
{
    struct
    {
        int32_t kind;
        int32_t stage;
        float winnerBoard, winnerFans, loserBoard, loserFans;
    } cases[] = {
        {QVN_TIPO_COMPETICION_COPA, 0, 0.66f, 0.70f, 0.60f, 0.66f},
        {QVN_TIPO_COMPETICION_COPA_EUROPA, 0, 0.68f, 0.75f, 0.60f, 0.66f},
        {QVN_TIPO_COMPETICION_COPA, 1, 0.56f, 0.60f, 0.56f, 0.60f},
        {QVN_TIPO_COMPETICION_COPA2, 0, 0.66f, 0.70f, 0.55f, 0.58f},
        {QVN_TIPO_COMPETICION_SUPERCOPA, 2, 0.58f, 0.60f, 0.5f, 0.5f},
        {QVN_TIPO_COMPETICION_COPA, 2, 0.5f, 0.5f, 0.5f, 0.5f},
        {QVN_TIPO_COMPETICION_LIGA, 0, 0.5f, 0.5f, 0.5f, 0.5f},
    };
    for (const auto& c : cases)
    {
        CQvnUser* winner = AddUser(static_cast<uint32_t>(m_main.m_mapEquipos.size() + 1));
        CQvnUser* loser = AddUser(static_cast<uint32_t>(m_main.m_mapEquipos.size() + 1));
        m_main.ApplyPairingSolved(c.kind, c.stage, winner->GetEquipo(), loser->GetEquipo());
        EXPECT_NEAR(winner->m_pValoracion->GetValoracionDirectiva(), c.winnerBoard, 1e-5f) << c.kind << "/" << c.stage;
        EXPECT_NEAR(winner->m_pValoracion->GetValoracionPublico(), c.winnerFans, 1e-5f) << c.kind << "/" << c.stage;
        EXPECT_NEAR(loser->m_pValoracion->GetValoracionDirectiva(), c.loserBoard, 1e-5f) << c.kind << "/" << c.stage;
        EXPECT_NEAR(loser->m_pValoracion->GetValoracionPublico(), c.loserFans, 1e-5f) << c.kind << "/" << c.stage;
    }
    // A tie without the values it needs is left alone.
    m_main.OnPairingSolved(CQvProperties());
}

TEST_F(QvnMainTest, DayEventsQueueFirstInFirstOut)
{
    CQvnMain::SEvento e{7, &e, 1, 2};
    EXPECT_FALSE(m_main.PopEvento(e));
    EXPECT_EQ(e.tipo, QVN_MAINEVENT_INVALIDEVENT);
    EXPECT_EQ(e.value, 1) << "the other fields stay";
    CTraceCapture trace;
    for (int i = 0; i < 17; ++i)
        m_main.PushEvento(QVN_MAINEVENT_CHECK_DESPIDOS, nullptr, i, -i);
    EXPECT_TRUE(trace.Contains("#!Hay demasiados eventos en la cola"));
    EXPECT_TRUE(trace.Contains("16. Evento=13 ((nil) 16 -16)"));
    for (int i = 0; i < 17; ++i)
    {
        ASSERT_TRUE(m_main.PopEvento(e));
        EXPECT_EQ(e.value, i);
    }
    EXPECT_FALSE(m_main.PopEvento(e));
}

TEST_F(QvnMainTest, GameOverOfAChallengeUserKeepsHimWithoutAClub)
{
    CQvnUser* a = AddUser(1);
    CQvnUser* b = AddUser(2);
    CQvnUser* c = AddUser(3);
    CQvnEquipo* teamA = a->GetEquipo();
    m_main.m_pPartidoActual = CQvnPartido::Crear(CQvnDate(1, 8, 2012), 9, 1, 0, "", 0);
    m_main.ProcessGameOver(a);
    EXPECT_EQ(a->GetEquipo(), nullptr);
    EXPECT_EQ(teamA->m_pUser, nullptr);
    EXPECT_EQ(m_main.m_vecUsers.size(), 3u);
    EXPECT_TRUE(m_main.m_bDayLoop);
    CQvnMain::SEvento e{};
    ASSERT_TRUE(m_main.PopEvento(e));
    EXPECT_EQ(e.tipo, QVN_MAINEVENT_PLAY_AGAIN);
    EXPECT_EQ(e.data, m_main.m_pPartidoActual);

    b->m_bDesafio = false;
    CQvnEquipo* teamB = b->GetEquipo();
    m_main.m_uCurrentUser = 0;
    m_main.ProcessGameOver(b);
    EXPECT_EQ(m_main.m_vecUsers, (std::vector<CQvnUser*>{a, c}));
    EXPECT_EQ(teamB->m_pUser, nullptr);
    EXPECT_EQ(m_main.m_uCurrentUser, 1u);
}

TEST_F(QvnMainTest, GameOverOfTheOnlyManagerGoesBackToTheTitle)
{
    CQvnUser* a = AddUser(1);
    a->m_bDesafio = false;
    m_main.ProcessGameOver(a);
    EXPECT_STREQ(m_main.m_sNextScreen.c_str(), "Scr_PantallaInicio");
    EXPECT_EQ(m_main.m_vecUsers.size(), 1u) << "the game ends with him";
}

TEST_F(QvnMainTest, FoldersLieBelowTheDocumentsFolder)
{
    CTempFolder dir;
    ScopedEnv documents("XDG_DOCUMENTS_DIR", dir.Host().c_str());
    ScopedEnv config("XDG_CONFIG_HOME", dir.Host().c_str());
    auto& t = CQvETranslateTable::Get();
    t.Insert("COMPANY_NAME", "X");
    t.Insert("GAME_NAME", "Y");
    t.Insert("PROFILE_FOLDER", "Perfiles");
    t.Insert("EDITOR_FOLDER", "Editor");
    EXPECT_EQ(S(m_main.GetUserFolder(false)), dir.Program("X/Y/"));
    EXPECT_FALSE(std::filesystem::exists(dir.Host("X")));
    EXPECT_EQ(S(m_main.GetProfileFolder(true)), dir.Program("X/Y/Perfiles/"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.Host("X/Y/Perfiles")));
    EXPECT_EQ(S(m_main.GetEditorFolder(true)), dir.Program("X/Y/Editor/"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.Host("X/Y/Editor")));

    for (const char* name : {"..", "..\\..\\etc", "a/b", ""})
    {
        t.Clear();
        t.Insert("COMPANY_NAME", "X");
        t.Insert("GAME_NAME", "Y");
        t.Insert("PROFILE_FOLDER", name);
        t.Insert("EDITOR_FOLDER", name);
        EXPECT_EQ(S(m_main.GetProfileFolder(true)), "") << name;
        EXPECT_EQ(S(m_main.GetEditorFolder(true)), "") << name;
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Host("X/Y")), {}), 2);
}

TEST_F(QvnMainTest, RandomUpToDrawsFromZeroToTheBound)
{
    struct
    {
        uint32_t seed;
        int32_t n;
    } cases[] = {{1, 0}, {2, -1}, {3, 9}, {4, 1}, {5, 1000}, {6, 0x7FFFFFFF}};
    for (const auto& c : cases)
    {
        g_RandomState = c.seed;
        const uint32_t next = RandomNext();
        g_RandomState = c.seed;
        const int32_t r = RandomUpTo(c.n);
        EXPECT_EQ(g_RandomState.load(), next) << "one step, whatever the bound";
        const uint32_t d = c.n < 1 ? 1u : static_cast<uint32_t>(c.n) + 1u;
        EXPECT_EQ(static_cast<uint32_t>(r), next % d) << c.n;
        EXPECT_GE(r, 0);
        EXPECT_LE(r, c.n < 0 ? 0 : c.n);
    }
}

TEST(QvnMainRealSearchTest, DropsTheClubsOwnFootballers)
{
    CQvnMain main;
    g_pQvnMain = &main;
    {
        CQvnEquipo t10(10), t11(11), t12(12);
        for (CQvnEquipo* team : {&t10, &t11, &t12})
            main.m_mapEquipos[team->m_iId] = team;
        // Footballers of clubs 10, 11, 10, 10, none, 12, an unknown club, 10.
        CQvnJugador players[8];
        const int32_t clubs[8] = {10, 11, 10, 10, -1, 12, 99, 10};
        for (int i = 0; i < 8; ++i)
            players[i].m_iEquipo = clubs[i];
        auto list = [&](std::initializer_list<int> idx) {
            std::vector<CQvnJugador*> l;
            for (int i : idx)
                l.push_back(&players[i]);
            return l;
        };
        struct
        {
            std::initializer_list<int> in;
            CQvnEquipo* team;
            std::initializer_list<int> out;
        } cases[] = {
            {{}, &t10, {}},
            {{1, 5}, &t10, {1, 5}},
            {{0, 1, 2, 3, 5, 7}, &t10, {1, 5}},
            {{0, 1, 4, 6}, nullptr, {0, 1}},
            {{1, 0}, &t11, {0}},
        };
        CTraceCapture trace;
        for (const auto& c : cases)
        {
            TQvEDArray<CQvnJugador*> found;
            for (CQvnJugador* p : list(c.in))
                found.Append(p);
            RemoveJugadoresEquipo(found, c.team);
            EXPECT_EQ(std::vector<CQvnJugador*>(found.begin(), found.end()), list(c.out));
        }
        main.m_mapEquipos.clear();
    }
    g_pQvnMain = nullptr;
}

TEST(QvnMainRealTieTest, ACupFinalRatesBothHumanClubs)
{
    CQvnMain main;
    g_pQvnMain = &main;
    {
        CQvnEquipo winner(50), loser(51);
        winner.m_iTipo = 1;
        loser.m_iTipo = 1;
        main.m_mapEquipos[50] = &winner;
        main.m_mapEquipos[51] = &loser;
        CQvnUser a, b;
        ASSERT_TRUE(a.SetEquipo(&winner));
        ASSERT_TRUE(b.SetEquipo(&loser));
        CQvnCopaES copa;
        copa.m_eTipo = QVN_TIPO_COMPETICION_COPA;
        CQvnPairing tie;
        tie.m_pIda = CQvnPartido::Crear(CQvnDate(1, 5, 2013), 51, 50, 0, "copa_es", 1);
        tie.m_pGanador = &winner;
        CQvProperties bag;
        bag.Set<CQvnPairing*>("Pairing", &tie);
        bag.Set<CQvnCompeticion*>("Competicion", &copa);
        bag.Set<int32_t>("Stage", 0);
        main.OnPairingSolved(bag);
        EXPECT_NEAR(a.m_pValoracion->GetValoracionPublico(), 0.7f, 1e-5f);
        EXPECT_NEAR(a.m_pValoracion->GetValoracionDirectiva(), 0.66f, 1e-5f);
        EXPECT_NEAR(b.m_pValoracion->GetValoracionPublico(), 0.66f, 1e-5f);
        EXPECT_NEAR(b.m_pValoracion->GetValoracionDirectiva(), 0.6f, 1e-5f);
        a.SetEquipo(nullptr);
        b.SetEquipo(nullptr);
        main.m_mapEquipos.clear();
    }
    CQvnPartido::ClearAll();
    g_pQvnMain = nullptr;
}

TEST(QvnMainRealHostsTest, TheClubModelAndCompetitionsSeeTheGame)
{
    CQvnMain main;
    g_pQvnMain = &main;
    auto* club = new CQvnEquipo(60);
    auto* libres = new CQvnEquipo(0);
    EXPECT_TRUE(QvnWorldPort().InsertEquipo(club));
    EXPECT_TRUE(QvnWorldPort().InsertEquipo(libres));
    CQvnEquipo twin(60);
    EXPECT_FALSE(QvnWorldPort().InsertEquipo(&twin)) << "an id already taken stays with the caller";
    EXPECT_EQ(main.GetEquipo(60), club);
    EXPECT_EQ(main.GetEquipo(0), libres);

    auto* copa = new CQvnCopaES();
    copa->m_eTipo = QVN_TIPO_COMPETICION_COPA;
    copa->m_iId = 7;
    ASSERT_TRUE(main.m_tCompeticiones.AddCompeticion(copa));
    EXPECT_EQ(QvnCompetitionPort().GetTipoCompeticion("copa_es"), QVN_TIPO_COMPETICION_COPA);
    EXPECT_EQ(QvnCompetitionPort().GetTipoCompeticion("copa_it"), -1);
    EXPECT_EQ(main.GetCompeticion("copa_es"), copa);
    EXPECT_EQ(QvnComp::Host().GetCompeticion("copa_es"), copa);

    auto* user = new CQvnUser;
    main.m_vecUsers.push_back(user);
    QvnManagerPort().SetEquipoUsuario(user, club);
    EXPECT_EQ(user->GetEquipo(), club);
    EXPECT_EQ(club->m_pUser, nullptr) << "the port sets the manager's side; its caller links the club";
    QvnManagerPort().SetNivelManager(user, 12.0f);
    EXPECT_EQ(user->m_fNivelManager, 9.0f);
    QvnManagerPort().SetParametroUsuario(user, "budget", "red_numbers_weeks", 3);
    EXPECT_EQ(user->GetParam("budget")->GetChild("red_numbers_weeks")->GetInt(), 3);
    EXPECT_EQ(QvnManagerPort().GetNumUsuarios(), 1);
    EXPECT_EQ(QvnCompetitionPort().GetCompeticionProximoPartido(club), nullptr);
    // The club model reads a fixture's facts from the fixture itself.
    CQvnPartido* p = CQvnPartido::Crear(CQvnDate(1, 9, 2012), 60, 0, 0, "copa_es", 0);
    EXPECT_EQ(QvnMatchPort().GetHechosPartido(p), &p->GetHechos());
    EXPECT_EQ(QvnMatchPort().GetHechosPartido(nullptr), nullptr);
    CQvnPartido::DeleteAll();
    g_pQvnMain = nullptr;
}

TEST(QvnMainFatigueLevelTest, RisesAsPerformanceFalls)
{
    struct
    {
        float factor;
        int32_t level;
    } cases[] = {{1.0f, 0}, {0.95f, 0}, {0.89f, 1}, {0.85f, 1}, {0.79f, 2}, {0.71f, 2}, {0.69f, 3}, {0.0f, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(GetNivelCansancio(c.factor), c.level) << c.factor;
}

// The scripts' functions cached by the day key on the running game's date;
// with no game there is no date.
TEST(QvnMainDateTest, DayKeyedCachesReadTheGamesCalendar)
{
    CQvnMain main;
    g_pQvnMain = &main;
    main.m_tCalendario.CreateCalendario(2013);
    EXPECT_EQ(CQvnEventFunction::PackedToday(), 0x010807DDu);
    main.m_tCalendario.IncDay();
    EXPECT_EQ(CQvnEventFunction::PackedToday(), 0x020807DDu);
    g_pQvnMain = nullptr;
    EXPECT_EQ(CQvnEventFunction::PackedToday(), CQvnEventFunction::PackDate(CQvnDate()));
}
