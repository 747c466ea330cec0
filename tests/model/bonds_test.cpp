/*
 * Tests FindBonds against a two-row element table, C as row 1 and N as row 2, whose radii and
 * tolerances are exact in binary, so bond limits can be probed at exact float boundaries. The
 * Bonds fixture loads that table into its own scene, places atoms in model 0 with Place and reads
 * the stored pairs back with Found. A pair bonds when its distance lies strictly between the
 * summed radii minus the summed tolerances and the summed radii plus them. AllPairs restates that
 * rule as a plain double loop that random atom sets are compared against, and the MAXBONDS
 * capacity is probed when exactly full and when one bond beyond.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <random>
#include <sstream>
#include <vector>

#include "model/geometry.h"
#include "model/scene.h"
#include "structure/element_table.h"

namespace vyr {
namespace {

// Radii and tolerances that are exact in binary: C 0.75 +- 0.25, N 0.5 +- 0.25.
const char* kTable =
    "header\n"
    "   1   75      0      0    .25   C            0\n"
    "   2   50      0      0    .25   N            0\n"
    "  -1\n";

class Bonds : public ::testing::Test {
  protected:
    // Each test starts from a fresh scene; the table must give exactly two rows, since the tests
    // expect iElement 1 for C and 2 for N.
    void SetUp() override {
        std::istringstream in(kTable);
        ASSERT_TRUE(ReadElementStream(scene, in, "t.txt").ok);
        ASSERT_EQ(scene.m_iNelements, 2);
    }
    AtomList& Atoms() { return scene.m_Model[0].m_Structure; }
    // Only the atom count, the first two symbol characters and the coordinates are written;
    // iElement and the other fields are left to FindBonds.
    void Place(const std::vector<std::pair<const char*, std::array<float, 3>>>& atoms) {
        AtomList& list = Atoms();
        list.m_iNatoms = static_cast<int>(atoms.size());
        for (std::size_t n = 0; n < atoms.size(); ++n) {
            AtomRecord& a = list.m_Atom[n];
            std::memcpy(a.szSymbol, atoms[n].first, 2);
            std::memcpy(a.fCart, atoms[n].second.data(), sizeof a.fCart);
        }
    }
    // Pairs in the order they were stored, so comparing against a list also checks the order.
    std::vector<std::pair<int, int>> Found() {
        std::vector<std::pair<int, int>> bonds;
        for (int b = 0; b < Atoms().m_iNbonds; ++b)
            bonds.emplace_back(Atoms().m_Bond[b].iAtom1, Atoms().m_Bond[b].iAtom2);
        return bonds;
    }
    CDensityScene scene;
};

using Pairs = std::vector<std::pair<int, int>>;

TEST_F(Bonds, BothBoundsAreStrict) {
    // Two carbons: r = 1.5, t = 0.5, bonded for 1.0 < d < 2.0.
    for (float d : {1.0f, 2.0f, 0.5f, 2.5f}) {
        Place({{"C ", {0, 0, 0}}, {"C ", {d, 0, 0}}});
        FindBonds(scene, Atoms());
        EXPECT_EQ(Atoms().m_iNbonds, 0) << d;
    }
    // The next floats just inside each end must bond; the partner sits along -z, so the result
    // does not depend on the x axis.
    for (float d : {1.5f, std::nextafter(1.0f, 2.0f), std::nextafter(2.0f, 1.0f)}) {
        Place({{"C ", {0, 0, 0}}, {"C ", {0, 0, -d}}});
        FindBonds(scene, Atoms());
        EXPECT_EQ(Atoms().m_iNbonds, 1) << d;
    }
}

TEST_F(Bonds, PairsInAscendingOrderAndMixedElements) {
    // C-N: r = 1.25, t = 0.5; N-N: r = 1, t = 0.5.
    Place({{"N ", {0, 0, 0}},
           {"C ", {3, 0, 0}},
           {"C ", {1.3f, 0, 0}},
           {"N ", {4.2f, 0, 0}},
           {"C ", {1.3f, 1.5f, 0}}});
    const auto unknown = FindBonds(scene, Atoms());
    EXPECT_TRUE(unknown.empty());
    EXPECT_EQ(Atoms().m_Atom[0].iElement, 2);
    EXPECT_EQ(Atoms().m_Atom[1].iElement, 1);
    // Atom 4 at (1.3, 1.5, 0) is 1.985 from N0, beyond C-N's 1.75, so it bonds only to atom 2, 1.5
    // away; each pair has the lower index first, and the pairs are sorted by it.
    EXPECT_EQ(Found(), (Pairs{{0, 2}, {1, 2}, {1, 3}, {2, 4}}));
}

TEST_F(Bonds, UnknownAndOutOfTableElementsHaveNoRadiusOrTolerance) {
    // An unknown atom next to carbon: r = 0.75, t = 0.25, so 0.5 < d < 1.0 bonds.
    Place({{"C ", {0, 0, 0}}, {"Q ", {0.8f, 0, 0}}, {"Q ", {0, 1.2f, 0}}, {"Q ", {0, 0, -0.3f}}});
    const auto unknown = FindBonds(scene, Atoms());
    // Unknown symbols come back with their counts: three Q atoms give one entry of 3. Q-Q pairs
    // have r = t = 0, so 0 < d < 0 never holds.
    EXPECT_EQ(unknown, (std::vector<std::pair<std::string, int>>{{"Q ", 3}}));
    EXPECT_EQ(Atoms().m_Atom[1].iElement, 0);
    EXPECT_EQ(Found(), (Pairs{{0, 1}}));
    // A table whose numbers are not row positions: element 150 has no row.
    scene.m_Elements[1].iNumber = 150;
    Place({{"C ", {0, 0, 0}}, {"C ", {1.5f, 0, 0}}});
    FindBonds(scene, Atoms());
    EXPECT_EQ(Atoms().m_Atom[0].iElement, 150);
    EXPECT_EQ(Atoms().m_iNbonds, 0);
}

TEST_F(Bonds, NonFiniteCoordinatesNeverBond) {
    // Any comparison with NaN is false and an infinite coordinate gives an infinite distance, so
    // only atoms 1 and 3, 1.5 apart, may bond.
    Place({{"C ", {NAN, 0, 0}}, {"C ", {1.5f, 0, 0}}, {"C ", {INFINITY, 0, 0}}, {"C ", {0, 0, 0}}});
    FindBonds(scene, Atoms());
    EXPECT_EQ(Found(), (Pairs{{1, 3}}));
}

// All pairs i < j in order, as the bond search must give them.
Pairs AllPairs(const CDensityScene& scene, const AtomList& atoms, bool* full) {
    Pairs bonds;
    *full = false;
    for (int i = 0; i < atoms.m_iNatoms; ++i)
        for (int j = i + 1; j < atoms.m_iNatoms; ++j) {
            // Element numbers outside 1..m_iNelements have no row and count as radius and
            // tolerance 0, as in the unknown-element test.
            auto row = [&](int a) -> const ElementParams* {
                const int e = atoms.m_Atom[a].iElement;
                return e >= 1 && e <= scene.m_iNelements ? &scene.m_Elements[e] : nullptr;
            };
            const double ri = row(i) ? row(i)->fBondRadius : 0,
                         rj = row(j) ? row(j)->fBondRadius : 0;
            const double ti = row(i) ? row(i)->fBondTolerance : 0,
                         tj = row(j) ? row(j)->fBondTolerance : 0;
            const double d = Distance(atoms.m_Atom[i].fCart, atoms.m_Atom[j].fCart);
            const double r = ri + rj, t = tj + ti;
            if (r - t < d && d < r + t) {
                // The check comes before the push, so full means that a further bond existed
                // beyond MAXBONDS.
                if (bonds.size() == MAXBONDS) {
                    *full = true;
                    return bonds;
                }
                bonds.emplace_back(i, j);
            }
        }
    return bonds;
}

TEST_F(Bonds, CellSearchEqualsTheAllPairsLoop) {
    std::mt19937 rng(11);
    const char* symbols[] = {"C ", "N ", "X "};
    // At side 3 the 2500 atoms are packed so densely that the bonds pass MAXBONDS; at side 400
    // only 300 atoms are spread out, with one outlier far beyond the box.
    for (const double side : {3.0, 12.0, 25.0, 400.0}) {
        std::uniform_real_distribution<float> at(-side / 2, side);
        const int n = side > 100 ? 300 : 2500;
        AtomList& atoms = Atoms();
        atoms.m_iNatoms = n;
        for (int i = 0; i < n; ++i) {
            AtomRecord& a = atoms.m_Atom[i];
            std::memcpy(a.szSymbol, symbols[rng() % 3], 2);
            for (float& c : a.fCart) c = at(rng);
            // Every 97th atom from index 5 gets a NaN y, and every 89th from 3 takes the
            // coordinates of atom i/2, a distance of 0 that lies below every r - t here.
            if (i % 97 == 5) a.fCart[1] = NAN;
            if (i % 89 == 3) std::memcpy(a.fCart, atoms.m_Atom[i / 2].fCart, sizeof a.fCart);
        }
        if (side > 100) atoms.m_Atom[7].fCart[0] = 1e30f;  // one far outlier
        std::string warning;
        FindBonds(scene, atoms, &warning);
        bool full = false;
        const Pairs want = AllPairs(scene, atoms, &full);
        EXPECT_EQ(Found(), want) << side;
        // The warning must appear exactly when the reference loop ran out of room.
        EXPECT_EQ(warning.empty(), !full) << side;
        if (side == 3.0) {
            EXPECT_TRUE(full);
            EXPECT_EQ(warning, "more than 6000 bonds found; only the first 6000 are kept");
        }
    }
}

TEST_F(Bonds, ExactlyMaxBondsIsNoOverflowOneMoreIs) {
    // 1000 tetrahedra of carbons with edges of 1.5: six bonds each.
    const float corner[4][3] = {
        {0, 0, 0}, {1.5f, 0, 0}, {0.75f, 1.299f, 0}, {0.75f, 0.433f, 1.2247f}};
    AtomList& atoms = Atoms();
    atoms.m_iNatoms = 4000;
    // The tetrahedra sit on a 10 x 10 x 10 grid with a spacing of 10, far beyond the C-C limit of
    // 2.0, so only the six edges of each one bond: 1000 x 6 = MAXBONDS.
    for (int t = 0; t < 1000; ++t)
        for (int c = 0; c < 4; ++c) {
            AtomRecord& a = atoms.m_Atom[4 * t + c];
            std::memcpy(a.szSymbol, "C ", 2);
            a.fCart[0] = corner[c][0] + 10.0f * (t % 10);
            a.fCart[1] = corner[c][1] + 10.0f * (t / 10 % 10);
            a.fCart[2] = corner[c][2] + 10.0f * (t / 100);
        }
    std::string warning;
    FindBonds(scene, atoms, &warning);
    EXPECT_EQ(atoms.m_iNbonds, MAXBONDS);
    EXPECT_TRUE(warning.empty());
    // The last stored pair is the final edge of the last tetrahedron.
    EXPECT_EQ(atoms.m_Bond[MAXBONDS - 1].iAtom1, 3998);
    EXPECT_EQ(atoms.m_Bond[MAXBONDS - 1].iAtom2, 3999);
    // A further pair beside the first tetrahedron ends the search at the capacity.
    atoms.m_iNatoms = 4002;
    for (int n = 4000; n < 4002; ++n) {
        std::memcpy(atoms.m_Atom[n].szSymbol, "C ", 2);
        atoms.m_Atom[n].fCart[0] = -5.0f + 1.5f * (n - 4000);
        atoms.m_Atom[n].fCart[1] = atoms.m_Atom[n].fCart[2] = -5.0f;
    }
    // The warning string, still empty, is passed again; it must now be set while the stored bonds
    // stay unchanged.
    FindBonds(scene, atoms, &warning);
    EXPECT_EQ(atoms.m_iNbonds, MAXBONDS);
    EXPECT_FALSE(warning.empty());
    EXPECT_EQ(atoms.m_Bond[MAXBONDS - 1].iAtom2, 3999);
}

}  // namespace
}  // namespace vyr
