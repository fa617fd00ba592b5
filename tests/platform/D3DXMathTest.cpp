#include "platform/d3dx/D3DXMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace plat;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

void ExpectMatrixNear(const D3DXMATRIX& a, const D3DXMATRIX& b, float tol)
{
    for (int i = 0; i < 4; ++i)
    {
        for (int j = 0; j < 4; ++j)
        {
            EXPECT_NEAR(a.m[i][j], b.m[i][j], tol) << "element " << i << "," << j;
        }
    }
}

D3DXMATRIX Compose()
{
    D3DXMATRIX s, r, t, out;
    D3DXMatrixScaling(&s, 2.0f, 0.5f, 3.0f);
    D3DXMatrixRotationYawPitchRoll(&r, 0.4f, -1.2f, 2.5f);
    D3DXMatrixTranslation(&t, 5.0f, -7.0f, 1.5f);
    D3DXMatrixMultiply(&out, &s, &r);
    D3DXMatrixMultiply(&out, &out, &t);
    return out;
}

TEST(D3DXMathTest, InverseUndoesTheMatrixAndReportsTheDeterminant)
{
    const D3DXMATRIX m = Compose();
    D3DXMATRIX inv, product;
    float det = 0.0f;
    ASSERT_NE(D3DXMatrixInverse(&inv, &det, &m), nullptr);
    EXPECT_NEAR(det, 3.0f, 1e-4f); // scale 2 * 0.5 * 3, rotation and translation add nothing
    D3DXMatrixMultiply(&product, &m, &inv);
    ExpectMatrixNear(product, D3DXMATRIX{}, 1e-5f);
    D3DXMatrixMultiply(&product, &inv, &m);
    ExpectMatrixNear(product, D3DXMATRIX{}, 1e-5f);

    // A general matrix, not just an affine one.
    D3DXMATRIX g;
    const float vals[16] = {2, 1, 0, 3, 0, 1, 4, 1, 5, 0, 1, 2, 1, 2, 0, 1};
    for (int i = 0; i < 16; ++i)
        g.m[i / 4][i % 4] = vals[i];
    ASSERT_NE(D3DXMatrixInverse(&inv, &det, &g), nullptr);
    D3DXMatrixMultiply(&product, &g, &inv);
    ExpectMatrixNear(product, D3DXMATRIX{}, 1e-5f);
}

TEST(D3DXMathTest, SingularInverseFailsAndLeavesOutAlone)
{
    D3DXMATRIX singular;
    D3DXMatrixScaling(&singular, 1.0f, 0.0f, 1.0f);
    D3DXMATRIX out;
    out.m[0][0] = 42.0f;
    float det = 7.0f;
    EXPECT_EQ(D3DXMatrixInverse(&out, &det, &singular), nullptr);
    EXPECT_EQ(out.m[0][0], 42.0f);
    EXPECT_EQ(det, 7.0f);
}

TEST(D3DXMathTest, RowVectorsAndLeftHandedRotations)
{
    // v * M: the translation row moves points, never directions.
    D3DXMATRIX t;
    D3DXMatrixTranslation(&t, 1, 2, 3);
    const D3DXVECTOR3 p{1, 1, 1};
    D3DXVECTOR3 out;
    D3DXVec3TransformCoord(&out, &p, &t);
    EXPECT_EQ(out.x, 2.0f);
    EXPECT_EQ(out.z, 4.0f);
    D3DXVec3TransformNormal(&out, &p, &t);
    EXPECT_EQ(out.x, 1.0f);

    struct Case
    {
        D3DXMATRIX* (*rotate)(D3DXMATRIX*, float);
        D3DXVECTOR3 from, to;
    } cases[] = {
        {D3DXMatrixRotationY, {1, 0, 0}, {0, 0, -1}},
        {D3DXMatrixRotationX, {0, 1, 0}, {0, 0, 1}},
        {D3DXMatrixRotationZ, {1, 0, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases)
    {
        D3DXMATRIX r;
        c.rotate(&r, kPi / 2);
        D3DXVec3TransformNormal(&out, &c.from, &r);
        EXPECT_NEAR(out.x, c.to.x, 1e-6f);
        EXPECT_NEAR(out.y, c.to.y, 1e-6f);
        EXPECT_NEAR(out.z, c.to.z, 1e-6f);
    }
}

TEST(D3DXMathTest, QuaternionsMatchTheMatrices)
{
    // An axis quaternion gives the axis rotation matrix.
    D3DXQUATERNION q;
    const D3DXVECTOR3 axisY{0, 5, 0}; // normalised by the call
    D3DXQuaternionRotationAxis(&q, &axisY, 0.9f);
    D3DXMATRIX fromQ, fromAxis;
    D3DXMatrixRotationQuaternion(&fromQ, &q);
    D3DXMatrixRotationY(&fromAxis, 0.9f);
    ExpectMatrixNear(fromQ, fromAxis, 1e-6f);

    // Yaw-pitch-roll is roll, then pitch, then yaw; Multiply(a, b) is a then b.
    const float yaw = 0.7f, pitch = -0.3f, roll = 1.9f;
    D3DXQUATERNION ypr, qy, qx, qz, chain;
    D3DXQuaternionRotationYawPitchRoll(&ypr, yaw, pitch, roll);
    const D3DXVECTOR3 ax{1, 0, 0}, ay{0, 1, 0}, az{0, 0, 1};
    D3DXQuaternionRotationAxis(&qy, &ay, yaw);
    D3DXQuaternionRotationAxis(&qx, &ax, pitch);
    D3DXQuaternionRotationAxis(&qz, &az, roll);
    D3DXQuaternionMultiply(&chain, &qz, &qx);
    D3DXQuaternionMultiply(&chain, &chain, &qy);
    EXPECT_NEAR(chain.x, ypr.x, 1e-6f);
    EXPECT_NEAR(chain.y, ypr.y, 1e-6f);
    EXPECT_NEAR(chain.z, ypr.z, 1e-6f);
    EXPECT_NEAR(chain.w, ypr.w, 1e-6f);

    D3DXMATRIX mz, mx, my, product, fromYpr;
    D3DXMatrixRotationZ(&mz, roll);
    D3DXMatrixRotationX(&mx, pitch);
    D3DXMatrixRotationY(&my, yaw);
    D3DXMatrixMultiply(&product, &mz, &mx);
    D3DXMatrixMultiply(&product, &product, &my);
    D3DXMatrixRotationYawPitchRoll(&fromYpr, yaw, pitch, roll);
    ExpectMatrixNear(fromYpr, product, 1e-5f);
}

// The spherical blend with the sines at every weight, as the ends must still give it.
D3DXQUATERNION SlerpWithSines(const D3DXQUATERNION& q1, const D3DXQUATERNION& q2, float t)
{
    float dot = q1.x * q2.x + q1.y * q2.y + q1.z * q2.z + q1.w * q2.w;
    float w1 = 1.0f - t;
    float w2 = t;
    if (dot < 0.0f)
    {
        w2 = -w2;
        dot = -dot;
    }
    if (1.0f - dot > 0.001f)
    {
        const float theta = std::acos(dot);
        const float s = std::sin(theta);
        w1 = std::sin(theta * w1) / s;
        w2 = std::sin(theta * w2) / s;
    }
    return D3DXQUATERNION{w1 * q1.x + w2 * q2.x, w1 * q1.y + w2 * q2.y, w1 * q1.z + w2 * q2.z, w1 * q1.w + w2 * q2.w};
}

TEST(D3DXMathTest, SlerpAtItsEndsGivesTheSinesWeightsBitForBit)
{
    // Pairs near and far, the shorter way round and the longer, with zero parts of either sign.
    const D3DXQUATERNION pairs[][2] = {
        {{0.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.38268343f, 0.0f, 0.9238795f}},
        {{0.0f, 0.0f, 0.0f, 1.0f}, {-0.0f, -0.38268343f, 0.0f, -0.9238795f}},
        {{-0.0f, 0.6f, -0.0f, 0.8f}, {0.0f, -0.8f, 0.0f, 0.6f}},
        {{0.5f, 0.5f, 0.5f, 0.5f}, {0.1f, 0.7f, -0.1f, 0.7f}},
        {{0.5f, 0.5f, 0.5f, 0.5f}, {-0.1f, -0.7f, 0.1f, -0.7f}},
        {{0.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 1.0f}},
        {{0.0f, 0.01f, 0.0f, 0.99995f}, {0.0f, 0.0f, 0.0f, 1.0f}},
        {{0.0f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}},
    };
    for (const auto& pair : pairs)
    {
        for (const float t : {0.0f, -0.0f, 1.0f, 0.5f, 0.05f})
        {
            D3DXQUATERNION got;
            D3DXQuaternionSlerp(&got, &pair[0], &pair[1], t);
            const D3DXQUATERNION want = SlerpWithSines(pair[0], pair[1], t);
            const float g[] = {got.x, got.y, got.z, got.w};
            const float w[] = {want.x, want.y, want.z, want.w};
            for (int i = 0; i < 4; ++i)
            {
                EXPECT_EQ(std::signbit(g[i]), std::signbit(w[i])) << "t " << t << " part " << i;
                EXPECT_EQ(g[i], w[i]) << "t " << t << " part " << i;
            }
        }
    }
}

TEST(D3DXMathTest, QuaternionNormaliseAndAxisAngle)
{
    D3DXQUATERNION q{0, 0, 0, 0};
    D3DXQuaternionNormalize(&q, &q);
    EXPECT_EQ(q.w, 0.0f);

    q = D3DXQUATERNION{0, 3, 0, 4};
    D3DXQuaternionNormalize(&q, &q);
    EXPECT_FLOAT_EQ(q.y, 0.6f);
    EXPECT_FLOAT_EQ(q.w, 0.8f);

    D3DXVECTOR3 axis;
    float angle = 0.0f;
    D3DXQuaternionToAxisAngle(&q, &axis, &angle);
    EXPECT_FLOAT_EQ(axis.y, 0.6f); // not normalised
    EXPECT_NEAR(angle, 2.0f * std::acos(0.8f), 1e-6f);
}

} // namespace
