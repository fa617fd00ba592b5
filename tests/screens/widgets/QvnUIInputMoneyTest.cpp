#include <gtest/gtest.h>

#include <vector>

#include "screens/widgets/WidgetTestSupport.h"
#include "screens/widgets/inputs/QvnUIInputMoney.h"
#include "ui/controls/QvEUIButton.h"
#include "ui/controls/QvEUIInputText.h"

namespace {

struct SMoneyChanges
{
    std::vector<float> times;
    std::vector<int64_t> amounts;
    float now = 0.0f;
};

void RecordMoneyChange(CQvEUIElement* sender, void* data)
{
    auto* changes = static_cast<SMoneyChanges*>(data);
    changes->times.push_back(changes->now);
    changes->amounts.push_back(static_cast<CQvnUIInputMoney*>(sender)->GetAmount());
}

} // namespace

class QvnUIInputMoneyTest : public ::testing::Test, public qvtest::CWidgetFixture
{
protected:
    void SetUp() override
    {
        AddPicture("general\\dropdown_arrow_left", 16.0f, 16.0f);
        AddPicture("general\\dropdown_arrow_right", 16.0f, 16.0f);
    }
    CQvnUIInputMoney* Open(int64_t minimum, int64_t maximum, int64_t amount, int64_t step)
    {
        // The screen under the form, which a press elsewhere lands on.
        m_tUI.AddElement(new CQvEUIElement(0.0f, 0.0f, 1920.0f, 1080.0f, ""));
        m_pInput = new CQvnUIInputMoney(210.0f, minimum, maximum, amount, step);
        m_pInput->m_vPos = CQvEVector2(300.0f, 200.0f);
        m_tUI.AddElement(m_pInput);
        m_pInput->SetCallbackSlot(CQvEUIElement::OnChangeValue, &RecordMoneyChange, &m_tChanges);
        m_tUI.FrameMove(0.0f);
        return m_pInput;
    }
    void Type(const char* text)
    {
        for (const char* p = text; *p; ++p)
            m_tUI.QueueKey(4, static_cast<unsigned char>(*p), 0);
        m_tUI.FrameMove(0.0f);
    }
    void Enter()
    {
        m_tUI.QueueKey(2, 13, 0);
        m_tUI.FrameMove(0.0f);
    }

    CQvnUIInputMoney* m_pInput = nullptr;
    SMoneyChanges m_tChanges;
};

TEST_F(QvnUIInputMoneyTest, HoldingTheRightArrowStepsAtOnceAfterTheDelayThenEverFasterUpToTheMaximum)
{
    Open(0, 1000, 0, 10);
    EXPECT_FALSE(m_pInput->GetLeftArrow()->m_bEnabled);
    EXPECT_TRUE(m_pInput->GetRightArrow()->m_bEnabled);
    const CQvEVector2 arrow = m_pInput->GetRightArrow()->GetAbsBox().GetCenter();
    MoveTo(arrow.x, arrow.y);
    m_tUI.OnMouseButton(0, true);
    const float dt = 1.0f / 120.0f;
    for (int frame = 0; frame < 8 * 120; ++frame)
    {
        m_tChanges.now = static_cast<float>(frame) * dt;
        m_tUI.FrameMove(dt);
    }
    m_tUI.OnMouseButton(0, false);
    ASSERT_GE(m_tChanges.times.size(), 100u);
    // One step on the first frame held, the next after the delay.
    EXPECT_FLOAT_EQ(m_tChanges.times[0], 0.0f);
    EXPECT_EQ(m_tChanges.amounts[0], 10);
    EXPECT_NEAR(m_tChanges.times[1], 0.45f, 1.5f * dt);
    EXPECT_NEAR(m_tChanges.times[2] - m_tChanges.times[1], 0.05f, 1.5f * dt);
    // Faster and faster: several steps in one frame by the end.
    const float early = m_tChanges.times[3] - m_tChanges.times[2];
    const size_t n = m_tChanges.times.size();
    const float late = (m_tChanges.times[n - 1] - m_tChanges.times[n - 11]) / 10.0f;
    EXPECT_LT(late, early / 2.0f);
    for (size_t i = 0; i < n; ++i)
        EXPECT_EQ(m_tChanges.amounts[i], static_cast<int64_t>(10 * (i + 1)));
    // The end of the range stops it, with the right arrow off.
    EXPECT_EQ(n, 100u);
    EXPECT_EQ(m_pInput->GetAmount(), 1000);
    EXPECT_FALSE(m_pInput->GetRightArrow()->m_bEnabled);
    EXPECT_TRUE(m_pInput->GetLeftArrow()->m_bEnabled);
}

TEST_F(QvnUIInputMoneyTest, ReleasingTheArrowStartsTheDelayAgain)
{
    Open(0, 1000, 500, 10);
    const CQvEVector2 arrow = m_pInput->GetLeftArrow()->GetAbsBox().GetCenter();
    for (int hold = 0; hold < 2; ++hold)
    {
        MoveTo(arrow.x, arrow.y);
        m_tUI.OnMouseButton(0, true);
        for (int frame = 0; frame < 30; ++frame)
            m_tUI.FrameMove(0.01f);
        m_tUI.OnMouseButton(0, false);
        m_tUI.FrameMove(0.01f);
    }
    // 0.3 s held twice: one step each time, none repeated.
    EXPECT_EQ(m_tChanges.amounts, (std::vector<int64_t>{490, 480}));
}

TEST_F(QvnUIInputMoneyTest, TypedDigitsFollowedByLettersKeepTheDigitsAndAreClamped)
{
    Open(200, 5000, 0, 50);
    ClickOn(m_pInput);
    ASSERT_TRUE(m_pInput->IsEditing());
    // An amount of 0 or less starts typing from an empty field; the arrows hide meanwhile.
    EXPECT_EQ(m_pInput->GetEditField()->m_Caption, "");
    EXPECT_FALSE(m_pInput->GetLeftArrow()->m_bVisible);
    Type("123abc");
    EXPECT_EQ(m_pInput->GetEditField()->m_Caption, "123");
    Enter();
    EXPECT_FALSE(m_pInput->IsEditing());
    EXPECT_TRUE(m_pInput->GetRightArrow()->m_bVisible);
    // 123 lies below the range.
    EXPECT_EQ(m_pInput->GetAmount(), 200);
    ASSERT_EQ(m_tChanges.amounts.size(), 1u);
    EXPECT_EQ(m_tChanges.amounts[0], 200);

    // The next typing starts from the amount; a press elsewhere takes what was typed.
    ClickOn(m_pInput);
    EXPECT_EQ(m_pInput->GetEditField()->m_Caption, "200");
    Type("4321");
    EXPECT_EQ(m_pInput->GetEditField()->m_Caption, "4321");
    Click(1500.0f, 900.0f);
    m_tUI.FrameMove(0.0f);
    EXPECT_FALSE(m_pInput->IsEditing());
    EXPECT_EQ(m_pInput->GetAmount(), 4321);
}

TEST_F(QvnUIInputMoneyTest, ReadingTypedAmounts)
{
    const struct
    {
        const char* text;
        int64_t amount;
    } cases[] = {{"123abc", 123},
                 {"abc", 0},
                 {"", 0},
                 {"  42", 42},
                 {"-7", -7},
                 {"9999999999", 9999999999LL},
                 {"99999999999999999999", INT64_MAX}};
    for (const auto& c : cases)
        EXPECT_EQ(CQvnUIInputMoney::ParseAmount(c.text), c.amount) << c.text;
}

TEST_F(QvnUIInputMoneyTest, AnAmountOutsideTheRangeIsShownAndTheArrowsPointBack)
{
    Open(100, 200, 50, 10);
    EXPECT_EQ(m_pInput->GetAmount(), 50);
    EXPECT_FALSE(m_pInput->GetLeftArrow()->m_bEnabled);
    EXPECT_TRUE(m_pInput->GetRightArrow()->m_bEnabled);
    m_pInput->Add(10);
    EXPECT_EQ(m_pInput->GetAmount(), 100);
    m_pInput->SetRange(INT64_MIN, INT64_MAX, INT64_MAX - 5, 10);
    m_pInput->Add(10);
    EXPECT_EQ(m_pInput->GetAmount(), INT64_MAX);
    EXPECT_FALSE(m_pInput->GetRightArrow()->m_bEnabled);
}
