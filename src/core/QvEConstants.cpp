#include "core/QvEConstants.h"

#include <cmath>

namespace {

void AppendAll(TQvEDArray<unsigned int>& order, const unsigned int (&indices)[8])
{
    for (unsigned int i : indices)
    {
        order.Append(i);
    }
}

} // namespace

void InitAxisDirectionTable(TQvEDArray<CQvEVector3>& table)
{
    const float d = 1.0f / std::sqrt(2.0f);
    const CQvEVector3 directions[8] = {
        {-1.0f, 0.0f, 0.0f}, {-d, 0.0f, d}, {0.0f, 0.0f, 1.0f},  {d, 0.0f, d},
        {1.0f, 0.0f, 0.0f},  {d, 0.0f, -d}, {0.0f, 0.0f, -1.0f}, {-d, 0.0f, -d},
    };
    for (const CQvEVector3& v : directions)
    {
        table.Append(v);
    }
}

void InitDirectionTable32(TQvEDArray<CQvEVector3>& table)
{
    const CQvEVector3 up(0.0f, 1.0f, 0.0f);
    CQvEVector3 v(-1.0f, 0.0f, 0.0f);
    table.Append(v);
    float angle = 0.0f;
    for (int k = 1; k < 32; ++k)
    {
        angle += 3.14159265f / 16.0f;
        CQvEQuaternion q;
        q.FromAxisAngle(up, angle);
        v.Rotate(q);
        const float length = v.Length();
        if (length > 1e-7f)
            v = v * (1.0f / length);
        else
            v = v * 1e7f;
        table.Append(v);
    }
}

void MakeIndexOrderA(TQvEDArray<unsigned int>& order) { AppendAll(order, {2, 6, 4, 0, 3, 1, 5, 7}); }
void MakeIndexOrderB(TQvEDArray<unsigned int>& order) { AppendAll(order, {6, 7, 5, 0, 4, 1, 3, 2}); }
void MakeIndexOrderC(TQvEDArray<unsigned int>& order) { AppendAll(order, {6, 4, 2, 5, 7, 3, 1, 0}); }
void MakeIndexOrderD(TQvEDArray<unsigned int>& order) { AppendAll(order, {2, 4, 6, 3, 1, 5, 7, 0}); }
void MakeIndexOrderE(TQvEDArray<unsigned int>& order) { AppendAll(order, {6, 0, 2, 7, 5, 1, 3, 4}); }
void MakeIndexOrderF(TQvEDArray<unsigned int>& order) { AppendAll(order, {6, 2, 0, 4, 7, 5, 1, 3}); }
void MakeIndexOrderG(TQvEDArray<unsigned int>& order) { AppendAll(order, {6, 2, 4, 0, 5, 7, 3, 1}); }
void MakeIndexOrderH(TQvEDArray<unsigned int>& order) { AppendAll(order, {2, 0, 6, 1, 3, 7, 5, 4}); }
void MakeIndexOrderI(TQvEDArray<unsigned int>& order) { AppendAll(order, {2, 6, 0, 4, 1, 3, 7, 5}); }
void MakeIndexOrderJ(TQvEDArray<unsigned int>& order) { AppendAll(order, {6, 5, 7, 4, 0, 3, 1, 2}); }
void MakeIndexOrderK(TQvEDArray<unsigned int>& order) { AppendAll(order, {2, 3, 1, 4, 0, 5, 7, 6}); }
void MakeIndexOrderL(TQvEDArray<unsigned int>& order) { AppendAll(order, {2, 1, 3, 0, 4, 7, 5, 6}); }

namespace {

SDirectionTables BuildDirectionTables()
{
    SDirectionTables t;
    InitAxisDirectionTable(t.directions);
    // The orders' own building sequence.
    MakeIndexOrderF(t.orders[INDEX_ORDER_F]);
    MakeIndexOrderG(t.orders[INDEX_ORDER_G]);
    MakeIndexOrderE(t.orders[INDEX_ORDER_E]);
    MakeIndexOrderC(t.orders[INDEX_ORDER_C]);
    MakeIndexOrderB(t.orders[INDEX_ORDER_B]);
    MakeIndexOrderJ(t.orders[INDEX_ORDER_J]);
    MakeIndexOrderI(t.orders[INDEX_ORDER_I]);
    MakeIndexOrderA(t.orders[INDEX_ORDER_A]);
    MakeIndexOrderH(t.orders[INDEX_ORDER_H]);
    MakeIndexOrderD(t.orders[INDEX_ORDER_D]);
    MakeIndexOrderL(t.orders[INDEX_ORDER_L]);
    MakeIndexOrderK(t.orders[INDEX_ORDER_K]);
    return t;
}

} // namespace

const SDirectionTables& GetDirectionTables()
{
    // Built on first use so that no other file's start-up can see it empty.
    static const SDirectionTables tables = BuildDirectionTables();
    return tables;
}
