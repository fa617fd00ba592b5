#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "club/QvnJugador.h"
#include "core/QvETranslate.h"
#include "screens/LineupTestWorld.h"
#include "screens/tables/QvnUITablaDescriptor.h"
#include "screens/widgets/inputs/QvnUIEditLabel.h"

class QvnUITablaDescriptorCellsTest : public LineupWorld
{
protected:
    void SetUp() override
    {
        LineupWorld::SetUp();
        ManagerClub(11, false);
        for (const char* key : {"SCR_DIRECCIONDEPORTIVA_SIN_FICHA", "SCR_DIRECCIONDEPORTIVA_LIBRE"})
            CQvETranslateTable::Get().Insert(key, key);
        CQvETranslateTable::Get().Insert("CURRENCY_THOUSAND_SEP", ".");
    }
    void TearDown() override
    {
        CQvETranslateTable::Get().Clear();
        delete m_pRow;
        LineupWorld::TearDown();
    }
    // A row holding cells of those names.
    CQvEUIElement* Row(std::initializer_list<const char*> names)
    {
        delete m_pRow;
        m_pRow = new CQvEUIElement();
        for (const char* name : names)
        {
            auto* cell = new CQvEUIElement(0.0f, 0.0f, 50.0f, 20.0f, "");
            cell->m_Name = name;
            m_pRow->AddElement(cell);
        }
        return m_pRow;
    }
    std::string Text(const char* name) { return m_pRow->FindChild(name)->m_Caption.c_str(); }
    CQvEColor Colour(const char* name) { return m_pRow->FindChild(name)->GetImageOrOn("on")->m_tTextColor; }

    CQvEUIElement* m_pRow = nullptr;
};

TEST_F(QvnUITablaDescriptorCellsTest, OnlyTheCellsTheRowHoldsAreFilled)
{
    CQvnJugador* j = At(4);
    j->m_sNombreL = "Marco Vidal";
    j->m_uDorsal = 14;
    CQvnUITablaDescriptorModularJugs::FillPlayerCellsOf(nullptr, Row({"label_name", "dorsal"}), j, 0, false, true);
    EXPECT_EQ(Text("label_name"), "Marco Vidal");
    EXPECT_EQ(Text("dorsal"), "14");
    EXPECT_EQ(m_pRow->m_aChildren.count, 2u);
}

TEST_F(QvnUITablaDescriptorCellsTest, AttributesWithTheirTrendAndTheirBonusWhenAsked)
{
    CQvnJugador* j = At(6);
    const int32_t trend[] = {1, -2, 0, 3, 0};
    for (int k = 0; k < 5; ++k)
    {
        j->m_aParametros[k].act = static_cast<uint8_t>(60 + k);
        j->m_aParametros[k].mod = 4;
        j->m_aParametros[k].semanas = trend[k];
    }
    j->m_aParametros[E_PARAM_TIRO].act = 97; // with the bonus it stops at 99
    const char* const cells[] = {"ve", "de", "pa", "re", "ti"};
    CQvnUITablaDescriptorModularJugs::FillPlayerCellsOf(nullptr, Row({"ve", "de", "pa", "re", "ti"}), j, 0, false,
                                                        true);
    EXPECT_EQ(Text("ve"), "60");
    EXPECT_EQ(Text("ti"), "97");
    const CQvEColor green(0.0f, 1.0f, 0.0f, 1.0f), red(1.0f, 0.0f, 0.0f, 1.0f), white(1.0f, 1.0f, 1.0f, 1.0f);
    // Indices 0..4 of the table: velocidad, defensa, pase, regate, tiro.
    const int32_t kinds[] = {E_PARAM_VELOCIDAD, E_PARAM_DEFENSA, E_PARAM_PASE, E_PARAM_REGATE, E_PARAM_TIRO};
    for (int k = 0; k < 5; ++k)
    {
        const int32_t t = j->m_aParametros[kinds[k]].semanas;
        const CQvEColor want = t > 0 ? green : (t < 0 ? red : white);
        const CQvEColor got = Colour(cells[k]);
        EXPECT_EQ(got.ToARGB(), want.ToARGB()) << cells[k];
    }
    CQvnUITablaDescriptorModularJugs::FillPlayerCellsOf(nullptr, Row({"ve", "ti"}), j, 0, true, false);
    EXPECT_EQ(Text("ve"), "64");
    EXPECT_EQ(Text("ti"), "99");
    EXPECT_EQ(Colour("ve").ToARGB(), white.ToARGB());
}

TEST_F(QvnUITablaDescriptorCellsTest, ContractCellsOfFreeAgentsAndYouth)
{
    CQvnJugador* j = At(2);
    j->m_iFicha = 0;
    j->m_iRescision = 3000000;
    CQvnUITablaDescriptorModularJugs::FillPlayerCellsOf(nullptr, Row({"ficha", "rescision", "years_contrato"}), j, 0,
                                                        false, false);
    EXPECT_EQ(Text("ficha"), "SCR_DIRECCIONDEPORTIVA_SIN_FICHA");
    EXPECT_EQ(Text("rescision"), "3.000.000");
    j->m_iFicha = 500000;
    j->m_iEquipo = 0;
    CQvnUITablaDescriptorModularJugs::FillPlayerCellsOf(nullptr, Row({"ficha", "rescision"}), j, 0, false, false);
    EXPECT_EQ(Text("ficha"), "SCR_DIRECCIONDEPORTIVA_SIN_FICHA");
    EXPECT_EQ(Text("rescision"), "SCR_DIRECCIONDEPORTIVA_LIBRE");
    j->m_iEquipo = 1;
    // A youth player's years run to his 22nd birthday, at least one.
    j->m_bJuvenil = true;
    for (const auto& [born, years] : {std::pair{1991, "1"}, std::pair{1995, "5"}})
    {
        j->m_tFechaNac = CQvnDate(1, 1, born);
        CQvnUITablaDescriptorModularJugs::FillPlayerCellsOf(nullptr, Row({"years_contrato"}), j, 0, false, false);
        EXPECT_EQ(Text("years_contrato"), years) << born;
    }
}

TEST_F(QvnUITablaDescriptorCellsTest, AnEditedNameNeedsATableWithRowItems)
{
    CQvnJugador* j = At(1);
    j->m_sNombreL = "Iker Sanz";
    delete m_pRow;
    m_pRow = new CQvEUIElement();
    auto* edit = new CQvnUIEditLabel("old");
    edit->m_Name = "edit_name";
    m_pRow->AddElement(edit);
    // The takers table has none: the cell stays as it was.
    CQvnUITablaDescriptorModularJugs::FillPlayerCellsOf(nullptr, m_pRow, j, 3, false, false);
    EXPECT_EQ(edit->m_Caption, "old");
    CQvnUITablaDescriptorModularJugs table(m_pClub, "", false, false);
    table.FillPlayerCells(m_pRow, j, 3, false, false);
    EXPECT_EQ(edit->m_Caption, "Iker Sanz");
    EXPECT_EQ(edit->m_iTabOrder, 1003);
    EXPECT_EQ(edit->GetAttr("index")->m_iValue, 3);
}
