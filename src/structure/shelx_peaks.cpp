/*
 * Saves the scene's peak list as SHELX Q atoms when the name ends in .res or .ins, and hands any
 * other name to SavePeakList. Every peak is first turned into fractional coordinates and a fitted
 * height on the primary map. FormatShelxPeaks then builds the text, which is written atomically.
 * The peaks themselves change only after that write succeeds.
 */
#include "structure/shelx_peaks.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "export/atomic_file.h"
#include "export/fixed_format.h"
#include "model/geometry.h"
#include "model/scene.h"
#include "structure/peak_file.h"
#include "structure/peak_search.h"

namespace vyr {

bool IsShelxPeakFile(const std::string& path) {
    // A name shorter than four characters cannot hold either extension.
    if (path.size() < 4) return false;
    std::string ending = path.substr(path.size() - 4);
    // The cast to unsigned char keeps std::tolower defined for bytes above 127.
    for (char& c : ending) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ending == ".res" || ending == ".ins";
}

std::string FormatShelxPeaks(const float* fracs, const double* heights, int count) {
    std::string text;
    // Peaks beyond kMaxShelxPeaks are dropped, and a count of 0 or less yields empty text.
    for (int i = 0; i < std::min(count, kMaxShelxPeaks); ++i) {
        std::string label = "Q";
        label += std::to_string(i + 1);
        // Pads to four columns: "Q1" becomes "Q1  ", while "Q999" already fills them.
        label.resize(std::max<std::size_t>(label.size(), 4), ' ');
        text += label;
        text += " 1";
        for (int a = 0; a < 3; ++a) AppendFixed(text, fracs[3 * i + a], 10, 5);
        text += "   11.00000   0.05";
        AppendFixed(text, heights[i], 7, 2);
        text += '\n';
    }
    return text;
}

Result SavePeakListFile(CDensityScene& scene, const std::string& path) {
    if (!IsShelxPeakFile(path)) return SavePeakList(scene, path);
    AtomList& peaks = scene.m_Peaks;
    // The clamp keeps a negative count from sizing the buffers and keeps the loop within MAXATOMS.
    const int n = std::clamp(peaks.m_iNatoms, 0, MAXATOMS);
    const DensityMap& primary = scene.m_Model[0].m_Map;
    std::vector<float> fracs(static_cast<std::size_t>(3 * n));
    std::vector<double> heights(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        CartToFrac(peaks.m_Atom[i].fCart, primary, &fracs[3 * i]);
        // FittedValueAt gives 0 for a peak outside the primary grid, so such a peak is written
        // with height 0.
        heights[i] = FittedValueAt(primary, peaks.m_Atom[i].fCart);
    }
    const Result result =
        WriteFileAtomically(path, FormatShelxPeaks(fracs.data(), heights.data(), n));
    if (!result.ok) return result;
    // fFrac is copied only after a successful write, so a failed save leaves every peak as it was.
    for (int i = 0; i < n; ++i) std::copy_n(&fracs[3 * i], 3, peaks.m_Atom[i].fFrac);
    return result;
}

}  // namespace vyr
