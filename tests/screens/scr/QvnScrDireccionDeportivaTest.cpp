// The sporting director's offers over the sample world with the game's
// scripts: which entry each row shows, the first free row and its big
// buttons, the row's money and club blocks by what the club knows, the
// squad-size rule behind an analysis's offer button, the cancel with and
// without its dialog, the events window, the team map for a new entry, and
// every entry reachable however many there are.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "MarketTestWorld.h"
#include "assistant/QvnAssistantView.h"
#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "club/QvnMoney.h"
#include "club/offers/QvnOferta.h"
#include "club/ports/QvnCalendarPort.h"
#include "club/staff/QvnDirectorDeportivo.h"
#include "core/QvETranslate.h"
#include "screens/QvnUI.h"
#include "screens/scr/QvnScrDireccionDeportiva.h"
#include "screens/scr/QvnScrMapaEquipos.h"
#include "screens/tables/QvnUITabla.h"
#include "screens/widgets/QvnUIScrollFrame.h"
#include "screens/windows/QvnOfertaWindow.h"
#include "screens/windows/QvnTransferRules.h"
#include "screens/windows/QvnUIDialog.h"
#include "ui/QvEUI.h"

namespace {

struct SDirectorDialogs : IQvnAssistantView
{
    void ShowDialog(const CQvEString& text, int32_t category) override { said.emplace_back(text.c_str(), category); }
    std::vector<std::pair<std::string, int32_t>> said;
};

class QvnScrDireccionDeportivaTest : public MarketWorld
{
protected:
    void SetUp() override
    {
        MarketWorld::SetUp();
        for (const char* table : {"/text/TranslateTableDirector.esp", "/text/TranslateTableTransfers.esp"})
            ReadTranslateTable((CSeasonWorld::kGame + table).c_str());
        // The team map a big button pushes.
        Main().m_mapScreens[m_tMap.m_Name] = &m_tMap;
        m_pSavedView = &QvnAssistantView();
        QvnSetAssistantView(&m_tDialogs);
        ASSERT_NE(Director(), nullptr);
        for (const auto& [id, j] : Main().m_mapJugadores)
            if (j->m_iEquipo != CSeasonWorld::kClub && j->m_iEquipo != 0 && j->m_iFicha > 0 && m_vOthers.size() < 12)
            {
                j->m_bTransferible = false;
                j->m_bCedible = false;
                m_vOthers.push_back(j);
            }
        ASSERT_EQ(m_vOthers.size(), 12u);
        Show(m_tScreen);
        Main().m_sCurrentScreen = m_tScreen.m_Name;
    }
    void TearDown() override
    {
        for (CQvnJugador* j : m_vOthers)
            j->RemoveOfertas(true);
        QvnSetAssistantView(m_pSavedView);
        MarketWorld::TearDown();
    }
    CQvnEmpleadoDirectorDeportivo* Director()
    {
        return dynamic_cast<CQvnEmpleadoDirectorDeportivo*>(User()->GetEmpleado(E_DIRECTOR_DEPORTIVO));
    }
    // An entry of the manager's club for the player, in that state.
    CQvnOferta* Offer(CQvnJugador* j, int32_t state, bool analysis = false, bool loan = false)
    {
        auto* o = new CQvnOferta;
        o->m_uEquipo = static_cast<uint32_t>(CSeasonWorld::kClub);
        o->m_bAnalisis = analysis;
        o->m_bCesion = loan;
        j->AddOferta(o, false);
        o->m_iState = state;
        return o;
    }
    void Build()
    {
        m_tScreen.RemoveAllElements(true);
        m_tScreen.Init();
        Frame();
    }
    CQvnUITablaDescOfertas* Table() const
    {
        return dynamic_cast<CQvnUITablaDescOfertas*>(m_tScreen.m_pTabla->GetDescriptor());
    }
    CQvEUIElement* Find(const std::string& name) { return m_tScreen.FindChild(name.c_str()); }
    CQvEUIElement* InRow(uint32_t row, const char* name) const
    {
        CQvEUIElement* r = m_tScreen.m_pTabla->GetRow(row);
        return r ? r->FindChild(name) : nullptr;
    }
    std::string CaptionIn(uint32_t row, const char* block, const char* name = "valor") const
    {
        CQvEUIElement* b = InRow(row, block);
        CQvEUIElement* e = b ? b->FindChild(name) : nullptr;
        return e ? e->m_Caption.c_str() : "(none)";
    }
    static void Click(CQvEUIElement* e)
    {
        ASSERT_NE(e, nullptr);
        e->ExecuteCallbackSlot(CQvEUIElement::OnLeftButtonRelease);
    }
    CQvnUIDialog* CancelDialog() const
    {
        return dynamic_cast<CQvnUIDialog*>(m_tUI.m_tUI.FindElement("oferta_cancelar_dialogo"));
    }
    // The captions under the element, in tree order, one space apart (an explanation is laid out word by word).
    static void Words(const CQvEUIElement* e, std::string& out)
    {
        if (!e->m_Caption.IsEmpty())
            out += std::string(out.empty() ? "" : " ") + e->m_Caption.c_str();
        for (const CQvEUIElement* child : e->m_aChildren)
            Words(child, out);
    }
    static bool HasText(const CQvEUIElement* e, const char* text)
    {
        std::string words;
        Words(e, words);
        return words.find(text) != std::string::npos;
    }
    std::vector<CQvnOferta*> ClubOffers() const { return {Club()->m_arrOfertas.begin(), Club()->m_arrOfertas.end()}; }
    CQvnEquipo* Club() const { return m_pWorld->Main().m_vecUsers.front()->GetEquipo(); }

    SDirectorDialogs m_tDialogs;
    IQvnAssistantView* m_pSavedView = nullptr;
    std::vector<CQvnJugador*> m_vOthers;
    CQvnScrDireccionDeportiva m_tScreen;
    CQvnScrMapaEquipos m_tMap;
};

} // namespace

TEST_F(QvnScrDireccionDeportivaTest, AcceptedEntriesAreSkippedAndTheFirstFreeRowHoldsTheBigButtons)
{
    Director()->Datos().calidad = 0.3f;
    CQvnOferta* first = Offer(m_vOthers[0], CQvnOferta::STATE_EVAL_EQUIPO);
    Offer(m_vOthers[1], CQvnOferta::STATE_ACEPTADA);
    CQvnOferta* third = Offer(m_vOthers[2], CQvnOferta::STATE_MEJORABLE);
    Build();
    ASSERT_EQ(m_tScreen.m_pTabla->GetNumRows(), 7u);
    EXPECT_EQ(Table()->GetOfertaFila(0), first);
    EXPECT_EQ(Table()->GetOfertaFila(1), third);
    EXPECT_EQ(Table()->GetOfertaFila(2), nullptr);
    EXPECT_STREQ(m_tScreen.m_pTabla->GetRow(0)->m_Name.c_str(), "fila_oferta_0");
    EXPECT_STREQ(m_tScreen.m_pTabla->GetRow(1)->m_Name.c_str(), "fila_oferta_1");
    EXPECT_STREQ(m_tScreen.m_pTabla->GetRow(2)->m_Name.c_str(), "fila_oferta_libre");
    for (uint32_t row = 3; row < 7; ++row)
        EXPECT_TRUE(m_tScreen.m_pTabla->GetRow(row)->m_aChildren.count == 0) << row;
    EXPECT_NE(InRow(2, "btn_big_oferta"), nullptr);
    // Quality 0.3 allows four analyses: with three under way the analysis button shows, with four not.
    for (uint32_t i = 3; i < 6; ++i)
        Offer(m_vOthers[i], CQvnOferta::STATE_ANA_CONVERSANDO, true);
    Build();
    EXPECT_NE(InRow(5, "btn_big_analisis"), nullptr);
    Offer(m_vOthers[6], CQvnOferta::STATE_ANA_ECONOMICOS, true);
    Build();
    EXPECT_NE(InRow(6, "btn_big_oferta"), nullptr);
    EXPECT_EQ(InRow(6, "btn_big_analisis"), nullptr);
    // Seven entries: no free row, no big button.
    Offer(m_vOthers[7], CQvnOferta::STATE_EVAL_JUGADOR);
    Build();
    EXPECT_EQ(Find("fila_oferta_libre"), nullptr);
    EXPECT_EQ(Find("btn_big_oferta"), nullptr);
    EXPECT_FALSE(m_tScreen.m_pTabla->GetDescriptor()->IsScrollable());
}

TEST_F(QvnScrDireccionDeportivaTest, ARowShowsTheMoneyAndTheClubAsFarAsTheClubKnowsThePlayer)
{
    CQvnJugador* unknown = m_vOthers[0];
    unknown->m_iFicha = 1500000;
    unknown->m_iRescision = 25000000;
    // Speed and its training bonus past 99.
    unknown->m_aParametros[E_PARAM_VELOCIDAD].act = 95;
    unknown->m_aParametros[E_PARAM_VELOCIDAD].mod = 8;
    CQvnOferta* offer = Offer(unknown, CQvnOferta::STATE_EVAL_EQUIPO);
    offer->m_iFicha = 2000000;
    offer->m_iCantEquipo = 12000000;
    Offer(m_vOthers[1], CQvnOferta::STATE_EVAL_EQUIPO, false, true);
    // A free agent: no club section, no club side of the state.
    CQvnJugador* free = nullptr;
    for (const auto& [id, j] : Main().m_mapJugadores)
        if (j->m_iEquipo == 0)
        {
            free = j;
            break;
        }
    ASSERT_NE(free, nullptr);
    Offer(free, CQvnOferta::STATE_EVAL_JUGADOR);
    Build();

    const CQvEUIElement* speed = InRow(0, "atributo_0");
    ASSERT_NE(speed, nullptr);
    ASSERT_TRUE(unknown->m_tEfectos.IsEmpty()) << "a footballer of a new game has no effects";
    EXPECT_STREQ(speed->m_Caption.c_str(), "99") << "the stored value and its bonus capped";
    EXPECT_EQ(CaptionIn(0, "ficha"), Translate("SCR_DIRECCIONDEPORTIVA_MONEY_NOT_AVAILABLE_S"));
    EXPECT_EQ(CaptionIn(0, "clausula"), Translate("SCR_DIRECCIONDEPORTIVA_MONEY_NOT_AVAILABLE"));
    EXPECT_EQ(CaptionIn(0, "ficha_ofrecida"), FormatCurrency(2000000).c_str());
    EXPECT_EQ(CaptionIn(0, "cantidad_equipo"), FormatCurrency(12000000).c_str());
    EXPECT_NE(InRow(0, "estado_equipo"), nullptr);
    // The loan: its mark in place of the clause, no offered salary.
    EXPECT_NE(InRow(1, "cesion"), nullptr);
    EXPECT_EQ(InRow(1, "clausula"), nullptr);
    EXPECT_EQ(InRow(1, "ficha_ofrecida"), nullptr);
    // The free agent.
    EXPECT_NE(InRow(2, "sin_equipo"), nullptr);
    EXPECT_EQ(InRow(2, "estado_equipo"), nullptr);
    EXPECT_NE(InRow(2, "estado_jugador"), nullptr);

    // Once the director knows him, his real terms.
    Director()->SetNivelAnalisis(unknown, 1);
    Build();
    EXPECT_EQ(CaptionIn(0, "ficha"), FormatCurrency(1500000).c_str());
    EXPECT_EQ(CaptionIn(0, "clausula"), FormatCurrency(25000000).c_str());
}

TEST_F(QvnScrDireccionDeportivaTest, TheSquadRuleCountsNextSeasonsPlayersAndStopsAnAnalysisAtThirty)
{
    CQvnEquipo* club = Club();
    // Every player of the club counted first.
    const int32_t season = QvnCalendarPort().GetTemporadaActual();
    for (CQvnJugador* j : club->m_arrJugadores)
    {
        j->m_bJuvenil = false;
        j->m_iFin = season + 3;
        if (j->GetEdad() > 35)
            j->m_tFechaNac = CQvnDate(1, 1, j->m_tFechaNac.Year() + 10);
    }
    const uint32_t base = QvnTransfer::NextSeasonSquad(club);
    ASSERT_EQ(base, club->m_arrJugadores.count);
    ASSERT_GE(base, 5u);
    ASSERT_LT(base, 29u) << "room for the bought players below";

    // Each exclusion takes one away; a bought player adds one, a loan or an analysis accepted nothing.
    CQvnJugador* youth = club->m_arrJugadores[0];
    CQvnJugador* old = club->m_arrJugadores[1];
    CQvnJugador* lastYear = club->m_arrJugadores[2];
    CQvnJugador* sold = club->m_arrJugadores[3];
    youth->m_bJuvenil = true;
    EXPECT_EQ(QvnTransfer::NextSeasonSquad(club), base - 1) << "a youth player";
    old->m_tFechaNac = CQvnDate(1, 1, QvnCalendarPort().GetFechaActual().Year() - 37);
    EXPECT_EQ(QvnTransfer::NextSeasonSquad(club), base - 2) << "older than 35";
    lastYear->m_iFin = season + 1;
    EXPECT_EQ(QvnTransfer::NextSeasonSquad(club), base - 3) << "in his last contract year";
    auto* sale = new CQvnOferta;
    sale->m_uEquipo = static_cast<uint32_t>(m_vOthers[0]->m_iEquipo);
    sold->AddOferta(sale, false);
    sale->m_iState = CQvnOferta::STATE_ACEPTADA;
    EXPECT_EQ(QvnTransfer::NextSeasonSquad(club), base - 4) << "sold in an accepted deal";
    Offer(m_vOthers[0], CQvnOferta::STATE_ACEPTADA, false, true);
    Offer(m_vOthers[1], CQvnOferta::STATE_ACEPTADA, true);
    EXPECT_EQ(QvnTransfer::NextSeasonSquad(club), base - 4) << "a loan and an analysis";
    Offer(m_vOthers[2], CQvnOferta::STATE_ACEPTADA);
    EXPECT_EQ(QvnTransfer::NextSeasonSquad(club), base - 3) << "a bought player";
    sold->RemoveOfertas(true);
    youth->m_bJuvenil = false;
    old->m_tFechaNac = youth->m_tFechaNac;
    lastYear->m_iFin = season + 3;
    ASSERT_EQ(QvnTransfer::NextSeasonSquad(club), base + 1);

    // Up to 29 with bought players: an analysis's offer button opens the offer window.
    for (uint32_t i = 3; QvnTransfer::NextSeasonSquad(club) < 29; ++i)
        Offer(m_vOthers[i], CQvnOferta::STATE_ACEPTADA);
    ASSERT_EQ(QvnTransfer::NextSeasonSquad(club), 29u);
    CQvnJugador* analysed = m_vOthers[11];
    Offer(analysed, CQvnOferta::STATE_ANA_MAS_INFO, true);
    Build();
    Click(Find("oferta_modificar_0"));
    auto* window = dynamic_cast<CQvnOfertaWindow*>(m_tUI.m_tUI.FindElement("oferta_win"));
    ASSERT_NE(window, nullptr) << "29 leave room";
    EXPECT_TRUE(m_tDialogs.said.empty());
    window->Close(false);
    Frame();
    // At 30 the board says the squad is full and no window opens.
    youth->m_bJuvenil = false;
    club->m_arrJugadores[4]->m_iFin = season + 3;
    auto* more = new CQvnOferta;
    more->m_uEquipo = static_cast<uint32_t>(CSeasonWorld::kClub);
    m_vOthers[10]->AddOferta(more, false);
    more->m_iState = CQvnOferta::STATE_ACEPTADA;
    ASSERT_EQ(QvnTransfer::NextSeasonSquad(club), 30u);
    Build();
    Click(Find("oferta_modificar_0"));
    EXPECT_EQ(m_tUI.m_tUI.FindElement("oferta_win"), nullptr);
    ASSERT_EQ(m_tDialogs.said.size(), 1u);
    EXPECT_EQ(m_tDialogs.said[0], std::make_pair(std::string(Translate("WIN_PLAYER_OFERTA_PLANTILLA_COMPLETA")), 4));
}

TEST_F(QvnScrDireccionDeportivaTest, ClosedEntriesGoAtOnceAndRunningOnesAskFirst)
{
    // Rejected offers and a finished analysis: no dialog.
    struct SCase
    {
        int32_t state;
        bool analysis, loan;
        const char* ask; // the dialog's text key, or null for none
    };
    const SCase cases[] = {
        {CQvnOferta::STATE_RECHAZA_EQUIPO, false, false, nullptr},
        {CQvnOferta::STATE_RECHAZA_JUGADOR, false, false, nullptr},
        {CQvnOferta::STATE_RECHAZA_OTRA, false, false, nullptr},
        {CQvnOferta::STATE_ANA_MAS_INFO, true, false, nullptr},
        {CQvnOferta::STATE_ANA_CONVERSANDO, true, false, "SCR_DIRECCIONDEPORTIVA_CONFIRM_CANCEL_ANA"},
        {CQvnOferta::STATE_EVAL_EQUIPO, false, true, "SCR_DIRECCIONDEPORTIVA_CONFIRM_CANCEL_CESION"},
        {CQvnOferta::STATE_MEJORABLE, false, false, "SCR_DIRECCIONDEPORTIVA_CONFIRM_CANCEL"},
        {CQvnOferta::STATE_ENVIANDO, false, false, "SCR_DIRECCIONDEPORTIVA_CONFIRM_CANCEL"},
    };
    for (const SCase& c : cases)
    {
        CQvnOferta* keep = Offer(m_vOthers[0], CQvnOferta::STATE_EVAL_JUGADOR);
        CQvnOferta* o = Offer(m_vOthers[1], c.state, c.analysis, c.loan);
        Build();
        Click(Find("oferta_cancelar_1"));
        Frame();
        CQvnUIDialog* dialog = CancelDialog();
        if (!c.ask)
        {
            EXPECT_EQ(dialog, nullptr) << c.state;
            EXPECT_EQ(ClubOffers(), std::vector<CQvnOferta*>{keep}) << c.state;
            EXPECT_STREQ(m_tScreen.m_pTabla->GetRow(1)->m_Name.c_str(), "fila_oferta_libre") << "the table re-synced";
        }
        else
        {
            ASSERT_NE(dialog, nullptr) << c.state;
            EXPECT_TRUE(HasText(dialog, Translate(c.ask))) << c.ask;
            EXPECT_EQ(ClubOffers().size(), 2u) << "nothing removed before the answer";
            dialog->ExecuteCallback("ok");
            Frame();
            EXPECT_EQ(ClubOffers(), std::vector<CQvnOferta*>{keep}) << c.state;
        }
        (void)o;
        m_vOthers[0]->RemoveOfertas(true);
        for (int i = 0; i < 20; ++i)
            Frame(0.1f);
    }
    // The list changed under an open dialog: its row has no entry any more, and nothing goes.
    CQvnOferta* a = Offer(m_vOthers[0], CQvnOferta::STATE_EVAL_JUGADOR);
    CQvnOferta* b = Offer(m_vOthers[1], CQvnOferta::STATE_EVAL_JUGADOR);
    Build();
    Click(Find("oferta_cancelar_1"));
    CQvnUIDialog* dialog = CancelDialog();
    ASSERT_NE(dialog, nullptr);
    b->m_iState = CQvnOferta::STATE_ACEPTADA;
    dialog->ExecuteCallback("ok");
    EXPECT_EQ(ClubOffers(), (std::vector<CQvnOferta*>{a, b}));
    // A button whose index is out of range does nothing.
    Frame();
    CQvEUIElement* cancel = Find("oferta_cancelar_0");
    ASSERT_NE(cancel, nullptr);
    for (int64_t index : {-1LL, 1LL, 99LL})
    {
        cancel->SetAttrNumber("index", index);
        a->m_iState = CQvnOferta::STATE_RECHAZA_EQUIPO;
        Click(cancel);
        EXPECT_EQ(ClubOffers().size(), 2u) << index;
    }
}

TEST_F(QvnScrDireccionDeportivaTest, EightEntriesAreAllReachableAndTheEventsAndTheMapOpenFromTheRows)
{
    std::vector<CQvnOferta*> offers;
    for (uint32_t i = 0; i < 8; ++i)
        offers.push_back(Offer(m_vOthers[i], CQvnOferta::STATE_EVAL_JUGADOR));
    offers[7]->m_iState = CQvnOferta::STATE_RECHAZA_JUGADOR;
    offers[7]->m_arrEvents.Append({CQvnDate(3, 8, 2014), CQvEString("primero")});
    offers[7]->m_arrEvents.Append({CQvnDate(10, 8, 2014), CQvEString("segundo")});
    Build();
    ASSERT_EQ(m_tScreen.m_pTabla->GetNumRows(), 8u);
    EXPECT_TRUE(m_tScreen.m_pTabla->GetDescriptor()->IsScrollable());
    EXPECT_EQ(Table()->GetOfertaFila(7), offers[7]);
    // The eighth row's history: its events in order, dated.
    Click(InRow(7, "oferta_estado_7"));
    auto* events = dynamic_cast<CQvnEventosOfertaWin*>(m_tUI.m_tUI.FindElement("eventos_oferta"));
    ASSERT_NE(events, nullptr);
    ASSERT_NE(events->FindChild("evento_1"), nullptr);
    EXPECT_STREQ(events->FindChild("evento_0")->m_Caption.c_str(), "primero");
    EXPECT_STREQ(events->FindChild("evento_1")->m_Caption.c_str(), "segundo");
    events->Close(false);
    Frame();
    // The eighth is cancelled from its own row.
    Click(InRow(7, "oferta_cancelar_7"));
    Frame();
    EXPECT_EQ(ClubOffers(), std::vector<CQvnOferta*>(offers.begin(), offers.begin() + 7));

    // An entry with no events: an empty list 250 high.
    Click(InRow(0, "oferta_estado_0"));
    events = dynamic_cast<CQvnEventosOfertaWin*>(m_tUI.m_tUI.FindElement("eventos_oferta"));
    ASSERT_NE(events, nullptr);
    EXPECT_EQ(events->FindChild("evento_0"), nullptr);
    EXPECT_FLOAT_EQ(events->GetList()->GetContent()->m_fHeight, 250.0f);
    events->Close(false);
    Frame();

    // The big buttons push the team map, told whether an analysis is asked for.
    for (CQvnJugador* j : m_vOthers)
        j->RemoveOfertas(true);
    Build();
    for (const auto& [button, analysis] : {std::make_pair("btn_big_oferta", 0), std::make_pair("btn_big_analisis", 1)})
    {
        Main().m_sNextScreen = "";
        Click(Find(button));
        ASSERT_STREQ(Main().m_sNextScreen.c_str(), "Scr_MapaEquipos") << button;
        IQvnScreen* next = Main().GetNextScreen();
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(QvnUI::GetAttrNumber(next->GetElement(), "analisis", -1), analysis) << button;
    }
}
