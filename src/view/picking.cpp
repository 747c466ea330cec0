/*
 * Picks a scene point without OpenGL by inverting projection times modelview in double precision,
 * as gluUnProject does. The 3D pick walks the line of sight in window-depth steps and keeps the
 * sample with the highest density. The 2D pick intersects the near-to-far line with the plane of
 * the primary map's 2D slice.
 */
#include "view/picking.h"

#include <cmath>
#include <vector>

#include "model/geometry.h"
#include "model/scene.h"

namespace vyr {

namespace {

// out = a * b, column-major 4 x 4.
void Multiply(const double a[16], const double b[16], double out[16]) {
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            double s = 0.0;
            // Element (row, k) of a column-major matrix sits at k * 4 + row.
            for (int k = 0; k < 4; ++k) s += a[k * 4 + row] * b[col * 4 + k];
            out[col * 4 + row] = s;
        }
}

// Gauss-Jordan inversion with partial pivoting. False when singular.
bool Invert4x4(const double m[16], double inv[16]) {
    double a[4][8];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            // Builds the augmented matrix [M | I] in row-major order; once M is reduced to I, the
            // right half holds the inverse.
            a[r][c] = m[c * 4 + r];
            a[r][c + 4] = r == c ? 1.0 : 0.0;
        }
    for (int c = 0; c < 4; ++c) {
        int pivot = c;
        for (int r = c + 1; r < 4; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
        // Only an exact zero pivot counts as singular; there is no tolerance.
        if (a[pivot][c] == 0.0) return false;
        if (pivot != c)
            for (int k = 0; k < 8; ++k) std::swap(a[c][k], a[pivot][k]);
        const double d = a[c][c];
        // Scales the pivot row to 1, then clears the column from every other row.
        for (int k = 0; k < 8; ++k) a[c][k] /= d;
        for (int r = 0; r < 4; ++r) {
            if (r == c || a[r][c] == 0.0) continue;
            const double f = a[r][c];
            for (int k = 0; k < 8; ++k) a[r][k] -= f * a[c][k];
        }
    }
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) inv[c * 4 + r] = a[r][c + 4];
    return true;
}

}  // namespace

bool UnProject(double winX, double winY, double winZ, const PickMatrices& m, double out[3]) {
    double pm[16], inv[16];
    Multiply(m.projection, m.modelview, pm);
    if (!Invert4x4(pm, inv)) return false;
    // Window to normalised device coordinates: a viewport at x 0, width 200, maps winX 150 to 0.5,
    // and depth 0 .. 1 maps to -1 .. 1.
    const double in[4] = {(winX - m.viewport[0]) / m.viewport[2] * 2.0 - 1.0,
                          (winY - m.viewport[1]) / m.viewport[3] * 2.0 - 1.0, 2.0 * winZ - 1.0,
                          1.0};
    double p[4];
    for (int row = 0; row < 4; ++row) {
        p[row] = 0.0;
        for (int k = 0; k < 4; ++k) p[row] += inv[k * 4 + row] * in[k];
    }
    // A homogeneous w of 0 cannot be divided out.
    if (p[3] == 0.0) return false;
    for (int i = 0; i < 3; ++i) out[i] = p[i] / p[3];
    return true;
}

int PickDepthCount() {
    int n = 0;
    // Uses the same single-precision accumulation as Pick3D, so this count and PickDepth(i) match
    // its samples index for index.
    for (float d = 0.0f; d <= 1.0f; d += 0.001f) ++n;
    return n;
}

float PickDepth(int i) {
    float d = 0.0f;
    for (int k = 0; k < i; ++k) d += 0.001f;
    return d;
}

int ChooseMaximum(const float* values, int count) {
    // Pick3D marks failed unprojections with -10000, below this floor, so they never win; the
    // strict > keeps the earliest, nearest, of equal maxima.
    float best = -1000.0f;
    int chosen = -1;
    for (int i = 0; i < count; ++i)
        if (values[i] > best) {
            best = values[i];
            chosen = i;
        }
    return chosen;
}

bool Pick3D(const CDensityScene& scene, const PickMatrices& m, double x, double wy, float out[3]) {
    std::vector<float> values;
    std::vector<float> points;
    for (float d = 0.0f; d <= 1.0f; d += 0.001f) {
        double p[3] = {0, 0, 0};
        const bool ok = UnProject(x, wy, d, m, p);
        const float fp[3] = {static_cast<float>(p[0]), static_cast<float>(p[1]),
                             static_cast<float>(p[2])};
        values.push_back(ok ? DensityAt(scene, fp) : -10000.0f);
        // Points are stored even for failed samples so their indices stay aligned with values.
        points.insert(points.end(), fp, fp + 3);
    }
    const int chosen = ChooseMaximum(values.data(), static_cast<int>(values.size()));
    if (chosen < 0) return false;
    for (int i = 0; i < 3; ++i) out[i] = points[3 * chosen + i];
    return true;
}

bool IntersectPlaneZ(const double a[3], const double b[3], double z0, double out[3]) {
    if (a[2] == b[2] || b[2] == z0) return false;
    // Example: a at z 0, b at z 10, z0 = 5 gives e = -1, so out = (a + b) / 2, the midpoint.
    const double e = (z0 - a[2]) / (z0 - b[2]);
    out[0] = (a[0] - e * b[0]) / (1.0 - e);
    out[1] = (a[1] - e * b[1]) / (1.0 - e);
    out[2] = z0;
    return true;
}

bool Pick2D(const CDensityScene& scene, const PickMatrices& m, double x, double wy, float out[3]) {
    const MapModel& primary = scene.m_Model[0];
    if (!primary.m_bLoaded) return false;
    // Only the z of this grid point, converted to Cartesian, is used as the plane's height.
    const float g[3] = {0.0f, 0.0f, static_cast<float>(primary.m_Map.m_i2DMapHeight)};
    float c[3];
    GridToCart(g, primary.m_Map, c);
    double a[3], b[3], p[3];
    // Points on the near (0) and far (1) planes under the cursor.
    if (!UnProject(x, wy, 0.0, m, a) || !UnProject(x, wy, 1.0, m, b)) return false;
    if (!IntersectPlaneZ(a, b, c[2], p)) return false;
    for (int i = 0; i < 3; ++i) out[i] = static_cast<float>(p[i]);
    return true;
}

}  // namespace vyr
