// Matrix4x4: layout, TRS against hand transforms, inverse, projections and the camera flip.
#include "engine/core/matrix4x4.h"

#include <gtest/gtest.h>

using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;
using engine::Vector4;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

void ExpectNearMatrix(const Matrix4x4& a, const Matrix4x4& b, float tol = 1e-4f) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.m[i], b.m[i], tol) << "element " << i;
}

TEST(Matrix4x4, ColumnMajorLayoutAndAccessors) {
    Matrix4x4 t = Matrix4x4::Translate({5, 6, 7});
    // Translation sits in the last column, which is m[12..14].
    EXPECT_EQ(t.m[12], 5.0f);
    EXPECT_EQ(t.m[13], 6.0f);
    EXPECT_EQ(t.m[14], 7.0f);
    EXPECT_EQ(t(0, 3), 5.0f);
    EXPECT_EQ(t.GetColumn(3), (Vector4{5, 6, 7, 1}));
    EXPECT_EQ(t.GetRow(1), (Vector4{0, 1, 0, 6}));

    Matrix4x4 m;
    m.SetColumn(2, {1, 2, 3, 4});
    m.SetRow(0, {9, 8, 7, 6});
    EXPECT_EQ(m(0, 2), 7.0f);
    EXPECT_EQ(m(1, 2), 2.0f);
    EXPECT_EQ(m.m[2 * 4 + 3], 4.0f);
    EXPECT_EQ(m.transpose()(2, 1), 2.0f);
    EXPECT_EQ(m.transpose().transpose(), m);
}

TEST(Matrix4x4, TRSAppliesScaleThenRotationThenTranslation) {
    const Vector3 position{1, -2, 3};
    const Quaternion rotation = Quaternion::Euler(30, 60, -20);
    const Vector3 scale{2, 0.5f, -3};
    Matrix4x4 trs = Matrix4x4::TRS(position, rotation, scale);
    const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.3f, -4, 2.5f}};
    for (const Vector3& p : points) {
        Vector3 byHand = position + rotation * Vector3::Scale(scale, p);
        ExpectNear(trs.MultiplyPoint3x4(p), byHand);
        ExpectNear(trs.MultiplyPoint(p), byHand);
        ExpectNear(trs.MultiplyVector(p), rotation * Vector3::Scale(scale, p));
        Vector4 h = trs * Vector4{p.x, p.y, p.z, 1};
        ExpectNear(h, byHand);
        EXPECT_NEAR(h.w, 1.0f, 1e-6f);
    }
    ExpectNearMatrix(trs, Matrix4x4::Translate(position) * Matrix4x4::Rotate(rotation) *
                              Matrix4x4::Scale(scale));
    EXPECT_NEAR(trs.determinant(), 2.0f * 0.5f * -3.0f, 1e-4f);
    EXPECT_TRUE(trs.ValidTRS());
    EXPECT_FALSE(Matrix4x4::Perspective(60, 1.5f, 0.1f, 100).ValidTRS());
}

TEST(Matrix4x4, InverseUndoesTheMatrix) {
    Matrix4x4 general;
    const float values[16] = {2, 1, 0, 3, -1, 4, 2, 0, 0.5f, 0, 3, 1, 1, 2, -2, 5};
    for (int i = 0; i < 16; ++i) general.m[i] = values[i];
    const Matrix4x4 cases[] = {
        Matrix4x4::TRS({4, 5, -6}, Quaternion::Euler(10, 200, 45), {1, 2, 3}),
        Matrix4x4::Perspective(70, 16.0f / 9.0f, 0.3f, 500),
        Matrix4x4::Ortho(-4, 6, -2, 3, 0.5f, 50),
        general,
    };
    for (const Matrix4x4& m : cases) {
        ExpectNearMatrix(m.inverse() * m, Matrix4x4::identity);
        ExpectNearMatrix(m * m.inverse(), Matrix4x4::identity);
        EXPECT_NEAR(m.inverse().determinant() * m.determinant(), 1.0f, 1e-3f);
    }
    Matrix4x4 flat = Matrix4x4::Scale({1, 0, 1});
    EXPECT_EQ(flat.determinant(), 0.0f);
    EXPECT_EQ(flat.inverse(), Matrix4x4::zero);
}

TEST(Matrix4x4, PerspectiveDividesByDepth) {
    // fov 90, aspect 2: x is scaled by 1 / 2, y by 1; the camera looks down -z.
    const float n = 1.0f, f = 100.0f;
    Matrix4x4 p = Matrix4x4::Perspective(90, 2.0f, n, f);
    ExpectNear(p.MultiplyPoint({0, 0, -n}), {0, 0, -1});
    ExpectNear(p.MultiplyPoint({0, 0, -f}), {0, 0, 1}, 1e-3f);
    ExpectNear(p.MultiplyPoint({2, 1, -1}), {1, 1, -1});
    // Four times as far is four times smaller on screen; depth is (f + n) / (f - n) - 2 f n /
    // ((f - n) * 4) = 101 / 99 - 50 / 99 = 51 / 99.
    ExpectNear(p.MultiplyPoint({2, 1, -4}), {0.25f, 0.25f, 51.0f / 99.0f});
    Vector4 clip = p * Vector4{2, 1, -4, 1};
    EXPECT_NEAR(clip.w, 4.0f, 1e-5f);
    // Without the divide the result is the raw clip position.
    ExpectNear(p.MultiplyPoint3x4({2, 1, -4}), {1, 1, 51.0f / 99.0f * 4.0f});
}

TEST(Matrix4x4, OrthoMapsTheBoxToTheCube) {
    Matrix4x4 o = Matrix4x4::Ortho(-2, 2, -1, 3, 0.5f, 10);
    ExpectNear(o.MultiplyPoint({2, 3, -0.5f}), {1, 1, -1});
    ExpectNear(o.MultiplyPoint({-2, -1, -10}), {-1, -1, 1});
    ExpectNear(o.MultiplyPoint({0, 1, -5.25f}), {0, 0, 0});
}

TEST(Matrix4x4, WorldToCameraFlipsOurForwardOntoGlMinusZ) {
    // A camera at (0, 0, -5) looking along +z sees (0, 0, 5) ten units ahead.
    Matrix4x4 view = Matrix4x4::WorldToCamera({0, 0, -5}, Quaternion::identity);
    ExpectNear(view.MultiplyPoint3x4({0, 0, 5}), {0, 0, -10});
    ExpectNear(view.MultiplyPoint3x4({1, 2, -5}), {1, 2, 0});
    // Turned to look along +x, what is on its right is world -z.
    Matrix4x4 turned = Matrix4x4::WorldToCamera(Vector3::zero, Quaternion::Euler(0, 90, 0));
    ExpectNear(turned.MultiplyPoint3x4({3, 0, 0}), {0, 0, -3});
    ExpectNear(turned.MultiplyPoint3x4({0, 0, -1}), {1, 0, 0});
    // Through the projection, a point straight ahead lands in the middle of the screen.
    Matrix4x4 clip = Matrix4x4::Perspective(60, 1.0f, 0.1f, 100) * view;
    Vector3 ndc = clip.MultiplyPoint({0, 0, 5});
    EXPECT_NEAR(ndc.x, 0.0f, 1e-5f);
    EXPECT_NEAR(ndc.y, 0.0f, 1e-5f);
    EXPECT_GT(ndc.z, -1.0f);
    EXPECT_LT(ndc.z, 1.0f);
}

}  // namespace
