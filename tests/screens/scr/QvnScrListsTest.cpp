// The Lua halves of the screens that list the manager's world, over the
// sample world's new game: the profiles page, the manager's history, the
// match-day summary, the top scorers, the shirt numbers, the season's progress,
// the advanced tactics and the shield viewer each show what their name
// promises, built with no script error.
#include "screens/scr/ClubStaffWorld.h"

#include "Lua/QvnStats.h"
#include "screens/scr/QvnScrPerfiles.h"
#include "screens/scr/QvnScrVisorEscudos.h"
#include "screens/scr/club/QvnScrDorsales.h"
#include "screens/scr/club/QvnScrTacticasAvanzadas.h"
#include "screens/scr/match/QvnScrResumenJornada.h"
#include "screens/scr/season/QvnScrGoleadores.h"
#include "screens/scr/season/QvnScrHistorialManager.h"
#include "screens/scr/season/QvnScrProgresoTemporadas.h"
#include "ui/controls/QvEUILabel.h"

namespace {

class QvnScrListsTest : public ClubStaffWorld
{
protected:
    // The caption of the screen's element of that name ("" when it has none).
    static std::string Caption(CQvEUIElement* screen, const char* name)
    {
        CQvEUIElement* e = screen->FindChild(name);
        return e ? e->m_Caption.c_str() : "";
    }
};

} // namespace

TEST_F(QvnScrListsTest, TheSquadsPagesListTheSquadAndTheScheme)
{
    CQvnScrDorsales* numbers = Enter<CQvnScrDorsales>();
    numbers->OnScreenEnter();
    // Every player on a line, by shirt number.
    EXPECT_FALSE(Caption(numbers, "dorsal_1").empty());
    EXPECT_NE(
        numbers->FindChild(("dorsal_" + std::to_string(std::min<uint32_t>(m_pClub->GetNumJugadores(), 16))).c_str()),
        nullptr);
    // A second entry builds the page once again, not twice.
    numbers->OnScreenEnter();
    m_tUI.m_tUI.FlushRemovals();
    uint32_t pages = 0;
    for (CQvEUIElement* child : numbers->m_aChildren)
        pages += child->m_Name == "contenido" ? 1 : 0;
    EXPECT_EQ(pages, 1u);

    CQvnScrTacticasAvanzadas* tactics = Enter<CQvnScrTacticasAvanzadas>();
    tactics->OnScreenEnter();
    EXPECT_EQ(Caption(tactics, "titular_1"), m_pClub->GetJugadorPorTitularidad(0)->m_sNombreL.c_str());
    EXPECT_NE(tactics->FindChild("titular_11"), nullptr);
    EXPECT_FALSE(LuaErrors());
}

TEST_F(QvnScrListsTest, TheLeaguesPagesShowTheScorersTheSeasonAndTheShields)
{
    // No goal yet: the scorers' page says so; with goals, the scorer leads it.
    CQvnScrGoleadores* scorers = Enter<CQvnScrGoleadores>();
    scorers->OnScreenEnter();
    EXPECT_NE(scorers->FindChild("goleador_vacia"), nullptr);
    CQvnJugador* striker = m_pClub->GetJugadorPorTitularidad(10);
    ASSERT_NE(striker->m_pStats, nullptr);
    CQvnStatsPath(striker->m_pStats, "GolesEnLiga").Set(7);
    scorers->OnScreenEnter();
    EXPECT_EQ(Caption(scorers, "goleador_1"), striker->m_sNombreL.c_str());

    CQvnScrProgresoTemporadas* progress = Enter<CQvnScrProgresoTemporadas>();
    progress->OnScreenEnter();
    EXPECT_NE(progress->FindChild("temporada_1"), nullptr) << "the season now";

    CQvnScrVisorEscudos* shields = Enter<CQvnScrVisorEscudos>();
    EXPECT_NE(shields->FindChild("visor_escudo_1"), nullptr);
    EXPECT_NE(shields->FindChild("visor_club_1"), nullptr);
    EXPECT_FALSE(LuaErrors());
}

TEST_F(QvnScrListsTest, TheCareerPagesShowTheProfilesTheClubAndTheRound)
{
    CQvnScrHistorialManager* history = Enter<CQvnScrHistorialManager>();
    EXPECT_FALSE(Caption(history, "historial_club").empty());
    EXPECT_NE(history->FindChild("historial_temporada"), nullptr);

    CQvnScrPerfiles* profiles = Enter<CQvnScrPerfiles>();
    EXPECT_TRUE(profiles->FindChild("perfil_1") || profiles->FindChild("perfiles_ninguno"));

    CQvnScrResumenJornada* round = Enter<CQvnScrResumenJornada>();
    EXPECT_NE(round->FindChild("resumen_resultado_1"), nullptr);
    EXPECT_NE(round->FindChild("resumen_fila_1"), nullptr);
    EXPECT_FALSE(LuaErrors());
}
