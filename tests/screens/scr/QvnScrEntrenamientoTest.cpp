// The training screen over the sample world: the groups' places by the fitness
// coach's quality, and every way a player moves between the squad tables and
// the groups, each drop made as the table manager makes it, with the counters
// after it.
#include "screens/scr/ClubStaffWorld.h"

#include "club/QvnTactica.h"
#include "screens/scr/club/QvnScrEntrenamiento.h"

namespace {

class QvnScrEntrenamientoTest : public ClubStaffWorld
{
protected:
    void SetUp() override
    {
        ClubStaffWorld::SetUp();
        for (CQvnJugador* j : m_pClub->m_arrJugadores)
            m_pClub->QuitarJugadorEntrenamiento(j);
    }
    void SetCoach(float quality)
    {
        m_pUser->GetEmpleado(CQvnUser::EMPLEADO_PREPARADOR_FISICO)->Datos().calidad = quality;
    }
    CQvnScrEntrenamiento* Open(float quality)
    {
        SetCoach(quality);
        m_pScreen = Enter<CQvnScrEntrenamiento>();
        return m_pScreen;
    }
    CQvnUITabla* Place(int group, uint32_t place)
    {
        return Tabla(m_pScreen, CQvEString::FromFormat("entrenamiento_plaza_%d_%u", group, place).c_str());
    }
    // The squad table and row that show the player.
    std::pair<CQvnUITabla*, uint32_t> SquadRow(const CQvnJugador* j)
    {
        for (CQvnUITabla* t : {m_pScreen->m_pTablaTitulares, m_pScreen->m_pTablaOtros})
            for (uint32_t r = 0; r < t->GetNumRows(); ++r)
                if (t->GetDescriptor()->GetRowObject(r)->m_pObject == j)
                    return {t, r};
        return {nullptr, 0};
    }
    bool DragFromSquad(CQvnJugador* j, int group, uint32_t place)
    {
        const auto [t, r] = SquadRow(j);
        return Drag(t, r, Place(group, place), 0);
    }
    std::string Counter(int group) const { return m_pScreen->m_apContadores[group]->m_Caption.c_str(); }
    bool In(int group, const CQvnJugador* j) const { return m_pClub->IsJugadorEnEntrenamiento(group, j); }
    CQvnJugador* Keeper() const
    {
        for (CQvnJugador* j : m_pClub->m_arrJugadores)
            if (j->GetDemarcacion(0) == QVN_DEMARCACION_PORTERO)
                return j;
        return nullptr;
    }
    // Fit field players who cannot keep goal, in squad order.
    CQvnJugador* Field(uint32_t nth) const
    {
        for (CQvnJugador* j : m_pClub->m_arrJugadores)
            if (!j->SeDesenvuelveEnDemarcacion(QVN_DEMARCACION_PORTERO) && j->GetDiasLesionado() == 0 && nth-- == 0)
                return j;
        return nullptr;
    }

    CQvnScrEntrenamiento* m_pScreen = nullptr;
};

} // namespace

TEST_F(QvnScrEntrenamientoTest, TheCoachsQualityGivesEachGroupItsPlaces)
{
    // Places of groups 0 to 5 by the quality's band.
    const struct
    {
        float quality;
        uint32_t places[6];
    } bands[] = {{0.1f, {0, 2, 2, 0, 1, 1}}, {0.3f, {1, 4, 2, 2, 1, 2}}, {0.5f, {2, 5, 3, 2, 2, 4}},
                 {0.7f, {2, 5, 5, 4, 3, 5}}, {0.9f, {3, 6, 6, 4, 5, 6}}, {0.19f, {0, 2, 2, 0, 1, 1}},
                 {0.2f, {1, 4, 2, 2, 1, 2}}, {0.8f, {3, 6, 6, 4, 5, 6}}};
    for (const auto& band : bands)
    {
        Open(band.quality);
        for (int g = 0; g < 6; ++g)
        {
            EXPECT_EQ(m_pScreen->m_arrTablasGrupos[static_cast<uint32_t>(g)].count, band.places[g])
                << band.quality << " group " << g;
            EXPECT_EQ(Counter(g), "0/" + std::to_string(band.places[g])) << band.quality << " group " << g;
            EXPECT_NE(m_pScreen->m_apPaneles[g], nullptr) << "a group without places still has its panel";
        }
    }
    // A group of capacity 0: its panel, title and "0/0", no place.
    Open(0.1f);
    EXPECT_EQ(Counter(0), "0/0");
    EXPECT_EQ(Place(0, 0), nullptr);
    EXPECT_EQ(Place(3, 0), nullptr);
    // Places three to a row, 120 apart, rows 102 apart, inside the group's panel (group 1: the fifth panel).
    Open(0.9f);
    EXPECT_EQ(Place(1, 4)->m_vPos.x, 1375.0f + 20.0f + 120.0f);
    EXPECT_EQ(Place(1, 4)->m_vPos.y, 430.0f + 47.0f + 102.0f);
    EXPECT_FALSE(LuaErrors());
}

TEST_F(QvnScrEntrenamientoTest, AQualityDroppedCutsTheGroupsOnTheNextEntry)
{
    Open(0.9f);
    for (uint32_t i = 0; i < 4; ++i)
        ASSERT_TRUE(DragFromSquad(Field(i), 1, i));
    EXPECT_EQ(Counter(1), "4/6");
    SetCoach(0.1f);
    Reenter(m_pScreen);
    EXPECT_EQ(Counter(1), "2/2");
    EXPECT_EQ(m_pClub->m_aEntrenamiento[1].count, 2u);
    EXPECT_TRUE(In(1, Field(0)) && In(1, Field(1)));
    EXPECT_FALSE(Field(3)->m_tEstadoForma.m_bEntrenando) << "one cut off trains no more";
}

TEST_F(QvnScrEntrenamientoTest, PlayersMoveBetweenTheSquadAndTheGroupsAndTheCountersFollow)
{
    Open(0.9f);
    CQvnJugador* a = Field(0);
    CQvnJugador* b = Field(1);
    CQvnJugador* c = Field(2);

    // From the squad onto a place: into the group.
    ASSERT_TRUE(DragFromSquad(a, 3, 0));
    EXPECT_TRUE(In(3, a));
    EXPECT_TRUE(a->m_tEstadoForma.m_bEntrenando);
    EXPECT_EQ(Counter(3), "1/4");
    ASSERT_TRUE(DragFromSquad(b, 1, 0));
    EXPECT_EQ(Counter(1), "1/6");

    // Group 3's player onto group 1's occupied place: the two change groups.
    ASSERT_TRUE(Drag(Place(3, 0), 0, Place(1, 0), 0));
    EXPECT_TRUE(In(1, a));
    EXPECT_TRUE(In(3, b));
    EXPECT_FALSE(In(3, a));
    EXPECT_EQ(Counter(3), "1/4");
    EXPECT_EQ(Counter(1), "1/6");

    // Onto his own group's place, or its table, is refused and changes nothing.
    ASSERT_TRUE(DragFromSquad(c, 1, 1));
    EXPECT_FALSE(Drag(Place(1, 0), 0, Place(1, 1), 0));
    EXPECT_FALSE(Drag(Place(1, 0), 0, Place(1, 2), -1));
    EXPECT_TRUE(In(1, a) && In(1, c));
    EXPECT_EQ(Counter(1), "2/6");

    // A place's player onto a squad row: out of his group, the row's player in his stead.
    const auto [table, row] = SquadRow(Field(3));
    ASSERT_TRUE(Drag(Place(3, 0), 0, table, static_cast<int32_t>(row)));
    EXPECT_FALSE(In(3, b));
    EXPECT_TRUE(In(3, Field(3)));
    EXPECT_EQ(Counter(3), "1/4");

    // Released outside every table: out of the group.
    Drag(Place(1, 0), 0, nullptr, 0);
    EXPECT_FALSE(In(1, a));
    EXPECT_FALSE(a->m_tEstadoForma.m_bEntrenando);
    EXPECT_EQ(Counter(1), "1/6");
    EXPECT_TRUE(In(1, c)) << "the next moved up to the first place";

    // The groups are the club's: left and entered again, the places show them.
    Reenter(m_pScreen);
    EXPECT_EQ(Counter(1), "1/6");
    EXPECT_EQ(Place(1, 0)->GetDescriptor()->GetRowObject(0)->m_pObject, c);
    EXPECT_EQ(Place(3, 0)->GetDescriptor()->GetRowObject(0)->m_pObject, Field(3));
    EXPECT_FALSE(LuaErrors());
}

TEST_F(QvnScrEntrenamientoTest, TheKeepersGroupTakesNoFieldPlayerBySwapAndNoInjuredPlayerTrains)
{
    Open(0.9f);
    CQvnJugador* keeper = Keeper();
    ASSERT_NE(keeper, nullptr);
    CQvnJugador* field = Field(0);
    CQvnJugador* other = Field(1);
    ASSERT_TRUE(DragFromSquad(keeper, 0, 0));
    ASSERT_TRUE(DragFromSquad(other, 4, 0));

    // The keeper onto the field player's place: no swap, which would put a field player among the keepers;
    // the keeper joins the other group beside him instead.
    auto* keeperPlace = Place(0, 0)->GetDescriptor();
    EXPECT_FALSE(Place(4, 0)->GetDescriptor()->CanDropOnRow(0, keeperPlace->GetRowObject(0)));
    EXPECT_TRUE(Drag(Place(0, 0), 0, Place(4, 0), 0));
    EXPECT_FALSE(In(0, other));
    EXPECT_TRUE(In(4, other));
    EXPECT_TRUE(In(4, keeper));
    EXPECT_EQ(Counter(0), "0/3");
    EXPECT_EQ(Counter(4), "2/5");
    // Back among the keepers from his squad row.
    ASSERT_TRUE(DragFromSquad(keeper, 0, 0));
    EXPECT_TRUE(In(0, keeper));
    EXPECT_FALSE(In(4, keeper));

    // The keeper onto a field player's squad row: he leaves the keepers' group, nobody comes in.
    const auto [table, row] = SquadRow(field);
    ASSERT_TRUE(Drag(Place(0, 0), 0, table, static_cast<int32_t>(row)));
    EXPECT_FALSE(In(0, keeper));
    EXPECT_FALSE(In(0, field));
    EXPECT_EQ(Counter(0), "0/3");

    // An injured player can neither be dropped on a place nor inserted, nor swapped in from his row.
    CQvnJugador* injured = Field(2);
    injured->SetLesion(10.0f, QVN_LESION_ROTURA_FIBRILAR);
    ASSERT_GT(injured->GetDiasLesionado(), 0u);
    Reenter(m_pScreen);
    EXPECT_FALSE(DragFromSquad(injured, 2, 0));
    EXPECT_FALSE(Drag(SquadRow(injured).first, SquadRow(injured).second, Place(2, 1), -1));
    EXPECT_FALSE(In(2, injured));
    ASSERT_TRUE(DragFromSquad(field, 2, 0));
    const auto [injuredTable, injuredRow] = SquadRow(injured);
    ASSERT_TRUE(Drag(Place(2, 0), 0, injuredTable, static_cast<int32_t>(injuredRow)));
    EXPECT_FALSE(In(2, injured));
    EXPECT_FALSE(In(2, field));
    EXPECT_EQ(Counter(2), "0/6");
    EXPECT_FALSE(LuaErrors());
}

TEST_F(QvnScrEntrenamientoTest, TheAutomatedTaskFillsTheGroupsWithinTheirPlaces)
{
    SetCoach(0.9f);
    CQvnScrEntrenamiento screen;
    screen.RunAutomatedTask(m_pUser);
    uint32_t placed = 0;
    for (int g = 0; g < 6; ++g)
    {
        EXPECT_LE(m_pClub->m_aEntrenamiento[g].count, m_pClub->m_aCapacidadEntrenamiento[g]);
        placed += m_pClub->m_aEntrenamiento[g].count;
    }
    EXPECT_GT(placed, 0u);
}
