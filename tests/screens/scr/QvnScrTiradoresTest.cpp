#include <gtest/gtest.h>

#include <vector>

#include "screens/scr/TeamScreensWorld.h"
#include "screens/scr/match/QvnScrTiradores.h"

class QvnScrTiradoresTest : public TeamScreensWorld
{
protected:
    void SetUp() override
    {
        TeamScreensWorld::SetUp();
        ManagerClub(20, false);
        m_pScreen = Build(new CQvnScrTiradores());
        ASSERT_NE(m_pScreen->GetSlot(5, 4), nullptr);
        // The screen's entry asked for a fresh selection; the lists start empty here.
        for (int32_t k = 0; k < CQvnScrTiradores::kKinds; ++k)
            while (m_pClub->GetNumLanzadores(k) > 0)
                m_pClub->QuitarLanzador(k, m_pClub->GetLanzador(k, 0));
        Sync();
    }
    void Sync()
    {
        for (int32_t k = 0; k < CQvnScrTiradores::kKinds; ++k)
            for (int32_t j = 0; j < CQvnScrTiradores::kPlaces; ++j)
                m_pScreen->GetSlot(k, j)->SyncRows();
    }
    // The takers of a kind, by place.
    std::vector<CQvnJugador*> Takers(int32_t kind) const
    {
        std::vector<CQvnJugador*> out;
        for (int32_t j = 0; j < m_pClub->GetNumLanzadores(kind); ++j)
            out.push_back(m_pClub->GetLanzador(kind, j));
        return out;
    }
    // A starter dragged from the squad onto a slot.
    bool FromSquad(uint32_t starter, int32_t kind, int32_t place)
    {
        return m_pScreen->GetTablaManager()->Drop(m_pScreen->GetTablaTitulares(), starter,
                                                  m_pScreen->GetSlot(kind, place), 0);
    }
    bool FromSlot(int32_t kind, int32_t place, CQvnUITabla* target, int32_t row)
    {
        return m_pScreen->GetTablaManager()->Drop(m_pScreen->GetSlot(kind, place), 0, target, row);
    }

    CQvnScrTiradores* m_pScreen = nullptr;
};

TEST_F(QvnScrTiradoresTest, ThePlayersDroppedOnAKindTakeItsPlacesInOrder)
{
    using V = std::vector<CQvnJugador*>;
    // A kind with no taker takes a player dropped on any of its slots as its first.
    EXPECT_TRUE(FromSquad(9, 0, 3));
    EXPECT_EQ(Takers(0), (V{At(9)}));
    EXPECT_TRUE(FromSquad(10, 0, 1));
    // With two takers, the fifth slot gives the third place; the first slot replaces the first taker.
    EXPECT_TRUE(FromSquad(8, 0, 4));
    EXPECT_EQ(Takers(0), (V{At(9), At(10), At(8)}));
    EXPECT_TRUE(FromSquad(7, 0, 0));
    EXPECT_EQ(Takers(0), (V{At(7), At(10), At(8)}));
    // Already a taker of the kind: refused, on a slot or on the table.
    EXPECT_FALSE(FromSquad(10, 0, 2));
    EXPECT_EQ(Takers(0), (V{At(7), At(10), At(8)}));
    // He may take several kinds.
    EXPECT_TRUE(FromSquad(10, 1, 0));
    EXPECT_EQ(Takers(1), (V{At(10)}));

    // Taker 1 onto taker 3 of the same kind: they swap.
    EXPECT_TRUE(FromSlot(0, 0, m_pScreen->GetSlot(0, 2), 0));
    EXPECT_EQ(Takers(0), (V{At(8), At(10), At(7)}));
    // Onto an empty slot of the same kind: nothing moves.
    EXPECT_FALSE(FromSlot(0, 1, m_pScreen->GetSlot(0, 4), 0));
    EXPECT_EQ(Takers(0), (V{At(8), At(10), At(7)}));
    // A taker of one kind onto a slot of another: copied there.
    EXPECT_TRUE(FromSlot(0, 2, m_pScreen->GetSlot(4, 0), 0));
    EXPECT_EQ(Takers(4), (V{At(7)}));
    EXPECT_EQ(Takers(0), (V{At(8), At(10), At(7)}));

    // Released outside every table: he stops taking the kind, the ones after him move up.
    EXPECT_FALSE(FromSlot(0, 0, nullptr, -1));
    EXPECT_EQ(Takers(0), (V{At(10), At(7)}));
    EXPECT_EQ(m_pScreen->GetSlot(0, 0)->GetAttr("titularidad")->m_iValue, 8);
    // The slots show the lists again.
    const SRowObject* first = m_pScreen->GetSlot(0, 0)->GetDescriptor()->GetRowObject(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(CQvnUILanzamientosDescriptor::ItemPlayer(first), At(10));
    EXPECT_EQ(m_pScreen->GetSlot(0, 2)->GetDescriptor()->GetRowObject(0)->m_pObject, nullptr);

    // Nothing lands on the squad tables.
    EXPECT_FALSE(FromSlot(0, 0, m_pScreen->GetTablaPlantilla(), 0));
    EXPECT_FALSE(FromSlot(0, 0, m_pScreen->GetTablaTitulares(), -1));
    EXPECT_EQ(Takers(0), (V{At(10), At(7)}));
    EXPECT_TRUE(m_pClub->m_bLanzadoresPendientes) << "every change asks the staff to choose afresh";
    EXPECT_TRUE(NoScriptErrors());
}

TEST_F(QvnScrTiradoresTest, ARebuiltScreenDropsOntoItsNewSlotsOnly)
{
    using V = std::vector<CQvnJugador*>;
    // Built again (a refresh frees the last build's tables): each kind has its five new slots, and a drop's
    // notice walks those alone.
    m_tMain.RefreshScreen();
    for (int32_t k = 0; k < CQvnScrTiradores::kKinds; ++k)
    {
        EXPECT_EQ(m_pScreen->GetSlot(k, CQvnScrTiradores::kPlaces), nullptr) << k;
        for (int32_t j = 0; j < CQvnScrTiradores::kPlaces; ++j)
            ASSERT_NE(m_pScreen->GetTablaManager()->FindChild(m_pScreen->GetSlot(k, j)->m_Name.c_str()), nullptr);
    }
    EXPECT_TRUE(FromSquad(9, 0, 3));
    EXPECT_TRUE(FromSlot(0, 0, m_pScreen->GetSlot(1, 0), 0));
    EXPECT_EQ(Takers(0), (V{At(9)}));
    EXPECT_EQ(Takers(1), (V{At(9)}));
}

TEST_F(QvnScrTiradoresTest, TheSquadTablesSplitTheStartersFromTheRestAndTheStaffCanChoose)
{
    EXPECT_EQ(m_pScreen->GetTablaTitulares()->GetNumRows(), 11u);
    EXPECT_EQ(m_pScreen->GetTablaPlantilla()->GetNumRows(), 9u);
    EXPECT_EQ(m_pScreen->GetTablaPlantilla()->GetDescriptor()->GetRowObject(0)->m_pObject, At(11));
    EXPECT_EQ(m_pScreen->GetTablaPlantilla()->GetDescriptor()->GetRowObject(0)->m_sTypeName, "Tirador");
    // Each kind's box, and the slots' kind.
    for (int32_t k = 0; k < CQvnScrTiradores::kKinds; ++k)
        EXPECT_EQ(m_pScreen->GetSlot(k, 3)->GetAttr("tipo_lanzamiento")->m_iValue, k);

    // The staff's task fills every kind from scratch.
    m_pScreen->RunAutomatedTask(m_pUser);
    for (int32_t k = 0; k < CQvnScrTiradores::kKinds; ++k)
        EXPECT_EQ(m_pClub->GetNumLanzadores(k), 5u) << k;
    EXPECT_FALSE(m_pClub->m_bLanzadoresPendientes);
    EXPECT_TRUE(NoScriptErrors());
}
