// A money amount in a white box, stepped by a left and a right arrow that
// repeat ever faster while held, or typed: a click on the box shows an edit
// field over it for the digits, and Enter, another click or a press
// elsewhere takes the amount, clamped to the range.
#pragma once

#include <cstdint>

#include "effects/QvEEffect.h"
#include "ui/controls/QvEUILabel.h"

class CQvEUIButton;
class CQvEUIInputText;

class CQvnUIInputMoney : public CQvEUILabel
{
public:
    CQvnUIInputMoney(float width = 210.0f, int64_t minimum = 0, int64_t maximum = 1000, int64_t amount = 100,
                     int64_t step = 10);
    ~CQvnUIInputMoney() override;

    // The amount is kept as given, also outside the range; the arrows point back into it.
    void SetRange(int64_t minimum, int64_t maximum, int64_t amount, int64_t step);
    // One step, clamped to the range, then OnChangeValue.
    void Add(int64_t delta);
    void FrameMove(float dt) override;
    bool OnInput(const SQvEUIInput& input) override;
    void BeginEdit();
    void CommitEdit();

    int64_t GetAmount() const { return m_iAmount; }
    int64_t GetMinimum() const { return m_iMinimum; }
    int64_t GetMaximum() const { return m_iMaximum; }
    int64_t GetStep() const { return m_iStep; }
    bool IsEditing() const;
    CQvEUIButton* GetLeftArrow() const { return m_pLeft; }
    CQvEUIButton* GetRightArrow() const { return m_pRight; }
    CQvEUIInputText* GetEditField() const { return m_pEdit; }
    // The typed text as an amount: its leading digits (an optional sign first), 0 without any.
    static int64_t ParseAmount(const char* text);
    static int32_t GetTypeId();

private:
    void ShowAmount();
    static void OnClick(CQvEUIElement* sender, void* input);
    static void OnEditEnter(CQvEUIElement* sender, void* input);

    int64_t m_iAmount = 0;
    int64_t m_iMinimum = 0;
    int64_t m_iMaximum = 0;
    int64_t m_iStep = 0;
    CQvEUIButton* m_pLeft = nullptr;
    CQvEUIButton* m_pRight = nullptr;
    bool m_bRepeating = false;
    float m_fRepeatTimer = 0.0f;
    float m_fHoldTime = 0.0f;
    CQvEUIInputText* m_pEdit = nullptr;
    // The field held the keys while typing: losing them ends the typing.
    bool m_bEditFocused = false;
    CQvEEffectHandle m_tSound;
};
