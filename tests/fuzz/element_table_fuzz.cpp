// Element table reader: any bytes read as atompar2.txt, then the bond search
// run with the table on a few atoms named after its rows, since the search is
// where the table's numbers are used.
#include <cstring>

#include "fuzz_support.h"
#include "model/geometry.h"

namespace {

constexpr int kAtoms = 8;
constexpr float kPositions[kAtoms][3] = {{0, 0, 0}, {1, 0, 0},  {0, 1.5f, 0},   {0.5f, 0.5f, 0.5f},
                                         {3, 3, 3}, {-2, 0, 1}, {0, 0, 0.001f}, {100, 0, 0}};

bool ZeroRow(const vyr::ElementParams& row) {
    static const vyr::ElementParams kZero{};
    return std::memcmp(&row, &kZero, sizeof row) == 0;
}

}  // namespace

// The scene reserves its capacities before the malloc limit applies.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vyr::fuzz::Scene();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vyr;
    CDensityScene& scene = fuzz::Scene();
    fuzz::MemoryStream in(data, size);
    const ReadResult r = ReadElementStream(scene, in, "atompar2.txt");
    VYR_FUZZ_CHECK(r.ok, r.error);
    const int n = scene.m_iNelements;
    VYR_FUZZ_CHECK(n >= 0 && n <= MAXELEMENTROWS - 1, std::to_string(n));
    VYR_FUZZ_CHECK(ZeroRow(scene.m_Elements[0]), "row 0 was written");
    for (int row = 1; row <= n; ++row) {
        const char* s = scene.m_Elements[row].szSymbol;
        VYR_FUZZ_CHECK(s[2] == 0 && s[3] == 0, "symbol of row " + std::to_string(row));
    }

    AtomList& atoms = scene.m_ScratchModel.m_Structure;
    atoms.m_iNatoms = kAtoms;
    for (int a = 0; a < kAtoms; ++a) {
        AtomRecord& atom = atoms.m_Atom[a];
        std::memset(atom.szSymbol, 0, sizeof atom.szSymbol);
        std::memcpy(atom.szSymbol, n > 0 ? scene.m_Elements[1 + a % n].szSymbol : "C ", 2);
        std::memcpy(atom.fCart, kPositions[a], sizeof atom.fCart);
    }
    std::string warning;
    FindBonds(scene, atoms, &warning);
    fuzz::CheckAtomList(atoms);
    return 0;
}
