// The finances screen over the sample world: built for the manager's club,
// its Lua half shows the club's cash.
#include "screens/scr/ClubStaffWorld.h"

#include "club/QvnFinanzasEquipo.h"
#include "club/QvnMoney.h"
#include "screens/scr/club/QvnScrFinanzas.h"

namespace {
class QvnScrFinanzasTest : public ClubStaffWorld
{
};
} // namespace

TEST_F(QvnScrFinanzasTest, TheFinancesScreenShowsTheClubsCash)
{
    CQvnScrFinanzas* screen = Enter<CQvnScrFinanzas>();
    EXPECT_EQ(screen->m_pEquipo, m_pClub);
    CQvEUIElement* cash = screen->FindChild("finanzas_caja");
    ASSERT_NE(cash, nullptr);
    EXPECT_STREQ(cash->m_Caption.c_str(), FormatCurrency(m_pClub->GetFinanzas()->GetDineroCaja()).c_str());
    // The cash's graph under the figures: the months of a season along it, from July.
    CQvEUIElement* graph = screen->FindChild("finanzas_grafica");
    ASSERT_NE(graph, nullptr);
    EXPECT_GE(graph->m_aChildren.count, 12u);
    EXPECT_FALSE(LuaErrors());
}
