// The squad and youth screens over the sample world: the status of a player
// by the first rule that holds (with the overlaps the rules' order decides),
// the three lists, the youth screen's hidden filter, and the fills the Lua
// half receives.
#include "screens/scr/ClubStaffWorld.h"

#include <algorithm>
#include <functional>

#include "club/ports/QvnCalendarPort.h"
#include "club/ports/QvnWorldPort.h"
#include "screens/QvnPlayerStatusText.h"
#include "screens/scr/club/QvnScrJuveniles.h"
#include "screens/scr/club/QvnScrPlantilla.h"
#include "screens/widgets/QvnUIBoxButton.h"
#include "screens/windows/QvnPlayerWindow.h"
#include "screens/windows/QvnVerOfertasWin.h"
#include "ui/controls/QvEUIIcon.h"

namespace {

class QvnScrPlantillaTest : public ClubStaffWorld
{
protected:
    // A squad player with nothing to tell: 25 years old, three years of contract, no lists, no offers.
    CQvnJugador* Plain(uint32_t index)
    {
        CQvnJugador* j = m_pClub->GetJugadorPorTitularidad(index);
        const CQvnDate today = QvnCalendarPort().GetFechaActual();
        j->m_tFechaNac = CQvnDate(today.Day(), today.Month(), today.Year() - 25);
        j->m_iFin = QvnCalendarPort().GetTemporadaActual() + 3;
        j->m_bTransferible = false;
        j->m_bCedible = false;
        j->m_iCedente = 0;
        j->m_bJuvenil = false;
        j->ClearCache();
        return j;
    }
    void SetAge(CQvnJugador* j, int age)
    {
        const CQvnDate today = QvnCalendarPort().GetFechaActual();
        j->m_tFechaNac = CQvnDate(today.Day(), today.Month(), today.Year() - age);
        j->ClearCache();
    }
    static bool Lists(const std::vector<CQvnJugador*>& list, const CQvnJugador* j)
    {
        return std::find(list.begin(), list.end(), j) != list.end();
    }
};

} // namespace

TEST_F(QvnScrPlantillaTest, TheFirstRuleThatHoldsNamesTheStatusAndItsColour)
{
    CQvnEquipo* other = OtherClub();
    ASSERT_NE(other, nullptr);
    struct SCase
    {
        const char* what;
        std::function<CQvnJugador*()> make;
        const char* key;
        int r, g, b;
    };
    const SCase cases[] = {
        {"bought from another club",
         [&] {
             CQvnJugador* j = other->GetJugadorPorTitularidad(0);
             Offer(j, m_pClub, CQvnOferta::STATE_ACEPTADA);
             return j;
         },
         "SCR_PLANTILLA_STATUS_NUEVO", 89, 210, 120},
        {"on loan here",
         [&] {
             CQvnJugador* j = Plain(1);
             j->m_iCedente = other->m_iId;
             return j;
         },
         "SCR_PLANTILLA_STATUS_EN_CAL_CEDIDO", 163, 166, 88},
        {"renewal talks",
         [&] {
             CQvnJugador* j = Plain(2);
             Offer(j, m_pClub, CQvnOferta::STATE_ENVIANDO, true);
             return j;
         },
         "SCR_PLANTILLA_STATUS_EVALUANDO", 210, 146, 89},
        {"both lists",
         [&] {
             CQvnJugador* j = Plain(3);
             j->m_bTransferible = true;
             j->m_bCedible = true;
             return j;
         },
         "SCR_PLANTILLA_STATUS_TRANS_CED", 233, 238, 110},
        {"transfer list",
         [&] {
             CQvnJugador* j = Plain(4);
             j->m_bTransferible = true;
             return j;
         },
         "SCR_PLANTILLA_STATUS_TRANSFERIBLE", 88, 114, 166},
        {"loan list",
         [&] {
             CQvnJugador* j = Plain(5);
             j->m_bCedible = true;
             return j;
         },
         "SCR_PLANTILLA_STATUS_CEDIBLE", 180, 149, 231},
        {"youth player in the line-up",
         [&] {
             CQvnJugador* j = Plain(6);
             j->m_bJuvenil = true;
             SetAge(j, 18);
             return j;
         },
         "SCR_PLANTILLA_STATUS_PROMOTED", 89, 210, 120},
        {"36 years old",
         [&] {
             CQvnJugador* j = Plain(7);
             SetAge(j, 36);
             return j;
         },
         "SCR_PLANTILLA_STATUS_RETIRA", 210, 146, 89},
        {"sold to another club",
         [&] {
             CQvnJugador* j = Plain(8);
             Offer(j, other, CQvnOferta::STATE_ACEPTADA);
             return j;
         },
         "SCR_PLANTILLA_STATUS_FICHADO", 210, 145, 89},
        {"last year of contract",
         [&] {
             CQvnJugador* j = Plain(9);
             j->m_iFin = QvnCalendarPort().GetTemporadaActual() + 1;
             return j;
         },
         "SCR_PLANTILLA_STATUS_ABANDONA", 210, 145, 89},
        {"nothing to tell", [&] { return Plain(10); }, "SCR_PLANTILLA_STATUS_DEFAULT", 221, 221, 221},
        // The overlaps the order decides.
        {"on loan here and sold",
         [&] {
             CQvnJugador* j = Plain(11);
             j->m_iCedente = other->m_iId;
             Offer(j, other, CQvnOferta::STATE_ACEPTADA);
             return j;
         },
         "SCR_PLANTILLA_STATUS_EN_CAL_CEDIDO", 163, 166, 88},
        {"a transfer-listed 36-year-old",
         [&] {
             CQvnJugador* j = Plain(12);
             SetAge(j, 36);
             j->m_bTransferible = true;
             return j;
         },
         "SCR_PLANTILLA_STATUS_TRANSFERIBLE", 88, 114, 166},
    };
    CQvnUITablaDescriptorPlantilla squad({}, false);
    for (const SCase& c : cases)
    {
        CQvnJugador* j = c.make();
        CQvEColor colour;
        EXPECT_STREQ(squad.GetStatus(j, colour).c_str(), Translate(c.key)) << c.what;
        EXPECT_NEAR(colour.r * 255.0f, c.r, 0.01f) << c.what;
        EXPECT_NEAR(colour.g * 255.0f, c.g, 0.01f) << c.what;
        EXPECT_NEAR(colour.b * 255.0f, c.b, 0.01f) << c.what;
        EXPECT_EQ(colour.a, 1.0f) << c.what;
    }
}

TEST_F(QvnScrPlantillaTest, APromotedYouthIsListedTwiceAndNamedByTheScreen)
{
    CQvnJugador* youth = Plain(6);
    youth->m_bJuvenil = true;
    SetAge(youth, 18);
    CQvnScrPlantilla* squad = Enter<CQvnScrPlantilla>();
    EXPECT_TRUE(Lists(squad->m_vActual, youth));
    EXPECT_TRUE(Lists(squad->m_vJuveniles, youth));
    EXPECT_TRUE(Lists(squad->m_vProxima, youth)) << "a youth's contract runs until he is 21";
    CQvEColor colour;
    auto* shown = dynamic_cast<CQvnUITablaDescriptorPlantilla*>(squad->m_pTabla->GetDescriptor());
    ASSERT_NE(shown, nullptr);
    EXPECT_STREQ(shown->GetStatus(youth, colour).c_str(), Translate("SCR_PLANTILLA_STATUS_PROMOTED"));
    // On entry the screen being left is still the one shown: the table names its own screen's text.
    EXPECT_STREQ(GetPlayerStatusText(youth).c_str(), Translate("SCR_PLANTILLA_STATUS_PROMOTED"));

    CQvnScrJuveniles* youthScreen = Enter<CQvnScrJuveniles>();
    shown = dynamic_cast<CQvnUITablaDescriptorPlantilla*>(youthScreen->m_pTabla->GetDescriptor());
    ASSERT_NE(shown, nullptr);
    EXPECT_STREQ(shown->GetStatus(youth, colour).c_str(), Translate("SCR_PLANTILLA_STATUS_PROMOTED_JUVENILES"));
    EXPECT_STREQ(GetPlayerStatusText(youth).c_str(), Translate("SCR_PLANTILLA_STATUS_PROMOTED_JUVENILES"));
    EXPECT_FALSE(LuaErrors());
}

TEST_F(QvnScrPlantillaTest, TheListsHoldWhoStaysWhoComesAndTheYouthTeamInLineAndNameOrder)
{
    CQvnEquipo* other = OtherClub();
    ASSERT_NE(other, nullptr);
    CQvnJugador* sold = Plain(0);
    Offer(sold, other, CQvnOferta::STATE_ACEPTADA);
    CQvnJugador* veteran = Plain(1);
    SetAge(veteran, 36);
    veteran->m_bTransferible = true;
    CQvnJugador* loaned = Plain(2);
    loaned->m_iCedente = other->m_iId;
    CQvnJugador* leaving = Plain(3);
    leaving->m_iFin = QvnCalendarPort().GetTemporadaActual() + 1;
    CQvnJugador* staying = Plain(4);
    CQvnJugador* bought = other->GetJugadorPorTitularidad(1);
    Offer(bought, m_pClub, CQvnOferta::STATE_ACEPTADA);
    CQvnJugador* renewed = other->GetJugadorPorTitularidad(2);
    Offer(renewed, m_pClub, CQvnOferta::STATE_ACEPTADA, true);

    CQvnScrPlantilla* screen = Enter<CQvnScrPlantilla>();
    for (CQvnJugador* j : {sold, veteran, loaned, leaving, staying})
        EXPECT_TRUE(Lists(screen->m_vActual, j)) << j->m_uId;
    for (CQvnJugador* j : {sold, veteran, loaned, leaving})
        EXPECT_FALSE(Lists(screen->m_vProxima, j)) << j->m_uId;
    EXPECT_TRUE(Lists(screen->m_vProxima, staying));
    EXPECT_TRUE(Lists(screen->m_vProxima, bought)) << "a signing joins next season";
    EXPECT_FALSE(Lists(screen->m_vActual, bought));
    EXPECT_FALSE(Lists(screen->m_vProxima, renewed)) << "a renewal brings nobody";
    EXPECT_EQ(screen->m_vActual.size(), m_pClub->GetNumJugadores());
    EXPECT_EQ(screen->m_vJuveniles.size(), m_pClub->m_arrJuveniles.count);

    // Line first, then the name byte by byte, then the id: two of one line and one name by id.
    CQvnJugador* a = Plain(5);
    CQvnJugador* b = Plain(6);
    b->m_iPos = a->m_iPos;
    b->m_sNombreL = a->m_sNombreL;
    screen->Refresh();
    for (const std::vector<CQvnJugador*>* list : {&screen->m_vActual, &screen->m_vProxima, &screen->m_vJuveniles})
        EXPECT_TRUE(std::is_sorted(list->begin(), list->end(), [](const CQvnJugador* x, const CQvnJugador* y) {
            if (x->GetPosicion() != y->GetPosicion())
                return x->GetPosicion() < y->GetPosicion();
            const int c = std::strcmp(x->m_sNombreL.c_str(), y->m_sNombreL.c_str());
            return c != 0 ? c < 0 : x->m_uId < y->m_uId;
        }));
    const auto at = [&](const CQvnJugador* j) {
        return std::find(screen->m_vActual.begin(), screen->m_vActual.end(), j) - screen->m_vActual.begin();
    };
    EXPECT_EQ(at(a) < at(b), a->m_uId < b->m_uId);
    EXPECT_FALSE(LuaErrors());
}

TEST_F(QvnScrPlantillaTest, TheFilterShowsEachListAndTheYouthScreenHidesItOnTheYouthList)
{
    CQvnEquipo* other = OtherClub();
    Offer(other->GetJugadorPorTitularidad(1), m_pClub, CQvnOferta::STATE_ACEPTADA);
    CQvnScrPlantilla* screen = Enter<CQvnScrPlantilla>();
    ASSERT_NE(screen->m_pFilter, nullptr);
    EXPECT_TRUE(screen->m_pFilter->m_bVisible);
    EXPECT_EQ(screen->m_pFilter->GetNumOptions(), 2u);
    EXPECT_EQ(screen->m_pFilter->GetSelected(), 0);
    EXPECT_EQ(screen->m_pTabla->GetNumRows(), screen->m_vActual.size());
    EXPECT_EQ(screen->m_pTabla->m_fHeight, 812.0f);
    // The second option, as a click chooses it.
    m_tUI.m_tUI.AddElement(screen);
    CQvEUIElement* next = screen->m_pFilter->GetButton(1);
    const CQvEVector2 p = next->GetAbsPosition(CQvEUIElement::ALIGN_CENTRE);
    m_tUI.Click(p.x, p.y);
    EXPECT_EQ(screen->m_pFilter->GetSelected(), 1);
    EXPECT_EQ(screen->m_pTabla->GetNumRows(), screen->m_vProxima.size());
    m_tUI.m_tUI.RemoveElementNow(screen);

    CQvnScrJuveniles* youth = Enter<CQvnScrJuveniles>();
    EXPECT_FALSE(youth->m_pFilter->m_bVisible);
    EXPECT_FALSE(youth->m_pFilter->m_bEnabled);
    EXPECT_EQ(youth->m_pFilter->GetSelected(), 2);
    const auto rows = static_cast<float>(youth->m_vJuveniles.size());
    EXPECT_EQ(youth->m_pTabla->m_fHeight, rows * 37.0f + 42.0f) << "the youth table grows with its rows";
    youth->Refresh();
    EXPECT_EQ(youth->m_pTabla->GetNumRows(), youth->m_vJuveniles.size()) << "a refresh keeps the youth list";
    EXPECT_FALSE(LuaErrors());
}

TEST_F(QvnScrPlantillaTest, TheRowFillsGetTheOffersAndTheStatusAndAClickPastTheListDoesNothing)
{
    ASSERT_EQ(LuaRun("SEEN = {}\nHEADER = false\n"
                     "UI.TableFills.TableFillRow.CQvnUITablaDescriptorPlantilla = function(row, e, frame, j, n, s)\n"
                     "  if frame then SEEN[row] = tostring(n) .. '|' .. s.text .. '|' .. tostring(s.color.r) end\n"
                     "end\n"
                     "UI.TableFills.TableFillHeader.CQvnUITablaDescriptorPlantilla = function(t, j, n, s)\n"
                     "  HEADER = tostring(n) .. '|' .. s.text .. '|' .. tostring(s.color.r)\n"
                     "end"),
              "");
    CQvnJugador* listed = m_pClub->m_arrJugadores[0];
    listed->m_bTransferible = true;
    CQvnScrPlantilla* screen = Enter<CQvnScrPlantilla>();
    const auto row = std::find(screen->m_vActual.begin(), screen->m_vActual.end(), listed) - screen->m_vActual.begin();
    EXPECT_EQ(LuaEval("SEEN[" + std::to_string(row) + "]").substr(0, 2), "0|");
    EXPECT_NE(LuaEval("SEEN[" + std::to_string(row) + "]").find(Translate("SCR_PLANTILLA_STATUS_TRANSFERIBLE")),
              std::string::npos);

    // An empty youth list: the header's row is past the list and gets the stand-in arguments.
    m_pClub->m_arrJuveniles.SetCount(0);
    for (CQvnJugador* j : m_pClub->m_arrJugadores)
        j->m_bJuvenil = false;
    CQvnScrJuveniles* youth = Enter<CQvnScrJuveniles>();
    EXPECT_EQ(youth->m_pTabla->GetNumRows(), 0u);
    EXPECT_EQ(LuaEval("HEADER"), "0||1");
    // A click on a row the list no longer has opens nothing and throws nothing.
    youth->m_pTabla->GetDescriptor()->OnRowActivate(5);
    EXPECT_FALSE(LuaErrors());
}

TEST_F(QvnScrPlantillaTest, AClickOnARowOpensThePlayersCardAndOnItsOffersCellHisOffersToo)
{
    CQvnEquipo* other = OtherClub();
    CQvnJugador* wanted = Plain(2);
    Offer(wanted, other, CQvnOferta::STATE_EVAL_EQUIPO);
    CQvnScrPlantilla* screen = Enter<CQvnScrPlantilla>();
    m_tUI.m_tUI.AddElement(screen);
    m_tUI.m_tUI.FrameMove(0.0f);
    const auto row = static_cast<uint32_t>(std::find(screen->m_vActual.begin(), screen->m_vActual.end(), wanted) -
                                           screen->m_vActual.begin());
    CQvEUIElement* frame = screen->m_pTabla->GetRow(row);
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->m_aChildren.count, 9u) << "the Lua half's nine cells";
    const auto windows = [] {
        uint32_t cards = 0, offers = 0;
        for (CQvEUIElement* e : g_pQvEUI->m_arrTopLevel)
        {
            cards += dynamic_cast<CQvnPlayerWindow*>(e) ? 1 : 0;
            offers += dynamic_cast<CQvnVerOfertasWin*>(e) ? 1 : 0;
        }
        return std::pair<uint32_t, uint32_t>(cards, offers);
    };
    // On the name: the card alone.
    CQvEVector2 p = frame->m_aChildren[1]->GetAbsPosition(CQvEUIElement::ALIGN_CENTRE);
    m_tUI.Click(p.x, p.y);
    EXPECT_EQ(windows(), std::make_pair(1u, 0u));
    for (uint32_t i = g_pQvEUI->m_arrTopLevel.count; i-- > 0;)
        if (dynamic_cast<CQvnPlayerWindow*>(g_pQvEUI->m_arrTopLevel[i]))
            m_tUI.m_tUI.RemoveElement(g_pQvEUI->m_arrTopLevel[i], true, false);
    // On the offers: the card and his offers.
    p = frame->m_aChildren[7]->GetAbsPosition(CQvEUIElement::ALIGN_CENTRE);
    m_tUI.Click(p.x, p.y);
    EXPECT_EQ(windows().second, 1u);
    m_tUI.m_tUI.RemoveElementNow(screen);
    EXPECT_FALSE(LuaErrors());
}

// Each header of the squad table sorts by its column, the arrow on it; a second click turns the order round
// (the name's header steps through its four orders). The shirt number is a caption only.
TEST_F(QvnScrPlantillaTest, EachHeaderSortsItsColumnBothWaysWithTheArrowOnIt)
{
    CQvnScrPlantilla* screen = Enter<CQvnScrPlantilla>();
    CQvnUITabla* tabla = screen->m_pTabla;
    ASSERT_NE(tabla, nullptr);
    ASSERT_NE(tabla->GetSortArrow(), nullptr);
    EXPECT_EQ(tabla->GetSortArrow()->m_pParent, tabla->FindChild("cabecera_demarcacion"))
        << "the squad comes by position: the arrow starts there";
    const auto rows = [&] {
        std::vector<CQvnJugador*> shown;
        for (uint32_t i = 0; i < tabla->GetNumRows(); ++i)
        {
            const std::string name = tabla->GetRow(i)->m_Name.c_str();
            const std::string prefix = "plantilla_jugador_";
            EXPECT_EQ(name.rfind(prefix, 0), 0u) << name;
            shown.push_back(QvnWorldPort().GetJugador(static_cast<uint32_t>(std::stoul(name.substr(prefix.size())))));
        }
        return shown;
    };
    struct SColumn
    {
        const char* field;
        std::function<double(CQvnJugador*)> value;
        bool firstClickDescending;
    };
    const std::vector<SColumn> columns = {
        {"edad", [](CQvnJugador* j) { return double(j->GetEdad()); }, true},
        {"calidad", [](CQvnJugador* j) { return double(j->GetCalidad(QVN_DEMARCACION_INDEFINIDA, false)); }, true},
        {"ficha", [](CQvnJugador* j) { return double(j->m_iFicha); }, true},
        {"demarcacion",
         [](CQvnJugador* j) {
             return double(CQvnUITablaDescriptorModularJugs::GetDemarcacionOrder(j->GetDemarcacion(0)));
         },
         false},
    };
    for (const SColumn& column : columns)
    {
        CQvEUIElement* header = tabla->FindChild((std::string("cabecera_") + column.field).c_str());
        ASSERT_NE(header, nullptr) << column.field;
        for (const bool again : {false, true})
        {
            header->FireEvent(CQvEUIElement::OnLeftButtonRelease);
            const bool descending = column.firstClickDescending != again;
            const std::vector<CQvnJugador*> shown = rows();
            ASSERT_EQ(shown.size(), screen->m_vActual.size());
            EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end(),
                                       [&](CQvnJugador* a, CQvnJugador* b) {
                                           return descending ? column.value(a) > column.value(b)
                                                             : column.value(a) < column.value(b);
                                       }))
                << column.field << (again ? " again" : "");
            EXPECT_EQ(tabla->GetSortArrow()->m_pParent, header) << column.field;
        }
    }
    // The arrow itself sorts its own column again.
    CQvEUIElement* age = tabla->FindChild("cabecera_edad");
    age->FireEvent(CQvEUIElement::OnLeftButtonRelease);
    const int32_t direction = tabla->GetSortDirection();
    tabla->GetSortArrow()->FireEvent(CQvEUIElement::OnLeftButtonRelease);
    EXPECT_EQ(tabla->GetSortArrow()->m_pParent, age);
    ASSERT_EQ(tabla->GetSortDirection(), 1 - direction);
    const bool up = direction == 1;
    const std::vector<CQvnJugador*> shown = rows();
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end(), [up](CQvnJugador* a, CQvnJugador* b) {
        return up ? a->GetEdad() < b->GetEdad() : a->GetEdad() > b->GetEdad();
    }));
    // The name steps through its four orders: by name, by stars down, by name backwards, by stars up.
    CQvEUIElement* name = tabla->FindChild("cabecera_nombre");
    std::vector<int32_t> directions;
    for (int i = 0; i < 4; ++i)
    {
        name->FireEvent(CQvEUIElement::OnLeftButtonRelease);
        directions.push_back(tabla->GetSortDirection());
    }
    EXPECT_EQ(directions, (std::vector<int32_t>{1, 2, 3, 0}));
    const std::vector<CQvnJugador*> byName = (name->FireEvent(CQvEUIElement::OnLeftButtonRelease), rows());
    EXPECT_TRUE(std::is_sorted(byName.begin(), byName.end(), &CQvnUITablaDescriptorModularJugs::SortByName));
    EXPECT_EQ(tabla->FindChild("cabecera_dorsal"), nullptr);
    EXPECT_FALSE(LuaErrors());
}
