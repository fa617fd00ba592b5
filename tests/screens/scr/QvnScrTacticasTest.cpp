#include <gtest/gtest.h>

#include <algorithm>

#include "Lua/Lua/LuaParams.h"
#include "club/staff/QvnEmpleado.h"
#include "match/MatchFakes.h"
#include "match/states/QvMatchStates.h"
#include "matchsim/QvnPartePartido.h"
#include "screens/scr/TeamScreensWorld.h"
#include "screens/scr/club/QvnScrAlineacion.h"
#include "screens/scr/club/QvnScrTacticas.h"
#include "screens/widgets/QvnUIBoxButton.h"
#include "screens/widgets/inputs/QvnUIInputOption.h"
#include "screens/widgets/pitch/QvnUICampoTacticas.h"
#include "screens/widgets/pitch/QvnUIEsquemasTactica.h"
#include "support/TraceCapture.h"
#include "ui/UITestSupport.h"

namespace {
constexpr const char* kStarter = "JugadorTitular";

// A custom scheme of a goalkeeper and the given numbers of each line, the cells taken from the grid's own lines.
TQvEDArray<TPlayerPos> Scheme(int32_t defenders, int32_t midfielders, int32_t forwards)
{
    TQvEDArray<TPlayerPos> cells;
    cells.Append(TPlayerPos{0, 5});
    int32_t wanted[4] = {0, defenders, midfielders, forwards};
    for (int32_t x = 1; x < CQvnUICampoTacticas::kLines; ++x)
        for (int32_t y = 0; y < CQvnUICampoTacticas::kLanes; ++y)
        {
            const int32_t line = CQvnTactica::GetPosicionFromCasilla(x, y);
            if (line >= 1 && line <= 3 && wanted[line] > 0)
            {
                --wanted[line];
                cells.Append(TPlayerPos{x, y});
            }
        }
    return cells;
}
} // namespace

class QvnScrTacticasTest : public TeamScreensWorld
{
protected:
    CQvnScrTacticas* Screen(const char* name) { return Build(new CQvnScrTacticas(name)); }
    // A row of the screen's starters dropped on another through the table manager.
    static bool Swap(CQvnScrTacticas* screen, uint32_t from, int32_t to)
    {
        return screen->GetTablaManager()->Drop(screen->GetTabla(), from, screen->GetTabla(), to);
    }
    static void PlayScheme(CQvnEquipo* club, const TQvEDArray<TPlayerPos>& cells)
    {
        CQvnTactica& t = club->GetTactica();
        t.m_arrTacticaPers.SetCount(0);
        t.m_arrTacticaPers.Append(cells);
        t.m_uEsquemaPersSel = 0;
        t.m_iNumPredefEsquema = QVN_ESQ_PERSONALIZADO;
    }
};

TEST_F(QvnScrTacticasTest, DuringAMatchTheGoalkeepersRowTakesOnlyAPlayerWhoMayPlay)
{
    const struct
    {
        const char* screen;
        uint32_t from;
        int32_t to;
        bool allowed;
    } cases[] = {
        // During the match: the injured starter into goal, the keeper onto his row, an outfield swap.
        {"Scr_TacticasPartido", 5, 0, false},
        {"Scr_TacticasPartido", 0, 5, false},
        {"Scr_TacticasPartido", 5, 7, true},
        {"Scr_TacticasPartido", 7, 0, true},
        // Before a match too; between matches every swap is free.
        {"Scr_TacticasPrevio", 5, 0, false},
        {"Scr_Tacticas", 5, 0, true},
        {"Scr_Tacticas", 0, 5, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.screen) + " " + std::to_string(c.from) + " -> " + std::to_string(c.to));
        CQvnPartido::DeleteAll();
        ManagerClub(20, true);
        CQvnJugador* injured = At(5);
        Injure(injured);
        CQvnScrTacticas* screen = Screen(c.screen);
        ASSERT_NE(screen->GetTabla(), nullptr);
        CQvnJugador* moved = At(c.from);
        CQvnJugador* target = At(static_cast<uint32_t>(c.to));
        EXPECT_EQ(Swap(screen, c.from, c.to), c.allowed);
        EXPECT_EQ(At(static_cast<uint32_t>(c.to)), c.allowed ? moved : target);
        EXPECT_EQ(At(c.from), c.allowed ? target : moved);
        // The table's rows follow the club's eleven, bound as starters.
        auto* d = static_cast<CTablaDescriptorTacticas*>(screen->GetTabla()->GetDescriptor());
        EXPECT_EQ(d->GetRowObject(static_cast<uint32_t>(c.to))->m_pObject, At(static_cast<uint32_t>(c.to)));
        EXPECT_EQ(d->GetRowObject(static_cast<uint32_t>(c.to))->m_sTypeName, kStarter);
        screen->SetVisible(false);
    }
    EXPECT_TRUE(NoScriptErrors());
}

TEST_F(QvnScrTacticasTest, ABalanceButtonSetsTheRolesAndAHandMadeRoleClearsTheBalance)
{
    ManagerClub(20, false);
    CQvnScrTacticas* screen = Screen("Scr_Tacticas");
    CQvnUIBoxButton* defensive = screen->GetBalanceButton(3);
    ASSERT_NE(defensive, nullptr) << "the Lua half builds the balance buttons";
    EXPECT_EQ(defensive->GetAttr("equilibrio")->m_iValue, 3);
    // A click on the defensive balance: the staff's roles of that balance for every starter.
    const CQvEBox2 box = defensive->GetAbsBox();
    m_tUI.Click((box.min.x + box.max.x) * 0.5f, (box.min.y + box.max.y) * 0.5f);
    EXPECT_EQ(m_pClub->GetTactica().m_iEquilibrioTactica, 3);
    EXPECT_TRUE(defensive->IsSelected());
    EXPECT_EQ(At(0)->m_iRol, E_ROL_PORTERO) << "the goalkeeper stays on his line";
    EXPECT_EQ(CQvnEmpleadoEquipoTecnico::CalcularEquilibrioTactica(m_pClub), 3);
    for (int32_t n : {0, 1, 2, 4})
        EXPECT_FALSE(screen->GetBalanceButton(n)->IsSelected()) << n;

    // A starter selected: the role input lists his demarcation's roles with his own chosen.
    screen->GetTabla()->Select(4, true);
    CQvnUIInputOption* roles = screen->GetInputRol();
    ASSERT_NE(roles, nullptr) << "the Lua half builds the role input";
    ASSERT_TRUE(roles->m_bVisible);
    TQvEDArray<int32_t> allowed;
    CQvnTactica::GetRolesDemarcacion(m_pClub->GetTactica().GetDemarcacionParaIndice(4), allowed);
    ASSERT_EQ(roles->GetOptions().count, allowed.count);
    ASSERT_GE(allowed.count, 2u);
    ASSERT_GE(roles->GetSelected(), 0);
    EXPECT_EQ(allowed[static_cast<uint32_t>(roles->GetSelected())], At(4)->m_iRol);
    // The manager steps to another role by hand: the player takes it, and there is no balance any more.
    const int32_t next = roles->GetSelected() + 1 < static_cast<int32_t>(allowed.count) ? roles->GetSelected() + 1 : 0;
    CQvEUIElement* arrow = next > roles->GetSelected() ? roles->GetRightArrow() : roles->GetLeftArrow();
    const CQvEBox2 a = arrow->GetAbsBox();
    m_tUI.Click((a.min.x + a.max.x) * 0.5f, (a.min.y + a.max.y) * 0.5f);
    EXPECT_EQ(At(4)->m_iRol, allowed[static_cast<uint32_t>(next)]);
    EXPECT_EQ(m_pClub->GetTactica().m_iEquilibrioTactica, E_EQUILIBRIO_TACTICA_SIZE);
    for (int32_t n = 0; n < 5; ++n)
        EXPECT_FALSE(screen->GetBalanceButton(n)->IsSelected()) << n;

    // A script that rewrote the attribute changes nothing.
    defensive->SetAttrNumber("equilibrio", 9);
    CQvnScrTacticas::OnBalanceClicked(defensive, screen);
    EXPECT_EQ(m_pClub->GetTactica().m_iEquilibrioTactica, E_EQUILIBRIO_TACTICA_SIZE);
    EXPECT_TRUE(NoScriptErrors());
}

TEST_F(QvnScrTacticasTest, LeavingTheTacticsBetweenMatchesWarnsOfThinLines)
{
    const struct
    {
        const char* screen;
        int32_t defenders, midfielders, forwards;
        std::vector<uint32_t> messages;
    } cases[] = {
        {"Scr_Tacticas", 1, 5, 4, {1194}},    {"Scr_Tacticas", 2, 5, 3, {}},
        {"Scr_Tacticas", 5, 2, 3, {1195}},    {"Scr_Tacticas", 4, 3, 3, {}},
        {"Scr_Tacticas", 4, 6, 0, {1196}},    {"Scr_Tacticas", 1, 9, 0, {1194, 1196}},
        {"Scr_TacticasPartido", 1, 5, 4, {}}, {"Scr_TacticasPrevio", 4, 6, 0, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.screen) + " " + std::to_string(c.defenders) + "-" + std::to_string(c.midfielders) +
                     "-" + std::to_string(c.forwards));
        CQvnPartido::DeleteAll();
        ManagerClub(20, true);
        const TQvEDArray<TPlayerPos> cells = Scheme(c.defenders, c.midfielders, c.forwards);
        ASSERT_EQ(cells.count, 11u);
        PlayScheme(m_pClub, cells);
        m_pUser->GetSIP()->m_arrMessages.clear();
        m_pUser->GetSIP()->m_mapCooldowns.clear();
        CQvnScrTacticas* screen = Screen(c.screen);
        screen->OnScreenLeave();
        EXPECT_EQ(Messages(), c.messages);
        screen->SetVisible(false);
    }
}

TEST_F(QvnScrTacticasTest, TheLuaHalfBuildsEveryControlTheProgramLooksUp)
{
    ManagerClub(20, false);
    CQvnScrTacticas* screen = Screen("Scr_Tacticas");
    CQvEUIElement* back = screen->FindChild("tactics_back_frame");
    ASSERT_NE(back, nullptr);
    for (const char* name : {"filter_styles", "pers_input", "pers_button", "pers_field", "label_style_desc",
                             "label_pass", "label_shot", "label_dribbling", "label_goalkeeper", "label_rol",
                             "button_total_off", "button_plus_off", "button_off", "button_def", "button_plus_def"})
        EXPECT_NE(back->FindChild(name), nullptr) << name;
    // Without the custom style the instructions and the custom style's input stay hidden.
    EXPECT_FALSE(back->FindChild("pers_input")->m_bVisible);
    EXPECT_TRUE(back->FindChild("label_style_desc")->m_bVisible);
    for (const char* name : {"label_pass", "label_shot", "label_dribbling", "label_goalkeeper", "label_rol"})
        EXPECT_FALSE(back->FindChild(name)->m_bVisible) << name;
    // The custom style chosen in the filter: the club plays it and its input shows.
    auto* filter = dynamic_cast<CQvnUIBoxFilter*>(back->FindChild("filter_styles"));
    ASSERT_NE(filter, nullptr);
    const CQvEBox2 box = filter->GetButton(E_ESTILO_JUEGO_PERSONALIZADO)->GetAbsBox();
    m_tUI.Click((box.min.x + box.max.x) * 0.5f, (box.min.y + box.max.y) * 0.5f);
    EXPECT_EQ(m_pClub->GetTactica().m_iEstiloJuego, E_ESTILO_JUEGO_PERSONALIZADO);
    EXPECT_TRUE(back->FindChild("pers_input")->m_bVisible);
    // A starter's row selected: with the custom style his instruction labels show (the keeper only his own).
    screen->GetTabla()->Select(0, true);
    EXPECT_TRUE(back->FindChild("label_goalkeeper")->m_bVisible);
    EXPECT_FALSE(back->FindChild("label_pass")->m_bVisible);
    screen->GetTabla()->Select(4, true);
    EXPECT_FALSE(back->FindChild("label_goalkeeper")->m_bVisible);
    EXPECT_TRUE(back->FindChild("label_pass")->m_bVisible);
    EXPECT_TRUE(back->FindChild("label_rol")->m_bVisible);
    EXPECT_TRUE(NoScriptErrors());
}

TEST_F(QvnScrTacticasTest, AFigurineMovedOffAPredefinedSchemeMakesACustomOneAndTheChooserSetsTheScheme)
{
    ManagerClub(20, false);
    CQvnScrTacticas* screen = Screen("Scr_Tacticas");
    CQvnUIEsquemasTactica* chooser = screen->GetEsquemas();
    ASSERT_NE(chooser, nullptr);
    CQvnTactica& tactica = m_pClub->GetTactica();
    ASSERT_EQ(tactica.m_iNumPredefEsquema, QVN_ESQPREDEF_442);
    // The pitch tells of its ninth starter standing on another square.
    CQvnUICampoTacticas* pitch = screen->GetCampo();
    CQvnUIFigurineTacticas* moved = nullptr;
    for (CQvnUIFigurineTacticas* f : pitch->m_arrFigurines)
        if (f->m_pJugador == At(9))
            moved = f;
    ASSERT_NE(moved, nullptr);
    moved->m_tCasilla = SQvnCasilla{9, 2};
    pitch->ExecuteCallback("campo_jugador_en_casilla");
    EXPECT_EQ(tactica.m_iNumPredefEsquema, QVN_ESQ_PERSONALIZADO);
    ASSERT_EQ(tactica.GetNumEsquemasPersonalizados(), 1u);
    EXPECT_EQ(chooser->GetNumCustom(), 1u);
    EXPECT_TRUE(chooser->IsCustomMode());
    int32_t x = 0, y = 0;
    tactica.GetCasilla(9, x, y);
    EXPECT_EQ(x, 9);
    EXPECT_EQ(y, 2);
    EXPECT_TRUE(m_pUser->GetParam("tactics")->GetChild("changed_esquemas_personalizados")->GetBool());
    // Moved again while that custom scheme is chosen: it changes, no other is made.
    moved->m_tCasilla = SQvnCasilla{10, 3};
    pitch->ExecuteCallback("campo_jugador_en_casilla");
    EXPECT_EQ(tactica.GetNumEsquemasPersonalizados(), 1u);
    tactica.GetCasilla(9, x, y);
    EXPECT_EQ(x, 10);

    // A predefined scheme chosen in the chooser: the tactic plays it.
    chooser->ShowPredefined();
    CQvnUIBoxButton* button = chooser->GetPredefinedButton(2);
    ASSERT_NE(button, nullptr);
    const CQvEBox2 b = button->GetAbsBox();
    m_tUI.Click((b.min.x + b.max.x) * 0.5f, (b.min.y + b.max.y) * 0.5f);
    EXPECT_EQ(tactica.m_iNumPredefEsquema, chooser->GetEsquema());
    EXPECT_FALSE(chooser->IsCustomMode());
    EXPECT_TRUE(NoScriptErrors());
}

TEST_F(QvnScrTacticasTest, ControlsAScriptLeftOutAreReportedOnceAndTheScreenWorksWithout)
{
    // A Lua half that builds the panel and a balance button of the wrong kind, nothing else.
    ASSERT_EQ(m_tHost.Run("local Scr = UI.Screen('Scr_Tacticas')\n"
                          "function Scr:Init()\n"
                          "  local back = UIElement.New(Vector2.New(164, 600), 765, 355)\n"
                          "  back.name = 'tactics_back_frame'\n"
                          "  local wrong = UIElement.New(0, 0, 50, 20, 'x')\n"
                          "  wrong.name = 'button_off'\n"
                          "  back:AddElement(wrong)\n"
                          "  qvn.GetScreen('Scr_Tacticas'):AddElement(back)\n"
                          "end"),
              "");
    ManagerClub(20, false);
    CTraceCapture trace;
    CQvnScrTacticas* screen = Screen("Scr_Tacticas");
    screen->Init();
    size_t missing = 0, wrong = 0;
    for (const std::string& line : trace.Lines())
    {
        missing += line.find("'input_rol' de su mitad en Lua no existe") != std::string::npos ? 1 : 0;
        wrong += line.find("'button_off' de su mitad en Lua es de otra clase") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(missing, 1u) << "reported once, for two builds";
    EXPECT_EQ(wrong, 1u);
    EXPECT_EQ(screen->GetInputRol(), nullptr);
    EXPECT_EQ(screen->GetBalanceButton(2), nullptr);
    // Selecting, a role change and a swap on the pitch go on without the controls.
    screen->GetTabla()->Select(3, true);
    screen->GetCampo()->ExecuteCallback("rol_changed");
    EXPECT_EQ(m_pClub->GetTactica().m_iEquilibrioTactica, E_EQUILIBRIO_TACTICA_SIZE);
    EXPECT_TRUE(Swap(screen, 3, 4));
    EXPECT_TRUE(NoScriptErrors());
}

// The 3-D match opens the substitution screen over itself; the manager swaps to the line-up of the match, brings a
// substitute on, and his exit takes him back to the match, which books the change.
class QvnScrTacticasMatchTest : public MatchStatesFixture
{
protected:
    void SetUp() override
    {
        MatchStatesFixture::SetUp();
        for (const char* script :
             {"QvnUI.lua", "QvnAlineacion.lua", "screens/QvnScrAlineacion.lua", "screens/QvnScrTacticas.lua"})
            ASSERT_EQ(m_tHost.Run(qvtest::ReadSourceFile(std::string("game/scripts/") + script)), "") << script;
        m_tMatchPort.m_pPartido = &m_tFixture;
        QvnSetMatchPort(&m_tMatchPort);
        for (int i = 0; i < 7; ++i)
            m_pHome->AddJugador(Jugador(QVN_DEMARCACION_DELANTEROCENTRO, {70, 70, 70, 70, 70}, m_pHome->m_iId));
        m_tFixture.RegistrarTitularesIntermedio();
        m_tFixture.SetCambiosRestantes(true, 3);
        for (CQvnUIScreen* s : {static_cast<CQvnUIScreen*>(new CQvnScrTacticas("Scr_TacticasPartido")),
                                static_cast<CQvnUIScreen*>(new CQvnScrAlineacion("Scr_AlineacionPartido"))})
        {
            m_tMain.m_mapScreens[s->m_Name] = s;
            m_tUI.m_tUI.AddElement(s);
        }
    }
    void TearDown() override
    {
        QvnAnim::StopAllHandlers();
        m_tMain.m_mapScreens.clear();
        m_tUI.m_tUI.Release();
        QvnSetMatchPort(nullptr);
        MatchStatesFixture::TearDown();
    }
    // The change the main object has pending, carried out with its exit animation to the end.
    void Switch()
    {
        m_tMain.SetCurrentScreen(CQvEString(m_tMain.m_sNextScreen));
        for (int i = 0; i < 120 && m_tMain.m_bSwitching; ++i)
            QvnAnim::UpdateHandlers(1.0f / 30.0f);
        m_tMain.m_sNextScreen.Clear();
    }

    qvtest::CUIFixture m_tUI;
    SLineupMatchPort m_tMatchPort;
};

TEST_F(QvnScrTacticasMatchTest, ASubstitutionMadeOverTheMatchIsBookedWhenItGoesOn)
{
    StartMatch();
    Play();
    CQvEScreenFade::Get().Reset();
    g_pQvKickOffGameState->m_bPeriodStarted = true;
    ASSERT_TRUE(g_pQvMatchGameState->RequestSubstitution(m_pHome));
    g_pQvMatchGameState->SetSubstitutionWindow(true);
    m_tSim.Update(kFrame);
    ASSERT_STREQ(m_tMain.m_sNextScreen.c_str(), "Scr_TacticasPartido");
    Switch();
    ASSERT_STREQ(m_tMain.GetCurrentScreenName().c_str(), "Scr_TacticasPartido");
    EXPECT_TRUE(m_tMain.m_bPartidoSuspendido);

    // The line-up of the match, as the bar's tab leads there: the first substitute for the ninth starter.
    m_tMain.GoToScreen("Scr_AlineacionPartido");
    Switch();
    auto* lineup = static_cast<CQvnScrAlineacion*>(m_tMain.GetCurrentScreen()->GetElement());
    ASSERT_STREQ(lineup->m_Name.c_str(), "Scr_AlineacionPartido");
    CQvnJugador* off = m_pHome->GetJugadorPorTitularidad(9);
    CQvnJugador* on = m_pHome->GetJugadorPorTitularidad(11);
    ASSERT_TRUE(lineup->GetTablaManager()->Drop(lineup->GetTablaSuplentes(), 0, lineup->GetTablaTitulares(), 9));
    EXPECT_EQ(m_pHome->GetJugadorPorTitularidad(9), on);

    // The manager's Escape over the match calls the substitution screen's exit: back to the match.
    auto* tactics = static_cast<CQvnUIScreen*>(m_tMain.GetScreen(CQvEString("Scr_TacticasPartido"))->GetElement());
    tactics->CallLua("OnScreenExit");
    ASSERT_STREQ(m_tMain.m_sNextScreen.c_str(), "Scr_Simulador");
    // Called again before the change is carried out, it asks for nothing more.
    tactics->CallLua("OnScreenExit");
    EXPECT_TRUE(m_tMain.m_vecScreenStack.empty());
    Switch();
    ASSERT_STREQ(m_tMain.GetCurrentScreenName().c_str(), "Scr_Simulador");

    m_tLog.m_bOn = true;
    // Back on the match it pauses, fades to black and takes the change.
    for (int i = 0; i < 300 && !m_pCamp->m_lstSubstitutionRequests.empty(); ++i)
    {
        CQvEScreenFade::Get().FrameMove(kFrame);
        m_tSim.Update(kFrame);
    }
    EXPECT_FALSE(g_pQvMatchGameState->m_bPaused);
    const TCambios& made = m_tFixture.GetUltimaParte()->GetCambios(true);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].jugadorSale, off);
    EXPECT_EQ(made[0].jugadorEntra, on);
    EXPECT_EQ(m_tFixture.GetCambiosRestantes(true), 2);
    const std::vector<std::string> log = m_tLog.Take();
    EXPECT_NE(std::find(log.begin(), log.end(), "apply"), log.end()) << "the teams take the line-up again";
}
