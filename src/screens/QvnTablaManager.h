// Holds tables and carries drag and drop between them.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "ui/QvEUIElement.h"

class CQvnUITabla;
class CQvnUITablaDescriptor;

class CQvnTablaManager : public CQvEUIElement
{
public:
    CQvnTablaManager();

    // Makes the table of the descriptor, under the parent (or the manager).
    CQvnUITabla* AddTabla(CQvnUITablaDescriptor* descriptor, CQvEUIElement* parent);

    // Whether a row of the table can be picked up.
    static bool CanPick(CQvnUITabla* source, uint32_t row);
    // Releases a picked row: on a row of the target (row >= 0), on the
    // target's free space (row < 0), or outside every table (no target).
    // True when a table took the drop.
    bool Drop(CQvnUITabla* source, uint32_t sourceRow, CQvnUITabla* target, int32_t targetRow);

    TQvEDArray<CQvnUITabla*> m_arrTablas;
};
