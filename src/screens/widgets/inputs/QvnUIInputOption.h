// Three value inputs of the game's forms, each a label showing its value:
// this file's steps through a list of texts with a left and a right arrow;
// the money input (QvnUIInputMoney.h) edits an amount; the player input
// (QvnUIInputPlayer.h) shows a player chosen from the squad window. Each
// reports a change through its OnChangeValue callback.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "core/QvEString.h"
#include "ui/controls/QvEUILabel.h"

class CQvEUIButton;

namespace QvnUIInputs {
// The small arrow of the white inputs, disabled: black, red under the pointer, grey while off.
CQvEUIButton* CreateSmallArrow(bool right);
// The white box with black text of the small inputs; with `red` a red box with white text under the pointer.
void SetWhiteLook(CQvEUIElement* input, bool red);
// The input's OnChangeValue with its user data, when it has one and callbacks are on.
void FireChange(CQvEUIElement* input);
} // namespace QvnUIInputs

class CQvnUIInputOption : public CQvEUILabel
{
public:
    explicit CQvnUIInputOption(bool large = false, float width = 200.0f);
    ~CQvnUIInputOption() override;

    void AddOption(const CQvEString& text);
    // An index of no option (none yet, or past the end) changes nothing.
    void SetSelected(int32_t index);
    int32_t GetSelected() const { return m_iSelected; }
    void ClearOptions();
    void LockArrows(bool locked);
    // Both arrows scaled about their centres.
    void SetArrowScale(float scale);
    const TQvEDArray<CQvEString>& GetOptions() const { return m_arrOptions; }
    CQvEUIElement* GetLeftArrow() const { return m_pLeft; }
    CQvEUIElement* GetRightArrow() const { return m_pRight; }
    static int32_t GetTypeId();

private:
    void UpdateArrows();
    static void OnLeftClick(CQvEUIElement* arrow, void* input);
    static void OnRightClick(CQvEUIElement* arrow, void* input);

    TQvEDArray<CQvEString> m_arrOptions;
    int32_t m_iSelected = -1;
    CQvEUIElement* m_pLeft = nullptr;
    CQvEUIElement* m_pRight = nullptr;
    bool m_bLarge = false;
};
