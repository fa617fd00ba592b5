// The edit labels: one list in tab order, the editing mode for all of them
// (Tab, Shift-Tab, Enter and the arrows, the backdrop that lets the pointer
// reach the labels only), the caption kept on an empty input, and the
// player-name label's renaming.
#include <gtest/gtest.h>

#include "club/QvnJugador.h"
#include "core/InputEngine.h"
#include "platform/input/KeyCodes.h"
#include "platform/input/ScriptedInput.h"
#include "screens/widgets/WidgetTestSupport.h"
#include "screens/widgets/inputs/QvnUIEditLabel.h"
#include "ui/controls/QvEUIInputText.h"

using namespace qvtest;

namespace {

constexpr uint64_t kTab = 0x09, kEscape = 0x1B;

class QvnUIEditLabelTest : public ::testing::Test
{
protected:
    QvnUIEditLabelTest()
    {
        m_pPanel = new CQvEUIElement(0.0f, 0.0f, 1920.0f, 1080.0f, nullptr);
        m_pPanel->m_uFlags |= CQvEUIElement::FLAG_NOT_ACTIVE_WINDOW;
        m_tUI.m_tUI.AddElement(m_pPanel);
    }
    ~QvnUIEditLabelTest() override
    {
        CQvnUIEditLabel::SetEditMode(false);
        m_tUI.Frames(40);
    }

    CQvnUIEditLabel* AddLabel(const char* text, int32_t tabOrder, float y, CQvEUIElement* parent = nullptr)
    {
        auto* label = new CQvnUIEditLabel(text);
        label->m_iTabOrder = tabOrder;
        label->Init(false, 15, 110.0f);
        label->m_vPos = CQvEVector2(100.0f, y);
        (parent ? parent : m_pPanel)->AddElement(label);
        return label;
    }
    void Key(uint64_t key)
    {
        m_tUI.m_tUI.QueueKey(2, key, 0);
        m_tUI.m_tUI.QueueKey(2, key, 0x80000000LL);
        m_tUI.Frame();
    }
    CQvEUIElement* Focus() const { return m_tUI.m_tUI.GetFocusElement(); }

    CWidgetFixture m_tUI;
    CQvEUIElement* m_pPanel = nullptr;
};

int g_iLabelChanges = 0;
void CountLabelChange(CQvEUIElement*, void*) { ++g_iLabelChanges; }

} // namespace

TEST_F(QvnUIEditLabelTest, TheListKeepsTabOrderAndTabStepsWrapSkippingHiddenLabels)
{
    CQvnUIEditLabel* third = AddLabel("Tercero", 3, 300.0f);
    CQvnUIEditLabel* first = AddLabel("Primero", 1, 100.0f);
    auto* hiddenPanel = new CQvEUIElement(0.0f, 0.0f, 1920.0f, 1080.0f, nullptr);
    m_pPanel->AddElement(hiddenPanel);
    CQvnUIEditLabel* hidden = AddLabel("Oculto", 2, 150.0f, hiddenPanel);
    CQvnUIEditLabel* second = AddLabel("Segundo", 2, 200.0f);
    hiddenPanel->SetVisible(false);
    const TQvEDArray<CQvnUIEditLabel*>& list = CQvnUIEditLabel::GetList();
    ASSERT_EQ(list.count, 4u);
    EXPECT_EQ(list[0], first);
    EXPECT_EQ(list[1], hidden) << "equal tab orders keep the order of their Init";
    EXPECT_EQ(list[2], second);
    EXPECT_EQ(list[3], third);

    // The mode on with the pointer over no label: every input shows, none takes the focus.
    m_tUI.MoveTo(1500.0f, 900.0f);
    EXPECT_FALSE(CQvnUIEditLabel::SetEditMode(true));
    m_tUI.Frames(30);
    EXPECT_TRUE(first->GetInput()->m_bVisible);
    EXPECT_FLOAT_EQ(first->GetInput()->m_fWidth, 110.0f) << "widened back to its width";
    EXPECT_EQ(Focus(), nullptr);

    plat::CScriptedInput world;
    int windowObject = 0;
    plat::SetInputSystem(&world);
    world.SetForegroundWindow(&windowObject);
    world.SetFocusWindow(&windowObject);
    ASSERT_EQ(g_pInputEngine->Init(nullptr, &windowObject, false), S_OK);

    m_tUI.m_tUI.SetFocusElement(first->GetInput());
    Key(kTab);
    EXPECT_EQ(Focus(), second->GetInput()) << "the hidden label is skipped";
    Key(kTab);
    EXPECT_EQ(Focus(), third->GetInput());
    Key(kTab);
    EXPECT_EQ(Focus(), first->GetInput()) << "wraps at the end";
    // Shift-Tab from the first label wraps to the third.
    world.SetKey(plat::DIK_LSHIFT, true);
    g_pInputEngine->FrameMove(1.0f / 60.0f);
    Key(kTab);
    EXPECT_EQ(Focus(), third->GetInput());
    world.SetKey(plat::DIK_LSHIFT, false);
    g_pInputEngine->FrameMove(1.0f / 60.0f);
    // The arrows: up goes back, down goes on.
    Key(0x26);
    EXPECT_EQ(Focus(), second->GetInput());
    Key(0x28);
    EXPECT_EQ(Focus(), third->GetInput());
    g_pInputEngine->Shutdown();
    plat::SetInputSystem(nullptr);

    // Escape ends the mode.
    Key(kEscape);
    EXPECT_FALSE(CQvnUIEditLabel::IsEditMode());
    m_tUI.Frames(30);
    EXPECT_FALSE(first->GetInput()->m_bVisible);
}

TEST_F(QvnUIEditLabelTest, LeavingWithAnEmptyInputKeepsTheCaptionAndATypedTextFiresChangeValue)
{
    CQvnUIEditLabel* kept = AddLabel("Nombre", 1, 100.0f);
    CQvnUIEditLabel* typed = AddLabel("Viejo", 2, 200.0f);
    for (CQvnUIEditLabel* label : {kept, typed})
        label->SetCallbackSlot(CQvEUIElement::OnChangeValue, &CountLabelChange, nullptr);
    g_iLabelChanges = 0;
    CQvnUIEditLabel::SetEditMode(true);
    kept->GetInput()->SetCaption("");
    typed->GetInput()->SetCaption("Nuevo");
    CQvnUIEditLabel::SetEditMode(false);
    EXPECT_STREQ(kept->m_Caption.c_str(), "Nombre");
    EXPECT_STREQ(typed->m_Caption.c_str(), "Nuevo");
    EXPECT_EQ(g_iLabelChanges, 1);
}

TEST_F(QvnUIEditLabelTest, TheBackdropLetsThePointerThroughOnlyOverTheLabels)
{
    CQvnUIEditLabel* label = AddLabel("Equipo", 1, 100.0f);
    auto* button = new CQvEUIElement(600.0f, 600.0f, 100.0f, 40.0f, "Fichar");
    button->SetCallbackSlot(CQvEUIElement::OnLeftButtonRelease, &CountLabelChange, nullptr);
    m_pPanel->AddElement(button);
    // A right click toggles the mode through the first label; with the pointer on the label it takes the focus.
    const CQvEVector2 centre = label->GetAbsBox().GetCenter();
    m_tUI.MoveTo(centre.x, centre.y);
    m_tUI.m_tUI.OnMouseButton(1, true);
    m_tUI.m_tUI.OnMouseButton(1, false);
    m_tUI.Frame();
    ASSERT_TRUE(CQvnUIEditLabel::IsEditMode());
    m_tUI.Frames(30);
    EXPECT_EQ(Focus(), label->GetInput());

    m_tUI.MoveTo(centre.x, centre.y);
    const CQvEUIElement* over = m_tUI.m_tUI.GetElementUnderMouse();
    EXPECT_TRUE(over == label || over == label->GetInput()) << "the label stays within reach";
    g_iLabelChanges = 0;
    m_tUI.ClickOn(button);
    EXPECT_EQ(g_iLabelChanges, 0) << "the backdrop takes every other click";
    EXPECT_NE(dynamic_cast<const CQvnUIMyTeamFrame*>(m_tUI.m_tUI.GetElementUnderMouse()), nullptr);
    EXPECT_EQ(Focus(), label->GetInput()) << "the backdrop never takes the focus";

    // A second right click ends the mode; the backdrop grows away and goes.
    m_tUI.m_tUI.OnMouseButton(1, true);
    m_tUI.m_tUI.OnMouseButton(1, false);
    m_tUI.Frame();
    EXPECT_FALSE(CQvnUIEditLabel::IsEditMode());
    m_tUI.Frames(40);
    m_tUI.ClickOn(button);
    EXPECT_EQ(g_iLabelChanges, 1);
}

TEST_F(QvnUIEditLabelTest, APlayerNameRenamesThePlayerAndHisShortName)
{
    CQvnJugador player;
    player.m_sNombreL = "Pedro";
    player.m_sNombreC = "Ped";
    auto* name = new CQvnUIEditPlayerName(&player, 1);
    m_pPanel->AddElement(name);
    EXPECT_STREQ(name->m_Caption.c_str(), "Pedro");
    EXPECT_EQ(name->GetOrigin(), &player);
    struct SCase
    {
        const char* typed;
        const char* shortName;
    } const cases[] = {{"Salvador", "Sal"}, {"Ana", "Ana"}, {"Li", "Li"}};
    for (const SCase& c : cases)
    {
        CQvnUIEditLabel::SetEditMode(true);
        name->GetInput()->SetCaption(c.typed);
        CQvnUIEditLabel::SetEditMode(false);
        EXPECT_STREQ(player.m_sNombreL.c_str(), c.typed);
        EXPECT_STREQ(player.m_sNombreC.c_str(), c.shortName);
    }
}

TEST_F(QvnUIEditLabelTest, ALabelIsNeverClippedByItsParents)
{
    auto* clip = new CQvEUIElement(0.0f, 0.0f, 50.0f, 50.0f, nullptr);
    clip->m_uFlags |= CQvEUIElement::FLAG_CLIP_CHILDREN;
    m_pPanel->AddElement(clip);
    CQvnUIEditLabel* label = AddLabel("Lejos", 1, 300.0f, clip);
    const CQvEVector2 centre = label->GetAbsBox().GetCenter();
    m_tUI.MoveTo(centre.x, centre.y);
    EXPECT_EQ(m_tUI.m_tUI.GetElementUnderMouse(), label);
    EXPECT_TRUE(label->IsMouseOnMeIgnoringChildren());
}
