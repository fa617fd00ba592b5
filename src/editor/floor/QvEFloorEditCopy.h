// The floor editor's copy tool: the copied tile area, painted over with the
// tile the user clicks.
#pragma once

#include <cstdint>

#include "editor/floor/QvEFloorArea.h"
#include "reflection/QvEGenericObject.h"

class CQvEFloorEditCopy : public CQvEGenericObject
{
public:
    CQvEFloorEditCopy();
    ~CQvEFloorEditCopy() override;

    // The cursor shows the floor tool while the copy is selected.
    void OnEditorSelect() override;
    void OnEditorDeselect() override;
    // A click on the scene paints the clicked tile's word over the copied area.
    bool EditorFrameMove(float dt) override;
    // The same, for the tile (column, row) of the current floor.
    void PaintFrom(int32_t column, int32_t row);

    static int32_t s_iType;
    // Whether the editor's floor tool may act this frame (the editor installs it).
    static bool (*s_pfnCanApplyFloorTool)();

    CQvEFloorArea m_tArea;
};
