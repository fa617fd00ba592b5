// Every reader of outside input, as a fuzz target. Each reads the input the
// way the program reads the file it stands for: through the file layer, from
// a file of the fuzz folder, with the program's own type registry, Lua host
// and game world where the reader needs them.
#include <lua.hpp>
#include <pugixml.hpp>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Lua/Lua/Lua.h"
#include "Lua/QvnLua.h"
#include "Lua/QvnLua2JObject.h"
#include "QvFuzz.h"
#include "app/QvEConfig.h"
#include "app/QvnConfig.h"
#include "app/QvnProperties.h"
#include "assistant/QvnSIP.h"
#include "audio/QvEMusicCollection.h"
#include "club/QvnEquipo.h"
#include "club/QvnFicheroDBT.h"
#include "club/QvnJugador.h"
#include "core/QvEAssert.h"
#include "core/files/QvEFileManager.h"
#include "core/files/QvEUtilFileTXT.h"
#include "core/files/QvEZip.h"
#include "core/QvETranslate.h"
#include "editor/floor/QvEFloor.h"
#include "game/QvnMain.h"
#include "game/QvnRandomNames.h"
#include "game/QvnSaveHeader.h"
#include "gamedata/QvnJObject.h"
#include "gamedata/QvnJObjectSerializer.h"
#include "reflection/QvEObjectDesc.h"
#include "reflection/QvEProperty.h"
#include "render/textures/QvETexture.h"
#include "scene/model/QvEModel.h"
#include "scene/trees/QvEModelBoxTree.h"
#include "scene/QvEScene.h"
#include "scene/QvESceneCommon.h"
#include "scene/anim/QvEAnim.h"

// Whether footballers are slots of the world's pool (club/QvnJugador.cpp).
extern bool g_bPoolJugadores;

namespace {

// Asserts are the program's own checks: outside input must not reach one.
int AbortOnAssert(const char* expression, const char* file, const char* function, unsigned int line)
{
    std::fprintf(stderr, "assert reached: %s (%s, %s:%u)\n", expression, function, file, line);
    std::abort();
}

void Common()
{
    static bool s_bDone = false;
    if (s_bDone)
        return;
    s_bDone = true;
    QvSetAssertHandler(&AbortOnAssert);
}

CQvnProperties* s_pRegistry = nullptr;
CQvnMain* s_pMain = nullptr;

// What the targets made goes before the statics it uses (textures, caches),
// in the order the program's teardown takes.
void TearDown()
{
    if (s_pMain)
    {
        delete s_pMain;
        s_pMain = nullptr;
        g_pQvnMain = nullptr;
        delete g_pLuaVM;
        g_pLuaVM = nullptr;
        CQvEFileManager::PopDirectory();
    }
    if (s_pRegistry)
    {
        g_tSceneCommon.Clear();
        CQvEModel::PurgeCache(false);
        delete s_pRegistry;
        s_pRegistry = nullptr;
        CQvEObjectDesc::DestroyTypes();
        CQvEProperty::DestroyOwned();
    }
}

// The program's type registry, made once.
void Registry()
{
    Common();
    if (s_pRegistry)
        return;
    s_pRegistry = new CQvnProperties;
    s_pRegistry->m_tObjectPropertyValue.CreatePerType();
    CQvEModel::CreateCache();
    // The texture table made before the handler is entered outlives it: the
    // objects TearDown deletes release their textures into it.
    (void)CQvETexture::GetTotalMemory();
    std::atexit(TearDown);
}

// The game as a new game leaves it: global data, the Lua host with the
// game's scripts, competitions and the sample world's clubs. Made once.
CQvnMain& World()
{
    if (s_pMain)
        return *s_pMain;
    Registry();
    const std::string game = QvFuzzGameFolder();
    ReadTranslateTable((game + "/text/TranslateTable.esp").c_str());
    CQvEFileManager::PushDirectory(game.c_str());
    s_pMain = new CQvnMain;
    g_pQvnMain = s_pMain;
    g_pLuaVM = new CQvnLua;
    g_pLuaVM->Init("scripts");
    CLuaVM::RegisterExposedFunctions();
    s_pMain->LoadGlobalVars();
    g_pLuaVM->LoadScripts("", false);
    s_pMain->m_tCompeticiones.CreateCompeticiones();
    s_pMain->StartNewGame();
    // Before the statics the world made on the way (the footballers' pool).
    std::atexit(TearDown);
    return *s_pMain;
}

// Runs the reader with the fuzz folder as the current folder.
template <class F> void InFuzzFolder(F&& read)
{
    CQvEFileManager::PushDirectory(QvFuzzProgramPath("").c_str());
    read();
    CQvEFileManager::PopDirectory();
}

std::string Text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

// --- the saved game ------------------------------------------------------------------

void SaveGame(const uint8_t* data, size_t size)
{
    CQvnMain& main = World();
    CQvnMain::SSavegameData record;
    record.sPath = QvFuzzWrite("fuzz.sav", data, size).c_str();
    record.sName = "fuzz";
    main.LoadPartida(record);
    CQvnJObject::SyncMemory();
}

// --- the saved-data tree and its conversion to Lua -----------------------------------

void SavedTree(const uint8_t* data, size_t size)
{
    World();
    const std::string path = QvFuzzWrite("tree.bin", data, size);
    CQvnJObject tree;
    if (CQvnJObjectSerializer::Load(tree, path.c_str()))
    {
        lua_State* L = g_pLuaVM->GetState();
        const int top = lua_gettop(L);
        if (QvnLua2JObject::Decode(&tree))
        {
            CQvnJObject again;
            QvnLua2JObject::Encode(&again);
        }
        lua_settop(L, top);
    }
    CQvnJObject::FreeMemory();
    CQvnJObject::SyncMemory();
}

// --- object and scene files, the configuration -------------------------------------

// An object file: its first word names the type.
void ObjectFile(const uint8_t* data, size_t size)
{
    Registry();
    const std::string text = Text(data, size);
    CQvEUtilFileTXT file(text.data(), static_cast<int>(text.size()), "fuzz.qobj");
    CQvEString token;
    file.GetToken(token);
    CQvEObjectDesc* desc = nullptr;
    for (int i = 0; i < CQvEObjectDesc::GetTypeCount() && !desc; ++i)
        if (CQvEObjectDesc* candidate = CQvEObjectDesc::GetType(i); candidate && token == candidate->GetName())
            desc = candidate;
    if (!desc || !desc->m_pFactory)
        return;
    CQvEScene scene;
    scene.MakeCurrent();
    std::unique_ptr<CQvEGenericObject> object(desc->m_pFactory());
    if (object)
        desc->Read(file, token, object.get());
    object.reset();
    CQvEScene::s_pCurrent = nullptr;
}

void SceneFile(const uint8_t* data, size_t size)
{
    Registry();
    const std::string path = QvFuzzWrite("fuzz.qet", data, size);
    {
        CQvEScene scene;
        scene.MakeCurrent();
        scene.Read(path.c_str());
        CQvEScene::s_pCurrent = nullptr;
    }
    // The styles a scene shares (walls, with their textures) go after it: the
    // texture table is gone by the time the exit handlers run.
    g_tSceneCommon.Clear();
}

// A floor object as a scene file holds it: the type's name, then its block.
void Floor(const uint8_t* data, size_t size)
{
    Registry();
    const std::string text = Text(data, size);
    CQvEUtilFileTXT file(text.data(), static_cast<int>(text.size()), "floor.qobj");
    CQvEObjectDesc* desc = CQvEObjectDesc::GetType(CQvEFloor::s_iType);
    CQvEString token;
    file.GetToken(token);
    if (!(token == desc->GetName()))
        return;
    CQvEScene scene;
    scene.MakeCurrent();
    std::unique_ptr<CQvEGenericObject> floor(desc->m_pFactory());
    desc->Read(file, token, floor.get());
    floor.reset();
    CQvEScene::s_pCurrent = nullptr;
}

void Config(const uint8_t* data, size_t size)
{
    Registry();
    const std::string path = QvFuzzWrite("config.txt", data, size);
    // The game's configuration, whose keys the registry adds to the engine's.
    CQvnConfig config;
    ReadConfigFile(config, path.c_str(), 1280, 720);
}

// --- team files, name lists and other line lists -----------------------------------

void TeamFile(const uint8_t* data, size_t size)
{
    CQvnMain& main = World();
    CQvnFicheroDBT file(reinterpret_cast<const char*>(data), static_cast<uint32_t>(size),
                        "data\\equipos\\eq90000.dbt");
    CQvnEquipo* team = CQvnEquipo::RegistrarEquipo(file, 90000);
    if (!team)
        return;
    // Out of the world again, with its footballers.
    std::vector<CQvnJugador*> players;
    for (uint32_t i = 0; i < team->m_arrJugadores.count; ++i)
        players.push_back(team->m_arrJugadores[i]);
    main.m_mapEquipos.erase(90000);
    delete team;
    for (CQvnJugador* player : players)
    {
        main.m_mapJugadores.erase(player->m_uId);
        // A footballer of the world's pool is a slot of a block, not an object
        // of its own: it stays there, as nobody's (as a damaged one does).
        if (g_bPoolJugadores)
        {
            player->m_uId = 0;
            player->m_iEquipo = -1;
        }
        else
            delete player;
    }
}

// The first byte picks the list: names, the editor's player names, a text
// table, a music list.
void Lists(const uint8_t* data, size_t size)
{
    if (size == 0)
        return;
    const uint8_t kind = data[0] % 4;
    ++data;
    --size;
    switch (kind)
    {
    case 0:
    {
        Common();
        // The same list as the first names and the last names, and a name drawn from them.
        const std::string path = QvFuzzWrite("ES_FIRST.TXT", data, size);
        CQvnRandomNames names;
        if (names.LoadNames(path.c_str(), path.c_str()))
        {
            CQvEString name;
            names.GenerateName(name, 0);
        }
        break;
    }
    case 1: World().ImportPlayerNames(QvFuzzWrite("players.txt", data, size).c_str()); break;
    case 2:
        Common();
        ReadTranslateTable(QvFuzzWrite("TranslateTable.fuz", data, size).c_str(), true);
        CQvETranslateTable::Get().Clear();
        break;
    default:
    {
        Common();
        QvFuzzWrite("music/FUZZ.MUS", data, size);
        CQvEMusicCollection music;
        InFuzzFolder([&] {
            if (music.AddMusicList("FUZZ", "music"))
                music.Load();
        });
        break;
    }
    }
}

// --- XML definitions -------------------------------------------------------------

// The first byte picks the file: the global data, the assistant's
// messages, teams exported by the editor, a competition's definition.
void Xml(const uint8_t* data, size_t size)
{
    if (size == 0)
        return;
    const uint8_t kind = data[0] % 4;
    ++data;
    --size;
    CQvnMain& main = World();
    switch (kind)
    {
    case 0:
    {
        QvFuzzWrite("data/global.xml", data, size);
        CQvnMain scratch;
        InFuzzFolder([&] { scratch.LoadGlobalVars(); });
        g_pQvnMain = &main;
        break;
    }
    case 1:
        QvFuzzWrite("data/SIP.xml", data, size);
        InFuzzFolder([] { CQvnSIP::Init(); });
        break;
    case 2: main.ImportTeamData(QvFuzzWrite("teams.xml", data, size).c_str()); break;
    default:
    {
        QvFuzzWrite("data/fuzzcomp.xml", data, size);
        pugi::xml_document document;
        InFuzzFolder([&] { CQvnMain::LoadDataXML("data/fuzzcomp.xml", document); });
        break;
    }
    }
}

// The kits and the shields of the clubs.
void Kits(const uint8_t* data, size_t size)
{
    if (size == 0)
        return;
    CQvnMain& main = World();
    const bool kits = data[0] % 2 == 0;
    QvFuzzWrite("data/equipos/equipaciones.xml", data + 1, kits ? size - 1 : 0);
    QvFuzzWrite("data/equipos/escudos.xml", data + 1, kits ? 0 : size - 1);
    InFuzzFolder([&] { main.LoadEquipaciones(); });
}

// --- packages, models and animations -------------------------------------------------

// A package mounted as a mod's, each entry read whole through the file
// layer, then taken down again.
void Package(const uint8_t* data, size_t size)
{
    Common();
    // Packages are read while the lookup order lets them be, as the program
    // sets it before it mounts its own.
    static const bool s_bOrder = (g_tZipList.SetLookupOrder(QVZIP_DISK_FIRST), true);
    (void)s_bOrder;
    const std::string path = QvFuzzWrite("fuzz.qcm", data, size);
    if (!g_tZipList.Mount(path.c_str(), "FUZZ\\"))
        return;
    CQvEZip* package = g_tZipList.m_arrPackages.count ? g_tZipList.m_arrPackages[0] : nullptr;
    std::vector<char> buffer;
    for (uint32_t i = 0; package && i < package->m_arrDirectory.count && i < 64; ++i)
    {
        CQvEFile* file = CQvEFileManager::Open(package->m_arrDirectory[i]->m_sName.c_str(), QVFILE_READ, false);
        if (!file)
            continue;
        const uint32_t length = file->Size();
        buffer.resize(length < (1u << 20) ? length : (1u << 20));
        if (!buffer.empty())
            file->Read(buffer.data(), static_cast<uint32_t>(buffer.size()));
        file->Close();
    }
    if (package)
    {
        g_tZipList.m_arrPackages.RemoveAt(0, false);
        delete package;
    }
}

void Model(const uint8_t* data, size_t size)
{
    Registry();
    static bool s_bRoot = false;
    if (!s_bRoot)
    {
        s_bRoot = true;
        SetModelDataRoot((QvFuzzProgramPath("") + "\\").c_str());
    }
    QvFuzzWrite("Models/fuzz.qom", data, size);
    {
        CQvEModel model = CQvEModel::Load("fuzz.qom", "");
    }
    CQvEModel::PurgeCache(true);
    std::error_code ec;
    std::filesystem::remove_all(QvFuzzHostPath("Models"), ec);
}

void Animation(const uint8_t* data, size_t size)
{
    Common();
    const std::string path = QvFuzzWrite("anim/fuzz.qva", data, size);
    {
        CQvEAnim anim;
        anim.Set(path.c_str());
        anim.Release();
    }
    std::error_code ec;
    std::filesystem::remove_all(QvFuzzHostPath("anim"), ec);
}

} // namespace

bool QvFuzzMakeSeeds(const char* target, const std::string& folder)
{
    const std::string name = target ? target : "";
    if (name != "savegame" && name != "savedtree")
        return false;
    // A game of the sample world saved as the player saves it, and its trees alone.
    const std::string documents = QvFuzzHostPath("documents");
    std::filesystem::create_directories(documents);
    setenv("XDG_DOCUMENTS_DIR", documents.c_str(), 1);
    CQvnMain& main = World();
    if (!main.SavePartida("seed", "seed"))
        return false;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(documents))
    {
        if (entry.path().extension() != ".sav")
            continue;
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (name == "savegame")
            return std::filesystem::copy_file(entry.path(), std::filesystem::path(folder) / "sample.sav",
                                              std::filesystem::copy_options::overwrite_existing, ec);
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (bytes.size() <= CQvnSaveHeader::SIZE)
            return false;
        std::ofstream out(std::filesystem::path(folder) / "sample.tree", std::ios::binary);
        out.write(bytes.data() + CQvnSaveHeader::SIZE, static_cast<std::streamsize>(bytes.size() - CQvnSaveHeader::SIZE));
        return true;
    }
    return false;
}

const SQvFuzzTarget g_aQvFuzzTargets[] = {
    {"savegame", SaveGame}, {"savedtree", SavedTree}, {"qobj", ObjectFile}, {"scene", SceneFile},
    {"floor", Floor},       {"config", Config},       {"dbt", TeamFile},    {"lists", Lists},
    {"xml", Xml},           {"kits", Kits},           {"zip", Package},     {"qom", Model},
    {"qva", Animation},     {nullptr, nullptr},
};
