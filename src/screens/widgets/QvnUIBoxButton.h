// The game's standard push button: a flat black box with a thin dark-grey
// border, white right-aligned text and an optional icon on its left; red
// under the pointer, dark red while selected, grey text while disabled.
// And the filter: box buttons in a row or a column, exactly one selected.
#pragma once

#include "core/QvEDArray.h"
#include "core/QvEString.h"
#include "ui/controls/QvEUIButton.h"

class CQvnUIBoxButton : public CQvEUIButton
{
public:
    enum EIcon : int32_t
    {
        E_NONE = 0,
        E_CLOSE,
        E_PLUS,
        E_NEXT,
        E_PREV,
        E_NAV_LEFT,
        E_NAV_RIGHT,
        E_SWITCH,
    };
    // The scripts' enumeration of the icons.
    static constexpr const char* kIconEnum = "E_NONE = 0, E_CLOSE, E_PLUS, E_NEXT, E_PREV, E_NAV_LEFT, E_NAV_RIGHT, "
                                             "E_SWITCH,";

    CQvnUIBoxButton(const CQvEString& caption = CQvEString(), bool selected = false, bool large = false,
                    int32_t iconType = E_NONE, CQvEUIElement* iconElement = nullptr);

    // Restyles the whole button; the previous icon goes first.
    void Set(const CQvEString& caption, bool selected, bool large, int32_t iconType, CQvEUIElement* iconElement);
    void SetSelected(bool selected);
    bool IsSelected() const { return m_bSelected; }
    CQvEUIElement* GetIcon() const { return m_pIcon; }

    // A caption wider than the room beside the icon is drawn cut with an ellipsis (the small window's text is
    // larger than the box was laid out for); the caption itself stays whole.
    void Draw() override;

private:
    CQvEUIElement* m_pIcon = nullptr;
    bool m_bSelected = false;
    // The last caption cut, for the room and font it was cut for.
    CQvEString m_sCutFrom, m_sCut;
    float m_fCutRoom = 0.0f;
    const void* m_pCutFont = nullptr;
};

class CQvnUIBoxFilter : public CQvEUIElement
{
public:
    explicit CQvnUIBoxFilter(float spacing = 10.0f, bool vertical = false);

    // A large box button appended after the others.
    CQvnUIBoxButton* AddOption(const CQvEString& caption, int32_t iconType = CQvnUIBoxButton::E_NONE,
                               CQvEUIElement* iconElement = nullptr);
    // Appends an element of the caller's as an option.
    void AddOption(CQvEUIElement* option);
    // Selects option index (every other deselected); an index of no option is kept too.
    void SetSelected(int32_t index);
    int32_t GetSelected() const { return m_iSelected; }
    uint32_t GetNumOptions() const { return m_arrOptions.count; }
    // Option i, counted from 0; null past the end.
    CQvEUIElement* GetButton(uint32_t i) const { return i < m_arrOptions.count ? m_arrOptions[i] : nullptr; }

private:
    void Place(CQvEUIElement* option, bool first);
    static void OnOptionClick(CQvEUIElement* option, void* filter);

    float m_fSpacing;
    int32_t m_iSelected = 0;
    TQvEDArray<CQvEUIElement*> m_arrOptions;
    bool m_bVertical;
};
