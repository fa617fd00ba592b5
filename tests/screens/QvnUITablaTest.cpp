#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Lua/LuaTestHost.h"
#include "screens/tables/QvnTablaManager.h"
#include "screens/tables/QvnUITabla.h"
#include "screens/tables/QvnUITablaDescriptor.h"
#include "ui/QvEUIFrame.h"
#include "ui/UITestSupport.h"
#include "ui/controls/QvEUIIcon.h"

namespace {

// The scripts' side of the fill: every call is written to `log`, the layout
// globals to `layout`; "boom" tables raise an error in their row fill.
const char* const kTablaStub = R"(
log = {}
layout = {}
function SetFilaHeight(h) layout[#layout + 1] = "h" .. h end
function SetWidth(w) layout[#layout + 1] = "w" .. w end
function SetContentSize(v) layout[#layout + 1] = "size" end
function SetContentPos(v) layout[#layout + 1] = "pos" end
local fills = {
  TableFillRow = {
    CQvnUITablaTestDesc = function(row, element, isFrame, extra)
      log[#log + 1] = "row" .. row .. (isFrame and "f" or "b") .. ":" .. tostring(extra)
      kept = element
    end,
    Boom = function(row) error("fill failed " .. row) end,
  },
  TableFillHeader = { CQvnUITablaTestDesc = function(t, extra) log[#log + 1] = "header:" .. tostring(extra) end },
  TableFillTabla = { CQvnUITablaTestDesc = function(t) log[#log + 1] = "tabla" end },
}
UI = { TableCall = function(kind, name) return fills[kind][name] end }
function Log() return table.concat(log, " ") end
function Layout() return table.concat(layout, " ") end
)";

class TablaTestDesc : public CQvnUITablaDescriptor
{
public:
    explicit TablaTestDesc(uint32_t rows, const char* name = "CQvnUITablaTestDesc") : m_uRows(rows), m_pName(name) {}
    const char* GetClassName() const override { return m_pName; }
    float GetWidth() override { return 300.0f; }
    float GetHeight() override { return 200.0f; }
    CQvEVector2 GetContentOffset() override { return CQvEVector2(10.0f, 40.0f); }
    uint32_t GetNumFilas() override { return m_uRows; }
    bool CanDrag() override { return m_bDrag; }
    bool HasSelection() override { return m_bSelect; }
    bool ReturnOnFailedDrop() override { return m_bReturn; }
    bool IsRowDropTarget(uint32_t) override { return true; }
    bool CanDropOnRow(uint32_t, const SRowObject*) override { return m_bRowsTake; }
    bool AcceptsDropOnTable() override { return m_bTableTakes; }
    bool CanDropOnTable(const SRowObject*) override { return m_bTableTakes; }
    bool DropOnTable(const SRowObject* entry) override
    {
        m_vOffered.push_back(entry ? entry->m_uRow : 999u);
        return true;
    }
    void OnRowFrameFilled(uint32_t row, CQvEUIElement*) override { SetRowObject(row, "Fila", this); }
    void OnRowRemoved(uint32_t row) override
    {
        m_vRemoved.push_back(row);
        --m_uRows;
    }
    void PushRowArgs(CLuaParams& call, uint32_t row) override { call.PushInteger(row * 10); }
    void Sort(const CQvEString& field, int32_t direction) override
    {
        m_vSorts.push_back(std::string(field.c_str()) + std::to_string(direction));
    }

    uint32_t m_uRows;
    const char* m_pName;
    bool m_bDrag = false;
    bool m_bSelect = false;
    bool m_bReturn = true;
    bool m_bRowsTake = false;
    bool m_bTableTakes = false;
    std::vector<uint32_t> m_vRemoved;
    std::vector<uint32_t> m_vOffered;
    std::vector<std::string> m_vSorts;
};

class QvnUITablaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_tHost.Start();
        ASSERT_EQ(m_tHost.Run(kTablaStub), "");
        m_pManager = new CQvnTablaManager();
        m_tUI.m_tUI.AddElement(m_pManager);
    }
    void TearDown() override { QvnAnim::StopAllHandlers(); }

    CQvnUITabla* Add(CQvnUITablaDescriptor* d, float x = 0.0f, float y = 0.0f)
    {
        CQvnUITabla* t = m_pManager->AddTabla(d, nullptr);
        t->m_vPos = CQvEVector2(x, y);
        return t;
    }
    std::string Log() { return m_tHost.Eval("Log()"); }

    CLuaTestHost m_tHost;
    qvtest::CUIFixture m_tUI;
    CQvnTablaManager* m_pManager = nullptr;
};

TEST_F(QvnUITablaTest, TheScriptsFillTheTableTheRowsAndTheHeader)
{
    auto* d = new TablaTestDesc(2);
    d->m_bDrag = true;
    CQvnUITabla* t = Add(d);
    // The scratch row first, then the table; each row's background before its frame; the header last.
    EXPECT_EQ(Log(), "row0b:0 tabla row0b:0 row0f:0 row1b:10 row1f:10 header:0");
    EXPECT_EQ(m_tHost.Eval("layout[1] .. ' ' .. layout[2] .. ' ' .. layout[3] .. ' ' .. layout[4]"),
              "h25 w300 size pos");
    ASSERT_EQ(t->GetNumRows(), 2u);
    EXPECT_EQ(t->GetRow(1)->m_vPos.x, 10.0f);
    EXPECT_EQ(t->GetRow(1)->m_vPos.y, 65.0f);
    EXPECT_EQ(t->GetRow(1)->m_fHeight, 25.0f);
    // The scripts got the row as an element object; kept past the element's life it reads as none.
    EXPECT_NE(m_tHost.Eval("kept"), "nil");
    // A refill of one row with an unchanged count makes no new elements.
    CQvEUIElement* row1 = t->GetRow(1);
    t->SyncRows();
    EXPECT_EQ(t->GetRow(1), row1);
}

TEST_F(QvnUITablaTest, TheHoverGrowsInGlidesBetweenRowsAndFadesOut)
{
    auto* d = new TablaTestDesc(3);
    d->m_bDrag = true;
    d->m_bSelect = true;
    CQvnUITabla* t = Add(d, 100.0f, 100.0f);
    CQvEUIIcon* hover = t->GetHoverHighlight();
    const auto alpha = [hover] { return hover->GetOrCreateState("on").m_tColorFill.a; };
    // Rows stand 25 high from y 140 (40 relative).
    m_tUI.MoveTo(120.0f, 145.0f);
    ASSERT_EQ(t->GetHoveredIndex(), 0);
    EXPECT_TRUE(hover->m_bVisible);
    QvnAnim::UpdateHandlers(0.0f);
    QvnAnim::UpdateHandlers(0.0625f);
    QvnAnim::UpdateHandlers(0.0f);
    EXPECT_GT(alpha(), 0.0f);
    EXPECT_LT(alpha(), 1.0f);
    EXPECT_GT(hover->m_fHeight, 0.0f);
    EXPECT_LT(hover->m_fHeight, 25.0f);
    for (int i = 0; i < 10; ++i)
        QvnAnim::UpdateHandlers(0.05f);
    EXPECT_FLOAT_EQ(alpha(), 1.0f);
    EXPECT_FLOAT_EQ(hover->m_fHeight, 25.0f);
    EXPECT_FLOAT_EQ(hover->m_vPos.y, 40.0f);
    // To row 2: a glide, without fading.
    m_tUI.MoveTo(120.0f, 195.0f);
    ASSERT_EQ(t->GetHoveredIndex(), 2);
    QvnAnim::UpdateHandlers(0.0f);
    QvnAnim::UpdateHandlers(0.035f);
    QvnAnim::UpdateHandlers(0.0f);
    EXPECT_GT(hover->m_vPos.y, 40.0f);
    EXPECT_LT(hover->m_vPos.y, 90.0f);
    for (int i = 0; i < 5; ++i)
        QvnAnim::UpdateHandlers(0.05f);
    EXPECT_FLOAT_EQ(hover->m_vPos.y, 90.0f);
    EXPECT_FLOAT_EQ(alpha(), 1.0f);
    // A click selects the hovered row; the glow sweeps across its frame.
    m_tUI.Click(120.0f, 195.0f);
    EXPECT_EQ(t->GetSelectedIndex(), 2);
    CQvEUIElement* glow = t->GetSelectionFrame()->m_aChildren[0];
    for (int i = 0; i < 10; ++i)
        QvnAnim::UpdateHandlers(0.05f);
    EXPECT_FLOAT_EQ(glow->m_vPos.x, t->GetSelectionFrame()->m_fWidth);
    // Away from the table: the highlight fades out.
    m_tUI.MoveTo(1500.0f, 900.0f);
    EXPECT_EQ(t->GetHoveredIndex(), -1);
    for (int i = 0; i < 10; ++i)
        QvnAnim::UpdateHandlers(0.05f);
    EXPECT_FLOAT_EQ(alpha(), 0.0f);
}

TEST_F(QvnUITablaTest, RowGeometryAndBindings)
{
    TablaTestDesc d(0);
    EXPECT_EQ(d.GetFilaPosition(3).x, 10.0f);
    EXPECT_EQ(d.GetFilaPosition(3).y, 115.0f);
    EXPECT_EQ(d.GetContentHeight(), 0.0f);
    d.SetRowObject(5, "Jugador", &d);
    ASSERT_EQ(d.GetNumRowObjects(), 6u);
    for (uint32_t i = 0; i < 5; ++i)
        EXPECT_EQ(d.GetRowObject(i)->m_pObject, nullptr) << i;
    EXPECT_EQ(d.GetRowObject(5)->m_uRow, 5u);
    EXPECT_EQ(d.GetRowObject(5)->m_pDescriptor, &d);
    EXPECT_EQ(d.GetRowObject(6), nullptr);
    // Never refreshed with gradients: no pivot, nothing moves.
    EXPECT_EQ(d.GetDragPivot(0).x, 0.0f);
    d.UpdateGradients(0, {1.0f}, CQvEVector2(50.0f, 0.0f));

    CQvnUITablaDescriptor plain;
    EXPECT_EQ(plain.GetWidth(), 0.0f);
    EXPECT_EQ(plain.GetNumFilas(), 0u);
    EXPECT_EQ(plain.GetContentHeight(), 0.0f);
    EXPECT_TRUE(plain.ReturnOnFailedDrop());
    EXPECT_FALSE(plain.HasHover());
}

TEST_F(QvnUITablaTest, AZeroRowTableHasItsFrameworkButNoRows)
{
    CQvnUITabla* t = Add(new TablaTestDesc(0));
    EXPECT_EQ(t->GetNumRows(), 0u);
    EXPECT_NE(t->GetHoverHighlight(), nullptr);
    EXPECT_NE(t->GetSelectionFrame(), nullptr);
    EXPECT_EQ(t->RowAt(CQvEVector2(20.0f, 50.0f), nullptr), nullptr);
    EXPECT_EQ(Log(), "row0b:0 tabla header:0");
}

TEST_F(QvnUITablaTest, AFailingOrMissingFillLeavesTheRowEmptyWithOneErrorLine)
{
    const size_t before = CLuaTestHost::ErrorCount();
    CQvnUITabla* t = Add(new TablaTestDesc(2, "Boom"));
    // The scratch row and the two frames each report once; nothing else was called.
    EXPECT_EQ(CLuaTestHost::ErrorCount() - before, 3u);
    EXPECT_EQ(CLuaTestHost::ErrorsContaining("fill failed 1"), 1u);
    ASSERT_EQ(t->GetNumRows(), 2u);
    EXPECT_EQ(t->GetRow(0)->m_aChildren.count, 0u);
    EXPECT_EQ(lua_gettop(m_tHost.L()), 0);

    CQvnUITabla* none = Add(new TablaTestDesc(1, "Nobody"));
    EXPECT_EQ(CLuaTestHost::ErrorCount() - before, 3u);
    EXPECT_EQ(none->GetNumRows(), 1u);
    // The layout globals ran for it all the same.
    EXPECT_EQ(m_tHost.Eval("#layout > 0"), "true");
}

TEST_F(QvnUITablaTest, HeaderClicksCycleTheNameFieldAndAlternateOthers)
{
    auto* d = new TablaTestDesc(3);
    CQvnUITabla* t = Add(d, 100.0f, 100.0f);
    auto* nombre = new CQvEUIFrame(0.0f, 0.0f, 80.0f, 20.0f, "h_nombre");
    auto* media = new CQvEUIFrame(100.0f, 0.0f, 80.0f, 20.0f, "h_media");
    for (CQvEUIElement* h : {static_cast<CQvEUIElement*>(nombre), static_cast<CQvEUIElement*>(media)})
    {
        h->SetAttrNumber("noreinit", 1);
        t->AddElement(h);
    }
    t->AddCampo(media, "media");
    t->AddCampo(nombre, "nombre");
    for (int i = 0; i < 5; ++i)
        m_tUI.Click(110.0f, 110.0f);
    m_tUI.Click(210.0f, 110.0f);
    m_tUI.Click(210.0f, 110.0f);
    m_tUI.Click(210.0f, 110.0f);
    const std::vector<std::string> want{"nombre1", "nombre2", "nombre3", "nombre0",
                                        "nombre1", "media1",  "media0",  "media1"};
    EXPECT_EQ(d->m_vSorts, want);
    EXPECT_EQ(t->GetSortField(), 0);
    EXPECT_TRUE(t->GetSortArrow()->m_bVisible);
    EXPECT_EQ(t->GetSortArrow()->m_pParent, media);

    // The arrow stands on its column and sorts that column again: on "nombre" it cycles the name's four orders.
    m_tUI.Click(110.0f, 110.0f);
    const CQvEVector2 arrow = t->GetSortArrow()->GetAbsPosition();
    d->m_vSorts.clear();
    m_tUI.Click(arrow.x + 2.0f, arrow.y + 2.0f);
    EXPECT_EQ(d->m_vSorts, std::vector<std::string>{"nombre2"});
    EXPECT_EQ(t->GetSortArrow()->m_pParent, nombre);
}

TEST_F(QvnUITablaTest, ARowDroppedOutsideFliesBackOrIsRemoved)
{
    for (const bool back : {true, false})
    {
        SCOPED_TRACE(back);
        auto* d = new TablaTestDesc(3);
        d->m_bDrag = true;
        d->m_bReturn = back;
        CQvnUITabla* t = Add(d, 100.0f, 100.0f);
        CQvEUIElement* row = t->GetRow(1);
        // Row 1 stands at (110, 165): pick it up, carry it out of the table.
        m_tUI.MoveTo(120.0f, 170.0f);
        m_tUI.m_tUI.OnMouseButton(0, true);
        m_tUI.m_tUI.FrameMove(0.0f);
        ASSERT_EQ(m_pManager->GetDraggedRow(), row);
        m_tUI.MoveTo(900.0f, 700.0f);
        EXPECT_EQ(m_pManager->GetCursor(), back ? 5 : 7);
        EXPECT_EQ(row->GetAbsPosition().x, 110.0f + 780.0f);
        m_tUI.m_tUI.OnMouseButton(0, false);
        m_tUI.m_tUI.FrameMove(0.0f);
        EXPECT_EQ(m_pManager->GetDraggedRow(), nullptr);
        if (back)
        {
            EXPECT_TRUE(m_pManager->IsFlying());
            m_tUI.MoveTo(900.0f, 700.0f, 0.1f);
            EXPECT_TRUE(m_pManager->IsFlying());
            m_tUI.MoveTo(900.0f, 700.0f, 0.11f);
            EXPECT_FALSE(m_pManager->IsFlying());
            EXPECT_EQ(t->GetRow(1), row);
            EXPECT_EQ(row->m_pParent, t);
            EXPECT_EQ(row->GetAbsPosition().y, 165.0f);
            EXPECT_TRUE(d->m_vRemoved.empty());
        }
        else
        {
            EXPECT_EQ(d->m_vRemoved, std::vector<uint32_t>{1u});
            EXPECT_EQ(t->GetNumRows(), 2u);
        }
        t->SetVisible(false);
    }
}

TEST_F(QvnUITablaTest, ARefusedRowStillOffersTheEntryToTheTable)
{
    auto* from = new TablaTestDesc(2);
    from->m_bDrag = true;
    auto* to = new TablaTestDesc(2);
    to->m_bTableTakes = true;
    CQvnUITabla* source = Add(from, 0.0f, 0.0f);
    CQvnUITabla* target = Add(to, 500.0f, 0.0f);
    EXPECT_TRUE(m_pManager->Drop(source, 1, target, 0));
    EXPECT_EQ(to->m_vOffered, std::vector<uint32_t>{1u});
    // The row is home again.
    EXPECT_EQ(source->GetRow(1)->m_pParent, source);
    EXPECT_FALSE(m_pManager->IsFlying());
}

TEST_F(QvnUITablaTest, GradientSegmentsProjectAddAndClamp)
{
    const uint32_t g = m_pManager->AddGradient() - 1;
    m_pManager->AddGradientSegment(g, CQvEVector2(0.0f, 0.0f), CQvEVector2(100.0f, 0.0f));
    EXPECT_FLOAT_EQ(m_pManager->GetGradientValues(CQvEVector2(50.0f, 30.0f))[0], 0.5f);
    EXPECT_FLOAT_EQ(m_pManager->GetGradientValues(CQvEVector2(-20.0f, 0.0f))[0], 0.0f);
    EXPECT_FLOAT_EQ(m_pManager->GetGradientValues(CQvEVector2(150.0f, 0.0f))[0], 1.0f);
    m_pManager->AddGradientSegment(g, CQvEVector2(0.0f, 0.0f), CQvEVector2(0.0f, 100.0f));
    EXPECT_FLOAT_EQ(m_pManager->GetGradientValues(CQvEVector2(50.0f, 50.0f))[0], 1.0f);
    EXPECT_FLOAT_EQ(m_pManager->GetGradientValues(CQvEVector2(20.0f, 10.0f))[0], 0.3f);
}

// A modular player table over two players: its rows stand under the header
// band, and the mouse entering a row raises "OnRowEnter" on the row's cells.
class TablaModularDesc : public CQvnUITablaDescriptorModularJugs
{
public:
    explicit TablaModularDesc(TQvEDArray<CQvnJugador*>& players)
        : CQvnUITablaDescriptorModularJugs(&players, "", false, false)
    {
    }
    float GetWidth() override { return 400.0f; }
    float GetHeight() override { return 300.0f; }
    bool HasHover() override { return true; }
    void OnRowFrameFilled(uint32_t row, CQvEUIElement* element) override
    {
        auto* cell = new CQvEUIFrame(0.0f, 0.0f, 50.0f, 20.0f, "demarcacion");
        element->AddElement(cell);
        CQvnUITablaDescriptorModularJugs::OnRowFrameFilled(row, element);
    }
};

TEST_F(QvnUITablaTest, ModularRowsStandUnderTheHeaderAndTheirCellsHearTheMouse)
{
    TQvEDArray<CQvnJugador*> players;
    players.Append(nullptr);
    players.Append(nullptr);
    auto* d = new TablaModularDesc(players);
    CQvnUITabla* t = Add(d, 100.0f, 100.0f);
    ASSERT_EQ(t->GetNumRows(), 2u);
    EXPECT_EQ(t->GetRow(1)->m_vPos.y, 35.0f + 37.0f);
    EXPECT_EQ(t->GetRow(1)->m_fHeight, 37.0f);
    CQvEUIElement* cell = d->GetDemarcacionCell(1);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->m_pParent, t->GetRow(1));
    int entered = 0;
    cell->AddEventHandler(
        "OnRowEnter", [](CQvEUIElement*, void* n) { ++*static_cast<int*>(n); }, &entered);
    m_tUI.MoveTo(150.0f, 100.0f + 35.0f + 37.0f + 10.0f);
    EXPECT_EQ(t->GetHoveredIndex(), 1);
    EXPECT_EQ(entered, 1);
    EXPECT_TRUE(t->GetHoverHighlight()->m_bVisible);
    m_tUI.MoveTo(1500.0f, 900.0f);
    EXPECT_EQ(t->GetHoveredIndex(), -1);
}

} // namespace
