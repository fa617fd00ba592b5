#pragma once
// The sample world with the game's scripts and texts, one manager (Ana Gil at
// club 1001), the interface and the screens' frame, for the tests of the
// match-day screens: the screens under test are registered in the main
// object and shown through its real switch; the scripts' errors are caught.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../../game/SeasonWorld.h"
#include "assistant/QvnSIP.h"
#include "game/QvnGameOptions.h"
#include "matchsim/FixtureCompetitionCalls.h"
#include "platform/win/DebugOutput.h"
#include "screens/frame/QvnUIScreen.h"
#include "screens/frame/QvnUIScreenFrame.h"
#include "screens/scr/QvnScrTest.h"
#include "screens/scr/match/QvnScrCortinilla.h"
#include "ui/QvnAnim.h"
#include "ui/UITestSupport.h"

namespace matchday {

inline std::vector<std::string>& LuaErrors()
{
    static std::vector<std::string> s_vErrors;
    return s_vErrors;
}
inline void CatchLuaErrors(const char* text)
{
    if (text && std::strstr(text, "ERROR"))
        LuaErrors().push_back(text);
}

// A knock-out competition whose ties stay level at every stage: after regular time extra time, after it the
// shoot-out, then played. It counts the calls it gets while it stands in for the competitions.
class CLevelCup : public qvtest::CFixtureCompetitionCalls
{
public:
    CLevelCup() { s_iCalls = 0; }
    bool Tiene(const CQvnPartido*) override { return true; }
    void OnJugado(CQvnPartido* fixture) override
    {
        ++s_iCalls;
        switch (fixture->GetEstado())
        {
        case 2: fixture->SetEstado(3, true); break;
        case 3: fixture->SetEstado(4, true); break;
        case 4: fixture->SetEstado(CQvnPartido::ESTADO_JUGADO, false); break;
        case CQvnPartido::ESTADO_JUGADO: break;
        default: fixture->SetEstado(2, true); break;
        }
    }
    bool Terminada(const CQvnPartido*) override { return false; }

    static inline int s_iCalls = 0;
};

class CMatchDayWorld : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LuaErrors().clear();
        m_pfnPreviousSink = plat::SetDebugOutputSink(&CatchLuaErrors);
        QvnGameOptions() = SQvnGameOptions();
        CSeasonWorld::Reseed(11);
        m_pWorld = std::make_unique<CSeasonWorld>();
        for (const char* table : {"TranslateTableScreens.esp", "TranslateTableSIP.esp", "TranslateTableMatchDay.esp"})
            ReadTranslateTable((CSeasonWorld::kGame + "/text/" + table).c_str());
        CQvnSIP::Init();
        QvnStartUpScreens();
        ASSERT_TRUE(m_pWorld->NewGame(11));
        // Showing a screen that is shown already passes through the curtain.
        Register(m_tCurtain);
        // A first screen, which unlocks itself as the title does: the screens under test come in by the
        // switch between two screens.
        Register(m_tFirst);
        Show("Scr_Test");
        m_tFirst.Unlock();
        Main().SetCurrentUser(Main().m_vecUsers[0]);
    }
    void TearDown() override
    {
        if (CQvEUIElement* window = g_pQvEUI->FindElement("penalties"))
            g_pQvEUI->RemoveElement(window, true, false);
        // The screens are the test's: out of the screens' frame before it goes, their elements deleted.
        for (auto& [name, screen] : Main().m_mapScreens)
            if (CQvEUIElement* element = screen ? screen->GetElement() : nullptr)
            {
                if (element->m_pParent)
                    element->m_pParent->RemoveElement(element);
                screen->RemoveWindows();
            }
        QvnShutDownScreens();
        QvnAnim::StopAllHandlers();
        m_tUI.m_tUI.FrameMove(0.0f);
        Main().m_mapScreens.clear();
        Main().RemoveAllUsers();
        m_pWorld.reset();
        CQvnSIP::ClearDefinitions();
        QvnGameOptions() = SQvnGameOptions();
        plat::SetDebugOutputSink(m_pfnPreviousSink);
        EXPECT_EQ(LuaErrors(), std::vector<std::string>()) << "the Lua halves ran without errors";
    }

    CQvnMain& Main() { return m_pWorld->Main(); }
    CQvnUser* Manager() { return Main().m_vecUsers[0]; }
    CQvnEquipo* Club() { return Main().GetEquipo(CSeasonWorld::kClub); }

    void Register(CQvnUIScreen& screen) { Main().m_mapScreens[screen.m_Name] = &screen; }

    // The manager's first league fixture, made his match of the day as the day loop makes it (its first half
    // created, no step of the day left waiting).
    CQvnPartido* ManagersLeagueFixture()
    {
        CQvnPartido* first = nullptr;
        for (int32_t i = 0; i < CQvnPartido::GetCount(); ++i)
            if (CQvnPartido* p = CQvnPartido::Get(i);
                p && (p->GetFlags() & CQvnPartido::FLAG_LIGA) &&
                (p->GetEquipoLocalId() == CSeasonWorld::kClub || p->GetEquipoVisitanteId() == CSeasonWorld::kClub) &&
                (!first || p->GetFecha() < first->GetFecha()))
                first = p;
        if (!first)
            return nullptr;
        first->PlayPartido();
        Main().m_lstEventos.clear();
        Main().m_pPartidoActual = first;
        return first;
    }

    // Runs the game's frames (the switch, the interface, the animations) until no change of screen is left.
    void Pump(int frames = 400)
    {
        for (int f = 0; f < frames; ++f)
        {
            Main().FrameMove(0.05f);
            m_tUI.m_tUI.FrameMove(0.05f);
            QvnAnim::RunSequencers(0.05f);
            if (Main().m_sNextScreen.IsEmpty() && !Main().m_bSwitching && !Main().m_bDayLoop)
                return;
        }
    }
    // The screen asked for and shown.
    void Show(const char* name)
    {
        Main().GoToScreen(name);
        Pump();
    }

    CQvnScrCortinilla m_tCurtain;
    CQvnScrTest m_tFirst;
    qvtest::CUIFixture m_tUI;
    CSeasonHome m_tHome;
    std::unique_ptr<CSeasonWorld> m_pWorld;
    plat::DebugOutputSink m_pfnPreviousSink = nullptr;
};

} // namespace matchday
