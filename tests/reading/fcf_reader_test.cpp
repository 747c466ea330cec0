// Maps from SHELXL files: structures whose structure factors the test sums
// directly, written as .fcf and .res, and Vyr's map compared with the direct
// Fourier sum over the whole sphere.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "../model/map_text.h"
#include "../model/model_snapshot.h"
#include "../model/shelx_fixture.h"
#include "model/geometry.h"
#include "model/scene.h"
#include "reading/fourier_map.h"
#include "reading/map_readers.h"
#include "reading/res_atoms.h"
#include "structure/atom_labels.h"

namespace vyr {
namespace {

using test::Reflection;
using test::Structure;

// Fo differs from Fc by a factor that depends on the resolution only.
double Fo(double fc, double s) {
    // Scales Fc by 1 + 0.3·cos(5s), between 0.7 and 1.3. Fo − Fc is then nonzero and changes with
    // s.
    return fc * (1.0 + 0.3 * std::cos(5 * s));
}

// Reads in-memory texts named t.fcf and t.res into model slot m. A null res passes no .res stream
// at all.
ReadResult ReadFcf(CDensityScene& scene, const std::string& fcf, const std::string* res,
                   FourierCoefficients c, int m = 0) {
    std::istringstream fcfIn(fcf), resIn(res ? *res : "");
    return ReadFcfStream(scene, fcfIn, "t.fcf", res ? &resIn : nullptr, "t.res", c, m);
}

// Vyr's map at random grid points against the direct sum, within 1e-4 of its range.
void ExpectDirectSum(const Structure& s, const std::vector<Reflection>& sphere,
                     const DensityMap& map, double (*amplitude)(const Reflection&)) {
    // Seed 7 makes the 300 sampled points the same on every run. Grid point g lies at fractional g
    // / N. The error is measured against the map's range, which must exceed 1 so a flat map cannot
    // pass trivially.
    std::mt19937 random(7);
    const double range = double(map.m_fMax) - map.m_fMin;
    ASSERT_GT(range, 1.0);
    double worst = 0;
    for (int n = 0; n < 300; ++n) {
        const int g[3] = {int(random() % map.m_iNx), int(random() % map.m_iNy),
                          int(random() % map.m_iNz)};
        const double x[3] = {double(g[0]) / map.m_iNx, double(g[1]) / map.m_iNy,
                             double(g[2]) / map.m_iNz};
        const double direct = test::DirectSum(s, sphere, x, amplitude);
        worst = std::max(worst, std::fabs(direct - map.m_fGrid[g[0]][g[1]][g[2]]));
    }
    EXPECT_LT(worst, 1e-4 * range);
}

// A centrosymmetric and a non-centrosymmetric group, each giving its symmetry loop under a
// different tag, are read with all three coefficient kinds. Only Fo − Fc counts as a difference
// map.
TEST(FcfReader, MapsEqualTheDirectFourierSumInBothSpaceGroups) {
    struct Case {
        const char* name;
        Structure s;
        const char* symopTag;
    };
    const Case cases[] = {
        {"P2(1)/c, centrosymmetric", test::MonoclinicP21c(), "_space_group_symop_operation_xyz"},
        {"P2(1)2(1)2(1)", test::OrthorhombicP212121(), "_symmetry_equiv_pos_as_xyz"},
    };
    struct Kind {
        FourierCoefficients c;
        double (*amplitude)(const Reflection&);
        bool difference;
    };
    const Kind kinds[] = {
        {FourierCoefficients::kFo, [](const Reflection& r) { return r.fo; }, false},
        {FourierCoefficients::kFoMinusFc, [](const Reflection& r) { return r.fo - r.fc; }, true},
        {FourierCoefficients::kTwoFoMinusFc, [](const Reflection& r) { return 2 * r.fo - r.fc; },
         false},
    };
    CDensityScene scene;
    test::LoadShippedElements(scene);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Reflection> sphere = c.s.Sphere(Fo);
        const std::vector<Reflection> unique = c.s.Unique(sphere);
        ASSERT_LT(unique.size() * 2, sphere.size());  // the expansion has work to do
        const std::string fcf = test::FcfText(c.s, unique, c.symopTag);
        const std::string res = test::ResText(c.s);
        // Every kind reads into model 0, so each read replaces the previous map.
        for (const Kind& k : kinds) {
            SCOPED_TRACE(CoefficientsName(k.c));
            const ReadResult r = ReadFcf(scene, fcf, &res, k.c);
            ASSERT_TRUE(r.ok) << r.error;
            const DensityMap& map = scene.m_Model[0].m_Map;
            // 3 is the map type set for maps computed from an .fcf.
            EXPECT_EQ(map.m_iMapType, 3);
            EXPECT_EQ(IsDifferenceMap(map), k.difference);
            EXPECT_NEAR(map.m_dMean, 0.0, 1e-5);  // no F000
            EXPECT_EQ(map.m_strTitle,
                      std::string(CoefficientsName(k.c)) + " map of t.fcf, without F000 (mean 0)");
            // About 0.25 A per point, sizes of factors 2, 3 and 5.
            EXPECT_EQ(map.m_iNx, FftFriendlySize(int(std::ceil(c.s.cell[0] / 0.25))));
            EXPECT_EQ(map.m_iNz, FftFriendlySize(int(std::ceil(c.s.cell[2] / 0.25))));
            ExpectDirectSum(c.s, sphere, map, k.amplitude);
        }
    }
}

TEST(FcfReader, DifferenceMapIsZeroWhereFoEqualsFc) {
    const Structure s = test::OrthorhombicP212121();
    const std::vector<Reflection> sphere = s.Sphere([](double fc, double) { return fc; });
    CDensityScene scene;
    const ReadResult r = ReadFcf(scene, test::FcfText(s, s.Unique(sphere)), nullptr,
                                 FourierCoefficients::kFoMinusFc);
    ASSERT_TRUE(r.ok) << r.error;
    const DensityMap& map = scene.m_Model[0].m_Map;
    EXPECT_LT(std::max(std::fabs(map.m_fMax), std::fabs(map.m_fMin)), 1e-6);
    EXPECT_TRUE(IsDifferenceMap(map));
    EXPECT_EQ(scene.m_Model[0].m_Structure.m_iNatoms, 0);
}

// The three .res atoms keep their labels. Their symbols are two characters with a trailing blank,
// element numbers come from the shipped element table, iItem2 is 1, and fractional coordinates are
// as written.
TEST(FcfReader, AtomsOfTheResWithLabelsElementsAndResolvedCoordinates) {
    const Structure s = test::MonoclinicP21c();
    CDensityScene scene;
    test::LoadShippedElements(scene);
    const std::string res = test::ResText(s);
    const ReadResult r =
        ReadFcf(scene, test::FcfText(s, s.Unique(s.Sphere(Fo))), &res, FourierCoefficients::kFo);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.unknownElements.empty());
    const AtomList& atoms = scene.m_Model[0].m_Structure;
    ASSERT_EQ(atoms.m_iNatoms, 3);  // no Q peak, nothing after HKLF
    const char* symbols[3] = {"C ", "O ", "H "};
    const int elements[3] = {6, 8, 1};
    for (int a = 0; a < 3; ++a) {
        const AtomRecord& atom = atoms.m_Atom[a];
        EXPECT_EQ(AtomLabel(atom), s.atoms[a].label);
        EXPECT_EQ(std::string(atom.szSymbol, 2), symbols[a]);
        EXPECT_EQ(atom.iElement, elements[a]);
        EXPECT_EQ(atom.iItem2, 1);
        for (int c = 0; c < 3; ++c) EXPECT_FLOAT_EQ(atom.fFrac[c], float(s.atoms[a].frac[c]));
    }
    // The atom sits where the map has its fractional position.
    float frac[3];
    // Converting the atom's Cartesian position back through the map's cell gives the .res
    // coordinates, so atoms and map share one frame.
    CartToFrac(atoms.m_Atom[0].fCart, scene.m_Model[0].m_Map, frac);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(frac[c], s.atoms[0].frac[c], 1e-5);
}

// A comment line that ends in "=" continues nothing: the atom after it is read.
TEST(FcfReader, ACommentLineEndingInAnEqualsSignContinuesNothing) {
    const Structure s = test::MonoclinicP21c();
    CDensityScene scene;
    std::string res = test::ResText(s);
    res.insert(res.find("C1 "), "!=\n! see below =\n");
    const ReadResult r =
        ReadFcf(scene, test::FcfText(s, s.Unique(s.Sphere(Fo))), &res, FourierCoefficients::kFo);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(scene.m_Model[0].m_Structure.m_iNatoms, 3);
    EXPECT_EQ(AtomLabel(scene.m_Model[0].m_Structure.m_Atom[0]), "C1");
}

TEST(FcfReader, RefusedWithTheCauseAndTheMapUntouched) {
    const Structure s = test::MonoclinicP21c();
    const std::string fcf = test::FcfText(s, s.Unique(s.Sphere(Fo)));
    const std::string res = test::ResText(s);
    auto replaced = [](std::string text, const std::string& from, const std::string& to) {
        return text.replace(text.find(from), from.size(), to);
    };
    struct Bad {
        std::string fcf, res, error;
    };
    // Angles must lie strictly between 0 and 180. 1e39 reads as inf. Free-variable codes count in
    // tens: −30.5 names variable 3 and −6.6e12 names 660000000000, neither defined by FVAR. An
    // SFAC number is reported as written, even 1e12.
    const Bad bad[] = {
        {"", res, "t.fcf: no data block (data_)"},
        {"data_x\nloop_\n_a\n_b\n1 2 3\n", res,
         "t.fcf: line 2: Wrong number of values in the loop"},
        {replaced(fcf, "list_code          6", "list_code 4"), res,
         "t.fcf: LIST 4 reflections: a map needs LIST 6 (Fo², Fc and phase)"},
        {replaced(fcf, "_refln_phase_calc", "_refln_other"), res,
         "t.fcf: no loop of _refln_index_h, _refln_index_k, _refln_index_l, "
         "_refln_F_squared_meas, _refln_F_calc and _refln_phase_calc (SHELXL LIST 6)"},
        {replaced(fcf, "_cell_length_b", "_cell_length_x"), res, "t.fcf: no _cell_length_b"},
        {replaced(fcf, "_cell_angle_beta 104.0000", "_cell_angle_beta 180"), res,
         "t.fcf: cell angle beta = 180 is not between 0 and 180 degrees"},
        {replaced(fcf, "_cell_angle_alpha 90.0000", "_cell_angle_alpha 0"), res,
         "t.fcf: cell angle alpha = 0 is not between 0 and 180 degrees"},
        {replaced(fcf, "_cell_length_c 8.2000", "_cell_length_c 1e39"), res,
         "t.fcf: cell edge c = inf is not finite"},
        {replaced(fcf, "'-x, -y, -z'", "'-x, -q, -z'"), res,
         "t.fcf: symmetry operation '-x, -q, -z': unexpected character 'q' in:  -q"},
        {replaced(fcf, "'-x, -y, -z'", "'-x, -y, 99999999999999999999*z'"), res,
         "t.fcf: symmetry operation '-x, -y, 99999999999999999999*z': a number too long"},
        {fcf, replaced(res, "O1A   3", "O1A   4"),
         "t.res: line 15: atom O1A: SFAC number 4 is not one of the 3 SFAC elements"},
        {fcf, replaced(res, "-20.5", "-30.5"),
         "t.res: line 17: atom H1: free variable 3 is not defined by FVAR"},
        {fcf, replaced(res, "-20.5", "-6.6e12"),
         "t.res: line 17: atom H1: free variable 660000000000 is not defined by FVAR"},
        {fcf, replaced(res, "O1A   3", "O1A   1e12"),
         "t.res: line 15: atom O1A: SFAC number 1e12 is not one of the 3 SFAC elements"},
    };
    CDensityScene scene;
    test::LoadShippedElements(scene);
    // One good read first, so each refused read is compared with a loaded scene.
    ASSERT_TRUE(ReadFcf(scene, fcf, &res, FourierCoefficients::kFo).ok);
    const test::SceneSnapshot before(scene);
    for (const Bad& b : bad) {
        const ReadResult r = ReadFcf(scene, b.fcf, &b.res, FourierCoefficients::kFo);
        EXPECT_EQ(r.error, b.error);
        EXPECT_TRUE(before.Matches(scene)) << b.error;
    }
}

TEST(FcfReader, FileBesideTheResAndTheDefaultFoMap) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "vyr_fcf_reader_test";
    fs::create_directories(dir);
    const Structure s = test::OrthorhombicP212121();
    std::ofstream(dir / "x.fcf") << test::FcfText(s, s.Unique(s.Sphere(Fo)));
    CDensityScene scene;
    test::LoadShippedElements(scene);
    // ReadMapFile makes an Fo map by default and looks for a .res or .ins with the same stem.
    // Without one it warns and reads no atoms.
    ReadResult r = ReadMapFile(scene, (dir / "x.fcf").string(), 0);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.warnings.size(), 1u);
    EXPECT_EQ(r.warnings[0],
              (dir / "x.fcf").string() + ": no .res or .ins beside it: the map has no atoms");
    EXPECT_FALSE(IsDifferenceMap(scene.m_Model[0].m_Map));

    // With x.ins present, the second read finds its atoms and gives no warning.
    std::ofstream(dir / "x.ins") << test::ResText(s);
    r = ReadFcfMap(scene, (dir / "x.fcf").string(), FourierCoefficients::kFoMinusFc, 1);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.warnings.empty());
    EXPECT_EQ(scene.m_Model[1].m_Structure.m_iNatoms, 3);
    EXPECT_TRUE(IsDifferenceMap(scene.m_Model[1].m_Map));
    fs::remove_all(dir);
}

}  // namespace
}  // namespace vyr
