// The peak search on the shipped lidocaine/menthol maps: the density map has a
// peak on every heavy atom inside the box, the omit map on the omitted atoms.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../model/map_text.h"
#include "model/geometry.h"
#include "model/scene.h"
#include "reading/map_readers.h"
#include "structure/peak_search.h"

namespace vyr {
namespace {

// The element table is loaded before the map is read. A failed read is reported but the scene is
// still returned, so the later checks fail on it instead of crashing.
std::unique_ptr<CDensityScene> ReadExample(const char* name) {
    auto scene = std::make_unique<CDensityScene>();
    test::LoadShippedElements(*scene);
    const ReadResult r = ReadMapFile(*scene, std::string(VYR_EXAMPLES_DIR) + "/" + name, 0);
    EXPECT_TRUE(r.ok) << r.error;
    return scene;
}

// Symbols are compared over two characters, so a one-letter symbol is padded with a blank, as in
// "H ".
bool IsElement(const AtomRecord& atom, const char* symbol) {
    return std::strncmp(atom.szSymbol, symbol, 2) == 0;
}

// This is a linear scan over all peaks. With no peaks it returns 1e30 and leaves *index alone,
// which is why callers start index at -1 and check it.
double DistanceToNearestPeak(const std::vector<FoundPeak>& peaks, const float cart[3],
                             int* index = nullptr) {
    double best = 1e30;
    for (std::size_t n = 0; n < peaks.size(); ++n) {
        const double d = Distance(peaks[n].cart, cart);
        if (d < best) {
            best = d;
            if (index) *index = static_cast<int>(n);
        }
    }
    return best;
}

// The atoms of `symbol` that are bonded (or not) to a hydrogen.
std::vector<int> AtomsByHydrogen(const AtomList& atoms, const char* symbol, bool withHydrogen) {
    std::vector<int> found;
    for (int a = 0; a < atoms.m_iNatoms; ++a) {
        if (!IsElement(atoms.m_Atom[a], symbol)) continue;
        bool hydrogen = false;
        for (int b = 0; b < atoms.m_iNbonds; ++b) {
            const BondRecord& bond = atoms.m_Bond[b];
            // A bond reaches atom a from either end. other is -1 when the bond does not touch a.
            const int other = bond.iAtom1 == a ? bond.iAtom2 : bond.iAtom2 == a ? bond.iAtom1 : -1;
            hydrogen = hydrogen || (other >= 0 && IsElement(atoms.m_Atom[other], "H "));
        }
        if (hydrogen == withHydrogen) found.push_back(a);
    }
    return found;
}

TEST(PeakSearchExamples, EveryHeavyAtomInsideTheDensityBoxHasAPeak) {
    auto scene = ReadExample("lidocaine_menthol_rho_64x60x68.fou");
    const MapModel& model = scene->m_Model[0];
    const DensityMap& map = model.m_Map;
    const std::vector<FoundPeak> peaks = FindPeaks(model, DefaultPeakSearch(map));
    const int sizes[3] = {map.m_iNx, map.m_iNy, map.m_iNz};
    int checked = 0;
    for (int a = 0; a < model.m_Structure.m_iNatoms; ++a) {
        const AtomRecord& atom = model.m_Structure.m_Atom[a];
        if (IsElement(atom, "H ")) continue;
        float g[3];
        CartToGrid(atom.fCart, map, g);
        bool inside = true;
        // Only atoms at least two grid steps inside every face are checked. On an axis of 64
        // points, that means grid coordinates 2 through 61.
        for (int d = 0; d < 3; ++d) inside = inside && g[d] >= 2 && g[d] <= sizes[d] - 3;
        if (!inside) continue;
        ++checked;
        EXPECT_LT(DistanceToNearestPeak(peaks, atom.fCart), 0.1) << "atom " << a;
    }
    EXPECT_GE(checked, 20);  // 28 heavy atoms listed, nearly all well inside
}

TEST(PeakSearchExamples, OmittedAtomsAreAmongTheThreeStrongestOmitPeaks) {
    auto scene = ReadExample("lidocaine_menthol_omit_O7_N32_64x60x68.fou");
    const MapModel& model = scene->m_Model[0];
    // This is a difference map, so the default search looks for minima as well. The last check
    // requires at least one minimum to be found.
    ASSERT_TRUE(IsDifferenceMap(model.m_Map));
    const std::vector<FoundPeak> peaks = FindPeaks(model, DefaultPeakSearch(model.m_Map));
    // O7 is menthol's hydroxyl oxygen, the one oxygen bonded to a hydrogen;
    // N32 lidocaine's amine nitrogen, the one nitrogen bonded to none.
    const std::vector<int> o7 = AtomsByHydrogen(model.m_Structure, "O ", true);
    const std::vector<int> n32 = AtomsByHydrogen(model.m_Structure, "N ", false);
    ASSERT_EQ(o7.size(), 1u);
    ASSERT_EQ(n32.size(), 1u);
    for (int atom : {o7[0], n32[0]}) {
        int index = -1;
        EXPECT_LT(DistanceToNearestPeak(peaks, model.m_Structure.m_Atom[atom].fCart, &index), 0.1);
        ASSERT_GE(index, 0);
        // The peak must be a maximum, appear before index 3 in the returned order, and name the
        // omitted atom as its nearest atom.
        EXPECT_FALSE(peaks[index].minimum);
        EXPECT_LT(index, 3) << "atom " << atom << " height " << peaks[index].height;
        EXPECT_EQ(peaks[index].nearestAtom, atom);
    }
    bool anyMinimum = false;
    for (const FoundPeak& p : peaks) anyMinimum = anyMinimum || p.minimum;
    EXPECT_TRUE(anyMinimum);
}

}  // namespace
}  // namespace vyr
