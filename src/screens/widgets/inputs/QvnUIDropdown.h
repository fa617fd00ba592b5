// The game's drop-down list: a white bar showing the selected option with an
// arrow on its right; a click unfolds the options below it, a click on one
// selects it and folds the list. Only one dropdown is open at a time.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "core/QvEString.h"
#include "ui/QvEUIElement.h"

class CQvEUIButton;
class CQvEUIFrame;
class CQvnUICompositeButton;
class CQvnUIScrollFrame;

class CQvnUIDropdown : public CQvEUIElement
{
public:
    CQvnUIDropdown();
    // A bar of that width whose unfolded list has that size.
    CQvnUIDropdown(float width, float listWidth, float listHeight);
    ~CQvnUIDropdown() override;

    void AddOption(const CQvEString& text);
    // Keeps the index as given; the caption shows the nearest option.
    void SetSelected(int32_t index, bool notify);
    int32_t GetSelected() const { return m_iSelected; }
    void ToggleExpand();
    bool IsExpanded() const { return m_bExpanded; }
    // Forgets the options and their labels; the caption stays until the next selection.
    void Clear();
    CQvEUIElement* GetContent() const;
    const TQvEDArray<CQvEString>& GetOptions() const { return m_arrOptions; }
    CQvnUICompositeButton* GetDisplay() const { return m_pDisplay; }
    CQvEUIFrame* GetListFrame() const { return m_pListFrame; }

    void SetEnabled(bool enabled) override;
    bool OnInput(const SQvEUIInput& input) override;
    // A press outside the open dropdown folds it.
    void FrameMove(float dt) override;

    // The dropdown that is open; null when none.
    static CQvnUIDropdown* GetOpen() { return s_pOpen; }
    static int32_t GetTypeId();

private:
    void StyleDisplay();
    static void OnDisplayClick(CQvEUIElement* sender, void* dropdown);
    static void OnOptionClick(CQvEUIElement* label, void* dropdown);

    TQvEDArray<CQvEString> m_arrOptions;
    int32_t m_iSelected = 0;
    bool m_bExpanded = false;
    CQvnUICompositeButton* m_pDisplay = nullptr;
    CQvEUIButton* m_pArrow = nullptr;
    CQvEUIFrame* m_pListFrame = nullptr;
    CQvnUIScrollFrame* m_pScroll = nullptr;
    float m_fListWidth = 200.0f;
    float m_fListHeight = 200.0f;

    static CQvnUIDropdown* s_pOpen;
};
