/*
 * Checks a map's crystal geometry before any coordinate conversion uses it. CellProblem tests the
 * six cell numbers in a fixed order (edges positive, then finite, then angles in range, then a
 * positive volume) and reports only the first failure. OrthoProblem tests a 3x3 matrix for finite
 * entries, a nonzero determinant and a usable float inverse. Each returns readable text naming the
 * bad value, or an empty string when all is well.
 */
#include "reading/cell_check.h"

#include <cmath>
#include <cstdio>

#include "model/geometry.h"

namespace vyr {

namespace {

// Formats with %g, so 90.0 shows as "90" and 1e-30 as "1e-30" in the messages.
std::string Shown(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

}  // namespace

std::string CellProblem(const float cell[6]) {
    static const char* const kEdge[3] = {"a", "b", "c"};
    static const char* const kAngle[3] = {"alpha", "beta", "gamma"};
    // NaN fails this test, so a NaN edge is reported as "not positive"; +inf passes it and is
    // caught by the next loop as "not finite".
    for (int n = 0; n < 3; ++n)
        if (!(cell[n] > 0.0f))
            return "cell edge " + std::string(kEdge[n]) + " = " + Shown(cell[n]) +
                   " is not positive";
    for (int n = 0; n < 3; ++n)
        if (!std::isfinite(cell[n]))
            return "cell edge " + std::string(kEdge[n]) + " = " + Shown(cell[n]) + " is not finite";
    for (int n = 0; n < 3; ++n)
        if (!(cell[3 + n] > 0.0f && cell[3 + n] < 180.0f))
            return "cell angle " + std::string(kAngle[n]) + " = " + Shown(cell[3 + n]) +
                   " is not between 0 and 180 degrees";
    // std::cos takes radians, so each angle is scaled by kDegree.
    constexpr double kDegree = 0.017453292519444445;
    const double ca = std::cos(cell[3] * kDegree);
    const double cb = std::cos(cell[4] * kDegree);
    const double cg = std::cos(cell[5] * kDegree);
    // The squared volume of the cell with unit edges.
    const double v2 = 1.0 - ca * ca - cb * cb - cg * cg + 2.0 * ca * cb * cg;
    // Also catches flat cells, e.g. 120,120,120 gives cosines of -0.5 and v2 = 1 - 0.75 - 0.25 =
    // 0; 30,30,90 gives v2 = 1 - 0.75 - 0.75 = -0.5.
    if (!(v2 > 0.0))
        return "cell angles alpha = " + Shown(cell[3]) + ", beta = " + Shown(cell[4]) +
               ", gamma = " + Shown(cell[5]) + " make no cell";
    return "";
}

std::string OrthoProblem(const float ortho[9]) {
    for (int n = 0; n < 9; ++n)
        if (!std::isfinite(ortho[n]))
            return "the orthogonalisation matrix holds a number that is not finite";
    const double m[9] = {ortho[0], ortho[1], ortho[2], ortho[3], ortho[4],
                         ortho[5], ortho[6], ortho[7], ortho[8]};
    // Cofactor expansion along the first row of the row-major matrix, done in double.
    const double det = m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) +
                       m[2] * (m[3] * m[7] - m[4] * m[6]);
    if (det == 0.0) return "the orthogonalisation matrix is singular";
    // As the conversions invert it: a determinant beyond the float range
    // inverts to zeros, a tiny one to infinities.
    float inverse[9];
    Invert3x3(ortho, inverse);
    // Stays true only when every entry of the inverse is exactly zero.
    bool allZero = true;
    for (int n = 0; n < 9; ++n) {
        if (!std::isfinite(inverse[n])) return "the orthogonalisation matrix has no finite inverse";
        allZero = allZero && inverse[n] == 0.0f;
    }
    if (allZero) return "the orthogonalisation matrix has no finite inverse";
    return "";
}

}  // namespace vyr
