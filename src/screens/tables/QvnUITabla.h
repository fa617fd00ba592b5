// A table widget: one row frame and one background per row of its
// descriptor, filled by the scripts; a hover highlight, a selection frame,
// column headers that sort the rows. The widget owns its descriptor.
#pragma once

#include <cstdint>
#include <vector>

#include "core/QvEDArray.h"
#include "core/QvEString.h"
#include "ui/QvEUIElement.h"

class CQvEUIFrame;
class CQvEUIIcon;
class CQvnTablaManager;
class CQvnUIScrollFrame;
class CQvnUITablaDescriptor;

class CQvnUITabla : public CQvEUIElement
{
public:
    explicit CQvnUITabla(CQvnTablaManager* manager);
    ~CQvnUITabla() override;

    // Builds the table for the descriptor (taken over); also rebuilds.
    void Init(CQvnUITablaDescriptor* descriptor);
    // Deletes every child without "noreinit" and builds again.
    void Reinit();
    // Refills every row when the count holds; rebuilds (keeping the scroll) when it changed.
    void SyncRows();
    // Refills one row (and its background for a dragging table).
    virtual void RefreshRow(uint32_t row);
    void Select(int32_t index, bool notify);
    // Registers a column header sorting by the field.
    void AddCampo(CQvEUIElement* header, const char* field);
    // Shows the sort arrow on a header without sorting.
    void SetDefaultCampo(int32_t index, int32_t direction);
    // A row frame's index; the row count when it is none of ours, -1 for null.
    int32_t IndexOf(const CQvEUIElement* row) const;
    // The first row frame (not the excluded one) whose rectangle, right and
    // bottom edges pulled in by 0.1, holds the point.
    CQvEUIElement* RowAt(const CQvEVector2& point, const CQvEUIElement* excluded) const;
    // The element's rectangle, right and bottom edges pulled in by 0.1, holds the point.
    static bool HoldsPoint(const CQvEUIElement* element, const CQvEVector2& point);
    CQvEVector2 GetHomePosition(const CQvEUIElement* row) const;
    // A dragged row frame goes back to its place above its background.
    void PutBack(CQvEUIElement* row);
    // Name-editing mode is on: the first editable label is editing. Rows then
    // take no clicks and no drags.
    static bool IsNameEditing();
    // The rows' parent: the scroll frame's content, or the table.
    CQvEUIElement* GetContentElement() const;

    void FrameMove(float dt) override;

    CQvnUITablaDescriptor* GetDescriptor() const { return m_pDescriptor; }
    CQvnTablaManager* GetManager() const { return m_pManager; }
    uint32_t GetNumRows() const { return static_cast<uint32_t>(m_vRows.size()); }
    CQvEUIElement* GetRow(uint32_t row) const { return row < m_vRows.size() ? m_vRows[row] : nullptr; }
    CQvEUIElement* GetBackground(uint32_t row) const
    {
        return row < m_vBackgrounds.size() ? m_vBackgrounds[row] : nullptr;
    }
    CQvnUIScrollFrame* GetScrollFrame() const { return m_pScrollFrame; }
    CQvEUIIcon* GetHoverHighlight() const { return m_pHover; }
    CQvEUIFrame* GetSelectionFrame() const { return m_pSelectionFrame; }
    CQvEUIIcon* GetSortArrow() const { return m_pSortArrow; }
    int32_t GetHoveredIndex() const { return m_iHoveredIndex; }
    int32_t GetSelectedIndex() const { return m_iSelectedIndex; }
    int32_t GetSortField() const { return m_iSortField; }
    int32_t GetSortDirection() const { return m_iSortDirection; }
    // The row the table shows highlighted whatever the mouse does (-1 for none).
    void SetForcedHover(int32_t index) { m_iForcedHoverIndex = index; }
    int32_t GetForcedHover() const { return m_iForcedHoverIndex; }

private:
    static void OnRowPress(CQvEUIElement* sender, void* table);
    static void OnRowClick(CQvEUIElement* sender, void* table);
    static void OnSortClick(CQvEUIElement* sender, void* table);
    void UpdateHover();

    CQvnUITablaDescriptor* m_pDescriptor = nullptr;
    std::vector<CQvEUIElement*> m_vRows;
    std::vector<CQvEUIElement*> m_vBackgrounds;
    std::vector<CQvEVector2> m_vRowPositions;
    CQvnUIScrollFrame* m_pScrollFrame = nullptr;
    TQvEDArray<CQvEUIElement*> m_arrHeaders;
    int32_t m_iSortField = 0;
    int32_t m_iSortDirection = 1;
    CQvEUIIcon* m_pSortArrow = nullptr;
    CQvEUIIcon* m_pHover = nullptr;
    CQvEUIElement* m_pHoveredRow = nullptr;
    int32_t m_iHoveredIndex = -1;
    int32_t m_iForcedHoverIndex = -1;
    int32_t m_iSelectedIndex = -1;
    CQvEUIFrame* m_pSelectionFrame = nullptr;
    CQvEUIIcon* m_pSelectionGlow = nullptr;
    CQvnTablaManager* m_pManager = nullptr;
};
