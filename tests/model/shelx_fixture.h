#pragma once
// A small structure in a given space group, its structure factors computed by
// direct summation over every atom and symmetry image, and the SHELXL files of
// it: an .fcf (LIST 6) of one reflection per equivalence class and a .res.
#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace vyr::test {

struct SymOp {
    const char* xyz;  // as written in the .fcf
    int rot[3][3];    // x' = rot x + tran
    double tran[3];
};

struct TestAtom {
    const char* label;
    int z;  // scattering power at s = 0
    double frac[3];
};

struct Reflection {
    std::array<int, 3> hkl;
    double fo, fc, phase;  // |Fo|, |Fc| and phase in degrees
};

struct Structure {
    double cell[6];
    std::vector<SymOp> ops;
    std::vector<TestAtom> atoms;
    double dMin = 0.9;

    double Volume() const {
        const double d = 3.14159265358979323846 / 180;
        const double ca = std::cos(cell[3] * d), cb = std::cos(cell[4] * d),
                     cg = std::cos(cell[5] * d);
        return cell[0] * cell[1] * cell[2] *
               std::sqrt(1 - ca * ca - cb * cb - cg * cg + 2 * ca * cb * cg);
    }
    // 1/d^2 from the reciprocal metric.
    double InverseD2(const std::array<int, 3>& h) const {
        const double d = 3.14159265358979323846 / 180;
        const double a = cell[0], b = cell[1], c = cell[2];
        const double ca = std::cos(cell[3] * d), cb = std::cos(cell[4] * d),
                     cg = std::cos(cell[5] * d);
        const double sa = std::sin(cell[3] * d), sb = std::sin(cell[4] * d),
                     sg = std::sin(cell[5] * d);
        const double v = Volume();
        const double as = b * c * sa / v, bs = a * c * sb / v, cs = a * b * sg / v;
        const double cas = (cb * cg - ca) / (sb * sg), cbs = (ca * cg - cb) / (sa * sg),
                     cgs = (ca * cb - cg) / (sa * sb);
        return h[0] * h[0] * as * as + h[1] * h[1] * bs * bs + h[2] * h[2] * cs * cs +
               2 * h[1] * h[2] * bs * cs * cas + 2 * h[0] * h[2] * as * cs * cbs +
               2 * h[0] * h[1] * as * bs * cgs;
    }
    // F(h) = sum over atoms and images of f(s) exp(2 pi i h.x), f = Z exp(-3 s^2).
    std::complex<double> F(const std::array<int, 3>& h) const {
        const double s2 = InverseD2(h);
        std::complex<double> sum = 0;
        for (const TestAtom& atom : atoms) {
            const double f = atom.z * std::exp(-3.0 * s2);
            for (const SymOp& op : ops) {
                double hx = 0;
                for (int r = 0; r < 3; ++r) {
                    double x = op.tran[r];
                    for (int c = 0; c < 3; ++c) x += op.rot[r][c] * atom.frac[c];
                    hx += h[r] * x;
                }
                sum += std::polar(f, 2 * 3.14159265358979323846 * hx);
            }
        }
        return sum;
    }
    // Every reflection of the sphere up to dMin but F000, with Fo from
    // `foOfFc` (a function of |Fc| and 1/d, the same for equivalents).
    template <class FoOf>
    std::vector<Reflection> Sphere(FoOf foOfFc) const {
        std::vector<Reflection> all;
        const int hmax[3] = {int(cell[0] / dMin) + 2, int(cell[1] / dMin) + 2,
                             int(cell[2] / dMin) + 2};
        for (int h = -hmax[0]; h <= hmax[0]; ++h)
            for (int k = -hmax[1]; k <= hmax[1]; ++k)
                for (int l = -hmax[2]; l <= hmax[2]; ++l) {
                    const std::array<int, 3> hkl{h, k, l};
                    const double s2 = InverseD2(hkl);
                    if (s2 == 0 || s2 > 1 / (dMin * dMin)) continue;
                    const std::complex<double> f = F(hkl);
                    if (std::abs(f) < 1e-6) continue;  // systematic absence
                    all.push_back({hkl, foOfFc(std::abs(f), std::sqrt(s2)), std::abs(f),
                                   std::arg(f) * 180 / 3.14159265358979323846});
                }
        return all;
    }
    // One reflection of each class of equivalents (the largest h R or -h R).
    std::vector<Reflection> Unique(const std::vector<Reflection>& sphere) const {
        std::vector<Reflection> unique;
        for (const Reflection& r : sphere) {
            std::array<int, 3> best = r.hkl;
            for (const SymOp& op : ops)
                for (int sign : {1, -1}) {
                    std::array<int, 3> image{};
                    for (int c = 0; c < 3; ++c)
                        for (int row = 0; row < 3; ++row)
                            image[c] += sign * r.hkl[row] * op.rot[row][c];
                    best = std::max(best, image);
                }
            if (best == r.hkl) unique.push_back(r);
        }
        return unique;
    }
};

inline std::string FcfText(const Structure& s, const std::vector<Reflection>& unique,
                           const char* symopTag = "_space_group_symop_operation_xyz") {
    char buf[256];
    std::string t = "data_test\n_shelx_refln_list_code          6\n";
    const char* tags[6] = {"_cell_length_a",    "_cell_length_b",   "_cell_length_c",
                           "_cell_angle_alpha", "_cell_angle_beta", "_cell_angle_gamma"};
    for (int n = 0; n < 6; ++n) {
        std::snprintf(buf, sizeof buf, "%s %.4f(3)\n", tags[n], s.cell[n]);
        t += buf;
    }
    t += "\nloop_\n ";
    t += symopTag;
    t += "\n";
    for (const SymOp& op : s.ops) t += std::string(" '") + op.xyz + "'\n";
    t += "\nloop_\n _refln_index_h\n _refln_index_k\n _refln_index_l\n _refln_F_squared_meas\n"
         " _refln_F_squared_sigma\n _refln_F_calc\n _refln_phase_calc\n";
    for (const Reflection& r : unique) {
        std::snprintf(buf, sizeof buf, "%4d%4d%4d %.12g %.3f %.12g %.12g\n", r.hkl[0], r.hkl[1],
                      r.hkl[2], r.fo * r.fo, 0.5, r.fc, r.phase);
        t += buf;
    }
    return t;
}

// rho(x) = (1/V) sum over the sphere of C(h) exp(-2 pi i h.x), C = amplitude(r) exp(i phase).
template <class Amplitude>
double DirectSum(const Structure& s, const std::vector<Reflection>& sphere, const double x[3],
                 Amplitude amplitude) {
    double sum = 0;
    for (const Reflection& r : sphere) {
        const double hx = r.hkl[0] * x[0] + r.hkl[1] * x[1] + r.hkl[2] * x[2];
        sum += amplitude(r) *
               std::cos(r.phase * 3.14159265358979323846 / 180 - 2 * 3.14159265358979323846 * hx);
    }
    return sum / s.Volume();
}

inline Structure MonoclinicP21c() {
    Structure s{{6.1, 7.3, 8.2, 90, 104, 90},
                {{"x, y, z", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0, 0, 0}},
                 {"-x, y+1/2, -z+1/2", {{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}}, {0, 0.5, 0.5}},
                 {"-x, -y, -z", {{-1, 0, 0}, {0, -1, 0}, {0, 0, -1}}, {0, 0, 0}},
                 {"x, -y+1/2, z+1/2", {{1, 0, 0}, {0, -1, 0}, {0, 0, 1}}, {0, 0.5, 0.5}}},
                {{"C1", 6, {0.12, 0.23, 0.34}},
                 {"O1A", 8, {0.31, 0.05, 0.22}},
                 {"H1", 1, {0.2, -0.2, 0.3}}}};
    return s;
}

inline Structure OrthorhombicP212121() {
    Structure s{{5.5, 6.7, 7.9, 90, 90, 90},
                {{"x, y, z", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0, 0, 0}},
                 {"-x+1/2, -y, z+1/2", {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}}, {0.5, 0, 0.5}},
                 {"-x, y+1/2, -z+1/2", {{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}}, {0, 0.5, 0.5}},
                 {"x+1/2, -y+1/2, -z", {{1, 0, 0}, {0, -1, 0}, {0, 0, -1}}, {0.5, 0.5, 0}}},
                {{"C1", 6, {0.12, 0.23, 0.34}},
                 {"O1A", 8, {0.31, 0.05, 0.22}},
                 {"H1", 1, {0.2, -0.2, 0.3}}}};
    return s;
}

// The .res of these atoms, with the usual instructions around them, a
// continuation line, fixed and free-variable coordinates and a Q peak.
inline std::string ResText(const Structure& s) {
    char cell[128];
    std::snprintf(cell, sizeof cell, "CELL 0.71073 %.4f %.4f %.4f %.3f %.3f %.3f\n", s.cell[0],
                  s.cell[1], s.cell[2], s.cell[3], s.cell[4], s.cell[5]);
    return std::string("TITL test\n") + cell +
           "ZERR 4 0.001 0.001 0.001 0 0.01 0\nLATT -1\nSYMM -X, 0.5+Y, 0.5-Z\n"
           "SFAC C H O\nUNIT 8 4 8\nL.S. 10\nFMAP 2\nPLAN 20\nWGHT 0.1 0.2\n"
           "FVAR 1.234 0.6\n"
           "C1    1    0.12000   0.23000   0.34000  11.00000   0.02 =\n"
           "   0.03 0.04 0.001 0.002 0.003\n"
           "O1A   3   10.31   0.05   0.22   11.00000   0.05 ! fixed x\n"
           "AFIX 43\n"
           "H1    2    0.2  -20.5  20.5  11.0 -1.2\n"
           "AFIX 0\n"
           "Q1    1   0.5 0.5 0.5 11.0 0.05 1.2\n"
           "HKLF 4\n"
           "N9    1   0.5 0.5 0.5 11.0 0.05\n"
           "END\n";
}

}  // namespace vyr::test
