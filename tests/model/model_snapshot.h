/*
 * Captures a scene's two map models, their file names, loaded and dirty flags and cell corners
 * into storage of its own, and compares a live scene with that capture. SameModel checks flags and
 * sizes before its byte comparisons. The grid, atom and bond comparisons therefore run only over
 * counts the two models share. The snapshot constructor gives each copied model private storage
 * filled from the scene, so later changes to the scene cannot reach the copy.
 */
#pragma once
// Copies of a scene's visible state, to show that a failed read changed nothing.
#include <cstring>
#include <string>
#include <vector>

#include "model/scene.h"

namespace vyr::test {

// Compares two models over everything the counts and sizes make valid.
inline bool SameModel(const MapModel& a, const MapModel& b) {
    const DensityMap& p = a.m_Map;
    const DensityMap& q = b.m_Map;
    if (a.m_bLoaded != b.m_bLoaded || p.m_iMapType != q.m_iMapType || p.m_iNx != q.m_iNx ||
        p.m_iNy != q.m_iNy || p.m_iNz != q.m_iNz)
        return false;
    // A byte comparison: float 0 and -0 count as different, and a NaN matches an identical NaN.
    auto same = [](const auto& x, const auto& y) { return std::memcmp(&x, &y, sizeof x) == 0; };
    if (!same(p.m_fOrtho, q.m_fOrtho) || !same(p.m_fOriginShift, q.m_fOriginShift) ||
        !same(p.m_fCell, q.m_fCell) || !same(p.m_fAxis, q.m_fAxis) || !same(p.m_fMax, q.m_fMax) ||
        !same(p.m_fMin, q.m_fMin) || !same(p.m_fLevel, q.m_fLevel) ||
        !same(p.m_bLevelVisible, q.m_bLevelVisible) || p.m_i2DMapHeight != q.m_i2DMapHeight ||
        p.m_b2DMapShown != q.m_b2DMapShown || p.m_iKind != q.m_iKind ||
        p.m_strTitle != q.m_strTitle)
        return false;
    // Only the first m_iNz floats of each (i, j) row inside the sizes are compared; values past
    // the sizes are ignored.
    for (int i = 0; i < p.m_iNx; ++i)
        for (int j = 0; j < p.m_iNy; ++j)
            if (std::memcmp(p.m_fGrid[i][j], q.m_fGrid[i][j], sizeof(float) * p.m_iNz) != 0)
                return false;
    const AtomList& s = a.m_Structure;
    const AtomList& t = b.m_Structure;
    // Counts are compared first, so each memcmp covers just the atoms and bonds that both models
    // claim.
    return s.m_iNatoms == t.m_iNatoms && s.m_iNbonds == t.m_iNbonds &&
           std::memcmp(s.m_Atom, t.m_Atom, sizeof(AtomRecord) * s.m_iNatoms) == 0 &&
           std::memcmp(s.m_Bond, t.m_Bond, sizeof(BondRecord) * s.m_iNbonds) == 0;
}

// The two models (with their storage copied), the file names and the scene flags.
class SceneSnapshot {
  public:
    explicit SceneSnapshot(const CDensityScene& scene)
        : m_grid(2 * sizeof(GridPlanes) * MAXGRID),
          m_atoms(2 * MAXATOMS),
          m_bonds(2 * MAXBONDS),
          m_mapLoaded(scene.m_bMapLoaded),
          m_dirty(scene.m_bContoursDirty) {
        std::memcpy(m_corners, scene.m_fCellCorner, sizeof m_corners);
        for (int m = 0; m < 2; ++m) {
            // This copies the scene's pointers too. The next three lines must repoint them, or the
            // snapshot would share the scene's storage and follow every later change.
            m_model[m] = scene.m_Model[m];
            m_model[m].m_Map.m_fGrid = reinterpret_cast<GridPlanes*>(m_grid.data()) + m * MAXGRID;
            m_model[m].m_Structure.m_Atom = m_atoms.data() + m * MAXATOMS;
            m_model[m].m_Structure.m_Bond = m_bonds.data() + m * MAXBONDS;
            // Copies all MAXGRID planes, MAXATOMS atoms and MAXBONDS bonds, whatever the current
            // sizes.
            std::memcpy(m_model[m].m_Map.m_fGrid, scene.m_Model[m].m_Map.m_fGrid,
                        sizeof(GridPlanes) * MAXGRID);
            std::memcpy(m_model[m].m_Structure.m_Atom, scene.m_Model[m].m_Structure.m_Atom,
                        sizeof(AtomRecord) * MAXATOMS);
            std::memcpy(m_model[m].m_Structure.m_Bond, scene.m_Model[m].m_Structure.m_Bond,
                        sizeof(BondRecord) * MAXBONDS);
        }
    }

    const MapModel& Model(int m) const { return m_model[m]; }

    bool Matches(const CDensityScene& scene) const {
        for (int m = 0; m < 2; ++m) {
            if (!SameModel(m_model[m], scene.m_Model[m])) return false;
            // File names are compared here because SameModel leaves them out.
            if (m_model[m].m_Map.m_strFileName != scene.m_Model[m].m_Map.m_strFileName)
                return false;
        }
        return scene.m_bMapLoaded == m_mapLoaded && scene.m_bContoursDirty == m_dirty &&
               std::memcmp(m_corners, scene.m_fCellCorner, sizeof m_corners) == 0;
    }

  private:
    std::vector<char> m_grid;
    std::vector<AtomRecord> m_atoms;
    std::vector<BondRecord> m_bonds;
    MapModel m_model[2];
    std::int32_t m_mapLoaded, m_dirty;
    float m_corners[8][3];
};

}  // namespace vyr::test
