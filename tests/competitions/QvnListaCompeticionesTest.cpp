// The competition list and what every competition shares: lookups,
// season order, daily processing, saved flags, the end event, names and
// image keys.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <string>
#include <vector>

#include "Lua/LuaTestHost.h"
#include "competitions/CompTestLiga.h"
#include "competitions/CompTestWorld.h"
#include "competitions/base/QvnAmistosa.h"
#include "competitions/base/QvnListaCompeticiones.h"
#include "competitions/cups/QvnCopasNacionales.h"
#include "core/QvETranslate.h"
#include "core/QvProperties.h"
#include "core/files/QvEFileManager.h"
#include "gamedata/QvnJObject.h"
#include "support/TraceCapture.h"

namespace {
// Records the calls the list makes.
class CProbe : public CQvnCompeticion
{
public:
    CProbe(const char* key, int32_t type, std::vector<std::string>* calls, bool busy = false)
        : CQvnCompeticion(key), m_pCalls(calls), m_bBusy(busy)
    {
        m_eTipo = type;
    }
    void LoadDefinition(const pugi::xml_node&) override {}
    void InitTemporada(int32_t) override { m_pCalls->push_back(m_sNombre.c_str()); }
    void OnPartidoJugado(CQvnPartido*) override {}
    int32_t GetPosicion(CQvnEquipo*) override { return 0; }
    bool ProcesarDia(const CQvnDate&) override
    {
        m_pCalls->push_back(m_sNombre.c_str());
        return m_bBusy;
    }
    std::vector<std::string>* m_pCalls;
    bool m_bBusy;
};
} // namespace

TEST(QvnListaCompeticionesTest, CreatedCompetitionsAndLookups)
{
    CCompTestWorld world;
    CQvnListaCompeticiones list;
    list.CreateCompeticiones();
    EXPECT_NE(dynamic_cast<CQvnCopaDE*>(list.GetCompeticion("copa_de")), nullptr);
    EXPECT_NE(dynamic_cast<CQvnCopaIT*>(list.GetCompeticion("copa_it")), nullptr);
    EXPECT_EQ(list.GetCompeticion("COPA_DE"), nullptr);
    EXPECT_EQ(list.GetCompeticion("amistosa")->m_iId, 0);
    EXPECT_EQ(list.GetCompeticion(0), list.GetCompeticion("amistosa"));
    EXPECT_EQ(list.GetCompeticion(5), nullptr);
    const CQvnCompeticion* cup = list.GetCompeticion("copa2_uk");
    EXPECT_EQ(cup->m_iId, -1);
    EXPECT_EQ(cup->m_iPais, 246);
    EXPECT_TRUE(list.NingunaEnCurso());

    // Iteration in key order; past the end it stays there.
    std::vector<std::string> keys;
    for (CQvnCompeticion* c = list.GetFirst(); c; c = list.GetNext())
        keys.push_back(c->m_sNombre.c_str());
    EXPECT_EQ(keys, (std::vector<std::string>{"amistosa",     "copa2_fr",     "copa2_uk",         "copa_de",
                                              "copa_es",      "copa_europa",  "copa_fr",          "copa_it",
                                              "copa_uk",      "liga_de",      "liga_es",          "liga_europa",
                                              "liga_fr",      "liga_intl",    "liga_it",          "liga_uk",
                                              "supercopa_de", "supercopa_es", "supercopa_europa", "supercopa_fr",
                                              "supercopa_it", "supercopa_uk"}));
    EXPECT_TRUE(list.GetCompeticion("liga_intl")->m_bAuxiliar);
    EXPECT_EQ(list.GetNext(), nullptr);
    EXPECT_EQ(list.GetFirst(), list.GetCompeticion("amistosa"));

    CQvETranslateTable::Get().Replace("MAIN_IDENTIFICADOR_PAIS_04", "DE");
    EXPECT_STREQ(CQvnListaCompeticiones::GetCompeticionId(2, 4).c_str(), "copa_de");
    EXPECT_STREQ(CQvnListaCompeticiones::GetCompeticionId(5, 4).c_str(), "copa_europa");
    EXPECT_EQ(list.GetCopa(4), list.GetCompeticion("copa_de"));
    EXPECT_EQ(list.GetLiga(4), list.GetCompeticion("liga_de"));

    list.GetCompeticion("copa_fr")->m_bStarted = true;
    EXPECT_FALSE(list.NingunaEnCurso());
    list.GetCompeticion("copa_fr")->m_bFinished = true;
    EXPECT_TRUE(list.NingunaEnCurso());
}

TEST(QvnListaCompeticionesTest, SeasonByKindAndEveryCompetitionEachDay)
{
    CCompTestWorld world;
    std::vector<std::string> calls;
    CQvnListaCompeticiones list;
    list.AddCompeticion(new CProbe("copa_b", 2, &calls));
    list.AddCompeticion(new CProbe("amistosa", 0, &calls, true));
    list.AddCompeticion(new CProbe("liga_z", 1, &calls));
    list.AddCompeticion(new CProbe("copa_a", 2, &calls));
    EXPECT_FALSE(list.AddCompeticion(new CProbe("copa_a", 3, &calls)));
    list.InitTemporada(2012);
    EXPECT_EQ(calls, (std::vector<std::string>{"amistosa", "liga_z", "copa_a", "copa_b"}));
    calls.clear();
    EXPECT_TRUE(list.ProcesarDia(CQvnDate(1, 9, 2012)));
    EXPECT_EQ(calls, (std::vector<std::string>{"amistosa", "copa_a", "copa_b", "liga_z"}));
}

TEST(QvnListaCompeticionesTest, SavedFlagsByCompetitionId)
{
    CCompTestWorld world;
    std::vector<std::string> calls;
    CQvnListaCompeticiones list;
    list.CreateCompeticiones();
    list.AddCompeticion(new CProbe("liga_z", 1, &calls));
    list.GetCompeticion("liga_z")->m_iId = 3;
    list.GetCompeticion("liga_z")->m_bStarted = true;
    list.GetCompeticion("amistosa")->m_bStarted = true;
    CQvnJParam root;
    list.Save(&root);
    EXPECT_TRUE(root.GetItem(3)->GetChild("started")->GetBool());
    EXPECT_FALSE(root.GetItem(3)->GetChild("finished")->GetBool());
    // The friendlies keep nothing; competitions without an id are left out.
    EXPECT_EQ(root.GetItem(0)->GetNumChildren(), 0u);
    EXPECT_EQ(root.GetNumChildren(), 2u);

    list.Reset();
    EXPECT_FALSE(list.GetCompeticion("liga_z")->m_bStarted);
    list.Load(&root);
    EXPECT_TRUE(list.GetCompeticion("liga_z")->m_bStarted);
    EXPECT_FALSE(list.GetCompeticion("amistosa")->m_bStarted);
}

// Definitions with an id outside the competition slots are read, but the
// competition gets no slot: it is neither saved nor loaded.
TEST(QvnListaCompeticionesTest, IdOutsideTheSlotsIsRefused)
{
    CCompTestWorld world;
    CTraceCapture trace;
    world.AddEquipo(101);
    CQvnListaCompeticiones list;
    list.CreateCompeticiones();
    CQvEFileManager::PushDirectory((QV_TEST_FIXTURES + "/competitions").c_str());
    list.LoadConfigCompeticiones();
    CQvEFileManager::PopDirectory();
    EXPECT_EQ(list.GetCompeticion("copa_de")->m_iId, 15);
    EXPECT_EQ(list.GetCompeticion("copa_uk")->m_iId, -1);
    EXPECT_EQ(list.GetCompeticion("copa_uk")->m_iPais, 3);
    EXPECT_TRUE(trace.Contains("#!ERROR: Competición [copa_uk] con id fuera de rango [31]"));
    EXPECT_TRUE(trace.Contains("#!ERROR: El fichero de datos no existe: [data/copa_it.xml]"));
    CQvnJParam root;
    list.GetCompeticion("copa_uk")->m_bStarted = true;
    list.Save(&root);
    EXPECT_FALSE(root.HasItem(31));
}

TEST(QvnListaCompeticionesCompeticionTest, EndEventNameImageAndSharedFinal)
{
    CCompTestWorld world;
    CTraceCapture trace;
    CQvnCopaES cup;
    std::vector<const CQvnCompeticion*> ended;
    CQvEventManager::GetEvent<CQvProperties>("OnEndCompeticion")
        ->SubscribeFn(
            &ended, [&ended](const CQvProperties& bag) { ended.push_back(bag.Get<CQvnCompeticion*>("Competicion")); });
    cup.SetFinalizada(true);
    cup.SetFinalizada(false);
    EXPECT_FALSE(cup.m_bFinished);
    cup.SetFinalizada(true);
    EXPECT_EQ(ended, (std::vector<const CQvnCompeticion*>{&cup, &cup}));
    EXPECT_TRUE(trace.Contains("Competición finalizada: copa_es"));
    cup.Reset();
    EXPECT_EQ(ended.size(), 2u);
    CQvEventManager::FindEvent("OnEndCompeticion")->Unsubscribe(&ended);

    CQvETranslateTable::Get().Replace("COMPETICION_NOMBRE_COPA_ES_S", "Copas");
    EXPECT_STREQ(cup.GetNombre(true).c_str(), "Copas");
    EXPECT_STREQ(cup.GetNombre(false).c_str(), "");

    CTestLiga league("liga_es");
    world.m_mapCompeticiones["liga_es"] = &league;
    world.m_mapCompeticiones["copa_es"] = &cup;
    EXPECT_STREQ(CQvnCompeticion::GetImagePath("liga_es", 2).c_str(), "liga_es_2");
    EXPECT_STREQ(CQvnCompeticion::GetImagePath("copa_es", 2).c_str(), "copa_es");
    EXPECT_STREQ(CQvnCompeticion::GetImagePath("liga_xx", 2).c_str(), "liga_xx");

    CQvnAmistosa friendlies;
    EXPECT_EQ(friendlies.GetFinal(), CQvnAmistosa().GetFinal());
    EXPECT_EQ(friendlies.GetFinal()->m_iId, -1);
    EXPECT_EQ(friendlies.GetCampeon(), nullptr);
    EXPECT_STREQ(friendlies.GetClave().c_str(), "amistosa");
    EXPECT_STREQ(friendlies.GetClaveCorta(), "amist");
    CQvnPartido* p = CQvnPartido::Crear(CQvnDate(1, 8, 2012), 1, 2, 0, "amistosa", 0);
    friendlies.OnPartidoJugado(p);
    EXPECT_EQ(p->GetEstado(), 5);
}

// The scripts' handler of a competition's end is called with the
// competition, every time it is marked finished.
TEST(QvnListaCompeticionesScriptsTest, TheScriptsHearOfEveryEnd)
{
    CCompTestWorld world;
    CLuaTestHost host;
    host.Start();
    ASSERT_EQ(host.Run("Events = {} ended = {}\n"
                       "function Events.OnEndCompeticion(c) ended[#ended + 1] = c.name .. '/' .. c.type end"),
              "");
    CQvnCopaES cup;
    cup.m_eTipo = QVN_TIPO_COMPETICION_COPA;
    cup.SetFinalizada(true);
    cup.SetFinalizada(false);
    cup.SetFinalizada(true);
    EXPECT_EQ(host.Eval("#ended"), "2");
    EXPECT_EQ(host.Eval("ended[1]"), "copa_es/" + std::to_string(QVN_TIPO_COMPETICION_COPA));
    // A script without the handler ends the competition all the same.
    ASSERT_EQ(host.Run("Events.OnEndCompeticion = nil"), "");
    cup.SetFinalizada(true);
    EXPECT_TRUE(cup.m_bFinished);
}

// Without the game's hosts (the program before the main object installs
// them) lookups answer nothing and nothing is left behind.
TEST(QvnListaCompeticionesCompeticionTest, DefaultHostsAnswerNotAvailable)
{
    CQvnPartido::ClearAll();
    CTraceCapture trace;
    EXPECT_EQ(QvnComp::GetEquipo(5), nullptr);
    EXPECT_EQ(QvnComp::Host().GetLiga(0), nullptr);
    EXPECT_STREQ(CQvnCompeticion::GetImagePath("liga_es", 1).c_str(), "liga_es");
    CQvnPartido* p = QvnComp::AddPartido(CQvnDate(1, 9, 2012), nullptr, nullptr, 0x8, "copa_de", 0);
    EXPECT_EQ(CQvnPartido::Get(p->GetId()), p);
    EXPECT_EQ(p->GetEquipoLocal(), nullptr);
    // The draw descriptor handed to a missing day loop is freed there.
    QvnComp::Host().PushEvento(QvnComp::MAINEVENT_SHOWPANTALLA_SORTEOCOMPETICION,
                               new CQvnDrawDescriptor(nullptr, nullptr), 0, 0);
    CQvnCopaDE cup;
    cup.InitTemporada(2012);
    EXPECT_EQ(cup.m_tournament.GetNumStages(), 0u);
    EXPECT_TRUE(trace.Contains("#!ERROR: [copa_de] sin liga: la copa no tiene temporada"));
    CQvnPartido::ClearAll();
}
