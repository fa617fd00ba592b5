// The scripts' profiles over the sample world, their files in a temporary
// user folder.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "Lua/Lua/LuaParams.h"
#include "Lua/LuaTestHost.h"
#include "Lua/QvnLua.h"
#include "bindings/SampleBindingWorld.h"
#include "club/ClubTestWorld.h"
#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "core/QvEBytes.h"
#include "core/QvETranslate.h"
#include "core/files/QvEFileManager.h"
#include "game/QvnMain.h"
#include "game/QvnProfile.h"
#include "game/QvnUser.h"
#include "game/SampleGame.h"
#include "support/FileFixtures.h"
#include "support/ScopedEnv.h"

namespace fs = std::filesystem;

namespace {

class QvnWrapProfileTest : public SampleBindingWorld
{
protected:
    std::string ProfileFile(const std::string& name) const
    {
        return m_home.Host("Documents/Qvendo Games/Qvendo/Perfiles/" + name);
    }

    // A profile file of the given magic and version.
    void WriteProfileFile(const std::string& name, const char* magic, uint32_t version)
    {
        fs::create_directories(fs::path(ProfileFile(name)).parent_path());
        uint8_t bytes[CQvnProfileHeader::SIZE] = {};
        std::memcpy(bytes, magic, 4);
        QvEPutU32LE(bytes + 4, version);
        std::strcpy(reinterpret_cast<char*>(bytes + 8), name.c_str());
        std::strcpy(reinterpret_cast<char*>(bytes + 72), ("id-" + name).c_str());
        std::ofstream(ProfileFile(name + ".pro"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes), sizeof bytes);
    }
};

} // namespace

TEST_F(QvnWrapProfileTest, TheProfileFilesListedAreThoseOfTheGameAndNamesStayInTheirFolder)
{
    WriteProfileFile("GOOD", "2QVN", 147);
    WriteProfileFile("MAGIC", "XQVN", 147);
    WriteProfileFile("OLD", "2QVN", 146);
    EXPECT_EQ(m_host.Eval("#Profile.GetSaveprofileList()"), "1");
    EXPECT_EQ(m_host.Eval("Profile.GetSaveprofileList()[1].name"), "GOOD");
    EXPECT_EQ(m_host.Eval("Profile.GetSaveprofile('id-GOOD').leagues"), "0");
    EXPECT_EQ(m_host.Eval("Profile.GetSaveprofile('id-OLD')"), "nil");

    // A lower-case name finds the file of its upper-case form: no second one.
    EXPECT_EQ(m_host.Eval("Profile.NewSaveprofile('good')"), "nil");
    ASSERT_EQ(m_host.Run("ana = Profile.NewSaveprofile('ana')"), "");
    EXPECT_EQ(m_host.Eval("type(ana)"), "string");
    EXPECT_EQ(m_host.Eval("Profile.NewSaveprofile('ana')"), "nil");
    for (const char* bad : {"..\\\\x", "a/b", "..", "c:d"})
        EXPECT_EQ(m_host.Eval(std::string("Profile.NewSaveprofile('") + bad + "')"), "nil") << bad;
    EXPECT_EQ(m_host.Eval("Profile.GetSaveprofile(ana).name"), "ana");
    EXPECT_EQ(m_host.Eval("Profile.GetSaveprofile(ana).createDate.year >= 2024"), "true");
    EXPECT_EQ(m_host.Eval("Profile.SetSaveprofileName(ana, string.rep('n', 100))"), "true");
    EXPECT_EQ(m_host.Eval("#Profile.GetSaveprofile(ana).name"), "63");
    EXPECT_EQ(m_host.Eval("Profile.SetSaveprofileName('nobody', 'x')"), "false");
    EXPECT_EQ(m_host.Eval("Profile.RemoveSaveprofile('nobody')"), "true");

    // A profile of the list, its name always upper case, saved and read back.
    ASSERT_EQ(m_host.Run("Profile.SetSaveprofileName(ana, 'ana')"), "");
    ASSERT_EQ(m_host.Run("p = Profile.New(ana)"), "")
        << m_host.Eval("type(Profile.New)") << m_host.Eval("type(Profile)");
    EXPECT_EQ(m_host.Eval("p.name"), "ANA");
    EXPECT_EQ(m_host.Eval("Profile.Exists(ana) and Profile.Get(ana).uuid == ana"), "true");
    EXPECT_EQ(m_host.Eval("Profile.New('nobody')"), "nil");
    EXPECT_EQ(m_host.Eval("p:Save()"), "true");
    EXPECT_TRUE(fs::exists(ProfileFile("ANA.pro")));
    EXPECT_EQ(m_host.Eval("p:Load()"), "true");
    EXPECT_EQ(m_host.Eval("p.saveprofile.name"), "ANA");
    ASSERT_EQ(m_host.Run("p.name = 'abc'"), "");
    EXPECT_EQ(m_host.Eval("p.name"), "ABC");
    EXPECT_TRUE(Fails("p.uuid = 'x'", "Can't modify a read-only property (CQvnProfile::uuid)"));

    // A file damaged after it was listed: the load says no.
    ASSERT_EQ(m_host.Run("eva = Profile.NewSaveprofile('eva') q = Profile.New(eva)"), "");
    ASSERT_EQ(m_host.Eval("q:Save()"), "true");
    WriteProfileFile("EVA", "2QVN", 146);
    ASSERT_EQ(m_host.Run("loaded = q:Load()"), "");
    EXPECT_EQ(m_host.Eval("loaded"), "false");
    CQvnProfile* eva = m_main.m_arrProfiles[1];
    ASSERT_EQ(m_host.Run("Profile.Remove(eva)"), "");
    delete eva;

    // The list of the game's profiles: positions from 0, out of range ignored.
    EXPECT_EQ(m_host.Eval("Profile.GetNumberProfiles()"), "1");
    ASSERT_EQ(m_host.Run("Profile.Remove(5) Profile.Remove(true)"), "");
    EXPECT_EQ(m_host.Eval("#Profile.GetProfiles()"), "1");
    CQvnProfile* made = m_main.m_arrProfiles[0];
    ASSERT_EQ(m_host.Run("Profile.Remove(0)"), "");
    EXPECT_EQ(m_host.Eval("Profile.GetNumberProfiles()"), "0");
    EXPECT_EQ(m_host.Eval("Profile.RemoveSaveprofile(ana)"), "true");
    EXPECT_FALSE(fs::exists(ProfileFile("ANA.pro")));
    // The profile left the list but lives on: the game deletes it.
    EXPECT_EQ(m_host.Eval("p.name"), "ABC");
    delete made;
}

TEST_F(QvnWrapProfileTest, AManagersNameKeepsItsSpacesAndAccentsAndItsFileNeverTakesAnothersPlace)
{
    // A person's name as the new-game screen's field takes it (Windows-1252 bytes in the program).
    ASSERT_EQ(m_host.Run("jose = Profile.NewSaveprofile('Jos\xE9 Luis O\\'Neil-P\xE9rez')"), "");
    EXPECT_EQ(m_host.Eval("type(jose)"), "string");
    EXPECT_EQ(m_host.Eval("Profile.GetSaveprofile(jose).name"), "Jos\xE9 Luis O'Neil-P\xE9rez");
    ASSERT_EQ(m_host.Run("p = Profile.New(jose)"), "");
    EXPECT_EQ(m_host.Eval("p.name"), "JOS\xC9 LUIS O'NEIL-P\xC9REZ");
    EXPECT_EQ(m_host.Eval("p:Save()"), "true");
    // On the disk in UTF-8, its upper case with everything else kept.
    const std::string file = ProfileFile("JOS\xC3\x89 LUIS O'NEIL-P\xC3\x89REZ.pro");
    ASSERT_TRUE(fs::exists(file));
    const auto written = fs::file_size(file);
    CQvnProfile::InvalidateList();
    EXPECT_EQ(m_host.Eval("Profile.GetSaveprofileList()[1].name"), "JOS\xC9 LUIS O'NEIL-P\xC9REZ");

    // Another name of the same file, a name of no file: refused, and the reason is told.
    struct SCase
    {
        const char* name;
        const char* why;
    } refused[] = {
        {"jos\xE9 luis o\\'neil-p\xE9rez", "taken"},
        {"JOS\xC9 LUIS O\\'NEIL-P\xC9REZ", "taken"},
        {"a/b", "invalid"},
        {"..\\\\x", "invalid"},
        {"c:d", "invalid"},
        {"   ", "invalid"},
        {"tab\\tname", "invalid"},
        {"x\\129y", "invalid"},
    };
    for (const SCase& c : refused)
        EXPECT_EQ(m_host.Eval(std::string("select(2, Profile.NewSaveprofile('") + c.name + "'))"), c.why) << c.name;
    EXPECT_EQ(m_host.Eval("select(2, Profile.NewSaveprofile(string.rep('n', 64)))"), "invalid");
    EXPECT_EQ(fs::file_size(file), written);

    // A file of the folder that is no profile is not listed, and still not written over: neither by a new profile
    // of its name nor by the first save of one made before the file came.
    {
        fs::create_directories(fs::path(ProfileFile("")));
        std::ofstream(ProfileFile("NOTAS.pro"), std::ios::binary) << "mis notas";
    }
    EXPECT_EQ(m_host.Eval("select(2, Profile.NewSaveprofile('Notas'))"), "taken");
    ASSERT_EQ(m_host.Run("zoe = Profile.NewSaveprofile('Zoe') z = Profile.New(zoe)"), "");
    std::ofstream(ProfileFile("ZOE.pro"), std::ios::binary) << "de otro";
    EXPECT_EQ(m_host.Eval("z:Save()"), "false");
    for (const char* kept : {"NOTAS.pro", "ZOE.pro"})
        EXPECT_LT(fs::file_size(ProfileFile(kept)), 16u) << kept;
    ASSERT_EQ(m_main.m_arrProfiles.count, 2u);
    CQvnProfile* made[2] = {m_main.m_arrProfiles[0], m_main.m_arrProfiles[1]};
    ASSERT_EQ(m_host.Run("Profile.Remove(0) Profile.Remove(0)"), "");
    delete made[0];
    delete made[1];
}

TEST_F(QvnWrapProfileTest, CyclesSeasonsRanksAndTitlesReadAsTheCareerHoldsThem)
{
    auto* profile = new CQvnProfile("ANA", "0a0b-0c0d-0e0f-0101");
    m_main.m_arrProfiles.Append(profile);
    CQvnCycle cycle;
    cycle.m_sUuid = "c1";
    CQvnSeason season;
    season.m_uSeason = 2014;
    season.m_iTeam = 1001;
    season.m_iLeagueDivision = 0;
    season.m_bLeagueChampion = true;
    season.m_mapRanks[CQvEString("copa_es")] = 1;
    season.m_mapRanks[CQvEString("copa_europa")] = 0;
    cycle.m_vecSeasons.push_back(season);
    profile->UpsertCycle(cycle);

    ASSERT_EQ(m_host.Run("p = Profile.Get('0a0b-0c0d-0e0f-0101') c = p:GetCycle(1) s = c.seasons[1]"), "");
    EXPECT_EQ(m_host.Eval("p.numCycles"), "1");
    EXPECT_EQ(m_host.Eval("c.uuid .. ' ' .. p:GetCycle('c1').uuid"), "c1 c1");
    EXPECT_EQ(m_host.Eval("p:GetCycle('nope')"), "nil");
    EXPECT_EQ(m_host.Eval("p:GetCycle(2)"), "nil");
    EXPECT_EQ(m_host.Eval("p:GetCycle(0)"), "nil");
    EXPECT_EQ(m_host.Eval("select('#', p:GetCycle(true))"), "0");
    EXPECT_EQ(m_host.Eval("s.season .. ' ' .. s.team.id .. ' ' .. tostring(s.leagueChampion)"), "2014 1001 true");
    EXPECT_EQ(m_host.Eval("s.cupRank"), "1");
    EXPECT_EQ(m_host.Eval("s.euroCupRank .. ' ' .. tostring(s.euroLeagueRank)"), "0 nil");
    EXPECT_EQ(m_host.Eval("s.champRank.copa_es .. s.champRank.copa_europa"), "10");
    EXPECT_EQ(m_host.Eval("p.trackRecord.copa_europa .. ' ' .. tostring(p.trackRecord.copa_es)"), "1 nil");
    EXPECT_EQ(m_host.Eval("p.trackRecord.liga_es_0"), "1");
    EXPECT_TRUE(Fails("s.wonMatches = 21 s.team = nil",
                      "Null object reference (QvnWrapProfile::QvnWrapProfileSeason::Set_team)"));
    EXPECT_EQ(profile->GetCycle(0)->m_vecSeasons[0].m_uWon, 21u);
    EXPECT_EQ(profile->GetCycle(0)->m_vecSeasons[0].m_iTeam, 1001);
    EXPECT_TRUE(Fails("s.champRank = {}", "Can't modify a read-only property (QvnWrapProfile::champRank)"));
    EXPECT_TRUE(Fails("c.uuid = 'x'", "Can't modify a read-only property (CQvnCycle::uuid)"));

    // The current cycle: one of its own, or none.
    ASSERT_EQ(m_host.Run("p.currentCycle = c"), "");
    EXPECT_EQ(profile->GetCurrentCycle(), profile->GetCycle(0));
    auto* other = new CQvnProfile("EVA", "eva");
    m_main.m_arrProfiles.Append(other);
    other->UpsertCycle(cycle);
    other->SetCurrentCycle(nullptr);
    ASSERT_EQ(m_host.Run("Profile.Get('eva').currentCycle = c"), "");
    EXPECT_EQ(other->GetCurrentCycle(), nullptr);
    ASSERT_EQ(m_host.Run("p.currentCycle = nil"), "");
    EXPECT_EQ(profile->GetCurrentCycle(), nullptr);

    // The season array grows: the script's season reads the season at its place.
    for (int i = 0; i < 40; ++i)
        profile->GetCycle(0)->m_vecSeasons.push_back(season);
    EXPECT_EQ(m_host.Eval("s.wonMatches"), "21");
    // Gone with their profile: every handle reads as no object.
    m_main.m_arrProfiles.SetCount(1);
    delete profile;
    EXPECT_TRUE(Fails("return s.season", "Null object reference (QvnWrapProfile::season)"));
    EXPECT_TRUE(Fails("return c.seasons", "Null object reference (QvnWrapProfile::QvnWrapProfileCycle::Get_seasons)"));
    EXPECT_TRUE(Fails("return p.name", "Null object reference (QvnWrapProfile::name)"));
    m_main.m_arrProfiles.SetCount(0);
    delete other;
}

namespace {

// A saved game of the sample world with the world's own scripts, whose
// statistics and traits travel with the game.
class QvnWrapProfileSavedGameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fs::create_directories(m_home.Host("Documents"));
        CQvETranslateTable::Get().Clear();
        ReadTranslateTable((kSampleGame + "/text/TranslateTable.esp").c_str());
        CQvEFileManager::PushDirectory(kSampleGame.c_str());
        g_pQvnMain = &m_main;
        g_pLuaVM = new CQvnLua;
        g_pLuaVM->Init("scripts");
        CLuaVM::RegisterExposedFunctions();
        m_main.LoadGlobalVars();
        g_pLuaVM->LoadScripts("", false);
        m_main.m_tCompeticiones.CreateCompeticiones();
        m_main.StartNewGame();
    }
    void TearDown() override
    {
        CQvEFileManager::PopDirectory();
        CQvnProfile::InvalidateList();
        g_pQvnMain = nullptr;
        delete g_pLuaVM;
        g_pLuaVM = nullptr;
    }

    static std::string Eval(const std::string& expression)
    {
        CLuaParams r = LuaRunString(("return tostring(" + expression + ")").c_str());
        const CQvEString text = CLuaParam(r);
        return text.c_str();
    }

    CTempFolder m_home;
    ScopedEnv m_homeEnv{"HOME", m_home.Host().c_str()};
    ScopedEnv m_docsEnv{"XDG_DOCUMENTS_DIR", m_home.Host("Documents").c_str()};
    CQvnMain m_main;
};

} // namespace

TEST_F(QvnWrapProfileSavedGameTest, EachRestoredProfileReachesTheScriptsAndTheGamePlaysOn)
{
    auto* user = new CQvnUser();
    ASSERT_TRUE(user->SetEquipo(m_main.GetEquipo(1001)));
    m_main.GetEquipo(1001)->SetUserManaged();
    m_main.m_vecUsers.push_back(user);
    CQvnProfile::SSaveprofileData* entry = CQvnProfile::NewSaveprofile("Ana");
    ASSERT_NE(entry, nullptr);
    auto* profile = new CQvnProfile(*entry);
    m_main.m_arrProfiles.Append(profile);
    profile->UpsertCycle(CQvnCycle());
    m_main.AddCycle(profile->GetCurrentCycle());
    user->m_pProfile = profile;
    ASSERT_TRUE(profile->Save());
    ASSERT_TRUE(m_main.SavePartida("slot1", "uno"));

    // The scripts see the profile; a load started from there is refused.
    LuaRunString("function UpdateTraits(p) rawset(_G, 'seen', p.name .. ' ' .. p.numCycles) "
                 "rawset(_G, 'again', qvn.LoadPartida('slot1')) end");
    EXPECT_EQ(Eval("qvn.LoadPartida('SLOT1')"), "true");
    EXPECT_EQ(Eval("seen"), "ANA 1");
    EXPECT_EQ(Eval("again"), "false");
    ASSERT_EQ(m_main.m_arrProfiles.count, 1u);
    CQvnEquipo* team = m_main.GetCurrentUser()->GetEquipo();
    ASSERT_NE(team, nullptr);
    for (CQvnJugador* j : team->m_arrJugadores)
        EXPECT_EQ(j->m_pEfectosGrupo, &m_main.m_arrProfiles[0]->GetEffects()) << j->m_uId;
    // The loaded game plays on: its days pass and its profile answers.
    EXPECT_EQ(Eval("qvn.GetCurrentUser().profile.name"), "ANA");
    EXPECT_EQ(Eval("Profile.GetCurrentProfile().uuid == qvn.GetCurrentUser().profile.uuid"), "true");
    const CQvnDate before = m_main.m_tCalendario.GetDiaActual();
    m_main.m_tCalendario.IncDay();
    EXPECT_EQ(Eval("qvn.Calendario().diaActual:DiffDays(Date.New(" + std::to_string(before.Day()) + ", " +
                   std::to_string(before.Month()) + ", " + std::to_string(before.Year()) + "))"),
              "1");
}
