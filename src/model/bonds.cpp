// Element assignment and the bond search. The search bins the atoms in cells
// at least as wide as the longest possible bond and tests, for each atom i,
// the atoms j > i of the neighbouring cells in ascending order, so that the
// bonds come out exactly as an all-pairs loop over i < j would give them.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "model/geometry.h"
#include "model/scene.h"

namespace vyr {

namespace {

// Equal on the first two characters, or up to a terminating 0 both share.
bool SymbolsMatch(const char* a, const char* b) {
    return a[0] == b[0] && (a[0] == '\0' || a[1] == b[1]);
}

struct Reach {
    std::vector<double> radius, tolerance;
    double longest = 0;  // the largest radius + tolerance of an atom
    // No pair is shorter than this and bonded: the smallest radius sum less the
    // largest tolerance sum (negative when some atom has no radius).
    double shortest = 0;
};

// Radius and tolerance per atom; an element number outside the table counts
// as zero radius and zero tolerance.
Reach AtomReach(const CDensityScene& scene, const AtomList& atoms) {
    Reach reach;
    const int n = atoms.m_iNatoms;
    reach.radius.assign(n, 0.0);
    reach.tolerance.assign(n, 0.0);
    const int rows = std::min(scene.m_iNelements, MAXELEMENTROWS - 1);
    for (int i = 0; i < n; ++i) {
        const int e = atoms.m_Atom[i].iElement;
        if (e >= 1 && e <= rows) {
            reach.radius[i] = scene.m_Elements[e].fBondRadius;
            reach.tolerance[i] = scene.m_Elements[e].fBondTolerance;
        }
        reach.longest = std::max(reach.longest, reach.radius[i] + reach.tolerance[i]);
    }
    if (n > 0) {
        const double radius = *std::min_element(reach.radius.begin(), reach.radius.end());
        const double tolerance = *std::max_element(reach.tolerance.begin(), reach.tolerance.end());
        reach.shortest = (radius + radius) - (tolerance + tolerance);
    }
    return reach;
}

bool IsFinite(const float p[3]) {
    return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

// Atoms with finite positions sorted into a grid of cells of at least `cell`
// width, each cell's atoms in ascending order.
class CellGrid {
  public:
    CellGrid(const AtomList& atoms, double cell) : m_atoms(atoms) {
        const int n = atoms.m_iNatoms;
        double lo[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL}, hi[3] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
        for (int i = 0; i < n; ++i) {
            if (!IsFinite(atoms.m_Atom[i].fCart)) continue;
            for (int a = 0; a < 3; ++a) {
                lo[a] = std::min(lo[a], double(atoms.m_Atom[i].fCart[a]));
                hi[a] = std::max(hi[a], double(atoms.m_Atom[i].fCart[a]));
            }
        }
        const double limit = 8.0 * n + 8.0;  // cells in all
        for (int a = 0; a < 3; ++a) {
            m_lo[a] = lo[a];
            const double extent = hi[a] > lo[a] ? hi[a] - lo[a] : 0.0;
            m_count[a] = static_cast<int>(std::clamp(std::floor(extent / cell), 1.0, 1024.0));
        }
        while (double(m_count[0]) * m_count[1] * m_count[2] > limit) {
            int* widest = std::max_element(m_count, m_count + 3);
            *widest = std::max(1, *widest / 2);
        }
        for (int a = 0; a < 3; ++a) {
            const double extent = hi[a] > lo[a] ? hi[a] - lo[a] : 0.0;
            m_width[a] = extent / m_count[a];
        }
        Fill();
    }

    void CellOf(const float p[3], int out[3]) const {
        for (int a = 0; a < 3; ++a) {
            const double t = m_width[a] > 0 ? (p[a] - m_lo[a]) / m_width[a] : 0.0;
            out[a] = std::clamp(static_cast<int>(t), 0, m_count[a] - 1);
        }
    }

    // Calls visit(j, position of j) for every atom j > i in the cells around
    // cell c. The three cells along the last axis are contiguous, so a row of
    // them is one range.
    template <class Visit>
    void ForNeighbours(const int c[3], int i, Visit&& visit) const {
        const int z0 = std::max(0, c[2] - 1), z1 = std::min(m_count[2] - 1, c[2] + 1);
        for (int x = std::max(0, c[0] - 1); x <= std::min(m_count[0] - 1, c[0] + 1); ++x)
            for (int y = std::max(0, c[1] - 1); y <= std::min(m_count[1] - 1, c[1] + 1); ++y) {
                const Member* first = m_members.data() + m_start[Index(x, y, z0)];
                const Member* last = m_members.data() + m_start[Index(x, y, z1) + 1];
                for (const Member* j = first; j != last; ++j)
                    if (j->index > i) visit(j->index, j->p);
            }
    }

  private:
    int Index(int x, int y, int z) const { return (x * m_count[1] + y) * m_count[2] + z; }

    void Fill() {
        const int n = m_atoms.m_iNatoms;
        const int cells = m_count[0] * m_count[1] * m_count[2];
        std::vector<int> cellOf(n, -1);
        m_start.assign(cells + 1, 0);
        for (int i = 0; i < n; ++i) {
            if (!IsFinite(m_atoms.m_Atom[i].fCart)) continue;
            int c[3];
            CellOf(m_atoms.m_Atom[i].fCart, c);
            cellOf[i] = Index(c[0], c[1], c[2]);
            ++m_start[cellOf[i] + 1];
        }
        for (int c = 0; c < cells; ++c) m_start[c + 1] += m_start[c];
        m_members.assign(m_start[cells], Member{});
        std::vector<int> fill(m_start.begin(), m_start.end() - 1);
        for (int i = 0; i < n; ++i)
            if (cellOf[i] >= 0) {
                const float* p = m_atoms.m_Atom[i].fCart;
                m_members[fill[cellOf[i]]++] = Member{i, {p[0], p[1], p[2]}};
            }
    }

    const AtomList& m_atoms;
    double m_lo[3] = {}, m_width[3] = {};
    int m_count[3] = {1, 1, 1};
    // Atoms by cell, with their positions beside them for a linear scan.
    struct Member {
        int index;
        float p[3];
    };
    std::vector<int> m_start;
    std::vector<Member> m_members;
};

}  // namespace

std::vector<std::pair<std::string, int>> AssignElements(const CDensityScene& scene,
                                                        AtomList& atoms) {
    std::vector<std::pair<std::string, int>> unknown;
    std::map<std::string, std::size_t> seen;
    const int rows = std::min(scene.m_iNelements, MAXELEMENTROWS - 1);
    for (int i = 0; i < atoms.m_iNatoms; ++i) {
        AtomRecord& atom = atoms.m_Atom[i];
        int row = 1;
        while (row <= rows && !SymbolsMatch(atom.szSymbol, scene.m_Elements[row].szSymbol)) ++row;
        if (row <= rows) {
            atom.iElement = scene.m_Elements[row].iNumber;
            continue;
        }
        // No row: the atom has no radius and no tolerance in the bond search.
        atom.iElement = 0;
        const std::string symbol(atom.szSymbol, strnlen(atom.szSymbol, 2));
        auto [it, added] = seen.emplace(symbol, unknown.size());
        if (added) unknown.emplace_back(symbol, 0);
        ++unknown[it->second].second;
    }
    return unknown;
}

std::vector<std::pair<std::string, int>> FindBonds(const CDensityScene& scene, AtomList& atoms,
                                                   std::string* warning) {
    std::vector<std::pair<std::string, int>> unknown = AssignElements(scene, atoms);
    atoms.m_iNbonds = 0;
    const Reach reach = AtomReach(scene, atoms);
    // r + t of a pair is at most twice the longest reach; no bond is longer.
    if (atoms.m_iNatoms < 2 || !(reach.longest > 0)) return unknown;
    const double cutoff = 2.0 * reach.longest * (1.0 + 1e-9) + 1e-9;
    const double cutoff2 = cutoff * cutoff;
    // Closer than `shortest` (with a margin for rounding) is never a bond: this
    // keeps atoms stacked on one point from costing a square root per pair.
    const double tooClose2 =
        reach.shortest > 0 ? reach.shortest * reach.shortest * (1.0 - 1e-9) : -1.0;
    const CellGrid grid(atoms, cutoff);

    std::vector<int> partners;  // of atom i, found in cell order, then sorted
    for (int i = 0; i < atoms.m_iNatoms; ++i) {
        const float* pi = atoms.m_Atom[i].fCart;
        if (!IsFinite(pi)) continue;
        int c[3];
        grid.CellOf(pi, c);
        partners.clear();
        grid.ForNeighbours(c, i, [&](int j, const float* pj) {
            const double dx = double(pi[0]) - pj[0], dy = double(pi[1]) - pj[1],
                         dz = double(pi[2]) - pj[2];
            const double d2 = dx * dx + dy * dy + dz * dz;
            if (d2 >= cutoff2 || d2 < tooClose2) return;  // too far or too close for any pair
            const double d = std::sqrt(d2);               // as Distance(pi, pj)
            const double r = reach.radius[i] + reach.radius[j];
            const double t = reach.tolerance[j] + reach.tolerance[i];
            if (r - t < d && d < r + t) partners.push_back(j);
        });
        std::sort(partners.begin(), partners.end());
        for (int j : partners) {
            if (atoms.m_iNbonds == MAXBONDS) {
                if (warning != nullptr)
                    *warning = "more than " + std::to_string(MAXBONDS) +
                               " bonds found; only the first " + std::to_string(MAXBONDS) +
                               " are kept";
                return unknown;
            }
            atoms.m_Bond[atoms.m_iNbonds++] = BondRecord{i, j};
        }
    }
    return unknown;
}

}  // namespace vyr
