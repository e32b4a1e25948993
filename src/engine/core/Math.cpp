/*
 * Builds, combines and inverts transforms made of a 3x3 matrix and a translation. Matrices are
 * indexed [column][row] throughout, so each column is where one local axis ends up. Rotation
 * angles are in degrees, and rotateEuler goes through trs so that both share one rotation order.
 */
#include "engine/core/Math.h"

namespace cb {

namespace {
// With only y at 90 degrees, cy is 0 and sy is 1, so the z axis (0,0,1) turns to (1,0,0).
void rotationMatrix(Vec3 e, float r[3][3]) {
    const float cx = std::cos(e.x * kDegToRad), sx = std::sin(e.x * kDegToRad);
    const float cy = std::cos(e.y * kDegToRad), sy = std::sin(e.y * kDegToRad);
    const float cz = std::cos(e.z * kDegToRad), sz = std::sin(e.z * kDegToRad);
    // R = Ry * Rx * Rz  (z applied first), stored column-major r[col][row].
    const float a[3][3] = {{cz, sz, 0}, {-sz, cz, 0}, {0, 0, 1}};          // Rz
    const float b[3][3] = {{1, 0, 0}, {0, cx, sx}, {0, -sx, cx}};          // Rx
    const float c[3][3] = {{cy, 0, -sy}, {0, 1, 0}, {sy, 0, cy}};          // Ry
    // Holds Rx * Rz; the second loop puts Ry in front of it.
    float bc[3][3];
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row) {
            bc[col][row] = 0;
            for (int k = 0; k < 3; ++k) bc[col][row] += b[k][row] * a[col][k];
        }
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row) {
            r[col][row] = 0;
            for (int k = 0; k < 3; ++k) r[col][row] += c[k][row] * bc[col][k];
        }
}
}  // namespace

Affine Affine::trs(Vec3 pos, Vec3 e, Vec3 s) {
    Affine a;
    float r[3][3];
    rotationMatrix(e, r);
    const float sc[3] = {s.x, s.y, s.z};
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row) a.m[col][row] = r[col][row] * sc[col];
    a.t = pos;
    return a;
}

// The product applies `o` first and then this transform, so the order of the operands matters.
Affine Affine::operator*(const Affine& o) const {
    Affine out;
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row) {
            float v = 0;
            for (int k = 0; k < 3; ++k) v += m[k][row] * o.m[col][k];
            out.m[col][row] = v;
        }
    out.t = apply(o.t);
    return out;
}

Affine Affine::inverse() const {
    const float a = m[0][0], b = m[1][0], c = m[2][0];
    const float d = m[0][1], e = m[1][1], f = m[2][1];
    const float g = m[0][2], h = m[1][2], i = m[2][2];
    // Cofactors of the first row, used both for the determinant and as the first column of the
    // inverse.
    const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    const float det = a * A + b * B + c * C;
    Affine out;
    // A scale of 0 on one axis makes the determinant 0 and leaves no inverse; a
    // default-constructed Affine is returned instead of dividing by it.
    if (std::fabs(det) < 1e-12f) return out;
    const float inv = 1.0f / det;
    // rows of the inverse (row-major inv[row][col]) then stored column-major
    const float r[3][3] = {{A * inv, -(b * i - c * h) * inv, (b * f - c * e) * inv},
                           {B * inv, (a * i - c * g) * inv, -(a * f - c * d) * inv},
                           {C * inv, -(a * h - b * g) * inv, (a * e - b * d) * inv}};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) out.m[col][row] = r[row][col];
    out.t = {0, 0, 0};
    // Undoing y = M*x + t gives x = inverse(M)*y - inverse(M)*t. With scale 2 and t (6,0,0) the
    // new translation is (-3,0,0).
    const Vec3 nt = out.applyVector(t);
    out.t = -nt;
    return out;
}

Vec3 rotateEuler(Vec3 v, Vec3 e) { return Affine::trs({}, e, Vec3::one()).applyVector(v); }

}  // namespace cb
