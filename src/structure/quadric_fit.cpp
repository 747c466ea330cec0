#include "structure/quadric_fit.h"

#include <cmath>

namespace vyr {

double QuadricFit::ValueAt(const double d[3]) const {
    double v = c0;
    for (int a = 0; a < 3; ++a) {
        v += grad[a] * d[a];
        for (int b = 0; b < 3; ++b) v += 0.5 * d[a] * hess[a][b] * d[b];
    }
    return v;
}

// On the 27 points of offsets -1, 0, 1 the ten basis functions 1, x, y, z,
// x^2 - 2/3, y^2 - 2/3, z^2 - 2/3, xy, xz, yz are mutually orthogonal, so the
// least-squares coefficients are plain projections: sum(basis * f) divided by
// sum(basis^2), which is 27, 18 (linear), 6 (centred squares) and 12 (products).
QuadricFit FitQuadric(const float values[3][3][3]) {
    double sum = 0, lin[3] = {}, sq[3] = {}, xy = 0, xz = 0, yz = 0;
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b)
            for (int c = 0; c < 3; ++c) {
                const double f = values[a][b][c];
                const int d[3] = {a - 1, b - 1, c - 1};
                sum += f;
                for (int e = 0; e < 3; ++e) {
                    lin[e] += d[e] * f;
                    sq[e] += (d[e] * d[e] - 2.0 / 3.0) * f;
                }
                xy += d[0] * d[1] * f;
                xz += d[0] * d[2] * f;
                yz += d[1] * d[2] * f;
            }
    QuadricFit fit;
    double squares = 0;  // the coefficients of x^2, y^2, z^2
    for (int e = 0; e < 3; ++e) {
        fit.grad[e] = lin[e] / 18.0;
        const double coefficient = sq[e] / 6.0;
        fit.hess[e][e] = 2.0 * coefficient;
        squares += coefficient;
    }
    fit.c0 = sum / 27.0 - 2.0 / 3.0 * squares;
    fit.hess[0][1] = fit.hess[1][0] = xy / 12.0;
    fit.hess[0][2] = fit.hess[2][0] = xz / 12.0;
    fit.hess[1][2] = fit.hess[2][1] = yz / 12.0;
    return fit;
}

bool QuadricExtremum(const QuadricFit& fit, bool maximum, double offset[3], double* value) {
    // A maximum needs -H positive definite, a minimum H: all leading minors > 0.
    const double s = maximum ? -1.0 : 1.0;
    double h[3][3];
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) h[a][b] = s * fit.hess[a][b];
    const double m1 = h[0][0];
    const double m2 = h[0][0] * h[1][1] - h[0][1] * h[1][0];
    const double det = h[0][0] * (h[1][1] * h[2][2] - h[1][2] * h[2][1]) -
                       h[0][1] * (h[1][0] * h[2][2] - h[1][2] * h[2][0]) +
                       h[0][2] * (h[1][0] * h[2][1] - h[1][1] * h[2][0]);
    if (!(m1 > 0 && m2 > 0 && det > 0)) return false;
    // Stationary point: hess . d = -grad, that is h . d = -s * grad (Cramer's rule).
    double r[3];
    for (int a = 0; a < 3; ++a) r[a] = -s * fit.grad[a];
    double d[3];
    for (int col = 0; col < 3; ++col) {
        double m[3][3];
        for (int a = 0; a < 3; ++a)
            for (int b = 0; b < 3; ++b) m[a][b] = b == col ? r[a] : h[a][b];
        d[col] = (m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                  m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                  m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0])) /
                 det;
        if (!(std::fabs(d[col]) < 1.0)) return false;
    }
    for (int a = 0; a < 3; ++a) offset[a] = d[a];
    *value = fit.ValueAt(d);
    return true;
}

}  // namespace vyr
