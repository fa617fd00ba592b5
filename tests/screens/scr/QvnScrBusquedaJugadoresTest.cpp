// The player search over the sample world with the game's scripts: the
// criteria's option lists and their locks by the director's quality and the
// club's division, the rules that keep the controls consistent, the criteria
// written into a slot and read back, the tracking list's drops and limit,
// and the slot, tabs, results and search state the screen shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "MarketTestWorld.h"
#include "club/QvnBusquedaJugadores.h"
#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "club/QvnMoney.h"
#include "club/staff/QvnDirectorDeportivo.h"
#include "core/QvETextFormat.h"
#include "core/QvETranslate.h"
#include "screens/QvnUI.h"
#include "screens/QvnUITabla.h"
#include "screens/scr/QvnScrBusquedaJugadores.h"
#include "screens/widgets/QvnUIBoxButton.h"
#include "screens/widgets/inputs/QvnUIDropdown.h"
#include "screens/windows/QvnUIDialog.h"
#include "ui/QvEUIFrame.h"
#include "ui/controls/QvEUICheckBox.h"
#include "ui/controls/QvEUILabel.h"

namespace {

using SearchScreen = CQvnScrBusquedaJugadores;
using SearchPairs = std::vector<std::pair<int32_t, int32_t>>;

class QvnScrBusquedaJugadoresTest : public MarketWorld
{
protected:
    void SetUp() override
    {
        MarketWorld::SetUp();
        ReadTranslateTable((CSeasonWorld::kGame + "/text/TranslateTableDirector.esp").c_str());
        ASSERT_NE(Director(), nullptr) << "a new game's manager has a sporting director";
        for (CQvnBusquedaJugadores& slot : Director()->m_aBusquedas)
            slot.Cancelar();
        Director()->m_uBusquedaActual = 0;
        Director()->m_arrSeguimiento.SetCount(0);
        for (const auto& [id, j] : Main().m_mapJugadores)
            if (j->m_iEquipo != CSeasonWorld::kClub && j->m_iEquipo != 0 && m_vOthers.size() < 12)
                m_vOthers.push_back(j);
        ASSERT_EQ(m_vOthers.size(), 12u);
        Show(m_tScreen);
        // The current screen: its own refresh builds it again.
        Main().m_sCurrentScreen = m_tScreen.m_Name;
    }
    CQvnEmpleadoDirectorDeportivo* Director()
    {
        return dynamic_cast<CQvnEmpleadoDirectorDeportivo*>(User()->GetEmpleado(E_DIRECTOR_DEPORTIVO));
    }
    // The screen built again for a director of that quality and a club in that division.
    void Build(float quality, uint8_t division = 0)
    {
        Director()->Datos().calidad = quality;
        Club()->m_uDivision = division;
        m_tScreen.Refresh();
        Frame();
    }
    SearchPairs PairsOf(SearchScreen::ECriterio c) const
    {
        SearchPairs out;
        for (const SearchScreen::SOption& o : m_tScreen.m_aOptions[c])
            out.push_back(o.second);
        return out;
    }
    // "L" for a locked control, "-" for a free one: the six criteria, then the eight boxes.
    std::string Locks() const
    {
        std::string s;
        for (CQvnUIDropdown* d : m_tScreen.m_apDropdowns)
            s += d->m_bEnabled ? '-' : 'L';
        s += ' ';
        for (CQvEUICheckBox* b : m_tScreen.m_apChecks)
            s += b->m_bEnabled ? '-' : 'L';
        return s;
    }
    // A finished search in the shown slot with those results.
    void Finished(const std::vector<CQvnJugador*>& found, uint32_t total)
    {
        CQvnBusquedaJugadores& slot = Director()->m_aBusquedas[0];
        slot.m_iEstado = CQvnBusquedaJugadores::E_TERMINADA;
        slot.m_arrEncontrados.SetCount(0);
        for (CQvnJugador* j : found)
            slot.m_arrEncontrados.Append(j);
        slot.m_uTotal = total;
    }
    CQvnUITablaDescBusquedaJugadores* Results() const
    {
        return dynamic_cast<CQvnUITablaDescBusquedaJugadores*>(m_tScreen.m_pResultados->GetDescriptor());
    }
    CQvnUITablaDescTracking* Tracking() const
    {
        return dynamic_cast<CQvnUITablaDescTracking*>(m_tScreen.m_pTracking->GetDescriptor());
    }
    std::vector<CQvnJugador*> Tracked()
    {
        return {Director()->m_arrSeguimiento.begin(), Director()->m_arrSeguimiento.end()};
    }
    // A box ticked or cleared as a click does: its change handler runs.
    static void Toggle(CQvEUICheckBox* box)
    {
        box->SetChecked(!box->IsChecked());
        box->ExecuteCallbackSlot(CQvEUIElement::OnChangeValue);
    }
    std::string Caption(const char* name)
    {
        CQvEUIElement* e = m_tScreen.FindChild(name);
        return e ? e->m_Caption.c_str() : "(none)";
    }
    std::vector<CQvnJugador*> m_vOthers;
    SearchScreen m_tScreen;
};

} // namespace

TEST_F(QvnScrBusquedaJugadoresTest, TheOptionListsHoldTheirPairsAndAnyClauseReachesItsSixtyFourBitTop)
{
    Build(1.0f);
    EXPECT_EQ(PairsOf(SearchScreen::E_EDAD),
              (SearchPairs{{0, 100}, {17, 19}, {20, 22}, {23, 29}, {30, 32}, {33, 100}}));
    EXPECT_EQ(PairsOf(SearchScreen::E_CALIDAD), (SearchPairs{{0, 5}, {0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}}));
    EXPECT_EQ(PairsOf(SearchScreen::E_POSICION), (SearchPairs{{4, 4}, {0, 0}, {1, 1}, {2, 2}, {3, 3}}));
    SearchPairs demarcations{{0x40000, 0x40000}};
    for (int32_t bit : {0x1, 0x2, 0x4, 0x10, 0x20, 0x8, 0x4000, 0x40, 0x80, 0x400, 0x20000, 0x200, 0x8000, 0x10000,
                        0x1000, 0x800, 0x2000, 0x100})
        demarcations.emplace_back(bit, bit);
    EXPECT_EQ(PairsOf(SearchScreen::E_DEMARCACION), demarcations);
    EXPECT_EQ(
        PairsOf(SearchScreen::E_VALOR),
        (SearchPairs{{0, 9999000}, {0, 10000}, {10000, 29999}, {30000, 59999}, {60000, 99999}, {100000, 999999}}));
    // The texts: translated keys, the ranges with their currency texts, a demarcation's own name.
    EXPECT_STREQ(m_tScreen.m_aOptions[SearchScreen::E_EDAD][1].first.c_str(), "De 17 a 19 años");
    EXPECT_STREQ(m_tScreen.m_aOptions[SearchScreen::E_VALOR][0].first.c_str(), "Cualquiera");
    const char* range = "SCR_BUSQUEDA_JUGADORES_VALRANGE_0_STR";
    EXPECT_STREQ(
        m_tScreen.m_aOptions[SearchScreen::E_VALOR][2].first.c_str(),
        QvEFormatChecked(range, Translate(range), {FormatCurrency(10000000), FormatCurrency(30000000)}).c_str());
    EXPECT_STREQ(m_tScreen.m_aOptions[SearchScreen::E_DEMARCACION][1].first.c_str(),
                 CQvnMain::GetNombreDemarcacion(0x1).c_str());

    // The traits: the scripts' names after an empty one, each option with its own index.
    ASSERT_EQ(m_tScreen.m_arrTraits.count, 17u);
    EXPECT_TRUE(m_tScreen.m_arrTraits[0].IsEmpty());
    EXPECT_STREQ(m_tScreen.m_arrTraits[1].c_str(), "veloz");
    ASSERT_EQ(m_tScreen.m_aOptions[SearchScreen::E_TRAIT].count, 17u);
    for (uint32_t k = 0; k < 17; ++k)
        EXPECT_EQ(m_tScreen.m_aOptions[SearchScreen::E_TRAIT][k].second,
                  std::make_pair(static_cast<int32_t>(k), static_cast<int32_t>(k)))
            << k;
    EXPECT_STREQ(m_tScreen.m_aOptions[SearchScreen::E_TRAIT][1].first.c_str(), "Veloz");

    // Every list unfolds at most five options: 210 high, within its frame's margins.
    for (uint32_t c = 0; c < SearchScreen::kNumCriterios; ++c)
    {
        CQvnUIDropdown* d = m_tScreen.m_apDropdowns[c];
        ASSERT_EQ(d->GetOptions().count, m_tScreen.m_aOptions[c].count);
        d->ToggleExpand();
        for (int i = 0; i < 10; ++i)
            Frame(0.1f);
        EXPECT_FLOAT_EQ(d->GetListFrame()->m_fHeight, 210.0f) << c;
        d->ToggleExpand();
        for (int i = 0; i < 10; ++i)
            Frame(0.1f);
    }

    // Any clause, written, spans every amount in 64 bits.
    CQvnBusquedaJugadores slot;
    m_tScreen.m_apDropdowns[SearchScreen::E_EDAD]->SetSelected(1, true);
    m_tScreen.WriteCriteria(slot);
    EXPECT_EQ(slot.m_iRescisionMin, 0);
    EXPECT_EQ(slot.m_iRescisionMax, 9999000999LL);
    EXPECT_EQ(slot.m_iDemarcacion, 0x40000);
    EXPECT_EQ(slot.m_iPos, 4);
    EXPECT_TRUE(slot.m_sTrait.IsEmpty());
}

TEST_F(QvnScrBusquedaJugadoresTest, TheDirectorsQualityAndTheClubsDivisionLockTheCriteria)
{
    struct SCase
    {
        float quality;
        uint8_t division;
        const char* locks; // age, stars, position, demarcation, value, trait; then the eight boxes
    };
    const SCase cases[] = {
        {0.19f, 0, "---LLL -LLLLLL-"}, {0.2f, 0, "---L-- ---LLLL-"},  {0.39f, 0, "---L-- ---LLLL-"},
        {0.4f, 0, "------ ---L-LL-"},  {0.59f, 0, "------ ---L-LL-"}, {0.6f, 0, "------ ---L----"},
        {0.79f, 0, "------ ---L----"}, {0.8f, 0, "------ --------"},  {0.19f, 1, "---LLL L-LLLLL-"},
        {0.19f, 2, "---LLL LLLLLLL-"}, {0.2f, 1, "---L-- ---LLLL-"},  {0.2f, 2, "---L-- ---LLLL-"},
    };
    for (const SCase& c : cases)
    {
        Build(c.quality, c.division);
        EXPECT_EQ(Locks(), c.locks) << c.quality << " in division " << int(c.division);
        // A locked box keeps the state of a fresh panel: his own division ticked, the others clear.
        EXPECT_TRUE(m_tScreen.m_apChecks[SearchScreen::E_MY_DIV]->IsChecked()) << c.quality;
        EXPECT_FALSE(m_tScreen.m_apChecks[SearchScreen::E_OTHER_DIVS]->IsChecked()) << c.quality;
        EXPECT_FALSE(m_tScreen.m_pBuscar->m_bEnabled) << "nothing chosen yet";
    }
    // The third division below 0.2: both division boxes locked, the search still covers his own.
    Build(0.1f, 2);
    m_tScreen.m_apDropdowns[SearchScreen::E_EDAD]->SetSelected(2, true);
    EXPECT_TRUE(m_tScreen.m_pBuscar->m_bEnabled);
    CQvnBusquedaJugadores slot;
    slot.m_bLigaMyDiv = false;
    m_tScreen.WriteCriteria(slot);
    EXPECT_TRUE(slot.m_bLigaMyDiv);
    EXPECT_FALSE(slot.m_bLigaOtherDivs);
    // A running search locks everything and dims the panel.
    Director()->m_aBusquedas[0].Iniciar();
    Build(1.0f);
    EXPECT_EQ(Locks(), "LLLLLL LLLLLLLL");
    EXPECT_NEAR(QvnUI::GetAlpha(m_tScreen.m_apCriterioLabels[0]), 0.4f, 1e-4f);
}

TEST_F(QvnScrBusquedaJugadoresTest, TheControlsKeepEachOtherConsistentAndTheButtonNeedsACriterionAndAScope)
{
    Build(1.0f);
    CQvnUIDropdown** d = m_tScreen.m_apDropdowns;
    CQvEUICheckBox** box = m_tScreen.m_apChecks;
    // Position and demarcation reset each other, silently: the other list's handler does not run again.
    d[SearchScreen::E_DEMARCACION]->SetSelected(3, true);
    d[SearchScreen::E_POSICION]->SetSelected(2, true);
    EXPECT_EQ(d[SearchScreen::E_DEMARCACION]->GetSelected(), 0);
    EXPECT_EQ(d[SearchScreen::E_POSICION]->GetSelected(), 2);
    d[SearchScreen::E_DEMARCACION]->SetSelected(5, true);
    EXPECT_EQ(d[SearchScreen::E_POSICION]->GetSelected(), 0);
    EXPECT_EQ(d[SearchScreen::E_DEMARCACION]->GetSelected(), 5);
    d[SearchScreen::E_DEMARCACION]->SetSelected(0, true);

    // The kind group: ticking one clears the other three; clearing one leaves the rest.
    Toggle(box[SearchScreen::E_COMUN]);
    box[SearchScreen::E_ULTIMO]->SetChecked(true);
    Toggle(box[SearchScreen::E_MARKET]);
    EXPECT_TRUE(box[SearchScreen::E_MARKET]->IsChecked());
    for (SearchScreen::ECheck other : {SearchScreen::E_COMUN, SearchScreen::E_NO_COMUN, SearchScreen::E_ULTIMO})
        EXPECT_FALSE(box[other]->IsChecked()) << other;
    EXPECT_TRUE(box[SearchScreen::E_MY_DIV]->IsChecked()) << "the scope group is not the kind group";
    box[SearchScreen::E_NO_COMUN]->SetChecked(true);
    Toggle(box[SearchScreen::E_MARKET]);
    EXPECT_FALSE(box[SearchScreen::E_MARKET]->IsChecked());
    EXPECT_TRUE(box[SearchScreen::E_NO_COMUN]->IsChecked());

    // The button: a dropdown off "any" and a ticked scope box, both.
    struct SCase
    {
        int32_t age;
        bool myDiv, libres;
        bool enabled;
    };
    for (const SCase c : {SCase{0, true, true, false}, SCase{2, false, false, false}, SCase{2, true, false, true},
                          SCase{2, false, true, true}, SCase{0, false, false, false}})
    {
        box[SearchScreen::E_MY_DIV]->SetChecked(c.myDiv);
        box[SearchScreen::E_LIBRES]->SetChecked(c.libres);
        d[SearchScreen::E_EDAD]->SetSelected(c.age, true);
        EXPECT_EQ(m_tScreen.m_pBuscar->m_bEnabled, c.enabled) << c.age << c.myDiv << c.libres;
    }
}

TEST_F(QvnScrBusquedaJugadoresTest, EveryOptionWrittenIntoASlotIsReadBackAndAnUnlistedTraitAsAny)
{
    Build(1.0f);
    // Each option of each list, alone.
    for (uint32_t c = 0; c < SearchScreen::kNumCriterios; ++c)
        for (uint32_t i = 0; i < m_tScreen.m_aOptions[c].count; ++i)
        {
            for (CQvnUIDropdown* d : m_tScreen.m_apDropdowns)
                d->SetSelected(0, false);
            m_tScreen.m_apDropdowns[c]->SetSelected(static_cast<int32_t>(i), false);
            CQvnBusquedaJugadores slot;
            m_tScreen.WriteCriteria(slot);
            slot.m_iEstado = CQvnBusquedaJugadores::E_BUSCANDO;
            m_tScreen.m_apDropdowns[c]->SetSelected(0, false);
            m_tScreen.FillCriteria(slot);
            for (uint32_t other = 0; other < SearchScreen::kNumCriterios; ++other)
                EXPECT_EQ(m_tScreen.m_apDropdowns[other]->GetSelected(), other == c ? static_cast<int32_t>(i) : 0)
                    << "list " << c << ", option " << i << ", read in list " << other;
        }
    // Each box, alone.
    for (uint32_t b = 0; b < SearchScreen::kNumChecks; ++b)
    {
        for (CQvEUICheckBox* box : m_tScreen.m_apChecks)
            box->SetChecked(false);
        m_tScreen.m_apChecks[b]->SetChecked(true);
        CQvnBusquedaJugadores slot;
        m_tScreen.WriteCriteria(slot);
        slot.m_iEstado = CQvnBusquedaJugadores::E_TERMINADA;
        m_tScreen.m_apChecks[b]->SetChecked(false);
        m_tScreen.FillCriteria(slot);
        for (uint32_t other = 0; other < SearchScreen::kNumChecks; ++other)
            EXPECT_EQ(m_tScreen.m_apChecks[other]->IsChecked(), other == b) << b << " read in " << other;
    }
    // The stored values of one option: the clause in thousands, the trait by its name.
    m_tScreen.m_apDropdowns[SearchScreen::E_VALOR]->SetSelected(3, false);
    m_tScreen.m_apDropdowns[SearchScreen::E_TRAIT]->SetSelected(2, false);
    CQvnBusquedaJugadores slot;
    m_tScreen.WriteCriteria(slot);
    EXPECT_EQ(slot.m_iRescisionMin, 30000000);
    EXPECT_EQ(slot.m_iRescisionMax, 59999999);
    EXPECT_STREQ(slot.m_sTrait.c_str(), m_tScreen.m_arrTraits[2].c_str());
    // A trait the scripts no longer list, and a clause of no option, show as any.
    slot.m_iEstado = CQvnBusquedaJugadores::E_BUSCANDO;
    slot.m_sTrait = "perdido";
    slot.m_iRescisionMax = 123456789;
    m_tScreen.FillCriteria(slot);
    EXPECT_EQ(m_tScreen.m_apDropdowns[SearchScreen::E_TRAIT]->GetSelected(), 0);
    EXPECT_EQ(m_tScreen.m_apDropdowns[SearchScreen::E_VALOR]->GetSelected(), 0);
}

TEST_F(QvnScrBusquedaJugadoresTest, TheTrackingListTakesResultsUpToItsLimitOnceEachAndLosesThoseDraggedOut)
{
    const std::vector<CQvnJugador*> found(m_vOthers.begin(), m_vOthers.begin() + 8);
    Finished(found, 40);
    Build(0.1f);
    ASSERT_EQ(Results()->GetNumFilas(), 8u);
    EXPECT_EQ(Tracking()->GetLimit(), 5u);
    const char* key = "SCR_BUSQUEDA_JUGADORES_TRACKING_TITLE";
    const auto title = [&](uint32_t n, uint32_t limit) {
        return std::string(QvEFormatChecked(key, Translate(key), {n, limit}).c_str());
    };
    EXPECT_EQ(Caption("tracking_titulo"), title(0, 5));

    // Five drops, one on the fifth row: each player goes to the end.
    std::vector<CQvnJugador*> expected;
    for (uint32_t i = 0; i < 5; ++i)
    {
        const SRowObject* entry = Results()->GetRowObject(i);
        ASSERT_NE(entry, nullptr);
        EXPECT_STREQ(entry->m_sTypeName.c_str(), "JugadorBusqueda");
        ASSERT_TRUE(Tracking()->CanDropOnTable(entry)) << i;
        EXPECT_TRUE(i == 4 ? Tracking()->DropOnRow(3, entry) : Tracking()->DropOnTable(entry));
        expected.push_back(static_cast<CQvnJugador*>(entry->m_pObject));
    }
    EXPECT_EQ(Tracked(), expected) << "the director's list follows the table's, in drop order";
    EXPECT_EQ(Caption("tracking_titulo"), title(5, 5));
    // The sixth is refused and changes nothing.
    const SRowObject* sixth = Results()->GetRowObject(5);
    EXPECT_FALSE(Tracking()->CanDropOnTable(sixth));
    EXPECT_FALSE(Tracking()->DropOnTable(sixth));
    EXPECT_EQ(Tracked(), expected);

    // With room, a tracked player is refused again, and a tracked row is no result.
    Build(0.5f);
    EXPECT_EQ(Tracking()->GetLimit(), 15u);
    EXPECT_EQ(Caption("tracking_titulo"), title(5, 15));
    for (uint32_t i = 0; i < Results()->GetNumFilas(); ++i)
        if (Results()->GetRowItem(i) == expected[0])
            EXPECT_FALSE(Tracking()->DropOnTable(Results()->GetRowObject(i)));
    const SRowObject* tracked = Tracking()->GetRowObject(0);
    ASSERT_NE(tracked, nullptr);
    EXPECT_STREQ(tracked->m_sTypeName.c_str(), "JugadorTracking");
    EXPECT_FALSE(Tracking()->CanDropOnTable(tracked));
    EXPECT_FALSE(Tracking()->DropOnTable(tracked));
    EXPECT_EQ(Tracked(), expected);

    // Sorted by a column, every row keeps its own player under its table's type.
    Results()->Sort("edad", 1);
    Tracking()->Sort("edad", 1);
    for (CQvnUITablaDescriptorModularJugs* d : {static_cast<CQvnUITablaDescriptorModularJugs*>(Results()),
                                                static_cast<CQvnUITablaDescriptorModularJugs*>(Tracking())})
        for (uint32_t i = 0; i < d->GetNumFilas(); ++i)
            EXPECT_EQ(d->GetRowObject(i)->m_pObject, d->GetRowItem(i)) << i;

    // Dragged out of every table: gone from the list and the title; the last one leaves it empty.
    Build(0.1f);
    CQvnJugador* first = Tracking()->GetRowItem(0);
    Tracking()->OnRowRemoved(0);
    const std::vector<CQvnJugador*> left = Tracked();
    EXPECT_EQ(left.size(), 4u);
    EXPECT_EQ(std::find(left.begin(), left.end(), first), left.end());
    while (Tracking()->GetNumFilas() > 0)
        Tracking()->OnRowRemoved(0);
    EXPECT_TRUE(Tracked().empty());
    EXPECT_EQ(Caption("tracking_titulo"), title(0, 5));
    Tracking()->OnRowRemoved(3);
    EXPECT_TRUE(Tracked().empty()) << "a row past the list removes nothing";
}

TEST_F(QvnScrBusquedaJugadoresTest, TheScreenShowsAUsableSlotItsSortedResultsAndItsState)
{
    // A director below 0.2: one tab of five. A stored slot past it shows slot 0; the index stays.
    Director()->m_uBusquedaActual = 3;
    Director()->m_aBusquedas[3].m_iEstado = CQvnBusquedaJugadores::E_TERMINADA;
    Build(0.1f);
    EXPECT_EQ(m_tScreen.GetShownSlot(), 0u);
    EXPECT_EQ(Director()->m_uBusquedaActual, 3u);
    for (uint32_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ(m_tScreen.m_apTabs[i]->m_bEnabled, i == 0) << i;
        EXPECT_EQ(m_tScreen.m_apTabs[i]->IsSelected(), i == 0) << i;
    }
    EXPECT_EQ(Caption("busqueda_estado_linea"), Translate("SCR_BUSQUEDA_JUGADORES_NO_BUSQUEDA"));
    EXPECT_FLOAT_EQ(m_tScreen.m_pEstado->m_fHeight, 100.0f);
    // Start acts on the slot shown, never on the stored one.
    m_tScreen.m_apDropdowns[SearchScreen::E_EDAD]->SetSelected(3, true);
    m_tScreen.m_pBuscar->ExecuteCallbackSlot(CQvEUIElement::OnLeftButtonRelease);
    Frame();
    EXPECT_EQ(Director()->m_aBusquedas[0].m_iEstado, CQvnBusquedaJugadores::E_BUSCANDO);
    EXPECT_EQ(Director()->m_aBusquedas[0].m_iEdadMin, 23);
    EXPECT_EQ(Director()->m_aBusquedas[3].m_iEstado, CQvnBusquedaJugadores::E_TERMINADA);
    EXPECT_EQ(Caption("busqueda_estado_linea"), Translate("SCR_BUSQUEDA_JUGADORES_BUSCANDO"));
    EXPECT_EQ(Caption("busqueda_boton"), Translate("SCR_BUSQUEDA_JUGADORES_CANCEL"));
    EXPECT_EQ(m_tScreen.m_apDropdowns[SearchScreen::E_EDAD]->GetSelected(), 3) << "the stored criteria shown";
    // Cancel asks first; its "ok" cancels the slot shown.
    m_tScreen.m_pBuscar->ExecuteCallbackSlot(CQvEUIElement::OnLeftButtonRelease);
    auto* dialog = dynamic_cast<CQvnUIDialog*>(m_tUI.m_tUI.FindElement("busqueda_cancelar"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Director()->m_aBusquedas[0].m_iEstado, CQvnBusquedaJugadores::E_BUSCANDO);
    dialog->ExecuteCallback("ok");
    Frame();
    EXPECT_EQ(Director()->m_aBusquedas[0].m_iEstado, CQvnBusquedaJugadores::E_INACTIVA);
    EXPECT_EQ(Director()->m_aBusquedas[3].m_iEstado, CQvnBusquedaJugadores::E_TERMINADA);

    // A tab carrying a slot out of range changes nothing; a usable one becomes the current slot.
    Build(0.5f);
    m_tScreen.m_apTabs[1]->SetAttrNumber("search_index", 7);
    m_tScreen.m_apTabs[1]->ExecuteCallbackSlot(CQvEUIElement::OnLeftButtonRelease);
    EXPECT_EQ(Director()->m_uBusquedaActual, 3u);
    m_tScreen.m_apTabs[2]->ExecuteCallbackSlot(CQvEUIElement::OnLeftButtonRelease);
    EXPECT_EQ(Director()->m_uBusquedaActual, 2u);
    EXPECT_EQ(m_tScreen.GetShownSlot(), 2u);
    Director()->m_uBusquedaActual = 0;

    // A finished search: goalkeepers first, then by name; one who joined the club since is gone.
    std::vector<CQvnJugador*> found;
    CQvnJugador* keeper = nullptr;
    for (const auto& [id, j] : Main().m_mapJugadores)
    {
        if (j->m_iEquipo == CSeasonWorld::kClub || j->m_iEquipo == 0)
            continue;
        if (j->GetPosicion() == 0 && !keeper)
            keeper = j;
        else if (j->GetPosicion() != 0 && found.size() < 5)
            found.push_back(j);
    }
    ASSERT_NE(keeper, nullptr);
    ASSERT_EQ(found.size(), 5u);
    found.insert(found.begin() + 4, keeper);
    CQvnJugador* joined = found[2];
    Finished(found, 25);
    const int32_t club = joined->m_iEquipo;
    joined->m_iEquipo = CSeasonWorld::kClub;
    Build(0.5f);
    joined->m_iEquipo = club;
    ASSERT_EQ(Results()->GetNumFilas(), 5u);
    EXPECT_EQ(Results()->GetRowItem(0), keeper) << "the goalkeeper first";
    for (uint32_t i = 0; i + 1 < 5; ++i)
        EXPECT_FALSE(
            CQvnUITablaDescriptorModularJugs::SortByPosition(Results()->GetRowItem(i + 1), Results()->GetRowItem(i)))
            << i;
    EXPECT_EQ(Director()->m_aBusquedas[0].m_arrEncontrados.count, 5u) << "the slot loses him too";
    EXPECT_EQ(m_tScreen.FindChild("busqueda_estado_linea"), nullptr) << "results need no status line";
    EXPECT_EQ(Caption("busqueda_info_jugadores"),
              QvEFormatChecked("SCR_BUSQUEDA_JUGADORES_INFO_JUGS_DATA",
                               Translate("SCR_BUSQUEDA_JUGADORES_INFO_JUGS_DATA"), {5u, 25u})
                  .c_str());
    // Finished with none: its line over the empty table, the count 0.
    Finished({}, 0);
    Build(0.5f);
    EXPECT_EQ(Caption("busqueda_estado_linea"), Translate("SCR_BUSQUEDA_JUGADORES_NO_JUGADORES"));
    EXPECT_EQ(Caption("busqueda_info_jugadores"),
              QvEFormatChecked("SCR_BUSQUEDA_JUGADORES_INFO_JUGS_DATA",
                               Translate("SCR_BUSQUEDA_JUGADORES_INFO_JUGS_DATA"), {0u, 0u})
                  .c_str());
}
