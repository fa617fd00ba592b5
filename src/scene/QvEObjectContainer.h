// The scene's spatial index: a grid of power-of-two cell counts over the
// scene's bounds, each cell listing the 3-D objects whose world box overlaps
// it. The border cells reach to infinity, so nothing falls outside.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "core/math/QvEConvexoide.h"
#include "core/math/QvEMath.h"

class CQvEGenericObject;
class CQvE3DObject;

class CQvEObjectContainer
{
public:
    struct Cell
    {
        CQvEBox m_tBounds;
        TQvEDArray<CQvE3DObject*> m_arrObjects;
    };

    // Builds the grid and files every object of the current scene.
    void Init(const CQvEBox& box, float cellSize);
    // Packed index of the cell holding the point (clamped into the grid).
    uint32_t CellKey(const CQvEVector3& point) const;
    // Files the object in the cells of its world box, keeping the box's keys in it.
    void Insert(CQvEGenericObject* object);
    // Takes the object out of the cells of the keys kept at its last insertion
    // (not of where it stands now); false when it was filed nowhere.
    bool Remove(CQvEGenericObject* object);
    // Moves a 3-D object to the cells of its current world box.
    void Update(CQvE3DObject* object);

    // Objects of the cells that the segment crosses.
    void GetObjectsInBox(TQvEDArray<CQvE3DObject*>& out, const CQvEVector3& start, const CQvEVector3& end);
    void GetObjectsInConvex(TQvEDArray<CQvE3DObject*>& out, const CQvEConvexoide2& volume);
    void GetObjectsOverlappingBox(TQvEDArray<CQvE3DObject*>& out, const CQvEBox& box);
    void GetObjectsInSphere(TQvEDArray<CQvE3DObject*>& out, const CQvEVector3& centre, float radius);

    // The smallest power of two at or above ceil(x) (at least 1), and its exponent.
    static uint32_t RoundUpPowerOfTwo(float x, int32_t& exponent);

    CQvEBox m_tBox;
    CQvEVector3 m_vSize;
    CQvEVector3 m_vCellSize;
    CQvEVector3 m_vInvCellSize;
    int32_t m_iCounts[3] = {1, 1, 1};
    int32_t m_iShiftY = 0;
    int32_t m_iShiftZ = 0;
    int32_t m_iTotalBits = 0;
    uint32_t m_uSteps[3] = {1, 1, 1};
    int32_t m_iLimits[3] = {0, 0, 0};
    uint32_t m_uMasks[3] = {0, 0, 0};
    TQvEDArray<Cell> m_arrCells;
    TQvEDArray<CQvEGenericObject*> m_arrNonSpatial;
    uint32_t m_uQueryStamp = 0;

private:
    bool RemoveFromCells(CQvE3DObject* object, uint32_t first, uint32_t last);
    void AddToCells(CQvE3DObject* object, uint32_t first, uint32_t last);
    // Calls visit(cell) for every cell between the two packed indices.
    template <class F> void ForCells(uint32_t first, uint32_t last, F visit);
    template <class Accept> void Query(TQvEDArray<CQvE3DObject*>& out, const CQvEBox& range, Accept accept);
};

// The world's bounds, shared with the floor and the free camera; the
// container sets it when the scene has no floor.
extern CQvEBox g_tSceneWorldBox;
