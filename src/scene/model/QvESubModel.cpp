// Editing of a mesh's parallel vertex arrays and its index list.
#include <algorithm>
#include <vector>

#include "core/QvEArrayBit.h"
#include "scene/model/QvEModelEdit.h"
#include "scene/model/QvEModelResource.h"

void CQvESubModel::Clear()
{
    m_arrPositions.SetCount(0);
    m_arrNormals.SetCount(0);
    m_arrTangents.SetCount(0);
    m_arrColors.SetCount(0);
    m_arrUV0.SetCount(0);
    m_arrUV1.SetCount(0);
    m_arrUV2.SetCount(0);
    m_arrSkin.SetCount(0);
    m_arrIndices.SetCount(0);
}

void CQvESubModel::PadToPositions()
{
    const uint32_t n = m_arrPositions.count;
    auto pad = [n](auto& array) {
        if (array.count && array.count < n)
            array.SetCountZeroed(n, true);
    };
    pad(m_arrNormals);
    pad(m_arrTangents);
    pad(m_arrColors);
    pad(m_arrUV0);
    pad(m_arrUV1);
    pad(m_arrUV2);
    pad(m_arrSkin);
}

void CQvESubModel::KeepVertices(const CQvEArrayBit& marks)
{
    const uint32_t n = m_arrPositions.count;
    TQvEDArray<uint32_t> renumber;
    renumber.SetCount(n, false);
    uint32_t kept = 0;
    for (uint32_t i = 0; i < n; ++i)
        renumber[i] = marks.Get(i) ? kept++ : 0xFFFFFFFFu;
    auto squeeze = [&](auto& array) {
        if (array.count != n)
            return;
        for (uint32_t i = 0; i < n; ++i)
            if (renumber[i] != 0xFFFFFFFFu)
                array[renumber[i]] = array[i];
        array.SetCount(kept);
    };
    squeeze(m_arrNormals);
    squeeze(m_arrTangents);
    squeeze(m_arrColors);
    squeeze(m_arrUV0);
    squeeze(m_arrUV1);
    squeeze(m_arrUV2);
    squeeze(m_arrSkin);
    squeeze(m_arrPositions);
    for (uint32_t& index : m_arrIndices)
        if (index < n && renumber[index] != 0xFFFFFFFFu)
            index = renumber[index];
}

void CQvESubModel::RemoveUnusedVertices()
{
    CQvEArrayBit marks;
    marks.ResizeCleared(m_arrPositions.count);
    for (uint32_t index : m_arrIndices)
        if (index < m_arrPositions.count)
            marks.Set(index);
    KeepVertices(marks);
}

namespace {

// Calls f on each per-vertex array of both meshes, in the order positions,
// normals, tangents, colours, UV0, UV1, UV2, skin.
template <class TMesh, class TOther, class F> void ForEachVertexArray(TMesh& a, TOther& b, F f)
{
    f(a.m_arrPositions, b.m_arrPositions);
    f(a.m_arrNormals, b.m_arrNormals);
    f(a.m_arrTangents, b.m_arrTangents);
    f(a.m_arrColors, b.m_arrColors);
    f(a.m_arrUV0, b.m_arrUV0);
    f(a.m_arrUV1, b.m_arrUV1);
    f(a.m_arrUV2, b.m_arrUV2);
    f(a.m_arrSkin, b.m_arrSkin);
}

} // namespace

void CQvESubModel::SetFromRange(const CQvESubModel& src, uint32_t firstVertex, uint32_t vertexCount,
                                uint32_t firstIndex, uint32_t indexCount)
{
    Clear();
    ForEachVertexArray(*this, src, [&](auto& to, const auto& from) {
        if (!from.count)
            return;
        const uint32_t end =
            firstVertex + vertexCount <= from.count ? vertexCount : from.count - std::min(firstVertex, from.count);
        to.SetCount(end, false);
        for (uint32_t i = 0; i < end; ++i)
            to[i] = from[firstVertex + i];
    });
    const uint32_t available = firstIndex <= src.m_arrIndices.count ? src.m_arrIndices.count - firstIndex : 0;
    const uint32_t count = indexCount <= available ? indexCount : available;
    m_arrIndices.SetCount(count, false);
    for (uint32_t i = 0; i < count; ++i)
        m_arrIndices[i] = src.m_arrIndices[firstIndex + i] - firstVertex;
}

namespace {

// Appends the listed source vertices under a matrix; arrays that were empty
// get `colour` (and zeros) for the vertices before.
void AppendVertices(CQvESubModel& to, const CQvESubModel& src, const CQvEMatrix& m, const std::vector<uint32_t>& picked,
                    uint32_t colour, bool withSkin)
{
    const uint32_t n = to.m_arrPositions.count;
    const uint32_t c = n + static_cast<uint32_t>(picked.size());
    auto grow = [&](auto& dst, const auto& from, auto fallback, auto convert) {
        if (!from.count && !dst.count)
            return;
        const bool wasEmpty = dst.count == 0;
        dst.SetCount(c, true);
        if (wasEmpty)
            for (uint32_t i = 0; i < n; ++i)
                dst[i] = fallback;
        for (uint32_t i = 0; i < picked.size(); ++i)
            dst[n + i] = picked[i] < from.count ? convert(from[picked[i]]) : fallback;
    };
    const auto same = [](const auto& v) { return v; };
    const auto point = [&](CQvEVector3 v) { return v.TransformCoord(m), v; };
    const auto direction = [&](CQvEVector3 v) { return v.TransformNormal(m), v; };
    const CQvEVector3 zero3(0, 0, 0);
    const CQvEVector2 zero2(0, 0);
    grow(to.m_arrPositions, src.m_arrPositions, zero3, point);
    grow(to.m_arrNormals, src.m_arrNormals, zero3, direction);
    grow(to.m_arrTangents, src.m_arrTangents, zero3, direction);
    grow(to.m_arrUV0, src.m_arrUV0, zero2, same);
    grow(to.m_arrUV1, src.m_arrUV1, zero2, same);
    grow(to.m_arrUV2, src.m_arrUV2, zero2, same);
    grow(to.m_arrColors, src.m_arrColors, colour, same);
    if (withSkin)
        grow(to.m_arrSkin, src.m_arrSkin, CQvEVertexBone(), same);
}

} // namespace

void CQvESubModel::AppendTransformed(const CQvESubModel& src, const CQvEMatrix& m, uint32_t firstVertex, uint32_t count)
{
    if (count == 0 || firstVertex + uint64_t(count) > src.m_arrPositions.count)
        return;
    std::vector<uint32_t> picked(count);
    for (uint32_t i = 0; i < count; ++i)
        picked[i] = firstVertex + i;
    AppendVertices(*this, src, m, picked, 0xFFFFFFFFu, true);
}

void CQvESubModel::AppendSelected(const CQvESubModel& src, const CQvEMatrix& m, TQvEDArray<int32_t>& selection,
                                  uint32_t firstVertex)
{
    const uint32_t n = m_arrPositions.count;
    std::vector<uint32_t> picked;
    for (uint32_t i = 0; i < selection.count; ++i)
    {
        if (selection[i] == 0)
            continue;
        if (firstVertex + uint64_t(i) >= src.m_arrPositions.count)
            break;
        selection[i] = static_cast<int32_t>(n + picked.size());
        picked.push_back(firstVertex + i);
    }
    if (!picked.empty())
        AppendVertices(*this, src, m, picked, 0u, false);
}

void CQvESubModel::InsertArrays(const CQvESubModel& src, uint32_t vertexPos, uint32_t indexPos)
{
    const uint32_t added = src.m_arrPositions.count;
    if (vertexPos > m_arrPositions.count)
        vertexPos = m_arrPositions.count;
    if (indexPos > m_arrIndices.count)
        indexPos = m_arrIndices.count;
    ForEachVertexArray(*this, src, [&](auto& to, const auto& from) {
        if (!to.count)
            return;
        const uint32_t old = to.count;
        const uint32_t at = vertexPos < old ? vertexPos : old;
        to.SetCount(old + added, true);
        for (uint32_t i = old; i-- > at;)
            to[i + added] = to[i];
        for (uint32_t i = 0; i < added; ++i)
            to[at + i] = i < from.count ? from[i] : std::remove_reference_t<decltype(to[0])>{};
    });
    for (uint32_t& index : m_arrIndices)
        if (index >= vertexPos)
            index += added;
    const uint32_t old = m_arrIndices.count, extra = src.m_arrIndices.count;
    m_arrIndices.SetCount(old + extra, true);
    for (uint32_t i = old; i-- > indexPos;)
        m_arrIndices[i + extra] = m_arrIndices[i];
    for (uint32_t i = 0; i < extra; ++i)
        m_arrIndices[indexPos + i] = src.m_arrIndices[i] + vertexPos;
}

void CQvESubModel::ResizeLike(uint32_t count, const CQvESubModel& tmpl)
{
    ForEachVertexArray(*this, tmpl,
                       [&](auto& to, const auto& from) { to.SetCount(to.count || from.count ? count : 0, true); });
}

void CQvESubModel::RemoveTriangles(const CQvEArrayBit& bits, TQvEDArray<Tri>& adjacency)
{
    const uint32_t triangles = m_arrIndices.count / 3;
    uint32_t kept = 0;
    for (uint32_t t = 0; t < triangles; ++t)
    {
        if (bits.Get(t))
            continue;
        for (uint32_t c = 0; c < 3; ++c)
            m_arrIndices[3 * kept + c] = m_arrIndices[3 * t + c];
        ++kept;
    }
    if (kept == triangles)
        return;
    m_arrIndices.SetCount(3 * kept);
    RemoveUnusedVertices();
    ComputeTriangleAdjacency(adjacency);
}

void CQvESubModel::ComputeTriangleAdjacency(TQvEDArray<Tri>& adjacency) const
{
    const uint32_t triangles = m_arrIndices.count / 3;
    adjacency.SetCount(triangles, false);
    for (Tri& t : adjacency)
        t.e[0] = t.e[1] = t.e[2] = -1;
    const uint32_t n = m_arrPositions.count;
    auto pos = [&](uint32_t corner) -> const CQvEVector3& { return m_arrPositions[m_arrIndices[corner]]; };
    for (uint32_t i = 0; i < 3 * triangles; ++i)
        if (m_arrIndices[i] >= n)
            return;
    std::vector<uint32_t> order(3 * triangles);
    for (uint32_t k = 0; k < order.size(); ++k)
        order[k] = k;
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return PositionLess(pos(a), pos(b)); });
    for (size_t s = 0; s < order.size(); ++s)
    {
        const uint32_t k = order[s], t = k / 3, c = k % 3;
        const CQvEVector3& here = pos(k);
        const CQvEVector3& next = pos(3 * t + (c + 1) % 3);
        auto visit = [&](uint32_t k2) {
            const uint32_t t2 = k2 / 3, c2 = k2 % 3, d2 = (c2 + 2) % 3;
            if (pos(3 * t2 + d2) == next)
            {
                adjacency[t].e[c] = static_cast<int32_t>(k2);
                adjacency[t2].e[d2] = static_cast<int32_t>(3 * t + (c + 1) % 3);
            }
        };
        for (size_t b = s; b-- > 0 && pos(order[b]) == here;)
            visit(order[b]);
        for (size_t a = s + 1; a < order.size() && pos(order[a]) == here; ++a)
            visit(order[a]);
    }
}

void CQvESubModel::JoinChains(TQvEDArray<TQvEDArray<uint32_t>>& chains) const
{
    auto p = [&](uint32_t v) -> const CQvEVector3& { return m_arrPositions[v]; };
    for (uint32_t a = 0; a < chains.count; ++a)
    {
        for (uint32_t c = a + 1; c < chains.count;)
        {
            TQvEDArray<uint32_t>& A = chains[a];
            TQvEDArray<uint32_t>& C = chains[c];
            if (!A.count || !C.count)
            {
                ++c;
                continue;
            }
            std::vector<uint32_t> a0(A.begin(), A.end()), c0(C.begin(), C.end());
            std::vector<uint32_t> joined;
            bool join = true;
            if (p(a0.back()) == p(c0.front()))
            {
                joined = a0;
                joined.pop_back();
                joined.insert(joined.end(), c0.begin(), c0.end());
            }
            else if (p(a0.back()) == p(c0.back()))
            {
                c0.pop_back();
                std::reverse(c0.begin(), c0.end());
                joined = a0;
                joined.insert(joined.end(), c0.begin(), c0.end());
            }
            else if (p(c0.back()) == p(a0.front()))
            {
                c0.pop_back();
                joined = c0;
                joined.insert(joined.end(), a0.begin(), a0.end());
            }
            else if (p(c0.front()) == p(a0.front()))
            {
                std::reverse(c0.begin(), c0.end());
                c0.pop_back();
                joined = c0;
                joined.insert(joined.end(), a0.begin(), a0.end());
            }
            else
            {
                join = false;
            }
            if (!join)
            {
                ++c;
                continue;
            }
            A.SetCount(static_cast<uint32_t>(joined.size()), true);
            for (uint32_t i = 0; i < joined.size(); ++i)
                A[i] = joined[i];
            chains[c] = chains[chains.count - 1];
            chains[chains.count - 1].SetCount(0);
            --chains.count;
        }
    }
}

void CQvESubModel::GetOpenEdgeChains(TQvEDArray<TQvEDArray<uint32_t>>& chains, TQvEDArray<Tri>& adjacency) const
{
    ComputeTriangleAdjacency(adjacency);
    for (uint32_t i = 0; i < chains.count; ++i)
        chains[i].SetCount(0);
    chains.SetCount(0);
    if (adjacency.count * 3 > m_arrIndices.count)
        return;
    for (uint32_t i = 0; i < m_arrIndices.count; ++i)
        if (m_arrIndices[i] >= m_arrPositions.count)
            return;
    auto p = [&](uint32_t v) -> const CQvEVector3& { return m_arrPositions[v]; };
    for (uint32_t t = 0; t < adjacency.count; ++t)
    {
        for (uint32_t j = 0; j < 3; ++j)
        {
            if (adjacency[t].e[j] != -1)
                continue;
            const uint32_t a = m_arrIndices[3 * t + j], b = m_arrIndices[3 * t + (j + 1) % 3];
            bool taken = false;
            for (uint32_t c = 0; c < chains.count && !taken; ++c)
            {
                TQvEDArray<uint32_t>& chain = chains[c];
                const uint32_t last = chain[chain.count - 1], first = chain[0];
                taken = true;
                if (p(a) == p(last))
                {
                    chain[chain.count - 1] = a;
                    chain.Append(b);
                }
                else if (p(b) == p(last))
                    chain.Append(a);
                else if (p(a) == p(first))
                    chain.InsertAt(b, 0);
                else if (p(b) == p(first))
                    chain.InsertAt(a, 0);
                else
                    taken = false;
            }
            if (!taken)
            {
                TQvEDArray<uint32_t>* chain = chains.AddNew();
                chain->SetCount(0);
                chain->Append(a);
                chain->Append(b);
            }
        }
    }
    JoinChains(chains);
}
