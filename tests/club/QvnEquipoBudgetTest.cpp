// A club's budget in the saved game: the season's end draws it, and a game
// saved after that must keep it; a save from before it was kept, or with a
// damaged value, keeps the budget the team file drew. The objective of the
// season start travels the same way.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ClubTestWorld.h"
#include "club/QvnFinanzasEquipo.h"
#include "gamedata/QvnJObject.h"

class QvnEquipoBudgetTest : public ClubWorld
{
};

TEST_F(QvnEquipoBudgetTest, TheDrawnBudgetSurvivesASaveAndOldOrDamagedSavesKeepTheTeamFilesOne)
{
    CQvnEquipo* club = Equipo(7);
    club->m_dPresupuestoInicial = 80.8125;
    CQvnJParam root;
    ASSERT_TRUE(club->Serialize(&root));
    CQvnEquipo* loaded = Equipo(8);
    loaded->m_dPresupuestoInicial = 45.0;
    ASSERT_TRUE(loaded->Deserialize(&root));
    EXPECT_EQ(loaded->GetPresupuestoInicial(), 80.8125);
    // A manager who takes the club over starts with it as cash.
    loaded->SetUserManaged();
    EXPECT_EQ(loaded->GetFinanzas()->GetDineroCaja(), 80812500);

    struct SCase
    {
        const char* what;
        void (*write)(CQvnJObject* node);
    };
    const SCase cases[] = {
        {"an old save without the key", [](CQvnJObject* node) { node->RemoveChild("presupuesto_inicial"); }},
        {"not a number", [](CQvnJObject* n) { n->GetChild("presupuesto_inicial")->SetDouble(std::nan("")); }},
        {"infinite",
         [](CQvnJObject* n) {
             n->GetChild("presupuesto_inicial")->SetDouble(std::numeric_limits<double>::infinity());
         }},
        {"negative", [](CQvnJObject* n) { n->GetChild("presupuesto_inicial")->SetDouble(-3.0); }},
        {"beyond any cash", [](CQvnJObject* n) { n->GetChild("presupuesto_inicial")->SetDouble(1e300); }},
        {"another type", [](CQvnJObject* n) { n->GetChild("presupuesto_inicial")->SetText("80"); }},
    };
    for (const SCase& c : cases)
    {
        CQvnJParam node;
        ASSERT_TRUE(club->Serialize(&node));
        c.write(&node);
        CQvnEquipo* old = Equipo(9);
        old->m_dPresupuestoInicial = 45.0;
        ASSERT_TRUE(old->Deserialize(&node)) << c.what;
        EXPECT_EQ(old->GetPresupuestoInicial(), 45.0) << c.what;
    }
}

// The objective of the season start, which the manager's season is judged
// by, comes back too; a save from before it was kept works it out again.
TEST_F(QvnEquipoBudgetTest, TheSeasonStartsObjectiveSurvivesASave)
{
    CQvnEquipo* club = Equipo(7);
    club->m_iOldObjetivo = 3;
    CQvnJParam root;
    ASSERT_TRUE(club->Serialize(&root));
    CQvnEquipo* loaded = Equipo(8);
    ASSERT_TRUE(loaded->Deserialize(&root));
    EXPECT_EQ(loaded->m_iOldObjetivo, 3);
    root.RemoveChild("old_objetivo");
    CQvnEquipo* old = Equipo(9);
    old->m_iOldObjetivo = 2;
    ASSERT_TRUE(old->Deserialize(&root));
    EXPECT_EQ(old->m_iOldObjetivo, -1);
}
