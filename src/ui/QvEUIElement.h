// The least of the UI toolkit that the editor's super button needs: element
// tree, type ids, the event table, and the super button's number and
// option-strip children.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "reflection/QvEPropertyValue.h"

// Pending: the rest of the toolkit (layout, drawing, input, fading) and its element types.
class CQvEUIElement
{
public:
    enum EType
    {
        TYPE_ELEMENT = 0,
        TYPE_INPUT_NUMBER = 7,
        TYPE_SCROLL_BAR = 10,
        TYPE_SUPER_BUTTON = 14
    };
    // Slots of the event table.
    enum EEvent
    {
        OnLeftButtonRelease = 1,
        OnChangeValue = 9,
        EVENT_COUNT = 16
    };

    typedef void (*tCallback)(CQvEUIElement* sender, void* userData);
    struct tCallbackData
    {
        tCallback function = nullptr;
        void* userData = nullptr;
    };

    explicit CQvEUIElement(int type = TYPE_ELEMENT) : m_iType(type) {}
    virtual ~CQvEUIElement();
    CQvEUIElement(const CQvEUIElement&) = delete;
    CQvEUIElement& operator=(const CQvEUIElement&) = delete;

    // Takes ownership of the child.
    void AddChild(CQvEUIElement* child);
    void SetCallback(int event, tCallback function, void* userData);
    // Calls the event's function when there is one and events are enabled;
    // the function may delete this element.
    void FireEvent(int event);

    CQvEUIElement* m_pParent = nullptr;
    TQvEDArray<CQvEUIElement*> m_aChildren;
    int m_iType;
    tCallbackData m_aCallbacks[EVENT_COUNT];
    bool m_bEventsEnabled = true;
};

class CQvEUIInputNumber : public CQvEUIElement
{
public:
    CQvEUIInputNumber() : CQvEUIElement(TYPE_INPUT_NUMBER) {}
    // Every bit set: no value (selected objects disagree).
    float m_fValue = 0.0f;
};

class CQvEUIScrollBar : public CQvEUIElement
{
public:
    CQvEUIScrollBar() : CQvEUIElement(TYPE_SCROLL_BAR) {}
    float m_fPosition = 0.0f;
    float m_fMinimum = 0.0f;
};

class CQvEUISuperButton : public CQvEUIElement
{
public:
    // One option of the strip.
    struct Child
    {
        const char* name;
        int value;
    };

    CQvEUISuperButton() : CQvEUIElement(TYPE_SUPER_BUTTON) {}

    static void OnArrowClick(CQvEUIElement* sender, void* userData);
    static void OnNumberChange(CQvEUIElement* sender, void* userData);
    // The number being edited: the first child's.
    float GetEditedValue() const;

    CQvEUIElement* m_pScrollLeft = nullptr;
    CQvEUIElement* m_pScrollRight = nullptr;
    uint32_t m_uFirstVisible = 0;
    uint32_t m_uVisibleCount = 10;
    // Option buttons of the strip (arrows not counted) or the one input number.
    uint32_t m_uUnfoldedCount = 0;
    CQvEPropertyValue m_Value;
};
