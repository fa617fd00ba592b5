#include "scene/QvETransform.h"

#include <cmath>

namespace {

float MaxOf3(float a, float b, float c)
{
    const float m = a > b ? a : b;
    return m > c ? m : c;
}

float MinOf3(float a, float b, float c)
{
    const float m = a < b ? a : b;
    return m < c ? m : c;
}

} // namespace

void CQvETransform::SetIdentity()
{
    if ((m_uFlags & IDENTITY_UNIT) == IDENTITY_UNIT)
        return;
    m_mMatrix = CQvEMatrix();
    m_mInverse = CQvEMatrix();
    m_vScale = CQvEVector3(1.0f, 1.0f, 1.0f);
    m_fMaxScale = 1.0f;
    m_uFlags = IDENTITY_UNIT;
}

bool CQvETransform::SetScale(const CQvEVector3& scale)
{
    m_vScale = scale;
    m_fMaxScale = MaxOf3(scale.x, scale.y, scale.z);
    const float minScale = MinOf3(scale.x, scale.y, scale.z);
    if (std::fabs(m_fMaxScale - 1.0f) < 1.1920929e-5f && std::fabs(minScale - 1.0f) < 1.1920929e-5f)
    {
        m_uFlags |= HAS_SCALE | UNIT_SCALE | UNIFORM_SCALE;
        return true;
    }
    m_uFlags &= ~(UNIT_SCALE | UNIFORM_SCALE);
    m_uFlags |= HAS_SCALE;
    if (m_fMaxScale < 0.3334f * (scale.x + scale.y + scale.z))
        m_uFlags |= UNIFORM_SCALE;
    return false;
}

void CQvETransform::SetMatrix(const CQvEMatrix& matrix)
{
    m_mMatrix = matrix;
    m_uFlags &= ~IDENTITY;
    // A NaN compares unequal to 0, so it counts as a translation.
    if (matrix.m[3][0] == 0.0f && matrix.m[3][1] == 0.0f && matrix.m[3][2] == 0.0f)
        m_uFlags |= NO_TRANSLATION;
    else
        m_uFlags &= ~NO_TRANSLATION;
}

bool CQvETransform::SetMatrixSnapped(const CQvEMatrix& matrix)
{
    const CQvEMatrix identity;
    for (int r = 0; r < 4; ++r)
    {
        float sum = 0.0f;
        for (int c = 0; c < 3; ++c)
            sum += std::fabs(matrix.m[r][c] - identity.m[r][c]);
        if (!(sum <= 1e-4f))
        {
            SetMatrix(matrix);
            return false;
        }
    }
    m_mMatrix = identity;
    m_mInverse = identity;
    m_uFlags |= HAS_INVERSE | IDENTITY | IDENTITY_INVERSE | NO_TRANSLATION;
    return true;
}

void CQvETransform::Build(const CQvEMatrix& matrix, const CQvEVector3& scale)
{
    m_uFlags = 0;
    if (SetScale(scale))
        SetMatrixSnapped(matrix);
    else
        SetMatrix(matrix);
}

const CQvEMatrix& CQvETransform::GetInverse()
{
    if (!(m_uFlags & HAS_INVERSE))
    {
        if (!plat::D3DXMatrixInverse(&m_mInverse, nullptr, &m_mMatrix))
            m_mInverse = CQvEMatrix();
        m_uFlags |= HAS_INVERSE;
    }
    return m_mInverse;
}
