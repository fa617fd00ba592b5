#include "editor/floor/QvEFloorEditCopy.h"

#include "core/math/QvEGeometry.h"
#include "core/math/QvEHitInfo.h"
#include "editor/QvEObjectEditor.h"
#include "editor/QvEObjectEditorCommand.h"
#include "editor/floor/QvEFloor.h"
#include "scene/QvECamera.h"
#include "scene/QvERenderContext.h"
#include "scene/QvEScene.h"
#include "ui/QvEUI.h"

int32_t CQvEFloorEditCopy::s_iType = -1;
bool (*CQvEFloorEditCopy::s_pfnCanApplyFloorTool)() = &CQvEObjectEditor::CanApplyFloorTool;

CQvEFloorEditCopy::CQvEFloorEditCopy() = default;

CQvEFloorEditCopy::~CQvEFloorEditCopy() = default;

void CQvEFloorEditCopy::OnEditorSelect()
{
    if (CQvEObjectEditor::s_pCurrent)
        CQvEObjectEditor::s_pCurrent->SetCursorIcon("floor");
}

void CQvEFloorEditCopy::OnEditorDeselect()
{
    if (CQvEObjectEditor::s_pCurrent)
        CQvEObjectEditor::s_pCurrent->SetCursorIcon(nullptr);
}

bool CQvEFloorEditCopy::EditorFrameMove(float)
{
    CQvEFloor* floor = CQvEFloor::GetCurrent();
    CQvECamera* camera = g_pRenderContext ? g_pRenderContext->GetCamera() : nullptr;
    if (!floor || !camera || !CQvEScene::s_pCurrent || !s_pfnCanApplyFloorTool || !s_pfnCanApplyFloorTool())
        return false;
    const CQvEVector3 eye = camera->GetWorldPosition();
    const SSegment3D ray(eye, eye + CQvEScene::GetMouseRayDirection() * 1000.0f);
    CQvEHitInfo hit;
    hit.Init();
    if (!CQvEScene::s_pCurrent->RayCast(ray, hit))
        return false;
    int32_t column = 0, row = 0;
    if (floor->WorldToTile(hit.m_vPoint, column, row))
        PaintFrom(column, row);
    return false;
}

void CQvEFloorEditCopy::PaintFrom(int32_t column, int32_t row)
{
    CQvEFloor* floor = CQvEFloor::GetCurrent();
    const CQvEFloorTile* sample = floor ? CQvEFloor::TileOf(floor->m_tWalkGrid, column, row) : nullptr;
    if (!sample)
        return;
    const uint32_t word = sample->m_uWord;
    // The floor, with the copied area as its selection, takes the edit.
    if (CQvEObjectEditor::s_pCurrent)
        CQvEObjectEditor::s_pCurrent->SelectOnly(floor);
    floor->m_tSelection = m_tArea;
    auto* command = new CQvEObjectEditorCommandFloor(*floor, true);
    for (const CQvEFloorTileSelected& t : floor->m_tSelection.m_arrTiles)
    {
        const int32_t i = t.m_iColumn - command->m_iX, j = t.m_iRow - command->m_iY;
        if (i >= 0 && j >= 0 && static_cast<uint32_t>(i) < command->m_tAfter.m_uCount0 &&
            static_cast<uint32_t>(j) < command->m_tAfter.m_uCount1)
            command->m_tAfter.At(static_cast<uint32_t>(i), static_cast<uint32_t>(j)) = word;
    }
    const CQvEVector3 centre = floor->TileCenter(column, row);
    if (!floor->m_atEditorEffects[3].IsEmpty())
        floor->m_atEditorEffects[3].CreateInstance(nullptr, centre);
    command->Redo();
    CQvEObjectEditor::AddCommand(command);
}
