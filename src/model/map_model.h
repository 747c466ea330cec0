#pragma once
// The data of one map file: density grid, crystal geometry and structure.
#include <cstdint>
#include <string>

#include "model/capacities.h"
#include "model/zeroed_block.h"

namespace vyr {

// One atom (or peak; a peak uses only fFrac and fCart). Mirrors a FOU atom block,
// plus the atom's own name where its file has one.
struct AtomRecord {
    char szSymbol[4];       // two significant characters, "C " for carbon, no terminator
    char szLabel[4];        // a SHELX atom name ("C12A"), no terminator; all 0 where none
    float fFrac[3];         // fractional x, y, z
    float fCart[3];         // Cartesian x, y, z
    float fItems9to14[6];   // values 9 to 14 of the atom block, stored as read
    float fItem8;           // value 8, stored as read
    float fItem3;           // value 3, stored as read
    std::int32_t iElement;  // element number of the matching element row
    std::int32_t iItem2;    // value 2, stored as read
};
static_assert(sizeof(AtomRecord) == 72);

struct BondRecord {
    std::int32_t iAtom1;  // iAtom1 < iAtom2, indices into the same AtomList
    std::int32_t iAtom2;
};

// Counted arrays of atoms and bonds. The arrays are MAXATOMS and MAXBONDS slots
// of storage owned by the scene; entries behind the counts are stale.
struct AtomList {
    std::int32_t m_iNatoms = 0;
    AtomRecord* m_Atom = nullptr;
    std::int32_t m_iNbonds = 0;
    BondRecord* m_Bond = nullptr;
};

using GridPlanes = float[MAXGRID][MAXGRID];

// Map type 0: FOU, axis-aligned Cartesian grid. Map type 1: GRD, fractional grid
// spanning one cell edge to edge. Map types 2 (CCP4/MRC) and 3 (Fourier map of a
// SHELXL .fcf) are periodic cell maps: grid point g lies at fractional
// m_fAxis[a][0] + g * m_fAxis[a][1] along axis a, the points of one cell
// without the repeated face (spacing 1/N, or k/N where every k-th was kept).
struct DensityMap {
    std::int32_t m_iMapType = 0;
    std::string m_strFileName;
    std::string m_strTitle;  // what the map is, where its reader says more than the name
    // What the reader knows the map to be: 0 unknown (told from its statistics),
    // 1 a density map, 2 a difference map.
    std::int32_t m_iKind = 0;
    float m_fOrtho[9] = {};        // fractional -> Cartesian, row-major
    float m_fOriginShift[3] = {};  // subtracted from fractional points first
    float m_fCell[6] = {};         // a, b, c, alpha, beta, gamma (degrees)
    float m_fAxis[3][4] = {};      // per axis: origin, spacing, two values as read
    std::int32_t m_iNx = 0, m_iNy = 0, m_iNz = 0;
    GridPlanes* m_fGrid = nullptr;  // m_fGrid[i][j][k], k fastest; MAXGRID^3 slots
    float m_fMax = 0, m_fMin = 0;
    // Mean and root-mean-square deviation from it over the grid points as stored.
    double m_dMean = 0, m_dSigma = 0;
    float m_fLevel[3] = {};
    std::int32_t m_bLevelVisible[3] = {};
    std::int32_t m_i2DMapHeight = 0;
    std::int32_t m_b2DMapShown = 0;
};

struct MapModel {
    std::int32_t m_bLoaded = 0;
    AtomList m_Structure;
    DensityMap m_Map;
};

// Storage behind one MapModel's pointers: the grid and the atom and bond slots.
struct MapStorage {
    ZeroedBlock<GridPlanes> grid;
    ZeroedBlock<AtomRecord> atoms;
    ZeroedBlock<BondRecord> bonds;

    static MapStorage Allocate();
    void Attach(MapModel& model);
};

}  // namespace vyr
