// A row of text labels used as filter tabs: a click selects a label (drawn
// white with a soft blue glow, the others grey), at most a set number at
// once, with an optional highlight sliding under the selected one, separator
// pictures between the labels and a tab background; locked, it shows its
// state and takes no clicks.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "core/QvEString.h"
#include "ui/QvEUIElement.h"

class CQvEUIIcon;
class CQvEUILabel;

class CQvnUIFilterSelector : public CQvEUIElement
{
public:
    CQvnUIFilterSelector();
    CQvnUIFilterSelector(bool hasHighlight, bool hasBackground, bool small = false);
    ~CQvnUIFilterSelector() override;

    CQvEUILabel* AddLabel(const CQvEString& text);
    // Null when i is not below the count.
    CQvEUILabel* GetLabel(int32_t i) const;
    int32_t GetNumLabels() const { return static_cast<int32_t>(m_arrLabels.count); }
    void SetTextLabel(const CQvEString& text, int32_t i);
    // "" out of range.
    CQvEString GetTextLabel(int32_t i) const;
    void SetPositionX(int32_t i, float x);
    void SetSepSpace(float space);
    // The separators' picture (the scripts' "SetSetPath").
    void SetSetPath(const CQvEString& image);
    void SetSeparatorImage(const CQvEString& image) { SetSetPath(image); }
    // The background as wide as given, centred under the labels.
    void SetBackgroundWidth(float width);
    void SetLabelAsSelected(int32_t i);
    void SetLabelEnabled(int32_t i, bool enabled);
    void SetMaxSelected(int32_t n) { m_iMaxSelected = n; }
    // The font of the labels added from now on.
    void SetFont(const CQvEString& name) { m_sFont = name; }
    // The first selected label's index, -1 when none.
    int32_t GetSelected() const;
    CQvEUILabel* GetSelectedLabel() const;
    bool IsSelected(int32_t i) const;
    int32_t GetLastOver() const { return m_iLastOver; }
    // The click and the hover handling, also for the scripts.
    void SelectMouseOnMe();
    void PassMouseOnMe();
    bool IsLocked() const { return m_bLocked; }
    void SetLocked(bool locked);

    void RecomputePositions();
    void Layout();

    CQvEUIElement* GetHighlight() const { return m_pHighlight; }
    CQvEUIElement* GetBackground() const { return m_pBackground; }
    const TQvEDArray<CQvEUIIcon*>& GetSeparators() const { return m_arrSeparators; }
    float GetPosition(int32_t i) const { return i >= 0 && i < GetNumLabels() ? m_arrPositions[i] : 0.0f; }

    static int32_t GetTypeId();

    // The labels' text colours.
    CQvEColor m_tNotSelected, m_tHovered, m_tSelected, m_tDisabled, m_tLockedColour;

private:
    static void OnClick(CQvEUIElement* element, void* selector);
    static void OnHover(CQvEUIElement* element, void* selector);
    void InitSelector();
    void BuildSeparators();
    void Deselect(int32_t i);
    bool InRange(int32_t i) const { return i >= 0 && i < GetNumLabels(); }

    TQvEDArray<CQvEUILabel*> m_arrLabels;
    TQvEDArray<CQvEUIIcon*> m_arrSeparators;
    TQvEDArray<float> m_arrPositions;
    TQvEDArray<bool> m_arrSelected;
    TQvEDArray<bool> m_arrEnabled;
    int32_t m_iMaxSelected = 1;
    float m_fSepSpace = 1.0f;
    CQvEString m_sSeparatorImage;
    float m_fGlowSize = 1.8f;
    CQvEColor m_tGlowColour{0.235f, 0.79f, 1.0f, 0.15f};
    CQvEString m_sFont{"hn18"};
    bool m_bHasBackground = false;
    bool m_bHasHighlight = false;
    bool m_bSmall = false;
    CQvEUIElement* m_pHighlight = nullptr;
    CQvEUIElement* m_pBackground = nullptr;
    bool m_bLocked = false;
    int32_t m_iLastOver = -1;
};
