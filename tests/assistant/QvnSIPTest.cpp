#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "assistant/QvnSIP.h"
#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "club/offers/QvnOferta.h"
#include "club/ports/QvnCalendarPort.h"
#include "club/staff/QvnEmpleado.h"
#include "competitions/CompTestLiga.h"
#include "competitions/base/QvnEquipoSorter.h"
#include "competitions/base/QvnLeagueGroup.h"
#include "competitions/cups/QvnCopasNacionales.h"
#include "core/QvETranslate.h"
#include "core/files/QvEFileManager.h"
#include "game/QvnGameOptions.h"
#include "game/QvnMain.h"
#include "game/QvnUser.h"
#include "game/QvnValoracion.h"
#include "matchsim/QvnPartido.h"
#include "support/TraceCapture.h"

namespace {
void LoadDefinitions(const char* xml)
{
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(xml));
    CQvnSIP::InitFromDocument(doc);
}

void Text(const char* key, const char* text) { CQvETranslateTable::Get().Insert(CQvEString(key), CQvEString(text)); }

std::string S(const CQvEString& s) { return s.c_str(); }

std::vector<uint32_t> Ids(const std::vector<CQvnSIP::CMessage*>& list)
{
    std::vector<uint32_t> ids;
    for (const CQvnSIP::CMessage* m : list)
        ids.push_back(m->id);
    return ids;
}

// A main object with one managed club, its players and the assistant of its manager.
class QvnSIPTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_pQvnMain = &m_main;
        CQvETranslateTable::Get().Clear();
        CQvnSIP::ClearDefinitions();
        m_pTeam = new CQvnEquipo(10);
        m_main.m_mapEquipos[10] = m_pTeam;
        m_pUser = new CQvnUser;
        m_pUser->m_sName = "Tomas Ferrol";
        m_main.m_vecUsers.push_back(m_pUser);
        ASSERT_TRUE(m_pUser->SetEquipo(m_pTeam));
        m_pSip = std::make_unique<CQvnSIP>(m_pUser);
    }
    void TearDown() override
    {
        m_pSip.reset();
        m_pUser->SetEquipo(nullptr);
        CQvnPartido::ClearAll();
        CQvnSIP::ClearDefinitions();
        CQvETranslateTable::Get().Clear();
        g_pQvnMain = nullptr;
    }

    CQvnJugador* AddPlayer(const char* name, int32_t line = 2, bool youth = false)
    {
        m_players.push_back(std::make_unique<CQvnJugador>());
        CQvnJugador* p = m_players.back().get();
        p->m_uId = 1000 + static_cast<uint32_t>(m_players.size());
        p->m_iEquipo = 10;
        p->m_sNombreC = name;
        p->m_iPos = line;
        p->m_bJuvenil = youth;
        m_main.m_mapJugadores[static_cast<int32_t>(p->m_uId)] = p;
        if (youth)
            m_pTeam->m_arrJuveniles.Append(p);
        else
            m_pTeam->AddJugador(p);
        return p;
    }
    void AddPlayers(int32_t n, int32_t line = 2)
    {
        for (int32_t i = 0; i < n; ++i)
            AddPlayer(CQvEString::FromFormat("Jugador %d", i).c_str(), line);
    }
    void Injure(CQvnJugador* p, float days)
    {
        p->m_fSemanasLesionado = days;
        p->m_tLastUpdateLesion = m_main.m_tCalendario.GetDiaActual();
    }
    void SetFixture(const char* key)
    {
        m_main.m_pPartidoActual = CQvnPartido::Crear(CQvnDate(1, 9, 2013), 10, 11, 0, key, 1);
    }
    void SetParam(const char* a, const char* b, uint32_t value)
    {
        CQvnJObject* node = m_pUser->GetParam(a);
        (b ? node->GetChild(b) : node)->SetUInt(value);
    }

    std::vector<std::unique_ptr<CQvnJugador>> m_players;
    CQvnMain m_main;
    CQvnEquipo* m_pTeam = nullptr;
    CQvnUser* m_pUser = nullptr;
    std::unique_ptr<CQvnSIP> m_pSip;
};

const char* const kDefinitions = R"(<root>
  <m id="1001" check="Once titular" prioridad="10" pantalla="Once titular" accion="ReemplazarJugador" persistencia="2"/>
  <m id="1001" check="Finanzas" prioridad="99" tipo="Stopper" pantalla="Finanzas"/>
  <m id="1002" check="Ver rival" prioridad="20" tipo="Stopper" pantalla="Once titular" accion="Ninguna" accion2="VerFicha"/>
  <m id="1003" check="Menu Principal" prioridad="5" tipo="Destacado" pantalla="Estadio"/>
  <m id="1004" check="Menu Principal" prioridad="5" tipo="Tutorial" pantalla="Estadio"/>
  <m id="1005" check="Vestuario" pantalla="Once titular"/>
  <m id="1006" check="Menu Principal" tipo="Raro" pantalla="Once titular"/>
  <m id="1007" check="Menu Principal" pantalla="Ver rival"/>
  <m id="1008" check="Fichajes" prioridad="7" tipo="Game Over" persistencia="1" cooldown="3" espera="12"/>
  <wrong id="1009" check="Buscar Jugador" tipo="Jugador" pantalla="Busqueda Jugadores" accion="VerFicha" accion2="HacerOferta"/>
</root>)";
} // namespace

TEST_F(QvnSIPTest, DefinitionsFollowTheLabelTablesAndDropTheRest)
{
    LoadDefinitions(kDefinitions);
    struct
    {
        uint32_t id;
        bool kept;
        const char* check;
        CQvnSIP::EMessageType tipo;
        const char* shown;
        int32_t category;
        const char* accion;
        const char* accion2;
    } cases[] = {
        {1001, true, "Scr_Alineacion", CQvnSIP::E_NORMAL, "Scr_Alineacion", 0, "ReemplazarJugador", ""},
        {1002, true, "Scr_VerRival", CQvnSIP::E_STOPPER, "Scr_Alineacion", 0, "VerFicha", ""},
        {1003, false}, // a highlighted message on a screen without staff
        {1004, true, "Scr_DiaPartido", CQvnSIP::E_TUTORIAL, "Scr_Estadio", 6, "", ""},
        {1005, false}, // unknown check label
        {1006, false}, // unknown type
        {1007, false}, // "Ver rival" is only a check label
        {1008, true, "Scr_DireccionDeportiva", CQvnSIP::E_GAMEOVER, "", 6, "", ""},
        {1009, true, "Scr_BusquedaJugadores", CQvnSIP::E_JUGADOR, "Scr_BusquedaJugadores", 3, "VerFicha",
         "HacerOferta"},
    };
    for (const auto& c : cases)
    {
        const CQvnSIP::SMessageDef& d = CQvnSIP::GetDefinition(c.id);
        EXPECT_EQ(d.id, c.kept ? c.id : 0u) << c.id;
        if (!c.kept)
            continue;
        EXPECT_EQ(S(d.checkScreen), c.check) << c.id;
        EXPECT_EQ(d.tipo, c.tipo) << c.id;
        EXPECT_EQ(S(d.pantalla), c.shown) << c.id;
        EXPECT_EQ(d.category, c.category) << c.id;
        EXPECT_EQ(S(d.accion), c.accion) << c.id;
        EXPECT_EQ(S(d.accion2), c.accion2) << c.id;
    }
    EXPECT_EQ(CQvnSIP::GetDefinition(1001).prioridad, 10) << "the first definition of an id wins";
    EXPECT_EQ(CQvnSIP::GetDefinition(1008).cooldown, 3u);
    EXPECT_EQ(CQvnSIP::GetDefinition(1008).espera, 12u);
    EXPECT_EQ(CQvnSIP::GetCheckList("Scr_Finanzas"), nullptr);
    ASSERT_NE(CQvnSIP::GetCheckList("Scr_DiaPartido"), nullptr);
    EXPECT_EQ(*CQvnSIP::GetCheckList("Scr_DiaPartido"), std::vector<uint32_t>{1004});
}

TEST_F(QvnSIPTest, TheSampleWorldDefinitionsLoadThroughTheFileLayer)
{
    CTraceCapture trace;
    CQvEFileManager::PushDirectory((QV_TEST_FIXTURES + "/../../game").c_str());
    CQvnSIP::Init();
    CQvEFileManager::PopDirectory();
    const CQvnSIP::SMessageDef& d = CQvnSIP::GetDefinition(1115);
    EXPECT_EQ(d.tipo, CQvnSIP::E_GAMEOVER);
    EXPECT_EQ(S(d.accion), "GameOver");
    // Every sample definition survived the label tables, has its texts and a
    // condition to raise it, or is raised by the rest of the game.
    ReadTranslateTable((QV_TEST_FIXTURES + "/../../game/text/TranslateTableSIP.esp").c_str());
    // The screens' own notices and reports, with their texts beside the screens'.
    ReadTranslateTable((QV_TEST_FIXTURES + "/../../game/text/TranslateTableMatchDay.esp").c_str());
    ReadTranslateTable((QV_TEST_FIXTURES + "/../../game/text/TranslateTableTeamScreens.esp").c_str());
    const std::vector<uint32_t> direct = {1021, 1084,  1140,  1168,  1169, 11003, 1146, 1182, 1185,
                                          1193, 14001, 15001, 20001, 1194, 1195,  1196, 4002, 4003,
                                          5001, 5002,  5003,  5004,  5005, 5006,  8004, 8005};
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((QV_TEST_FIXTURES + "/../../game/data/SIP.xml").c_str()));
    for (pugi::xml_node m : doc.first_child().children())
    {
        const uint32_t id = m.attribute("id").as_uint();
        EXPECT_EQ(CQvnSIP::GetDefinition(id).id, id);
        EXPECT_NE(CQvnSIP::GetConditions().count(id) == 1, std::find(direct.begin(), direct.end(), id) != direct.end())
            << id;
        EXPECT_TRUE(HasTranslation(CQvEString::FromFormat("SIP_MSG_SHORT_%u_0", id).c_str())) << id;
        EXPECT_TRUE(HasTranslation(CQvEString::FromFormat("SIP_MSG_LONG_%u_0", id).c_str())) << id;
    }

    CQvEFileManager::PushDirectory((QV_TEST_FIXTURES + "/club").c_str());
    CQvnSIP::Init();
    CQvEFileManager::PopDirectory();
    EXPECT_EQ(CQvnSIP::GetDefinition(1115).id, 0u) << "no file, no definitions";
    EXPECT_TRUE(trace.Contains("#!ERROR: El fichero de datos no existe: [data/SIP.xml]"));
}

namespace {
const char* const kQueueDefinitions = R"(<r>
  <m id="1051" check="Once titular" prioridad="30" tipo="Jugador" pantalla="Plantilla" accion="VerFicha" accion2="HacerOferta" persistencia="3"/>
  <m id="1001" check="Once titular" prioridad="10" pantalla="Once titular" persistencia="2" cooldown="3"/>
  <m id="1002" check="Once titular" prioridad="5" tipo="Stopper" pantalla="Once titular" persistencia="1"/>
  <m id="1115" check="Menu Principal" prioridad="1" tipo="Game Over" accion="GameOver" persistencia="1"/>
  <m id="1010" check="Finanzas" prioridad="50" pantalla="Finanzas" persistencia="1" espera="3"/>
  <m id="1011" check="Finanzas" prioridad="60" pantalla="Once titular" persistencia="1"/>
  <m id="1020" check="Tacticas" tipo="Tutorial" pantalla="Tacticas" persistencia="5"/>
  <m id="1021" check="Tacticas" tipo="Tutorial" pantalla="Tacticas" persistencia="5"/>
</r>)";
} // namespace

TEST_F(QvnSIPTest, TextsTakeTheirVariablesAndThePluralForm)
{
    LoadDefinitions(kQueueDefinitions);
    CQvnJugador* a = AddPlayer("Alvedo");
    CQvnJugador* b = AddPlayer("Brunet");
    CQvnJugador* c = AddPlayer("Ciro");
    Text("SIP_PLAYERS_CONCAT", ", ");
    Text("SIP_PLAYERS_CONCAT_LAST", " y ");
    Text("SIP_MSG_SHORT_1001_0", "$PLAYER baja");
    Text("SIP_MSG_LONG_1001_0", "$NAME: $PLAYER de $USER, $ROL");
    Text("SIP_MSG_SHORT_1001_0_S", "Bajas");
    Text("SIP_MSG_LONG_1001_0_S", "$PLAYERS; $MONEY; $WEEKS");
    Text("SIP_MSG_SHORT_1051_0", "$PLAYER");
    Text("SIP_MSG_LONG_1051_0", "$PLAYER");
    Text("SIP_MSG_SHORT_1051_0_S", "plural");
    Text("SIP_MSG_LONG_1051_0_S", "plural");
    Text("CURRENCY_THOUSAND_SEP", ".");
    Text("CURRENCY_SYMBOL", " EUR");

    CQvnSIP::CParams three;
    for (CQvnJugador* p : {a, b, c})
        three.AddPlayer(p);
    three.GetChild("plural")->SetBool(true);
    three.GetChild("money")->SetInt64(2500);
    three.GetChild("weeks")->SetInt(4);
    m_pSip->AddMessage(1001, three, false);
    ASSERT_EQ(m_pSip->m_arrMessages.size(), 1u);
    EXPECT_EQ(S(m_pSip->m_arrMessages[0].textShort), "Bajas");
    EXPECT_EQ(S(m_pSip->m_arrMessages[0].textLong), "Alvedo, Brunet y Ciro; ''2.500 EUR''; 4");

    // A Jugador message speaks of one player even when asked for the plural.
    m_pSip->AddMessage(1051, three, false);
    ASSERT_EQ(m_pSip->m_arrMessages.size(), 2u);
    EXPECT_EQ(S(m_pSip->m_arrMessages[1].textShort), "'''Alvedo'''");
    EXPECT_FALSE(m_pSip->m_arrMessages[1].params.IsPlural());

    // Missing plural texts fall back to the singular.
    CQvETranslateTable::Get().Clear();
    Text("SIP_MSG_SHORT_1001_0", "$PLAYER baja");
    Text("SIP_MSG_LONG_1001_0", "$NAME: $PLAYER de $USER, $ROL");
    m_pSip->m_mapCooldowns.clear();
    CQvnSIP::CParams one;
    one.AddPlayer(b);
    one.GetChild("plural")->SetBool(true);
    one.AddText("ROL", "lateral");
    one.AddText("ROL", "pivote");
    ASSERT_NE(m_pUser->GetEmpleado(0), nullptr);
    m_pUser->GetEmpleado(0)->Datos().nombre = "Saez";
    m_pSip->AddMessage(1001, one, false);
    EXPECT_EQ(S(m_pSip->m_arrMessages.back().textLong), "'''Saez''': '''Brunet''' de '''Tomas Ferrol''', pivote")
        << "NAME is the name of his technical staff";

    // A message of no staff member gets no staff name.
    Text("SIP_MSG_LONG_1115_0", "[$NAME]");
    m_pSip->AddMessage(1115, CQvnSIP::CParams(), false);
    EXPECT_EQ(S(m_pSip->m_arrMessages.back().textLong), "[]");
}

// A staff member is named only once he has a name of his own: until then (the board; a club's staff before
// the new-game screen makes it) the message goes without the name, never with the one every employee starts
// with, and reads as a sentence.
TEST_F(QvnSIPTest, AStaffMemberWithoutANameOfHisOwnIsLeftOut)
{
    LoadDefinitions(kQueueDefinitions);
    Text("SIP_MSG_SHORT_1001_0", "Aviso de $NAME");
    Text("SIP_MSG_LONG_1001_0", "$NAME: han llegado nuevos chicos. Pregunte a $NAME, $USER.");
    CQvnEmpleado* staff = m_pUser->GetEmpleado(0);
    ASSERT_NE(staff, nullptr);
    ASSERT_FALSE(staff->TieneNombre()) << staff->GetDatos().nombre.c_str();
    m_pSip->AddMessage(1001, CQvnSIP::CParams(), false);
    ASSERT_EQ(m_pSip->m_arrMessages.size(), 1u);
    EXPECT_EQ(S(m_pSip->m_arrMessages[0].textShort), "Aviso de");
    EXPECT_EQ(S(m_pSip->m_arrMessages[0].textLong), "Han llegado nuevos chicos. Pregunte a '''Tomas Ferrol'''.");

    // Once he has a name of his own (the new-game screen draws one for each), the message names him.
    staff->Datos().nombre = "Rosa Pinedo";
    ASSERT_TRUE(staff->TieneNombre());
    m_pSip->m_mapCooldowns.clear();
    m_pSip->AddMessage(1001, CQvnSIP::CParams(), false);
    const std::string named = "'''" + std::string(staff->GetDatos().nombre.c_str()) + "'''";
    EXPECT_EQ(S(m_pSip->m_arrMessages.back().textLong).rfind(named + ": han llegado", 0), 0u)
        << S(m_pSip->m_arrMessages.back().textLong);
}

TEST_F(QvnSIPTest, RaisingAgainReplacesOnlyWhatIsTheSame)
{
    LoadDefinitions(kQueueDefinitions);
    CQvnJugador* a = AddPlayer("Alvedo");
    CQvnJugador* b = AddPlayer("Brunet");
    Text("SIP_MSG_SHORT_1051_0", "$PLAYER");
    Text("SIP_MSG_SHORT_1002_0", "$PLAYER $JORNADAS");
    auto with = [](CQvnJugador* p, int32_t days) {
        CQvnSIP::CParams params;
        params.AddPlayer(p);
        params.AddTextInt("JORNADAS", days);
        return params;
    };
    m_pSip->AddMessage(1051, with(a, 1), false);
    m_pSip->AddMessage(1002, with(a, 1), false);
    m_pSip->AddMessage(1051, with(a, 1), false);
    EXPECT_EQ((std::vector<uint32_t>{m_pSip->m_arrMessages[0].id, m_pSip->m_arrMessages[1].id}),
              (std::vector<uint32_t>{1002, 1051}))
        << "identical texts: one message, moved to the end";
    m_pSip->AddMessage(1051, with(b, 1), false);
    EXPECT_EQ(m_pSip->m_arrMessages.size(), 3u) << "another player: both stay";
    m_pSip->AddMessage(1002, with(a, 3), false);
    ASSERT_EQ(m_pSip->m_arrMessages.size(), 3u) << "a Stopper for the same player is replaced";
    EXPECT_EQ(S(m_pSip->m_arrMessages.back().textShort), "'''Alvedo''' 3");
}

TEST_F(QvnSIPTest, CooldownWaitingAndDailyAgeing)
{
    LoadDefinitions(kQueueDefinitions);
    const CQvnSIP::CParams none;
    // Cooldown 3: refused on the day it is raised and the next three days.
    m_pSip->AddMessage(1001, none, false);
    int32_t raisedOn = -1;
    for (int32_t day = 0; day <= 5 && raisedOn < 0; ++day)
    {
        m_pSip->m_arrMessages.clear();
        m_pSip->AddMessage(1001, none, false);
        if (!m_pSip->m_arrMessages.empty())
            raisedOn = day;
        m_pSip->DailyUpdate(false);
    }
    EXPECT_EQ(raisedOn, 4);
    m_pSip->m_arrMessages.clear();

    // "espera": the manager must have played enough matches.
    m_pSip->AddMessage(1010, none, false);
    EXPECT_TRUE(m_pSip->m_arrMessages.empty());
    SetParam("played_matches", nullptr, 3);
    m_pSip->AddMessage(1010, none, false);
    EXPECT_EQ(m_pSip->m_arrMessages.size(), 1u);
    m_pSip->AddMessage(9999, none, false);
    EXPECT_EQ(m_pSip->m_arrMessages.size(), 1u) << "an id without a definition is refused";

    // Ageing: persistence, read Jugador notes, blocking messages only.
    m_pSip->m_arrMessages.clear();
    m_pSip->m_mapCooldowns = {{1, 1}, {2, 3}};
    for (uint32_t id : {1051u, 1051u, 1001u, 1002u, 1115u})
        m_pSip->AddMessage(id, none, true);
    m_pSip->m_arrMessages[0].state = 2;
    m_pSip->m_arrVisitedScreens.push_back("Scr_Finanzas");
    m_pSip->DailyUpdate(true);
    EXPECT_EQ(m_pSip->m_arrMessages.size(), 2u) << "only Stoppers and Game Overs go";
    m_pSip->DailyUpdate(false);
    ASSERT_EQ(m_pSip->m_arrMessages.size(), 1u);
    EXPECT_EQ(m_pSip->m_arrMessages[0].id, 1001u);
    EXPECT_EQ(m_pSip->m_arrMessages[0].persistence, 1);
    EXPECT_TRUE(m_pSip->m_arrVisitedScreens.empty());
    EXPECT_EQ(m_pSip->m_mapCooldowns.count(1), 0u);
    EXPECT_EQ(m_pSip->m_mapCooldowns[2], 2);
}

TEST_F(QvnSIPTest, QueriesSortAndFilterByScreenAndType)
{
    LoadDefinitions(kQueueDefinitions);
    CQvnJugador* a = AddPlayer("Alvedo");
    CQvnSIP::CParams withA;
    withA.AddPlayer(a);
    for (uint32_t id : {1001u, 1011u, 1002u, 1051u, 1115u, 1020u, 1021u})
        m_pSip->AddMessage(id, id == 1051 ? withA : CQvnSIP::CParams(), true);
    EXPECT_EQ(Ids(m_pSip->GetMessages("Scr_Alineacion")), (std::vector<uint32_t>{1002, 1011, 1001}));
    EXPECT_EQ(Ids(m_pSip->GetMessages("Scr_DiaPartido")), (std::vector<uint32_t>{1115, 1002, 1011, 1001}));
    EXPECT_EQ(Ids(m_pSip->GetPlayerMessages(a)), std::vector<uint32_t>{1051});
    EXPECT_EQ(m_pSip->GetStopperMessage("Scr_Alineacion")->id, 1002u);
    EXPECT_EQ(m_pSip->GetStopperMessage("Scr_Plantilla"), nullptr);
    EXPECT_TRUE(m_pSip->HasGameOverMessage());
    m_pSip->GetMessages("Scr_Alineacion")[0]->state = 2;
    m_pSip->MarkMessagesSeen("Scr_Alineacion");
    EXPECT_EQ(m_pSip->m_arrMessages[0].state, 1);
    EXPECT_EQ(m_pSip->m_arrMessages[2].state, 2) << "a read message stays read and listed";
    EXPECT_EQ(m_pSip->GetMessages("Scr_Alineacion").size(), 3u);
    m_pSip->m_arrMessages[5].state = 2;
    EXPECT_EQ(m_pSip->GetTutorialMessage("Scr_Tacticas")->id, 1021u);
    EXPECT_EQ(Ids(m_pSip->GetTutorialMessages("Scr_DiaPartido")), (std::vector<uint32_t>{1020, 1021}));
    // Tutorials can be switched off in the configuration.
    QvnGameOptions().bDisableWelcomeMsgs = true;
    m_pSip->AddMessage(1020, CQvnSIP::CParams(), true);
    QvnGameOptions().bDisableWelcomeMsgs = false;
    EXPECT_EQ(m_pSip->m_arrMessages.back().id, 1021u);

    m_pSip->RemoveMessageAt(0, true);
    EXPECT_EQ(m_pSip->m_arrMessages[0].id, 1021u) << "the last fills the gap";
    m_pSip->RemoveMessage(&m_pSip->m_arrMessages[1]);
    EXPECT_EQ(m_pSip->m_arrMessages[1].id, 1002u) << "later messages move up";
    m_pSip->RemoveMessagesById(1051);
    EXPECT_EQ(Ids(m_pSip->GetMessagesAllScreens(false)), (std::vector<uint32_t>{1115, 1002}));
}

TEST_F(QvnSIPTest, DelegatedScreens)
{
    for (const char* name : {"Scr_Alineacion", "Scr_Entrenamiento", "Scr_EntrenamientoColectivo", "Scr_CuidadoLesiones",
                             "Scr_Plantilla", "Scr_Tiradores", "Scr_Tacticas"})
        EXPECT_TRUE(CQvnSIP::CanBeAutomated(name)) << name;
    EXPECT_FALSE(CQvnSIP::CanBeAutomated("Scr_Finanzas"));
    m_pSip->SetAutomated("Scr_Tacticas", true);
    m_pSip->SetAutomated("Scr_Tacticas", true);
    m_pSip->SetAutomated("Scr_Plantilla", true);
    m_pSip->SetAutomated("Scr_Tacticas", false);
    ASSERT_EQ(m_pSip->m_arrAutomatedScreens.size(), 1u);
    EXPECT_TRUE(m_pSip->IsAutomated("Scr_Plantilla"));
    EXPECT_FALSE(m_pSip->IsAutomated("scr_plantilla"));
    EXPECT_EQ(std::string(CQvnSIP::GetStaffPicture(3)), "empleados\\deportivo");
    EXPECT_EQ(std::string(CQvnSIP::GetStaffPicture(6)), "empleados\\tecnico");
}

TEST_F(QvnSIPTest, SavedStateComesBackAsItWas)
{
    LoadDefinitions(kQueueDefinitions);
    CQvnJugador* a = AddPlayer("Alvedo");
    Text("SIP_MSG_SHORT_1051_0", "$PLAYER");
    CQvnSIP::CParams withA;
    withA.AddPlayer(a);
    withA.GetChild("money")->SetInt64(-70000000000LL);
    m_pSip->AddMessage(1051, withA, false);
    m_pSip->m_arrMessages[0].state = 1;
    m_pSip->m_arrMessages.push_back(CQvnSIP::CMessage{});
    m_pSip->m_arrMessages.back().id = 4242; // no longer defined: kept all the same
    m_pSip->m_arrVisitedScreens = {CQvEString("Scr_Finanzas")};
    m_pSip->m_mapCooldowns[1051] = 4;
    m_pSip->SetAutomated("Scr_Plantilla", true);
    m_pSip->AddTutorialLog("Scr_Tacticas", "Hola");

    CQvnJObject node;
    m_pSip->Save(&node);
    CQvnSIP loaded(m_pUser);
    loaded.Load(&node);
    ASSERT_EQ(loaded.m_arrMessages.size(), 2u);
    EXPECT_EQ(loaded.m_arrMessages[0].id, 1051u);
    EXPECT_EQ(S(loaded.m_arrMessages[0].textShort), "'''Alvedo'''");
    EXPECT_EQ(loaded.m_arrMessages[0].state, 1);
    EXPECT_EQ(loaded.m_arrMessages[0].persistence, 3);
    EXPECT_EQ(loaded.m_arrMessages[0].GetPlayer(), a);
    EXPECT_EQ(loaded.m_arrMessages[0].params.GetChild("money")->GetInt64(), -70000000000LL);
    EXPECT_EQ(loaded.m_arrMessages[1].GetDefinition().tipo, CQvnSIP::E_NORMAL);
    EXPECT_EQ(loaded.m_arrVisitedScreens.size(), 1u);
    EXPECT_EQ(loaded.m_mapCooldowns[1051], 4);
    EXPECT_TRUE(loaded.IsAutomated("Scr_Plantilla"));
    ASSERT_EQ(loaded.m_arrTutorialLog.size(), 1u);
    EXPECT_EQ(S(loaded.m_arrTutorialLog[0].text), "Hola");
}

namespace {
bool Holds(CQvnSIP& sip, uint32_t id, CQvnSIP::CParams& params) { return CQvnSIP::GetConditions().at(id)(sip, params); }
} // namespace

TEST_F(QvnSIPTest, SquadConditionsCountTheRightPlayers)
{
    SetFixture("liga_es");
    // Two goalkeepers, five defenders, four midfielders, two forwards; one youth keeper.
    CQvnJugador* keeper = AddPlayer("Portero A", 0);
    AddPlayer("Portero B", 0);
    AddPlayers(5, 1);
    AddPlayers(4, 2);
    AddPlayers(2, 3);
    CQvnJugador* youthKeeper = AddPlayer("Portero juvenil", 0, true);

    struct SCase
    {
        uint32_t id;
        bool holds;
    };
    auto check = [&](const char* state, std::initializer_list<SCase> cases) {
        for (const SCase& c : cases)
        {
            CQvnSIP::CParams params;
            EXPECT_EQ(Holds(*m_pSip, c.id, params), c.holds) << state << ": " << c.id;
        }
    };
    check("13 players", {{1009, true},
                         {1024, false},
                         {1053, false},
                         {1054, true},
                         {1055, true},
                         {1056, false},
                         {1057, false},
                         {1058, true},
                         {1079, false},
                         {1080, false},
                         {1081, true},
                         {1082, true},
                         {1083, true},
                         {1184, false}});
    Injure(keeper, 10.0f);
    check("a keeper injured", {{1009, false}, {1184, true}});
    m_pTeam->AddJugadorTratamiento(keeper);
    check("the keeper treated", {{1184, false}});
    AddPlayers(2, 2);
    check("15 players, 14 fit", {{1057, true}, {1058, false}, {1055, false}});
    keeper->m_fSemanasLesionado = 0.0f;
    m_pTeam->m_arrJugadores[1]->GetSancion("liga_es").jornadas = 2;
    keeper->GetSancion("liga_es").jornadas = 1;
    check("both keepers suspended", {{1079, true}, {1080, false}});
    youthKeeper->GetSancion("liga_es").jornadas = 1;
    check("no keeper at all", {{1079, false}, {1080, true}});
    AddPlayers(15, 2);
    check("30 players", {{1056, true}, {1054, false}});

    m_pUser->SetEquipo(nullptr);
    check("no club", {{1024, false}, {1009, false}, {1054, false}});
}

TEST_F(QvnSIPTest, PlayerConditionsListThePlayersTheyFind)
{
    SetFixture("copa_es");
    AddPlayers(11);
    CQvnJugador* sub = AddPlayer("Suplente");
    CQvnJugador* starter5 = m_pTeam->GetJugadorPorTitularidad(5);
    CQvnJugador* starter8 = m_pTeam->GetJugadorPorTitularidad(8);
    starter5->GetSancion("copa_es").jornadas = 2;
    starter8->GetSancion("copa_es").jornadas = 1;
    starter8->GetSancion("liga_es").jornadas = 3; // another competition does not count

    CQvnSIP::CParams params;
    ASSERT_TRUE(Holds(*m_pSip, 1002, params));
    EXPECT_EQ(params.GetPlayers(), (std::vector<uint32_t>{starter5->m_uId, starter8->m_uId}));
    EXPECT_TRUE(params.IsPlural());
    EXPECT_EQ(S(params.GetChild("texts")->GetChild("JORNADAS")->GetChild("value")->GetString()), "1")
        << "the text holds the last player's count";

    CQvnSIP::CParams none;
    EXPECT_FALSE(Holds(*m_pSip, 1003, none));
    EXPECT_FALSE(Holds(*m_pSip, 1032, none));
    Injure(sub, 6.0f);
    CQvnSIP::CParams bench;
    ASSERT_TRUE(Holds(*m_pSip, 1032, bench));
    EXPECT_EQ(bench.GetPlayers(), std::vector<uint32_t>{sub->m_uId});
    EXPECT_FALSE(bench.IsPlural());

    CQvnSIP::CParams injured;
    Injure(starter5, 9.0f);
    ASSERT_TRUE(Holds(*m_pSip, 1003, injured));
    EXPECT_EQ(S(injured.GetChild("texts")->GetChild("WEEKS")->GetChild("value")->GetString()), "9");

    // Injured players off the line-up wait for treatment while places remain.
    CQvnSIP::CParams treat;
    ASSERT_TRUE(Holds(*m_pSip, 1189, treat));
    EXPECT_EQ(treat.GetPlayers(), std::vector<uint32_t>{sub->m_uId});
    m_pTeam->SetMaxTratamiento(1);
    m_pTeam->AddJugadorTratamiento(starter5);
    CQvnSIP::CParams full;
    EXPECT_FALSE(Holds(*m_pSip, 1189, full));
}

TEST_F(QvnSIPTest, ManagerConditionsReadHisOwnParameters)
{
    // A second manager is the current user: the conditions still read the assistant's own.
    auto* other = new CQvnUser;
    m_main.m_vecUsers.push_back(other);
    m_main.SetCurrentUser(other);
    other->GetParam("budget")->GetChild("red_numbers_weeks")->SetUInt(10);

    struct
    {
        const char* a;
        const char* b;
        uint32_t value;
        uint32_t id;
        bool holds;
    } cases[] = {
        {"budget", "red_numbers_weeks", 4, 1008, true},      {"budget", "red_numbers_weeks", 4, 1115, false},
        {"budget", "red_numbers_weeks", 10, 1115, true},     {"budget", "red_numbers_weeks", 10, 1008, false},
        {"stadium", "weeks_on_100", 5, 1062, false},         {"stadium", "weeks_on_100", 6, 1062, true},
        {"screens_entered", "Scr_VerRival", 1, 1013, false}, {"screens_entered", "Scr_VerRival", 0, 1013, true},
        {"has_analized", nullptr, 1, 1059, false},           {"has_analized", nullptr, 0, 1059, true},
        {"played_matches", nullptr, 20, 1158, false},        {"played_matches", nullptr, 21, 1158, true},
    };
    for (const auto& c : cases)
    {
        m_pUser->m_tParams.Reset();
        SetParam(c.a, c.b, c.value);
        CQvnSIP::CParams params;
        EXPECT_EQ(Holds(*m_pSip, c.id, params), c.holds) << c.a << " " << c.value << " " << c.id;
    }
    m_pUser->m_tParams.Reset();
    CQvnSIP::CParams params;
    EXPECT_TRUE(Holds(*m_pSip, 1059, params)) << "an absent flag counts as false";
    EXPECT_FALSE(Holds(*m_pSip, 1060, params)) << "never holds";

    // One-time conditions switch themselves off.
    auto* liga = new CTestLiga("liga_es");
    liga->m_iId = 3;
    ASSERT_TRUE(m_main.m_tCompeticiones.AddCompeticion(liga));
    EXPECT_FALSE(Holds(*m_pSip, 1018, params)) << "the league has not started";
    liga->m_bStarted = true;
    EXPECT_TRUE(Holds(*m_pSip, 1018, params));
    EXPECT_FALSE(Holds(*m_pSip, 1018, params));
    m_pUser->CreateInitialStaff();
    m_pUser->GetEmpleado(0)->Datos().calidad = 0.5f;
    m_pUser->GetParam("employees")->GetChild("equipo_tecnico_initial_level")->SetFloat(0.6f);
    EXPECT_TRUE(Holds(*m_pSip, 1014, params));
    EXPECT_FALSE(Holds(*m_pSip, 1014, params));

    // Ratings of the board and the fans.
    m_pUser->m_pValoracion->Disminuir(100.0f, CQvnValoracion::SERIE_DIRECTIVA);
    m_pUser->m_pValoracion->Aumentar(100.0f, CQvnValoracion::SERIE_PUBLICO);
    EXPECT_TRUE(Holds(*m_pSip, 1090, params));
    EXPECT_FALSE(Holds(*m_pSip, 1089, params));
    EXPECT_TRUE(Holds(*m_pSip, 1091, params));
    EXPECT_FALSE(Holds(*m_pSip, 1092, params));

    // Leaving the club clears the flags of the current manager.
    m_main.SetCurrentUser(m_pUser);
    SetParam("league", "far_from_first", 1);
    SetParam("budget", "red_numbers_weeks", 7);
    SetParam("league", "eval_day", 12);
    CQvnSIP::ResetConditionFlags();
    EXPECT_FALSE(m_pUser->GetParam("league")->HasChild("far_from_first"));
    EXPECT_FALSE(m_pUser->GetParam("budget")->HasChild("red_numbers_weeks"));
    EXPECT_TRUE(m_pUser->GetParam("league")->HasChild("eval_day"));
}

namespace {
const char* const kEvalDefinitions = R"(<r>
  <m id="1024" check="Finanzas" prioridad="90" tipo="Stopper" pantalla="Plantilla" persistencia="1"/>
  <m id="1008" check="Finanzas" prioridad="10" pantalla="Finanzas" persistencia="5"/>
  <m id="1003" check="Once titular" prioridad="50" pantalla="Once titular" persistencia="2"/>
  <m id="1032" check="Menu Principal" prioridad="40" pantalla="Once titular" accion="CerrarAsistente" persistencia="2"/>
  <m id="1115" check="Menu Principal" prioridad="1" tipo="Game Over" accion="GameOver" persistencia="1"/>
</r>)";
const char* const kEvalJugador = R"(<r>
  <m id="1003" check="Once titular" prioridad="50" tipo="Jugador" pantalla="Once titular" persistencia="2"/>
</r>)";
} // namespace

TEST_F(QvnSIPTest, VisitsEvaluateOrdinaryConditionsOnceAndBlockingOnesAlways)
{
    LoadDefinitions(kEvalDefinitions);
    AddPlayers(10);
    SetParam("budget", "red_numbers_weeks", 4);
    m_pSip->EvalMessages("Scr_Finanzas", false);
    std::vector<uint32_t> queued;
    for (const auto& m : m_pSip->m_arrMessages)
        queued.push_back(m.id);
    EXPECT_EQ(queued, (std::vector<uint32_t>{1024, 1008}));

    m_pSip->m_arrMessages.clear();
    m_pSip->EvalMessages("Scr_Finanzas", false);
    ASSERT_EQ(m_pSip->m_arrMessages.size(), 1u) << "second visit: the Stopper only";
    EXPECT_EQ(m_pSip->m_arrMessages[0].id, 1024u);
    AddPlayer("Once");
    m_pSip->EvalMessages("Scr_Finanzas", false);
    EXPECT_TRUE(m_pSip->m_arrMessages.empty()) << "a Stopper that no longer holds is withdrawn";

    // Only the blocking conditions on a first visit, which still counts as a visit.
    m_pSip->DailyUpdate(false);
    m_pTeam->RemoveJugador(m_pTeam->GetJugadorPorTitularidad(0));
    m_pSip->EvalMessages("Scr_Finanzas", true);
    ASSERT_EQ(m_pSip->m_arrMessages.size(), 1u);
    EXPECT_EQ(m_pSip->m_arrMessages[0].id, 1024u);
    m_pSip->EvalMessages("Scr_Finanzas", false);
    EXPECT_EQ(m_pSip->m_arrMessages.size(), 1u);
}

TEST_F(QvnSIPTest, SeveralPlayersMakeOneMessageOrOneEach)
{
    AddPlayers(14);
    for (uint32_t i : {1u, 4u, 7u})
        Injure(m_pTeam->GetJugadorPorTitularidad(i), 7.0f);
    LoadDefinitions(kEvalDefinitions);
    EXPECT_TRUE(m_pSip->EvalMessage(1003));
    ASSERT_EQ(m_pSip->m_arrMessages.size(), 1u);
    EXPECT_EQ(m_pSip->m_arrMessages[0].params.GetPlayers().size(), 3u);

    LoadDefinitions(kEvalJugador);
    m_pSip->m_arrMessages.clear();
    Text("SIP_MSG_SHORT_1003_0", "$PLAYER"); // identical texts would replace each other
    EXPECT_TRUE(m_pSip->EvalMessage(1003));
    ASSERT_EQ(m_pSip->m_arrMessages.size(), 3u);
    for (uint32_t k = 0; k < 3; ++k)
        EXPECT_EQ(m_pSip->m_arrMessages[k].GetPlayer(), m_pTeam->GetJugadorPorTitularidad(1 + 3 * k));
    EXPECT_FALSE(m_pSip->EvalMessage(4321)) << "no condition, no message";
}

TEST_F(QvnSIPTest, TheFirstMatchDayVisitResolvesDelegatedScreens)
{
    LoadDefinitions(kEvalDefinitions);
    SetFixture("liga_es");
    AddPlayers(12);
    Injure(m_pTeam->GetJugadorPorTitularidad(11), 3.0f);
    m_pSip->EvalMessages("Scr_DiaPartido", false);
    ASSERT_EQ(m_pSip->m_arrMessages.size(), 1u) << "not delegated: the message stays";
    EXPECT_EQ(m_pSip->m_arrMessages[0].id, 1032u);

    m_pSip->DailyUpdate(false);
    m_pSip->m_arrMessages.clear();
    m_pSip->SetAutomated("Scr_Alineacion", true);
    m_pSip->EvalMessages("Scr_Alineacion", false);
    EXPECT_TRUE(m_pSip->m_arrMessages.empty());
    m_pSip->EvalMessages("Scr_DiaPartido", false);
    EXPECT_TRUE(m_pSip->m_arrMessages.empty()) << "delegated: the assistant acted and removed it";
}

TEST_F(QvnSIPTest, ActionsRunOnlyWhenTheDefinitionOffersThem)
{
    LoadDefinitions(R"(<r>
      <m id="1051" check="Plantilla" tipo="Jugador" pantalla="Plantilla" accion="VerFicha" accion2="HacerOferta"/>
      <m id="1056" check="Plantilla" pantalla="Plantilla" accion="MarcarTransferible"/>
      <m id="1075" check="Plantilla" tipo="Jugador" pantalla="Plantilla" accion="AumentarSueldo"/>
      <m id="1079" check="Menu Principal" tipo="Stopper" pantalla="Once titular" accion="PromocionarPOR"/>
    </r>)");
    EXPECT_EQ(CQvnSIP::GetActions().size(), 15u);
    CQvnJugador* a = AddPlayer("Aranda");
    CQvnJugador* b = AddPlayer("Beitia");
    a->m_iRescision = 10;
    b->m_iRescision = 20;
    CQvnSIP::CMessage message;
    message.id = 1051;
    message.params.AddPlayer(a);
    m_pSip->RunAction(CQvEString("MarcarTransferible"), message);
    EXPECT_FALSE(a->m_bTransferible) << "not an action of this message";

    message.id = 1056;
    m_pSip->RunAction(CQvEString("MarcarTransferible"), message);
    EXPECT_TRUE(a->m_bTransferible);
    CQvnSIP::CMessage nobody;
    nobody.id = 1056;
    m_pSip->RunAction(CQvEString("MarcarTransferible"), nobody);
    EXPECT_TRUE(b->m_bTransferible) << "without a listed player: the higher release clause of the unused";
    EXPECT_FALSE(CQvnSIP::GetActions().at(CQvEString("MarcarTransferible"))(*m_pSip, nobody)) << "nobody left to list";

    CQvnSIP::CMessage raise;
    raise.id = 1075;
    raise.params.AddPlayer(b);
    raise.params.GetChild("ficha")->AddItemAt(static_cast<int32_t>(b->m_uId))->SetInt64(900000);
    m_pSip->RunAction(CQvEString("AumentarSueldo"), raise);
    EXPECT_EQ(b->m_iFicha, 900000);

    // The best youth goalkeeper goes into the goal; equal quality: the later name first.
    SetFixture("liga_es");
    CQvnSIP::CMessage promote;
    promote.id = 1079;
    EXPECT_FALSE(CQvnSIP::GetActions().at(CQvEString("PromocionarPOR"))(*m_pSip, promote));
    AddPlayer("Ibarra", 0, true);
    CQvnJugador* z = AddPlayer("Zubeldia", 0, true);
    m_pSip->RunAction(CQvEString("PromocionarPOR"), promote);
    EXPECT_EQ(m_pTeam->GetJugadorPorTitularidad(0), z);
}

// A few match days of the sample world: each day the manager opens the
// match-day screen, sees what his staff raise, and plays on.
TEST_F(QvnSIPTest, ASeasonOfMatchDaysWithTheSampleWorld)
{
    CQvEFileManager::PushDirectory((QV_TEST_FIXTURES + "/../../game").c_str());
    CQvnSIP::Init();
    ReadTranslateTable("text/TranslateTableSIP.esp");
    CQvEFileManager::PopDirectory();
    ASSERT_TRUE(HasTranslation("SIP_MSG_LONG_1003_0"));
    m_main.SetCurrentUser(m_pUser);
    SetFixture("liga_es");
    AddPlayers(3, 0);
    AddPlayers(6, 1);
    AddPlayers(5, 2);
    AddPlayers(5, 3);
    CQvnJugador* striker = m_pTeam->GetJugadorPorTitularidad(9);
    striker->m_sNombreC = "Oyarzun";

    auto matchDay = [&](uint32_t day) {
        SetParam("played_matches", nullptr, day);
        m_pSip->EvalMessages("Scr_DiaPartido", false);
        std::vector<std::string> shown;
        for (CQvnSIP::CMessage* m : m_pSip->GetMessages("Scr_DiaPartido"))
            shown.push_back(S(m->textShort));
        return shown;
    };
    auto playOn = [&] {
        // Continuing: blocking messages go and come back only while they hold.
        m_pSip->DailyUpdate(true);
        m_pSip->EvalMessages("Scr_DiaPartido", true);
        const bool blocked = m_pSip->GetStopperMessage("Scr_DiaPartido") != nullptr;
        if (!blocked)
            m_pSip->DailyUpdate(false);
        return !blocked;
    };
    using V = std::vector<std::string>;

    EXPECT_EQ(matchDay(0), V{});
    EXPECT_TRUE(playOn());

    Injure(striker, 12.0f);
    EXPECT_EQ(matchDay(1), (V{"'''Oyarzun''' está lesionado", "Lesionados sin tratamiento"}));
    EXPECT_EQ(S(m_pSip->GetMessages("Scr_Alineacion")[0]->textLong),
              "'''Oyarzun''' sigue lesionado (12 días) y está en el once. Le propongo cambiarlo.");
    EXPECT_FALSE(playOn()) << "an injured starter blocks the day";
    m_pTeam->SwapTitularidades(striker, m_pTeam->GetJugadorPorTitularidad(18));
    EXPECT_TRUE(playOn()) << "out of the match squad, nothing blocks";
    EXPECT_EQ(matchDay(2), V{"Lesionados sin tratamiento"}) << "its persistence keeps it one more day";
    EXPECT_TRUE(playOn());
    striker->m_fSemanasLesionado = 0.0f;

    // Three matches played: the scout's advice arrives once, then cools down.
    EXPECT_EQ(matchDay(3), V{"Estudie al rival"});
    EXPECT_TRUE(playOn());
    EXPECT_EQ(matchDay(4), V{"Estudie al rival"}) << "still queued for its persistence";
    EXPECT_TRUE(playOn());
    EXPECT_TRUE(playOn());
    EXPECT_EQ(matchDay(5), V{});

    // Ten weeks in the red end the career.
    SetParam("budget", "red_numbers_weeks", 10);
    EXPECT_EQ(matchDay(6), V{"Destituido"});
    EXPECT_TRUE(m_pSip->HasGameOverMessage());
    CQvEString why;
    ASSERT_TRUE(CQvnSIP::GetGameOverText(why));
    EXPECT_EQ(S(why), "Diez semanas en números rojos. La directiva ha decidido prescindir de usted.");
    EXPECT_FALSE(playOn());
}

TEST_F(QvnSIPTest, CardFormAndPayConditions)
{
    auto* liga = new CTestLiga("liga_es");
    liga->m_iId = 1;
    auto* copa = new CQvnCopaES();
    copa->m_eTipo = QVN_TIPO_COMPETICION_COPA;
    copa->m_iId = 2;
    ASSERT_TRUE(m_main.m_tCompeticiones.AddCompeticion(liga));
    ASSERT_TRUE(m_main.m_tCompeticiones.AddCompeticion(copa));
    AddPlayers(11);
    CQvnJugador* warned = m_pTeam->GetJugadorPorTitularidad(3);
    SSancion& league = warned->GetSancion("liga_es");
    league.reason = 2;
    league.amarillas = 4;
    SSancion& cup = warned->GetSancion("copa_es");
    cup.amarillas = 1;
    cup.primer_ciclo = false;

    struct
    {
        const char* key;
        uint32_t id;
        bool holds;
    } cases[] = {
        {"liga_es", 1170, true}, {"copa_es", 1170, false},  {"liga_es", 1178, false},
        {"copa_es", 1178, true}, {"amistosa", 1178, false},
    };
    for (const auto& c : cases)
    {
        SetFixture(c.key);
        CQvnSIP::CParams params;
        EXPECT_EQ(Holds(*m_pSip, c.id, params), c.holds) << c.key << " " << c.id;
        if (c.holds)
            EXPECT_EQ(params.GetPlayers(), std::vector<uint32_t>{warned->m_uId});
        if (c.holds && c.id == 1178)
            EXPECT_EQ(S(params.GetChild("competition")->GetString()), "copa_es");
    }
    cup.primer_ciclo = true;
    CQvnSIP::CParams firstCycle;
    EXPECT_FALSE(Holds(*m_pSip, 1178, firstCycle)) << "one yellow in the first cycle is no risk yet";

    // Form below 60 among those who can play.
    SetFixture("liga_es");
    CQvnSIP::CParams form;
    EXPECT_FALSE(Holds(*m_pSip, 1001, form));
    m_pTeam->GetJugadorPorTitularidad(7)->m_tEstadoForma.m_uValorEstadoForma = 40;
    m_pTeam->GetJugadorPorTitularidad(8)->m_tEstadoForma.m_uValorEstadoForma = 40;
    m_pTeam->GetJugadorPorTitularidad(8)->GetSancion("liga_es").jornadas = 1;
    ASSERT_TRUE(Holds(*m_pSip, 1001, form));
    EXPECT_EQ(form.GetPlayers(), std::vector<uint32_t>{m_pTeam->GetJugadorPorTitularidad(7)->m_uId});

    // Pay: a teammate of the same level earning less than this season's signing.
    const int32_t season = m_main.m_tCalendario.GetTemporada();
    for (uint32_t i = 0; i < m_pTeam->GetNumJugadores(); ++i)
    {
        CQvnJugador* p = m_pTeam->GetJugadorPorTitularidad(i);
        p->m_iIncorporacion = season - 1;
        p->m_iFicha = 100;
    }
    CQvnSIP::CParams nobody;
    EXPECT_FALSE(Holds(*m_pSip, 1066, nobody));
    CQvnJugador* signing = AddPlayer("Zeta");
    signing->m_iIncorporacion = season;
    signing->m_iFicha = 500;
    CQvnSIP::CParams pay;
    ASSERT_TRUE(Holds(*m_pSip, 1066, pay));
    EXPECT_EQ(pay.GetPlayers().size(), 11u) << "every older teammate of the same level earns less";
    EXPECT_EQ(pay.GetChild("ficha")->FindChild(warned->m_uId)->GetInt64(), 500);
    warned->GetMoral().valor = 90.0f;
    CQvnSIP::CParams happy;
    ASSERT_TRUE(Holds(*m_pSip, 1066, happy));
    // Ties sort by name, descending: Jugador 9 down to 4 come before the contented Jugador 3.
    EXPECT_EQ(happy.GetPlayers().size(), 6u) << "a contented player ends the walk";

    // No squad player has a role: the first role drawn is empty.
    CQvnSIP::CParams role;
    ASSERT_TRUE(Holds(*m_pSip, 11002, role));
    EXPECT_TRUE(role.GetChild("texts")->HasChild("ROL"));
}

TEST_F(QvnSIPTest, TheLastPreseasonFriendlyOfTheFirstSeason)
{
    struct
    {
        const char* key;
        uint32_t flags;
        bool holds;
    } cases[] = {{"amistosa", 0x4000000u, true}, {"amistosa", 0u, false}, {"liga_es", 0x4000000u, false}};
    for (const auto& c : cases)
    {
        m_main.m_pPartidoActual = CQvnPartido::Crear(CQvnDate(10, 8, 2013), 10, 11, c.flags, c.key, 1);
        for (uint32_t id : {1186u, 1191u})
        {
            CQvnSIP::CParams params;
            EXPECT_EQ(Holds(*m_pSip, id, params), c.holds) << c.key << " " << c.flags << " " << id;
        }
    }
    CQvnSIP::CParams params;
    EXPECT_FALSE(Holds(*m_pSip, 1065, params)) << "its week test never holds";
}

TEST_F(QvnSIPTest, TheManagerKeepsHisAssistantAcrossASaveAndItCanDismissHim)
{
    LoadDefinitions(kEvalDefinitions);
    Text("SIP_MSG_LONG_1115_0", "Destituido");
    ASSERT_NE(m_pUser->GetSIP(), nullptr);
    EXPECT_EQ(m_pUser->GetSIP()->GetUser(), m_pUser);
    m_pUser->GetSIP()->AddMessage(1003, CQvnSIP::CParams(), false);
    m_pUser->GetSIP()->m_mapCooldowns[1008] = 2;

    CQvnJObject node;
    m_pUser->Save(&node);
    ASSERT_TRUE(node.HasChild("SIP"));
    m_pUser->SetEquipo(nullptr);
    CQvnUser loaded;
    loaded.Load(&node);
    ASSERT_NE(loaded.GetSIP(), nullptr);
    ASSERT_EQ(loaded.GetSIP()->m_arrMessages.size(), 1u);
    EXPECT_EQ(loaded.GetSIP()->m_arrMessages[0].id, 1003u);
    EXPECT_EQ(loaded.GetSIP()->m_mapCooldowns[1008], 2);
    loaded.SetEquipo(nullptr);
    ASSERT_TRUE(m_pUser->SetEquipo(m_pTeam));

    // The dismissal check asks this manager's own assistant.
    CQvEString why("unchanged");
    EXPECT_FALSE(m_pUser->CheckDespidos(why));
    EXPECT_EQ(S(why), "unchanged");
    SetParam("budget", "red_numbers_weeks", 10);
    ASSERT_TRUE(m_pUser->CheckDespidos(why));
    EXPECT_EQ(S(why), "Destituido");
}

namespace {
// A league whose current match week the test sets.
class CWeekLiga : public CTestLiga
{
public:
    using CTestLiga::CTestLiga;
    uint32_t GetCurrentWeek() override { return m_uWeek; }
    uint32_t m_uWeek = 0;
};
} // namespace

// Six clubs, twelve match weeks. Every week 11 beats 12 3-0 and 13 beats 14
// 1-0; the manager's club (10) plays 15 and the results say how ('W' 2-0,
// else 0-2). Losing throughout leaves him fifth (rank 4) with 0 points and the
// leader 11 with 3 points a week; winning throughout leaves him second (rank 1).
class QvnSIPLeagueTest : public QvnSIPTest
{
protected:
    void SetUp() override
    {
        QvnSIPTest::SetUp();
        Text("MAIN_IDENTIFICADOR_PAIS_00", "ES"); // the league's key
        m_pLiga = new CWeekLiga("liga_es");
        m_pLiga->m_iId = 1;
        m_pLiga->m_iPais = E_PAIS_ES;
        m_pTeam->m_iPais = E_PAIS_ES;
        std::vector<CQvnEquipo*> teams = {m_pTeam};
        for (int32_t id = 11; id <= 15; ++id)
        {
            auto* t = new CQvnEquipo(id);
            t->m_iPais = E_PAIS_ES;
            m_main.m_mapEquipos[id] = t;
            teams.push_back(t);
        }
        m_pLiga->Construir(teams, {});
        m_pGroup = m_pLiga->m_arrGrupos[0].get();
        m_pGroup->SetSorter(new CQvnCompareLigaESIT(m_pGroup));
        m_pGroup->m_mapZonas = {{ZONE_Upper_0, 1}, {ZONE_Upper_1, 1}, {ZONE_Lower_0, 2}, {ZONE_Lower_1, 2}};
        m_pGroup->m_arrJornadas.assign(12, {});
        for (int32_t w = 1; w <= 12; ++w)
        {
            Play(w, 11, 12, 3, 0);
            Play(w, 13, 14, 1, 0);
            m_arrUserMatches.push_back(Play(w, 10, 15, 0, 2));
        }
        ASSERT_TRUE(m_main.m_tCompeticiones.AddCompeticion(m_pLiga));
        m_pUser->m_bDesafio = true;
    }
    CQvnPartido* Play(int32_t week, int32_t home, int32_t away, int32_t hg, int32_t ag)
    {
        CQvnPartido* p = CQvnPartido::Crear(CQvnDate(1, 9, 2012), home, away, 1, "liga_es", week);
        p->SetGoles(hg, ag);
        p->SetEstado(5, false);
        m_pGroup->m_arrJornadas[static_cast<size_t>(week - 1)].push_back(p);
        return p;
    }
    void Results(const std::string& results)
    {
        for (size_t w = 0; w < m_arrUserMatches.size(); ++w)
        {
            const bool win = w < results.size() && results[w] == 'W';
            m_arrUserMatches[w]->SetGoles(win ? 2 : 0, win ? 0 : 2);
        }
        m_pGroup->m_iJornadaClasificacion = -1; // the table changed
    }
    bool At(uint32_t week, uint32_t id)
    {
        m_pLiga->m_uWeek = week;
        CQvnSIP::CParams params;
        return Holds(*m_pSip, id, params);
    }
    void Review(int32_t objective, std::initializer_list<std::pair<const char*, uint32_t>> flags)
    {
        m_pTeam->m_iTipoObjetivo = objective;
        m_pUser->m_tParams.RemoveChild("league");
        for (const auto& [name, value] : flags)
            m_pUser->GetParam("league")->GetChild(name)->SetUInt(value);
    }
    CQvnJObject* Flag(const char* name) { return FindLeagueFlag(name); }
    CQvnJObject* FindLeagueFlag(const char* name)
    {
        CQvnJObject* league = m_pUser->m_tParams.FindChild(CQvnJObject::HashKey("league"));
        return league ? league->FindChild(CQvnJObject::HashKey(name)) : nullptr;
    }

    CWeekLiga* m_pLiga = nullptr;
    CQvnLeagueGroup* m_pGroup = nullptr;
    std::vector<CQvnPartido*> m_arrUserMatches;
};

TEST_F(QvnSIPLeagueTest, ObjectiveReviewsCompareTheRankWithTheZones)
{
    // Teams 6, Z1 1, Z2 1, Z3 2: the first reviews ask rank >= 4 (objective 5),
    // 2 (4), 3 (3), 5 (2) and 3 (1); the +8 reviews of objectives 4 and 3 allow one place more.
    struct
    {
        char result;
        int32_t objective;
        uint32_t id;
        uint32_t week; // eval_day is 3
        bool holds;
    } cases[] = {
        {'L', 5, 1093, 3, true},   {'W', 5, 1093, 3, false}, {'L', 5, 1093, 4, false},  {'L', 4, 1093, 3, false},
        {'L', 4, 1096, 3, true},   {'W', 4, 1096, 3, false}, {'L', 3, 1099, 3, true},   {'W', 3, 1099, 3, false},
        {'L', 2, 1102, 3, false},  {'L', 1, 1105, 3, true},  {'W', 1, 1105, 3, false},  {'L', 5, 1095, 11, true},
        {'W', 5, 1095, 11, false}, {'W', 4, 1098, 11, true}, {'W', 3, 1101, 11, false}, {'L', 3, 1101, 11, true},
        {'L', 2, 1104, 11, false}, {'L', 1, 1107, 11, true}, {'L', 1, 1107, 10, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.result << " objective " << c.objective << " id " << c.id << " week "
                                        << c.week);
        Results(std::string(12, c.result));
        Review(c.objective, {{"eval_day", 3}, {"eval_day_points", 0}});
        EXPECT_EQ(At(c.week, c.id), c.holds);
    }
}

TEST_F(QvnSIPLeagueTest, ReviewsKeepTheirFlagsForTheLaterReviews)
{
    // The first review stores the points; four weeks on, the gain since is weighed.
    Results("LLWLLLLLLLLL");
    Review(5, {{"eval_day", 3}});
    EXPECT_FALSE(At(7, 1094)) << "no first review, nothing to weigh";
    ASSERT_TRUE(At(3, 1093));
    ASSERT_NE(Flag("eval_day_points"), nullptr);
    EXPECT_EQ(Flag("eval_day_points")->GetUInt(), 0u);
    EXPECT_TRUE(At(7, 1094)) << "3 points won since";
    Results("LLWWLLLLLLLL");
    EXPECT_FALSE(At(7, 1094)) << "6 points won since";
    Review(2, {{"eval_day", 3}, {"eval_day_points", 0}});
    EXPECT_TRUE(At(7, 1103)) << "objective 2 asks for 8";

    // The title: the leader gains 3 points a week on a manager who loses them all.
    Results("LLLLLLLLLLLL");
    Review(0, {{"eval_day", 4}, {"eval_day2", 7}, {"eval_day3", 9}});
    EXPECT_FALSE(At(4, 1108)) << "9 points behind";
    Review(0, {{"eval_day", 5}, {"eval_day2", 7}, {"eval_day3", 9}});
    EXPECT_FALSE(At(7, 1109));
    ASSERT_TRUE(At(5, 1108)) << "12 points behind";
    ASSERT_NE(Flag("far_from_first"), nullptr);
    EXPECT_TRUE(At(7, 1109));
    EXPECT_FALSE(At(7, 1110)) << "already told";
    EXPECT_TRUE(At(9, 1112));
    EXPECT_FALSE(At(9, 1113));

    Review(0, {{"eval_day", 5}, {"eval_day2", 7}, {"eval_day3", 9}});
    ASSERT_TRUE(At(7, 1110));
    EXPECT_EQ(Flag("distance_from_first")->GetInt(), 18);
    EXPECT_TRUE(At(11, 1111)) << "30 points behind, not closer";
    EXPECT_TRUE(At(9, 1112));
    Results("LLLLWWWWWWWW");
    EXPECT_FALSE(At(11, 1111)) << "the gap shrank to 12 after week 10";
    Results("LLLLLLLLLLLL");

    Review(0, {{"eval_day", 5}, {"eval_day2", 7}, {"eval_day3", 9}});
    ASSERT_TRUE(At(9, 1113));
    EXPECT_EQ(Flag("distance_from_first2")->GetInt(), 24);
    EXPECT_TRUE(At(13, 1114));

    m_pUser->m_bDesafio = false;
    EXPECT_FALSE(At(13, 1114)) << "reviews belong to the challenge";
    m_pUser->m_bDesafio = true;
    EXPECT_FALSE(At(0, 1093)) << "no week yet";

    // The manager who leaves his club forgets them, even when he is not the current user.
    auto* other = new CQvnUser;
    m_main.m_vecUsers.push_back(other);
    m_main.SetCurrentUser(other);
    other->GetParam("league")->GetChild("far_from_first")->SetBool(true);
    m_pUser->GetParam("league")->GetChild("far_from_first")->SetBool(true);
    m_pTeam->SetNoUser();
    EXPECT_EQ(Flag("distance_from_first2"), nullptr);
    EXPECT_EQ(Flag("far_from_first"), nullptr);
    EXPECT_NE(other->GetParam("league")->FindChild(CQvnJObject::HashKey("far_from_first")), nullptr);
    m_main.SetCurrentUser(m_pUser);
}

TEST_F(QvnSIPLeagueTest, LateSeasonConditionsFollowTheMatchWeek)
{
    const int32_t season = QvnCalendarPort().GetTemporadaActual();
    AddPlayers(2);
    CQvnJugador* unused = m_pTeam->GetJugadorPorTitularidad(0);
    CQvnJugador* expiring = m_pTeam->GetJugadorPorTitularidad(1);
    unused->m_iFin = season + 3;
    expiring->m_iFin = season + 1;
    auto listed = [&](uint32_t week, uint32_t id) {
        m_pLiga->m_uWeek = week;
        CQvnSIP::CParams params;
        Holds(*m_pSip, id, params);
        return params.GetPlayers();
    };
    using Ids = std::vector<uint32_t>;
    EXPECT_EQ(listed(29, 1142), Ids{});
    EXPECT_EQ(listed(30, 1142), Ids{unused->m_uId}) << "unused, with years left to sell";
    unused->m_bTransferible = true;
    EXPECT_EQ(listed(31, 1142), Ids{});

    EXPECT_EQ(listed(30, 1154), Ids{expiring->m_uId});
    EXPECT_EQ(listed(31, 1154), Ids{}) << "only on week 30";
    CQvnOferta renewal;
    renewal.m_uEquipo = 10;
    renewal.m_iState = CQvnOferta::STATE_EVAL_JUGADOR;
    expiring->m_arrOfertas.Append(&renewal);
    EXPECT_EQ(listed(30, 1154), Ids{}) << "his club's offer is on the table";
    renewal.m_iState = CQvnOferta::STATE_RECHAZA_JUGADOR;
    EXPECT_EQ(listed(30, 1154), Ids{expiring->m_uId}) << "he turned it down";
    expiring->m_arrOfertas.SetCount(0);
    m_pSip->SetAutomated("Scr_Plantilla", true);
    EXPECT_EQ(listed(30, 1154), Ids{}) << "the assistant handles the contracts";

    struct
    {
        uint32_t division;
        uint32_t week;
        uint32_t id;
        bool holds;
    } cases[] = {{0, 30, 1153, true}, {0, 32, 1153, false}, {1, 32, 1153, true}, {1, 30, 1153, false},
                 {0, 7, 1187, true},  {0, 6, 1187, false},  {0, 8, 1187, false}};
    for (const auto& c : cases)
    {
        m_pTeam->m_uDivision = c.division;
        EXPECT_EQ(At(c.week, c.id), c.holds) << c.division << " " << c.week << " " << c.id;
    }
}

TEST_F(QvnSIPTest, ReplacementsTakeTheBenchThenTheYouthSquad)
{
    LoadDefinitions(R"(<r>
      <m id="1003" check="Menu Principal" tipo="Stopper" pantalla="Once titular" accion="ReemplazarJugador"/>
      <m id="1032" check="Menu Principal" pantalla="Once titular" accion="ReemplazarSuplente"/>
      <m id="1052" check="Plantilla" tipo="Jugador" pantalla="Plantilla" accion="Renovar"/>
      <m id="1077" check="Juveniles" tipo="Jugador" pantalla="Juveniles" accion="ContratarJuvenil"/>
      <m id="1140" check="Plantilla" tipo="Jugador" pantalla="Plantilla"/>
    </r>)");
    // Each starter plays the line his place in the scheme asks for.
    for (int32_t i = 0; i < 11; ++i)
        AddPlayer(CQvEString::FromFormat("Titular %d", i).c_str(),
                  CQvnTactica::GetPosicionFromDemarcacion(m_pTeam->GetTactica().GetDemarcacionParaIndice(i)));
    CQvnJugador* hurt = m_pTeam->GetJugadorPorTitularidad(9);
    const int32_t line = hurt->GetPosicion();
    const int32_t otherLine = (line + 1) % 4;
    // Ahead of each right man stands one of another line, whom the staff pass over.
    CQvnJugador* decoy = AddPlayer("Banquillo otro", otherLine);
    CQvnJugador* bench = AddPlayer("Banquillo", line);
    CQvnJugador* otherYouth = AddPlayer("Cantera otro", otherLine, true);
    CQvnJugador* youth = AddPlayer("Cantera", line, true);
    // Off the eleven a man is placed by his own demarcation.
    hurt->m_aDemarcaciones[0] = youth->m_aDemarcaciones[0] = m_pTeam->GetTactica().GetDemarcacionParaIndice(9);
    Injure(hurt, 20.0f);
    CQvnSIP::CMessage message;
    message.id = 1003;
    message.params.AddPlayer(hurt);
    m_pSip->RunAction(CQvEString("ReemplazarJugador"), message);
    EXPECT_EQ(m_pTeam->GetJugadorPorTitularidad(9), bench) << "the bench man starts";
    EXPECT_EQ(m_pTeam->GetJugadorPorTitularidad(11), decoy);
    EXPECT_EQ(m_pTeam->GetJugadorPorTitularidad(12), youth) << "a youngster takes the injured man's seat";
    EXPECT_EQ(m_pTeam->GetJugadorPorTitularidad(13), hurt);
    EXPECT_EQ(m_pTeam->m_arrJuveniles.count, 1u);

    // Nobody of his line left to call up: the youth squad sends whoever can play, and with nobody left
    // the substitute stays where he is.
    Injure(youth, 5.0f);
    CQvnSIP::CMessage sub;
    sub.id = 1032;
    sub.params.AddPlayer(youth);
    m_pSip->RunAction(CQvEString("ReemplazarSuplente"), sub);
    EXPECT_EQ(m_pTeam->GetJugadorPorTitularidad(12), otherYouth) << "the youth squad sends another";
    EXPECT_EQ(m_pTeam->GetJugadorPorTitularidad(14), youth);
    EXPECT_EQ(m_pTeam->m_arrJuveniles.count, 0u);
    CQvnSIP::CMessage again;
    again.id = 1032;
    again.params.AddPlayer(otherYouth);
    Injure(otherYouth, 5.0f);
    m_pSip->RunAction(CQvEString("ReemplazarSuplente"), again);
    EXPECT_EQ(m_pTeam->GetJugadorPorTitularidad(12), otherYouth);

    // Renewals are prepared quietly, for the youth squad as well.
    CQvnJugador* veteran = m_pTeam->GetJugadorPorTitularidad(3);
    CQvnJugador* junior = AddPlayer("Juvenil", 2, true);
    for (auto [id, action, player] : {std::tuple{1052u, "Renovar", veteran}, {1077u, "ContratarJuvenil", junior}})
    {
        CQvnSIP::CMessage renew;
        renew.id = id;
        renew.params.AddPlayer(player);
        m_pSip->RunAction(CQvEString(action), renew);
        EXPECT_TRUE(player->TieneOfertaPropia()) << action;
        EXPECT_NE(m_pTeam->GetOfertaJugador(player, true), nullptr) << action;
        player->RemoveOfertas(true);
    }
    EXPECT_TRUE(m_pUser->GetSIP()->m_arrMessages.empty()) << "no renewal message";
}

TEST_F(QvnSIPTest, GameOverAndTicketPriceSteps)
{
    LoadDefinitions(R"(<r><m id="1115" check="Menu Principal" tipo="Game Over" accion="GameOver"/></r>)");
    CQvnSIP::CMessage over;
    over.id = 1115;
    m_pUser->m_bDesafio = false;
    m_pSip->RunAction(CQvEString("GameOver"), over);
    EXPECT_STREQ(m_main.m_sNextScreen.c_str(), "Scr_GameOver") << "outside the challenge: the game-over screen";

    for (auto [price, lower] : {std::pair{10, 10}, {50, 40}, {90, 80}, {55, 50}, {95, 90}, {5, 5}})
        EXPECT_EQ(QvnPrecioEntradaAnterior(price), lower) << price;
}

TEST_F(QvnSIPTest, AnActionThatRaisesAMessageTakesOutOnlyItsOwn)
{
    LoadDefinitions(R"(<r>
      <m id="1001" check="Once titular" pantalla="Once titular" accion="MarcarTransferible"/>
      <m id="11003" check="Mercado" tipo="Jugador" pantalla="Mercado"/>
      <m id="1056" check="Menu Principal" pantalla="Plantilla"/>
    </r>)");
    CQvnSIP& sip = *m_pUser->GetSIP();
    CQvnJugador* a = AddPlayer("Aranda");
    CQvnSIP::CParams one;
    one.AddPlayer(a);
    // The notice the action raises again sits ahead of the delegated message.
    sip.AddMessage(11003, one, true);
    sip.AddMessage(1001, one, true);
    sip.SetAutomated("Scr_Alineacion", true);
    sip.EvalMessages("Scr_DiaPartido", false);
    EXPECT_TRUE(a->m_bTransferible);
    EXPECT_EQ(Ids(sip.GetPlayerMessages(a)), std::vector<uint32_t>{11003});
    ASSERT_EQ(sip.m_arrMessages.size(), 1u) << "the delegated message is resolved, the new notice stays";
    EXPECT_EQ(sip.m_arrMessages[0].id, 11003u);
}

// While the automatic debug run is on, a visit answers the blocking messages
// that offer an action and drops the advice; the rest waits as in play.
TEST_F(QvnSIPTest, TheFastDebugRunAnswersStoppersAndDropsAdvice)
{
    // The visited screen's own condition is an ordinary one, left alone by a
    // visit for the blocking ones only.
    LoadDefinitions(R"(<r>
      <m id="1024" check="Finanzas" pantalla="Finanzas"/>
      <m id="1002" check="Fichajes" tipo="Stopper" pantalla="Once titular" accion="VerFicha"/>
      <m id="1003" check="Fichajes" tipo="Destacado" pantalla="Once titular"/>
      <m id="1005" check="Fichajes" pantalla="Once titular"/>
      <m id="1008" check="Fichajes" tipo="Game Over"/>
    </r>)");
    for (uint32_t id : {1002u, 1003u, 1005u, 1008u})
        Text(CQvEString::FromFormat("SIP_MSG_SHORT_%u_0", id).c_str(), CQvEString::FromFormat("m%u", id).c_str());
    m_main.m_tCalendario.CreateCalendario(2013);
    auto visit = [this] {
        m_pSip->m_arrMessages.clear();
        for (uint32_t id : {1002u, 1003u, 1005u, 1008u})
            m_pSip->AddMessage(id, CQvnSIP::CParams(), true);
        m_pSip->EvalMessages("Scr_Finanzas", true);
        std::vector<uint32_t> ids;
        for (const auto& m : m_pSip->m_arrMessages)
            ids.push_back(m.id);
        return ids;
    };
    EXPECT_EQ(visit(), (std::vector<uint32_t>{1002, 1003, 1005, 1008})) << "in play everything waits";
    m_main.StartFastDebug(CQvnDate(1, 9, 2013), true);
    EXPECT_EQ(visit(), (std::vector<uint32_t>{1005, 1008}))
        << "the Stopper with an action answered, the advice dropped, a Game Over without action kept";
    m_main.StopFastDebug();
    EXPECT_EQ(visit(), (std::vector<uint32_t>{1002, 1003, 1005, 1008}));
}
