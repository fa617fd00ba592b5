// Cuts a triangle soup against planes, keeping what lies on the negative side
// of each. The shadow engine clips receivers to caster volumes with it.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "core/math/QvEMath.h"

struct CQvECutterVertex
{
    // Triangles of the current output that use the vertex.
    int16_t useCount;
    CQvEVector3 position;
};

class CQvECutter
{
public:
    // Below this a lone inside corner is too thin to keep; a lone outside
    // corner closer than it is kept whole.
    static constexpr float kTolerance = 0.0001f;
    // Vertex numbers are 16-bit.
    static constexpr uint32_t kMaxVertices = 65536;

    CQvECutter();
    // The list pointers refer to the cutter's own members.
    CQvECutter(const CQvECutter&) = delete;
    CQvECutter& operator=(const CQvECutter&) = delete;

    // Empties the mesh and both lists.
    void Reset();
    // A new vertex with use count 1 whose number goes to the input list; the
    // caller writes its position. Null when the mesh is full.
    CQvECutterVertex* AddVertex();
    void ClipByPlanes(const TQvEDArray<CQvEPlane>& planes);
    // Clips the triangle at `position` of the input and advances it by 3.
    void ClipTriangle(const CQvEPlane& plane, uint32_t& position);

    // Points the cutter at another pair of lists (the shadow engine keeps a
    // second pair); `toggle` says which of them is the input.
    void UsePair(TQvEDArray<uint32_t>* a, TQvEDArray<uint32_t>* b, bool* toggle);
    void UseOwnPair() { UsePair(&m_aIndicesA, &m_aIndicesB, &m_bToggle); }

    TQvEDArray<uint32_t>& GetInput() { return *m_pInput; }
    const TQvEDArray<uint32_t>& GetResult() const { return *m_pInput; }

    TQvEDArray<CQvECutterVertex> m_aVertices;
    TQvEDArray<uint32_t> m_aIndicesA;
    TQvEDArray<uint32_t> m_aIndicesB;
    bool m_bToggle = false;

private:
    void Select();
    // A new vertex at from + (to - from) * t; UINT32_MAX when the mesh is full.
    uint32_t NewVertex(uint32_t from, uint32_t to, float t, int16_t uses);

    TQvEDArray<uint32_t>* m_pA = nullptr;
    TQvEDArray<uint32_t>* m_pB = nullptr;
    bool* m_pToggle = nullptr;
    TQvEDArray<uint32_t>* m_pInput = nullptr;
    TQvEDArray<uint32_t>* m_pOutput = nullptr;
};
