#include <gtest/gtest.h>

#include <algorithm>

#include "Lua/QvnStats.h"
#include "club/staff/QvnEmpleado.h"
#include "core/QvECrc32.h"
#include "screens/scr/TeamScreensWorld.h"
#include "screens/scr/match/QvnScrVerRival.h"

class QvnScrVerRivalTest : public TeamScreensWorld
{
protected:
    void Quality(float q) { m_pUser->GetEmpleado(CQvnUser::EMPLEADO_EQUIPO_TECNICO)->Datos().calidad = q; }
    // The scouting reports among the queued messages.
    std::vector<uint32_t> Reports() const
    {
        std::vector<uint32_t> out;
        for (uint32_t id : Messages())
            if (id >= 5002 && id <= 5006)
                out.push_back(id);
        return out;
    }
    // The player the queued report of that id names.
    CQvnJugador* Named(uint32_t id)
    {
        for (CQvnSIP::CMessage& m : m_pUser->GetSIP()->m_arrMessages)
            if (m.id == id)
            {
                const std::vector<uint32_t> players = m.params.GetPlayers();
                return players.size() == 1 ? m_tMain.GetJugador(static_cast<int32_t>(players[0])) : nullptr;
            }
        return nullptr;
    }
};

TEST_F(QvnScrVerRivalTest, TheStaffsQualityGivesOneReportAFifthAndTheScoutedSquadMatters)
{
    EXPECT_EQ(CQvnScrVerRival::ScoutingLevel(0.19f), 0);
    EXPECT_EQ(CQvnScrVerRival::ScoutingLevel(0.2f), 1);
    EXPECT_EQ(CQvnScrVerRival::ScoutingLevel(0.6f), 3) << "0.6 / 0.2 is 3 in single precision";
    EXPECT_EQ(CQvnScrVerRival::ScoutingLevel(0.8f), 4);
    EXPECT_EQ(CQvnScrVerRival::ScoutingLevel(1.0f), 4) << "limited to the last level";
    const struct
    {
        float quality;
        uint32_t rivalSquad;
        size_t reports;
    } cases[] = {{0.19f, 18, 1}, {0.2f, 18, 2}, {0.6f, 18, 4}, {0.8f, 18, 5}, {1.0f, 18, 5}, {1.0f, 1, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.quality) + " squad " + std::to_string(c.rivalSquad));
        CQvnPartido::DeleteAll();
        ManagerClub(20, false);
        m_pRival = Club(2, c.rivalSquad);
        RegisterPlayers();
        m_pPartido = CQvnPartido::Crear(CQvnDate(1, 9, 2012), 1, 2, CQvnPartido::FLAG_LIGA, "liga_es", 1);
        m_tMatch.m_pPartido = m_pPartido;
        m_tMain.m_pPartidoActual = m_pPartido;
        m_pUser->GetSIP()->m_arrMessages.clear();
        m_pUser->GetSIP()->m_arrVisitedScreens.clear();
        Quality(c.quality);
        g_RandomState = 99;
        auto* screen = Build(new CQvnScrVerRival("Scr_VerRival"));
        ASSERT_NE(screen->m_pTabla, nullptr);
        EXPECT_EQ(screen->m_pTabla->GetNumRows(), std::min(c.rivalSquad, 11u));
        const std::vector<uint32_t> reports = Reports();
        EXPECT_EQ(reports.size(), c.reports);
        EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
        // Each names one of the rival's outfield starters.
        for (uint32_t id : reports)
        {
            CQvnJugador* named = Named(id);
            ASSERT_NE(named, nullptr) << id;
            EXPECT_EQ(named->GetEquipo(), m_pRival);
            EXPECT_NE(named->GetTitularidad(), 0) << "not the goalkeeper";
        }
        // Once the assistant has seen the screen, no report again.
        m_pUser->GetSIP()->m_arrMessages.clear();
        m_pUser->GetSIP()->m_arrVisitedScreens.push_back(CQvEString("Scr_VerRival"));
        screen->Init();
        EXPECT_TRUE(Reports().empty());
        screen->SetVisible(false);
    }
    EXPECT_TRUE(NoScriptErrors());
}

TEST_F(QvnScrVerRivalTest, EqualPlayersAreToldApartByTheKindsSecondKey)
{
    ManagerClub(20, false);
    m_pRival = Club(2, 18);
    CQvnJugador* forward = m_pRival->GetJugadorPorTitularidad(9);
    CQvnJugador* midfielder = m_pRival->GetJugadorPorTitularidad(6);
    CQvnJugador* centreBack = m_pRival->GetJugadorPorTitularidad(2);
    ASSERT_EQ(forward->GetDemarcacion(0), QVN_DEMARCACION_DELANTEROCENTRO);
    ASSERT_TRUE(centreBack->GetDemarcacion(0) == QVN_DEMARCACION_CENTRALIZQUIERDO ||
                centreBack->GetDemarcacion(0) == QVN_DEMARCACION_CENTRALDERECHO);
    for (CQvnJugador* j : {forward, midfielder, centreBack})
        j->m_pStats->Set("Goles", 4);
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u})
    {
        SCOPED_TRACE(seed);
        QvSRand(seed);
        // Equal goals: the centre-forward first, whatever the shuffle.
        std::vector<CQvnJugador*> ranked =
            CQvnScrVerRival::RankCandidates(1, {midfielder, forward, centreBack}, m_pRival);
        EXPECT_EQ(ranked.front(), forward);
        // Equal aggression (the clubs' players all have it at 50): a centre-back first.
        ranked = CQvnScrVerRival::RankCandidates(4, {midfielder, forward, centreBack}, m_pRival);
        EXPECT_EQ(ranked.front(), centreBack);
    }
    // More goals rank higher than the tie-break.
    midfielder->m_pStats->Set("Goles", 5);
    EXPECT_EQ(CQvnScrVerRival::RankCandidates(1, {forward, midfielder}, m_pRival).front(), midfielder);
    // Players equal on both keys come out in the shuffle's order, which the generator decides.
    QvSRand(7);
    const auto a = CQvnScrVerRival::RankCandidates(1, {midfielder, centreBack}, m_pRival);
    QvSRand(7);
    EXPECT_EQ(CQvnScrVerRival::RankCandidates(1, {midfielder, centreBack}, m_pRival), a);
}

TEST_F(QvnScrVerRivalTest, TheRowUnderTheMouseLightsItsPlayersCircle)
{
    ManagerClub(20, true);
    auto* screen = Build(new CQvnScrVerRival("Scr_VerRivalPrevio"));
    CQvEUIElement* pitch = screen->FindChild("rival_pitch");
    ASSERT_NE(pitch, nullptr) << "the Lua half's pitch";
    screen->m_pTabla->SetForcedHover(3);
    CQvnScrVerRival::OnChangeOver(screen->m_pTabla, screen);
    EXPECT_TRUE(pitch->FindChild("rival_circle_4")->m_bVisible);
    EXPECT_FALSE(pitch->FindChild("rival_circle_3")->m_bVisible);
    screen->m_pTabla->SetForcedHover(-1);
    CQvnScrVerRival::OnChangeOver(screen->m_pTabla, screen);
    EXPECT_FALSE(pitch->FindChild("rival_circle_4")->m_bVisible);
    // The script's "selected_player" highlights a row only within the table.
    for (const auto& [value, row] : {std::pair<int64_t, int32_t>{5, 5}, {11, -1}, {-3, -1}})
    {
        screen->SetAttrNumber("selected_player", value);
        screen->ExecuteCallback("enter_player");
        EXPECT_EQ(screen->m_pTabla->GetForcedHover(), row) << value;
    }
    screen->ExecuteCallback("exit_player");
    EXPECT_EQ(screen->m_pTabla->GetForcedHover(), -1);
    EXPECT_TRUE(NoScriptErrors());
}
