#pragma once
// What the ball tree's face detail shares: the one mesh interface it points
// at the model being refined, and the draw group (material) of a face.
#include <cstdint>

#include "scene/model/QvEMeshInterface.h"
#include "scene/model/QvEModelResource.h"

class CQvEModel;

// Main thread only, like every collision query.
extern CQvEMeshInterfaceEx<CQvEVector3> g_tCollisionMeshInterface;

// The first draw group of the model whose index range holds the face; false
// (and a null group) when none does.
bool GetFaceMaterial(const CQvEModel& model, uint32_t face, const CQvEModelResource::IndexGroup*& group);
