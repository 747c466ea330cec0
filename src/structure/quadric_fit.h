#pragma once
// Least-squares quadric through the 27 values of a 3 x 3 x 3 grid
// neighbourhood, and its extremum: a density peak placed between grid points.

namespace vyr {

// f(d) = c0 + grad . d + 1/2 d^T hess d, with d the offset from the centre
// point in grid steps.
struct QuadricFit {
    double c0 = 0;
    double grad[3] = {};
    double hess[3][3] = {};

    double ValueAt(const double d[3]) const;
};

// values[a][b][c] is the value at offset (a - 1, b - 1, c - 1).
QuadricFit FitQuadric(const float values[3][3][3]);

// The fit's maximum (or minimum) when it has one inside the neighbourhood,
// less than one grid step from the centre along every axis: its offset and
// value. False otherwise.
bool QuadricExtremum(const QuadricFit& fit, bool maximum, double offset[3], double* value);

}  // namespace vyr
