#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "SampleGameTest.h"
#include "club/QvnEquipo.h"
#include "club/QvnFinanzasEquipo.h"
#include "club/QvnFinanzasEquipoJugador.h"
#include "club/QvnJugador.h"
#include "club/ports/QvnCompetitionPort.h"
#include "club/staff/QvnEmpleado.h"
#include "core/QvECrc32.h"
#include "core/QvETranslate.h"
#include "core/QvEventManager.h"
#include "core/QvProperties.h"
#include "game/GameClubs.h"
#include "game/QvnProfile.h"
#include "game/QvnUser.h"
#include "game/QvnValoracion.h"
#include "gamedata/QvnJObject.h"
#include "support/PortSwap.h"
#include "support/TraceCapture.h"

namespace {
class QvnUserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CQvnJObject::SyncMemory();
        g_pQvnMain = &m_main;
        m_main.m_tCalendario.CreateCalendario(2012);
        g_RandomState = 12345;
        // Names for country 0.
        CQvnRandomNames& names = m_main.m_mapRandomNames[0];
        names.Seed(7);
        for (const char* n : {"Ana", "Luis", "Eva"})
            names.FirstNames().Append(CQvEString(n));
        for (const char* n : {"Gil", "Ruiz", "Sanz"})
            names.LastNames().Append(CQvEString(n));
    }
    void TearDown() override
    {
        for (CQvnUser* user : m_main.m_vecUsers)
            delete user;
        m_main.m_vecUsers.clear();
        m_clubs.Forget(m_main);
        g_pQvnMain = nullptr;
        CQvnJObject::FreeMemory();
        CQvnJObject::SyncMemory();
    }

    CQvnUser* NewUser(uint32_t teamId)
    {
        auto* user = new CQvnUser;
        m_main.m_vecUsers.push_back(user);
        if (teamId)
        {
            CQvnEquipo* team = m_main.m_mapEquipos.count(static_cast<int32_t>(teamId))
                                   ? m_main.m_mapEquipos[static_cast<int32_t>(teamId)]
                                   : m_clubs.AddTeam(m_main, teamId);
            EXPECT_TRUE(user->SetEquipo(team));
        }
        return user;
    }
    static SQvnEmpleadoDatos Staff(const CQvnUser& user, uint32_t index)
    {
        return CQvnUser::GetDatosEmpleado(user.GetEmpleado(index));
    }

    CGameClubs m_clubs;
    CQvnMain m_main;
};
class QvnUserSampleGameTest : public CSampleGameTest
{
};
} // namespace

TEST_F(QvnUserTest, NewUserDefaults)
{
    CQvnUser user;
    EXPECT_EQ(user.m_uUserId, 0xFFFFu);
    EXPECT_EQ(user.GetEquipo(), nullptr);
    EXPECT_TRUE(user.m_bDesafio);
    EXPECT_EQ(user.m_fNivelManager, 0.0f);
    EXPECT_EQ(user.m_pProfile, nullptr);
    EXPECT_FALSE(user.GetParam("tactics")->GetChild("changed_esquemas_personalizados")->GetBool());
    EXPECT_EQ(user.GetParam("tactics")->GetChild("changed_esquemas_personalizados")->GetType(), CQvnJObject::E_BOOL);
    for (uint32_t i = 0; i < CQvnUser::NUM_EMPLEADOS; ++i)
        ASSERT_NE(user.GetEmpleado(i), nullptr) << i;
    EXPECT_EQ(user.GetEmpleado(5), nullptr);
    EXPECT_EQ(Staff(user, 4).type, 6u);
    EXPECT_EQ(Staff(user, 4).quality, 0.5f);
    EXPECT_EQ(Staff(user, 1).type, 1u);
}

TEST_F(QvnUserTest, ManagerLevelFollowsTheSeasonObjective)
{
    // The club's distance to its season objective: above it, on it, short of it.
    struct CDistance final : IQvnCompetitionPort
    {
        int32_t distance = 0;
        int32_t GetDistanciaObjetivo(CQvnEquipo*, bool) override { return distance; }
    } port;
    qvtest::TPortSwap<IQvnCompetitionPort> swap(&port);
    CQvnUser* user = NewUser(3);
    struct
    {
        float level;
        int32_t distance;
        float after;
    } cases[] = {{8.7f, -1, 9.0f}, {0.3f, 1, 0.0f}, {4.0f, 0, 3.5f}, {4.0f, 2, 3.0f}, {0.2f, 0, 0.0f}};
    for (const auto& c : cases)
    {
        user->m_fNivelManager = c.level;
        port.distance = c.distance;
        user->ReevaluarNivelManager();
        EXPECT_FLOAT_EQ(user->m_fNivelManager, c.after) << c.level;
    }
}

TEST_F(QvnUserTest, SeasonEndClearsTheCountersButNotTheHistory)
{
    CQvnUser* user = NewUser(3);
    user->m_tStats.partidosJugados = 30;
    user->m_tStats.golesEnContra = 12;
    user->m_tStats.historial[2012][CQvEString("liga_es_0")] = {3, 0, CQvEString("1"), true};
    CQvEventManager::GetEvent<CQvProperties>("EndTemporada")->Fire(CQvProperties());
    EXPECT_EQ(user->m_tStats.partidosJugados, 0u);
    EXPECT_EQ(user->m_tStats.golesEnContra, 0u);
    EXPECT_EQ(user->m_tStats.historial.size(), 1u);

    // A destroyed user no longer listens.
    delete user;
    m_main.m_vecUsers.clear();
    CQvEventManager::GetEvent<CQvProperties>("EndTemporada")->Fire(CQvProperties());
}

TEST_F(QvnUserTest, UuidsAreFourGroupsOfFifteenBits)
{
    g_RandomState = 99;
    const uint32_t x1 = RandomNext(), x2 = RandomNext(), x3 = RandomNext(), x4 = RandomNext();
    g_RandomState = 99;
    const CQvEString id = GenerarUuid();
    char expected[20];
    snprintf(expected, sizeof(expected), "%04x-%04x-%04x-%04x", x2 & 0x7FFF, x4 & 0x7FFF, x3 & 0x7FFF, x1 & 0x7FFF);
    EXPECT_EQ(std::string(id.c_str()), expected);
    const std::regex form("[0-7][0-9a-f]{3}-[0-7][0-9a-f]{3}-[0-7][0-9a-f]{3}-[0-7][0-9a-f]{3}");
    for (int i = 0; i < 50; ++i)
        EXPECT_TRUE(std::regex_match(GenerarUuid().c_str(), form));
}

TEST_F(QvnUserTest, SavedUserLoadsWithTeamProfileStaffAndHistory)
{
    auto* profile = new CQvnProfile("Ana", "0a0b-0c0d-0e0f-0101");
    m_main.m_arrProfiles.Append(profile);
    CQvnUser* user = NewUser(7);
    user->m_uUserId = 2;
    user->m_sName = "Ana";
    user->m_pProfile = profile;
    user->m_fNivelManager = 4.5f;
    user->m_uTemporadaEquipo = 3;
    user->m_bDesafio = false;
    CQvnUser::SetDatosEmpleado(user->GetEmpleado(CQvnUser::EMPLEADO_EQUIPO_MEDICO),
                               {2, CQvEString("Eva Sanz"), 90000, 0.3f, 0});
    user->m_tStats.partidosGanados = 5;
    user->m_pValoracion->ModificarTitulo();
    user->GetParam("budget")->SetInt(77);

    CQvnJObject node;
    user->Save(&node);
    // Saving and loading happen with the game rebuilt: the team is free again.
    user->GetEquipo()->m_pUser = nullptr;

    CQvnUser loaded;
    ASSERT_TRUE(loaded.Load(&node));
    EXPECT_EQ(loaded.m_uUserId, 2u);
    EXPECT_EQ(loaded.m_sName, "Ana");
    EXPECT_EQ(loaded.m_pProfile, profile);
    EXPECT_EQ(loaded.GetEquipo(), m_main.m_mapEquipos[7]);
    EXPECT_EQ(loaded.GetEquipo()->m_pUser, &loaded);
    EXPECT_NE(dynamic_cast<CQvnFinanzasEquipoJugador*>(loaded.GetEquipo()->GetFinanzas()), nullptr)
        << "a manager's club keeps a manager's finances";
    EXPECT_FLOAT_EQ(loaded.m_fNivelManager, 4.5f);
    EXPECT_EQ(loaded.m_uTemporadaEquipo, 3u);
    EXPECT_FALSE(loaded.m_bDesafio);
    EXPECT_EQ(Staff(loaded, CQvnUser::EMPLEADO_EQUIPO_MEDICO).name, "Eva Sanz");
    EXPECT_EQ(Staff(loaded, CQvnUser::EMPLEADO_EQUIPO_MEDICO).salary, 90000);
    EXPECT_EQ(loaded.m_tStats.partidosGanados, 5u);
    EXPECT_FLOAT_EQ(loaded.m_pValoracion->GetValoracionPublico(), user->m_pValoracion->GetValoracionPublico());
    EXPECT_EQ(loaded.m_pValoracion->GetOwner(), &loaded);
    EXPECT_EQ(loaded.GetParam("budget")->GetInt(), 77);
    EXPECT_FALSE(loaded.GetParam("tactics")->GetChild("changed_esquemas_personalizados")->GetBool());
    loaded.GetEquipo()->m_pUser = nullptr;
}

TEST_F(QvnUserTest, UsersWithoutAClubAndClubsWithAUserLoadSafely)
{
    CQvnUser* clubless = NewUser(0);
    clubless->m_sName = "Sin club";
    CQvnJObject node;
    clubless->Save(&node);
    CQvnUser loaded;
    CTraceCapture trace;
    EXPECT_TRUE(loaded.Load(&node));
    EXPECT_EQ(loaded.GetEquipo(), nullptr);
    EXPECT_EQ(loaded.m_sName, "Sin club");

    // A second user saved with the club of another user does not take it.
    CQvnUser* owner = NewUser(4);
    CQvnJObject other;
    owner->Save(&other);
    CQvnUser intruder;
    EXPECT_FALSE(intruder.Load(&other));
    EXPECT_EQ(intruder.GetEquipo(), nullptr);
    EXPECT_EQ(owner->GetEquipo()->m_pUser, owner);

    // A level out of range comes back within 0 to 9.
    other.GetChild("nivel_manager")->SetFloat(40.0f);
    owner->GetEquipo()->m_pUser = nullptr;
    CQvnUser high;
    high.Load(&other);
    EXPECT_EQ(high.m_fNivelManager, 9.0f);
    owner->GetEquipo()->m_pUser = owner;
}

TEST_F(QvnUserTest, InitialStaffQualityFollowsTheTeam)
{
    struct
    {
        int32_t division;
        float quality;
        float low;
        float high;
    } cases[] = {{0, 0.85f, 0.7f, 0.79f}, {0, 0.77f, 0.6f, 0.79f}, {0, 0.73f, 0.4f, 0.59f}, {0, 0.7f, 0.3f, 0.49f},
                 {0, 0.5f, 0.0f, 0.19f},  {1, 0.65f, 0.2f, 0.49f}, {1, 0.62f, 0.1f, 0.39f}, {1, 0.5f, 0.0f, 0.29f}};
    CQvnEquipo* team = m_clubs.AddTeam(m_main, 9);
    for (const auto& c : cases)
    {
        team->m_uDivision = static_cast<uint32_t>(c.division);
        team->m_fCalidad = c.quality;
        for (int i = 0; i < 40; ++i)
        {
            const float q = CalcularCalidadEmpleadoInicial(team);
            EXPECT_GE(q, c.low) << c.division << " " << c.quality;
            EXPECT_LE(q, c.high + 1e-6f) << c.division << " " << c.quality;
        }
    }
}

TEST_F(QvnUserTest, TakingATeamGivesFourNamedStaffMembers)
{
    CQvnUser* user = NewUser(5);
    user->GetEquipo()->m_fCalidad = 0.7f;
    user->CreateInitialStaff();
    const uint32_t specialties[4] = {5, 3, 4, 3};
    for (uint32_t t = 0; t < 4; ++t)
    {
        const SQvnEmpleadoDatos staff = Staff(*user, t);
        EXPECT_EQ(staff.type, t);
        EXPECT_GE(staff.quality, 0.3f);
        EXPECT_LE(staff.quality, 0.49f + 1e-6f);
        // The salary is the kind's scale at that quality.
        CQvnEmpleado* member = user->GetEmpleado(t);
        member->ActualizarSueldo();
        EXPECT_EQ(member->GetDatos().sueldo, staff.salary) << t;
        EXPECT_GT(staff.salary, 0) << t;
        EXPECT_LT(static_cast<uint32_t>(staff.specialty), specialties[t]);
        EXPECT_TRUE(std::regex_match(staff.name.c_str(), std::regex("(Ana|Luis|Eva) (Gil|Ruiz|Sanz)")))
            << staff.name.c_str();
    }
    EXPECT_FLOAT_EQ(user->GetParam("employees")->GetChild("equipo_tecnico_initial_level")->GetFloat(),
                    Staff(*user, 0).quality);
}

TEST_F(QvnUserTest, CandidateListsCoverEveryQualityRange)
{
    CQvnUser* user = NewUser(5);
    user->LimpiarOfertasEmpleados();
    user->GenerarOfertasEmpleados();
    const uint32_t specialties[4] = {5, 3, 4, 3};
    for (uint32_t t = 0; t < 4; ++t)
    {
        const auto& list = user->GetStaffOffered(t);
        ASSERT_EQ(list.size(), 5u);
        const float ranges[3][2] = {{0.0f, 0.4f}, {0.2f, 0.6f}, {0.6f, 1.0f}};
        for (int r = 0; r < 3; ++r)
        {
            EXPECT_GE(list[r].quality, ranges[r][0]) << t << " " << r;
            EXPECT_LE(list[r].quality, ranges[r][1]) << t << " " << r;
        }
        const int32_t n = static_cast<int32_t>(specialties[t]);
        EXPECT_EQ(list[3].specialty, (list[2].specialty + 1) % n);
        EXPECT_EQ(list[4].specialty, (list[2].specialty + 2) % n);
        for (const auto& c : list)
            EXPECT_EQ(c.type, t);
    }

    // Two band-B candidates: the first is kept and counts as the low range.
    user->LimpiarOfertasEmpleados();
    SQvnEmpleadoDatos b1{0, CQvEString("B1"), 1, 0.25f, 0};
    SQvnEmpleadoDatos b2{0, CQvEString("B2"), 1, 0.35f, 1};
    user->GetStaffOffered(0) = {b1, b2};
    user->GenerarOfertasEmpleados();
    const auto& list = user->GetStaffOffered(0);
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[0].name, "B1");
    EXPECT_GE(list[1].quality, 0.2f);
    EXPECT_LE(list[1].quality, 0.6f);
    EXPECT_GE(list[2].quality, 0.6f);
}

TEST_F(QvnUserTest, DismissalCostsTheRestOfTheSeason)
{
    CQvnUser* user = NewUser(5);
    user->GetEmpleado(0)->Datos().sueldo = 490000;
    CQvnCalendario& cal = m_main.m_tCalendario;
    EXPECT_EQ(user->GetCosteDespido(0), 490000) << "week 0";
    const int32_t total = cal.GetTotalSemanas();
    while (cal.GetSemanaActual() < total)
        cal.IncDay();
    EXPECT_EQ(user->GetCosteDespido(0), 0) << "last week";
    EXPECT_EQ(user->GetCosteDespido(4), 0) << "the board is not dismissed";
}

TEST_F(QvnUserSampleGameTest, RelegatedOutOfTheLeaguesMeansDismissal)
{
    CQvnEquipo* club = m_main.GetEquipo(1001);
    auto* user = new CQvnUser;
    m_main.m_vecUsers.push_back(user);
    ASSERT_TRUE(user->SetEquipo(club));
    ASSERT_GT(club->m_arrJugadores.count, 0u);
    CQvnJugador* player = club->m_arrJugadores[0];
    player->GetMoral().SetValor(50.0f);
    const uint32_t moral = player->GetMoral().GetValor();

    CQvEString text("sin cambio");
    EXPECT_FALSE(user->CheckDespidos(text)) << "his club plays in its country's league";
    EXPECT_EQ(text, "sin cambio");
    EXPECT_EQ(player->GetMoral().GetValor(), moral);
    // Below the league's last division.
    club->m_uDivision = 9;
    EXPECT_TRUE(user->CheckDespidos(text));
    EXPECT_EQ(text, Translate("GAMEOVER_DESCENSO"));
    EXPECT_GT(player->GetMoral().GetValor(), moral) << "the squad's morale after its manager leaves";
}

TEST(QvnUserRealStaffTest, AManagersStaffServesHisClub)
{
    CQvnJObject::SyncMemory();
    CQvnMain main;
    g_pQvnMain = &main;
    {
        CQvnEquipo club(30);
        main.m_mapEquipos[30] = &club;
        auto* user = new CQvnUser;
        main.m_vecUsers.push_back(user);
        ASSERT_TRUE(user->SetEquipo(&club));
        EXPECT_EQ(club.m_pUser, user);
        user->CreateInitialStaff();
        for (int32_t t = 0; t < 4; ++t)
        {
            CQvnEmpleado* employee = user->GetEmpleado(static_cast<uint32_t>(t));
            ASSERT_NE(employee, nullptr);
            EXPECT_EQ(employee->GetDatos().tipo, t);
            EXPECT_GE(employee->GetDatos().calidad, 0.0f);
            EXPECT_LE(employee->GetDatos().calidad, 0.79f + 1e-6f);
            EXPECT_EQ(QvnGetEmpleadoEquipo(&club, t), employee) << t;
        }
        EXPECT_NE(dynamic_cast<CQvnEmpleadoEquipoMedico*>(user->GetEmpleado(2)), nullptr);

        // Saved and loaded with the manager.
        user->GetEmpleado(2)->Datos().calidad = 0.625f;
        user->GetEmpleado(2)->Datos().sueldo = 123456;
        CQvnJObject node;
        user->Save(&node);
        EXPECT_EQ(node.GetChild("equipo_id")->GetUInt(), 30u);
        ASSERT_TRUE(user->SetEquipo(nullptr));
        CQvnUser loaded;
        ASSERT_TRUE(loaded.Load(&node));
        EXPECT_EQ(loaded.GetEquipo(), &club);
        EXPECT_EQ(loaded.GetEmpleado(2)->GetDatos().calidad, 0.625f);
        EXPECT_EQ(loaded.GetEmpleado(2)->GetDatos().sueldo, 123456);
        EXPECT_EQ(loaded.GetEmpleado(0)->GetDatos().calidad, user->GetEmpleado(0)->GetDatos().calidad);
        ASSERT_TRUE(loaded.SetEquipo(nullptr));
        ASSERT_TRUE(user->SetEquipo(&club));
        ASSERT_TRUE(user->SetEquipo(nullptr));
        EXPECT_EQ(club.m_pUser, nullptr) << "the club he leaves forgets him";
        main.m_mapEquipos.clear();
    }
    g_pQvnMain = nullptr;
    CQvnJObject::FreeMemory();
    CQvnJObject::SyncMemory();
}

// A hired candidate keeps his name; the one he replaces is paid off from the
// club's finances, and a new fitness coach starts the individual training
// afresh with capacities of his own quality.
TEST(QvnUserRealStaffTest, HiringPaysTheDismissalAndANewCoachRedrawsTheGroups)
{
    CQvnJObject::SyncMemory();
    CQvnMain main;
    g_pQvnMain = &main;
    main.m_tCalendario.CreateCalendario(2012);
    CQvnRandomNames& names = main.m_mapRandomNames[0];
    names.Seed(7);
    names.FirstNames().Append(CQvEString("Ana"));
    names.LastNames().Append(CQvEString("Gil"));
    {
        CQvnEquipo club(30);
        // Tier 1: the board takes the request for credit at 0.02.
        club.m_iTipo = 1;
        main.m_mapEquipos[30] = &club;
        CQvnJugador player;
        club.m_arrJugadores.Append(&player);
        auto* user = new CQvnUser;
        main.m_vecUsers.push_back(user);
        ASSERT_TRUE(user->SetEquipo(&club));
        club.SetUserManaged();
        user->CreateInitialStaff();
        EXPECT_STREQ(user->GetEmpleado(1)->GetDatos().nombre.c_str(), "Ana Gil");
        user->GetEmpleado(1)->Datos().calidad = 0.0f;
        club.SetCapacidadesEntrenamiento();
        club.AddJugadorEntrenamiento(1, &player);
        ASSERT_TRUE(club.IsJugadorEnEntrenamiento(1, &player));

        user->GenerarOfertasEmpleados();
        uint32_t best = 0;
        for (uint32_t i = 0; i < user->GetStaffOffered(1).size(); ++i)
            if (user->GetStaffOffered(1)[i].quality > user->GetStaffOffered(1)[best].quality)
                best = i;
        const SQvnEmpleadoDatos chosen = user->GetStaffOffered(1)[best];
        ASSERT_GE(chosen.quality, 0.6f);
        const int64_t cost = user->GetCosteDespido(1);
        ASSERT_GT(cost, 0);
        const int64_t before = club.GetFinanzas()->GetDineroCaja();
        ASSERT_TRUE(user->IntercambiarEmpleados(1, best));

        EXPECT_EQ(user->GetEmpleado(1)->GetDatos().nombre, chosen.name);
        EXPECT_EQ(user->GetEmpleado(1)->GetDatos().calidad, chosen.quality);
        EXPECT_EQ(user->GetStaffOffered(1).size(), 4u) << "the one hired leaves the list";
        EXPECT_NEAR(user->m_pValoracion->GetValoracionDirectiva(), 0.48f, 1e-6f);
        EXPECT_EQ(club.GetFinanzas()->GetGastoDespidoEmpleadosAcumuladoTotal(), cost);
        EXPECT_EQ(club.GetFinanzas()->GetDineroCaja(), before - cost);
        EXPECT_FALSE(club.IsJugadorEnEntrenamiento(1, &player));
        EXPECT_FALSE(player.m_tEstadoForma.m_bEntrenando);
        // Quality 0.6 and up gives the top rows of the capacity table.
        EXPECT_GE(club.m_aCapacidadEntrenamiento[1], 5u);

        // A new technical staff member redraws nothing; no such candidate or kind: nothing done.
        club.AddJugadorEntrenamiento(1, &player);
        EXPECT_TRUE(user->IntercambiarEmpleados(0, 0));
        EXPECT_TRUE(club.IsJugadorEnEntrenamiento(1, &player));
        EXPECT_FALSE(user->IntercambiarEmpleados(2, 9));
        EXPECT_FALSE(user->IntercambiarEmpleados(4, 0));

        club.m_arrJugadores.SetCount(0);
        ASSERT_TRUE(user->SetEquipo(nullptr));
        main.m_mapEquipos.clear();
    }
    g_pQvnMain = nullptr;
    CQvnJObject::FreeMemory();
    CQvnJObject::SyncMemory();
}
