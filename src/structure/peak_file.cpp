/*
 * Writes the scene's peaks as a command file of Q atoms at fractional coordinates. SavePeakList
 * converts every peak through the primary map, refuses any non-finite result, and passes
 * FormatPeakList's text to the atomic writer. Only after the write succeeds are the fractional
 * coordinates stored back into the peaks.
 */
#include "structure/peak_file.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "export/atomic_file.h"
#include "export/fixed_format.h"
#include "model/geometry.h"
#include "model/scene.h"

namespace vyr {

std::string FormatPeakList(const float* fracs, int count) {
    std::string text = "#EDIT\n";
    for (int i = 0; i < count; ++i) {
        const float* f = fracs + 3 * i;
        // Every peak gets the same "Q 1" name, and each coordinate goes into a fixed field 10
        // characters wide.
        text += "ATOM Q  1   X=";
        AppendFixed(text, f[0], 10);
        text += "  Y=";
        AppendFixed(text, f[1], 10);
        text += "  Z=";
        AppendFixed(text, f[2], 10);
        text += " \n";
    }
    text += "END\n";
    return text;
}

Result SavePeakList(CDensityScene& scene, const std::string& path) {
    AtomList& peaks = scene.m_Peaks;
    // Clamping keeps a negative or oversized count from indexing past the fixed atom array.
    const int n = std::clamp(peaks.m_iNatoms, 0, MAXATOMS);
    // All conversions first; the peaks take them over once the file is written.
    std::vector<float> fracs(static_cast<std::size_t>(3 * n));
    const DensityMap& primary = scene.m_Model[0].m_Map;
    for (int i = 0; i < n; ++i) CartToFrac(peaks.m_Atom[i].fCart, primary, &fracs[3 * i]);

    Result result;
    for (int i = 0; i < n; ++i) {
        if (!std::isfinite(fracs[3 * i]) || !std::isfinite(fracs[3 * i + 1]) ||
            !std::isfinite(fracs[3 * i + 2])) {
            result.error = path + ": not written: peak " + std::to_string(i + 1) +
                           " has a position that is not a finite number";
            return result;
        }
    }
    result = WriteFileAtomically(path, FormatPeakList(fracs.data(), n));
    if (!result.ok) return result;
    // The peaks' fFrac values change only after a successful write, so a failure leaves them as
    // they were.
    for (int i = 0; i < n; ++i) std::copy_n(&fracs[3 * i], 3, peaks.m_Atom[i].fFrac);
    return result;
}

}  // namespace vyr
