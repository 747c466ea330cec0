#pragma once
// The scene: everything Vyr shows or writes. Capacities are reserved once, at
// construction, as zero-filled blocks.
#include <cstdint>
#include <vector>

#include "contour/contour_store.h"
#include "model/capacities.h"
#include "model/map_model.h"
#include "structure/element_params.h"
#include "structure/peak_search.h"

namespace vyr {

class CDensityScene {
  public:
    CDensityScene();
    virtual ~CDensityScene() = default;
    CDensityScene(const CDensityScene&) = delete;
    CDensityScene& operator=(const CDensityScene&) = delete;

    float m_fCursor[3] = {};
    std::int32_t m_bCursorShown = 0;
    // The contours are due: m_bContoursDirty after a map changed (every list
    // is retraced), m_bLevelsDirty after only levels, their visibility or a
    // 2D map changed (the lists these touch are retraced).
    std::int32_t m_bContoursDirty = 1;
    std::int32_t m_bLevelsDirty = 0;
    std::int32_t m_bMapLoaded = 0;
    MapModel m_Model[2];
    AtomList m_Peaks;
    // The last peak search's result, drawn as small spheres of their own colour.
    std::vector<FoundPeak> m_FoundPeaks;
    float m_fBackground[3] = {};
    std::int32_t m_bUnitCellVisible = 1;
    std::int32_t m_bMoleculeVisible = 1;
    std::int32_t m_iPickingMode = 0;     // 0 3D picking, 1 2D picking
    std::int32_t m_iProjectionMode = 0;  // 0 perspective, 1 orthographic
    std::int32_t m_iNelements = 0;
    ElementParams m_Elements[MAXELEMENTROWS] = {};
    ContourStore m_Contours;
    float m_fCellCorner[8][3] = {};

    // A reader fills this model first and takes it over only when the whole
    // file has been read, so a failed read leaves m_Model untouched.
    MapModel m_ScratchModel;

  private:
    MapStorage m_storage[3];  // behind m_Model[0], m_Model[1], m_ScratchModel (in any order)
    ZeroedBlock<AtomRecord> m_peakStorage;
};

}  // namespace vyr
