// The new-game screen: the clubs it offers (the objectives' draws of at most
// two a country from the lowest division, the league filter's clubs
// strongest first, dealt to the two columns), its pages, and, over the
// sample world with the game's scripts, the slots as a user fills them by
// dragging (the profile manager, replacing, cancelling, swapping, freeing a
// slot, the mode buttons) and the managers that continue makes.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "../../game/SeasonWorld.h"
#include "club/QvnEquipo.h"
#include "core/QvEventManager.h"
#include "game/QvnGameOptions.h"
#include "game/QvnProfile.h"
#include "screens/frame/QvnUIMainNavButtons.h"
#include "screens/frame/QvnUIScreenFrame.h"
#include "screens/scr/QvnScrNuevaPartida.h"
#include "screens/tables/QvnTablaManager.h"
#include "screens/tables/QvnUITabla.h"
#include "screens/widgets/QvnUIBoxButton.h"
#include "screens/widgets/inputs/QvnUISelectorEquipo.h"
#include "support/TraceCapture.h"
#include "ui/UITestSupport.h"

namespace {

// Clubs of a country, division and group with the objective and quality a test gives them.
class CFakeClubs
{
public:
    CFakeClubs() { CQvEventManager::Init(); }
    ~CFakeClubs()
    {
        m_vClubs.clear();
        CQvEventManager::Shutdown();
    }
    CQvnEquipo* Add(int32_t country, uint8_t division, int32_t objective, float quality = 0.5f, uint8_t group = 0)
    {
        m_vClubs.push_back(std::make_unique<CQvnEquipo>(static_cast<int32_t>(100 + m_vClubs.size())));
        CQvnEquipo* club = m_vClubs.back().get();
        club->m_iPais = country;
        club->m_uDivision = division;
        club->m_uGroup = group;
        m_mapObjective[club] = objective;
        m_mapQuality[club] = quality;
        m_arrAll.Append(club);
        return club;
    }
    int32_t Objective(CQvnEquipo* c) { return m_mapObjective[c]; }
    float Quality(CQvnEquipo* c) { return m_mapQuality[c]; }

    TQvEDArray<CQvnEquipo*> m_arrAll;

private:
    std::vector<std::unique_ptr<CQvnEquipo>> m_vClubs;
    std::map<CQvnEquipo*, int32_t> m_mapObjective;
    std::map<CQvnEquipo*, float> m_mapQuality;
};

std::vector<CQvnEquipo*> Listed(const TQvEDArray<CQvnEquipo*>& list) { return {list.begin(), list.end()}; }

} // namespace

TEST(QvnScrNuevaPartidaTest, ObjectivesDrawAtMostTwoClubsACountryFromItsLowestDivision)
{
    CFakeClubs f;
    // Country 0 has no third division: three candidates in the second, one in the first.
    CQvnEquipo* a0 = f.Add(0, 1, E_OBJ_PERMANENCIA);
    CQvnEquipo* a1 = f.Add(0, 1, E_OBJ_PERMANENCIA);
    CQvnEquipo* a2 = f.Add(0, 1, E_OBJ_PERMANENCIA);
    f.Add(0, 0, E_OBJ_PERMANENCIA);
    // Country 1 has one: its two third-division clubs, never the second-division one.
    CQvnEquipo* b0 = f.Add(1, 2, E_OBJ_PERMANENCIA, 0.5f, 0);
    CQvnEquipo* b1 = f.Add(1, 2, E_OBJ_PERMANENCIA, 0.5f, 1);
    f.Add(1, 1, E_OBJ_PERMANENCIA);
    // Country 2: one candidate; country 3: none of that objective.
    CQvnEquipo* c0 = f.Add(2, 1, E_OBJ_PERMANENCIA);
    f.Add(2, 1, E_OBJ_PROMOCION);
    f.Add(3, 1, E_OBJ_ZONA_TRANQUILA);

    const std::vector<uint32_t> script = {5, 4, 1, 7, 3};
    size_t next = 0;
    uint32_t draws = 0;
    auto draw = [&] {
        ++draws;
        return script[next++ % script.size()];
    };
    TQvEDArray<CQvnEquipo*> out;
    CQvnScrNuevaPartida::DrawChallengeClubs(
        f.m_arrAll, E_OBJ_PERMANENCIA, {0, 1, 2, 3}, [](int32_t country) { return country == 1; },
        [&](CQvnEquipo* c) { return f.Objective(c); }, draw, out);
    // 5 % 3 and 4 % 2 in country 0, 1 % 2 and 7 % 1 in country 1, 3 % 1 in country 2.
    EXPECT_EQ(Listed(out), (std::vector<CQvnEquipo*>{a2, a0, b1, b0, c0}));
    EXPECT_EQ(draws, 5u) << "no draw for a country without candidates";
    (void)a1;

    TQvEDArray<CQvnEquipo*> left, right;
    CQvnScrNuevaPartida::Deal(out, left, right);
    EXPECT_EQ(Listed(left), (std::vector<CQvnEquipo*>{a2, b1, c0}));
    EXPECT_EQ(Listed(right), (std::vector<CQvnEquipo*>{a0, b0}));
}

TEST(QvnScrNuevaPartidaTest, TheLeagueFilterTakesOneDivisionOrOneGroupStrongestFirst)
{
    CFakeClubs f;
    CQvnEquipo* weak = f.Add(0, 0, 0, 0.5f);
    CQvnEquipo* strong = f.Add(0, 0, 0, 0.9f);
    CQvnEquipo* tie = f.Add(0, 0, 0, 0.5f);
    CQvnEquipo* second = f.Add(0, 1, 0, 0.7f, 3);
    CQvnEquipo* group0 = f.Add(0, 2, 0, 0.6f, 0);
    CQvnEquipo* group1 = f.Add(0, 2, 0, 0.8f, 1);
    f.Add(1, 0, 0, 0.99f);
    struct SCase
    {
        int32_t division, group;
        std::vector<CQvnEquipo*> expected;
    };
    const SCase cases[] = {
        // An equal club goes after those listed before it.
        {0, 0, {strong, weak, tie}},
        // The group counts only in the third division; a negative one is group 0.
        {1, 5, {second}},
        {2, 1, {group1}},
        {2, -3, {group0}},
    };
    for (const SCase& c : cases)
    {
        TQvEDArray<CQvnEquipo*> out;
        CQvnScrNuevaPartida::FilterClubs(
            f.m_arrAll, 0, c.division, c.group, [&](CQvnEquipo* club) { return f.Quality(club); }, out);
        EXPECT_EQ(Listed(out), c.expected) << c.division << " " << c.group;
    }
}

TEST(QvnScrNuevaPartidaTest, PagesShowTenClubsAndTheirButtonsOnlyWhereThereIsAnotherPage)
{
    qvtest::CUIFixture ui;
    CFakeClubs f;
    CQvnScrNuevaPartida screen;
    screen.m_pBtnPrev = new CQvnUIBoxButton();
    screen.m_pBtnNext = new CQvnUIBoxButton();
    screen.AddElement(screen.m_pBtnPrev);
    screen.AddElement(screen.m_pBtnNext);
    struct SCase
    {
        uint32_t clubs, page;
        bool prev, next;
        uint32_t leftRows, rightRows;
    };
    const SCase cases[] = {
        {10, 0, false, false, 5, 5}, {11, 0, false, true, 5, 5}, {11, 1, true, false, 1, 0}, {13, 1, true, false, 2, 1},
        {20, 0, false, true, 5, 5},  {20, 1, true, false, 5, 5}, {21, 1, true, true, 5, 5},  {21, 2, true, false, 1, 0},
    };
    for (const SCase& c : cases)
    {
        TQvEDArray<CQvnEquipo*> clubs, left, right;
        for (uint32_t i = 0; i < c.clubs; ++i)
            clubs.Append(f.Add(0, 0, 0));
        CQvnScrNuevaPartida::Deal(clubs, left, right);
        CQvnUISelEquipoDescriptor leftColumn(left, {}, &screen, true);
        CQvnUISelEquipoDescriptor rightColumn(right, {}, &screen, false);
        screen.m_bDesafio = false;
        screen.m_uFilteredCount = c.clubs;
        screen.m_uPage = c.page;
        screen.UpdatePageButtons();
        EXPECT_EQ(screen.m_pBtnPrev->m_bVisible, c.prev) << c.clubs << " page " << c.page;
        EXPECT_EQ(screen.m_pBtnNext->m_bVisible, c.next) << c.clubs << " page " << c.page;
        EXPECT_EQ(screen.m_pBtnNext->m_bEnabled, c.next) << c.clubs << " page " << c.page;
        EXPECT_EQ(leftColumn.GetNumFilas(), c.leftRows) << c.clubs << " page " << c.page;
        EXPECT_EQ(rightColumn.GetNumFilas(), c.rightRows) << c.clubs << " page " << c.page;
        // Page p shows the entries 5p to 5p + 4 of each column.
        EXPECT_EQ(leftColumn.RowClub(0), c.leftRows ? left[5 * c.page] : nullptr);
        // Challenge mode has no pages.
        screen.m_bDesafio = true;
        screen.UpdatePageButtons();
        EXPECT_FALSE(screen.m_pBtnPrev->m_bVisible || screen.m_pBtnNext->m_bVisible);
    }
    // A column of ten has nothing on page 2 (nor past it).
    TQvEDArray<CQvnEquipo*> ten;
    for (int i = 0; i < 10; ++i)
        ten.Append(f.Add(0, 0, 0));
    CQvnUISelEquipoDescriptor column(ten, {}, &screen, true);
    screen.m_bDesafio = false;
    for (uint32_t page : {2u, 3u})
    {
        screen.m_uPage = page;
        EXPECT_EQ(column.GetNumFilas(), 0u) << page;
    }
}

TEST(QvnScrNuevaPartidaTest, ACardShowsItsClubsDivisionOrTheSurprise)
{
    qvtest::CUIFixture ui;
    EXPECT_STREQ(CQvnUISelectorEquipo::DivisionKey(0), "SCR_MAPA_EQUIPOS_DIVISION_1");
    EXPECT_STREQ(CQvnUISelectorEquipo::DivisionKey(1), "SCR_MAPA_EQUIPOS_DIVISION_2");
    EXPECT_STREQ(CQvnUISelectorEquipo::DivisionKey(2), "SCR_MAPA_EQUIPOS_DIVISION_3");
    CQvETranslateTable::Get().Insert("SCR_MAPA_EQUIPOS_DIVISION_3", "Tercera");
    CQvETranslateTable::Get().Insert("SCR_NPARTIDA_EQUIPO_SORPRESA", "Sorpresa");
    CFakeClubs f;
    CQvnEquipo* club = f.Add(0, 2, E_OBJ_PROMOCION);
    club->m_sNombreLargo = "Club Tres";
    auto texts = [](CQvEUIElement* card) {
        std::vector<std::string> all;
        for (CQvEUIElement* child : card->m_aChildren)
            all.push_back(child->m_Caption.c_str());
        return all;
    };
    CQvnUISelectorEquipo card(club);
    card.Build(false, false);
    const std::vector<std::string> shown = texts(&card);
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Tercera"), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Club Tres"), shown.end());
    // The mirrored card of the right column.
    EXPECT_EQ(card.m_aChildren[0]->GetState("on")->m_uPaint, CQvEUIImage::E_BITMAP_MIRROR_X);
    CQvnEquipo surprise(-1);
    CQvnUISelectorEquipo blank(&surprise);
    EXPECT_EQ(texts(&blank), (std::vector<std::string>{"", "Sorpresa"}));
    CQvETranslateTable::Get().Clear();
}

namespace {

// The sample world's new game with the game's scripts, the interface and the new-game screen on it.
class QvnScrNuevaPartidaWorldTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QvnGameOptions() = SQvnGameOptions();
        CSeasonWorld::Reseed(7);
        m_pWorld = std::make_unique<CSeasonWorld>();
        ReadTranslateTable((CSeasonWorld::kGame + "/text/TranslateTableStart.esp").c_str());
        QvnStartUpScreens();
        Main().StartNewGame();
        Main().m_mapScreens["Scr_NuevaPartida"] = &m_tScreen;
        m_tScreen.Init();
        ASSERT_NE(m_tScreen.m_pTablaManager, nullptr);
    }
    void TearDown() override
    {
        // The bar leaves the screen before the screen's elements go, as a change of screen takes it.
        QvnShutDownScreens();
        m_tScreen.RemoveWindows();
        m_tUI.m_tUI.FrameMove(0.0f);
        Main().m_mapScreens.clear();
        Main().RemoveAllUsers();
        CQvnProfile::InvalidateList();
        m_pWorld.reset();
        QvnGameOptions() = SQvnGameOptions();
        EXPECT_EQ(m_tTrace.Count("Lua> ERROR"), 0u) << "the Lua half ran without errors";
    }
    CQvnMain& Main() { return m_pWorld->Main(); }
    CQvnUITabla* Left() { return m_tScreen.m_apTeamTables[0]; }
    CQvnUITabla* Slot(uint32_t i) { return m_tScreen.m_apSlotTables[i]; }
    CQvnTablaManager& Tables() { return *m_tScreen.m_pTablaManager; }
    CQvnEquipo* LeftClub(uint32_t row)
    {
        return static_cast<CQvnUISelEquipoDescriptor*>(Left()->GetDescriptor())->RowClub(row);
    }
    // The profile manager the Lua half opened, at the interface's top level.
    CQvEUIElement* ProfileManager() { return g_pQvEUI->FindElement("ProfileManager"); }
    // A listed profile of that name, chosen in the open profile manager as its button does.
    void Choose(const char* name)
    {
        CQvnProfile::SSaveprofileData* entry = CQvnProfile::NewSaveprofile(name);
        ASSERT_NE(entry, nullptr);
        CQvEUIElement* manager = ProfileManager();
        ASSERT_NE(manager, nullptr);
        manager->SetAttr("selected", entry->tHeader.uuid);
        manager->ExecuteCallback("selected");
    }
    // Drags the left column's row into the slot and chooses a new profile for it.
    void Fill(uint32_t row, uint32_t slot, const char* profile)
    {
        ASSERT_TRUE(Tables().Drop(Left(), row, Slot(slot), 0));
        Choose(profile);
        m_tUI.m_tUI.FrameMove(0.0f);
    }

    CTraceCapture m_tTrace{1 << 22, 0x4000000};
    qvtest::CUIFixture m_tUI;
    CSeasonHome m_tHome;
    std::unique_ptr<CSeasonWorld> m_pWorld;
    CQvnScrNuevaPartida m_tScreen;
};

} // namespace

TEST_F(QvnScrNuevaPartidaWorldTest, TheScreenOpensOnTheClubsAvoidingRelegationInChallengeMode)
{
    EXPECT_TRUE(m_tScreen.m_bDesafio);
    ASSERT_NE(m_tScreen.m_pObjectiveFilter, nullptr) << "the Lua half builds the filters";
    EXPECT_EQ(m_tScreen.m_pObjectiveFilter->GetSelected(), 2);
    ASSERT_NE(m_tScreen.m_pLeagueFilter, nullptr);
    EXPECT_FALSE(m_tScreen.m_pLeagueFilter->m_bVisible);
    EXPECT_FALSE(m_tScreen.m_pBtnPrev->m_bVisible || m_tScreen.m_pBtnNext->m_bVisible);
    // The Lua half's mode buttons above the slots, its filter above the columns.
    ASSERT_NE(m_tScreen.m_pBtnDesafio, nullptr);
    EXPECT_EQ(m_tScreen.m_pBtnDesafio->m_vPos.x, 158.0f);
    EXPECT_EQ(m_tScreen.m_pObjectiveFilter->m_vPos.x, 598.0f);
    // At most two clubs a country, and the surprise club once.
    std::map<int32_t, int> perCountry;
    int surprises = 0;
    for (uint32_t side = 0; side < 2; ++side)
        for (CQvnEquipo* club :
             static_cast<CQvnUISelEquipoDescriptor*>(m_tScreen.m_apTeamTables[side]->GetDescriptor())->m_arrChallenge)
        {
            if (club->m_iId == -1)
                ++surprises;
            else
            {
                ++perCountry[club->m_iPais];
                EXPECT_EQ(club->GetObjetivo(), E_OBJ_PERMANENCIA);
            }
        }
    EXPECT_EQ(surprises, 1);
    for (const auto& [country, n] : perCountry)
        EXPECT_LE(n, 2) << country;
    EXPECT_EQ(Main().m_vecUsers.size(), 0u);
}

TEST_F(QvnScrNuevaPartidaWorldTest, SlotsAreFilledReplacedSwappedAndFreedByDragging)
{
    m_tScreen.SetMode(false);
    ASSERT_GE(Left()->GetNumRows(), 4u) << "the first division of the first country";
    CQvnEquipo* a = LeftClub(0);
    CQvnEquipo* b = LeftClub(1);
    CQvnEquipo* c = LeftClub(2);
    CQvnEquipo* d = LeftClub(3);

    // Only the first slot takes a club while all are free; the later ones wait, disabled.
    EXPECT_FALSE(Tables().Drop(Left(), 0, Slot(1), 0));
    EXPECT_FALSE(Slot(1)->m_bEnabled);
    // A drop into a free slot asks for the profile; closing it without a choice frees the slot again.
    ASSERT_TRUE(Tables().Drop(Left(), 0, Slot(0), 0));
    ASSERT_NE(ProfileManager(), nullptr);
    EXPECT_EQ(m_tScreen.GetSlotTeam(0), a);
    ProfileManager()->ExecuteCallback("close");
    m_tUI.m_tUI.FrameMove(0.0f);
    EXPECT_EQ(ProfileManager(), nullptr);
    EXPECT_EQ(m_tScreen.GetSlotTeam(0), nullptr);
    EXPECT_FALSE(QvnMainNavigation().m_pNavButtons->GetContinueButton()->m_bEnabled);

    Fill(0, 0, "ANA");
    const CQvEString ana = m_tScreen.GetSlotProfile(0);
    EXPECT_FALSE(ana.IsEmpty());
    EXPECT_EQ(ProfileManager(), nullptr);
    // A club in a slot is no longer draggable from its column.
    EXPECT_FALSE(Left()->GetDescriptor()->CanDragRow(0));
    // A second club dropped on a filled slot replaces the first without asking.
    ASSERT_TRUE(Tables().Drop(Left(), 3, Slot(0), 0));
    EXPECT_EQ(ProfileManager(), nullptr);
    EXPECT_EQ(m_tScreen.GetSlotTeam(0), d);
    EXPECT_EQ(m_tScreen.GetSlotProfile(0), ana);
    Fill(1, 1, "BEA");
    Fill(2, 2, "CIRO");
    EXPECT_EQ(m_tScreen.CountFilledSlots(), 3u);
    EXPECT_TRUE(Slot(3)->m_bEnabled) << "the first free slot";

    // A slot's club dropped on another slot is refused; dropped on a free club's row the two trade places.
    EXPECT_FALSE(Tables().Drop(Slot(0), 0, Slot(1), 0));
    EXPECT_EQ(m_tScreen.GetSlotTeam(1), b);
    ASSERT_TRUE(Tables().Drop(Slot(0), 0, Left(), 0));
    EXPECT_EQ(m_tScreen.GetSlotTeam(0), a);
    EXPECT_TRUE(Left()->GetDescriptor()->CanDragRow(3)) << "d is free again";

    // A chosen club that is in no slot (a stale row) trades nothing.
    SRowObject stale;
    stale.m_sTypeName = "EquipoElegido";
    stale.m_pObject = d;
    EXPECT_FALSE(Left()->GetDescriptor()->DropOnRow(3, &stale));
    EXPECT_EQ(m_tScreen.GetSlotTeam(0), a);
    EXPECT_FALSE(m_tScreen.m_bSwapPending);

    // Dragged out of every table, slot 0's club leaves; the slots after it move up with their profiles.
    const CQvEString bea = m_tScreen.GetSlotProfile(1);
    const CQvEString ciro = m_tScreen.GetSlotProfile(2);
    Tables().Drop(Slot(0), 0, nullptr, -1);
    EXPECT_EQ(m_tScreen.GetSlotTeam(0), b);
    EXPECT_EQ(m_tScreen.GetSlotTeam(1), c);
    EXPECT_EQ(m_tScreen.GetSlotTeam(2), nullptr);
    EXPECT_EQ(m_tScreen.GetSlotProfile(0), bea);
    EXPECT_EQ(m_tScreen.GetSlotProfile(1), ciro);
    EXPECT_TRUE(m_tScreen.GetSlotProfile(2).IsEmpty());
    EXPECT_TRUE(QvnMainNavigation().m_pNavButtons->GetContinueButton()->m_bEnabled);

    // The other mode empties every slot and keeps the profiles; its own button does nothing.
    m_tScreen.m_pBtnManager->FireEvent(CQvEUIElement::OnLeftButtonRelease);
    EXPECT_EQ(m_tScreen.GetSlotTeam(0), b);
    m_tScreen.m_pBtnDesafio->FireEvent(CQvEUIElement::OnLeftButtonRelease);
    EXPECT_TRUE(m_tScreen.m_bDesafio);
    EXPECT_EQ(m_tScreen.CountFilledSlots(), 0u);
    EXPECT_EQ(m_tScreen.GetSlotProfile(0), bea);
    EXPECT_EQ(m_tScreen.GetSlotProfile(1), ciro);
    EXPECT_TRUE(m_tScreen.m_pBtnDesafio->IsSelected());
    EXPECT_FALSE(m_tScreen.m_pBtnManager->IsSelected());
}

TEST_F(QvnScrNuevaPartidaWorldTest, ContinueMakesTheManagersInSlotOrderAndBackFreesTheSurprise)
{
    m_tScreen.SetMode(false);
    CQvnEquipo* a = LeftClub(0);
    CQvnEquipo* b = LeftClub(1);
    Fill(0, 0, "ANA");
    Fill(1, 1, "BEA");
    // The profile manager never offers a profile another slot holds.
    ASSERT_TRUE(Tables().Drop(Left(), 2, Slot(2), 0));
    for (uint32_t slot : {0u, 1u})
    {
        lua_State* L = g_pLuaVM->GetState();
        lua_getglobal(L, "Scr_NuevaPartida");
        lua_getfield(L, -1, "uuids");
        for (int i = 1; i <= static_cast<int>(lua_objlen(L, -1)); ++i)
        {
            lua_rawgeti(L, -1, i);
            EXPECT_STRNE(lua_tostring(L, -1), m_tScreen.GetSlotProfile(slot).c_str());
            lua_pop(L, 1);
        }
        lua_pop(L, 2);
    }
    ProfileManager()->ExecuteCallback("close");
    // The surprise club in the third slot becomes a club without a manager.
    m_tScreen.SetSlotTeam(2, m_tScreen.m_pSurpriseTeam);
    CQvnProfile::SSaveprofileData* ciro = CQvnProfile::NewSaveprofile("CIRO");
    m_tScreen.SetSlotProfile(2, CQvEString(ciro->tHeader.uuid));

    m_tScreen.OnScreenContinue();
    EXPECT_EQ(m_tScreen.m_pSurpriseTeam, nullptr) << "continue frees the surprise club";
    ASSERT_EQ(Main().m_vecUsers.size(), 3u);
    const char* const names[] = {"ANA", "BEA", "CIRO"};
    for (uint32_t i = 0; i < 3; ++i)
    {
        CQvnUser* user = Main().m_vecUsers[i];
        CQvnEquipo* club = user->GetEquipo();
        ASSERT_NE(club, nullptr) << i;
        EXPECT_EQ(club->GetUser(), user);
        EXPECT_TRUE(club->IsUserManaged());
        EXPECT_EQ(club->m_iMaxTratamientoSize, 12);
        EXPECT_EQ(user->m_fNivelManager, static_cast<float>(club->GetTipo()));
        EXPECT_STREQ(user->m_sName.c_str(), names[i]);
        ASSERT_NE(user->m_pProfile, nullptr);
        EXPECT_NE(user->m_pProfile->GetCurrentCycle(), nullptr);
        EXPECT_FALSE(user->m_bDesafio);
    }
    EXPECT_EQ(Main().m_vecUsers[0]->GetEquipo(), a);
    EXPECT_EQ(Main().m_vecUsers[1]->GetEquipo(), b);
    EXPECT_NE(Main().m_vecUsers[2]->GetEquipo(), a);
    EXPECT_EQ(Main().m_vecCycles.size(), 3u);
    EXPECT_TRUE(CQvnProfile::Exists("ANA")) << "a new profile is written";

    // Back from a fresh entry: the title, the league list and the surprise club gone.
    Main().RemoveAllUsers();
    m_tScreen.Init();
    ASSERT_NE(m_tScreen.m_pSurpriseTeam, nullptr);
    EXPECT_TRUE(m_tScreen.OnBackKey());
    EXPECT_STREQ(Main().m_sNextScreen.c_str(), "Scr_PantallaInicio");
    EXPECT_EQ(m_tScreen.m_pSurpriseTeam, nullptr);
    EXPECT_EQ(m_tScreen.m_arrLeagueTeams.count, 0u);
}

TEST(QvnScrNuevaPartidaTest, WithoutItsLuaHalfTheScreenStillBuildsAndMaxUsersIsCutToTheSlots)
{
    CTraceCapture trace;
    qvtest::CUIFixture ui;
    CQvnMain main;
    g_pQvnMain = &main;
    main.m_iMaxUsers = 12;
    {
        CQvnScrNuevaPartida screen;
        screen.Init();
        screen.Init();
        EXPECT_EQ(screen.GetMaxUsers(), 10u);
        EXPECT_EQ(trace.Count("max_users 12"), 2u);
        // Each missing element of the Lua half is reported once a run; the tables are there all the same.
        for (const char* name : {"'league_filter'", "'objective_filter'", "'desafio_button'", "'manager_button'"})
            EXPECT_LE(trace.Count(name), 1u) << name;
        EXPECT_NE(screen.m_apTeamTables[0], nullptr);
        EXPECT_NE(screen.m_apSlotTables[9], nullptr);
        // A mode button that is missing leaves its mode unreached; the screen goes on.
        screen.SetMode(false);
        EXPECT_FALSE(screen.m_bDesafio);
        screen.RemoveWindows();
        ui.m_tUI.FrameMove(0.0f);
    }
    g_pQvnMain = nullptr;
}
