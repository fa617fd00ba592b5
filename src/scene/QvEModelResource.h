#pragma once
// The shared model resource, as far as the collision box tree reaches into
// it: the file name and sub-model key, the flag word, the positions and
// indices, the bounds and the owned collision trees.
// Pending: the full resource (cache slot, references, draw groups, streams, skeleton, children) comes with the model subsystem.
#include <cstdint>

#include "core/QvEDArray.h"
#include "core/QvEMath.h"
#include "core/QvEString.h"
#include "core/QvEVector2Array.h"
#include "core/QvEVector3Array.h"

class CQvEBoxTree;

// Resource flags read by the collision code.
inline constexpr uint32_t QV_MODEL_QUICK_BOXTREE = 0x04000000;  // build with the quick method
inline constexpr uint32_t QV_MODEL_TREES_DIRTY = 0x08000000;    // travels with copied trees

// Skinning of one vertex: bone index times 3 (the first constant register of
// the bone's 4x3 matrix) and the weights, four influences each.
struct CQvEVertexBone
{
    float m_fRegister[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float m_fWeight[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

// CPU-side vertex and index arrays of a mesh.
class CQvESubModel
{
public:
    CQvEVector3Array m_arrPositions;
    CQvEVector3Array m_arrNormals;
    CQvEVector3Array m_arrTangents;
    TQvEDArray<uint32_t> m_arrColors;
    CQvEVector2Array m_arrUV0;
    CQvEVector2Array m_arrUV1;
    CQvEVector2Array m_arrUV2;
    TQvEDArray<CQvEVertexBone> m_arrSkin;
    TQvEDArray<uint32_t> m_arrIndices;
};

// The collision trees a resource owns; either may be absent.
class CQvEObjTreesList
{
public:
    CQvEBoxTree* m_pBoxTree = nullptr;

    CQvEObjTreesList() = default;
    CQvEObjTreesList(const CQvEObjTreesList&) = delete;
    CQvEObjTreesList& operator=(const CQvEObjTreesList&) = delete;
    ~CQvEObjTreesList();

    void DeleteBoxTree();
};

class CQvEModelResource
{
public:
    CQvEString m_sName;
    CQvEString m_sKey;
    uint32_t m_uFlags = 0;
    CQvESubModel m_tMesh;
    CQvEBox m_tBox;
    CQvEObjTreesList m_tTrees;
};
