#include "scene/QuaternionRotationArc.h"

#include <cmath>

void QuaternionRotationArc(CQvEQuaternion& out, const CQvEVector3& from, const CQvEVector3& to)
{
    const float lengths = std::sqrt(from.LengthSq() * to.LengthSq());
    if (lengths == 0.0f) {
        out = CQvEQuaternion();
        return;
    }
    const float dot = from.x * to.x + from.y * to.y + from.z * to.z;
    const float w = lengths + dot;
    if (w <= 1e-6f * lengths) {
        // Opposite: any axis square to `from` serves.
        CQvEVector3 axis;
        axis.Cross(from, CQvEVector3(1.0f, 0.0f, 0.0f));
        if (axis.LengthSq() <= 1e-12f * from.LengthSq()) {
            axis.Cross(from, CQvEVector3(0.0f, 1.0f, 0.0f));
        }
        plat::D3DXVec3Normalize(&axis, &axis);
        out = CQvEQuaternion(axis.x, axis.y, axis.z, 0.0f);
        return;
    }
    CQvEVector3 c;
    c.Cross(from, to);
    out = CQvEQuaternion(c.x, c.y, c.z, w);
    plat::D3DXQuaternionNormalize(&out, &out);
}
