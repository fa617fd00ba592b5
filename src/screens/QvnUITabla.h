// A table widget: one row element per row of its descriptor, rebuilt through
// the descriptor; the widget owns its descriptor.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "ui/QvEUIElement.h"

class CQvnUITablaDescriptor;

class CQvnUITabla : public CQvEUIElement
{
public:
    // Takes the descriptor over.
    explicit CQvnUITabla(CQvnUITablaDescriptor* descriptor);
    ~CQvnUITabla() override;

    // Matches the row count to the descriptor's and refreshes every row.
    void SyncRows();
    // Builds the rows anew (children with the attribute "noreinit" stay).
    void Reinit();
    // Rebuilds one row through the descriptor.
    void RefreshRow(uint32_t row);

    CQvnUITablaDescriptor* GetDescriptor() const { return m_pDescriptor; }
    uint32_t GetNumRows() const { return m_arrFilas.count; }
    CQvEUIElement* GetRow(uint32_t row) const { return row < m_arrFilas.count ? m_arrFilas[row] : nullptr; }

private:
    CQvEUIElement* MakeRow(uint32_t row);

    CQvnUITablaDescriptor* m_pDescriptor;
    TQvEDArray<CQvEUIElement*> m_arrFilas;
};
