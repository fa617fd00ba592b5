// A check box: a box ticked or not, with its caption beside it. Its images
// come in checked and unchecked sets, copied into "on", "over" and "off".
#pragma once

#include "ui/QvEUIElement.h"

class CQvEUICheckBox : public CQvEUIElement
{
public:
    CQvEUICheckBox();
    CQvEUICheckBox(float x, float y, float width, float height, const char* caption);
    // The default style of check boxes: type 1, unchecked, the two image sets.
    void InitCheckBox();
    // Stores the state and shows its images; runs no handler (the second argument is not used).
    void SetChecked(bool checked, bool notify = false);
    bool IsChecked() const { return m_bChecked; }
    // A left click inside, or Enter while focused, toggles.
    bool OnInput(const SQvEUIInput& input) override;
    // The box at the left, square to the height, and the caption after it.
    void Draw() override;

    bool m_bChecked = false;

private:
    // Toggles as the user does: sound, focus, then OnClick and OnChangeValue.
    void Toggle();
    void ShowImages();
};
