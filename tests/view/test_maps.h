#pragma once
// Small FOU maps made for tests: an n x n x n axis-aligned grid with origin 0
// and spacing 1 (grid point (i, j, k) at Cartesian (i, j, k)), no atoms.
#include <functional>
#include <sstream>
#include <string>

namespace vyr::testing {

inline std::string MakeFouText(int n, const std::function<float(int, int, int)>& value) {
    std::ostringstream out;
    out << "test map\nno atoms\n";
    // Orthogonalisation matrix (identity) and three unused values.
    out << "1.0\n0.0\n0.0\n0.0\n1.0\n0.0\n0.0\n0.0\n1.0\n0.0\n0.0\n0.0\n";
    out << "cell a b c alpha beta gamma\n" << n << "\n" << n << "\n" << n << "\n90.0\n90.0\n90.0\n";
    out << "grid axes: origin, spacing, points, end (Angstrom)\n";
    for (int a = 0; a < 3; ++a) out << "0.0\n1.0\n" << n << ".0\n" << n - 1 << ".0\n";
    out << "grid points nx ny nz\n" << n << "\n" << n << "\n" << n << "\n";
    for (int k = 0; k < n; ++k) {
        out << "section " << k + 1 << " of " << n << "\nz = " << k << ".0\n";
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) out << value(i, j, k) << "\n";
    }
    out << "atoms\n0\n14\n";
    return out.str();
}

}  // namespace vyr::testing
