// The sample world under game/: global data, a new game, saved games,
// profiles and mods on the real data files.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Lua/Lua/Lua.h"
#include "Lua/LuaTestHost.h"
#include "SampleGame.h"
#include "assistant/QvnSIP.h"
#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "club/offers/QvnOferta.h"
#include "competitions/base/QvnCompeticion.h"
#include "core/QvEBytes.h"
#include "core/QvETranslate.h"
#include "core/files/QvEFileManager.h"
#include "core/files/QvEZip.h"
#include "game/QvnAssistantPort.h"
#include "game/QvnGameData.h"
#include "game/QvnMain.h"
#include "game/QvnProfile.h"
#include "game/QvnSaveHeader.h"
#include "game/QvnUser.h"
#include "gamedata/QvnJObject.h"
#include "gamedata/QvnJObjectSerializer.h"
#include "platform/win/DurableFiles.h"
#include "support/FileFixtures.h"
#include "support/ScopedEnv.h"
#include "support/TraceCapture.h"

namespace fs = std::filesystem;

namespace {
const std::string kGame = QV_TEST_FIXTURES + "/../../game";

std::string ReadHost(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteHost(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Every file of one kind under game/data/equipos, and the squads they hold,
// counted from the files themselves.
struct SWorldFiles
{
    std::set<int32_t> teamIds;
    size_t players = 0;
};

SWorldFiles CountWorldFiles()
{
    SWorldFiles w;
    for (const auto& entry : fs::directory_iterator(kGame + "/data/equipos"))
    {
        const std::string name = entry.path().filename().string();
        if (name.rfind("eq", 0) != 0 || entry.path().extension() != ".dbt")
            continue;
        if (name != "eq99999.dbt")
            w.teamIds.insert(std::stoi(name.substr(2, 5)));
        std::istringstream in(ReadHost(entry.path().string()));
        std::string line;
        size_t subends = 0;
        while (std::getline(in, line))
            subends += line == "*SUBEND";
        w.players += subends - 1; // the club section ends with one too
    }
    return w;
}

// The game's state as bytes: every club, the free agents, the calendar, the
// competitions, the users and the name generators, dumped.
std::string StateBytes(CQvnMain& main)
{
    std::string out;
    FILE* file = std::tmpfile();
    // One small tree at a time, as the saves do, so the pool stays small.
    auto dump = [&](auto fill) {
        CQvnJObject::SyncMemory();
        CQvnJObject::ClearHashedStrings();
        {
            CQvnJObject tree;
            fill(tree);
            CQvnJObjectSerializer::Dump(tree, file);
        }
        CQvnJObject::FreeMemory();
    };
    std::vector<CQvnEquipo*> teams;
    for (auto& [id, team] : main.m_mapEquipos)
        teams.push_back(team);
    for (size_t first = 0; first < teams.size(); first += 50)
        dump([&](CQvnJObject& t) {
            for (size_t i = first; i < teams.size() && i < first + 50; ++i)
                teams[i]->Serialize(t.AddItem());
        });
    dump([&](CQvnJObject& tree) {
        if (main.m_pEquipoLibres)
            main.m_pEquipoLibres->Serialize(tree.GetChild("libres"));
        main.m_tCalendario.Save(tree.GetChild("calendario"));
        main.m_tCompeticiones.Save(tree.GetChild("competiciones"));
        for (CQvnUser* user : main.m_vecUsers)
            user->Save(tree.GetChild("users")->AddItem());
        for (const auto& [pais, names] : main.m_mapRandomNames)
            names.Save(tree.GetChild("names")->AddItemAt(pais));
    });
    std::fflush(file);
    std::rewind(file);
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, file)) > 0)
        out.append(buf, n);
    std::fclose(file);
    CQvnJObject::SyncMemory();
    return out;
}

// Equal bytes, or where they first differ (never the whole texts).
testing::AssertionResult SameBytes(const std::string& a, const std::string& b)
{
    if (a == b)
        return testing::AssertionSuccess();
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    return testing::AssertionFailure() << "sizes " << a.size() << " and " << b.size() << ", first difference at " << i
                                       << ": ..." << testing::PrintToString(a.substr(i > 40 ? i - 40 : 0, 80))
                                       << " vs ..." << testing::PrintToString(b.substr(i > 40 ? i - 40 : 0, 80));
}

class QvnSampleWorldTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fs::create_directories(m_home.Host("Documents"));
        StartSampleGame(m_main);
    }
    void TearDown() override
    {
        CQvEFileManager::PopDirectory();
        CQvnProfile::InvalidateList();
    }

    // A manager for the first club of the Spanish top division, and the
    // first season set up.
    CQvnUser* StartSeason()
    {
        auto* user = new CQvnUser();
        user->m_sName = "Ana Gil";
        user->SetEquipo(m_main.GetEquipo(1001));
        m_main.GetEquipo(1001)->SetUserManaged();
        m_main.m_vecUsers.push_back(user);
        m_main.m_tCalendario.CreateCalendario(2012);
        m_main.m_tCompeticiones.InitTemporada(2012);
        return user;
    }

    CQvnMain::SSavegameData Record(const char* slot) const
    {
        CQvnMain::SSavegameData r;
        r.sPath = m_main.GetUserFolder(false) + CQvEString(slot) + CQvEString(".sav");
        return r;
    }
    std::string HostSave(const char* slot) const
    {
        return m_home.Host(std::string("Documents/Qvendo Games/Qvendo/") + slot + ".sav");
    }

    CTempFolder m_home;
    ScopedEnv m_homeEnv{"HOME", m_home.Host().c_str()};
    ScopedEnv m_docsEnv{"XDG_DOCUMENTS_DIR", m_home.Host("Documents").c_str()};
    CQvnMain m_main;
};
} // namespace

TEST_F(QvnSampleWorldTest, NewGameCreatesEveryClubPlayerAndCompetitionOfTheDataFiles)
{
    const SWorldFiles files = CountWorldFiles();
    std::set<int32_t> loaded;
    for (const auto& [id, team] : m_main.m_mapEquipos)
        loaded.insert(id);
    EXPECT_EQ(loaded, files.teamIds);
    ASSERT_NE(m_main.m_pEquipoLibres, nullptr);
    size_t squads = m_main.m_pEquipoLibres->m_arrJugadores.count;
    for (const auto& [id, team] : m_main.m_mapEquipos)
        squads += team->m_arrJugadores.count;
    EXPECT_EQ(squads, files.players);
    // The footballers of the files and the young ones the global data asks.
    EXPECT_EQ(m_main.m_mapJugadores.size(), files.players + 400);

    // Every competition read its definition: an id of its own, and every
    // club of the leagues placed in exactly one.
    std::set<int32_t> ids;
    size_t competitions = 0;
    for (CQvnCompeticion* c = m_main.m_tCompeticiones.GetFirst(); c; c = m_main.m_tCompeticiones.GetNext())
    {
        ++competitions;
        EXPECT_TRUE(fs::exists(kGame + "/data/" + c->m_sNombre.c_str() + ".xml")) << c->m_sNombre.c_str();
        EXPECT_GE(c->m_iId, 0) << c->m_sNombre.c_str();
        EXPECT_TRUE(ids.insert(c->m_iId).second) << c->m_sNombre.c_str();
    }
    EXPECT_GE(competitions, 14u);
    for (const char* key : {"liga_es", "liga_it", "liga_fr", "liga_uk", "liga_de", "copa_es", "copa2_uk", "liga_intl"})
        EXPECT_NE(m_main.m_tCompeticiones.GetCompeticion(key), nullptr) << key;

    // Kits, shields and names came from their files.
    CQvnEquipo* team = m_main.GetEquipo(1001);
    ASSERT_NE(team, nullptr);
    EXPECT_STRNE(team->m_sNombreLargo.c_str(), "");
    EXPECT_EQ(team->m_iPais, 0);
    EXPECT_EQ(team->m_tLayout.shieldColD.ToARGB(), 0xFFFFFFFFu);
    EXPECT_TRUE(std::string(team->m_tLayout.sShieldFrame.c_str()).rfind("ShieldFrame", 0) == 0);
    for (int32_t pais : {0, 1, 2, 3, 4})
        EXPECT_TRUE(m_main.m_mapRandomNames.count(pais)) << pais;
    CQvEString name;
    m_main.GetRandomName(name, 1, 4);
    EXPECT_FALSE(name.IsEmpty());
    EXPECT_GT(m_main.m_vecPesosPais[0], 100.0f);
}

// Every club's squad fits the scheme its team file gives it: two footballers
// whose first demarcation is each place's, goalkeepers included.
TEST_F(QvnSampleWorldTest, EveryClubsSquadHoldsItsSchemesPlacesTwice)
{
    int clubs = 0;
    for (const auto& [id, team] : m_main.m_mapEquipos)
    {
        std::map<int32_t, int> places, held;
        for (int32_t i = 0; i < 11; ++i)
            ++places[team->GetTactica().GetDemarcacionParaIndice(i)];
        for (CQvnJugador* j : team->m_arrJugadores)
            ++held[j->GetDemarcacion(0)];
        for (const auto& [demarcacion, n] : places)
            EXPECT_GE(held[demarcacion], 2 * n) << "club " << id << " scheme " << team->GetTactica().m_iNumPredefEsquema
                                                << " demarcation " << demarcacion;
        ++clubs;
    }
    EXPECT_EQ(clubs, 422);
}

// The young footballers a new game makes, and every footballer's bucket.
TEST_F(QvnSampleWorldTest, NewGameMakesYoungCopiesAndSortsEveryFootballerIntoBuckets)
{
    const SWorldFiles files = CountWorldFiles();
    auto checkYoung = [&] {
        ASSERT_EQ(m_main.m_mapJugadores.size(), files.players + 400);
        ASSERT_NE(m_main.m_pEquipoLibres, nullptr);
        EXPECT_EQ(m_main.m_pEquipoLibres->m_arrJuveniles.count, 400u);
        for (int32_t id = 20000; id < 20400; ++id)
        {
            ASSERT_EQ(m_main.m_mapJugadores.count(id), 1u) << id;
            const CQvnJugador* young = m_main.m_mapJugadores[id];
            EXPECT_EQ(young->m_uId, static_cast<uint32_t>(id));
            EXPECT_LT(young->m_uOriginalId, 20000u) << id;
            EXPECT_EQ(m_main.m_mapJugadores.count(static_cast<int32_t>(young->m_uOriginalId)), 1u) << id;
            EXPECT_EQ(young->m_iEquipo, 0) << id;
            EXPECT_TRUE(young->m_bJuvenil) << id;
            EXPECT_GE(young->GetEdad(), 17u) << id;
            EXPECT_LE(young->GetEdad(), 21u) << id;
            EXPECT_FALSE(young->m_sNombreL.IsEmpty()) << id;
        }
        EXPECT_EQ(m_main.m_mapJugadores.rbegin()->first, 20399);
    };
    checkYoung();

    // The clubs' share of squad places by bucket, as the clubs hold them.
    double places[10] = {};
    double total = 0;
    for (const auto& [id, team] : m_main.m_mapEquipos)
    {
        places[std::min(team->GetBucket(), 9u)] += team->GetNumJugadores();
        total += team->GetNumJugadores();
    }
    const float* share = CQvnJugador::GetDistribucionEquipos();
    const size_t n = m_main.m_mapJugadores.size();
    size_t listed = 0;
    for (uint32_t b = 0; b < 10; ++b)
    {
        EXPECT_NEAR(share[b], places[b] / total, 1e-6) << b;
        const TQvEDArray<CQvnJugador*>& list = CQvnJugador::GetListaBucket(b);
        if (b < 9)
            EXPECT_EQ(list.count, static_cast<uint32_t>(static_cast<double>(n) * share[b])) << b;
        for (const CQvnJugador* player : list)
            ASSERT_EQ(player->m_uBucket, b);
        listed += list.count;
    }
    // Every footballer, the young ones too, in exactly one list, best first.
    EXPECT_EQ(listed, n);
    EXPECT_GT(CQvnJugador::GetListaBucket(0).count, 0u);
    EXPECT_GE(CQvnJugador::GetListaBucket(0)[0]->GetCalidad(QVN_DEMARCACION_INDEFINIDA, false, true),
              CQvnJugador::GetListaBucket(9)[0]->GetCalidad(QVN_DEMARCACION_INDEFINIDA, false, true));

    // A second new game starts afresh: the same numbers, not twice as many.
    m_main.NuevaPartida();
    checkYoung();
}

// Without any footballer to copy no young one is made, and nothing hangs.
TEST(QvnSampleWorldNewGameTest, AWorldWithoutTeamFilesMakesNoYoungFootballers)
{
    CTempFolder empty;
    CTempFolder home;
    ScopedEnv homeEnv{"HOME", home.Host().c_str()};
    CQvEFileManager::PushDirectory(empty.Host().c_str());
    CQvnMain main;
    g_pQvnMain = &main;
    main.m_iRandomJuveniles = 3;
    main.NuevaPartida();
    EXPECT_TRUE(main.m_mapJugadores.empty());
    CQvEFileManager::PopDirectory();
    g_pQvnMain = nullptr;
}

// A count far beyond any world (damaged or hostile global data) is capped:
// the new game ends with a bounded number of young footballers.
TEST_F(QvnSampleWorldTest, AHugeYoungFootballerCountIsCapped)
{
    const SWorldFiles files = CountWorldFiles();
    m_main.m_iRandomJuveniles = INT32_MAX;
    m_main.NuevaPartida();
    EXPECT_EQ(m_main.m_mapJugadores.size(), files.players + 2000);
    EXPECT_EQ(m_main.m_mapJugadores.rbegin()->first, 21999);
}

TEST_F(QvnSampleWorldTest, GlobalDataAndItsLookups)
{
    EXPECT_EQ(m_main.m_iMaxUsers, 4);
    EXPECT_EQ(m_main.m_iPaisLocal, 0);
    EXPECT_EQ(m_main.m_iTemporadaInicial, 2012);
    EXPECT_EQ(m_main.m_iRandomJuveniles, 400);
    EXPECT_EQ(m_main.m_vecPaisesJugables, (std::vector<int32_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(m_main.m_mapFichajes[3][0], 4);

    const struct
    {
        const char* code;
        int32_t id;
    } codes[] = {{"ES", 0}, {"es", 0}, {"dE", 4}, {"PT", 5}, {"", 246}, {"9Q", 0}, {"UKX", 3}};
    for (const auto& c : codes)
        EXPECT_EQ(CQvnMain::GetPaisPorIdentificador(c.code), c.id) << c.code;
    const struct
    {
        const char* text;
        int32_t tier;
    } letters[] = {{"a", 0}, {"B", 1}, {"j", 9}, {"J", 9}, {"k", 10}, {"", 10}, {"1", 10}};
    for (const auto& l : letters)
        EXPECT_EQ(CQvnMain::GetTipoPorLetra(l.text), l.tier) << l.text;
}

TEST_F(QvnSampleWorldTest, BucketsFollowTheTierCountsByQualityOrder)
{
    // Spain: tiers a-e of 3, 4, 6, 7 and 10 clubs, every further club in tier 5.
    std::map<int32_t, int32_t> perBucket;
    int32_t spanish = 0;
    for (const auto& [id, team] : m_main.m_mapEquipos)
    {
        if (team->m_iPais != 0)
            continue;
        ++spanish;
        ++perBucket[m_main.ComputeBucket(team)];
    }
    EXPECT_EQ(perBucket, (std::map<int32_t, int32_t>{{0, 3}, {1, 4}, {2, 6}, {3, 7}, {4, 10}, {5, spanish - 30}}));
    // A country without tiers puts every club in tier 9.
    EXPECT_EQ(m_main.ComputeBucket(m_main.GetEquipo(6001)), 9);
}

TEST_F(QvnSampleWorldTest, SaveAndLoadGiveBackTheSameGame)
{
    StartSeason();
    CQvEString name;
    for (int i = 0; i < 3; ++i)
        m_main.GetRandomName(name, 0, 5);
    // The buckets are not saved: the load sorts the footballers anew. The
    // game that saved must hold the same ones, or the two part ways at the
    // next vacancy a club fills from them. One of the weakest footballers
    // becomes one of the best after the new game sorted them.
    CQvnJugador* risen = CQvnJugador::GetListaBucket(9)[0];
    for (SParametro& p : risen->m_aParametros)
        p.db = p.act = 99;
    const std::string before = StateBytes(m_main);
    ASSERT_TRUE(m_main.SavePartida("slot1", "Primera vuelta"));
    std::map<int32_t, uint32_t> buckets;
    for (const auto& [id, player] : m_main.m_mapJugadores)
        buckets[id] = player->m_uBucket;
    EXPECT_EQ(buckets[static_cast<int32_t>(risen->m_uId)], 0u);

    // The running game changes; the load brings the saved one back.
    m_main.GetEquipo(1001)->m_sNombreLargo = "Cambiado";
    m_main.RemoveAllUsers();
    ASSERT_TRUE(m_main.LoadPartida(Record("slot1")));
    EXPECT_TRUE(SameBytes(StateBytes(m_main), before));
    std::map<int32_t, uint32_t> loaded;
    for (const auto& [id, player] : m_main.m_mapJugadores)
        loaded[id] = player->m_uBucket;
    EXPECT_EQ(loaded, buckets);
    ASSERT_EQ(m_main.m_vecUsers.size(), 1u);
    EXPECT_EQ(m_main.GetCurrentUser()->GetEquipo(), m_main.GetEquipo(1001));

    TQvEDArray<CQvnMain::SSavegameData> list;
    ASSERT_EQ(m_main.ListSavegames(list), 1);
    CQvnSaveHeader header;
    header.Read(list[0].header);
    EXPECT_STREQ(header.description, "Primera vuelta");
    EXPECT_STREQ(header.userName, "Ana Gil");
    EXPECT_EQ(header.teamId, 1001u);
    EXPECT_STREQ(list[0].sName.c_str(), "slot1");
    EXPECT_EQ(list[0].iSlot, 1);
}

// What the running game works out once and keeps (a club's bucket among its
// country's clubs, the free agents' youths by bucket) is not saved: a save
// works it out anew, as the loaded game does, or the two draw their youths
// from different buckets.
TEST_F(QvnSampleWorldTest, ASaveWorksOutAnewWhatTheLoadedGameWorksOut)
{
    StartSeason();
    CQvnEquipo* libre = m_main.m_pEquipoLibres;
    ASSERT_NE(libre, nullptr);
    ASSERT_GT(libre->m_arrJuveniles.count, 0u);
    CQvnEquipo* club = m_main.GetEquipo(1001);
    const uint32_t bucket = club->GetBucket();
    // Worked out months ago: another bucket, and youth lists sorted before
    // one of the youths became one of the best.
    const int32_t stale = static_cast<int32_t>((bucket + 3) % 10);
    club->SetCachedValue("bucket", &stale, sizeof stale);
    ASSERT_EQ(club->GetBucket(), static_cast<uint32_t>(stale));
    const TQvEDArray<CQvnJugador*>& sorted = libre->GetJuvenilesBucket(0);
    (void)sorted;
    CQvnJugador* risen = libre->m_arrJuveniles[libre->m_arrJuveniles.count - 1];
    for (SParametro& p : risen->m_aParametros)
        p.db = p.act = 99;
    auto best = [this] {
        std::vector<uint32_t> ids;
        for (const CQvnJugador* j : m_main.m_pEquipoLibres->GetJuvenilesBucket(0))
            ids.push_back(j->m_uId);
        return ids;
    };
    ASSERT_TRUE(m_main.SavePartida("slot1", "Primera vuelta"));
    EXPECT_EQ(club->GetBucket(), bucket);
    const std::vector<uint32_t> saved = best();
    EXPECT_NE(std::find(saved.begin(), saved.end(), risen->m_uId), saved.end());

    ASSERT_TRUE(m_main.LoadPartida(Record("slot1")));
    EXPECT_EQ(m_main.GetEquipo(1001)->GetBucket(), bucket);
    EXPECT_EQ(best(), saved);
}

// Offers are kept with the footballer they concern; after a load the club
// that made one finds it in its own list again, and the footballers
// exchanged in it know of it.
TEST_F(QvnSampleWorldTest, LoadedOffersAreLinkedToTheClubThatMadeThem)
{
    StartSeason();
    CQvnEquipo* seller = m_main.GetEquipo(1001);
    CQvnEquipo* buyer = m_main.GetEquipo(1002);
    ASSERT_GT(seller->m_arrJugadores.count, 0u);
    ASSERT_GT(buyer->m_arrJugadores.count, 0u);
    const uint32_t wanted = seller->m_arrJugadores[0]->m_uId;
    const uint32_t exchanged = buyer->m_arrJugadores[0]->m_uId;
    auto* offer = new CQvnOferta;
    offer->m_uEquipo = 1002;
    offer->m_iCantEquipo = 1500000;
    offer->m_arrJugadores.Append(exchanged);
    seller->m_arrJugadores[0]->AddOferta(offer, false);
    ASSERT_TRUE(m_main.SavePartida("ofertas", "oferta"));
    seller->m_arrJugadores[0]->RemoveOfertas(true);
    ASSERT_EQ(buyer->m_arrOfertas.count, 0u);

    ASSERT_TRUE(m_main.LoadPartida(Record("ofertas")));
    CQvnEquipo* loadedBuyer = m_main.GetEquipo(1002);
    CQvnJugador* player = m_main.GetJugador(static_cast<int32_t>(wanted));
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(player->m_arrOfertas.count, 1u);
    CQvnOferta* loaded = player->m_arrOfertas[0];
    EXPECT_EQ(loaded->m_iCantEquipo, 1500000);
    ASSERT_EQ(loadedBuyer->m_arrOfertas.count, 1u);
    EXPECT_EQ(loadedBuyer->m_arrOfertas[0], loaded);
    EXPECT_EQ(loadedBuyer->GetOfertaJugador(player, false), loaded);
    CQvnJugador* other = m_main.GetJugador(static_cast<int32_t>(exchanged));
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(other->m_arrOfertasImplicado.count, 1u);
    EXPECT_EQ(other->m_arrOfertasImplicado[0], loaded);
}

TEST_F(QvnSampleWorldTest, DamagedTruncatedOrForeignSavesAreRefusedAndTheGameIsUntouched)
{
    StartSeason();
    ASSERT_TRUE(m_main.SavePartida("good", "ok"));
    const std::string good = ReadHost(HostSave("good"));
    ASSERT_GT(good.size(), 100000u);
    m_main.GetEquipo(1002)->m_sNombreLargo = "Marca";
    const std::string before = StateBytes(m_main);

    std::vector<std::pair<std::string, std::string>> cases;
    for (size_t cut : {size_t(0), size_t(3), size_t(4), size_t(815), size_t(816), size_t(817), size_t(820),
                       good.size() / 3, good.size() / 2, good.size() - 1})
        cases.emplace_back("cut at " + std::to_string(cut), good.substr(0, cut));
    auto patched = [&](size_t at, const std::string& bytes) {
        std::string s = good;
        s.replace(at, bytes.size(), bytes);
        return s;
    };
    cases.emplace_back("foreign magic", patched(0, "XQVN"));
    cases.emplace_back("version 151", patched(4, std::string("\x97\0\0\0", 4)));
    cases.emplace_back("version 153", patched(4, std::string("\x99\0\0\0", 4)));
    cases.emplace_back("text table count", patched(816, std::string("\xff\xff\xff\x7f", 4)));
    cases.emplace_back("garbage after header", patched(820, std::string(64, '\xee')));
    cases.emplace_back("a zip file", std::string("PK\x03\x04", 4) + std::string(2000, 'z'));

    for (const auto& [label, bytes] : cases)
    {
        WriteHost(HostSave("bad"), bytes);
        EXPECT_FALSE(m_main.LoadPartida(Record("bad"))) << label;
        EXPECT_STREQ(m_main.GetEquipo(1002)->m_sNombreLargo.c_str(), "Marca") << label;
        EXPECT_EQ(m_main.m_vecUsers.size(), 1u) << label;
    }
    EXPECT_FALSE(m_main.LoadPartida(Record("missing")));
    // After every refusal the whole game is as it was.
    EXPECT_TRUE(SameBytes(StateBytes(m_main), before));
}

// The disk as a crash between the write and the rename would leave it: the
// temporary file complete beside the old save.
struct SCrashPoint
{
    static bool Stop(const char* temporary, const char* target)
    {
        SCrashPoint& c = Get();
        c.temporary = ReadHost(temporary);
        c.target = ReadHost(target);
        ++c.stops;
        return false;
    }
    static SCrashPoint& Get()
    {
        static SCrashPoint s_crash;
        return s_crash;
    }
    std::string temporary, target;
    int stops = 0;
};

TEST_F(QvnSampleWorldTest, SavesNeverDestroyAnotherFile)
{
    StartSeason();
    ASSERT_TRUE(m_main.SavePartida("slot2", "first"));
    const std::string first = ReadHost(HostSave("slot2"));

    // A save stopped between its write and its rename, as by a crash or a
    // power cut: the new save lies complete beside the old one, untouched.
    SCrashPoint::Get() = SCrashPoint();
    plat::SetReplaceFileHook(&SCrashPoint::Stop);
    const bool saved = m_main.SavePartida("slot2", "second");
    plat::SetReplaceFileHook(nullptr);
    EXPECT_FALSE(saved);
    ASSERT_EQ(SCrashPoint::Get().stops, 1);
    EXPECT_EQ(SCrashPoint::Get().target, first);
    EXPECT_EQ(ReadHost(HostSave("slot2")), first);
    // The same game again, but for its description: as long as the first.
    const std::string stopped = SCrashPoint::Get().temporary;
    EXPECT_EQ(stopped.substr(0, 4), "2QVN");
    EXPECT_STREQ(stopped.c_str() + 92, "second");
    EXPECT_EQ(stopped.size(), first.size());

    // A save that cannot be written leaves the slot's previous file whole,
    // and says why in one line.
    {
        CTraceCapture trace;
        fs::create_directories(HostSave("slot2") + ".tmp");
        EXPECT_FALSE(m_main.SavePartida("slot2", "second"));
        EXPECT_EQ(ReadHost(HostSave("slot2")), first);
        fs::remove_all(HostSave("slot2") + ".tmp");
        EXPECT_EQ(trace.Count("#!ERROR: No se puede escribir el fichero"), 1u);
    }

    // A full disk: the temporary file is the device that is always full.
    // The old save stays, no temporary file is left, and one line says so.
    if (fs::exists("/dev/full"))
    {
        CTraceCapture trace;
        fs::create_symlink("/dev/full", HostSave("slot2") + ".tmp");
        EXPECT_FALSE(m_main.SavePartida("slot2", "second"));
        EXPECT_EQ(ReadHost(HostSave("slot2")), first);
        EXPECT_FALSE(fs::exists(fs::symlink_status(HostSave("slot2") + ".tmp")));
        EXPECT_EQ(trace.Count("#!ERROR: Fallo al escribir"), 1u);
        EXPECT_EQ(trace.Count("No space left on device"), 1u);
        // The game goes on and saves once there is room.
        EXPECT_TRUE(m_main.SavePartida("slot2", "second"));
    }

    // A file that is not a saved game is never overwritten.
    WriteHost(HostSave("notes"), "my notes");
    EXPECT_FALSE(m_main.SavePartida("notes", "x"));
    EXPECT_EQ(ReadHost(HostSave("notes")), "my notes");

    // Slot names are file names of the user folder only.
    for (const char* slot : {"", "../escape", "a/b", "a\\b", "..", "c:x"})
        EXPECT_FALSE(m_main.SavePartida(slot, "x")) << slot;
    EXPECT_FALSE(fs::exists(m_home.Host("Documents/escape.sav")));

    // Texts longer than their fields are cut, the NUL inside the field.
    m_main.GetCurrentUser()->m_sName = std::string(100, 'N').c_str();
    ASSERT_TRUE(m_main.SavePartida("long", std::string(300, 'D').c_str()));
    const std::string bytes = ReadHost(HostSave("long"));
    EXPECT_EQ(bytes.substr(12, 63), std::string(63, 'N'));
    EXPECT_EQ(bytes[12 + 63], '\0');
    EXPECT_EQ(bytes.substr(92, 63), std::string(63, 'D'));
    EXPECT_EQ(bytes[92 + 63], '\0');
}

TEST(QvnSampleWorldSaveHeaderTest, FieldsSitAtTheirOffsets)
{
    CQvnSaveHeader h;
    CQvnSaveHeader::SetText(h.userName, "Ana");
    h.time = 0x0102030405060708;
    h.teamId = 1001;
    CQvnSaveHeader::SetText(h.description, "desc");
    CQvnSaveHeader::SetText(h.competition, "Liga (Jornada 3)");
    h.country = 3;
    h.challenge = 1;
    CQvnSaveHeader::SetText(h.teamName, "Club");
    CQvnSaveHeader::SetText(h.shieldFrame, "F");
    CQvnSaveHeader::SetText(h.shieldBackground, "B");
    CQvnSaveHeader::SetText(h.shieldBorder, "R");
    CQvnSaveHeader::SetText(h.shieldTemplate, "T");
    h.colours[0] = 0xFF102030;
    h.colours[3] = 0xFFFFFFFF;
    uint8_t b[CQvnSaveHeader::SIZE];
    h.Write(b);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(b), 4), "2QVN");
    EXPECT_EQ(QvEGetU32LE(b + 4), 152u);
    EXPECT_EQ(QvEGetU32LE(b + 8), 0u);
    EXPECT_STREQ(reinterpret_cast<char*>(b + 12), "Ana");
    EXPECT_EQ(QvEGetU32LE(b + 80), 0x05060708u);
    EXPECT_EQ(QvEGetU32LE(b + 84), 0x01020304u);
    EXPECT_EQ(QvEGetU32LE(b + 88), 1001u);
    EXPECT_STREQ(reinterpret_cast<char*>(b + 92), "desc");
    EXPECT_STREQ(reinterpret_cast<char*>(b + 156), "Liga (Jornada 3)");
    EXPECT_EQ(QvEGetU32LE(b + 412), 3u);
    EXPECT_EQ(b[416], 1);
    EXPECT_STREQ(reinterpret_cast<char*>(b + 417), "Club");
    EXPECT_STREQ(reinterpret_cast<char*>(b + 481), "F");
    EXPECT_STREQ(reinterpret_cast<char*>(b + 513), "B");
    EXPECT_STREQ(reinterpret_cast<char*>(b + 545), "R");
    EXPECT_STREQ(reinterpret_cast<char*>(b + 577), "T");
    EXPECT_EQ(QvEGetU32LE(b + 612), 0xFF102030u);
    EXPECT_EQ(QvEGetU32LE(b + 624), 0xFFFFFFFFu);
    for (size_t i = 628; i < CQvnSaveHeader::SIZE; ++i)
        ASSERT_EQ(b[i], 0) << i;
    CQvnSaveHeader back;
    back.Read(b);
    EXPECT_EQ(back.time, h.time);
    EXPECT_STREQ(back.competition, h.competition);
}

TEST_F(QvnSampleWorldTest, ProfilesKeepOneFileNamePerNameAndTheirCareer)
{
    CQvnProfile::SSaveprofileData* entry = CQvnProfile::NewSaveprofile("Ana");
    ASSERT_NE(entry, nullptr);
    const std::string path = entry->sPath.c_str();
    EXPECT_EQ(path.substr(path.size() - 7), "ANA.pro");
    // Names that differ only in case would share ANA.pro: one profile only.
    for (const char* same : {"Ana", "ANA", "ana", "aNA"})
    {
        EXPECT_TRUE(CQvnProfile::Exists(same)) << same;
        EXPECT_EQ(CQvnProfile::NewSaveprofile(same), nullptr) << same;
    }
    EXPECT_FALSE(CQvnProfile::Exists("Anabel"));
    for (const char* bad : {"", "a/b", "x\\y", "..", "c:d"})
        EXPECT_EQ(CQvnProfile::NewSaveprofile(bad), nullptr) << bad;
    const std::string uuid = entry->tHeader.uuid;

    CQvnProfile profile(*entry);
    EXPECT_STREQ(profile.GetName().c_str(), "ANA");
    CQvnCycle cycle;
    cycle.m_sUuid = "0001-0002-0003-0004";
    CQvnSeason season;
    season.m_uSeason = 2014;
    season.m_iTeam = 1001;
    season.m_iLeagueDivision = 0;
    season.m_iLeagueRank = 0;
    season.m_bLeagueChampion = true;
    season.m_mapRanks[CQvEString("copa2_uk")] = 0;
    season.m_mapRanks[CQvEString("copa_es")] = 1;
    cycle.m_vecSeasons.push_back(season);
    profile.UpsertCycle(cycle);
    ASSERT_TRUE(profile.Save());

    const std::string file = ReadHost(m_home.Host("Documents/Qvendo Games/Qvendo/Perfiles/ANA.pro"));
    ASSERT_GT(file.size(), 400u);
    const auto* b = reinterpret_cast<const uint8_t*>(file.data());
    EXPECT_EQ(file.substr(0, 4), "2QVN");
    EXPECT_EQ(QvEGetU32LE(b + 4), 147u);
    EXPECT_STREQ(reinterpret_cast<const char*>(b + 8), "ANA");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b + 72)), uuid);
    EXPECT_EQ(QvEGetU32LE(b + 104), static_cast<uint32_t>(profile.m_iModifyDate));
    EXPECT_EQ(QvEGetU32LE(b + 116), 2u); // furthest season: 2014 - 2012
    EXPECT_EQ(QvEGetU32LE(b + 120), 1u); // league titles
    EXPECT_EQ(QvEGetU32LE(b + 132), 0u); // cups
    EXPECT_EQ(QvEGetU32LE(b + 136), 1u); // second cups
    for (size_t i = 144; i < 400; ++i)
        ASSERT_EQ(b[i], 0) << i;

    // Read back from disk, and after its name changed, the entry still owns
    // its file: a new "ana" would be saved over it.
    CQvnProfile::InvalidateList();
    ASSERT_EQ(CQvnProfile::ListSaveprofiles().count, 1u);
    ASSERT_TRUE(CQvnProfile::SetSaveprofileName(uuid.c_str(), "Carla"));
    EXPECT_EQ(CQvnProfile::NewSaveprofile("ana"), nullptr);
    EXPECT_EQ(ReadHost(m_home.Host("Documents/Qvendo Games/Qvendo/Perfiles/ANA.pro")), file);
    EXPECT_NE(CQvnProfile::NewSaveprofile("Bea"), nullptr);

    CQvnProfile back(*CQvnProfile::GetSaveprofile(uuid.c_str()));
    ASSERT_TRUE(back.Load());
    ASSERT_NE(back.GetCurrentCycle(), nullptr);
    ASSERT_EQ(back.GetCurrentCycle()->m_vecSeasons.size(), 1u);
    EXPECT_EQ(back.GetCurrentCycle()->m_vecSeasons[0].m_mapRanks, season.m_mapRanks);
    EXPECT_EQ(back.m_iModifyDate, profile.m_iModifyDate);

    // An old version and a truncated dump are refused.
    const std::string host = m_home.Host("Documents/Qvendo Games/Qvendo/Perfiles/ANA.pro");
    std::string old = file;
    old[4] = static_cast<char>(146);
    WriteHost(host, old);
    EXPECT_FALSE(back.Load());
    WriteHost(host, file.substr(0, file.size() - 5));
    EXPECT_FALSE(back.Load());

    // Removing a profile whose file is gone fails and keeps the entry.
    fs::remove(host);
    EXPECT_FALSE(CQvnProfile::RemoveSaveprofile(uuid.c_str()));
}

TEST_F(QvnSampleWorldTest, AModOverridesTeamDataNamesAndTextsAndItsScriptsRunSandboxed)
{
    CLuaTestHost host;
    host.Start(false);
    CTempFolder mods;
    ASSERT_TRUE(MakeZip(mods.Host("Mine.qcm"),
                        {{"text/TranslateTable.esp", "DIALOG_ERROR \"Fallo\"\n"},
                         {"teams.xml", "<teams><team id=\"01001\"><name>Mod &amp; FC</name><city>Modville</city>"
                                       "</team></teams>"},
                         {"players.txt", "00001\t\"Zacarias Mod\"\n"},
                         {"scripts/mod.lua", "mod_loaded = true\n"
                                             "print('mod', io == nil, os.execute == nil, type(os.clock()),\n"
                                             "      require == nil and package == nil and debug == nil,\n"
                                             "      loadstring == nil and getfenv == nil)\n"}}));
    CLuaTestHost::Output().clear();
    EXPECT_TRUE(m_main.LoadMod(mods.Program("Mine.qcm").c_str()));

    EXPECT_STREQ(Translate("DIALOG_ERROR"), "Fallo");
    EXPECT_STREQ(m_main.GetEquipo(1001)->m_sNombreLargo.c_str(), "Mod & FC");
    EXPECT_STREQ(m_main.GetEquipo(1001)->m_sCiudad.c_str(), "Modville");
    EXPECT_STREQ(m_main.GetJugador(1)->m_sNombreL.c_str(), "Zacarias Mod");
    EXPECT_STREQ(m_main.GetJugador(1)->m_sNombreC.c_str(), "Zac");
    std::vector<std::string> printed;
    for (const std::string& line : CLuaTestHost::Output())
        if (line.rfind("mod\t", 0) == 0)
            printed.push_back(line);
    EXPECT_EQ(printed, std::vector<std::string>{"mod\ttrue\ttrue\tnumber\ttrue\ttrue"});
    // The mod's globals stay in its sandbox; the game's own libraries are untouched.
    EXPECT_EQ(host.Eval("rawget(_G, 'mod_loaded')"), "nil");
    EXPECT_EQ(host.Eval("type(io)"), "table");
    EXPECT_EQ(host.Eval("type(os.execute)"), "function");

    // A package that cannot be opened changes nothing.
    EXPECT_FALSE(m_main.LoadMod(mods.Program("Missing.qcm").c_str()));
}

// Once the manager's assistant holds a "Game Over" message, the automatic
// save keeps the last good game rather than the lost one.
TEST_F(QvnSampleWorldTest, AutosaveKeepsTheLastGoodGameOnceItIsLost)
{
    CQvnUser* user = StartSeason();
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(R"(<r>
  <m id="1073" check="Menu Principal" pantalla="Plantilla"/>
  <m id="1999" check="Menu Principal" pantalla="Plantilla" tipo="Game Over"/>
</r>)"));
    CQvnSIP::InitFromDocument(doc);
    ASSERT_NE(user->GetSIP(), nullptr);
    QvnAssistantPort().AddMessage(user->GetSIP(), 1073, CQvnJParam(), {});
    ASSERT_TRUE(m_main.Autosave());
    ASSERT_TRUE(fs::exists(HostSave("autosave")));
    const std::string good = ReadHost(HostSave("autosave"));

    QvnAssistantPort().AddMessage(user->GetSIP(), 1999, CQvnJParam(), {});
    m_main.GetEquipo(1001)->m_sNombreLargo = "Perdido";
    EXPECT_TRUE(m_main.Autosave());
    EXPECT_EQ(ReadHost(HostSave("autosave")), good);
    CQvnSIP::ClearDefinitions();
}

TEST_F(QvnSampleWorldTest, AutosaveSlotsCyclesAndMissingProfiles)
{
    CQvnUser* user = StartSeason();
    auto* profile = new CQvnProfile("ANA", "0a0b-0c0d-0e0f-0101");
    m_main.m_arrProfiles.Append(profile);
    profile->UpsertCycle(CQvnCycle());
    m_main.AddCycle(profile->GetCurrentCycle());
    user->m_pProfile = profile;

    // The automatic save gives no id to a new cycle; a save to a slot does.
    ASSERT_TRUE(m_main.Autosave());
    EXPECT_TRUE(m_main.m_vecCycles[0]->m_sUuid.IsEmpty());
    EXPECT_EQ(m_main.m_vecCycles[0]->m_uSaveNum, 1u);
    ASSERT_TRUE(m_main.SavePartida("slot3", "tres"));
    const CQvEString cycleId = m_main.m_vecCycles[0]->m_sUuid;
    EXPECT_FALSE(cycleId.IsEmpty());
    EXPECT_EQ(m_main.m_vecCycles[0]->m_uSaveNum, 2u);

    TQvEDArray<CQvnMain::SSavegameData> list;
    ASSERT_EQ(m_main.ListSavegames(list), 2);
    std::map<std::string, int32_t> slots;
    for (const auto& r : list)
        slots[r.sName.c_str()] = r.iSlot;
    EXPECT_EQ(slots, (std::map<std::string, int32_t>{{"autosave", -1}, {"slot3", 3}}));

    // With the option off nothing is written.
    QvnGameOptions().bAutosave = false;
    fs::remove(HostSave("autosave"));
    EXPECT_TRUE(m_main.Autosave());
    EXPECT_FALSE(fs::exists(HostSave("autosave")));
    QvnGameOptions().bAutosave = true;

    // A profile the save names but this machine lacks is made again, with
    // the saved id, its cycle and its file.
    fs::remove(m_home.Host("Documents/Qvendo Games/Qvendo/Perfiles/ANA.pro"));
    CQvnProfile::InvalidateList();
    ASSERT_TRUE(m_main.LoadPartida(Record("slot3")));
    ASSERT_EQ(m_main.m_arrProfiles.count, 1u);
    EXPECT_STREQ(m_main.m_arrProfiles[0]->GetUuid().c_str(), "0a0b-0c0d-0e0f-0101");
    EXPECT_EQ(m_main.m_arrProfiles[0]->GetCurrentCycle()->m_sUuid, cycleId);
    EXPECT_EQ(m_main.GetCurrentUser()->m_pProfile, m_main.m_arrProfiles[0]);
    EXPECT_TRUE(fs::exists(m_home.Host("Documents/Qvendo Games/Qvendo/Perfiles/ANA.pro")));
    // His footballers answer to the profile's effects again.
    CQvnEquipo* team = m_main.GetCurrentUser()->GetEquipo();
    ASSERT_NE(team, nullptr);
    ASSERT_GT(team->m_arrJugadores.count, 0u);
    for (CQvnJugador* j : team->m_arrJugadores)
        EXPECT_EQ(j->m_pEfectosGrupo, &m_main.m_arrProfiles[0]->GetEffects()) << j->m_uId;
}

TEST_F(QvnSampleWorldTest, ACycleKeepsOneRecordPerSeasonAndClub)
{
    CQvnUser* user = StartSeason();
    user->m_tStats.partidosGanados = 3;
    user->m_tStats.golesAFavor = 7;
    CQvnCycle cycle;
    cycle.ActualizarTemporada(user);
    cycle.ActualizarTemporada(user);
    ASSERT_EQ(cycle.m_vecSeasons.size(), 1u);
    const CQvnSeason& s = cycle.m_vecSeasons[0];
    EXPECT_EQ(s.m_uSeason, 2012u);
    EXPECT_EQ(s.m_iTeam, 1001);
    EXPECT_EQ(s.m_iLeagueDivision, 0);
    EXPECT_EQ(s.m_iLeagueGroup, 0);
    EXPECT_EQ(s.m_iLeagueRank, -1); // no round played yet
    EXPECT_FALSE(s.m_bLeagueChampion);
    EXPECT_EQ(s.m_uWon, 3u);
    EXPECT_EQ(s.m_uGoalsFor, 7u);
}

TEST_F(QvnSampleWorldTest, EditableExportsReadBackAndTheDataFilesRestoreEverything)
{
    CQvnEquipo* team = m_main.GetEquipo(1002);
    const std::string name = team->m_sNombreLargo.c_str();
    const std::string city = team->m_sCiudad.c_str();
    const uint32_t colour = team->m_tLayout.homeShirt.colA.ToARGB();
    team->m_sNombreLargo = "A & B <C>";
    CTempFolder dir;
    ASSERT_TRUE(m_main.ExportTeamData(dir.Program("teams.xml").c_str()));
    ASSERT_TRUE(m_main.ExportPlayerNames(dir.Program("players.txt").c_str()));
    team->m_sNombreLargo = "Otro";
    team->m_tLayout.homeShirt.colA = CQvEColor(0xFF000001u);
    ASSERT_TRUE(m_main.ImportTeamData(dir.Program("teams.xml").c_str()));
    EXPECT_STREQ(team->m_sNombreLargo.c_str(), "A & B <C>");
    EXPECT_EQ(team->m_tLayout.homeShirt.colA.ToARGB(), colour);

    // A ten-letter name gives a three-letter short name; a two-letter one stays whole.
    dir.Write("names.txt", "00012\t\"Abcdefghij\"\n00013\t\"Xy\"\n");
    ASSERT_TRUE(m_main.ImportPlayerNames(dir.Program("names.txt").c_str()));
    EXPECT_STREQ(m_main.GetJugador(12)->m_sNombreL.c_str(), "Abcdefghij");
    EXPECT_STREQ(m_main.GetJugador(12)->m_sNombreC.c_str(), "Abc");
    EXPECT_STREQ(m_main.GetJugador(13)->m_sNombreC.c_str(), "Xy");
    EXPECT_FALSE(m_main.ImportPlayerNames(dir.Program("none.txt").c_str()));
    EXPECT_FALSE(m_main.ImportTeamData(dir.Program("none.xml").c_str()));

    // The team files put names, cities and kits back.
    team->m_sCiudad = "Nowhere";
    ASSERT_TRUE(m_main.ResetModData());
    EXPECT_STREQ(team->m_sNombreLargo.c_str(), name.c_str());
    EXPECT_STREQ(team->m_sCiudad.c_str(), city.c_str());
    EXPECT_STRNE(m_main.GetJugador(12)->m_sNombreL.c_str(), "Abcdefghij");
    EXPECT_EQ(m_main.GetJugador(12)->m_uId, 12u);
}

TEST_F(QvnSampleWorldTest, ANewGameReadsTheWorldAfreshAndTheEditorFolderUnlessDisabled)
{
    const size_t players = m_main.m_mapJugadores.size();
    const std::string folder = m_home.Host("Documents/Qvendo Games/Qvendo/Editor");
    fs::create_directories(folder);
    WriteHost(folder + "/teams.xml", "<teams><team id=\"01003\"><name>Editado</name></team></teams>");
    WriteHost(folder + "/players.txt", "00005\t\"Nombre Editado\"\n");

    m_main.NuevaPartida();
    EXPECT_EQ(m_main.m_mapJugadores.size(), players);
    EXPECT_STREQ(m_main.GetEquipo(1003)->m_sNombreLargo.c_str(), "Editado");
    EXPECT_STREQ(m_main.GetJugador(5)->m_sNombreL.c_str(), "Nombre Editado");

    QvnGameOptions().bDisableMod = true;
    m_main.NuevaPartida();
    QvnGameOptions().bDisableMod = false;
    EXPECT_EQ(m_main.m_mapJugadores.size(), players);
    EXPECT_STRNE(m_main.GetEquipo(1003)->m_sNombreLargo.c_str(), "Editado");
    EXPECT_STRNE(m_main.GetJugador(5)->m_sNombreL.c_str(), "Nombre Editado");
}
