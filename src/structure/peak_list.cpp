/*
 * Small operations on the scene's peak list, a fixed array of MAXATOMS records of which the first
 * m_iNatoms are valid. Adding writes at the count and then increments it; clearing only resets the
 * count.
 */
#include "structure/peak_list.h"

#include <algorithm>

#include "model/scene.h"

namespace vyr {

bool CanAddPeak(const CDensityScene& scene) {
    return scene.m_bCursorShown != 0 && scene.m_Peaks.m_iNatoms < MAXATOMS;
}

bool AddPeak(CDensityScene& scene) {
    if (!AddPeakAt(scene, scene.m_fCursor)) return false;
    // The cursor is hidden only when the append succeeded.
    scene.m_bCursorShown = 0;
    return true;
}

bool AddPeakAt(CDensityScene& scene, const float cart[3]) {
    AtomList& peaks = scene.m_Peaks;
    // A negative count is refused as well as a full list.
    if (peaks.m_iNatoms < 0 || peaks.m_iNatoms >= MAXATOMS) return false;
    std::copy_n(cart, 3, peaks.m_Atom[peaks.m_iNatoms].fCart);
    ++peaks.m_iNatoms;
    return true;
}

void ClearPeaks(CDensityScene& scene) {
    scene.m_Peaks.m_iNatoms = 0;
}

bool HasPeaks(const CDensityScene& scene) {
    return scene.m_Peaks.m_iNatoms > 0;
}

}  // namespace vyr
