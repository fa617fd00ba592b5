// The club host over a new game of the sample world: the league a club's
// season is measured by, a manager's valuation, parameters and assistant,
// and a computer club's transfer carried out by the season's weekly update.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include <pugixml.hpp>

#include "SampleGameTest.h"
#include "assistant/QvnSIP.h"
#include "club/QvnEquipo.h"
#include "club/QvnFinanzasEquipo.h"
#include "club/QvnJugador.h"
#include "club/offers/QvnOferta.h"
#include "club/ports/QvnBoardPort.h"
#include "club/ports/QvnCompetitionPort.h"
#include "club/ports/QvnManagerPort.h"
#include "club/ports/QvnMessagePort.h"
#include "club/ports/QvnWorldPort.h"
#include "club/staff/QvnDirectorDeportivo.h"
#include "competitions/base/QvnCompServicios.h"
#include "competitions/leagues/QvnLiga.h"
#include "core/files/QvEFileManager.h"
#include "game/QvnGameData.h"
#include "game/QvnMain.h"
#include "game/QvnUser.h"
#include "game/QvnValoracion.h"
#include "gamedata/QvnJObject.h"
#include "support/FileFixtures.h"
#include "support/ScopedEnv.h"

namespace {
class QvnGameHostsTest : public CSampleGameTest
{
protected:
    void SetUp() override
    {
        StartWorld();
        m_pUser = new CQvnUser();
        m_pUser->SetEquipo(m_main.GetEquipo(1001));
        m_main.GetEquipo(1001)->SetUserManaged();
        m_main.m_vecUsers.push_back(m_pUser);
        StartSeason();
    }

    CQvnLiga* LigaES() { return dynamic_cast<CQvnLiga*>(m_main.GetLiga(0)); }

    CQvnUser* m_pUser = nullptr;
};
} // namespace

TEST_F(QvnGameHostsTest, ALeagueClubIsMeasuredByItsGroupAndOthersByNothing)
{
    CQvnLiga* liga = LigaES();
    ASSERT_NE(liga, nullptr);
    CQvnEquipo* club = m_main.GetEquipo(1001);
    CQvnLeagueGroup* grupo = liga->GetGroupEquipo(club);
    ASSERT_NE(grupo, nullptr);

    TQvEDArray<CQvnEquipo*> equipos;
    ASSERT_TRUE(QvnCompetitionPort().GetEquiposGrupoLiga(club, equipos));
    ASSERT_EQ(equipos.count, grupo->GetNumEquipos());
    for (uint32_t i = 0; i < equipos.count; ++i)
        EXPECT_EQ(equipos[i], grupo->m_vEquipos[i]) << "the group's own order";
    EXPECT_TRUE(QvnCompetitionPort().JuegaLigaPais(club));
    EXPECT_TRUE(QvnCompetitionPort().IsPaisConLiga(0));
    EXPECT_EQ(QvnCompetitionPort().GetObjetivoGrupoLiga(club, 0), 0) << "first place: win the league";
    EXPECT_EQ(QvnCompetitionPort().GetObjetivoGrupoLiga(club, 999), 5) << "beyond the group: stay up";

    // Before the first match week nothing is measured yet.
    EXPECT_EQ(liga->GetCurrentWeek(), 0u);
    EXPECT_EQ(QvnCompetitionPort().GetDistanciaObjetivo(club, false), 0);
    EXPECT_EQ(QvnCompetitionPort().GetJornadaLiga(0), 0);

    // Into the season: the distance is the group's limit of the club's own
    // objective minus its place, for every club of the group.
    for (int d = 0; d < 70 && liga->GetCurrentWeek() < 3; ++d)
        m_main.m_tCalendario.IncDay();
    ASSERT_GE(liga->GetCurrentWeek(), 3u);
    EXPECT_EQ(QvnCompetitionPort().GetSemanaActualLiga(246), static_cast<int32_t>(liga->GetCurrentWeek()))
        << "246 is the current manager's country";
    for (CQvnEquipo* e : grupo->m_vEquipos)
    {
        const int32_t posicion = QvnCompetitionPort().GetPosicionLiga(e);
        ASSERT_GE(posicion, 0);
        EXPECT_EQ(QvnCompetitionPort().GetDistanciaObjetivo(e, false),
                  grupo->m_mapObjetivos[e->GetObjetivo()] - posicion);
        EXPECT_EQ(e->CumpleObjetivo(), QvnCompetitionPort().GetDistanciaObjetivo(e, false) >= 0);
        EXPECT_EQ(e->GetZone(), grupo->GetZona(posicion));
    }

    // A club of a country without a national league.
    CQvnEquipo* fuera = nullptr;
    for (const auto& [id, e] : m_main.m_mapEquipos)
        if (!QvnCompetitionPort().IsPaisConLiga(e->m_iPais))
        {
            fuera = e;
            break;
        }
    ASSERT_NE(fuera, nullptr);
    equipos.SetCount(0);
    EXPECT_FALSE(QvnCompetitionPort().GetEquiposGrupoLiga(fuera, equipos));
    EXPECT_FALSE(QvnCompetitionPort().JuegaLigaPais(fuera));
    EXPECT_EQ(QvnCompetitionPort().GetDistanciaObjetivo(fuera, false), 0);
    EXPECT_EQ(QvnCompetitionPort().GetPosicionLiga(fuera), -1);
    EXPECT_EQ(QvnCompetitionPort().GetObjetivoGrupoLiga(fuera, 0), 5);
}

TEST_F(QvnGameHostsTest, MarketAndWeeksMoveTheManagersValuation)
{
    CQvnValoracion* v = m_pUser->m_pValoracion;
    // Board and fans change sign as the record says; 0 = unchanged.
    const struct
    {
        const char* caso;
        std::function<void()> paso;
        int directiva, publico;
    } casos[] = {
        {"signing", [&] { QvnBoardPort().ModificarValoracionUsuario(m_pUser, E_VALORACION_FICHAJE); }, -1, +1},
        {"star signing", [&] { QvnBoardPort().ModificarValoracionUsuario(m_pUser, E_VALORACION_FICHAJE_ESTRELLA); }, +1,
         +1},
        {"sale", [&] { QvnBoardPort().ModificarValoracionUsuario(m_pUser, E_VALORACION_VENTA); }, +1, -1},
        {"star sale", [&] { QvnBoardPort().ModificarValoracionUsuario(m_pUser, E_VALORACION_VENTA_ESTRELLA); }, +1, -1},
        {"young promise", [&] { QvnBoardPort().ModificarValoracionUsuario(m_pUser, E_VALORACION_JOVEN_PROMESA); }, +1,
         +1},
        {"week with money", [&] { QvnBoardPort().ValoracionSemana(m_pUser, true); }, +1, 0},
        {"week in the red", [&] { QvnBoardPort().ValoracionSemana(m_pUser, false); }, -1, 0},
    };
    auto signo = [](float antes, float despues) { return despues > antes ? 1 : (despues < antes ? -1 : 0); };
    for (const auto& c : casos)
    {
        const float d0 = v->GetValoracionDirectiva(), p0 = v->GetValoracionPublico();
        c.paso();
        EXPECT_EQ(signo(d0, v->GetValoracionDirectiva()), c.directiva) << c.caso;
        EXPECT_EQ(signo(p0, v->GetValoracionPublico()), c.publico) << c.caso;
    }
    QvnBoardPort().ValoracionNuevoMes(m_pUser);
    EXPECT_EQ(v->GetSemanaActual(), 1);
    QvnBoardPort().ValoracionNuevaTemporada(m_pUser);
    EXPECT_EQ(v->GetSemanaActual(), 0);
    EXPECT_FLOAT_EQ(v->GetValoracionDirectiva(), 0.5f);
    EXPECT_FLOAT_EQ(v->GetValoracionPublico(), 0.5f);
    // No manager: nothing to change, nothing to break.
    QvnBoardPort().ModificarValoracionUsuario(nullptr, E_VALORACION_VENTA);
    QvnBoardPort().ValoracionSemana(nullptr, true);
}

TEST_F(QvnGameHostsTest, ParametersAtTheTopLevelAndInGroups)
{
    QvnManagerPort().SetParametroUsuario(m_pUser, nullptr, "played_matches_season", 7);
    EXPECT_EQ(m_pUser->m_tParams.GetChild("played_matches_season")->GetInt(), 7);
    EXPECT_EQ(QvnManagerPort().GetParametroUsuario(m_pUser, nullptr, "played_matches_season"), 7u);
    EXPECT_FALSE(m_pUser->m_tParams.HasChild("")) << "no empty group is made for the top level";
    QvnManagerPort().SetParametroUsuarioBool(m_pUser, "has_searched", true);
    EXPECT_TRUE(m_pUser->m_tParams.GetChild("has_searched")->GetBool());
    QvnManagerPort().SetParametroUsuarioUInt(m_pUser, "budget", "red_numbers_weeks", 3);
    EXPECT_EQ(QvnManagerPort().GetParametroUsuario(m_pUser, "budget", "red_numbers_weeks"), 3u);
    EXPECT_EQ(QvnManagerPort().GetParametroUsuario(m_pUser, "stadium", "weeks_on_100"), 0u);
    EXPECT_EQ(QvnManagerPort().GetParametroUsuario(nullptr, nullptr, "played_matches_season"), 0u);

    // The career's difficulty is the game record's.
    ASSERT_NE(m_main.m_pGameData, nullptr);
    m_main.m_pGameData->m_iDifficulty = 4;
    EXPECT_EQ(QvnWorldPort().GetDificultad(), 4);
    EXPECT_EQ(QvnManagerPort().GetUsuarioActual(), m_pUser);
    EXPECT_EQ(QvnManagerPort().GetUsuario(0), m_pUser);
    EXPECT_EQ(QvnManagerPort().GetUsuario(1), nullptr);
}

TEST_F(QvnGameHostsTest, MessagesReachTheManagersAssistant)
{
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(R"(<r>
  <m id="1021" check="Menu Principal" pantalla="Plantilla"/>
  <m id="1140" check="Menu Principal" pantalla="Plantilla" persistencia="3"/>
  <m id="1136" check="Menu Principal" pantalla="Plantilla"/>
</r>)"));
    CQvnSIP::InitFromDocument(doc);
    CQvnSIP* sip = m_pUser->GetSIP();
    ASSERT_NE(sip, nullptr);
    CQvnJugador* j = m_main.GetEquipo(1001)->m_arrJugadores[0];

    SQvnMensaje m;
    m.jugadores.Append(j->m_uId);
    m.AddDinero("money1", 1234567890123);
    m.AddText("YEAR", CQvEString("3"));
    QvnMessagePort().AddMensaje(m_pUser, 1140, m);
    TQvEDArray<SQvnParametroMensaje> extra;
    extra.Append(SQvnParametroMensaje{"TEAM", CQvEString("Rival")});
    QvnMessagePort().AddMensajeJugador(m_pUser, 1136, j, extra);
    QvnMessagePort().AddMensaje(m_pUser, 4242, m); // no such message: refused by the assistant
    ASSERT_EQ(sip->m_arrMessages.size(), 2u);
    CQvnSIP::CMessage& renovacion = sip->m_arrMessages[0];
    EXPECT_EQ(renovacion.id, 1140u);
    EXPECT_EQ(renovacion.params.GetPlayers(), std::vector<uint32_t>{j->m_uId});
    EXPECT_EQ(renovacion.params.GetChild("money1")->GetInt64(), 1234567890123);
    EXPECT_STREQ(renovacion.params.GetChild("texts")->GetChild("YEAR")->GetChild("value")->GetString().c_str(), "3");
    CQvnSIP::CMessage& interes = sip->m_arrMessages[1];
    EXPECT_EQ(interes.params.GetPlayers(), std::vector<uint32_t>{j->m_uId});
    EXPECT_STREQ(interes.params.GetChild("texts")->GetChild("TEAM")->GetChild("value")->GetString().c_str(), "Rival");

    // Delegated screens are the assistant's list; ageing takes a day's step.
    EXPECT_FALSE(QvnMessagePort().IsPantallaDelegada(m_pUser, "Scr_Plantilla"));
    sip->m_arrAutomatedScreens.push_back(CQvEString("Scr_Plantilla"));
    EXPECT_TRUE(QvnMessagePort().IsPantallaDelegada(m_pUser, "Scr_Plantilla"));
    QvnMessagePort().EnvejecerMensajes(m_pUser);
    ASSERT_EQ(sip->m_arrMessages.size(), 1u) << "a message without persistence goes";
    EXPECT_EQ(sip->m_arrMessages[0].id, 1140u);
    EXPECT_EQ(sip->m_arrMessages[0].persistence, 2);
    EXPECT_FALSE(QvnMessagePort().IsPantallaDelegada(nullptr, "Scr_Plantilla"));
}

// What the competitions hand the game: messages for the current manager or a
// club's manager, prize money for the club, the league's verdicts for the
// manager's valuation. Computer clubs get no messages.
TEST_F(QvnGameHostsTest, CompetitionsReachTheAssistantFinancesAndValuation)
{
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(R"(<r>
  <m id="1073" check="Menu Principal" pantalla="Plantilla"/>
  <m id="1192" check="Menu Principal" pantalla="Plantilla"/>
  <m id="1150" check="Menu Principal" pantalla="Plantilla"/>
</r>)"));
    CQvnSIP::InitFromDocument(doc);
    CQvnSIP* sip = m_pUser->GetSIP();
    ASSERT_NE(sip, nullptr);
    IQvnCompHost& host = QvnComp::Host();
    CQvnEquipo* own = m_main.GetEquipo(1001);
    CQvnEquipo* other = m_main.GetEquipo(1002);

    host.AddMensajeUsuario(1073);
    host.AddMensajeEquipo(own, 1192, "Copa de Europa");
    host.AddMensajeEquipo(other, 1192, "Copa de Europa");
    ASSERT_EQ(sip->m_arrMessages.size(), 2u);
    EXPECT_EQ(sip->m_arrMessages[0].id, 1073u);
    EXPECT_EQ(sip->m_arrMessages[1].id, 1192u);
    EXPECT_STREQ(
        sip->m_arrMessages[1].params.GetChild("texts")->GetChild("COMPETITION")->GetChild("value")->GetString().c_str(),
        "Copa de Europa");

    // The European cup's winner's prize: 10,500,000, with its message.
    const int64_t cash = own->GetFinanzas()->GetDineroCaja();
    host.AddPremioCompeticion(own, 8, "copa_europa");
    EXPECT_EQ(own->GetFinanzas()->GetDineroCaja(), cash + 10500000);
    EXPECT_EQ(sip->m_arrMessages.back().id, 1150u);

    const float board = m_pUser->m_pValoracion->GetValoracionDirectiva();
    host.ModificarValoracion(own, IQvnCompHost::VALORACION_CAMPEON_LIGA);
    EXPECT_GT(m_pUser->m_pValoracion->GetValoracionDirectiva(), board);
    host.ModificarValoracion(other, IQvnCompHost::VALORACION_DESCENSO);
    host.ModificarValoracion(nullptr, IQvnCompHost::VALORACION_DESCENSO);

    // Goals in the manager's career record.
    QvnManagerPort().ContarGolUsuarios(own, other);
    QvnManagerPort().ContarGolUsuarios(own, other);
    QvnManagerPort().ContarGolUsuarios(other, own);
    QvnManagerPort().ContarGolUsuarios(other, nullptr);
    EXPECT_EQ(m_pUser->m_tStats.golesAFavor, 2u);
    EXPECT_EQ(m_pUser->m_tStats.golesEnContra, 1u);
}

TEST_F(QvnGameHostsTest, ANewSportingDirectorKeepsOnlyWhatHeCanHandle)
{
    auto* director = dynamic_cast<CQvnEmpleadoDirectorDeportivo*>(m_pUser->GetEmpleado(3));
    ASSERT_NE(director, nullptr) << "the manager's director is the sporting director's own class";
    CQvnEquipo* club = m_main.GetEquipo(1001);
    director->m_uBusquedaActual = 3;
    m_pUser->GenerarOfertasEmpleados();
    ASSERT_FALSE(m_pUser->GetStaffOffered(3).empty());
    ASSERT_TRUE(m_pUser->IntercambiarEmpleados(3, 0));
    EXPECT_EQ(director->m_uBusquedaActual, 0u);
    EXPECT_EQ(m_pUser->GetEmpleado(3), director);
    EXPECT_LE(CQvnEmpleadoDirectorDeportivo::GetNumAnalisis(club), director->GetMaxAnalisis());
}

TEST_F(QvnGameHostsTest, AComputerClubsAcceptedTransferMovesTheFootballerOnce)
{
    CQvnEquipo* comprador = m_main.GetEquipo(1002);
    CQvnEquipo* vendedor = m_main.GetEquipo(1003);
    ASSERT_TRUE(comprador && vendedor);
    ASSERT_FALSE(comprador->IsUserManaged() || vendedor->IsUserManaged());
    CQvnJugador* j = vendedor->m_arrJugadores[5];

    // The buying club pays his clause, as its market step does: his club
    // has no say, he answers within two weeks.
    auto* oferta = new CQvnOferta;
    oferta->m_uEquipo = static_cast<uint32_t>(comprador->m_iId);
    oferta->m_uJugador = j->m_uId;
    oferta->m_iCantEquipo = j->m_iRescision;
    oferta->m_iFicha = j->GetFichaEsperada(comprador) * 3;
    oferta->m_iRescision = j->GetClausulaEsperada(comprador);
    oferta->m_iYears = 3;
    j->AddOferta(oferta, false);
    oferta->Enviar(true);
    ASSERT_EQ(oferta->m_iState, CQvnOferta::STATE_EVAL_JUGADOR);

    // Season weeks: both clubs' weekly updates, his included; later weeks
    // change nothing more.
    auto veces = [&](CQvnEquipo* e) {
        int32_t n = 0;
        for (CQvnJugador* p : e->m_arrJugadores)
            n += p == j ? 1 : 0;
        for (CQvnJugador* p : e->m_arrJuveniles)
            n += p == j ? 1 : 0;
        return n;
    };
    for (int semana = 0; semana < 8; ++semana)
    {
        vendedor->OnWeekChange();
        comprador->OnWeekChange();
        if (semana == 3 || semana == 7)
        {
            EXPECT_EQ(j->m_iEquipo, comprador->m_iId) << semana;
            EXPECT_EQ(veces(comprador), 1) << semana;
            EXPECT_EQ(veces(vendedor), 0) << semana;
            EXPECT_EQ(j->m_arrOfertas.count, 0u) << semana;
            EXPECT_EQ(comprador->GetOfertaJugador(j, true), nullptr) << semana;
        }
    }
    EXPECT_EQ(j->m_iIncorporacion, 2012);
}

TEST_F(QvnGameHostsTest, GateIncomeIsBookedUnderItsCompetition)
{
    // The managed club keeps its figures per competition; the host gives each competition its slot.
    CQvnEquipo* own = m_main.GetEquipo(1001);
    CQvnFinanzasEquipo* fin = own->GetFinanzas();
    ASSERT_NE(fin, nullptr);
    EXPECT_GE(QvnCompetitionPort().GetIdCompeticion("liga_es"), 0);
    EXPECT_NE(QvnCompetitionPort().GetIdCompeticion("liga_es"), QvnCompetitionPort().GetIdCompeticion("copa_es"));
    EXPECT_EQ(QvnCompetitionPort().GetIdCompeticion("no_such_competition"), -1);
    const int64_t total = fin->GetIngresoTaquillaAcumuladoTotal();
    fin->InsertIngresoTaquilla(250000, 30000, "liga_es");
    fin->InsertIngresoTaquilla(100000, 12000, "copa_es");
    EXPECT_EQ(fin->GetIngresoTaquillaAcumuladoCompeticion("liga_es"), 250000);
    EXPECT_EQ(fin->GetIngresoTaquillaAcumuladoCompeticion("copa_es"), 100000);
    EXPECT_EQ(fin->GetIngresoTaquillaAcumuladoTotal(), total + 350000);
}
