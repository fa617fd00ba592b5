#pragma once
// A colour swatch that opens a pop-up to edit its colour: red, green and blue
// sliders with inputs of 0 to 255, a hue-saturation square and a value
// slider. At most one pop-up is open at a time. Every edit the user makes
// sets the colour and raises the swatch's change callback; SetColor does not.
#include "core/math/QvEMath.h"
#include "ui/controls/QvEUIIcon.h"

class CQvEUIInputText;
class CQvnUISlider;

// Hue, saturation and value in 0..1 (a hue of 1 counts as 0).
struct SQvnHsv
{
    float h = 0.0f, s = 0.0f, v = 0.0f;
};
SQvnHsv QvnRgbToHsv(const CQvEColor& colour);
// Alpha 1.
CQvEColor QvnHsvToRgb(const SQvnHsv& hsv);

class CQvnUIColorEditor : public CQvEUIIcon
{
public:
    CQvnUIColorEditor();
    ~CQvnUIColorEditor() override;

    // Shows the colour on the swatch and in the pop-up; raises nothing.
    void SetColor(const CQvEColor& colour);
    const CQvEColor& GetColor() const { return m_tColor; }
    void Open();
    void Close();
    bool IsOpen() const;
    // While open, a press outside the pop-up and the swatch closes it and is consumed.
    bool OnInput(const SQvEUIInput& input) override;
    void FrameMove(float dt) override;

    // The editor whose pop-up is open; null when none.
    static CQvnUIColorEditor* GetOpen() { return s_pOpen; }

    CQvEUIElement* GetPopup() const { return m_pPopup; }
    CQvnUISlider* GetChannelSlider(int channel) const { return m_apSliders[channel]; }
    CQvEUIInputText* GetChannelInput(int channel) const { return m_apInputs[channel]; }
    CQvEUIElement* GetSquare() const { return m_pSquare; }
    CQvnUISlider* GetValueSlider() const { return m_pValue; }

private:
    // The user's edit: the colour shown and the change callback raised.
    void Edit(const CQvEColor& colour);
    static void OnSwatchClick(CQvEUIElement* element, void* editor);
    static void OnChannelMoved(CQvEUIElement* element, void* editor);
    static void OnInputChanged(CQvEUIElement* element, void* editor);
    static void OnValueMoved(CQvEUIElement* element, void* editor);
    static void OnSquareMove(CQvEUIElement* element, void* editor);

    CQvEColor m_tColor{1.0f, 1.0f, 1.0f, 1.0f};
    SQvnHsv m_tHsv;
    CQvEUIElement* m_pPopup = nullptr;
    // The pop-up may stand on the screen while open, which can delete it first.
    CQvEUIElementRef m_tPopup;
    CQvnUISlider* m_apSliders[3] = {};
    CQvEUIInputText* m_apInputs[3] = {};
    CQvEUIElement* m_pSquare = nullptr;
    CQvEUIElement* m_pMarker = nullptr;
    CQvnUISlider* m_pValue = nullptr;
    bool m_bUpdating = false;

    static CQvnUIColorEditor* s_pOpen;
};
