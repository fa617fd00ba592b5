// A square of the floor's grid with the meshes built for it: a coarse
// collision model and a detailed render model, made unique to the section.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "core/math/QvEMath.h"
#include "scene/QvE3DObject.h"
#include "scene/model/QvEModelResource.h"

class CQvESection : public CQvE3DObject
{
public:
    CQvESection();
    ~CQvESection() override;

    // The world bounds and their centre again.
    void ReInit() override;
    // Draws the render model near the camera and the collision model far off.
    void ChooseModel();
    // ChooseModel, then the wall materials of the current detail level.
    void ChooseShaders();
    // The square of tiles: first column, first row, width, height.
    bool HasKey(const int32_t key[4]) const;

    int32_t m_aKey[4] = {0, 0, 0, 0};
    CQvEModel m_tCollisionModel;
    CQvEModel m_tRenderModel;
    // The render model's index groups for the lowest detail level and for the higher ones.
    TQvEDArray<CQvEModelResource::IndexGroup> m_arrGroupsLow;
    TQvEDArray<CQvEModelResource::IndexGroup> m_arrGroupsHigh;
    CQvEVector3 m_vCentre{0.0f, 0.0f, 0.0f};
    // A tree begun on the worker and not yet finished; one to lend the render model.
    bool m_bTreePending = false;
    bool m_bTreeLent = false;

    // The model's streams to the device (dynamic ones for an animated model);
    // the mesh counts as unchanged afterwards.
    static void UploadModel(const CQvEModel& model);

protected:
    // The world bounds of the current model, their centre, and the scene's container told.
    void UpdatePlacement();
    // The collision model's box tree, built again and lent to the render model.
    void ShareCollisionTree();
    // The same in two halves: on a worker, the tree is built from the first
    // while the caller builds the render model, which has no tree until the
    // second. The collision model stays untouched in between.
    void BeginCollisionTree(bool onWorker = true);
    void FinishCollisionTree();
};
