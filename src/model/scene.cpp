/*
 * Reserves the zero-filled storage behind the scene's two map models, its scratch model and its
 * peak list, and fills the contour colours from the shared level table.
 */
#include "model/scene.h"

#include <cstddef>

#include "model/level_colors.h"

namespace vyr {

MapStorage MapStorage::Allocate() {
    MapStorage s;
    s.grid = AllocateZeroed<GridPlanes>(MAXGRID);
    s.atoms = AllocateZeroed<AtomRecord>(MAXATOMS);
    s.bonds = AllocateZeroed<BondRecord>(MAXBONDS);
    return s;
}

void MapStorage::Attach(MapModel& model) {
    model.m_Map.m_fGrid = grid.get();
    model.m_Structure.m_Atom = atoms.get();
    model.m_Structure.m_Bond = bonds.get();
}

CDensityScene::CDensityScene() {
    // Storage slot n goes to models[n], so the scratch model gets the third slot; the peaks get
    // atom slots only, and their bond pointer stays null.
    MapModel* models[3] = {&m_Model[0], &m_Model[1], &m_ScratchModel};
    for (int n = 0; n < 3; ++n) {
        m_storage[n] = MapStorage::Allocate();
        m_storage[n].Attach(*models[n]);
    }
    m_peakStorage = AllocateZeroed<AtomRecord>(MAXATOMS);
    m_Peaks.m_Atom = m_peakStorage.get();
    for (int m = 0; m < 2; ++m)
        for (int l = 0; l < 3; ++l)
            for (int c = 0; c < 3; ++c)
                m_Contours.m_contours3D[m].m_levelColor[l][c] = kLevelColors[m][l][c];
}

}  // namespace vyr
