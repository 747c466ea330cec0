// The shipped example maps against the figures of their JSON files, which an
// independent implementation computed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "map_text.h"
#include "model/geometry.h"
#include "model/scene.h"
#include "reading/map_readers.h"
#include "structure/atom_labels.h"

namespace vyr {
namespace {

using nlohmann::json;

// Each name also needs name.json beside it in VYR_EXAMPLES_DIR with the expected figures; the
// names become test names at the instantiation below.
const char* const kExamples[] = {
    "tiny_ijk_3x3x3.fou",
    "tiny_1to8_2x2x2.grd",
    "quartz_SiO2_rho_48x46x50.fou",
    "quartz_SiO2_rho_40x42x44.grd",
    "lidocaine_menthol_rho_64x60x68.fou",
    "lidocaine_menthol_omit_O7_N32_64x60x68.fou",
    "lidocaine_menthol_rho_31x49x80.grd",
};

class Example : public ::testing::TestWithParam<const char*> {
  protected:
    // The element table is loaded before the map so that listed atoms can be matched to rows; each
    // map goes into model 1.
    void SetUp() override {
        const std::string path = std::string(VYR_EXAMPLES_DIR) + "/" + GetParam();
        std::ifstream in(path + ".json");
        ASSERT_TRUE(in) << path;
        figures = json::parse(in);
        test::LoadShippedElements(scene);
        result = ReadMapFile(scene, path, 1);
        ASSERT_TRUE(result.ok) << result.error;
    }
    const DensityMap& Map() const { return scene.m_Model[1].m_Map; }
    // Indexes the grid by a three-element JSON array, the form in which the argmax and argmin
    // probes are stored.
    float At(const json& ijk) const {
        return Map().m_fGrid[ijk[0].get<int>()][ijk[1].get<int>()][ijk[2].get<int>()];
    }

    CDensityScene scene;
    ReadResult result;
    json figures;
};

TEST_P(Example, GridStatisticsAndReadingOrder) {
    const DensityMap& map = Map();
    EXPECT_EQ(map.m_iMapType, figures["format"] == "GRD" ? 1 : 0);
    EXPECT_EQ(map.m_iNx, figures["nx"].get<int>());
    EXPECT_EQ(map.m_iNy, figures["ny"].get<int>());
    EXPECT_EQ(map.m_iNz, figures["nz"].get<int>());
    // Min, max and levels must match bit for bit, not just within a tolerance.
    EXPECT_EQ(map.m_fMin, figures["min"].get<float>());
    EXPECT_EQ(map.m_fMax, figures["max"].get<float>());
    for (int l = 0; l < 3; ++l) EXPECT_EQ(map.m_fLevel[l], figures["levels"][l].get<float>()) << l;

    const json& probes = figures["probes"];
    const int nx = map.m_iNx, ny = map.m_iNy, nz = map.m_iNz;
    // Probes at the corners and the centre pin down the axis order: m_fGrid is indexed [i][j][k]
    // with i up to nx - 1, j up to ny - 1 and k up to nz - 1.
    EXPECT_EQ(map.m_fGrid[0][0][0], probes["g[0][0][0]"].get<float>());
    EXPECT_EQ(map.m_fGrid[nx - 1][0][0], probes["g[nx-1][0][0]"].get<float>());
    EXPECT_EQ(map.m_fGrid[0][ny - 1][0], probes["g[0][ny-1][0]"].get<float>());
    EXPECT_EQ(map.m_fGrid[0][0][nz - 1], probes["g[0][0][nz-1]"].get<float>());
    EXPECT_EQ(map.m_fGrid[nx - 1][ny - 1][nz - 1], probes["g[nx-1][ny-1][nz-1]"].get<float>());
    EXPECT_EQ(map.m_fGrid[nx / 2][ny / 2][nz / 2], probes["g[nx/2][ny/2][nz/2]"].get<float>());
    EXPECT_EQ(At(probes["argmax_ijk"]), map.m_fMax);
    EXPECT_EQ(At(probes["argmin_ijk"]), map.m_fMin);
    // Summed in double; the tolerance is 1e-9 relative, with a floor of 1 so that a sum near zero
    // is checked to an absolute 1e-9.
    double sum = 0;
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < ny; ++j)
            for (int k = 0; k < nz; ++k) sum += map.m_fGrid[i][j][k];
    const double want = probes["sum_double"].get<double>();
    EXPECT_NEAR(sum, want, 1e-9 * std::max(1.0, std::abs(want)));
}

TEST_P(Example, GeometryAtomsAndBonds) {
    const DensityMap& map = Map();
    const AtomList& atoms = scene.m_Model[1].m_Structure;
    EXPECT_TRUE(result.unknownElements.empty());
    EXPECT_TRUE(result.warnings.empty());
    float argmax[3];
    const json& ijk = figures["probes"]["argmax_ijk"];
    const float g[3] = {ijk[0].get<float>(), ijk[1].get<float>(), ijk[2].get<float>()};
    // The maximum's grid indices, as floats, are converted to Cartesian coordinates and also
    // reused for the nearest-atom check at the end.
    GridToCart(g, map, argmax);
    for (int a = 0; a < 3; ++a)
        EXPECT_NEAR(argmax[a], figures["argmax_cartesian"][a].get<double>(), 2e-5);

    // The cell corners are Ortho (corner - shift), in double here.
    for (int c = 0; c < 8; ++c) {
        // Fractional corner c: x is set for 1, 2, 5 and 6, y for 2, 3, 6 and 7, and z for 4 to 7,
        // so corners 0 to 3 go round the bottom face and c = 6 is (1, 1, 1).
        const double f[3] = {double(c == 1 || c == 2 || c == 5 || c == 6),
                             double(c == 2 || c == 3 || c >= 6), double(c >= 4)};
        for (int r = 0; r < 3; ++r) {
            double want = 0;
            for (int n = 0; n < 3; ++n)
                want += double(map.m_fOrtho[3 * r + n]) * (f[n] - map.m_fOriginShift[n]);
            EXPECT_NEAR(scene.m_fCellCorner[c][r], want, 2e-5) << c;
        }
    }

    // GRD maps are checked for their six cell values and carry no atoms or bonds.
    if (figures["format"] == "GRD") {
        for (int n = 0; n < 6; ++n) EXPECT_EQ(map.m_fCell[n], figures["cell"][n].get<float>());
        EXPECT_EQ(atoms.m_iNatoms, 0);
        EXPECT_EQ(atoms.m_iNbonds, 0);
        return;
    }
    // The first and the last grid point give the Cartesian box the JSON lists per axis as [low,
    // high].
    for (int a = 0; a < 3; ++a) {
        const float first[3] = {0, 0, 0};
        const float last[3] = {float(map.m_iNx - 1), float(map.m_iNy - 1), float(map.m_iNz - 1)};
        float c0[3], c1[3];
        GridToCart(first, map, c0);
        GridToCart(last, map, c1);
        EXPECT_NEAR(c0[a], figures["box_cartesian"][a][0].get<double>(), 2e-5);
        EXPECT_NEAR(c1[a], figures["box_cartesian"][a][1].get<double>(), 2e-5);
    }
    ASSERT_EQ(atoms.m_iNatoms, figures["atoms"].get<int>());
    std::map<std::string, int> elements;
    for (int i = 0; i < atoms.m_iNatoms; ++i) {
        std::string symbol(atoms.m_Atom[i].szSymbol, 2);
        // A trailing space is dropped so that "C " counts as "C", the key the JSON uses.
        if (symbol[1] == ' ') symbol.resize(1);
        ++elements[symbol];
        EXPECT_GT(atoms.m_Atom[i].iElement, 0);
    }
    EXPECT_EQ(elements, figures["elements"].get<decltype(elements)>());
    EXPECT_EQ(atoms.m_iNbonds, figures["bonds"].get<int>());
    const json& nearest = figures["argmax_nearest_atom"];
    const float* atom = atoms.m_Atom[nearest["index"].get<int>()].fCart;
    EXPECT_NEAR(Distance(atom, argmax), nearest["distance"].get<double>(), 1e-4);
}

// Test names may hold only letters, digits and underscores, so "tiny_ijk_3x3x3.fou" becomes
// "tiny_ijk_3x3x3_fou".
INSTANTIATE_TEST_SUITE_P(Shipped, Example, ::testing::ValuesIn(kExamples), [](const auto& test) {
    std::string name = test.param;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

// The bonds of the lidocaine/menthol pair are the chemical ones: 39 in
// lidocaine, 31 in menthol, no H...H contact and not the N28-H28...O7 hydrogen bond.
TEST(ExampleBonds, LidocaineMentholBondsAreChemical) {
    CDensityScene scene;
    test::LoadShippedElements(scene);
    ASSERT_TRUE(ReadMapFile(scene, VYR_EXAMPLES_DIR "/lidocaine_menthol_rho_64x60x68.fou", 0).ok);
    const AtomList& atoms = scene.m_Model[0].m_Structure;
    int hh = 0, hBonds[70] = {};
    // H-H bonds are counted, along with the bonds of each H atom, indexed by atom number.
    for (int b = 0; b < atoms.m_iNbonds; ++b) {
        const AtomRecord& p = atoms.m_Atom[atoms.m_Bond[b].iAtom1];
        const AtomRecord& q = atoms.m_Atom[atoms.m_Bond[b].iAtom2];
        if (p.szSymbol[0] == 'H' && q.szSymbol[0] == 'H') ++hh;
        if (p.szSymbol[0] == 'H') ++hBonds[atoms.m_Bond[b].iAtom1];
        if (q.szSymbol[0] == 'H') ++hBonds[atoms.m_Bond[b].iAtom2];
        // Every stored bond is shorter than 1.9.
        EXPECT_LT(Distance(p.fCart, q.fCart), 1.9);
    }
    EXPECT_EQ(hh, 0);
    for (int i = 0; i < atoms.m_iNatoms; ++i) {
        if (atoms.m_Atom[i].szSymbol[0] == 'H') {
            // Exactly one bond per hydrogen excludes both H...H contacts and the hydrogen bond of
            // H28.
            EXPECT_EQ(hBonds[i], 1) << i;  // one bond per H
        }
    }
}

// Atoms are named by symbol and serial number (line 2 of each block): unique
// names, the omitted O7 and N32 among them, and O30 the listed atom nearest to
// the density maximum.
TEST(ExampleLabels, LidocaineMentholAtomsCarryTheirNames) {
    CDensityScene scene;
    test::LoadShippedElements(scene);
    const std::string path = VYR_EXAMPLES_DIR "/lidocaine_menthol_omit_O7_N32_64x60x68.fou";
    ASSERT_TRUE(ReadMapFile(scene, path, 0).ok);
    const AtomList& atoms = scene.m_Model[0].m_Structure;
    std::map<std::string, int> labels;
    // A label shared by two atoms would keep one map entry, so 70 entries mean 70 distinct names.
    for (int i = 0; i < atoms.m_iNatoms; ++i) labels[AtomLabel(atoms.m_Atom[i])] = i;
    EXPECT_EQ(labels.size(), 70u);
    for (const char* name : {"O7", "N32", "N28", "H28", "O30", "C36"})
        EXPECT_EQ(labels.count(name), 1u) << name;
    std::ifstream in(path + ".json");
    const json figures = json::parse(in);
    // The JSON gives the nearest atom only by index; its label must be O30.
    EXPECT_EQ(AtomLabel(atoms.m_Atom[figures["argmax_nearest_atom"]["index"].get<int>()]), "O30");
}

}  // namespace
}  // namespace vyr
