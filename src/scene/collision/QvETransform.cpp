#include "scene/collision/QvETransform.h"

#include <cmath>

void CQvETransform::SetIdentity()
{
    if (IsIdentity())
        return;
    m_mMatrix = CQvEMatrix();
    m_mInverse = CQvEMatrix();
    m_vScale = CQvEVector3(1.0f, 1.0f, 1.0f);
    m_fMaxScale = 1.0f;
    m_uFlags = QV_TRANSFORM_IDENTITY;
}

bool CQvETransform::SetScale(const CQvEVector3& scale)
{
    m_vScale = scale;
    const float largest = std::fmax(scale.x, std::fmax(scale.y, scale.z));
    const float smallest = std::fmin(scale.x, std::fmin(scale.y, scale.z));
    m_fMaxScale = largest;
    if (std::fabs(largest - 1.0f) < 1.1920929e-5f && std::fabs(smallest - 1.0f) < 1.1920929e-5f) {
        m_uFlags |= QV_TRANSFORM_UNIT_SCALE | QV_TRANSFORM_UNIFORM_SCALE | QV_TRANSFORM_SCALE_SET;
        return true;
    }
    m_uFlags &= ~(QV_TRANSFORM_UNIT_SCALE | QV_TRANSFORM_UNIFORM_SCALE);
    m_uFlags |= QV_TRANSFORM_SCALE_SET;
    if (largest < 0.3334f * (scale.x + scale.y + scale.z))
        m_uFlags |= QV_TRANSFORM_UNIFORM_SCALE;
    return false;
}

void CQvETransform::SetMatrix(const CQvEMatrix& m)
{
    m_mMatrix = m;
    m_uFlags &= ~QV_TRANSFORM_MATRIX_IDENTITY;
    if (m.m[3][0] == 0.0f && m.m[3][1] == 0.0f && m.m[3][2] == 0.0f)
        m_uFlags |= QV_TRANSFORM_NO_TRANSLATION;
    else
        m_uFlags &= ~QV_TRANSFORM_NO_TRANSLATION;
}

bool CQvETransform::SetMatrixSnapped(const CQvEMatrix& m)
{
    const CQvEMatrix identity;
    for (int row = 0; row < 4; ++row) {
        const float sum = std::fabs(m.m[row][0] - identity.m[row][0]) + std::fabs(m.m[row][1] - identity.m[row][1]) +
                          std::fabs(m.m[row][2] - identity.m[row][2]);
        if (!(sum <= 1e-4f)) {
            SetMatrix(m);
            return false;
        }
    }
    m_mMatrix = identity;
    m_mInverse = identity;
    m_uFlags |= QV_TRANSFORM_INVERSE_VALID | QV_TRANSFORM_MATRIX_IDENTITY | QV_TRANSFORM_INVERSE_IDENTITY |
               QV_TRANSFORM_NO_TRANSLATION;
    return true;
}

void CQvETransform::Build(const CQvEMatrix& m, const CQvEVector3& scale)
{
    m_uFlags = 0;
    if (SetScale(scale))
        SetMatrixSnapped(m);
    else
        SetMatrix(m);
}

const CQvEMatrix& CQvETransform::GetInverse()
{
    if (!(m_uFlags & QV_TRANSFORM_INVERSE_VALID)) {
        if (!plat::D3DXMatrixInverse(&m_mInverse, nullptr, &m_mMatrix)) {
            // A flattened placement has no inverse: shapes moved by NaNs
            // find nothing.
            for (auto& row : m_mInverse.m)
                for (float& v : row)
                    v = QV_UNDEFINED_FLOAT_VALUE;
        }
        m_uFlags |= QV_TRANSFORM_INVERSE_VALID;
    }
    return m_mInverse;
}
