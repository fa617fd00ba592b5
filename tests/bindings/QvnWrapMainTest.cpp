// The scripts' table qvn and the class Calendario over the sample world, as
// the game's scripts call them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "Lua/Lua/LuaParams.h"
#include "Lua/LuaTestHost.h"
#include "audio/MusicListening.h"
#include "audio/QvEMusicCollection.h"
#include "audio/QvESoundManager.h"
#include "bindings/SampleBindingWorld.h"
#include "club/QvnEquipo.h"
#include "competitions/base/QvnCompeticion.h"
#include "core/QvETranslate.h"
#include "core/files/QvEFileManager.h"
#include "game/QvnMain.h"
#include "game/QvnMusic.h"
#include "game/QvnUser.h"
#include "game/SampleGame.h"
#include "matchsim/QvnPartido.h"
#include "support/FileFixtures.h"
#include "support/ScopedEnv.h"

namespace fs = std::filesystem;
using Entries = std::vector<std::pair<std::string, std::string>>;

namespace {

class QvnWrapMainTest : public SampleBindingWorld
{
};

struct SCaseMain
{
    const char* expression;
    std::string expected;
};

int Peak(const std::vector<int16_t>& mix)
{
    int peak = 0;
    for (int16_t v : mix)
        peak = std::max(peak, std::abs(int(v)));
    return peak;
}

void ExpectAllMain(CLuaTestHost& host, const std::vector<SCaseMain>& cases)
{
    for (const SCaseMain& c : cases)
        EXPECT_EQ(host.Eval(c.expression), c.expected) << c.expression;
}

} // namespace

TEST_F(QvnWrapMainTest, TextVariablesEndAtEveryDelimiterAndOnlyUpperCaseKeysTakeEffect)
{
    ExpectAllMain(m_host, {
                              {"qvn.TranslateVariables('Hola $CLUB!', {CLUB = 'Bravo'})", "Hola Bravo!"},
                              {"qvn.TranslateVariables('$CLUB', {club = 'Bravo'})", ""},
                              {"qvn.TranslateVariables('\xBF$A?', {A = 'x'})", "\xBFx?"},
                              {"qvn.TranslateVariables('\xA1$A!', {A = 'x'})", "\xA1x!"},
                              {"qvn.TranslateVariables(\"'$A'\", {A = 'x'})", "'x'"},
                              {"qvn.TranslateVariables('\\\\$A\\\\', {A = 'x'})", "\\x\\"},
                              {"qvn.TranslateVariables('cost $$ 5', {})", "cost $ 5"},
                              {"qvn.TranslateVariables('$$5 left', {})", " left"},
                              {"qvn.TranslateVariables('at the end $A', {A = 'x'})", "at the end x"},
                              {"qvn.TranslateVariables('$A goals', {A = 3})", "3 goals"},
                              {"qvn.TranslateVariables('no table $A')", "no table "},
                              {"qvn.TranslateVariables('', {A = 'x'})", ""},
                          });
    // A number key is skipped without breaking the walk: every text key
    // after it still counts.
    ExpectAllMain(m_host, {
                              {"qvn.TranslateVariables('$A $B', {[1] = 'one', [2.5] = 'x', A = 'a', B = 'b', "
                               "[true] = 'no', C = {}})",
                               "a b"},
                              // A token runs to a delimiter: a second dollar sign is part of its name.
                              {"qvn.TranslateVariables('$A$B', {A = 'a', B = 'b'})", ""},
                          });
}

TEST_F(QvnWrapMainTest, CompetitionKeysAndLocalizedNamesComeFromTheTextTables)
{
    // Texts the sample world's table leaves out.
    const CTempFolder texts;
    std::ofstream(texts.Host("TranslateTable.tst"))
        << "MAIN_LESION_00 \"Rotura\"\nMAIN_LESION_18 \"Otra\"\nCOMPETICION_FASE_FINAL \"Final\"\n"
           "MAIN_DEMARCACION_03 \"Lateral\"\nMAIN_POSICION_02 \"Medio\"\nCOMPETICION_PRIMERO \"Primero\"\n";
    ReadTranslateTable(texts.Program("TranslateTable.tst").c_str(), true);
    const std::string lesion18 = Translate("MAIN_LESION_18");
    ASSERT_EQ(lesion18, "Otra");
    const std::string identifier246 = Translate("MAIN_IDENTIFICADOR_PAIS_246");
    CQvnCompeticion* liga = m_main.m_tCompeticiones.GetCompeticion("liga_es");
    ASSERT_NE(liga, nullptr);
    ExpectAllMain(m_host, {
                              {"qvn.temporadaInicial", "2012"},
                              {"qvn.localCountry", "0"},
                              {"qvn.GetCompeticionId(1, 0)", "liga_es"},
                              {"qvn.GetCompeticionId(2, 1)", "copa_it"},
                              {"qvn.GetCompeticionId(0, 3)", "amistosa"},
                              {"qvn.GetCompeticionId(5)", "copa_europa"},
                              {"qvn.GetCompeticionId(9, 0)", ""},
                              // The default country is passed on as it is.
                              {"qvn.GetCompeticionId(1)", "liga_" + identifier246},
                              {"qvn.GetNombreLesion(25)", lesion18},
                              {"qvn.GetNombreLesion(0)", Translate("MAIN_LESION_00")},
                              {"qvn.GetNombreFase(6)", ""},
                              {"qvn.GetNombreFase(0)", Translate("COMPETICION_FASE_FINAL")},
                              {"qvn.GetNombreCopaCompeticion('copa_es', 2)", "copas_local\\copa_copa"},
                              {"qvn.GetNombrePais(1)", Translate("MAIN_NOMBRE_PAIS_01")},
                              {"qvn.GetIdentificadorPais(0)", "ES"},
                              {"qvn.GetNombreDemarcacion(8)", Translate("MAIN_DEMARCACION_03")},
                              {"qvn.GetNombrePosicion(2)", Translate("MAIN_POSICION_02")},
                              {"qvn.GetNombreRank(0)", Translate("COMPETICION_PRIMERO")},
                              {"qvn.GetNombreCompeticion('liga_es')", liga->GetNombre(false).c_str()},
                              {"qvn.GetNombreCompeticion('nope')", ""},
                              {"qvn.Translate('main_lesion_18')", lesion18},
                              {"qvn.Translate('NO_SUCH_TEXT_KEY')", ""},
                              {"qvn.CheckTranslate('main_lesion_18')", "true"},
                              {"qvn.CheckTranslate('NO_SUCH_TEXT_KEY')", "false"},
                              {"#qvn.GetPaisesSeleccionables()", std::to_string(m_main.m_vecPaisesJugables.size())},
                          });
    EXPECT_GT(m_main.m_vecPaisesJugables.size(), 1u);
    EXPECT_TRUE(
        Fails("qvn.GetNombreCompeticion(5)", "Null object reference (QvnWrapMain::QvnWrapMain::GetNombreCompeticion)"));
    // The help table has the two signatures.
    EXPECT_EQ(m_host.Eval("QvnHelp['qvn.GetCompeticionId'][1]"), "(tipo_comp, pais) -> string");
}

TEST_F(QvnWrapMainTest, TheScreenStackAndTheUsersAnswerWithoutAGameAndWithOne)
{
    m_main.m_sCurrentScreen = "Scr_Inicio";
    ExpectAllMain(m_host, {
                              {"qvn.GetCurrentScreenName()", "Scr_Inicio"},
                              {"qvn.HayScreensApiladas()", "false"},
                              {"qvn.GetScreen('Scr_Calendario')", "nil"},
                              {"qvn.GetNumUsers()", "0"},
                              {"qvn.GetCurrentUser()", "nil"},
                              {"qvn.GetUser(0)", "nil"},
                              {"qvn.GetCurrentEquipo()", "nil"},
                              {"qvn.GetCurrentEquipoRival()", "nil"},
                          });
    // An empty stack: nothing to go back to, and nothing changes.
    EXPECT_EQ(m_host.Run("qvn.PopScreen()"), "");
    EXPECT_STREQ(m_main.m_sNextScreen.c_str(), "");

    EXPECT_EQ(m_host.Run("qvn.PushScreen('Scr_Calendario')"), "");
    EXPECT_STREQ(m_main.m_sNextScreen.c_str(), "Scr_Calendario");
    EXPECT_EQ(m_host.Eval("qvn.HayScreensApiladas()"), "true");
    EXPECT_EQ(m_host.Run("qvn.GoToScreen('Scr_Plantilla')"), "");
    EXPECT_STREQ(m_main.m_sNextScreen.c_str(), "Scr_Plantilla");
    EXPECT_EQ(m_host.Run("qvn.PopScreen()"), "");
    EXPECT_STREQ(m_main.m_sNextScreen.c_str(), "Scr_Inicio");
    EXPECT_EQ(m_host.Eval("qvn.HayScreensApiladas()"), "false");

    CQvnUser* user = StartSeason();
    ExpectAllMain(m_host, {
                              {"qvn.GetNumUsers()", "1"},
                              {"qvn.GetCurrentEquipo().id", "1001"},
                              {"qvn.GetUser(0).equipo.id", "1001"},
                              {"qvn.GetUser(1)", "nil"},
                              {"qvn.GetCurrentUser().NUser", std::to_string(user->m_uUserId)},
                              {"qvn.Calendario().temporada", "2012"},
                          });
    // The opponent of the match being played is the other side.
    CQvnPartido* partido = m_main.m_tCalendario.GetNextPartido(m_main.GetEquipo(1001));
    ASSERT_NE(partido, nullptr);
    m_main.m_pPartidoActual = partido;
    const CQvnEquipo* other =
        partido->GetEquipoLocal() == m_main.GetEquipo(1001) ? partido->GetEquipoVisitante() : partido->GetEquipoLocal();
    EXPECT_EQ(m_host.Eval("qvn.GetCurrentEquipoRival().id"), std::to_string(other->m_iId));
    m_main.m_pPartidoActual = nullptr;
}

TEST_F(QvnWrapMainTest, TheCalendarsWeeksDaysAndNextFixture)
{
    CQvnCalendario empty;
    empty.CreateCalendario(2012);
    CLuaParams push(m_host.L(), lua_gettop(m_host.L()), 1, false, 0);
    LuaPushObject(push, &empty, "Calendario");
    lua_setglobal(m_host.L(), "empty");
    ExpectAllMain(m_host, {
                              {"empty:GetTotalSemanas()", "49"},
                              {"empty:GetSemana(Date.New(1, 8, 2012))", "0"},
                              {"empty:GetSemana(Date.New(6, 8, 2012))", "1"},
                              // January: its ISO week plus the weeks left after
                              // 1 August; 31 December 2012 lies in week 1, so the
                              // weeks of 24 December count.
                              {"empty:GetSemana(Date.New(15, 1, 2013))", "24"},
                              {"#empty:GetDiaPartido(Date.New(10, 8, 2012))", "0"},
                              {"#empty:GetDiaPartido(Date.New(10, 8, 2030))", "0"},
                          });

    StartSeason();
    ASSERT_EQ(m_host.Run("cal = qvn.Calendario() eq = qvn.GetCurrentEquipo()"), "");
    // The season's week count is one answer, whatever was asked before it
    // (the next fixture's search remembers its answers per club and day).
    const std::string weeks = m_host.Eval("cal:GetTotalSemanas()");
    ASSERT_EQ(m_host.Run("cal:GetNextPartido(eq, Date.New(1, 8, 2012)) cal:GetNextPartido(eq) "
                         "cal:GetSemana(Date.New(1, 9, 2012)) cal:GetDiaPartido(Date.New(2, 9, 2012))"),
              "");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(m_host.Eval("cal:GetTotalSemanas()"), weeks) << "asked again, " << i;
    EXPECT_EQ(m_host.Eval("cal:GetTotalSemanas() == cal:GetTotalSemanas()"), "true");
    // Each read of the date is a copy of its own.
    EXPECT_EQ(m_host.Run("local d = cal.diaActual d:AddToDay(3)"), "");
    EXPECT_EQ(m_host.Eval("cal.diaActual == Date.GetCurrent()"), "true");
    EXPECT_EQ(m_host.Eval("cal:GetNextPartido(nil)"), "nil");

    // The first fixture of the club from 1 August, found by walking the days.
    CQvnDate first(1, 8, 2012);
    int32_t day = -1;
    for (int32_t i = 0; i < 366 && day < 0; ++i)
        for (CQvnPartido* p : *m_main.m_tCalendario.GetDia(i))
            if (p->GetEquipoLocalId() == 1001 || p->GetEquipoVisitanteId() == 1001)
                day = i;
    ASSERT_GE(day, 0);
    CQvnDate after = first;
    after.AddToDay(day + 1);
    ASSERT_EQ(m_host.Run("d = Date.New(1, 8, 2012) p = cal:GetNextPartido(eq, d)"), "");
    EXPECT_EQ(m_host.Eval("p ~= nil"), "true");
    // The given date ran with the search to the day after the fixture's.
    EXPECT_EQ(m_host.Eval("d.day .. '/' .. d.month"),
              std::to_string(after.Day()) + "/" + std::to_string(after.Month()));
    CQvnDate fixtureDay = first;
    fixtureDay.AddToDay(day);
    const std::string dateText = "Date.New(" + std::to_string(fixtureDay.Day()) + ", " +
                                 std::to_string(fixtureDay.Month()) + ", " + std::to_string(fixtureDay.Year()) + ")";
    EXPECT_EQ(m_host.Eval("#cal:GetDiaPartido(" + dateText + ")"),
              std::to_string(m_main.m_tCalendario.GetDia(day)->size()));
    EXPECT_EQ(m_host.Eval("cal:GetNextPartido(eq) ~= nil"), "true");

    EXPECT_TRUE(Fails("cal.temporada = 2020", "Can't modify a read-only property (CQvnCalendario::temporada)"));
    EXPECT_TRUE(Fails("cal.diaActual = Date.New(1, 1, 2013)",
                      "Can't modify a read-only property (QvnWrapCalendario::diaActual)"));
    EXPECT_TRUE(Fails("cal:GetSemana(nil)", "Null object reference (QvnWrapCalendario::QvnWrapCalendario::GetSemana)"));
    EXPECT_TRUE(Fails("cal:GetNextPartido(eq, nil)",
                      "Null object reference (QvnWrapCalendario::QvnWrapCalendario::GetNextPartido)"));
    EXPECT_EQ(m_main.m_tCalendario.GetTemporada(), 2012);
}

TEST_F(QvnWrapMainTest, MusicCommandsReachTheSoundManagerWithTheirDefaults)
{
    ASSERT_TRUE(g_pSoundManager->InitLoopback(kMusicRate, 16));
    QvnLoadMusic();
    EXPECT_EQ(m_host.Run("qvn.PlayMusic(2, 0)"), "");
    RenderMusic(1.0);
    // Style alone: song 0 from its start, the old song fading out.
    EXPECT_EQ(m_host.Run("qvn.PlayMusic(3)"), "");
    EXPECT_EQ(g_pSoundManager->GetMusicStyle(), 3);
    EXPECT_NEAR(g_pSoundManager->GetMusicPosition(), 0.0, 0.01);
    // Queued behind the song that plays.
    EXPECT_EQ(m_host.Run("qvn.SetMusicStyle(2)"), "");
    EXPECT_EQ(g_pSoundManager->GetMusicStyle(), 3);
    RenderMusic(5.0);
    // Without a time the music fades over four seconds; with 0 it stops.
    EXPECT_EQ(m_host.Run("qvn.StopMusic()"), "");
    EXPECT_GT(Peak(RenderMusic(0.5)), 1000);
    EXPECT_EQ(m_host.Run("qvn.StopMusic(0)"), "");
    RenderMusic(0.1);
    EXPECT_LT(Peak(RenderMusic(0.3)), 50);
    g_pSoundManager->Shutdown();
    QvnMusicCollection().Clear();
}

TEST_F(QvnWrapMainTest, RunProcessStartsTheProgramWithoutAShellAndGivesItsExitCode)
{
    CLuaTestHost::Output().clear();
    ExpectAllMain(m_host, {
                              {"qvn.RunProcess('true')", "0"},
                              {"qvn.RunProcess('sh -c \"exit 3\"')", "3"},
                              // Quoted arguments stay whole: two arguments after the name.
                              {"qvn.RunProcess('sh -c \"exit $#\" name \"a b\" c')", "2"},
                              // No shell reads the line: its operators are plain arguments.
                              {"qvn.RunProcess('sh -c \"exit $#\" name ; exit 9')", "3"},
                              // A child killed by a signal.
                              {"qvn.RunProcess('sh -c \"kill -9 $$\"')", "137"},
                          });
    EXPECT_TRUE(Printed("ERROR - ").empty());
    EXPECT_EQ(m_host.Eval("qvn.RunProcess('no-such-program-qvendo')"), "1");
    EXPECT_EQ(Printed("ERROR - ").size(), 1u);
    EXPECT_EQ(m_host.Eval("qvn.RunProcess('')"), "1");
    EXPECT_EQ(Printed("ERROR - ").size(), 2u);
}

TEST_F(QvnWrapMainTest, NamesThatLeaveTheirFolderAreRefusedAndAModNeverRunsAProgram)
{
    const std::string escape = m_home.Host("escaped.txt");
    ExpectAllMain(m_host, {
                              {"qvn.SavePartida('..\\\\x', 'title')", "false"},
                              {"qvn.SavePartida('a/b', 'title')", "false"},
                              {"qvn.LoadMod('..\\\\..\\\\evil')", "false"},
                              {"qvn.LoadMod('nothing')", "false"},
                              {"qvn.LoadPartida('..\\\\nothing')", "false"},
                          });
    EXPECT_FALSE(m_main.HayModsMontados());
    EXPECT_EQ(m_host.Eval("qvn.RunProcess('true')"), "0");

    // A mod: its qvn has no RunProcess, and once it is loaded nobody starts
    // a program, whatever table the function is reached through.
    const CTempFolder& dir = m_host.Fixture().Dir();
    ASSERT_TRUE(MakeZip(dir.Host("Spy.qcm"),
                        {{"scripts/a.lua", "print('spy ' .. tostring(qvn.RunProcess) .. ' ' .. type(qvn.GetNumUsers) "
                                           ".. ' ' .. tostring(rawget(qvn, 'RunProcess')) .. ' ' .. "
                                           "tostring(qvn.temporadaInicial))"}}));
    CLuaTestHost::Output().clear();
    // The mod's package lies in the program's folder, not the sample world's.
    CQvEFileManager::PopDirectory();
    ASSERT_TRUE(m_main.LoadMod(dir.Program("Spy.qcm").c_str()));
    CQvEFileManager::PushDirectory(kSampleGame.c_str());
    EXPECT_EQ(Printed("spy "), std::vector<std::string>{"spy nil function nil 2012"});
    ASSERT_EQ(m_host.Run("saved = qvn.RunProcess"), "");
    EXPECT_EQ(m_host.Eval("saved('sh -c \"echo x > " + escape + "\"')"), "1");
    EXPECT_EQ(Printed("ERROR - ").size(), 1u);
    EXPECT_FALSE(fs::exists(escape));
}

// A script that keeps the game's objects in its globals across a load and a
// new game, which delete them: each then reads, and refuses writes, as no
// object, never as freed memory.
TEST_F(QvnWrapMainTest, ObjectsHeldAcrossALoadOrANewGameReadAsNoObject)
{
    StartSeason();
    ASSERT_TRUE(m_main.SavePartida("held", "held"));
    const char* kHold = "e = Equipo.Get(1001) t = e.tactica ec = e:GetEntrenamientoColectivo() emp = Empleado.Get(0) "
                        "j = e:GetJugadorPorTitularidad(0) f = e:GetFinanzas()";
    const char* const kUses[] = {"e.nombre",   "e.numJugadores", "e.nombre = 'x'",
                                 "t.esquema",  "t.esquema = 3",  "ec.totalSesionesExtra",
                                 "emp.nombre", "j.nombre",       "f.dineroCaja"};
    // A read becomes a statement of its own.
    const auto statement = [](const char* use) {
        return std::strchr(use, '=') ? std::string(use) : std::string("local v = ") + use;
    };
    for (const char* when : {"load", "new game"})
    {
        SCOPED_TRACE(when);
        ASSERT_EQ(m_host.Run(kHold), "");
        for (const char* use : kUses)
            EXPECT_EQ(m_host.Run(statement(use)), "") << use;
        if (std::string(when) == "load")
        {
            // The test's scripts lack some handlers a load calls: those errors are not the point.
            m_host.Run("loaded = qvn.LoadPartida('held')");
            ASSERT_EQ(m_host.Eval("loaded"), "true");
        }
        else
            m_main.NuevaPartida();
        for (const char* use : kUses)
            EXPECT_NE(m_host.Run(statement(use)).find("Null object reference"), std::string::npos) << use;
        StartSeason();
    }
}

namespace {
// Every file of a folder tree with its bytes.
std::map<std::string, std::string> FilesUnder(const std::string& root)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file())
        {
            std::ifstream in(entry.path(), std::ios::binary);
            files[entry.path().string()] = std::string(std::istreambuf_iterator<char>(in), {});
        }
    return files;
}
} // namespace

// The bindings that write, rename or delete the user's files, or start a
// game or a program, are the game's own: a mod's call of each is refused with
// one error line, and every file stays as it was; the game's scripts keep them.
TEST_F(QvnWrapMainTest, AModIsRefusedEveryBindingThatChangesTheUsersFiles)
{
    StartSeason();
    ASSERT_TRUE(m_main.SavePartida("slot", "slot"));
    ASSERT_EQ(m_host.Run("sp = Profile.NewSaveprofile('Ana') pr = Profile.New(sp) assert(pr:Save())"), "");
    const std::string uuid = m_host.Eval("sp");
    const std::vector<std::string> calls = {
        "qvn.SavePartida('slot', 'x')",
        "qvn.SavePartida('other', 'x')",
        "qvn.LoadPartida('slot')",
        "Profile.RemoveSaveprofile('" + uuid + "')",
        "Profile.SetSaveprofileName('" + uuid + "', 'Eva')",
        "Profile.NewSaveprofile('Eva')",
        "Profile.Remove(1)",
        "Profile.GetProfiles()[1]:Save()",
        "Steam.SetAchievement('ACH_X')",
        "Steam.SetStatProgress('STAT_X', 5)",
    };
    Entries entries;
    for (size_t i = 0; i < calls.size(); ++i)
        entries.push_back({"scripts/" + std::to_string(10 + i) + ".lua", "local r = " + calls[i] + "\nprint('ran')"});
    const auto before = FilesUnder(m_home.Host());
    const CTempFolder& dir = m_host.Fixture().Dir();
    ASSERT_TRUE(MakeZip(dir.Host("Refused.qcm"), entries));
    CLuaTestHost::Output().clear();
    CQvEFileManager::PopDirectory();
    EXPECT_TRUE(m_main.LoadMod(dir.Program("Refused.qcm").c_str()));
    CQvEFileManager::PushDirectory(kSampleGame.c_str());

    EXPECT_EQ(CLuaTestHost::ErrorsContaining("is refused to mods"), calls.size());
    for (const char* name :
         {"qvn.LoadPartida", "Profile.RemoveSaveprofile", "Profile.SetSaveprofileName", "Profile.NewSaveprofile",
          "Profile.Remove", "Profile:Save", "Steam.SetAchievement", "Steam.SetStatProgress"})
        EXPECT_EQ(CLuaTestHost::ErrorsContaining(std::string(name) + " is refused to mods"), 1u) << name;
    EXPECT_EQ(CLuaTestHost::ErrorsContaining("qvn.SavePartida is refused to mods"), 2u);
    EXPECT_TRUE(Printed("ran").empty());
    EXPECT_TRUE(FilesUnder(m_home.Host()) == before) << "every file as it was";
    EXPECT_EQ(m_main.m_arrProfiles.count, 1u);

    // The game's own scripts still save.
    EXPECT_EQ(m_host.Eval("qvn.SavePartida('other', 'x')"), "true");
    EXPECT_EQ(m_host.Eval("Profile.GetProfiles()[1]:Save()"), "true");
}
