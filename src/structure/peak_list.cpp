#include "structure/peak_list.h"

#include <algorithm>

#include "model/scene.h"

namespace vyr {

bool CanAddPeak(const CDensityScene& scene) {
    return scene.m_bCursorShown != 0 && scene.m_Peaks.m_iNatoms < MAXATOMS;
}

bool AddPeak(CDensityScene& scene) {
    AtomList& peaks = scene.m_Peaks;
    if (peaks.m_iNatoms < 0 || peaks.m_iNatoms >= MAXATOMS) return false;
    std::copy_n(scene.m_fCursor, 3, peaks.m_Atom[peaks.m_iNatoms].fCart);
    ++peaks.m_iNatoms;
    scene.m_bCursorShown = 0;
    return true;
}

void ClearPeaks(CDensityScene& scene) {
    scene.m_Peaks.m_iNatoms = 0;
}

bool HasPeaks(const CDensityScene& scene) {
    return scene.m_Peaks.m_iNatoms > 0;
}

}  // namespace vyr
