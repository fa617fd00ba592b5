// Holds a screen's tables and carries rows dragged between them: the row
// under the mouse, the descriptors' enter and leave notices, the cursor, the
// drop with its sounds, the flight home and the drag gradients (lines along
// which a carried row folds its columns towards the mouse).
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "core/math/QvEMath.h"
#include "ui/QvEUIElement.h"

class CQvnUITabla;
class CQvnUITablaDescriptor;
class CQvnTablaManager;
struct SRowObject;

// Carries a dropped row to a place, re-applying the drag gradients on the way.
struct SGradientHelper
{
    CQvnTablaManager* m_pManager = nullptr;
    CQvEUIElementRef m_tTabla;
    CQvEUIElementRef m_tRow;
    CQvEVector2 m_vFrom{0.0f, 0.0f};
    CQvEVector2 m_vTo{0.0f, 0.0f};
    float m_fElapsed = 0.0f;
    float m_fDuration = 0.2f;

    void Apply(const CQvEVector2& value) const;
};

class CQvnTablaManager : public CQvEUIElement
{
public:
    CQvnTablaManager();

    // Makes a table for the descriptor (taken over) under the parent, or the manager.
    CQvnUITabla* AddTabla(CQvnUITablaDescriptor* descriptor, CQvEUIElement* parent);
    // A new gradient line set; its index is the answer - 1.
    uint32_t AddGradient();
    void AddGradientSegment(uint32_t gradient, const CQvEVector2& from, const CQvEVector2& to);
    // Each gradient's value at a point: the segments' projections added, then clamped to [0, 1].
    std::vector<float> GetGradientValues(const CQvEVector2& point) const;
    void ApplyGradients(CQvnUITabla* tabla, CQvEUIElement* row, const CQvEVector2& point);

    // A press on a row frame picks it up when its table lets it.
    void StartDrag(CQvnUITabla* tabla, CQvEUIElement* row);
    // The release: the drop where the mouse is, then no drag.
    void EndDrag(CQvnUITabla* tabla, CQvEUIElement* row);
    bool CanDropOnRow(CQvnUITabla* tabla, CQvEUIElement* row, const SRowObject* entry);
    bool CanDropOnTable(CQvnUITabla* tabla, const SRowObject* entry);
    // The first shown, enabled table under the mouse.
    CQvnUITabla* TableAt(const CQvEVector2& mouse) const;

    // Whether a row of the table can be picked up.
    static bool CanPick(CQvnUITabla* source, uint32_t row);
    // A whole drag at once, for the window's own moves and the tests: the row
    // picked up and released on a row of the target (row >= 0), on the
    // target outside its rows (row < 0), or outside every table (no target).
    // True when a table took it.
    bool Drop(CQvnUITabla* source, uint32_t sourceRow, CQvnUITabla* target, int32_t targetRow);

    void FrameMove(float dt) override;

    CQvEUIElement* GetDraggedRow() const { return m_pDraggedRow; }
    int32_t GetCursor() const { return m_iCursor; }
    bool IsFlying() const { return !m_vFlights.empty(); }

    std::vector<CQvnUITabla*> m_vTablas;

private:
    const SRowObject* Entry() const;
    // The drop on table T at row R; true when a table took the row.
    bool PerformDrop(CQvnUITabla* target, CQvEUIElement* targetRow);
    void Fly(const CQvEVector2& to);
    void UpdateCursor(CQvnUITabla* target, CQvEUIElement* row);
    void UpdateFlights(float dt);
    // A carried row at the end of its way: home, or gone when its table no longer lists it.
    void Land(CQvnUITabla* tabla, CQvEUIElement* row);

    CQvEUIElement* m_pDraggedRow = nullptr;
    CQvnUITabla* m_pSourceTabla = nullptr;
    CQvEUIElement* m_pHoveredRow = nullptr;
    CQvnUITabla* m_pHoveredTabla = nullptr;
    CQvEVector2 m_vLastMouse{0.0f, 0.0f};
    std::vector<std::vector<std::pair<CQvEVector2, CQvEVector2>>> m_vGradients;
    bool m_bGradientsEnabled = false;
    int32_t m_iCursor = 3;
    std::vector<SGradientHelper> m_vFlights;
};
