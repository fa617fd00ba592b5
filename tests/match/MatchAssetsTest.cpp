// The 3-D match's sample data in game/: every asset name the match code asks
// for is there, and every file loads through the engine's own readers
// without a warning. The generators in tools/ make the same files again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Lua/LuaTestHost.h"
#include "audio/QvEOggFile.h"
#include "club/QvnTactica.h"
#include "core/QvECrc32.h"
#include "core/QvETranslate.h"
#include "core/files/QvEFileManager.h"
#include "match/view/QvnIntroCameras.h"
#include "matchsim/CommentsParams.h"
#include "registry/RegistrySupport.h"
#include "render/RenderTestSupport.h"
#include "render/textures/QvETexture.h"
#include "scene/QvEAnimListResource.h"
#include "scene/QvEScene.h"
#include "scene/QvESceneCommon.h"
#include "scene/anim/QvEAnim.h"
#include "scene/model/QvEModel.h"
#include "scene/model/QvEModelResource.h"
#include "scene/trees/QvEModelBoxTree.h"
#include "stadium/QvnParams.h"
#include "stadium/QvnPlayerPositioning.h"
#include "stadium/QvnStadiumParams.h"
#include "support/TraceCapture.h"

namespace fs = std::filesystem;

namespace {

const fs::path kGame = fs::path(QV_SOURCE_DIR) / "game";

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The game folder in the program's spelling, with its trailing separator.
std::string ProgramPath(const fs::path& path)
{
    std::string p = path.string() + "/";
    std::replace(p.begin(), p.end(), '/', '\\');
    return p;
}

// Lines the loaders wrote as errors or warnings (and the unmarked ground warning of the animations).
std::vector<std::string> Warnings(const CTraceCapture& trace)
{
    std::vector<std::string> found;
    for (const std::string& line : trace.Lines())
        if ((line.rfind("#!", 0) == 0 || line.rfind("#\xA1", 0) == 0 || line.rfind("#?", 0) == 0 ||
             line.find("hacia arriba") != std::string::npos))
            found.push_back(line);
    return found;
}

// The sound library's files straight from the disk.
void UseDiskFilesForSounds()
{
    SQvESoundFileCallbacks& table = QvESoundFileCallbacks();
    table.open = [](const char* name) -> void* { return std::fopen(name, "rb"); };
    table.close = [](void* f) { return std::fclose(static_cast<FILE*>(f)); };
    table.read = [](void* buffer, size_t size, size_t count, void* f) {
        return std::fread(buffer, size, count, static_cast<FILE*>(f));
    };
    table.seek = [](void* f, int64_t offset, int origin) {
        return std::fseek(static_cast<FILE*>(f), static_cast<long>(offset), origin);
    };
    table.tell = [](void* f) { return std::ftell(static_cast<FILE*>(f)); };
    table.eof = [](void* f) { return std::feof(static_cast<FILE*>(f)); };
}

// Every file of a kind under a folder of the game, relative to that folder, in the program's spelling.
std::vector<std::string> FilesUnder(const std::string& folder, const std::string& extension)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(kGame / folder))
        if (entry.is_regular_file() && entry.path().extension() == extension)
        {
            std::string rel = fs::relative(entry.path(), kGame / folder).string();
            std::replace(rel.begin(), rel.end(), '/', '\\');
            names.push_back(rel);
        }
    std::sort(names.begin(), names.end());
    return names;
}

// The block of an object in a text of objects: what follows the line that names its type.
std::string ObjectBlock(const std::string& text, const std::string& type)
{
    const size_t at = text.find("\n" + type + "\n");
    return at == std::string::npos ? std::string() : text.substr(at + type.size() + 2);
}

// Names the match code asks for, by where the engine looks them up.
const char* const kModels[] = {
    "Balon.qom",
    "Soccer_Ball.qom",
    "Porteria.qom",
    "Campo_0_A.qom",
    "Campo_1_A.qom",
    "Campo_2_A.qom",
    "Campo_3_A.qom",
    "Campo_4_A.qom",
    "Campo_5_A.qom",
    "Stadium\\Skydome.qom",
    "Seat_Aa.qom",
    "Seat_Ab.qom",
    "Seat_Ac.qom",
    "Seat_Ad.qom",
    "invit.qom",
    "Jugador.qom",
    "Jugador_Hair_Crop.qom",
    "Jugador_Hair_Medium.qom",
    "Jugador_Hair_Rasta.qom",
    "SelectedPlayerFX.qom",
    "Cube.qom",
};
const char* const kTextures[] = {
    "Particles",
    "Skydome_night",
    "Skydome_day",
    "BUILDINGS_B",
    "BUILDINGS_B_NIGHT",
    "LM_Stand",
    "zona-pase",
    "flecha-jugadas",
    "flecha-mov-jugador",
    "chapa-centro",
    "chapa-borde-continuo",
    "chapa-borde-intermitente",
    "marcador_ecam",
    "KitPlayerTemplateMask",
    "m300_body_SJ Normal",
    "KitPlayerHead_Fair_AA_D",
    "KitPlayerHead_Olive_AA_D",
    "KitPlayerHead_Brown_AA_D",
    "KitPlayerHead_Black_AA_D",
    "KitPlayerBody_Fair_AA_D",
    "KitPlayerBody_Olive_AA_D",
    "KitPlayerBody_Brown_AA_D",
    "KitPlayerBody_Black_AA_D",
    "KitPlayerTemplateAA",
    "KitPlayerTemplateAH",
    "KitPlayerTemplateAI",
    "KitPlayerTemplateAK",
    "KitPlayerTemplateAL",
    "KitPlayerTemplateAM",
    "KitPlayerTemplateAN",
    "KitPlayerTemplateAP",
    "0",
    "9",
    "Sponsors\\Transparent\\Ace-Stars",
    "Sponsors\\Transparent\\Yotura",
    "Sponsors\\Opaque\\Ace-Stars",
};
const char* const kSounds[] = {
    "Silbato_inicial",
    "Silbato_Falta",
    "Silbato_Final_Medio_Tiempo",
    "Silbato_Final_Partido",
    "ambiente_inicial",
    "ambiente_normal",
    "ambiente_perdiendo",
    "ambiente_local_cerca",
    "ambiente_visitante_cerca",
    "ambiente_ganando_espana",
    "ambiente_ganando_italia",
    "ambiente_ganando_inglaterra",
    "ambiente_ganando_alemania",
    "ambiente_ganando",
    "ambiente_ganando_menos_gente",
    "gol_local",
    "gol_visitante",
    "falla_gol_local",
    "falla_gol_visitante",
    "Balon_Vs_Cesped",
    "Balon_Vs_Pie_Debil",
    "Balon_Vs_Pie_Medio",
    "Balon_Vs_Pie_Fuerte",
    "Balon_Vs_Porteria_Debil",
    "Balon_Vs_porteria_Medio",
    "Balon_Vs_Porteria_Fuerte",
    "Balon_Vs_Red",
    "latido",
    "thunder",
    "rain_medium",
    "UI\\penalty_in",
    "UI\\penalty_out",
};
// Animation names and groups the player, the team and the trees queue or test, and the tags and events they read.
const char* const kAnimations[] = {
    "ABOUT_TO_KICKOFF",
    "STOP_ATENTO",
    "CALENTAMIENTO",
    "PASS_BAND",
    "SAQUE",
    "PASS_FRONT",
    "CELEBRA_FINAL",
    "CELEBRA_FINAL_BR",
    "CELEBRA_FINAL_FINAL",
    "APLAUDE",
    "DECEPCION",
    "DECEPCION_FINAL",
    "PROTESTA",
    "HAPPY",
    "ENTRADA_LIMPIA",
    "PARADA_ESPECTACULAR",
    "REMATA_CABEZA",
    "CHILENA",
    "PASS",
    "PASS_LONG",
    "SAQUE_MANO",
    "SAQUE_MANO_CORTO",
    "SAQUE_DESDE_MANO",
    "SHOOT",
    "CONTROL",
    "REMATA_EMPALME",
    "REMATA2",
    "INTERCEPTA",
    "RECOGER",
    "DESPEJE_PUNOS",
    "PARADA_ALTA",
    "PARADA",
    "PARADA_VASELINA",
    "PARADA_SALIR",
    "ENTRADA",
    "AUTOPASS",
    "RECIBE_SOMBRERITO",
    "CAMINANDO_PORTERO_CON_BALON",
    "BOTA2",
    "WALK",
    "DRIVE",
    "WALK_STOP",
    "ROT",
    "SALTO",
    "BARRERA",
    "BARRERA_SALTO",
    "PASS_TURBO",
    "PASS_1TOUCH_SHORT",
    "CONTROL_FAST",
    "CONTROL_TURBO",
    "DRIVE_SLOW",
    "DRIVE_FAST",
    "DRIVE_DRIBBLE",
    "DRIVE_STOP",
    "GOLPEADO_BOCAABAJO",
    "GOLPEADO_BOCAARRIBA",
    "WAKEUP_BOCAABAJO",
    "WAKEUP_BOCAARRIBA",
    "LESION_BOCAABAJO",
    "LESION_BOCAARRIBA",
    "ALERTA",
    "HASTE_LITTLE",
    "HASTE_NORMAL",
    "HASTE_GREAT",
    "HASTE_BLAZING",
    "CELEBRANDO",
    "CON_BALON",
    "SIN_BALON",
    "GK",
    "STOP",
    "BULLET_TIME_CANCEL",
};
const char* const kEvents[] = {"KICK",
                               "CATCH",
                               "ROBO",
                               "BUSY",
                               "DRIVE",
                               "STEP",
                               "STEP_LEFT",
                               "STEP_RIGHT",
                               "REMATA",
                               "CANCEL_WITHOUT_BALL",
                               "CANCEL_OUT_OF_PLAY"};
const char* const kTexts[] = {
    "SIM_CARD_AGRESSIVENESS",
    "SIM_CARD_BULLET_TIME_TACTICS",
    "SIM_CARD_CLEAR",
    "SIM_CARD_DIRECT_ASSAULT",
    "SIM_CARD_OFFSIDES",
    "SIM_CARD_PLAY_BETWEEN_THE_LINES",
    "SIM_CARD_POSSESSION",
    "SIM_CARD_PRESS",
    "SIM_CARD_SIDE_PLAY",
    "SIM_CARD_TRIANGULATIONS",
    "SIM_PENALTY",
    "SIM_CORNER",
    "SIM_GOAL",
    "SIM_OFFSIDE",
    "SIM_SIDEBANDCLEAR",
    "SIM_CLEAR",
    "SIM_COMMAND_MARK",
    "SIM_COMMAND_BALLPURSUE",
    "SIM_KNOCKDOWNPASS",
    "SIM_COMMAND_PASS",
    "SIM_COMMAND_KICK",
    "SIM_COMMAND_SEEK",
    "SIM_GET_TRAIT",
    "SIM_EXIT_MATCH_TITLE",
    "SIM_EXIT_MATCH_FIRST",
    "SIM_EXIT_MATCH_SECOND",
    "SIM_EXIT_MATCH_EXTENSION_FIRST",
    "SIM_EXIT_MATCH_EXTENSION_SECOND",
    "TRAIT_canonero",
    "TRAIT_canonero_DESC",
    "TRAIT_hat_trick_DESC_2",
    "SCR_TACTICAS_MODIFICADORES_PASE",
    "SCR_TACTICAS_MODIFICADORES_PASE_00",
    "SCR_TACTICAS_MODIFICADORES_TIRO_02",
    "SCR_TACTICAS_MODIFICADORES_CONDUCCION_01",
    "SCR_TACTICAS_MODIFICADORES_ROL",
    "MAIN_ROL_00",
    "MAIN_ROL_19",
    "SCR_FINAL_PARTIDO_TIRADORES",
    "SCR_FINAL_PARTIDO_TITULARES",
    "SCR_FINAL_PARTIDO_PENALTI_GOL",
    "SCR_FINAL_PARTIDO_PENALTI_FALLO_0",
    "SCR_FINAL_PARTIDO_PENALTI_FALLO_3",
    "MSG_BOX_OK",
    "MSG_BOX_CANCEL",
};

// The game folder as the program's working folder.
class CGameFolder
{
public:
    CGameFolder() { CQvEFileManager::SetDirectory(ProgramPath(kGame).c_str(), false); }
    ~CGameFolder() { CQvEFileManager::SetDirectory(ProgramPath(fs::temp_directory_path()).c_str(), false); }
};

} // namespace

TEST(MatchAssetsTest, EveryNameTheMatchAsksForIsInTheGameFolder)
{
    CGameFolder folder;
    for (const char* name : kModels)
        EXPECT_TRUE(CQvEFileManager::Exists(("Models\\" + std::string(name)).c_str())) << name;
    for (const char* name : kTextures)
        EXPECT_TRUE(CQvEFileManager::Exists(("Textures\\" + std::string(name) + ".png").c_str())) << name;
    for (const char* name : kSounds)
        EXPECT_TRUE(CQvEFileManager::Exists(("sfx\\" + std::string(name) + ".ogg").c_str())) << name;
    EXPECT_TRUE(CQvEFileManager::Exists("data\\player_positioning.txt"));
    // The models the match's code names in its own constants.
    size_t named = 0;
    for (const char* folder : {"src/match", "src/stadium"})
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(QV_SOURCE_DIR) / folder))
        {
            if (!entry.is_regular_file())
                continue;
            const std::string source = ReadAll(entry.path());
            const std::regex model("\"([^\"%\\n]+\\.qom)\"");
            for (auto it = std::sregex_iterator(source.begin(), source.end(), model); it != std::sregex_iterator();
                 ++it)
            {
                EXPECT_TRUE(CQvEFileManager::Exists(("Models\\" + (*it)[1].str()).c_str())) << (*it)[1].str();
                ++named;
            }
        }
    EXPECT_GT(named, 0u);

    // Commentary: at least one take for every code the scene's comment bank names.
    TQvEDArray<CQvEString> comments;
    CQvEFileManager::GetFilesFromWildcards(comments, "sfx\\comments\\*.ogg", QVFILE_LIST_FILES);
    EXPECT_GE(comments.count, 20u);
    for (const char* code : {"GOLENT", "PENALT", "MINU", "CUCORL", "RD8POS", "SOMBRE", "PAREDE", "VASELI", "PARDES"})
    {
        bool found = false;
        for (const CQvEString& name : comments)
            found = found || std::string(name.c_str()).rfind(code, 0) == 0;
        EXPECT_TRUE(found) << code;
    }

    CQvETranslateTable::Get().Clear();
    ReadTranslateTable("text\\TranslateTableSIM.esp");
    for (const char* key : kTexts)
        EXPECT_TRUE(HasTranslation(key)) << key;
    CQvETranslateTable::Get().Clear();
}

class MatchAssetsRegistryTest : public RegistryTest
{
};

// The draw groups find their shaders in the game folder ("Shaders\\<NAME>.qobj", on the engine's effects).
TEST_F(MatchAssetsRegistryTest, EveryModelLoadsWithoutAWarningAndHasTheNodesTheMatchLooksFor)
{
    CGameFolder folder;
    CQvEScene scene;
    scene.MakeCurrent();
    CTraceCapture trace;
    CQvEModel::CreateCache();
    SetModelDataRoot(ProgramPath(kGame).c_str());
    {
        for (const std::string& file : FilesUnder("Models", ".qom"))
        {
            SCOPED_TRACE(file);
            CQvEModel model = CQvEModel::Load(file.c_str(), "");
            const CQvEModelResource* res = model.GetResource();
            ASSERT_NE(res, nullptr);
            EXPECT_EQ(res->m_uFlags & QV_MODEL_NO_FILE, 0u);
            EXPECT_TRUE(res->m_tMesh.m_arrPositions.count > 0 || res->m_arrChildren.count > 0);
        }
        // The goal's net is the "RED" material with free vertices behind the line.
        CQvEModel goal = CQvEModel::Load("Porteria.qom", "");
        // Its faces are roof (normal up), sides (normal along the line) or back (normal away from the pitch),
        // and the free ones lie behind the line, off the ground.
        const CQvEModelResource* frame = goal.GetResource();
        const auto& at = frame->m_tMesh.m_arrPositions;
        const auto& index = frame->m_tMesh.m_arrIndices;
        int roof = 0, side = 0, back = 0, other = 0;
        for (const auto& group : frame->m_arrGroups)
        {
            if (std::string(group.m_hShader.c_str()) != "RED")
                continue;
            for (uint32_t t = group.m_uFirstIndex; t + 2 < group.m_uFirstIndex + group.m_uIndexCount; t += 3)
            {
                const CQvEVector3 e1 = at[index[t + 1]] - at[index[t]], e2 = at[index[t + 2]] - at[index[t + 1]];
                CQvEVector3 n;
                n.Cross(e1, e2);
                n = n / n.Length();
                roof += n.y >= 0.8f;
                side += std::fabs(n.x) >= 0.8f;
                back += n.z <= -0.8f;
                other += n.y < 0.8f && std::fabs(n.x) < 0.8f && n.z > -0.8f;
            }
        }
        EXPECT_GT(roof, 0);
        EXPECT_GT(side, 0);
        EXPECT_GT(back, 0);
        EXPECT_EQ(other, 0);
        // The pitch: two grass halves first, then the advertising perimeter.
        CQvEModel pitch = CQvEModel::Load("Campo_3_A.qom", "");
        ASSERT_EQ(pitch.GetResource()->m_arrChildren.count, 4u);
        EXPECT_STREQ(pitch.GetResource()->m_arrChildren[2].m_hModel.GetKey(), "MOD_AdvertisingPerimeter_Bandas");
        // A stand: its crowd quads (6 indices, 4 corners each) and, along the length, its roof.
        CQvEModel stand = CQvEModel::Load("Stadium\\Grada_1.qom", "");
        ASSERT_EQ(stand.GetResource()->m_arrChildren.count, 2u);
        const CQvEModelResource* crowd = stand.GetResource()->m_arrChildren[0].m_hModel.GetResource();
        EXPECT_STREQ(crowd->m_sKey.c_str(), "MOD_CROWD_POSITIONS_SJ");
        EXPECT_EQ(crowd->m_tMesh.m_arrIndices.count % 6, 0u);
        EXPECT_GT(crowd->m_tMesh.m_arrIndices.count, 0u);
        EXPECT_STREQ(stand.GetResource()->m_arrChildren[1].m_hModel.GetKey(), "MOD_COVER_Tejado");
        // The player: the biped's 22 bones (head 13, hands 20 and 21), the ball node and the gloves on the hands.
        CQvEModel player = CQvEModel::Load("Jugador.qom", "");
        const CQvEModelResource* body = player.GetResource();
        ASSERT_EQ(body->GetBoneCount(), 22u);
        EXPECT_STREQ(body->m_arrBones[13].m_szName, "Head");
        EXPECT_STREQ(body->m_arrBones[21].m_szName, "R Hand");
        ASSERT_EQ(body->m_arrChildren.count, 3u);
        EXPECT_STREQ(body->m_arrChildren[0].m_hModel.GetKey(), "MOD_D_BALON");
        EXPECT_EQ(body->m_arrChildren[1].m_iBone, 20);
        EXPECT_EQ(body->m_arrChildren[2].m_iBone, 21);
        std::set<std::string> parts;
        for (const auto& group : body->m_arrGroups)
            parts.insert(group.m_hShader.c_str());
        EXPECT_EQ(parts, (std::set<std::string>{"SOCCER_PLAYER_BASE", "SOCCER_PLAYER_HEAD"}));
    }
    CQvEModel::PurgeCache(true);
    SetModelDataRoot("");
    EXPECT_EQ(Warnings(trace), std::vector<std::string>());
    // The shaders and effects read stay in the scene common: gone before the registry goes.
    g_tSceneCommon.Clear();
    CQvEScene::s_pCurrent = nullptr;
}

TEST_F(MatchAssetsRegistryTest, TheAnimationSetNamesEveryAnimationAndEachLoadsWithoutAWarning)
{
    const std::string text = ReadAll(kGame / "Anim_Lists" / "Anim_List.qobj");
    CTraceCapture trace;
    CQvEGenericObject* object = ReadObject(CQvEAnimListResource::s_iType, ObjectBlock("\n" + text, "ANIM_LIST"));
    ASSERT_NE(object, nullptr);
    const auto* list = static_cast<CQvEAnimListResource*>(object);
    ASSERT_GT(list->m_arrAnims.count, 0u);

    std::set<std::string> names, events;
    bool plancha = false, ontrol = false;
    for (const auto& anim : list->m_arrAnims)
    {
        CQvEString title(anim.m_Filename);
        title.StripPath();
        title.RemoveExtension();
        names.insert(title.c_str());
        plancha = plancha || std::string(title.c_str()).find("plancha") != std::string::npos;
        ontrol = ontrol || std::string(title.c_str()).find("ontrol") != std::string::npos;
        for (const auto& label : anim.m_arrLabels)
            names.insert(label.c_str());
        for (const auto& event : anim.m_arrEvents)
            events.insert(event.m_Name.c_str());
    }
    for (const char* name : kAnimations)
        EXPECT_TRUE(names.count(name)) << name;
    // The read list's look-up files every name's entries as reading the whole list finds them.
    for (const std::string& name : names)
    {
        const uint32_t crc = Crc32String(CQvEString(name.c_str()));
        std::vector<uint32_t> scanned, filed;
        for (uint32_t e = 0; e < list->m_arrAnims.count; ++e)
        {
            const auto& anim = list->m_arrAnims[e];
            CQvEString title(anim.m_Filename);
            title.StripPath();
            title.RemoveExtension();
            bool has = Crc32String(title) == crc;
            for (const auto& label : anim.m_arrLabels)
                has = has || Crc32String(label) == crc;
            if (has)
                scanned.push_back(e);
        }
        const CQvEAnimListResource::SFiled *first, *last;
        ASSERT_TRUE(list->GetFiled(crc, first, last));
        for (; first != last; ++first)
            filed.push_back(first->m_uEntry);
        EXPECT_EQ(filed, scanned) << name;
    }
    for (const char* event : kEvents)
        EXPECT_TRUE(events.count(event)) << event;
    EXPECT_TRUE(plancha && ontrol);

    // Each animation against the player's skeleton, from a copy (the loader writes its twins beside the files).
    CTempFolder copy;
    fs::create_directories(copy.Host("Models"));
    fs::copy(kGame / "Anim_Lists", copy.Host("Anim_Lists"));
    fs::copy(kGame / "Models" / "Jugador.qom", copy.Host("Models/Jugador.qom"));
    CQvEModel::CreateCache();
    SetModelDataRoot(copy.Program("").c_str());
    CQvEFileManager::SetDirectory(copy.Program("").c_str(), false);
    // The bones each one turns (a channel rotation, slot 6 + 2 x bone of the body's object).
    std::map<std::string, std::set<uint32_t>> turned;
    std::set<uint32_t> anyTurned;
    for (const auto& entry : list->m_arrAnims)
    {
        SCOPED_TRACE(entry.m_Filename.c_str());
        CQvEAnim anim;
        anim.Set(entry.m_Filename.c_str());
        ASSERT_NE(anim.GetResource(), nullptr);
        EXPECT_EQ(anim.GetResource()->m_uFlags & QVANIM_FLAG_NOT_LOADED, 0u);
        EXPECT_GT(anim.GetDuration(), 0.1f);
        ASSERT_GT(anim.GetResource()->m_arrObjects.count, 0u);
        const CQvEAnimObject* body = anim.GetResource()->m_arrObjects.data[0];
        std::set<uint32_t>& bones = turned[entry.m_Filename.c_str()];
        for (uint32_t slot = 6; slot < body->m_arrKeys.count; slot += 2)
            if (body->GetSlot(slot))
                bones.insert((slot - 6) / 2);
        anyTurned.insert(bones.begin(), bones.end());
    }
    // A bone an animation leaves without keys keeps the turn of the one before (a fall's would last through
    // the runs after it): every animation keys every bone that some animation turns.
    EXPECT_TRUE(anyTurned.count(0));
    for (const auto& [name, bones] : turned)
        EXPECT_EQ(bones, anyTurned) << name;
    CQvEModel::PurgeCache(true);
    SetModelDataRoot("");
    CQvEFileManager::SetDirectory(ProgramPath(fs::temp_directory_path()).c_str(), false);
    EXPECT_EQ(Warnings(trace), std::vector<std::string>());
    delete object;
}

TEST_F(MatchAssetsRegistryTest, ThePositioningFileReadsBackEverySchemeOfTheClubModel)
{
    const std::string text = ReadAll(kGame / "data" / "player_positioning.txt");
    CTraceCapture trace;
    CQvEGenericObject* object =
        ReadObject(CQvnPlayerPositioning::s_iType, ObjectBlock("\n" + text, "PLAYER_POSITIONING"));
    ASSERT_NE(object, nullptr);
    const auto* positioning = static_cast<CQvnPlayerPositioning*>(object);
    // Every predefined scheme; the custom one is drawn by the manager.
    ASSERT_EQ(positioning->m_arrPositioning.count, static_cast<uint32_t>(QVN_ESQ_PERSONALIZADO));
    EXPECT_STREQ(positioning->m_arrPositioning[QVN_ESQPREDEF_433].m_Name.c_str(), "4-3-3");
    EXPECT_STREQ(positioning->m_arrPositioning[QVN_ESQPREDEF_4411].m_Name.c_str(), "4-4-1-1");
    for (const auto& scheme : positioning->m_arrPositioning)
    {
        SCOPED_TRACE(scheme.m_Name.c_str());
        ASSERT_EQ(scheme.m_tPositioning.m_uCols, 4u);
        ASSERT_EQ(scheme.m_tPositioning.m_uRows, 5u);
        // The block moves up with the ball: the last player stands higher with the ball in the last column.
        const auto& back = scheme.m_tPositioning.m_pCells[0].m_arrPlayers[10];
        const auto& front = scheme.m_tPositioning.m_pCells[19].m_arrPlayers[10];
        EXPECT_GT(front.m_vAttack.y, back.m_vAttack.y);
        EXPECT_GT(back.m_vAttack.y, back.m_vDefense.y);
        for (uint32_t c = 0; c < scheme.m_tPositioning.CellCount(); ++c)
            for (const auto& p : scheme.m_tPositioning.m_pCells[c].m_arrPlayers)
            {
                EXPECT_TRUE(p.m_vAttack.x > 0.0f && p.m_vAttack.x < 1.0f && p.m_vAttack.y > 0.0f &&
                            p.m_vAttack.y < 1.0f);
                EXPECT_TRUE(p.m_vDefense.x > 0.0f && p.m_vDefense.x < 1.0f && p.m_vDefense.y > 0.0f &&
                            p.m_vDefense.y < 1.0f);
            }
    }
    EXPECT_EQ(Warnings(trace), std::vector<std::string>());
    delete object;
}

TEST_F(MatchAssetsRegistryTest, TheSceneFileHoldsTheMatchObjects)
{
    const std::string scene = ReadAll(kGame / "scene.qet");
    CTraceCapture trace;
    CQvEGenericObject* params = ReadObject(CQvnParams::s_iType, ObjectBlock(scene, "qvn_params"));
    CQvEGenericObject* cameras = ReadObject(CQvnIntroCameras::s_iType, ObjectBlock(scene, "intro_cameras"));
    CQvEGenericObject* comments = ReadObject(CCommentsParams::s_iType, ObjectBlock(scene, "comments_params"));
    CQvEGenericObject* stadium = ReadObject(CQvnStadiumParams::s_iType, ObjectBlock(scene, "stadium_params"));
    ASSERT_TRUE(params && cameras && comments && stadium);
    // A night preset (its floodlights glow) and a day one (they do not).
    const auto& lights = static_cast<CQvnParams*>(params)->m_arrLightParams;
    ASSERT_EQ(lights.count, 2u);
    EXPECT_GT(lights[0].m_tLightGlows.r, 0.0f);
    EXPECT_EQ(lights[1].m_tLightGlows.r + lights[1].m_tLightGlows.g + lights[1].m_tLightGlows.b, 0.0f);
    // The day's sun casts the shadow map; the night has floodlights.
    EXPECT_FALSE(lights[0].m_bShadowMaps);
    EXPECT_TRUE(lights[1].m_bShadowMaps);
    EXPECT_GT(static_cast<CQvnParams*>(params)->m_arrCrowdCharacters.count, 0u);
    EXPECT_EQ(static_cast<CQvnIntroCameras*>(cameras)->m_arrCameras.count, 4u);
    EXPECT_GT(static_cast<CCommentsParams*>(comments)->m_arrParams.count, 0u);
    EXPECT_EQ(Warnings(trace), std::vector<std::string>());
    for (CQvEGenericObject* object : {params, cameras, comments, stadium})
        delete object;
}

class MatchAssetsTexturesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_tTextureApp = SQvETextureApp{};
        const std::string folder = kGame.string() + "/";
        g_tTextureApp.m_sDataFolder = folder.c_str();
        CQvETexture::ResetBudget();
        CQvETexture::CreateTable(0);
        ASSERT_TRUE(m_Rig.Make());
    }
    void TearDown() override
    {
        // The table is made again for the suites after this one: a destroyed
        // table hands out empty textures.
        CQvETexture::DestroyAll();
        CQvETexture::CreateTable(0);
        g_tTextureApp = SQvETextureApp{};
        CQvETexture::ResetBudget();
    }
    qvtest::CDeviceRig m_Rig;
};

TEST_F(MatchAssetsTexturesTest, EveryTextureLoadsWithoutAWarning)
{
    CTraceCapture trace;
    const std::vector<std::string> files = FilesUnder("textures", ".png");
    ASSERT_GT(files.size(), 100u);
    for (std::string name : files)
    {
        if (name.rfind("videos\\", 0) == 0)
            continue;
        name.resize(name.size() - 4);
        SCOPED_TRACE(name);
        CQvETexture texture;
        texture.Load(name.c_str(), 0);
        ASSERT_NE(texture.m_pResource, nullptr);
        EXPECT_FALSE(texture.m_pResource->m_bMissing);
        EXPECT_NE(*texture.GetD3DBaseTexture(), nullptr);
    }
    EXPECT_EQ(Warnings(trace), std::vector<std::string>());
}

TEST(MatchAssetsTest, EverySoundDecodes)
{
    CTraceCapture trace;
    const SQvESoundFileCallbacks saved = QvESoundFileCallbacks();
    UseDiskFilesForSounds();
    const std::vector<std::string> files = FilesUnder("sfx", ".ogg");
    ASSERT_GT(files.size(), 50u);
    for (std::string name : files)
    {
        std::replace(name.begin(), name.end(), '\\', '/');
        // Songs are long and stream: the music collection's tests read them.
        if (name.rfind("music/", 0) == 0)
            continue;
        SCOPED_TRACE(name);
        SQvEPcm pcm;
        ASSERT_TRUE(QvEDecodeOggFile((kGame / "sfx" / name).string().c_str(), pcm));
        EXPECT_EQ(pcm.channels, 1);
        // Short: well under two seconds each.
        EXPECT_GT(pcm.samples.size(), 1000u);
        EXPECT_LT(pcm.samples.size(), static_cast<size_t>(pcm.rate) * 2);
    }
    QvESoundFileCallbacks() = saved;
    EXPECT_EQ(Warnings(trace), std::vector<std::string>());
}

TEST(MatchAssetsTest, TheScriptsAnswerTheSponsorsTheStadiumAndTheTableHook)
{
    CLuaTestHost host{{{"scripts/QvnPartido3D.lua", ReadAll(kGame / "scripts" / "QvnPartido3D.lua")},
                       {"scripts/QvnStadium.lua", ReadAll(kGame / "scripts" / "QvnStadium.lua")}}};
    host.Start();
    g_pLuaVM->LoadScripts("", false);
    ASSERT_EQ(CLuaTestHost::ErrorCount(), 0u);
    EXPECT_EQ(host.Eval("tostring(Sponsor.LengthNames())"), "40");
    EXPECT_EQ(host.Eval("Sponsor.Names[1]"), "Ace-Stars");
    host.Run("estadio = Stadium(nil, 'Estadio Municipal', 4) estadio:SetUltimaAsistencia(12000, 0.6)");
    EXPECT_EQ(host.Eval("estadio:GetName()"), "Estadio Municipal");
    EXPECT_EQ(host.Eval("tostring(estadio:GetCompetitionLevel())"), "3");
    EXPECT_EQ(host.Eval("tostring(estadio:GetUltimaAsistencia())"), "12000");
    // 31 values, last field first: the main model comes out last.
    EXPECT_EQ(host.Eval("tostring(select('#', estadio:GetModelInfo()))"), "31");
    EXPECT_EQ(host.Eval("select(31, estadio:GetModelInfo())"), "Stadium\\Estadio_Base");
    host.Run("CreateClassification({}, {}, nil, 45, nil, 1, 0, nil, 'Estadio Municipal')");
    EXPECT_EQ(host.Eval("tostring(Stadium.ultimaClasificacion.minuto)"), "45");
    EXPECT_EQ(CLuaTestHost::ErrorCount(), 0u);
}

// The generators write the same files again, and those are the ones in game/.
TEST(MatchAssetsTest, TheGeneratorsRewriteTheSameFiles)
{
    CTempFolder out;
    fs::copy(kGame / "scene.qet", out.Host("scene.qet"));
    const std::string tools = std::string(QV_SOURCE_DIR) + "/tools/";
    ASSERT_EQ(std::system(("python3 " + tools + "make_match_assets.py --out " + out.Host("")).c_str()), 0);
    size_t compared = 0;
    for (const auto& entry : fs::recursive_directory_iterator(out.Host("")))
    {
        if (!entry.is_regular_file())
            continue;
        const fs::path rel = fs::relative(entry.path(), out.Host(""));
        SCOPED_TRACE(rel.string());
        EXPECT_TRUE(ReadAll(entry.path()) == ReadAll(kGame / rel));
        ++compared;
    }
    EXPECT_GT(compared, 250u);
    if (std::system("command -v oggenc >/dev/null") != 0)
        GTEST_SKIP() << "no oggenc (vorbis-tools) on this machine";
    ASSERT_EQ(std::system(("python3 " + tools + "make_match_sounds.py --out " + out.Host("")).c_str()), 0);
    for (const auto& entry : fs::recursive_directory_iterator(out.Host("sfx")))
        if (entry.is_regular_file())
        {
            const fs::path rel = fs::relative(entry.path(), out.Host(""));
            SCOPED_TRACE(rel.string());
            EXPECT_TRUE(ReadAll(entry.path()) == ReadAll(kGame / rel));
        }
}
