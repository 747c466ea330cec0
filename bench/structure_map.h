#pragma once
// A 150^3 map that looks like a real crystal's: Gaussian atoms at the
// positions of an example file's atoms, repeated by lattice translations of
// its cell over the whole box, on an axis-aligned grid of kStructureSpacing.
// Quartz fills space densely: its lowest default level gives about 790,000
// segments, as a real 150^3 map's do.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/geometry.h"
#include "model/scene.h"
#include "reading/map_readers.h"

namespace vyr::bench {

constexpr int kStructureN = MAXGRID;
constexpr double kStructureSpacing = 0.2;  // Angstrom, as the examples
constexpr double kAtomSigma = 0.32;        // Angstrom: a well-resolved atom's width
constexpr const char* kStructureSource = "quartz_SiO2_rho_48x46x50.fou";

// Peak height of an atom: its electrons, from the element symbol.
inline double AtomElectrons(const char symbol[4]) {
    const char a = static_cast<char>(std::toupper(symbol[0]));
    const char b = static_cast<char>(std::toupper(symbol[1]));
    if (a == 'S' && b == 'I') return 14;
    switch (a) {
        case 'H':
            return 1;
        case 'N':
            return 7;
        case 'O':
            return 8;
        case 'S':
            return 16;
        default:
            return 6;
    }
}

// The atoms of one cell: fractional positions brought into 0 .. 1, each
// position once (a file may list an atom on a face at both of its sides).
struct CellAtom {
    double frac[3];
    double electrons;
};
inline std::vector<CellAtom> CellAtoms(const AtomList& atoms) {
    std::vector<CellAtom> out;
    for (int a = 0; a < atoms.m_iNatoms; ++a) {
        CellAtom c{{}, AtomElectrons(atoms.m_Atom[a].szSymbol)};
        for (int d = 0; d < 3; ++d) {
            c.frac[d] = atoms.m_Atom[a].fFrac[d] - std::floor(atoms.m_Atom[a].fFrac[d]);
            if (c.frac[d] > 1 - 1e-4) c.frac[d] = 0;
        }
        const bool seen = std::any_of(out.begin(), out.end(), [&](const CellAtom& o) {
            return std::fabs(o.frac[0] - c.frac[0]) < 1e-4 &&
                   std::fabs(o.frac[1] - c.frac[1]) < 1e-4 &&
                   std::fabs(o.frac[2] - c.frac[2]) < 1e-4;
        });
        if (!seen) out.push_back(c);
    }
    return out;
}

// Fractional coordinates of a Cartesian point: the inverse of the row-major
// fractional-to-Cartesian matrix o, applied to c.
inline void ToFractional(const float o[9], const double c[3], double f[3]) {
    const double det = o[0] * (o[4] * o[8] - o[5] * o[7]) - o[1] * (o[3] * o[8] - o[5] * o[6]) +
                       o[2] * (o[3] * o[7] - o[4] * o[6]);
    const double inv[9] = {
        (o[4] * o[8] - o[5] * o[7]) / det, (o[2] * o[7] - o[1] * o[8]) / det,
        (o[1] * o[5] - o[2] * o[4]) / det, (o[5] * o[6] - o[3] * o[8]) / det,
        (o[0] * o[8] - o[2] * o[6]) / det, (o[2] * o[3] - o[0] * o[5]) / det,
        (o[3] * o[7] - o[4] * o[6]) / det, (o[1] * o[6] - o[0] * o[7]) / det,
        (o[0] * o[4] - o[1] * o[3]) / det,
    };
    for (int r = 0; r < 3; ++r)
        f[r] = inv[3 * r] * c[0] + inv[3 * r + 1] * c[1] + inv[3 * r + 2] * c[2];
}

// Adds one atom at Cartesian c (Angstrom from the box's corner) to the grid.
inline void AddAtom(DensityMap& map, const double c[3], double height) {
    const double s = kStructureSpacing;
    const int r = static_cast<int>(std::ceil(4 * kAtomSigma / s));
    int lo[3], hi[3];
    double f[3][64];
    for (int d = 0; d < 3; ++d) {
        const int centre = static_cast<int>(std::lround(c[d] / s));
        lo[d] = std::max(0, centre - r);
        hi[d] = std::min(kStructureN - 1, centre + r);
        for (int g = lo[d]; g <= hi[d]; ++g) {
            const double x = g * s - c[d];
            f[d][g - lo[d]] = std::exp(-x * x / (2 * kAtomSigma * kAtomSigma));
        }
    }
    for (int i = lo[0]; i <= hi[0]; ++i)
        for (int j = lo[1]; j <= hi[1]; ++j)
            for (int k = lo[2]; k <= hi[2]; ++k)
                map.m_fGrid[i][j][k] += static_cast<float>(height * f[0][i - lo[0]] *
                                                           f[1][j - lo[1]] * f[2][k - lo[2]]);
}

// The loaded primary map with its statistics and default levels (10, 40 and
// 70 % of the range), every level visible and the 2D map at k = 0.
inline std::unique_ptr<CDensityScene> MakeStructureScene(const std::string& examplesDir) {
    auto source = std::make_unique<CDensityScene>();
    const ReadResult read = ReadMapFile(*source, examplesDir + "/" + kStructureSource, 0);
    if (!read.ok) throw std::runtime_error(read.error);
    const MapModel& from = source->m_Model[0];
    const float* o = from.m_Map.m_fOrtho;  // fractional -> Cartesian, row-major

    auto scene = std::make_unique<CDensityScene>();
    MapModel& model = scene->m_Model[0];
    DensityMap& map = model.m_Map;
    map.m_iMapType = 0;
    map.m_iNx = map.m_iNy = map.m_iNz = kStructureN;
    const double edge = (kStructureN - 1) * kStructureSpacing;
    for (auto& axis : map.m_fAxis) {
        axis[0] = 0.0f;
        axis[1] = static_cast<float>(kStructureSpacing);
    }
    const float box[9] = {float(edge), 0, 0, 0, float(edge), 0, 0, 0, float(edge)};
    std::copy_n(box, 9, map.m_fOrtho);
    // The lattice translations n0 a + n1 b + n2 c that can bring an atom into
    // the box: the fractional range of the box's corners, one cell wider.
    const double margin = 4 * kAtomSigma;
    int lo[3] = {1 << 20, 1 << 20, 1 << 20}, hi[3] = {-(1 << 20), -(1 << 20), -(1 << 20)};
    for (int corner = 0; corner < 8; ++corner) {
        double c[3], f[3];
        for (int d = 0; d < 3; ++d) c[d] = (corner >> d & 1) ? edge + margin : -margin;
        ToFractional(o, c, f);
        for (int d = 0; d < 3; ++d) {
            lo[d] = std::min(lo[d], static_cast<int>(std::floor(f[d])) - 1);
            hi[d] = std::max(hi[d], static_cast<int>(std::ceil(f[d])) + 1);
        }
    }
    const std::vector<CellAtom> atoms = CellAtoms(from.m_Structure);
    for (int n0 = lo[0]; n0 <= hi[0]; ++n0)
        for (int n1 = lo[1]; n1 <= hi[1]; ++n1)
            for (int n2 = lo[2]; n2 <= hi[2]; ++n2)
                for (const CellAtom& atom : atoms) {
                    const double f[3] = {atom.frac[0] + n0, atom.frac[1] + n1, atom.frac[2] + n2};
                    double c[3];
                    bool inside = true;
                    for (int r = 0; r < 3; ++r) {
                        c[r] = o[3 * r] * f[0] + o[3 * r + 1] * f[1] + o[3 * r + 2] * f[2];
                        inside = inside && c[r] > -margin && c[r] < edge + margin;
                    }
                    if (inside) AddAtom(map, c, atom.electrons);
                }
    model.m_bLoaded = 1;
    scene->m_bMapLoaded = 1;
    ComputeMapStatistics(map);
    scene->m_bContoursDirty = 1;
    return scene;
}

}  // namespace vyr::bench
