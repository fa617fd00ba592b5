#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "TestPaths.h"
#include "screens/LineupTestWorld.h"
#include "screens/tables/QvnUITabla.h"
#include "screens/windows/QvnDemarcacionWin.h"
#include "screens/windows/QvnDorsalesWin.h"
#include "ui/controls/QvEUIButton.h"

namespace {

std::string GameScript(const char* name)
{
    std::ifstream in(std::string(QV_SOURCE_DIR) + "/game/scripts/" + name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

class QvnDemarcacionWinTest : public LineupWorld
{
protected:
    void SetUp() override
    {
        LineupWorld::SetUp();
        ManagerClub(20, true);
    }
};

TEST_F(QvnDemarcacionWinTest, TheWindowListsTheMatchSquadBestFirst)
{
    // A substitute and a player left out who outplay everybody at centre-forward.
    for (CQvnJugador* j : {At(15), At(19)})
        for (SParametro& p : j->m_aParametros)
            p.act = p.db = 95;
    for (CQvnJugador* j : m_pClub->m_arrJugadores)
        j->ClearCache();
    const auto rating = [this](CQvnJugador* j) {
        return m_pClub->GetRendimientoJugadorEnDemarcacion(j, QVN_DEMARCACION_DELANTEROCENTRO, true, true);
    };
    auto* squad = new CQvnDemarcacionWin(m_pClub, QVN_DEMARCACION_DELANTEROCENTRO, false);
    auto* d = static_cast<CQvnUITablaDescWinDemarcacion*>(squad->m_pTabla->GetDescriptor());
    ASSERT_EQ(d->GetNumFilas(), 18u) << "the player left out is not listed";
    EXPECT_EQ(d->GetRowItem(0), At(15));
    for (uint32_t i = 1; i < d->GetNumFilas(); ++i)
        EXPECT_GE(rating(d->GetRowItem(i - 1)), rating(d->GetRowItem(i))) << i;
    EXPECT_TRUE(squad->IsCloseButtonShown());
    // Everybody away from match day.
    auto* all = new CQvnDemarcacionWin(m_pClub, QVN_DEMARCACION_DELANTEROCENTRO, true);
    EXPECT_EQ(all->m_pTabla->GetNumRows(), 20u);
    // A click on a row is the choice, told through the value-changed callback.
    int told = 0;
    all->SetCallback(
        CQvEUIElement::OnChangeValue, [](CQvEUIElement*, void* n) { ++*static_cast<int*>(n); }, &told);
    all->m_pTabla->GetDescriptor()->OnRowActivate(1);
    EXPECT_EQ(all->m_pSelectedPlayer,
              static_cast<CQvnUITablaDescWinDemarcacion*>(all->m_pTabla->GetDescriptor())->GetRowItem(1));
    EXPECT_EQ(told, 1);
    // A club with nobody to list: a table with no rows.
    CQvnEquipo* empty = Equipo(7);
    auto* none = new CQvnDemarcacionWin(empty, QVN_DEMARCACION_PORTERO, false);
    EXPECT_EQ(none->m_pTabla->GetNumRows(), 0u);
}

TEST_F(QvnDemarcacionWinTest, TheShirtNumberWindowOffersTheFreeNumbers)
{
    ASSERT_EQ(m_tHost.Run(GameScript("QvnAlineacion.lua")), "");
    for (uint32_t i = 0; i < m_pClub->GetNumJugadores(); ++i)
        At(i)->m_uDorsal = static_cast<uint8_t>(50 + i);
    CQvnJugador* j = At(3);
    j->m_uDorsal = 10;
    At(4)->m_uDorsal = 12;
    auto* window = new CQvnDorsalesWin(j);
    m_tUI.m_tUI.AddElement(window);
    ASSERT_EQ(window->m_arrButtons.count, 40u);
    EXPECT_FALSE(window->m_arrButtons[9]->m_bEnabled) << "his own number";
    EXPECT_FALSE(window->m_arrButtons[11]->m_bEnabled) << "a team-mate's number";
    EXPECT_TRUE(window->m_arrButtons[6]->m_bEnabled);
    int told = 0;
    window->SetCallback(
        CQvEUIElement::OnChangeValue, [](CQvEUIElement*, void* n) { ++*static_cast<int*>(n); }, &told);
    const CQvEVector2 seven = window->m_arrButtons[6]->GetAbsBox().GetCenter();
    m_tUI.Click(seven.x, seven.y);
    EXPECT_EQ(j->m_uDorsal, 7);
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(window->m_arrButtons[6]->m_bEnabled);
    EXPECT_TRUE(window->m_arrButtons[9]->m_bEnabled) << "his old number is free again";
    // A taken number does nothing.
    const CQvEVector2 twelve = window->m_arrButtons[11]->GetAbsBox().GetCenter();
    m_tUI.Click(twelve.x, twelve.y);
    EXPECT_EQ(j->m_uDorsal, 7);
    EXPECT_EQ(told, 1);
}

TEST_F(QvnDemarcacionWinTest, TheButtonsEndAtTheFirstMissingNumberAndAnIndexOutOfRangeChangesNothing)
{
    ASSERT_EQ(m_tHost.Run("function CreateDorsalesWin(w)\n"
                          "  for n = 0, 31 do\n"
                          "    if n ~= 30 then\n"
                          "      local b = UIElement.New(0, 0, 10, 10, '')\n"
                          "      b.name = 'dorsal_' .. n\n"
                          "      b:SetAttr('index', n == 0 and 500 or n)\n"
                          "      w:AddElement(b)\n"
                          "    end\n"
                          "  end\n"
                          "end"),
              "");
    CQvnJugador* j = At(2);
    j->m_uDorsal = 99;
    CQvnDorsalesWin window(j);
    EXPECT_EQ(window.m_arrButtons.count, 30u);
    // Button 0 says number 501: no shirt has it.
    window.m_arrButtons[0]->FireEvent(CQvEUIElement::OnLeftButtonRelease);
    EXPECT_EQ(j->m_uDorsal, 99);
    // A script that fails leaves a window without buttons.
    ASSERT_EQ(m_tHost.Run("function CreateDorsalesWin(w) error('no buttons') end"), "");
    CQvnDorsalesWin broken(j);
    EXPECT_EQ(broken.m_arrButtons.count, 0u);
    EXPECT_GE(CLuaTestHost::ErrorsContaining("no buttons"), 1u);
}

TEST_F(QvnDemarcacionWinTest, AShirtNumberWindowWhoseFootballerLeftTheGameChangesNothingAndCloses)
{
    ASSERT_EQ(m_tHost.Run(GameScript("QvnAlineacion.lua")), "");
    CQvnJugador* j = At(3);
    j->m_uDorsal = 10;
    auto* window = new CQvnDorsalesWin(j);
    m_tUI.m_tUI.AddElement(window);
    const CQvEUIElementRef open(window);
    ASSERT_EQ(window->m_arrButtons.count, 40u);
    int told = 0;
    window->SetCallback(
        CQvEUIElement::OnChangeValue, [](CQvEUIElement*, void* n) { ++*static_cast<int*>(n); }, &told);
    // The game no longer has him under his id (a game loaded or started frees every footballer).
    m_tClub.m_mapJugadores.erase(j->m_uId);
    EXPECT_EQ(window->GetJugador(), nullptr);
    EXPECT_FALSE(window->IsNumberFree(7));
    window->m_arrButtons[6]->FireEvent(CQvEUIElement::OnLeftButtonRelease);
    EXPECT_EQ(j->m_uDorsal, 10);
    EXPECT_EQ(told, 0);
    ASSERT_NE(open.Get(), nullptr);
    EXPECT_TRUE(window->IsClosing()) << "the window goes";
    // Another footballer under his id is not his: the window still changes nothing.
    CQvnJugador* other = At(4);
    m_tClub.m_mapJugadores[j->m_uId] = other;
    EXPECT_EQ(window->GetJugador(), nullptr);
    m_tClub.m_mapJugadores[j->m_uId] = j;
}
