#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "TestPaths.h"
#include "screens/LineupTestWorld.h"
#include "screens/tables/QvnUITabla.h"
#include "screens/tables/QvnUITablaDescriptorAlineacionModular.h"
#include "screens/windows/QvnDemarcacionWin.h"

namespace {

// Each filled row frame leaves its status (icon|semanas|arrow) and the match flag.
const char* const kLineupStub = R"(
status = {}
local function row(r, e, isFrame, j, club, st, flag)
  if isFrame then
    status[r] = st and (st.icon .. "|" .. st.semanas .. "|" .. st.arrow) or "nil"
    status.flag = tostring(flag)
  end
end
UI = { TableCall = function(kind, name) if kind == "TableFillRow" then return row end end }
function Status(r) return status[r] end
)";

const char* const kTitular = "JugadorTitular";
const char* const kSuplente = "JugadorSuplente";

} // namespace

class QvnUITablaDescriptorAlineacionModularTest : public LineupWorld
{
protected:
    // A fresh world: the manager's club of 20 and the current match.
    void Fresh()
    {
        CQvnPartido::DeleteAll();
        m_pPartido = nullptr;
        m_tMatch.m_pPartido = nullptr;
        ManagerClub(20, true);
    }
    CQvnUITabla* Table(CQvnUITablaDescriptor* d, float y)
    {
        CQvnUITabla* t = m_pManager->AddTabla(d, nullptr);
        t->m_vPos = CQvEVector2(0.0f, y);
        return t;
    }
};

TEST_F(QvnUITablaDescriptorAlineacionModularTest, TheTablesSplitTheSquadInLineupOrder)
{
    const struct
    {
        uint32_t squad, starters, subs, out;
    } cases[] = {{25, 11, 7, 7}, {15, 11, 4, 0}, {8, 8, 0, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.squad);
        CQvnEquipo* club = ManagerClub(c.squad, false);
        CQvnUITabla* t = Table(new CQvnUITablaDescriptorTitularesModular(club, false, false), 0.0f);
        CQvnUITabla* s = Table(new CQvnUITablaDescriptorSuplentesModular(club, false, false), 450.0f);
        CQvnUITabla* n = Table(new CQvnUITablaDescriptorNoConvocadosModular(club, false), 760.0f);
        EXPECT_EQ(t->GetNumRows(), c.starters);
        EXPECT_EQ(s->GetNumRows(), c.subs);
        EXPECT_EQ(n->GetNumRows(), c.out);
        auto* starters = static_cast<CQvnUITablaDescriptorTitularesModular*>(t->GetDescriptor());
        EXPECT_EQ(starters->m_arrMarcadores.count, c.starters);
        EXPECT_EQ(starters->GetRowObject(c.starters - 1)->m_pObject, club->GetJugadorPorTitularidad(c.starters - 1));
        if (c.subs > 0)
        {
            EXPECT_EQ(s->GetDescriptor()->GetRowObject(0)->m_sTypeName, kSuplente);
            EXPECT_EQ(s->GetDescriptor()->GetRowObject(0)->m_pObject, club->GetJugadorPorTitularidad(11));
        }
        if (c.out > 0)
        {
            EXPECT_EQ(n->GetDescriptor()->GetRowObject(0)->m_sTypeName, kTitular);
            EXPECT_EQ(n->GetDescriptor()->GetRowObject(0)->m_pObject, club->GetJugadorPorTitularidad(18));
        }
        // Only the starters show the left proportion bar.
        EXPECT_NE(t->FindChild("prop_bar_left"), nullptr);
        EXPECT_EQ(t->FindChild("prop_bar_right"), nullptr);
        EXPECT_EQ(s->FindChild("prop_bar_left"), nullptr);
        for (CQvnUITabla* table : {t, s, n})
            table->SetVisible(false);
    }
}

TEST_F(QvnUITablaDescriptorAlineacionModularTest, DropRulesBeforeAndDuringAMatch)
{
    // Squad of 20: starters 0-10, substitutes 11-17, left out 18 and 19; the
    // match recorded that line-up and the side has three substitutions left.
    const auto injure = [this](uint32_t i) { return [this, i] { Injure(At(i)); }; };
    const auto sendOff = [this](uint32_t i) { return [this, i] { SendOff(At(i)); }; };
    const auto left = [this](int32_t n) { return [this, n] { m_pPartido->SetCambiosRestantes(true, n); }; };
    const auto swap = [this](uint32_t a, uint32_t b) {
        return [this, a, b] { m_pClub->SwapTitularidades(At(a), At(b)); };
    };
    const auto both = [](std::function<void()> a, std::function<void()> b) {
        return [a, b] {
            a();
            b();
        };
    };
    struct SCase
    {
        const char* what;
        int screen; // 0 the line-up screen, 1 before the match, 2 during it
        char table; // starters, substitutes, left out
        uint32_t row;
        const char* type;
        uint32_t dragged; // squad index
        uint32_t entryRow;
        std::function<void()> setup;
        bool allowed;
    };
    const std::vector<SCase> cases = {
        {"before match day any substitute takes the first row, injured or not", 0, 'T', 0, kSuplente, 11, 0, injure(11),
         true},
        {"a fit substitute comes on", 2, 'T', 3, kSuplente, 11, 0, left(3), true},
        {"no substitution left", 2, 'T', 3, kSuplente, 11, 0, left(0), false},
        {"a starter taken off since the record comes back", 2, 'T', 3, kSuplente, 11, 0, both(swap(3, 11), left(0)),
         true},
        {"a substitute replaces one brought on since the record", 2, 'T', 3, kSuplente, 12, 1,
         both(swap(3, 11), left(0)), true},
        {"a change pending leaves the other substitutions", 2, 'T', 5, kSuplente, 13, 2, both(left(2), swap(3, 11)),
         true},
        {"changes pending beyond the substitutions left allow none", 2, 'T', 5, kSuplente, 13, 2,
         both(left(1), both(swap(3, 11), swap(4, 12))), false},
        {"nobody replaces a starter sent off", 2, 'T', 2, kSuplente, 11, 0, sendOff(2), false},
        {"a starter sent off stays where he is", 2, 'S', 0, kTitular, 2, 2, sendOff(2), false},
        {"a substitute brought on and sent off is taken back", 2, 'S', 1, kTitular, 2, 2, both(swap(2, 11), sendOff(2)),
         true},
        {"a player substituted off never comes back", 2, 'T', 4, kSuplente, 11, 0,
         [this] { Substituted(At(11), At(4)); }, false},
        {"an injured substitute never takes the first row in a match", 2, 'T', 0, kSuplente, 11, 0, injure(11), false},
        {"nor before it", 1, 'T', 0, kSuplente, 11, 0, injure(11), false},
        {"before the match a fit substitute comes on anywhere", 1, 'T', 3, kSuplente, 12, 1, left(0), true},
        {"before the match a banned starter's place is refused", 1, 'T', 3, kSuplente, 12, 1,
         [this] { At(3)->GetSancion("liga_es").jornadas = 1; }, false},
        {"starters change places in a match", 2, 'T', 3, kTitular, 4, 4, left(0), true},
        {"the first row refuses a starter who cannot play", 2, 'T', 0, kTitular, 4, 4, injure(4), false},
        {"the first left-out player is refused by a starter who cannot play", 2, 'T', 5, kTitular, 18, 0, injure(5),
         false},
        {"and taken by a fit starter", 2, 'T', 6, kTitular, 18, 0, left(3), true},
        {"a starter on his own row", 0, 'T', 3, kTitular, 3, 3, nullptr, false},
        {"a starter taken off with substitutions left", 2, 'S', 0, kTitular, 4, 4, left(3), true},
        {"a starter taken off with none left", 2, 'S', 0, kTitular, 4, 4, left(0), false},
        {"a starter taken off for a substitute who cannot play", 2, 'S', 0, kTitular, 4, 4, injure(11), false},
        {"a starter taken off for a substitute substituted off", 2, 'S', 0, kTitular, 4, 4,
         [this] { Substituted(At(11), At(19)); }, false},
        {"before the match a starter goes to the bench freely", 1, 'S', 0, kTitular, 4, 4, left(0), true},
        {"substitutes reorder freely", 2, 'S', 0, kSuplente, 12, 1, left(0), true},
        {"a substitute on his own row", 2, 'S', 1, kSuplente, 12, 1, nullptr, false},
        {"the left-out table takes any line-up player but its own", 2, 'N', 0, kSuplente, 12, 1, left(0), true},
        {"the left-out row's own player", 2, 'N', 1, kTitular, 19, 1, nullptr, false},
        {"other rows' types are refused", 0, 'N', 0, "Tirador", 12, 1, nullptr, false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        Fresh();
        if (c.setup)
            c.setup();
        const bool partido = c.screen != 0;
        const bool previo = c.screen == 1;
        std::unique_ptr<CQvnUITablaDescriptor> d;
        if (c.table == 'T')
            d = std::make_unique<CQvnUITablaDescriptorTitularesModular>(m_pClub, partido, previo);
        else if (c.table == 'S')
            d = std::make_unique<CQvnUITablaDescriptorSuplentesModular>(m_pClub, partido, previo);
        else
            d = std::make_unique<CQvnUITablaDescriptorNoConvocadosModular>(m_pClub, partido);
        SRowObject entry;
        entry.m_sTypeName = c.type;
        entry.m_pObject = At(c.dragged);
        entry.m_uRow = c.entryRow;
        EXPECT_EQ(d->CanDropOnRow(c.row, &entry), c.allowed);
    }
    // A rival's starters take no drop at all.
    CQvnUITablaDescriptorTitularesRival rival(m_pRival, true);
    EXPECT_FALSE(rival.IsRowDropTarget(0));
    EXPECT_FALSE(rival.HasPositionControls());
}

TEST_F(QvnUITablaDescriptorAlineacionModularTest, DropsSwapTheLineupAndTheMatchPlaysTheSubstitution)
{
    Fresh();
    m_tMain.m_sCurrentScreen = "Scr_AlineacionPartido";
    CQvnUITabla* t = Table(new CQvnUITablaDescriptorTitularesModular(m_pClub, true, false), 0.0f);
    CQvnUITabla* s = Table(new CQvnUITablaDescriptorSuplentesModular(m_pClub, true, false), 450.0f);
    CQvnUITabla* n = Table(new CQvnUITablaDescriptorNoConvocadosModular(m_pClub, true), 760.0f);
    int changed = 0;
    t->SetCallback(
        CQvEUIElement::OnChangeValue, [](CQvEUIElement*, void* c) { ++*static_cast<int*>(c); }, &changed);
    CQvnJugador* starter = At(3);
    CQvnJugador* sub = At(11);
    // The substitute dragged onto the starter of row 3.
    ASSERT_TRUE(m_pManager->Drop(s, 0, t, 3));
    EXPECT_EQ(At(3), sub);
    EXPECT_EQ(At(11), starter);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(t->GetAttr("titularidad_jugador_entrante")->m_iValue, 3);
    EXPECT_EQ(t->GetAttr("titularidad_jugador_saliente")->m_iValue, 11);
    EXPECT_EQ(t->GetAttr("cambio_en_partido")->m_iValue, 1);
    EXPECT_EQ(t->GetDescriptor()->GetRowObject(3)->m_pObject, sub);
    EXPECT_EQ(t->GetDescriptor()->GetRowObject(3)->m_sTypeName, kTitular);
    EXPECT_EQ(s->GetDescriptor()->GetRowObject(0)->m_pObject, starter);
    EXPECT_EQ(s->GetDescriptor()->GetRowObject(0)->m_sTypeName, kSuplente);
    // The match plays what the line-up now says.
    m_pPartido->RegistrarCambiosIntermedio();
    const TCambios made = m_pPartido->GetCambios(true);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].jugadorSale, starter);
    EXPECT_EQ(made[0].jugadorEntra, sub);
    EXPECT_EQ(m_pPartido->GetCambiosRestantes(true), 2);
    // Two starters change places: no substitution.
    CQvnJugador* first = At(1);
    ASSERT_TRUE(m_pManager->Drop(t, 1, t, 2));
    EXPECT_EQ(At(2), first);
    EXPECT_EQ(t->GetAttr("cambio_en_partido")->m_iValue, 0);
    // A substitute dropped on the left-out table keeps his type in his new row.
    CQvnJugador* bench = At(12);
    ASSERT_TRUE(m_pManager->Drop(s, 1, n, 0));
    EXPECT_EQ(At(18), bench);
    EXPECT_EQ(n->GetDescriptor()->GetRowObject(0)->m_sTypeName, kSuplente);
    // A refused drop changes nothing: the substitute taken off cannot come back.
    Substituted(starter, sub);
    EXPECT_FALSE(m_pManager->Drop(s, 0, t, 4));
    EXPECT_EQ(At(11), starter);
}

TEST_F(QvnUITablaDescriptorAlineacionModularTest, RowsCarryTheirPlayersStatus)
{
    ASSERT_EQ(m_tHost.Run(kLineupStub), "");
    Fresh();
    At(1)->GetSancion("liga_es").amarillas = 2;
    At(2)->GetSancion("liga_es").amarillas = 6;
    At(3)->m_bJuvenil = true;
    At(3)->m_pStats->Set("PartidosJugados", 20);
    At(4)->m_bJuvenil = true;
    At(4)->m_pStats->Set("PartidosJugados", 19);
    Injure(At(5));
    SendOff(At(6));
    // The line-up screen: cards counted, no sending-off shown.
    CQvnUITabla* t = Table(new CQvnUITablaDescriptorTitularesModular(m_pClub, false, false), 0.0f);
    EXPECT_EQ(m_tHost.Eval("Status(0)"), "|0|");
    EXPECT_EQ(m_tHost.Eval("Status(1)"), "alineacion\\ico_amarilla_x2|0|");
    EXPECT_EQ(m_tHost.Eval("Status(2)"), "alineacion\\ico_amarilla_x5|0|");
    EXPECT_EQ(m_tHost.Eval("Status(3)"), "|-1|");
    EXPECT_EQ(m_tHost.Eval("Status(4)"), "|0|");
    EXPECT_EQ(m_tHost.Eval("Status(5)"), "alineacion\\ico_lesion|10|");
    EXPECT_EQ(m_tHost.Eval("Status(6)"), "|0|");
    EXPECT_EQ(m_tHost.Eval("status.flag"), "false");
    t->SetVisible(false);
    // During the match: the red card, and the arrows of a change not played yet.
    m_pClub->SwapTitularidades(At(7), At(11));
    Table(new CQvnUITablaDescriptorTitularesModular(m_pClub, true, false), 0.0f);
    EXPECT_EQ(m_tHost.Eval("Status(6)"), "alineacion\\ico_tarjetaroja|-1|alineacion\\arrow_exit");
    EXPECT_EQ(m_tHost.Eval("Status(7)"), "|0|alineacion\\arrow_enter");
    EXPECT_EQ(m_tHost.Eval("status.flag"), "true");
}

TEST_F(QvnUITablaDescriptorAlineacionModularTest, MarkersShowWhichRowsSuitAPlayer)
{
    Fresh();
    CQvnUITabla* t = Table(new CQvnUITablaDescriptorTitularesModular(m_pClub, true, false), 0.0f);
    auto* d = static_cast<CQvnUITablaDescriptorTitularesModular*>(t->GetDescriptor());
    ASSERT_EQ(d->m_arrMarcadores.count, 11u);
    const CQvnTactica& tactica = m_pClub->GetTactica();
    const auto alpha = [d](uint32_t i) { return d->m_arrMarcadores[i].first->GetCurrentState()->m_tTextColor.a; };
    const auto image = [d](uint32_t i) {
        CQvEUIElement* icon = d->m_arrMarcadores[i].second;
        return std::string(icon->m_arrImages[icon->m_uOnImage].m_Name.c_str());
    };
    TQvEDArray<int32_t> others;
    others.Append(tactica.GetDemarcacionParaIndice(5));
    d->HighlightDemarcaciones(tactica.GetDemarcacionParaIndice(2), others);
    EXPECT_EQ(image(2), "main");
    EXPECT_EQ(image(5), "secondary");
    EXPECT_EQ(image(0), "on");
    EXPECT_NEAR(alpha(0), 0.4f, 0.01f);
    EXPECT_NEAR(alpha(2), 1.0f, 0.01f);
    // With nobody pointed at, every label is light grey at full opacity.
    d->HighlightDemarcaciones(QVN_DEMARCACION_INDEFINIDA, TQvEDArray<int32_t>());
    EXPECT_NEAR(alpha(0), 1.0f, 0.01f);
    EXPECT_EQ(image(2), "on");
    // A click on a row's marker on a match screen offers the match squad only.
    m_tUI.Click(100.0f, 35.0f + 37.0f * 4.0f + 18.0f);
    auto* window = static_cast<CQvnDemarcacionWin*>(m_tUI.m_tUI.FindElement("demarcacion_win"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->m_iDemarcacion, tactica.GetDemarcacionParaIndice(4));
    EXPECT_EQ(window->m_pTabla->GetNumRows(), 18u);
    // Choosing a player swaps him into that place.
    CQvnJugador* chosen = At(15);
    CQvnJugador* there = At(4);
    window->SetSelectedPlayer(chosen);
    EXPECT_EQ(At(4), chosen);
    EXPECT_EQ(At(15), there);
}

TEST_F(QvnUITablaDescriptorAlineacionModularTest, TheGameScriptsFillTheLineupRows)
{
    std::ifstream in(std::string(QV_SOURCE_DIR) + "/game/scripts/QvnAlineacion.lua");
    std::stringstream script;
    script << in.rdbuf();
    ASSERT_EQ(m_tHost.Run(script.str()), "");
    Fresh();
    Injure(At(2));
    At(1)->m_sNombreL = "Benito Arriaga";
    At(11)->m_sNombreL = "Ciro Ballesta";
    CQvnUITabla* t = Table(new CQvnUITablaDescriptorTitularesModular(m_pClub, false, false), 0.0f);
    CQvnUITabla* s = Table(new CQvnUITablaDescriptorSuplentesModular(m_pClub, false, false), 450.0f);
    const CQvEUIElement* name = t->GetRow(1)->FindChild("nombre");
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name->m_Caption.c_str(), "Benito Arriaga");
    EXPECT_STREQ(s->GetRow(0)->FindChild("dorsal")->m_Caption.c_str(), std::to_string(At(11)->m_uDorsal).c_str());
    // Each row's demarcation cell is kept; the injured starter's status cell names his icon.
    EXPECT_NE(static_cast<CQvnUITablaDescriptorModularJugs*>(t->GetDescriptor())->GetDemarcacionCell(1), nullptr);
    const CQvEUIElement* status = t->GetRow(2)->FindChild("estado");
    ASSERT_NE(status, nullptr);
    EXPECT_STREQ(status->GetAttr("icon")->m_sText.c_str(), "alineacion\\ico_lesion");
    // A drop refills the rows from the scripts with the new order.
    ASSERT_TRUE(m_pManager->Drop(s, 0, t, 1));
    EXPECT_STREQ(t->GetRow(1)->FindChild("nombre")->m_Caption.c_str(), "Ciro Ballesta");
}
