// The injuries screen over the sample world: the injured listed by line in
// squad order, the treatment places of the club's capacity, treatment filled
// from the front whichever place a player is dropped on, a removal moving the
// later ones up, and the script's treat and untreat events with the squad
// index they carry checked.
#include "screens/scr/ClubStaffWorld.h"

#include "screens/scr/club/QvnScrCuidadoLesiones.h"

namespace {

class QvnScrCuidadoLesionesTest : public ClubStaffWorld
{
protected:
    static void Injure(CQvnJugador* j) { j->SetLesion(20.0f, QVN_LESION_ROTURA_FIBRILAR); }
    CQvnScrCuidadoLesiones* Open()
    {
        m_pScreen = Enter<CQvnScrCuidadoLesiones>();
        return m_pScreen;
    }
    CQvnUITabla* Slot(uint32_t i) const { return m_pScreen->m_arrTablasTratados[i]; }
    CQvnJugador* Shown(uint32_t slot) const
    {
        return static_cast<CQvnJugador*>(Slot(slot)->GetDescriptor()->GetRowObject(0)->m_pObject);
    }
    // The injured table's row of the player.
    int32_t Row(const CQvnJugador* j) const
    {
        CQvnUITablaDescriptor* d = m_pScreen->m_pTablaLesionados->GetDescriptor();
        for (uint32_t r = 0; r < d->GetNumRowObjects(); ++r)
            if (d->GetRowObject(r)->m_pObject == j)
                return static_cast<int32_t>(r);
        return -1;
    }
    bool Treat(CQvnJugador* j, uint32_t slot)
    {
        const int32_t row = Row(j);
        return row >= 0 && Drag(m_pScreen->m_pTablaLesionados, static_cast<uint32_t>(row), Slot(slot), 0);
    }
    // The script's event on a table with the squad index it sets.
    void Raise(CQvnUITabla* table, const char* event, int64_t index)
    {
        table->SetAttrNumber("Titularidad", index);
        table->ExecuteCallback(event);
    }
    // The first squad players of a line, in squad order.
    std::vector<CQvnJugador*> OfLine(int32_t line, uint32_t n) const
    {
        std::vector<CQvnJugador*> out;
        for (uint32_t i = 0; i < m_pClub->GetNumJugadores() && out.size() < n; ++i)
            if (CQvnJugador* j = m_pClub->GetJugadorPorTitularidad(i); j->GetPosicion() == line)
                out.push_back(j);
        return out;
    }

    CQvnScrCuidadoLesiones* m_pScreen = nullptr;
};

} // namespace

TEST_F(QvnScrCuidadoLesionesTest, TheInjuredAreListedByLineInSquadOrderAndTheTreatedStay)
{
    const std::vector<CQvnJugador*> forwards = OfLine(3, 2), defenders = OfLine(1, 2), keepers = OfLine(0, 1);
    ASSERT_EQ(forwards.size() + defenders.size() + keepers.size(), 5u);
    for (CQvnJugador* j : {forwards[1], defenders[0], forwards[0], keepers[0], defenders[1]})
        Injure(j);
    m_pClub->AddJugadorTratamiento(defenders[1]);
    Open();
    const std::vector<CQvnJugador*> expected = {keepers[0], defenders[0], defenders[1], forwards[0], forwards[1]};
    CQvnUITablaDescriptor* d = m_pScreen->m_pTablaLesionados->GetDescriptor();
    ASSERT_EQ(d->GetNumFilas(), expected.size());
    for (uint32_t r = 0; r < expected.size(); ++r)
    {
        EXPECT_EQ(d->GetRowObject(r)->m_pObject, expected[r]) << r;
        EXPECT_STREQ(d->GetRowObject(r)->m_sTypeName.c_str(), "Lesionado");
    }
    EXPECT_FALSE(d->CanDropOnRow(0, Slot(0)->GetDescriptor()->GetRowObject(0))) << "the injured table takes no drop";
    EXPECT_EQ(Shown(0), defenders[1]) << "a treated player is in the list too";
    EXPECT_FALSE(LuaErrors());
}

TEST_F(QvnScrCuidadoLesionesTest, TheGridHasThePlacesOfTheClubsCapacityThreeToARow)
{
    Open();
    EXPECT_EQ(m_pScreen->m_pTablaLesionados->GetNumRows(), 0u) << "nobody injured";
    ASSERT_EQ(m_pScreen->m_arrTablasTratados.count, 5u) << "a club not yet a manager's treats five";
    EXPECT_EQ(Slot(4)->m_vPos.x, 1267.0f + 165.0f);
    EXPECT_EQ(Slot(4)->m_vPos.y, 278.0f + 135.0f);
    m_pClub->SetMaxTratamiento(12);
    Reenter(m_pScreen);
    ASSERT_EQ(m_pScreen->m_arrTablasTratados.count, 12u);
    EXPECT_EQ(Slot(11)->m_vPos.x, 1267.0f + 2 * 165.0f);
    EXPECT_EQ(Slot(11)->m_vPos.y, 278.0f + 3 * 135.0f) << "twelve places: four rows";
    for (uint32_t i = 0; i < 12; ++i)
        EXPECT_FALSE(Slot(i)->GetDescriptor()->CanDrag()) << "an empty place cannot be dragged";
    EXPECT_FALSE(LuaErrors());
}

TEST_F(QvnScrCuidadoLesionesTest, TreatmentFillsFromTheFrontAndARemovalMovesTheOthersUp)
{
    const std::vector<CQvnJugador*> players = OfLine(2, 4);
    ASSERT_EQ(players.size(), 4u);
    for (CQvnJugador* j : players)
        Injure(j);
    m_pClub->SetMaxTratamiento(5);
    Open();
    // Dropped on the fifth, the first and the third place: the list from the front, in the order dropped.
    ASSERT_TRUE(Treat(players[0], 4));
    ASSERT_TRUE(Treat(players[1], 0));
    ASSERT_TRUE(Treat(players[2], 2));
    for (uint32_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(m_pClub->m_arrTratamiento[i], players[i]) << i;
        EXPECT_EQ(Shown(i), players[i]) << i;
    }
    EXPECT_EQ(Shown(3), nullptr);
    // The same player twice, or a row that is not an injured one, is refused.
    EXPECT_FALSE(Treat(players[0], 3));
    EXPECT_FALSE(Slot(3)->GetDescriptor()->CanDropOnRow(0, Slot(0)->GetDescriptor()->GetRowObject(0)));
    EXPECT_EQ(m_pClub->m_arrTratamiento.count, 3u);

    // The second place dropped outside every table: the third moves up, the last place is free.
    Drag(Slot(1), 0, nullptr, 0);
    ASSERT_EQ(m_pClub->m_arrTratamiento.count, 2u);
    EXPECT_EQ(Shown(0), players[0]);
    EXPECT_EQ(Shown(1), players[2]);
    EXPECT_EQ(Shown(2), nullptr);

    // A full list takes no one more.
    m_pClub->SetMaxTratamiento(3);
    Reenter(m_pScreen);
    ASSERT_TRUE(Treat(players[3], 2));
    EXPECT_TRUE(m_pClub->IsTratamientoLleno());
    EXPECT_FALSE(Treat(players[1], 0));
    EXPECT_EQ(m_pClub->m_arrTratamiento.count, 3u);
    // Left and entered again: the places show the club's list.
    Reenter(m_pScreen);
    EXPECT_EQ(Shown(0), players[0]);
    EXPECT_EQ(Shown(2), players[3]);
    EXPECT_FALSE(LuaErrors());
}

TEST_F(QvnScrCuidadoLesionesTest, TheScriptsEventsTreatAndUntreatOnlyASquadPlayerAtAValidIndex)
{
    CQvnJugador* injured = m_pClub->GetJugadorPorTitularidad(3);
    Injure(injured);
    Open();
    const int64_t index = m_pClub->GetTitularidadJugador(injured);
    const int64_t squad = m_pClub->GetNumJugadores();
    for (int64_t bad : {int64_t(-1), squad, squad + 100, int64_t(1) << 40})
    {
        Raise(m_pScreen->m_pTablaLesionados, "tratar_lesionado", bad);
        EXPECT_EQ(m_pClub->m_arrTratamiento.count, 0u) << bad;
    }
    // A text index the scripts may leave is read as its number; one without digits names nobody.
    m_pScreen->m_pTablaLesionados->SetAttr("Titularidad", "x");
    m_pScreen->m_pTablaLesionados->ExecuteCallback("tratar_lesionado");
    EXPECT_EQ(m_pClub->m_arrTratamiento.count, 0u);
    Raise(m_pScreen->m_pTablaLesionados, "tratar_lesionado", index);
    ASSERT_EQ(m_pClub->m_arrTratamiento.count, 1u);
    EXPECT_EQ(Shown(0), injured) << "the places show the list at once";
    Raise(m_pScreen->m_pTablaLesionados, "tratar_lesionado", index);
    EXPECT_EQ(m_pClub->m_arrTratamiento.count, 1u) << "never twice";

    Raise(Slot(0), "destratar_tratado", squad + 3);
    EXPECT_EQ(m_pClub->m_arrTratamiento.count, 1u);
    Raise(Slot(0), "destratar_tratado", index);
    EXPECT_EQ(m_pClub->m_arrTratamiento.count, 0u);
    EXPECT_EQ(Shown(0), nullptr);

    // The Lua half's own button on the injured row raises the same event, clicked.
    CQvEUIElement* button = m_pScreen->FindChild(("tratar_" + std::to_string(injured->m_uId)).c_str());
    ASSERT_NE(button, nullptr);
    m_tUI.m_tUI.AddElement(m_pScreen);
    m_tUI.m_tUI.FrameMove(0.0f);
    const CQvEVector2 p = button->GetAbsPosition(CQvEUIElement::ALIGN_CENTRE);
    m_tUI.Click(p.x, p.y);
    m_tUI.m_tUI.RemoveElementNow(m_pScreen);
    EXPECT_EQ(m_pClub->m_arrTratamiento.count, 1u);
    EXPECT_FALSE(LuaErrors());
}

TEST_F(QvnScrCuidadoLesionesTest, TheMedicalTeamTreatsTheInjuredWhenTheScreenIsTheirs)
{
    const std::vector<CQvnJugador*> players = OfLine(1, 3);
    for (CQvnJugador* j : players)
        Injure(j);
    CQvnScrCuidadoLesiones screen;
    screen.RunAutomatedTask(m_pUser);
    EXPECT_GT(m_pClub->m_arrTratamiento.count, 0u);
    for (CQvnJugador* j : m_pClub->m_arrTratamiento)
        EXPECT_GT(j->GetDiasLesionado(), 0u);
}
