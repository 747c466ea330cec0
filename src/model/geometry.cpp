/*
 * Converts points between the fractional, Cartesian and grid coordinates of a DensityMap, and
 * derives a map's data after it has been read. Fractional to Cartesian removes the map's origin
 * shift and applies the row-major matrix m_fOrtho; the reverse inverts that matrix on each call.
 * Grid conversions take one of three paths chosen by map type: types 2 and 3 scale and offset by
 * m_fAxis into fractional coordinates, type 1 divides by the grid steps per cell, and other types
 * map m_fAxis straight to Cartesian. ComputeMapStatistics sets range, mean, sigma, default levels
 * and 2D-map state in one call.
 */
#include "model/geometry.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "model/scene.h"

namespace vyr {

namespace {

// Rounds to float and keeps the value there: g++ 12's vectoriser at -O3
// otherwise merges the chained double -> float -> double conversions of a
// running sum and skips the intermediate rounding.
inline float StoredFloat(double d) {
    float f = static_cast<float>(d);
#if defined(__GNUC__)
    // The empty asm statement declares that it reads and changes f in memory, so the rounded float
    // must really be stored before it is returned.
    asm("" : "+m"(f));
#endif
    return f;
}

}  // namespace

void MultiplyMatVec(const float M[9], const float v[3], float out[3]) {
    float r[3];
    for (int row = 0; row < 3; ++row) {
        // Each row is summed left to right, with every product in double and every partial sum
        // rounded to float, so the result depends on this order.
        float sum = StoredFloat(double(M[3 * row]) * v[0]);
        sum = StoredFloat(sum + double(M[3 * row + 1]) * v[1]);
        sum = StoredFloat(sum + double(M[3 * row + 2]) * v[2]);
        r[row] = sum;
    }
    // Results are built in a local array and copied at the end, so out may be the same array as v.
    std::memcpy(out, r, sizeof r);
}

void Invert3x3(const float M[9], float out[9]) {
    const double a[9] = {M[0], M[1], M[2], M[3], M[4], M[5], M[6], M[7], M[8]};
    // Determinant by the rule of Sarrus in double, then rounded to float before the reciprocal is
    // taken.
    const float det =
        static_cast<float>((a[0] * a[4] * a[8] + a[1] * a[5] * a[6] + a[2] * a[3] * a[7]) -
                           (a[2] * a[4] * a[6] + a[1] * a[3] * a[8] + a[0] * a[5] * a[7]));
    // C holds the cofactors row by row; the loop below reads C[3c + r], its transpose, to form the
    // adjugate, and scales each entry by 1/det.
    const float C[9] = {static_cast<float>(a[4] * a[8] - a[5] * a[7]),
                        static_cast<float>(a[5] * a[6] - a[3] * a[8]),
                        static_cast<float>(a[3] * a[7] - a[4] * a[6]),
                        static_cast<float>(a[2] * a[7] - a[1] * a[8]),
                        static_cast<float>(a[0] * a[8] - a[2] * a[6]),
                        static_cast<float>(a[1] * a[6] - a[0] * a[7]),
                        static_cast<float>(a[1] * a[5] - a[2] * a[4]),
                        static_cast<float>(a[2] * a[3] - a[0] * a[5]),
                        static_cast<float>(a[0] * a[4] - a[1] * a[3])};
    const double inv = 1.0 / det;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) out[3 * r + c] = static_cast<float>(C[3 * c + r] * inv);
}

void FracToCart(const float f[3], const DensityMap& map, float out[3]) {
    const float d[3] = {f[0] - map.m_fOriginShift[0], f[1] - map.m_fOriginShift[1],
                        f[2] - map.m_fOriginShift[2]};
    MultiplyMatVec(map.m_fOrtho, d, out);
}

void CartToFrac(const float c[3], const DensityMap& map, float out[3]) {
    float inverse[9];
    // The inverse is rebuilt on every call. The steps undo FracToCart in reverse order: multiply
    // by the inverse, then add the origin shift back.
    Invert3x3(map.m_fOrtho, inverse);
    float f[3];
    MultiplyMatVec(inverse, c, f);
    for (int n = 0; n < 3; ++n) out[n] = f[n] + map.m_fOriginShift[n];
}

namespace {

// Grid steps across one cell of a GRD map; an axis with one point counts as
// one step so that its single point sits on the cell face.
int CellSteps(int n) {
    // For example, nx = 11 gives 10 steps, so grid index 10 maps to fraction 1.0.
    return n > 1 ? n - 1 : 1;
}

}  // namespace

bool IsPeriodicCellMap(const DensityMap& map) {
    return map.m_iMapType == 2 || map.m_iMapType == 3;
}

void GridToCart(const float g[3], const DensityMap& map, float out[3]) {
    if (IsPeriodicCellMap(map)) {
        float f[3];
        for (int a = 0; a < 3; ++a)
            f[a] = static_cast<float>(double(g[a]) * map.m_fAxis[a][1] + map.m_fAxis[a][0]);
        FracToCart(f, map, out);
        return;
    }
    if (map.m_iMapType == 1) {
        const float f[3] = {static_cast<float>(double(g[0]) / CellSteps(map.m_iNx)),
                            static_cast<float>(double(g[1]) / CellSteps(map.m_iNy)),
                            static_cast<float>(double(g[2]) / CellSteps(map.m_iNz))};
        FracToCart(f, map, out);
        return;
    }
    // For other types, m_fAxis holds the Cartesian start and step directly, with no cell matrix.
    for (int a = 0; a < 3; ++a)
        out[a] = static_cast<float>(double(g[a]) * map.m_fAxis[a][1] + map.m_fAxis[a][0]);
}

void CartToGrid(const float c[3], const DensityMap& map, float out[3]) {
    if (IsPeriodicCellMap(map)) {
        float f[3];
        CartToFrac(c, map, f);
        for (int a = 0; a < 3; ++a)
            out[a] = static_cast<float>((double(f[a]) - map.m_fAxis[a][0]) / map.m_fAxis[a][1]);
        return;
    }
    if (map.m_iMapType == 1) {
        float f[3];
        CartToFrac(c, map, f);
        // Inverse of the type 1 branch: fraction times the steps per cell; with nx = 11, fraction
        // 0.5 gives grid 5.
        out[0] = static_cast<float>(double(CellSteps(map.m_iNx)) * f[0]);
        out[1] = static_cast<float>(double(CellSteps(map.m_iNy)) * f[1]);
        out[2] = static_cast<float>(double(CellSteps(map.m_iNz)) * f[2]);
        return;
    }
    for (int a = 0; a < 3; ++a)
        out[a] = static_cast<float>((double(c[a]) - map.m_fAxis[a][0]) / map.m_fAxis[a][1]);
}

float DensityAt(const CDensityScene& scene, const float c[3]) {
    const DensityMap& map = scene.m_Model[0].m_Map;
    float g[3];
    CartToGrid(c, map, g);
    const int size[3] = {map.m_iNx, map.m_iNy, map.m_iNz};
    int index[3];
    for (int a = 0; a < 3; ++a) {
        // Truncation toward zero of g + 0.5: every g in (-1.5, 0.5) gives 0.
        const double t = double(g[a]) + 0.5;
        // The negated tests also reject NaN. With size 10: g = -0.7 gives t = -0.2 and index 0; g
        // = -1.6 gives t = -1.1, outside; g = 9.4 gives index 9; g = 9.5 gives t = 10, outside.
        if (!(t > -1.0) || !(t < size[a])) return -10000.0f;
        index[a] = static_cast<int>(t);
    }
    return map.m_fGrid[index[0]][index[1]][index[2]];
}

double Distance(const float p[3], const float q[3]) {
    const double dx = double(p[0]) - q[0];
    const double dy = double(p[1]) - q[1];
    const double dz = double(p[2]) - q[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

void ComputeMapStatistics(DensityMap& map) {
    // Two passes in double: range and sum, then the deviations from the mean.
    float max = -FLT_MAX;
    float min = FLT_MAX;
    double sum = 0;
    for (int i = 0; i < map.m_iNx; ++i) {
        for (int j = 0; j < map.m_iNy; ++j) {
            const float* row = map.m_fGrid[i][j];
            for (int k = 0; k < map.m_iNz; ++k) {
                const float v = row[k];
                if (v >= max) max = v;
                if (v <= min) min = v;
                sum += v;
            }
        }
    }
    // A map without grid points (a FOU of atoms only) has no range: 0 .. 0.
    const bool empty = map.m_iNx <= 0 || map.m_iNy <= 0 || map.m_iNz <= 0;
    map.m_fMax = empty ? 0.0f : max;
    map.m_fMin = empty ? 0.0f : min;
    // The count is taken in double so that nx * ny * nz cannot overflow int.
    const double count = double(map.m_iNx) * map.m_iNy * map.m_iNz;
    const double mean = count > 0 ? sum / count : 0.0;
    double squares = 0;
    for (int i = 0; i < map.m_iNx; ++i)
        for (int j = 0; j < map.m_iNy; ++j) {
            const float* row = map.m_fGrid[i][j];
            for (int k = 0; k < map.m_iNz; ++k) {
                const double dev = row[k] - mean;
                squares += dev * dev;
            }
        }
    map.m_dMean = mean;
    // Sigma divides by the count, not by count - 1.
    map.m_dSigma = count > 0 ? std::sqrt(squares / count) : 0.0;
    const double d = double(map.m_fMax) - double(map.m_fMin);
    // Default levels sit at 10, 40 and 70 percent of the range: min -1 and max 3 give d = 4 and
    // levels -0.6, 0.6 and 1.8.
    map.m_fLevel[0] = static_cast<float>(map.m_fMin + 0.1 * d);
    map.m_fLevel[1] = static_cast<float>(map.m_fMin + 0.4 * d);
    map.m_fLevel[2] = static_cast<float>(map.m_fMin + 0.7 * d);
    // Every level is made visible, the 2D height is reset to plane 0, and the 2D map is shown.
    for (std::int32_t& visible : map.m_bLevelVisible) visible = 1;
    map.m_i2DMapHeight = 0;
    map.m_b2DMapShown = 1;
}

bool IsDifferenceMap(const DensityMap& map) {
    // A non-zero m_iKind decides alone: 2 means a difference map, any other non-zero value does
    // not. Otherwise, a mean of 0.02 with sigma 0.5 passes, since 0.02 <= 0.05.
    if (map.m_iKind != 0) return map.m_iKind == 2;
    return std::fabs(map.m_dMean) <= 0.1 * map.m_dSigma;
}

int Limited2DMapHeight(const DensityMap& map, std::int64_t height) {
    // For example, nz = 20 limits heights to 0 .. 19, and nz = 0 gives top 0, so every height
    // becomes 0. The 64-bit parameter lets a large value be clamped before it is narrowed to int.
    const std::int64_t top = std::max<std::int64_t>(map.m_iNz - 1, 0);
    return static_cast<int>(std::clamp<std::int64_t>(height, 0, top));
}

void Set2DMapHeight(DensityMap& map, std::int64_t height) {
    map.m_i2DMapHeight = Limited2DMapHeight(map, height);
}

void ComputeCartesian(AtomList& atoms, const DensityMap& map) {
    for (int i = 0; i < atoms.m_iNatoms; ++i)
        FracToCart(atoms.m_Atom[i].fFrac, map, atoms.m_Atom[i].fCart);
}

void ComputeCellCorners(CDensityScene& scene, const DensityMap& map) {
    // Fractional corners of the unit cell: the bottom face in order around its edge, then the top
    // face in the same order.
    static const float kCorner[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                        {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    for (int n = 0; n < 8; ++n) FracToCart(kCorner[n], map, scene.m_fCellCorner[n]);
}

void CellToOrtho(const float cell[6], float ortho[9]) {
    constexpr double kDegree = 0.017453292519444445;  // 3.1415926535 / 180
    const double a = cell[0], b = cell[1], c = cell[2];
    const double ca = std::cos(cell[3] * kDegree);
    const double cb = std::cos(cell[4] * kDegree);
    const double cg = std::cos(cell[5] * kDegree);
    const double sg = std::sin(cell[5] * kDegree);
    // v is the volume factor sqrt(1 - cos²α - cos²β - cos²γ + 2 cosα cosβ cosγ).
    const double v = std::sqrt(1.0 - ca * ca - cb * cb - cg * cg + 2.0 * ca * cb * cg);
    // Columns are the Cartesian a, b and c axes, with a along x and b in the xy plane; the last
    // entry equals c·v / sin γ. A cubic cell with edge 10 gives cosines near 0, v near 1, and a
    // diagonal of about 10, 10, 10.
    const double m[9] = {a,   b * cg, c * cb,                   //
                         0.0, b * sg, c * (ca - cb * cg) / sg,  //
                         0.0, 0.0,    (a * b * c * v) / (a * b * sg)};
    for (int n = 0; n < 9; ++n) ortho[n] = static_cast<float>(m[n]);
}

}  // namespace vyr
