// A property row of the object editor's panel: one property of the selected
// objects, its label and editor control, with the rows of its parts below it.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "core/QvEString.h"
#include "reflection/QvEProperty.h"
#include "ui/QvEUIElement.h"

class CQvEPropertyValue;
class CQvEUIButton;
class CQvEUILabel;

class CQvEObjectEditorRow : public CQvEUIElement
{
public:
    // An empty row, as a list's placeholder.
    CQvEObjectEditorRow();
    // The row of a property and, where the descriptor shows them, the rows of
    // its parts; moves the cursor below itself. `holder` names the structure
    // or type that holds the property, `holding` its value (null at the top).
    CQvEObjectEditorRow(const CQvEPropertyValue& value, const CQvEPropertyId& id, bool top, bool several, bool compact,
                        float& cursorX, float& cursorY, float width, CQvEProperty* holder,
                        const CQvEPropertyValue* holding);
    ~CQvEObjectEditorRow() override;

    // The label texts of the row and its child rows from the value tree.
    void UpdateFromValue(const CQvEPropertyValue& value);
    // Mode 1, every frame: eases the row to its place and fades it; the cursor
    // grows by the row's height with its open children.
    void FrameLayout(float targetX, float& cursorY, float alpha, const CQvEBox2& clip);
    void Draw() override;
    bool OnInput(const SQvEUIInput& input) override;

    // Opens or closes the row's children.
    static void SetFolded(CQvEObjectEditorRow* row, bool open);
    static void SetFoldedAll(const TQvEDArray<CQvEObjectEditorRow*>& rows, bool open);
    // The fold states of the old rows given to the new ones of the same property.
    static void CopyFoldStates(const TQvEDArray<CQvEObjectEditorRow*>& rows,
                               const TQvEDArray<CQvEObjectEditorRow*>& old);
    static bool SameLayout(const TQvEDArray<CQvEObjectEditorRow*>& a, const TQvEDArray<CQvEObjectEditorRow*>& b);
    // The focus chain of the rows' controls, depth first: each control's
    // backward links to the control before it, then (walking back) its forward
    // links to the one after it. `last` is the control the walk starts from
    // (null at the start) and ends as the last one linked.
    static void LinkFocusForward(const TQvEDArray<CQvEObjectEditorRow*>& rows, CQvEUIElement*& last);
    static void LinkFocusBackward(const TQvEDArray<CQvEObjectEditorRow*>& rows, CQvEUIElement*& last);
    // The rows of the list and all the rows below them.
    static uint32_t CountAll(const TQvEDArray<CQvEObjectEditorRow*>& rows);

    // The rows of the property's parts; element children of this row.
    TQvEDArray<CQvEObjectEditorRow*> m_arrChildren;
    bool m_bExpanded = false;
    CQvEUIButton* m_pFoldButton = nullptr;
    CQvEUILabel* m_pLabel = nullptr;
    CQvEUIElement* m_pControl = nullptr;
    CQvEPropertyId m_tId;
    uint32_t m_uValueId = 0;
    CQvEString m_sTypeName;
    float m_fFoldAlpha = 0.0f;
    float m_fHighlight = 0.0f;
    float m_fTotalHeight = 0.0f;
    int m_iPathIndex = -1;
    bool m_bCompact = false;
    bool m_bGroup = false;

private:
    static void OnFoldClick(CQvEUIElement* sender, void* userData);
    static void OnLabelClick(CQvEUIElement* sender, void* userData);
    static void OnWheel(CQvEUIElement* sender, void* userData);
};
